// libFuzzer target for the wave file: any bytes as Orvella.wav must open or be refused
// cleanly, read to their end in buffers of the file's own size, and what was read must
// survive being written as a new recording and read back.
#include "platform/audio/AudioReport.h"
#include "platform/audio/WaveFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace dv::audio;

namespace {
QTemporaryDir *g_dir = nullptr;

QByteArray readToEnd(CWaveFile &file, qsizetype bufferBytes)
{
    QByteArray all;
    AudioBuffer buffer;
    buffer.bytes.resize(bufferBytes);
    while (file.read(buffer)) {
        if (buffer.length <= 0 || buffer.length > buffer.bytes.size())
            std::abort();
        all += buffer.bytes.left(buffer.length);
    }
    return all;
}

bool sameFormat(const CWaveFormat &a, const CWaveFormat &b)
{
    return a.formatTag == b.formatTag && a.channels == b.channels && a.samplesPerSec == b.samplesPerSec
           && a.avgBytesPerSec == b.avgBytesPerSec && a.blockAlign == b.blockAlign
           && a.bitsPerSample == b.bitsPerSample && a.extraSize == b.extraSize;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // /dev/shm keeps the file writes of every run in memory.
    g_dir = QDir(QStringLiteral("/dev/shm")).exists()
                ? new QTemporaryDir(QStringLiteral("/dev/shm/wave_fuzz-XXXXXX"))
                : new QTemporaryDir();
    setReporter([](const QString &, ReportKind) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString in = g_dir->filePath(QStringLiteral("in.wav"));
    const QString out = g_dir->filePath(QStringLiteral("out.wav"));
    {
        QFile f(in);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    CWaveFile file;
    if (!file.openForReading(in)) {
        if (file.IsOpen())
            std::abort();
        return 0;
    }
    const CWaveFormat format = file.format();
    // The player's buffer: block align x frames, kept small here so every input runs fast.
    const qsizetype bufferBytes = std::clamp<qsizetype>(format.bufferBytes(), 1, 1 << 16);
    const QByteArray samples = readToEnd(file, bufferBytes);
    file.close();

    CWaveFile writer;
    if (!writer.openForWriting(out, format))
        std::abort();
    AudioBuffer buffer;
    buffer.bytes = samples;
    buffer.length = samples.size();
    if (!samples.isEmpty() && !writer.write(buffer))
        std::abort();
    writer.close();

    CWaveFile back;
    if (!back.openForReading(out) || !sameFormat(back.format(), format))
        std::abort();
    const QByteArray again = readToEnd(back, 4096);
    // An odd count gains the pad byte that keeps chunks word aligned.
    if (again.left(samples.size()) != samples || again.size() - samples.size() != (samples.size() & 1))
        std::abort();
    return 0;
}

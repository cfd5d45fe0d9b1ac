#include "platform/audio/WaveFile.h"

#include "platform/audio/AudioReport.h"
#include "platform/paths/SafeFile.h"

#include <QtEndian>
#include <cstring>
#include <sys/file.h>
#include <unistd.h>

namespace dv::audio {

namespace {

void putU16(char *p, uint16_t v) { qToLittleEndian<quint16>(v, p); }
void putU32(char *p, uint32_t v) { qToLittleEndian<quint32>(v, p); }

QByteArray formatBytes(const CWaveFormat &f)
{
    QByteArray b(CWaveFormat::kFileBytes, '\0');
    char *p = b.data();
    putU16(p, f.formatTag);
    putU16(p + 2, f.channels);
    putU32(p + 4, f.samplesPerSec);
    putU32(p + 8, f.avgBytesPerSec);
    putU16(p + 12, f.blockAlign);
    putU16(p + 14, f.bitsPerSample);
    putU16(p + 16, f.extraSize);
    return b;
}

// Overwrites only the fields present in a chunk shorter than the full record.
void readFormat(CWaveFormat &f, const QByteArray &b)
{
    const auto *p = reinterpret_cast<const uchar *>(b.constData());
    const auto n = b.size();
    if (n >= 2) f.formatTag = qFromLittleEndian<quint16>(p);
    if (n >= 4) f.channels = qFromLittleEndian<quint16>(p + 2);
    if (n >= 8) f.samplesPerSec = qFromLittleEndian<quint32>(p + 4);
    if (n >= 12) f.avgBytesPerSec = qFromLittleEndian<quint32>(p + 8);
    if (n >= 14) f.blockAlign = qFromLittleEndian<quint16>(p + 12);
    if (n >= 16) f.bitsPerSample = qFromLittleEndian<quint16>(p + 14);
    if (n >= 18) f.extraSize = qFromLittleEndian<quint16>(p + 16);
}

struct ChunkHeader {
    QByteArray id;
    quint32 size = 0;
    qint64 dataPos = 0;   // first byte of the chunk body
};

bool readHeader(QFile &file, ChunkHeader &h)
{
    const QByteArray raw = file.read(8);
    if (raw.size() != 8)
        return false;
    h.id = raw.left(4);
    h.size = qFromLittleEndian<quint32>(raw.constData() + 4);
    h.dataPos = file.pos();
    return true;
}

// Scans sibling chunks from the current position up to `end` for `id`.
bool findChunk(QFile &file, const QByteArray &id, qint64 end, ChunkHeader &found)
{
    ChunkHeader h;
    while (file.pos() + 8 <= end && readHeader(file, h)) {
        if (h.id == id) {
            found = h;
            return true;
        }
        const qint64 next = h.dataPos + h.size + (h.size & 1);
        if (!file.seek(next))
            return false;
    }
    return false;
}

} // namespace

CWaveFile::~CWaveFile() { close(); }

bool CWaveFile::fail(const QString &message)
{
    report(message, ReportKind::Plain);
    m_file.close();
    m_mode = NotOpen;
    m_openError = OpenError::Malformed;
    return false;
}

// Advisory lock of the whole file, held until it is closed: one writer, or any number of
// readers. Another program (a second window on the same folder) gets a refusal at once.
bool CWaveFile::lock(bool exclusive)
{
    return ::flock(m_file.handle(), (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
}

bool CWaveFile::openForWriting(const QString &fileName, const CWaveFormat &format)
{
    close();
    m_openError = OpenError::None;
    m_fileName = fileName;
    static_cast<CWaveFormat &>(*this) = format;
    m_openErrorText.clear();
    // Opened without truncating and without following a link: the file is emptied only once
    // it is known to be ours and held.
    bool refused = false;
    const int fd = openForWritingSafely(fileName, &m_openErrorText, 0666, &refused);
    if (fd < 0) {
        m_openError = refused ? OpenError::Refused : OpenError::CannotOpen;
        return false;
    }
    if (!m_file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_openErrorText = m_file.errorString();
        m_openError = OpenError::CannotOpen;
        return false;
    }
    if (!lock(true)) {
        m_file.close();
        m_openError = OpenError::InUse;
        return false;
    }
    if (m_file.size() > 0 && (!m_file.resize(0) || !m_file.seek(0))) {
        m_file.close();
        m_openError = OpenError::CannotOpen;
        return false;
    }
    QByteArray header;
    header += "RIFF";
    header += QByteArray(4, '\0');
    header += "WAVE";
    header += "fmt ";
    char size[4];
    putU32(size, CWaveFormat::kFileBytes);
    header += QByteArray(size, 4);
    header += formatBytes(format);
    header += "data";
    header += QByteArray(4, '\0');
    if (m_file.write(header) != header.size()) {
        m_file.close();
        m_openError = OpenError::CannotOpen;
        return false;
    }
    m_riffPos = 4;
    m_dataPos = 42;
    m_unsizedBytes = 0;
    m_mode = Writing;
    return true;
}

bool CWaveFile::openForReading(const QString &fileName)
{
    close();
    m_openError = OpenError::None;
    m_fileName = fileName;
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_openError = OpenError::CannotOpen;
        return false;
    }
    if (!lock(false)) {
        m_file.close();
        m_openError = OpenError::InUse;
        return false;
    }
    const qint64 fileEnd = m_file.size();
    ChunkHeader riff;
    if (!readHeader(m_file, riff) || riff.id != "RIFF" || m_file.read(4) != "WAVE")
        return fail(QStringLiteral("Error descending into file"));
    // A size of 0 was never written: the recording ended before its close.
    const qint64 riffEnd = riff.size == 0 ? fileEnd : std::min<qint64>(fileEnd, riff.dataPos + riff.size);
    ChunkHeader fmt;
    if (!findChunk(m_file, "fmt ", riffEnd, fmt))
        return fail(QStringLiteral("Error descending in wave file"));
    readFormat(*this, m_file.read(std::min<qint64>(fmt.size, CWaveFormat::kFileBytes)));
    const qint64 fmtEnd = fmt.dataPos + fmt.size + (fmt.size & 1);
    if (fmtEnd > fileEnd || !m_file.seek(fmtEnd))
        return fail(QStringLiteral("Error ascending in File"));
    ChunkHeader data;
    if (!findChunk(m_file, "data", riffEnd, data))
        return fail(QStringLiteral("error reading data chunk"));
    m_mode = Reading;
    return true;
}

bool CWaveFile::write(const AudioBuffer &buffer)
{
    if (m_mode != Writing)
        return false;
    if (m_file.write(buffer.bytes.constData(), buffer.length) != buffer.length)
        return false;
    m_unsizedBytes += buffer.length;
    if (m_unsizedBytes >= kSizeUpdateBytes)
        writeSizes();
    return true;
}

// Both sizes as the file stands now, handed to the system so that they survive this
// process; the next write goes on at the end.
void CWaveFile::writeSizes()
{
    m_unsizedBytes = 0;
    if (m_file.isSequential())   // a device: nothing to go back to
        return;
    const qint64 end = m_file.size();
    char v[4];
    putU32(v, quint32(end - m_dataPos - 4));
    m_file.seek(m_dataPos);
    m_file.write(v, 4);
    putU32(v, quint32(end - 8));
    m_file.seek(m_riffPos);
    m_file.write(v, 4);
    m_file.seek(end);
    m_file.flush();
}

bool CWaveFile::read(AudioBuffer &buffer)
{
    if (m_mode != Reading) {
        buffer.length = 0;
        return false;
    }
    const qint64 got = m_file.read(buffer.bytes.data(), buffer.bytes.size());
    buffer.length = std::max<qint64>(got, 0);
    return buffer.length > 0;
}

void CWaveFile::close()
{
    if (m_mode == Writing && !m_file.isSequential()) {
        const qint64 end = m_file.size();
        const quint32 dataSize = quint32(end - m_dataPos - 4);
        if (dataSize & 1) {   // chunks are word aligned
            m_file.seek(end);
            m_file.write("\0", 1);
        }
        writeSizes();
        char v[4];   // the pad byte is not part of the data
        putU32(v, dataSize);
        m_file.seek(m_dataPos);
        m_file.write(v, 4);
    }
    if (m_file.isOpen())
        m_file.close();
    m_mode = NotOpen;
}

} // namespace dv::audio

// Recording and playing through ALSA's "null" device (no sound card needed); the
// file is checked by ffprobe and soxi.
#include "ReportLog.h"
#include "apps/orvella/VoiceRecorder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <atomic>
#include <gtest/gtest.h>

using namespace dv::audio;

namespace {

// Records and plays through the ALSA device named "null"; shutDown runs in the derived destructor,
// so the OnEndOfPlayback override and ends still exist while it works.
class NullRecorder : public CVoiceRecorder {
public:
    NullRecorder() : CVoiceRecorder([] { return makeAlsaPcmDevice(QStringLiteral("null")); }) {}
    ~NullRecorder() override { shutDown(); }
    void OnEndOfPlayback() override { ++ends; }
    // Read by the test's wait loops; the atomic keeps those reads well-defined if the notification
    // comes from another thread.
    std::atomic<int> ends{0};
};

// Returns the trimmed standard output, or a "<failed: …>" text carrying standard error after a
// non-zero exit or 30 s without finishing, so a failing comparison shows why.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// Runs the event loop for ms milliseconds, sleeping 5 ms between passes, so queued events reach
// the recorder while the test waits.
void pump(int ms)
{
    QDeadlineTimer t(ms);
    while (!t.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

} // namespace

TEST(AlsaNullDevice, RecordsAPlayableWaveFile)
{
    QTemporaryDir dir;
    dv::audio::test::ReportLog log;
    NullRecorder rec;
    rec.setFileName(dir.filePath(QStringLiteral("Orvella.wav")));
    // The reporter's messages become the failure text, so a failed start says why.
    ASSERT_TRUE(rec.StartRecording()) << log.texts().join(QLatin1Char('\n')).toStdString();
    pump(1000);
    rec.StopRecording();
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(QLatin1Char('\n')).toStdString();
    // Stopping closes the input device and takes back every queued buffer.
    EXPECT_FALSE(rec.soundIn().deviceOpen());
    EXPECT_EQ(rec.soundIn().queuedBuffers(), 0);

    QFile f(rec.fileName());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Reads the data size as a little-endian 32-bit value at byte 42; together with a 46-byte
    // header it must add up to the file length.
    const quint32 dataSize = qFromLittleEndian<quint32>(bytes.constData() + 42);
    EXPECT_EQ(qint64(dataSize) + 46, bytes.size());
    // The size is a whole number of 2000-byte buffers; at 11025 samples per second, 16-bit mono,
    // one second is 22050 bytes, about 11 buffers, inside the 4 to 20 allowed.
    EXPECT_EQ(dataSize % 2000, 0u);
    // Paced like a sound card: about a second of sound, not a flood.
    EXPECT_GE(dataSize, 4u * 2000u);
    EXPECT_LE(dataSize, 20u * 2000u);

    // Each external check runs only when its tool is installed.
    if (!QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty()) {
        EXPECT_EQ(run(QStringLiteral("ffprobe"),
                      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                       QStringLiteral("stream=codec_name,sample_rate,channels"), QStringLiteral("-of"),
                       QStringLiteral("default=noprint_wrappers=1"), rec.fileName()}),
                  QStringLiteral("codec_name=pcm_s16le\nsample_rate=11025\nchannels=1"));
    }
    if (!QStandardPaths::findExecutable(QStringLiteral("soxi")).isEmpty()) {
        EXPECT_EQ(run(QStringLiteral("soxi"), {QStringLiteral("-r"), rec.fileName()}), QStringLiteral("11025"));
        // Two bytes per sample give dataSize / 2 samples.
        EXPECT_EQ(run(QStringLiteral("soxi"), {QStringLiteral("-s"), rec.fileName()}),
                  QString::number(dataSize / 2));
    }

    // And it plays back to its end.
    ASSERT_TRUE(rec.StartPlayback());
    // Waits up to 10 s for the end of playback, then up to 3 s more for the output device to
    // close.
    QDeadlineTimer deadline(10000);
    while (rec.ends == 0 && !deadline.hasExpired())
        pump(20);
    EXPECT_EQ(rec.ends, 1);
    deadline = QDeadlineTimer(3000);
    while (rec.soundOut().deviceOpen() && !deadline.hasExpired())
        pump(20);
    EXPECT_FALSE(rec.soundOut().deviceOpen());
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(QLatin1Char('\n')).toStdString();
}

TEST(AlsaNullDevice, UnknownDeviceIsReportedWithItsPlace)
{
    dv::audio::test::ReportLog log;
    CSoundIn in;
    in.setDeviceFactory([] { return makeAlsaPcmDevice(QStringLiteral("no_such_pcm_device")); });
    // A callback and user pointer are set, so Start can fail only on the device.
    int user = 0;
    in.setCallback([](AudioBuffer &, void *) {}, &user);
    EXPECT_FALSE(in.Start());
    ASSERT_EQ(log.texts().size(), 1);
    EXPECT_TRUE(log.texts().first().startsWith(QStringLiteral("WAVEIN:"))) << log.texts().first().toStdString();
    // The message must carry both the direction prefix and the method where the failure happened.
    EXPECT_TRUE(log.texts().first().endsWith(QStringLiteral(" in Start()")));
}

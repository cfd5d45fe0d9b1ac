// The buffer cycle of the capture and playback engines and the recorder's file
// handling, against an in-memory device.
#include "ChildRun.h"
#include "FakePcmDevice.h"
#include "ReportLog.h"
#include "apps/orvella/VoiceRecorder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <atomic>
#include <gtest/gtest.h>

using namespace dv::audio;
using namespace dv::audio::test;

namespace {

template <typename Pred>
bool waitFor(Pred pred, int ms = 3000)
{
    QDeadlineTimer deadline(ms);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return true;
}

struct CaptureSink {
    std::atomic<int> calls{0};
    std::atomic<int> bytes{0};
    std::atomic<Qt::HANDLE> thread{nullptr};
    static void callback(AudioBuffer &b, void *user)
    {
        auto *self = static_cast<CaptureSink *>(user);
        self->thread = QThread::currentThreadId();
        self->bytes += int(b.length);
        ++self->calls;
    }
};

class CountingRecorder : public CVoiceRecorder {
public:
    using CVoiceRecorder::CVoiceRecorder;
    ~CountingRecorder() override { shutDown(); }
    void OnEndOfPlayback() override { ++ends; }
    std::atomic<int> ends{0};
};

// A wave file with `bytes` sample bytes of a rising pattern.
QByteArray writeWave(const QString &path, int bytes)
{
    QByteArray samples(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        samples[i] = char(i * 7);
    CWaveFile f;
    f.openForWriting(path, CWaveFormat{});
    AudioBuffer b;
    b.bytes = samples;
    b.length = samples.size();
    f.write(b);
    f.close();
    return samples;
}

} // namespace

TEST(SoundIn, StartNeedsCallbackAndRefusesASecondStart)
{
    auto state = std::make_shared<FakePcmState>();
    state->hold = true;
    CSoundIn in;
    in.setDeviceFactory(fakeFactory(state));
    EXPECT_FALSE(in.Start());   // no callback yet
    EXPECT_EQ(state->opens, 0);

    CaptureSink sink;
    in.setCallback(&CaptureSink::callback, &sink);
    ASSERT_TRUE(in.Start());
    EXPECT_TRUE(in.isRunning());
    EXPECT_EQ(in.queuedBuffers(), 3);
    EXPECT_EQ(state->heldCount(), 3);
    EXPECT_EQ(state->format.bufferBytes(), 2000);

    EXPECT_FALSE(in.Start());   // second start changes nothing
    EXPECT_EQ(state->opens, 1);
    EXPECT_EQ(in.queuedBuffers(), 3);
    EXPECT_EQ(state->heldCount(), 3);

    // Each returned buffer goes whole to the callback on the capture thread and back to the device.
    state->release(2);
    ASSERT_TRUE(waitFor([&] { return sink.calls == 2 && state->heldCount() == 3; }));
    EXPECT_EQ(sink.bytes, 4000);
    EXPECT_EQ(sink.thread.load(), in.threadId());
    EXPECT_NE(sink.thread.load(), QThread::currentThreadId());
    EXPECT_EQ(in.queuedBuffers(), 3);
}

TEST(SoundIn, StopFreesEveryReturnedBuffer)
{
    auto state = std::make_shared<FakePcmState>();
    state->captureLimit = 11;
    ReportLog log;
    CSoundIn in;
    in.setDeviceFactory(fakeFactory(state));
    CaptureSink sink;
    in.setCallback(&CaptureSink::callback, &sink);
    ASSERT_TRUE(in.Start());
    ASSERT_TRUE(waitFor([&] { return sink.calls == 11; }));
    // The device now holds the three requeued buffers and gives them back on stop/close.
    in.Stop();
    EXPECT_FALSE(in.isRunning());
    EXPECT_FALSE(in.deviceOpen());
    EXPECT_EQ(state->closes, 1);
    ASSERT_TRUE(waitFor([&] { return in.queuedBuffers() == 0; }));
    EXPECT_EQ(sink.calls, 11);   // nothing reached the callback after the stop
    // This device only returns its buffers when closed, so they were still out at the check.
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Still 3 buffers in waveIn queue!")});
    // And it can start again.
    state->hold = true;
    EXPECT_TRUE(in.Start());
    in.Stop();
}

TEST(SoundIn, DeviceThatCannotOpenIsReported)
{
    auto state = std::make_shared<FakePcmState>();
    state->openError = -16;
    ReportLog log;
    CSoundIn in;
    in.setDeviceFactory(fakeFactory(state));
    CaptureSink sink;
    in.setCallback(&CaptureSink::callback, &sink);
    EXPECT_FALSE(in.Start());
    EXPECT_FALSE(in.isRunning());
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("WAVEIN:10:fake error -16 in Start()")});
}

TEST(VoiceRecorder, RecordingWritesWholeBuffersAndSizes)
{
    QTemporaryDir dir;
    auto state = std::make_shared<FakePcmState>();
    state->captureLimit = 6;
    CountingRecorder rec(fakeFactory(state));
    rec.setFileName(dir.filePath(QStringLiteral("Orvella.wav")));
    ASSERT_TRUE(rec.StartRecording());
    ASSERT_TRUE(waitFor([&] { return state->captured == 6; }));
    rec.StopRecording();
    EXPECT_FALSE(rec.fileOpen());
    QFile f(rec.fileName());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.size(), 46 + 6 * 2000);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), quint32(bytes.size() - 8));
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 42), 12000u);
    // The first captured buffer carries the device's pattern starting at 0.
    EXPECT_EQ(bytes.at(46), char(0));
    EXPECT_EQ(bytes.at(47), char(1));
}

TEST(VoiceRecorder, ShortFilePlaysOnceAndReturnsToIdle)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Orvella.wav"));
    for (int size : {2500, 10, 0, 7000}) {
        SCOPED_TRACE(size);
        const QByteArray samples = writeWave(path, size);
        auto state = std::make_shared<FakePcmState>();
        CountingRecorder rec(fakeFactory(state));
        rec.setFileName(path);
        ASSERT_TRUE(rec.StartPlayback());
        ASSERT_TRUE(waitFor([&] { return rec.ends == 1 && !rec.soundOut().deviceOpen(); }));
        QThread::msleep(50);
        QCoreApplication::processEvents();
        EXPECT_EQ(rec.ends, 1);
        EXPECT_FALSE(rec.soundOut().isRunning());
        EXPECT_EQ(rec.soundOut().queuedBuffers(), 0);
        EXPECT_FALSE(rec.fileOpen());
        EXPECT_EQ(state->playedBytes(), samples);
        EXPECT_LE(state->maxOutstanding, 3);
        EXPECT_EQ(state->opens, state->closes);
        EXPECT_EQ(state->format.samplesPerSec, 11025u);
    }
}

TEST(VoiceRecorder, StopPlaybackReturnsEveryBuffer)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Orvella.wav"));
    const QByteArray samples = writeWave(path, 20000);
    auto state = std::make_shared<FakePcmState>();
    state->hold = true;
    CountingRecorder rec(fakeFactory(state));
    rec.setFileName(path);
    ASSERT_TRUE(rec.StartPlayback());
    EXPECT_TRUE(rec.soundOut().isRunning());
    EXPECT_FALSE(rec.soundOut().Start(&rec.soundOut().format()));   // already running
    EXPECT_EQ(rec.soundOut().queuedBuffers(), 3);
    state->release(1);   // one played: refilled and queued again
    ASSERT_TRUE(waitFor([&] { return state->heldCount() == 3; }));
    EXPECT_EQ(state->playedBytes(), samples.left(2000));

    rec.StopPlayback();
    ASSERT_TRUE(waitFor([&] { return rec.soundOut().queuedBuffers() == 0 && !rec.soundOut().deviceOpen(); }));
    EXPECT_EQ(state->resets, 1);
    EXPECT_EQ(state->heldCount(), 0);
    EXPECT_FALSE(rec.soundOut().isRunning());
    EXPECT_FALSE(rec.fileOpen());
    EXPECT_EQ(rec.ends, 0);

    // Played again from the start.
    state->hold = false;
    ASSERT_TRUE(rec.StartPlayback());
    ASSERT_TRUE(waitFor([&] { return rec.ends == 1 && !rec.soundOut().deviceOpen(); }));
    EXPECT_EQ(state->playedBytes(), samples.left(2000) + samples);
}

TEST(VoiceRecorder, PlaybackFailuresAreReported)
{
    QTemporaryDir dir;
    ReportLog log;
    auto state = std::make_shared<FakePcmState>();
    CountingRecorder rec(fakeFactory(state));
    rec.setFileName(dir.filePath(QStringLiteral("missing.wav")));
    EXPECT_FALSE(rec.StartPlayback());
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Unable to open file")});

    writeWave(rec.fileName(), 4000);
    state->openError = -19;
    EXPECT_FALSE(rec.StartPlayback());
    EXPECT_EQ(log.texts().last(), QStringLiteral("WAVEOUT:13:fake error -19 in start()"));
    EXPECT_FALSE(rec.soundOut().isRunning());
}

TEST(VoiceRecorder, UnwritableRecordingStopsCapture)
{
    QTemporaryDir dir;
    auto state = std::make_shared<FakePcmState>();
    state->hold = true;
    CountingRecorder rec(fakeFactory(state));
    rec.setFileName(dir.filePath(QStringLiteral("no/such/dir/Orvella.wav")));
    EXPECT_FALSE(rec.StartRecording());   // nothing more happens
    EXPECT_EQ(state->opens, 0);
    EXPECT_FALSE(rec.soundIn().isRunning());
}

TEST(VoiceRecorder, FullDiskStopsCaptureWithOneMessage)
{
    // A really full disk: the recording goes to a private 32 KiB file system. (A device such as
    // /dev/full is not a file a recording may be written to.)
    DV_RUN_ON_SMALL_TMPFS("32k");
    ReportLog log;
    auto state = std::make_shared<FakePcmState>();
    state->captureLimit = 40;   // 80,000 bytes: more than the disk and the file's write buffer
    CountingRecorder rec(fakeFactory(state));
    rec.setFileName(qEnvironmentVariable("DORVANE_TEST_TMPFS") + QStringLiteral("/Orvella.wav"));
    ASSERT_TRUE(rec.StartRecording());
    ASSERT_TRUE(waitFor([&] { return !rec.soundIn().isRunning(); }));
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Unable to write to file")});
    EXPECT_LT(state->captured, 40);   // no buffer went back to the device after the failure
    rec.StopRecording();
    EXPECT_FALSE(rec.soundIn().deviceOpen());
    EXPECT_FALSE(rec.fileOpen());
    EXPECT_EQ(log.texts().size(), 1);
}

// The voice-mail window offscreen, recording through ALSA's "null" device, with
// stand-in ffmpeg and xdg-email first on PATH that record how they were called.
#include "platform/audio/AudioReport.h"
#include "voicemail/OrvellaWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace dv::voicemail;

namespace {

// Reports no device and fails every call, so every mixer control in the window stays disabled.
class NoMixer : public dv::audio::mixer::IMixerDevice {
public:
    int deviceCount() const override { return 0; }
    bool open() override { return false; }
    void close() override {}
    QVector<dv::audio::mixer::LineInfo> destinations() const override { return {}; }
    bool getValues(const dv::audio::mixer::ControlInfo &, int, std::vector<uint32_t> &) override { return false; }
    bool setValues(const dv::audio::mixer::ControlInfo &, int, const std::vector<uint32_t> &) override { return false; }
    QVector<uint32_t> takeChanges() override { return {}; }
};

void writeScript(const QString &path, const QString &body)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("#!/bin/sh\n" + body).toUtf8());
    f.close();
    // Prepends the shell header and sets execute bits so the script can run once its directory is
    // on PATH.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

QString readText(const QString &path)
{
    QFile f(path);
    // An absent file reads as an empty string, so equality checks fail and contains() checks come
    // out false.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

template <typename Pred>
bool waitFor(Pred pred, int ms = 5000)
{
    // Checks pred every 10 ms with the event loop running until it holds or ms milliseconds have
    // passed; the default is 5 s.
    QDeadlineTimer deadline(ms);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

// Sizes in the header agree with the file: the recording was closed properly.
void expectCompleteWave(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = f.readAll();
    ASSERT_GE(bytes.size(), 46);
    EXPECT_EQ(bytes.left(4), "RIFF");
    // The RIFF size at offset 4 must be the file size minus 8 and the data size at offset 42 the
    // file size minus 46: a 16046-byte file needs 16038 and 16000.
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), quint32(bytes.size() - 8));
    const quint32 data = qFromLittleEndian<quint32>(bytes.constData() + 42);
    EXPECT_EQ(qint64(data), bytes.size() - 46);
    EXPECT_EQ(data % 2000, 0u);
}

class OrvellaWindowTest : public ::testing::Test {
protected:
    // work is the recording directory, bin holds the scripts placed first on PATH and the logs
    // they write, and data serves as XDG_DATA_HOME for the launcher file.
    QTemporaryDir work, bin, data;
    QByteArray oldPath;

    void SetUp() override
    {
        // The ffmpeg script records its working directory and each argument on its own line, then
        // creates the compressed file in that directory.
        writeScript(bin.filePath(QStringLiteral("ffmpeg")),
                    QStringLiteral("pwd > \"%1/ffmpeg.cwd\"\nprintf '%s\\n' \"$@\" > \"%1/ffmpeg.args\"\n"
                                   "echo wma > Orvella.wma\n").arg(bin.path()));
        // The xdg-email script writes each argument followed by a "--" line, so the whole call can
        // be compared as one text.
        writeScript(bin.filePath(QStringLiteral("xdg-email")),
                    QStringLiteral("printf '%s\\n--\\n' \"$@\" > \"%1/mail.args\"\n").arg(bin.path()));
        oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + oldPath);
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        // ALSA's "null" device accepts recording and playback without sound hardware;
        // ORVELLA_ENCODER is unset so the default encoder command runs.
        qputenv("ORVELLA_PCM_DEVICE", "null");
        qputenv("ORVELLA_WEB_ADDRESS", "https://example.org/orvella");
        qunsetenv("ORVELLA_ENCODER");
    }
    void TearDown() override
    {
        qputenv("PATH", oldPath);
        qunsetenv("ORVELLA_PCM_DEVICE");
        qunsetenv("ORVELLA_ENCODER");
        // Clears any audio reporter the window installed so that the next test starts without it.
        dv::audio::setReporter({});
    }

    std::unique_ptr<OrvellaWindow> openWindow(const QString &dir = QString())
    {
        OrvellaOptions options;
        options.currentDirectory = dir.isEmpty() ? work.path() : dir;
        options.mixerDevice = [] { return std::make_unique<NoMixer>(); };
        // No message boxes, so no modal dialog can block the test; the window is then made active
        // so focus checks and key presses reach it.
        options.showMessageBoxes = false;
        auto w = std::make_unique<OrvellaWindow>(options);
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    template <typename T = QAbstractButton>
    static T *child(QWidget *w, const char *name)
    {
        return w->findChild<T *>(QLatin1String(name));
    }
    static QString status(QWidget *w) { return child<QLabel>(w, "lblStatus")->text(); }
    static QString focused()
    {
        QWidget *f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }
    // Drives the window the way a user does, pressing Space on whichever widget has focus; the
    // test stops if nothing has focus.
    static void space()
    {
        QWidget *f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        QTest::keyClick(f, Qt::Key_Space);
    }
};

} // namespace

TEST_F(OrvellaWindowTest, StartsWithOnlyRecordAvailable)
{
    auto w = openWindow();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Orvella"));
    EXPECT_EQ(status(w.get()), QStringLiteral("Press Space Bar to Record, Stop, Mail"));
    EXPECT_TRUE(child(w.get(), "cmdRecord")->isEnabled());
    EXPECT_FALSE(child(w.get(), "cmdPlay")->isEnabled());
    EXPECT_FALSE(child(w.get(), "cmdStop")->isEnabled());
    EXPECT_FALSE(child(w.get(), "cmdMail")->isEnabled());
    EXPECT_EQ(focused(), QStringLiteral("cmdRecord"));
    // Without a mixer every mixer control stays disabled.
    for (const char *name : {"sldMic", "sldMainVol"})
        EXPECT_FALSE(child<QSlider>(w.get(), name)->isEnabled()) << name;
    for (const char *name : {"chkMic", "chkMute"})
        EXPECT_FALSE(child(w.get(), name)->isEnabled()) << name;
    EXPECT_EQ(w->wavePath(), QDir(work.path()).filePath(QStringLiteral("Orvella.wav")));
}

TEST_F(OrvellaWindowTest, SpaceBarRecordsStopsAndMails)
{
    auto w = openWindow();
    // Focus moves from record to stop to mail and back to record, so repeated Space presses walk
    // through the whole cycle.
    space();
    EXPECT_EQ(w->mode(), OrvellaWindow::Recording);
    EXPECT_EQ(status(w.get()), QStringLiteral("Recording..."));
    EXPECT_EQ(focused(), QStringLiteral("cmdStop"));
    EXPECT_FALSE(child(w.get(), "cmdPlay")->isEnabled());
    EXPECT_TRUE(child(w.get(), "cmdRecord")->isChecked());
    // The seconds count is updated on a timer, so the first "1 Seconds" is awaited for up to 3 s.
    ASSERT_TRUE(waitFor([&] { return status(w.get()) == QStringLiteral("Recording... 1 Seconds"); }, 3000));

    space();
    EXPECT_EQ(w->mode(), OrvellaWindow::Idle);
    EXPECT_EQ(status(w.get()), QStringLiteral("Stopped"));
    EXPECT_EQ(focused(), QStringLiteral("cmdMail"));
    EXPECT_TRUE(child(w.get(), "cmdPlay")->isEnabled());
    EXPECT_FALSE(child(w.get(), "cmdStop")->isEnabled());
    EXPECT_FALSE(child(w.get(), "cmdRecord")->isChecked());
    expectCompleteWave(w->wavePath());

    space();
    // The encoder overwrites its output (-y) and is run with bare file names, so the next check
    // requires it to start in the recording directory.
    EXPECT_EQ(readText(bin.filePath(QStringLiteral("ffmpeg.args"))),
              QStringLiteral("-y\n-i\nOrvella.wav\n-c:a\nwmav2\nOrvella.wma\n"));
    EXPECT_EQ(readText(bin.filePath(QStringLiteral("ffmpeg.cwd"))).trimmed(), QDir(work.path()).canonicalPath());
    const QString wma = QDir(work.path()).filePath(QStringLiteral("Orvella.wma"));
    EXPECT_TRUE(QFile::exists(wma));
    // The mail body is 13 blank lines, the sentence, the web address and three more newlines; the
    // attachment is the absolute path of the compressed file.
    const QString body = QString(13, u'\n') + QStringLiteral(" This audio message brought to you by Orvella. ")
                         + QStringLiteral("https://example.org/orvella") + QString(3, u'\n');
    EXPECT_EQ(readText(bin.filePath(QStringLiteral("mail.args"))),
              QStringLiteral("--subject\n--\nThis audio message brought to you by Orvella\n--\n--body\n--\n")
                  + body + QStringLiteral("\n--\n--attach\n--\n") + wma + QStringLiteral("\n--\n"));
    EXPECT_EQ(focused(), QStringLiteral("cmdRecord"));
}

TEST_F(OrvellaWindowTest, MailIsComposedEvenWithoutTheEncoder)
{
    // An encoder command that cannot be found must not stop the mail, and the ffmpeg script must
    // not run at all.
    qputenv("ORVELLA_ENCODER", "no-such-encoder-anywhere -i Orvella.wav");
    auto w = openWindow();
    w->onRecord();
    w->onStop();
    w->onMail();
    EXPECT_TRUE(readText(bin.filePath(QStringLiteral("mail.args"))).contains(QStringLiteral("Orvella.wma")));
    EXPECT_FALSE(QFile::exists(bin.filePath(QStringLiteral("ffmpeg.args"))));
}

TEST_F(OrvellaWindowTest, PlaybackReturnsToStoppedAtTheEnd)
{
    auto w = openWindow();
    w->onRecord();
    QTest::qWait(400);
    w->onStop();
    w->onPlay();
    EXPECT_EQ(w->mode(), OrvellaWindow::Playing);
    EXPECT_EQ(status(w.get()), QStringLiteral("Playing..."));
    EXPECT_TRUE(child(w.get(), "cmdStop")->isEnabled());
    // Record has no effect while playing; playback ends by itself once the null device has played
    // the file.
    w->onRecord();   // ignored while playing
    EXPECT_EQ(w->mode(), OrvellaWindow::Playing);
    ASSERT_TRUE(waitFor([&] { return w->mode() == OrvellaWindow::Idle; }));
    EXPECT_EQ(status(w.get()), QStringLiteral("Stopped"));
    EXPECT_FALSE(child(w.get(), "cmdStop")->isEnabled());
    EXPECT_TRUE(child(w.get(), "cmdPlay")->isEnabled());
    EXPECT_FALSE(child(w.get(), "cmdPlay")->isChecked());
}

TEST_F(OrvellaWindowTest, ClosingWhileRecordingLeavesACompleteFileAndTheLauncher)
{
    auto w = openWindow();
    space();
    QTest::qWait(300);
    // Closing during a recording stops it and finishes the file, and also writes a launcher under
    // XDG_DATA_HOME/applications whose Exec is the running binary and whose Path is the recording
    // directory.
    w->close();
    EXPECT_EQ(w->mode(), OrvellaWindow::Idle);
    EXPECT_FALSE(w->recorder().fileOpen());
    expectCompleteWave(w->wavePath());
    const QString launcher = readText(QDir(data.path()).filePath(QStringLiteral("applications/Orvella.desktop")));
    EXPECT_TRUE(launcher.startsWith(QStringLiteral("[Desktop Entry]\n"))) << launcher.toStdString();
    EXPECT_TRUE(launcher.contains(QStringLiteral("\nName=Orvella\n")));
    EXPECT_TRUE(launcher.contains(QStringLiteral("\nExec=") + QCoreApplication::applicationFilePath() + u'\n'));
    EXPECT_TRUE(launcher.contains(QStringLiteral("\nPath=") + work.path() + u'\n'));
}

TEST_F(OrvellaWindowTest, RecordingStopsItselfAfterAnHour)
{
    auto w = openWindow();
    w->onRecord();
    // Calling onTimerTick directly stands for the seconds passing; the 3600th tick ends the
    // recording and closes the input device.
    for (int i = 0; i < 3599; ++i)
        w->onTimerTick();
    EXPECT_EQ(status(w.get()), QStringLiteral("Recording... 3599 Seconds"));
    EXPECT_EQ(w->mode(), OrvellaWindow::Recording);
    w->onTimerTick();
    EXPECT_EQ(w->mode(), OrvellaWindow::Idle);
    EXPECT_EQ(status(w.get()), QStringLiteral("Stopped"));
    EXPECT_FALSE(w->recorder().soundIn().deviceOpen());
    expectCompleteWave(w->wavePath());
}

TEST_F(OrvellaWindowTest, UnwritableDirectoryStillCountsSeconds)
{
    // The directory does not exist, so no file is created, yet the status still counts seconds and
    // ends with "Stopped".
    auto w = openWindow(QDir(work.path()).filePath(QStringLiteral("missing/dir")));
    w->onRecord();
    EXPECT_EQ(status(w.get()), QStringLiteral("Recording..."));
    w->onTimerTick();
    EXPECT_EQ(status(w.get()), QStringLiteral("Recording... 1 Seconds"));
    w->onStop();
    EXPECT_EQ(status(w.get()), QStringLiteral("Stopped"));
    EXPECT_FALSE(QFile::exists(w->wavePath()));
}

TEST_F(OrvellaWindowTest, MinimizingStopsPlaybackAndRecordingFirst)
{
    auto w = openWindow();
    w->onRecord();
    QTest::qWait(200);
    // Minimizing stops the recording and finishes its file, but unlike closing it writes no
    // launcher.
    w->showMinimized();
    QTest::qWait(50);
    EXPECT_EQ(w->mode(), OrvellaWindow::Idle);
    EXPECT_EQ(status(w.get()), QStringLiteral("Stopped"));
    expectCompleteWave(w->wavePath());
    // Minimizing is no close: no launcher yet.
    EXPECT_FALSE(QFile::exists(QDir(data.path()).filePath(QStringLiteral("applications/Orvella.desktop"))));
}

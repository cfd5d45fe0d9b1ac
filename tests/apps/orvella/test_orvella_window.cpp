// The voice-mail window offscreen, recording through ALSA's "null" device, with
// stand-in ffmpeg and xdg-email first on PATH that record how they were called. Like the
// real one, the xdg-email stand-in refuses an attachment that does not exist.
#include "ReportLog.h"
#include "platform/audio/AudioReport.h"
#include "apps/orvella/OrvellaWindow.h"
#include "AccessibilityWalk.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QElapsedTimer>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace dv::voicemail;

namespace {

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

// Prepends a shell line and sets the execute bits so the name can be started as a program from
// bin. ASSERT_TRUE in a void helper returns only from the helper, not from the calling test.
void writeScript(const QString &path, const QString &body)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("#!/bin/sh\n" + body).toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// WriteOnly truncates, so any older content is replaced completely. The file closes when f leaves
// scope.
void writeText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A missing or unreadable file reads as an empty string, so comparing it with expected text fails
// without crashing. An empty file and a missing one therefore look the same.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Polls every 10 ms while qWait runs the event loop, which the window's timers and process signals
// need in order to advance. Returns false once ms have passed; the default 5000 allows about 500
// polls.
template <typename Pred>
bool waitFor(Pred pred, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

// Sizes in the header agree with the file: the recording was closed properly, and it
// holds sound.
void expectCompleteWave(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = f.readAll();
    // The file must hold at least one whole 2000-byte buffer after the 46-byte header, or nothing
    // was captured.
    ASSERT_GE(bytes.size(), 46 + 2000) << "no sound was recorded";
    EXPECT_EQ(bytes.left(4), "RIFF");
    // The RIFF size counts everything after its own first 8 bytes. For example, a file of 46 +
    // 12000 = 12046 bytes must say 12038.
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), quint32(bytes.size() - 8));
    // Offset 42 holds the data chunk's length, the last field of the 46-byte header. It must equal
    // the bytes that follow it.
    const quint32 data = qFromLittleEndian<quint32>(bytes.constData() + 42);
    EXPECT_EQ(qint64(data), bytes.size() - 46);
    // The recorder writes only whole 2000-byte capture buffers, so a data size that is not a
    // multiple of 2000 means a partial write.
    EXPECT_EQ(data % 2000, 0u);
}

class OrvellaWindowTest : public ::testing::Test {
protected:
    QTemporaryDir work, bin, data;
    QByteArray oldPath;

    void SetUp() override
    {
        // Writes its working directory and its arguments, one per line, into bin. It then writes
        // "wma" to Orvella.wma in its working directory, so a test can tell this conversion's
        // output from an older file.
        writeScript(bin.filePath(QStringLiteral("ffmpeg")),
                    QStringLiteral("pwd > \"%1/ffmpeg.cwd\"\nprintf '%s\\n' \"$@\" > \"%1/ffmpeg.args\"\n"
                                   "echo wma > Orvella.wma\n").arg(bin.path()));
        // The loop remembers the previous argument. If the argument after --attach is not a
        // regular file, the script exits with code 2. Otherwise it writes every argument followed
        // by a "--" line, which keeps the many-line body apart from the other arguments.
        writeScript(bin.filePath(QStringLiteral("xdg-email")),
                    QStringLiteral("for a; do\n"
                                   "  if [ \"$prev\" = --attach ] && [ ! -f \"$a\" ]; then\n"
                                   "    echo \"xdg-email: file '$a' does not exist\" >&2; exit 2\n"
                                   "  fi\n"
                                   "  prev=$a\n"
                                   "done\n"
                                   "printf '%s\\n--\\n' \"$@\" > \"%1/mail.args\"\n").arg(bin.path()));
        oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + oldPath);
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        // With the null PCM device, recording and playback need no sound hardware.
        qputenv("ORVELLA_PCM_DEVICE", "null");
        qputenv("ORVELLA_WEB_ADDRESS", "https://example.org/orvella");
        qunsetenv("ORVELLA_ENCODER");
    }
    void TearDown() override
    {
        qputenv("PATH", oldPath);
        qunsetenv("ORVELLA_PCM_DEVICE");
        qunsetenv("ORVELLA_ENCODER");
        // Resets the audio report hook to empty, so no reporter installed during this test
        // outlives it.
        dv::audio::setReporter({});
    }

    // An empty dir means the fixture's work folder. The mixer factory gives NoMixer, and errors
    // reach only the report hook, where ReportLog sees them. The window is shown and made active,
    // and the wait lets key clicks reach the focused widget.
    std::unique_ptr<OrvellaWindow> openWindow(const QString &dir = QString())
    {
        OrvellaOptions options;
        options.currentDirectory = dir.isEmpty() ? work.path() : dir;
        options.mixerDevice = [] { return std::make_unique<NoMixer>(); };
        options.showMessageBoxes = false;
        auto w = std::make_unique<OrvellaWindow>(options);
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    // Finds a descendant by object name, as a button unless another type is given. It yields null
    // when nothing matches, and the tests dereference the result directly.
    template <typename T = QAbstractButton>
    static T *child(QWidget *w, const char *name)
    {
        return w->findChild<T *>(QLatin1String(name));
    }
    static QString status(QWidget *w) { return child<QLabel>(w, "lblStatus")->text(); }
    // Starts mailing and waits up to 10 s for the conversion to end. The ASSERT returns only from
    // this helper.
    static void mailAndWait(OrvellaWindow &w)
    {
        w.onMail();
        ASSERT_TRUE(waitFor([&] { return !w.converting(); }, 10000));
    }
    QString wmaIn(const QString &dir) const { return QDir(dir).filePath(QStringLiteral("Orvella.wma")); }
    static QString focused()
    {
        QWidget *f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }
    // Sends Space to whichever widget has focus, as a keyboard user would.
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
    // Focus starts on Record, so the first Space press starts recording.
    EXPECT_EQ(focused(), QStringLiteral("cmdRecord"));
    // Without a mixer every mixer control stays disabled.
    for (const char *name : {"sldMic", "sldMainVol"})
        EXPECT_FALSE(child<QSlider>(w.get(), name)->isEnabled()) << name;
    for (const char *name : {"chkMic", "chkMute"})
        EXPECT_FALSE(child(w.get(), name)->isEnabled()) << name;
    // The message file is Orvella.wav inside the currentDirectory given in the options.
    EXPECT_EQ(w->wavePath(), QDir(work.path()).filePath(QStringLiteral("Orvella.wav")));
}

// Focus moves from Record to Stop, then Mail, then back to Record, so each Space press performs
// the next step.
TEST_F(OrvellaWindowTest, SpaceBarRecordsStopsAndMails)
{
    auto w = openWindow();
    space();
    EXPECT_EQ(w->mode(), OrvellaWindow::Recording);
    EXPECT_EQ(status(w.get()), QStringLiteral("Recording..."));
    EXPECT_EQ(focused(), QStringLiteral("cmdStop"));
    EXPECT_FALSE(child(w.get(), "cmdPlay")->isEnabled());
    EXPECT_TRUE(child(w.get(), "cmdRecord")->isChecked());
    // The seconds count appears only after the first timer tick, about a second in, so the wait
    // allows up to 3 s.
    ASSERT_TRUE(waitFor([&] { return status(w.get()) == QStringLiteral("Recording... 1 Seconds"); }, 3000));

    space();
    EXPECT_EQ(w->mode(), OrvellaWindow::Idle);
    EXPECT_EQ(status(w.get()), QStringLiteral("Stopped"));
    EXPECT_EQ(focused(), QStringLiteral("cmdMail"));
    EXPECT_TRUE(child(w.get(), "cmdPlay")->isEnabled());
    EXPECT_FALSE(child(w.get(), "cmdStop")->isEnabled());
    EXPECT_FALSE(child(w.get(), "cmdRecord")->isChecked());
    expectCompleteWave(w->wavePath());

    writeText(wmaIn(work.path()), "an older message");
    space();
    EXPECT_TRUE(w->converting());
    ASSERT_TRUE(waitFor([&] { return !w->converting(); }));
    EXPECT_EQ(readText(wmaIn(work.path())), QStringLiteral("wma\n"));   // this Mail's own
    // The encoder gets relative file names, so ffmpeg.cwd confirms it ran inside the message
    // folder. The canonical path is compared in case the temporary folder's path contains links.
    EXPECT_EQ(readText(bin.filePath(QStringLiteral("ffmpeg.args"))),
              QStringLiteral("-y\n-i\nOrvella.wav\n-c:a\nwmav2\nOrvella.wma\n"));
    EXPECT_EQ(readText(bin.filePath(QStringLiteral("ffmpeg.cwd"))).trimmed(), QDir(work.path()).canonicalPath());
    const QString wma = QDir(work.path()).filePath(QStringLiteral("Orvella.wma"));
    EXPECT_TRUE(QFile::exists(wma));
    // The expected body is 13 newlines, the credit sentence followed by the ORVELLA_WEB_ADDRESS
    // value, then 3 newlines. In mail.args each argument is followed by a "--" line.
    const QString body = QString(13, u'\n') + QStringLiteral(" This audio message brought to you by Orvella. ")
                         + QStringLiteral("https://example.org/orvella") + QString(3, u'\n');
    EXPECT_EQ(readText(bin.filePath(QStringLiteral("mail.args"))),
              QStringLiteral("--subject\n--\nThis audio message brought to you by Orvella\n--\n--body\n--\n")
                  + body + QStringLiteral("\n--\n--attach\n--\n") + wma + QStringLiteral("\n--\n"));
    EXPECT_EQ(focused(), QStringLiteral("cmdRecord"));
}

TEST_F(OrvellaWindowTest, MailNeverAttachesAFileThisMailDidNotConvert)
{
    // Each encoder fails in its own way; an older Orvella.wma lies in the folder each time.
    const struct {
        // Label shown by SCOPED_TRACE when a case fails.
        const char *name;
        QString script;    // empty: the command names no program at all
        QString command;
        QString says;
    } cases[] = {
        {"encoder missing", {}, QStringLiteral("no-such-encoder-anywhere -i Orvella.wav"),
         QStringLiteral("The encoder \"no-such-encoder-anywhere\" could not be started: ")},
        {"encoder fails", QStringLiteral("echo 'Orvella.wav: Invalid data found when processing input' >&2\nexit 1\n"),
         QStringLiteral("enc"),
         QStringLiteral("The encoder \"enc\" failed with exit code 1:\nOrvella.wav: Invalid data found when processing input.")},
        {"encoder writes nothing", QStringLiteral("exit 0\n"), QStringLiteral("enc"),
         QStringLiteral("The encoder \"enc\" ended without writing ")},
        {"encoder crashes", QStringLiteral("echo partial > Orvella.wma\nkill -SEGV $$\n"), QStringLiteral("enc"),
         QStringLiteral("The encoder \"enc\" stopped abnormally.")},
    };
    // Each case gets its own folder, so files left by an earlier case cannot satisfy a later one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // The "encoder missing" case writes no script, so its command names a program found
        // nowhere on PATH.
        if (!c.script.isEmpty())
            writeScript(bin.filePath(QStringLiteral("enc")), c.script);
        qputenv("ORVELLA_ENCODER", c.command.toLocal8Bit());
        // Removed first, so a mail.args that exists afterwards can only come from this case.
        QFile::remove(bin.filePath(QStringLiteral("mail.args")));
        auto w = openWindow(dir.path());
        dv::audio::test::ReportLog log;
        w->onRecord();
        // About 300 ms of recording gives the encoder a real file to read.
        QTest::qWait(300);
        w->onStop();
        // The older message is planted after Stop and before Mail, as a leftover from an earlier
        // session would be.
        writeText(wmaIn(dir.path()), "the previous message");
        mailAndWait(*w);
        EXPECT_FALSE(QFile::exists(bin.filePath(QStringLiteral("mail.args")))) << "a mail was composed";
        // Passes if Orvella.wma is gone or holds other content, such as the crash case's
        // "partial". It fails only when the older message survives unchanged.
        EXPECT_FALSE(QFile::exists(wmaIn(dir.path())) && readText(wmaIn(dir.path())) == QStringLiteral("the previous message"));
        // Each failure must be reported exactly once. On failure every report is printed, joined
        // by "|".
        ASSERT_EQ(log.texts().size(), 1) << log.texts().join(u'|').toStdString();
        // Only the start is compared because the rest varies. In the missing case, for example,
        // the reason for the failed start follows the quoted name.
        EXPECT_TRUE(log.texts().first().startsWith(c.says)) << log.texts().first().toStdString();
        EXPECT_TRUE(log.texts().first().endsWith(QStringLiteral("The message was not mailed.")));
        // The window is ready for the next try.
        EXPECT_EQ(status(w.get()), QStringLiteral("Stopped"));
        EXPECT_TRUE(child(w.get(), "cmdMail")->isEnabled());
        EXPECT_EQ(focused(), QStringLiteral("cmdRecord"));
    }
}

TEST_F(OrvellaWindowTest, TheWindowStaysLiveWhileTheEncoderRuns)
{
    // The encoder sleeps 1 s, which makes the conversion long enough to watch from the window.
    writeScript(bin.filePath(QStringLiteral("enc")), QStringLiteral("sleep 1\necho wma > Orvella.wma\n"));
    qputenv("ORVELLA_ENCODER", "enc");
    auto w = openWindow();
    w->onRecord();
    QTest::qWait(300);
    w->onStop();
    QElapsedTimer clock;
    clock.start();
    w->onMail();
    // onMail returned well before the 1 s encoder could finish, so the conversion runs without
    // blocking the caller.
    EXPECT_LT(clock.elapsed(), 700);   // it did not wait for the encoder
    EXPECT_TRUE(w->converting());
    EXPECT_EQ(status(w.get()), QStringLiteral("Converting..."));
    for (const char *name : {"cmdRecord", "cmdPlay", "cmdMail"})
        EXPECT_FALSE(child(w.get(), name)->isEnabled()) << name;
    w->onRecord();   // ignored: the encoder reads the recording
    EXPECT_EQ(w->mode(), OrvellaWindow::Idle);
    ASSERT_TRUE(waitFor([&] { return !w->converting(); }));
    // The mail is composed only after the encoder ends and the converted file exists.
    EXPECT_TRUE(readText(bin.filePath(QStringLiteral("mail.args"))).contains(wmaIn(work.path())));
    EXPECT_EQ(status(w.get()), QStringLiteral("Stopped"));
    EXPECT_TRUE(child(w.get(), "cmdMail")->isEnabled());
}

TEST_F(OrvellaWindowTest, ClosingWhileConvertingMailsNothing)
{
    writeScript(bin.filePath(QStringLiteral("enc")), QStringLiteral("sleep 1\necho wma > Orvella.wma\n"));
    qputenv("ORVELLA_ENCODER", "enc");
    auto w = openWindow();
    w->onRecord();
    QTest::qWait(300);
    w->onStop();
    w->onMail();
    ASSERT_TRUE(w->converting());
    // Destroys the window while the encoder is still sleeping.
    w.reset();
    // No override cursor may remain once the window is gone.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // 1500 ms outlasts the encoder's 1 s sleep, so a mail composed when the encoder ended would
    // have appeared by now.
    QTest::qWait(1500);
    EXPECT_FALSE(QFile::exists(bin.filePath(QStringLiteral("mail.args"))));
}

TEST_F(OrvellaWindowTest, AMailProgramThatRefusesIsReported)
{
    writeScript(bin.filePath(QStringLiteral("xdg-email")), QStringLiteral("exit 3\n"));
    auto w = openWindow();
    dv::audio::test::ReportLog log;
    w->onRecord();
    QTest::qWait(300);
    w->onStop();
    mailAndWait(*w);
    // The single report names the attachment's full path.
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("The mail program could not be opened with %1 attached.")
                                           .arg(wmaIn(work.path()))});
}

TEST_F(OrvellaWindowTest, AFailedPlayReturnsTheWindowToIdle)
{
    // Each case lists the reports expected in order. Both cases end with "Unable to open file".
    const struct { const char *name; QByteArray bytes; QStringList says; } cases[] = {
        {"damaged", QByteArray("RIFF\x10\0\0\0WAVEjunkjunk", 20),
         {QStringLiteral("Error descending in wave file"), QStringLiteral("Unable to open file")}},
        {"not a wave file", QByteArray("just some text"),
         {QStringLiteral("Error descending into file"), QStringLiteral("Unable to open file")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto w = openWindow();
        // Overwrites the message file the window would play.
        writeText(w->wavePath(), c.bytes);
        dv::audio::test::ReportLog log;
        w->onPlay();
        EXPECT_EQ(log.texts(), c.says);
        EXPECT_EQ(w->mode(), OrvellaWindow::Idle);
        EXPECT_FALSE(child(w.get(), "cmdPlay")->isChecked());
        EXPECT_FALSE(child(w.get(), "cmdStop")->isEnabled());
        for (const char *name : {"cmdRecord", "cmdPlay", "cmdMail"})
            EXPECT_TRUE(child(w.get(), name)->isEnabled()) << name;
        EXPECT_EQ(status(w.get()), QStringLiteral("Stopped"));
        // After the failure the file is closed, so the onRecord that follows can open it again at
        // once.
        EXPECT_FALSE(w->recorder().fileOpen());
        w->onRecord();   // and recording works again at once
        EXPECT_EQ(w->mode(), OrvellaWindow::Recording);
        w->onStop();
    }
}

TEST_F(OrvellaWindowTest, ARecordingThatWasNeverClosedStillPlays)
{
    // As a crash leaves it: both sizes 0, the samples on disk.
    QByteArray bytes("RIFF\0\0\0\0WAVEfmt \x12\0\0\0", 20);
    // Format fields and the start of the data chunk header. Together with the 20 bytes before
    // them, the header comes to 46 bytes.
    bytes += QByteArray("\x01\0\x01\0\x11\x2B\0\0\x22\x56\0\0\x02\0\x10\0\0\0", 18);
    // A data header whose size is 0, followed by 6000 sample bytes that neither size field counts.
    bytes += QByteArray("data\0\0\0\0", 8) + QByteArray(6000, '\x10');
    auto w = openWindow();
    writeText(w->wavePath(), bytes);
    dv::audio::test::ReportLog log;
    w->onPlay();
    EXPECT_EQ(w->mode(), OrvellaWindow::Playing);
    ASSERT_TRUE(waitFor([&] { return w->mode() == OrvellaWindow::Idle; }));
    // Playback ran to the end and returned to Idle with no report.
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
}

TEST_F(OrvellaWindowTest, ASecondWindowOnTheSameFolderSaysTheMessageIsInUse)
{
    auto first = openWindow();
    // The first window keeps Orvella.wav open for recording throughout.
    first->onRecord();
    QTest::qWait(300);
    auto second = openWindow();
    dv::audio::test::ReportLog log;
    // Refused because the first window's recording is still running in the same folder.
    second->onRecord();
    EXPECT_EQ(second->mode(), OrvellaWindow::Idle);
    EXPECT_EQ(status(second.get()), QStringLiteral("Stopped"));
    second->onPlay();   // nor can it play what the first one is writing
    EXPECT_EQ(second->mode(), OrvellaWindow::Idle);
    const QString inUse = dv::audio::CVoiceRecorder::inUseMessage(first->wavePath());
    // Both refusals give the same text, built by inUseMessage from the shared file path.
    EXPECT_EQ(log.texts(), (QStringList{inUse, inUse}));
    EXPECT_TRUE(inUse.contains(QStringLiteral(" is in use by another Orvella")));
    QTest::qWait(200);
    first->onStop();
    // The second window's attempts must not have cut or rewritten the first recording.
    expectCompleteWave(first->wavePath());   // not truncated under the first one
    // Once the first window stops, the folder's message is free again.
    second->onRecord();   // free again
    EXPECT_EQ(second->mode(), OrvellaWindow::Recording);
    second->onStop();
}

TEST_F(OrvellaWindowTest, PlantedLinksAsTheMessageFilesAreRefusedAndNotWrittenThrough)
{
    // Someone with access to the working folder planted Orvella.wav as a link to a file of the
    // user's (a dangling one would create the file it names).
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral(".bashrc"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("export PATH\n");
    }
    // Tests two link targets: an existing file, and a name with no file behind it, which makes the
    // link dangling.
    for (const QString &linkTo : {target, elsewhere.filePath(QStringLiteral("created"))}) {
        SCOPED_TRACE(linkTo.toStdString());
        const QString wave = QDir(work.path()).filePath(QStringLiteral("Orvella.wav"));
        // Removes the previous iteration's link before planting a new one.
        QFile::remove(wave);
        ASSERT_TRUE(QFile::link(linkTo, wave));
        auto w = openWindow();
        dv::audio::test::ReportLog log;
        w->onRecord();
        EXPECT_EQ(w->mode(), OrvellaWindow::Idle);
        EXPECT_EQ(status(w.get()), QStringLiteral("Stopped"));
        ASSERT_EQ(log.texts().size(), 1);
        EXPECT_TRUE(log.texts().first().contains(QStringLiteral("symbolic link"))) << log.texts().first().toStdString();
        // The refusal leaves the link as it was, pointing to the same target.
        EXPECT_EQ(QFileInfo(wave).symLinkTarget(), linkTo) << "the link is left as it was";
    }
    // The converted message is written by the encoder: a link planted as its name is refused
    // before the encoder runs, and left as it was.
    QFile::remove(QDir(work.path()).filePath(QStringLiteral("Orvella.wav")));
    // Plants a dangling link as the name the converted message would get.
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("created")), wmaIn(work.path())));
    auto w = openWindow();
    w->onRecord();
    QTest::qWait(200);
    w->onStop();
    dv::audio::test::ReportLog log;
    w->onMail();
    // The refusal happens inside onMail itself, so no conversion starts.
    EXPECT_FALSE(w->converting());
    ASSERT_EQ(log.texts().size(), 1);
    EXPECT_TRUE(log.texts().first().contains(QStringLiteral("symbolic link"))) << log.texts().first().toStdString();
    EXPECT_FALSE(QFile::exists(bin.filePath(QStringLiteral("ffmpeg.args")))) << "the encoder was not started";
    EXPECT_EQ(QFileInfo(wmaIn(work.path())).symLinkTarget(), elsewhere.filePath(QStringLiteral("created")));

    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The existing file keeps its content after every attempt above.
    EXPECT_EQ(f.readAll(), QByteArray("export PATH\n"));
    // No step created the dangling link's target through the link.
    EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("created"))));
}

TEST_F(OrvellaWindowTest, TheStatusLineReadsOutItsText)
{
    auto w = openWindow();
    QLabel *label = child<QLabel>(w.get(), "lblStatus");
    // The accessible name of the status label must follow its text as the mode changes.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Press Space Bar to Record, Stop, Mail"));
    w->onRecord();
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Recording..."));
    // Calls the tick directly instead of waiting a second.
    w->onTimerTick();
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Recording... 1 Seconds"));
    w->onStop();
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Stopped"));
    // Captionless controls are heard by a phrase (their object name is their description);
    // buttons with a caption read it out.
    const std::pair<const char *, const char *> sliders[] = {{"sldMic", "Microphone volume"},
                                                             {"sldMainVol", "Main volume"}};
    // Each slider's phrase is its accessible name, and its object name is its description.
    for (const auto &[name, phrase] : sliders) {
        QAccessibleInterface *s = QAccessible::queryAccessibleInterface(child<QSlider>(w.get(), name));
        EXPECT_EQ(s->text(QAccessible::Name), QLatin1String(phrase));
        EXPECT_EQ(s->text(QAccessible::Description), QLatin1String(name));
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(child(w.get(), "cmdMail"))->text(QAccessible::Name),
              QStringLiteral("Mail..."));

    // The window is announced as a window, Record and Play as buttons that stay in.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(w.get());
    // The window is reported with the Window role and its title as its name.
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Orvella"));
    for (const char *name : {"cmdRecord", "cmdPlay"}) {
        QAccessibleInterface *b = QAccessible::queryAccessibleInterface(child(w.get(), name));
        EXPECT_EQ(b->role(), QAccessible::Button) << name;
        EXPECT_TRUE(b->state().checkable) << name;
    }
    QAccessibleInterface *record = QAccessible::queryAccessibleInterface(child(w.get(), "cmdRecord"));
    // pressed follows the checked state: false while idle, true while recording.
    EXPECT_FALSE(record->state().pressed);
    w->onRecord();
    EXPECT_TRUE(record->state().pressed) << "in while recording";
    EXPECT_TRUE(record->state().checked);
    w->onStop();
    EXPECT_FALSE(record->state().pressed);
    // Stop is a plain push button and cannot be checked.
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(child(w.get(), "cmdStop"))->state().checkable);
    // On failure every problem found is printed, one per line.
    EXPECT_TRUE(dvtest::AccessibilityProblems(w.get()).isEmpty())
        << dvtest::AccessibilityProblems(w.get()).join(u'\n').toStdString();
}

TEST_F(OrvellaWindowTest, PlaybackReturnsToStoppedAtTheEnd)
{
    auto w = openWindow();
    w->onRecord();
    // 400 ms of recording gives playback something to play before it ends by itself.
    QTest::qWait(400);
    w->onStop();
    w->onPlay();
    EXPECT_EQ(w->mode(), OrvellaWindow::Playing);
    EXPECT_EQ(status(w.get()), QStringLiteral("Playing..."));
    EXPECT_TRUE(child(w.get(), "cmdStop")->isEnabled());
    // While playing, Record changes nothing.
    w->onRecord();   // ignored while playing
    EXPECT_EQ(w->mode(), OrvellaWindow::Playing);
    // Playback returns to Idle by itself when the file ends, within the default 5 s.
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
    // Closing while recording must stop the recording and close the file.
    w->close();
    EXPECT_EQ(w->mode(), OrvellaWindow::Idle);
    EXPECT_FALSE(w->recorder().fileOpen());
    expectCompleteWave(w->wavePath());
    // Closing writes a launcher under XDG_DATA_HOME, here the fixture's data folder.
    const QString launcher = readText(QDir(data.path()).filePath(QStringLiteral("applications/Orvella.desktop")));
    EXPECT_TRUE(launcher.startsWith(QStringLiteral("[Desktop Entry]\n"))) << launcher.toStdString();
    EXPECT_TRUE(launcher.contains(QStringLiteral("\nName=Orvella\n")));
    // Exec is the running program's path, here the test binary, and Path is the message folder.
    EXPECT_TRUE(launcher.contains(QStringLiteral("\nExec=") + QCoreApplication::applicationFilePath() + u'\n'));
    EXPECT_TRUE(launcher.contains(QStringLiteral("\nPath=") + work.path() + u'\n'));
}

TEST_F(OrvellaWindowTest, RecordingStopsItselfAfterAnHour)
{
    auto w = openWindow();
    w->onRecord();
    QTest::qWait(300);
    // 3599 direct ticks take the status to 3599 seconds without a real hour passing.
    for (int i = 0; i < 3599; ++i)
        w->onTimerTick();
    EXPECT_EQ(status(w.get()), QStringLiteral("Recording... 3599 Seconds"));
    EXPECT_EQ(w->mode(), OrvellaWindow::Recording);
    // The 3600th tick, one hour, stops recording by itself and leaves a complete file.
    w->onTimerTick();
    EXPECT_EQ(w->mode(), OrvellaWindow::Idle);
    EXPECT_EQ(status(w.get()), QStringLiteral("Stopped"));
    EXPECT_FALSE(w->recorder().soundIn().deviceOpen());
    expectCompleteWave(w->wavePath());
}

TEST_F(OrvellaWindowTest, UnwritableDirectoryStillCountsSeconds)
{
    // This folder does not exist, so the recording cannot be written.
    auto w = openWindow(QDir(work.path()).filePath(QStringLiteral("missing/dir")));
    w->onRecord();
    EXPECT_EQ(status(w.get()), QStringLiteral("Recording..."));
    w->onTimerTick();
    EXPECT_EQ(status(w.get()), QStringLiteral("Recording... 1 Seconds"));
    w->onStop();
    EXPECT_EQ(status(w.get()), QStringLiteral("Stopped"));
    // No file was created, yet the seconds were still counted.
    EXPECT_FALSE(QFile::exists(w->wavePath()));
}

TEST_F(OrvellaWindowTest, MinimizingStopsPlaybackAndRecordingFirst)
{
    auto w = openWindow();
    w->onRecord();
    QTest::qWait(200);
    // Minimizing must stop the recording before the window hides.
    w->showMinimized();
    // Gives the event loop 50 ms to deliver the window state change.
    QTest::qWait(50);
    EXPECT_EQ(w->mode(), OrvellaWindow::Idle);
    EXPECT_EQ(status(w.get()), QStringLiteral("Stopped"));
    expectCompleteWave(w->wavePath());
    // Minimizing is no close: no launcher yet.
    EXPECT_FALSE(QFile::exists(QDir(data.path()).filePath(QStringLiteral("applications/Orvella.desktop"))));
}

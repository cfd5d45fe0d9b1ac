// Texts, the mail message and the desktop launcher of the voice-mail program.
#include "platform/shell/DesktopEntry.h"
#include "apps/orvella/VoiceMail.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace dv::voicemail;

// voiceMessage fills the subject and body with fixed texts, puts the link from its second argument
// into the body and attaches the path from its first argument; the recipient is left empty.
TEST(VoiceMail, MessageCarriesTheAttachmentAndTheFixedTexts)
{
    const auto m = voiceMessage(QStringLiteral("/home/u/Orvella.wma"), QStringLiteral("https://example.org/o"));
    EXPECT_TRUE(m.to.isEmpty());
    EXPECT_EQ(m.subject, QStringLiteral("This audio message brought to you by Orvella"));
    // The body is a run of line feeds, then the sentence with a leading space, the link, and three
    // closing line feeds; any change to that spacing fails this comparison.
    EXPECT_EQ(m.body, QStringLiteral("\n\n\n\n\n\n\n\n\n\n\n\n\n This audio message brought to you by Orvella. "
                                     "https://example.org/o\n\n\n"));
    EXPECT_EQ(m.attachments, QStringList{QStringLiteral("/home/u/Orvella.wma")});
    // recordingStatus puts the count between fixed words, so 12 gives "Recording... 12 Seconds".
    EXPECT_EQ(recordingStatus(12), QStringLiteral("Recording... 12 Seconds"));
}

TEST(VoiceMail, EncoderCommandIsASettingWithTheFfmpegDefault)
{
    // Cleared first so a value set in the outer environment cannot hide the built-in default
    // checked below.
    qunsetenv("ORVELLA_ENCODER");
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());   // no stored settings
    // Both variables point at the empty directory, since either one can decide where stored
    // settings are looked up.
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    EXPECT_EQ(encoderCommand(), QStringLiteral("ffmpeg -y -i Orvella.wav -c:a wmav2 Orvella.wma"));
    // When set, the variable's text is returned exactly as given, in place of the default.
    qputenv("ORVELLA_ENCODER", "lame Orvella.wav");
    EXPECT_EQ(encoderCommand(), QStringLiteral("lame Orvella.wav"));
    qunsetenv("ORVELLA_ENCODER");
    // The saved values are put back so later tests see the environment they started with.
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST(VoiceMail, LauncherStartsThisProgramWhateverItsPath)
{
    // The paths hold spaces, a dollar sign, double quotes and a backslash, each of which the Exec
    // value has to quote or escape.
    const QString programs[] = {
        QStringLiteral("/opt/dorvane/bin/Orvella"),
        QStringLiteral("/home/a user/My Programs/Orvella"),
        QStringLiteral("/tmp/we$ird \"name\"/back\\slash/Orvella"),
    };
    for (const QString &program : programs) {
        SCOPED_TRACE(program.toStdString());
        // The second argument is the working directory, written as the Path key.
        const QString text = launcherText(program, QStringLiteral("/home/a user/rec"));
        EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\nName=Orvella\n")));
        EXPECT_TRUE(text.contains(QStringLiteral("\nPath=/home/a user/rec\n")));
        // Read back by the desktop-entry reader the shell services use.
        // (The reader appends the document argument, empty here.)
        const QStringList command =
            dv::shell::expandDesktopExec(dv::shell::desktopEntryExec(text), QString());
        ASSERT_FALSE(command.isEmpty());
        // Reading the Exec value back must give the exact path as one word, so the quoting written
        // by launcherText and the reader's unquoting have to agree.
        EXPECT_EQ(command.first(), program);
        // Joining the remaining words must give nothing, so no piece of the path split off into an
        // extra argument.
        EXPECT_TRUE(command.mid(1).join(QString()).isEmpty());
    }
}

TEST(VoiceMail, LauncherExecIsWrittenAsTheDesktopEntryFormatRequires)
{
    // Quoted arguments escape " ` $ \ with a backslash, and the string value doubles every
    // backslash once more; a percent sign is always doubled (else %U is a field code).
    struct Case { const char *program, *exec; };
    // A path is quoted only when it holds a space or a special character; "/opt/$HOME/Orvella"
    // becomes "/opt/\$HOME/Orvella" inside quotes, and that backslash is then doubled for the
    // string value, giving \\$. A plain path is written unchanged.
    const Case cases[] = {
        {"/opt/app%U/Orvella", "/opt/app%%U/Orvella"},
        {"/opt/100%/Orvella", "/opt/100%%/Orvella"},
        {"/opt/a b%f/Orvella", R"("/opt/a b%%f/Orvella")"},
        {"/opt/$HOME/Orvella", R"("/opt/\\$HOME/Orvella")"},
        {"/opt/`id`/Orvella", R"("/opt/\\`id\\`/Orvella")"},
        {"/opt/say \"hi\"/Orvella", R"("/opt/say \\"hi\\"/Orvella")"},
        {"/opt/back\\slash/Orvella", R"("/opt/back\\\\slash/Orvella")"},
        {"/opt/plain/Orvella", "/opt/plain/Orvella"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program);
        const QString text = launcherText(QString::fromUtf8(c.program), QStringLiteral("/tmp"));
        EXPECT_TRUE(text.contains(QStringLiteral("\nExec=") + QString::fromUtf8(c.exec) + QStringLiteral("\n")))
            << text.toStdString();
        // A document argument is given here, so the reader would expand a %U or %f left in the
        // path; the first word must still be the bare program path.
        const QStringList command = dv::shell::expandDesktopExec(dv::shell::desktopEntryExec(text), QStringLiteral("doc"));
        ASSERT_FALSE(command.isEmpty());
        EXPECT_EQ(command.first(), QString::fromUtf8(c.program));
    }
}

TEST(VoiceMail, LauncherValuesCannotAddLinesOfTheirOwn)
{
    // A directory (or program path) whose name holds a line break must stay inside its key.
    struct Case { const char *what; QString program, directory; };
    // The values carry LF, CR, tab and backslash, and each would otherwise start a new key line
    // that overrides Exec.
    const Case cases[] = {
        {"newline in the directory", "/opt/Orvella", "/tmp/rec\nExec=/tmp/evil --now"},
        {"CR, tab and backslash", "/opt/Orvella", "/tmp/a\r\nExec=/tmp/evil\t\\x"},
        {"newline in the program", "/tmp/x\nExec=/tmp/evil/Orvella", "/tmp"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = launcherText(c.program, c.directory);
        // Empty parts are skipped, so only lines with content are counted below.
        const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
        // Exactly one line may start an Exec key, with spaces allowed before the key and around
        // the equals sign.
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^\\s*Exec\\s*="))).size(), 1);
        // The count of non-empty lines must stay at eight whatever the values hold, so an embedded
        // break cannot add a line.
        EXPECT_EQ(lines.size(), 8) << text.toStdString();
        // The reader has to undo the escaping and return the directory with its CR, tab and
        // backslash intact.
        EXPECT_EQ(dv::shell::desktopEntryValue(text, QStringLiteral("Path")), c.directory);
        const QStringList command = dv::shell::expandDesktopExec(dv::shell::desktopEntryExec(text), QString());
        ASSERT_FALSE(command.isEmpty());
        EXPECT_EQ(command.first(), c.program);
    }

    // Written for a real directory of that name, as the window does on Close.
    QTemporaryDir data;
    // The file system accepts a line feed in a directory name, so the launcher can meet such a
    // value for real.
    const QString directory = data.filePath(QStringLiteral("rec\nExec=/tmp/evil"));
    ASSERT_TRUE(QDir().mkpath(directory));
    // The applications folder does not exist yet, so writeLauncher must create it before writing.
    const QString path = data.filePath(QStringLiteral("applications/Orvella.desktop"));
    ASSERT_TRUE(writeLauncher(path, QStringLiteral("/opt/Orvella"), directory));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(f.readAll());
    // This checks the raw bytes on disk, not the reader's view, so an escaped break cannot pass
    // unnoticed.
    EXPECT_FALSE(written.contains(QStringLiteral("\nExec=/tmp/evil")));
    EXPECT_EQ(dv::shell::desktopEntryValue(written, QStringLiteral("Path")), directory);
    EXPECT_EQ(dv::shell::desktopEntryExec(written), QStringLiteral("/opt/Orvella"));
}

TEST(VoiceMail, LauncherIsWrittenUnderTheApplicationsFolder)
{
    QTemporaryDir data;
    // XDG_DATA_HOME decides where launcherPath puts the file; it is not restored afterwards.
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    const QString path = launcherPath();
    EXPECT_EQ(path, data.path() + QStringLiteral("/applications/Orvella.desktop"));
    ASSERT_TRUE(writeLauncher(path, QStringLiteral("/opt/Orvella"), QStringLiteral("/tmp")));
    // The second write replaces the first file's contents rather than failing or appending to
    // them.
    ASSERT_TRUE(writeLauncher(path, QStringLiteral("/opt/Orvella2"), QStringLiteral("/tmp")));   // replaced
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("\nExec=/opt/Orvella2\n"));
    // No directory can be created under /proc/none, so writeLauncher reports false instead of
    // succeeding quietly.
    EXPECT_FALSE(writeLauncher(QStringLiteral("/proc/none/Orvella.desktop"), QStringLiteral("/x"), QStringLiteral("/")));
}

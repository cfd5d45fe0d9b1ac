// Shell services against recording stand-ins for xdg-mime, xdg-open, xdg-email and a
// browser, placed alone on PATH in a temporary directory. Each stand-in writes its
// arguments NUL-separated to a log file, then touches a marker.
#include "platform/shell/DesktopEntry.h"
#include "platform/shell/Shell.h"
#include "tests/platform/PrintQt.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace dv::shell;

// ---- desktop entries ------------------------------------------------------------------------

TEST(DesktopEntry, ExpandsExecLines)
{
    // Each Exec line is expanded with the single argument "A B", whose space must not split it.
    struct Case { const char *exec; QStringList expected; };
    // %u, %U, %f and %F take the whole argument, appended when no code is present; %i, %c and %k
    // vanish; %% is "%"; quotes keep spaces and take backslash escapes; a code inside quotes is
    // literal text; the argument appears once; an unclosed quote or empty line gives an empty
    // list.
    const Case cases[] = {
        {"prog %u", {"prog", "A B"}},
        {"prog", {"prog", "A B"}},                                   // no field code: appended
        {"\"/opt/my app/bin\" --x %U", {"/opt/my app/bin", "--x", "A B"}},
        {"prog --url=%u", {"prog", "--url=A B"}},
        {"prog %i %c %k %u", {"prog", "A B"}},                       // codes without a value go
        {"prog 100%% %f", {"prog", "100%", "A B"}},
        {"prog \"say \\\"hi\\\" \\$HOME\" %F", {"prog", "say \"hi\" $HOME", "A B"}},
        {"prog \"%u\"", {"prog", "%u", "A B"}},                      // quoted: literal text
        {"\"/opt/a b%%U/prog\"", {"/opt/a b%U/prog", "A B"}},         // "%%" is "%" inside quotes too
        {"prog %u %U", {"prog", "A B"}},                             // the argument goes once
        {"  prog   -a  ", {"prog", "-a", "A B"}},
        {"prog \"unclosed", {}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(expandDesktopExec(QString::fromUtf8(c.exec), "A B"), c.expected) << c.exec;
}

TEST(DesktopEntry, ReadsExecOfTheMainGroupOnly)
{
    // Only Exec of the [Desktop Entry] group counts: ExecFlags is not taken for Exec, spaces
    // around "=" are trimmed, "\s" becomes a space, other groups and keys before any group are
    // ignored.
    EXPECT_EQ(desktopEntryExec("[Desktop Action new]\nExec=other\n[Desktop Entry]\nName=x\n"
                               "ExecFlags=no\nExec = a\\sb %u\n[Desktop Action y]\nExec=late\n"),
              "a b %u");
    EXPECT_EQ(desktopEntryExec("[Desktop Entry]\nName=x\n"), "");
    EXPECT_EQ(desktopEntryExec("Exec=outside a group\n"), "");
}

TEST(DesktopEntry, EscapedValuesStayOnTheirLineAndReadBackUnchanged)
{
    struct Case { const char *value, *stored; };
    // Newline, tab, carriage return and backslash become backslash escapes, so a value such as one
    // holding "\nExec=" cannot begin a line of its own.
    const Case cases[] = {
        {"/home/a user/rec", "/home/a user/rec"},
        {"/tmp/x\nExec=/tmp/evil", "/tmp/x\\nExec=/tmp/evil"},
        {"a\tb\rc", "a\\tb\\rc"},
        {"back\\slash\\n", "back\\\\slash\\\\n"},
    };
    for (const Case &c : cases) {
        const QString value = QString::fromUtf8(c.value);
        const QString stored = escapeDesktopValue(value);
        EXPECT_EQ(stored, QString::fromUtf8(c.stored)) << c.value;
        EXPECT_FALSE(stored.contains(u'\n') || stored.contains(u'\r')) << c.value;
        // Reading back from a full entry with a following key checks that the value ends on its
        // own line and decodes to the original.
        EXPECT_EQ(desktopEntryValue("[Desktop Entry]\nPath=" + stored + "\nName=x\n", "Path"), value) << c.value;
    }
}

// ---- stand-in commands -------------------------------------------------------------------

class ShellStandIns : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh temporary root holding bin, log, data/applications, sysdata and
        // home.
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        for (const char *dir : {"bin", "log", "data/applications", "sysdata", "home"})
            ASSERT_TRUE(QDir().mkpath(root + "/" + dir));
        // Old values are saved before anything changes so that TearDown can restore them.
        for (const char *name : {"PATH", "XDG_DATA_HOME", "XDG_DATA_DIRS", "DORVANE_HOME"})
            saved.append({name, qgetenv(name)});
        qputenv("PATH", QFile::encodeName(root + "/bin"));
        // Entries written by writeDesktop land in data/applications, the first place desktop IDs
        // are looked up.
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
        // The system folders stay after ours: they hold the MIME database. No stand-in names a
        // desktop entry that exists there.
        const QByteArray systemDirs = qEnvironmentVariableIsEmpty("XDG_DATA_DIRS")
            ? QByteArray("/usr/local/share:/usr/share") : qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", QFile::encodeName(root + "/sysdata") + ":" + systemDirs);
        // The home variable names home(), which does not exist yet, so the code under test must
        // create it.
        qputenv("DORVANE_HOME", QFile::encodeName(home()));

        // xdg-mime notes whether test.htm exists while it is asked, and answers from the
        // file "association" (exit 4, like the real one, when there is none).
        writeScript("xdg-mime",
                    "if [ -f '" + home() + "/test.htm' ]; then : > '" + log("testhtm-present") + "'; fi\n"
                    "if [ -f '" + root + "/association' ]; then read -r a < '" + root + "/association'; "
                    "printf '%s\\n' \"$a\"; exit 0; fi\nexit 4\n");
        // The exit code comes from email.exit when present, 0 otherwise.
        writeScript("xdg-email",
                    "code=0\nif [ -f '" + root + "/email.exit' ]; then read -r code < '" + root
                        + "/email.exit'; fi\nexit $code\n");
        writeScript("xdg-open", "");
        writeScript("fakebrowser", "");
        writeScript("recorder", "pwd > '" + log("recorder.pwd") + "'\n");
        // The entry names fakebrowser bare, so resolving it goes through PATH to
        // root/bin/fakebrowser.
        writeDesktop("fakebrowser.desktop", "fakebrowser --new-window %u");
        // Messages are collected as "title: text" so tests compare what the user would be told
        // without any dialog.
        dv::shell::setMessageHandler([this](const QString &text, const QString &title) {
            messages.append(title + ": " + text);
        });
    }
    void TearDown() override
    {
        // The handler captures this, so it is cleared before the fixture goes away.
        dv::shell::setMessageHandler({});
        for (const auto &[name, value] : saved) {
            // A variable saved as null is removed; the others get their old value back.
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

    QString home() const { return root + "/home/sub"; }   // not there yet: created on use
    QString log(const QString &name) const { return root + "/log/" + name; }

    // A script that records its arguments to log/<name>.args, runs `body`, marks log/<name>.done.
    void writeScript(const QString &name, const QString &body)
    {
        QFile file(root + "/bin/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each run overwrites the .args file, so argsOf sees the latest call. The EXIT trap writes
        // .done on every way out, including an exit in the body.
        const QString text = "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + log(name + ".args") + "'\n"
            + "trap \": > '" + log(name + ".done") + "'\" EXIT\n" + body;
        file.write(text.toUtf8());
        file.close();
        // The execute bit is needed for the PATH lookup to find the script.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void writeDesktop(const QString &id, const QString &exec)
    {
        QFile file(root + "/data/applications/" + id);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("[Desktop Entry]\nType=Application\nName=Stand-in\nExec=" + exec + "\n").toUtf8());
    }
    void associate(const QString &desktopId)
    {
        QFile file(root + "/association");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(desktopId.toUtf8() + "\n");
    }
    // Arguments a stand-in received; waits for detached ones to finish.
    QStringList argsOf(const QString &name, int waitMs = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(log(name + ".done")) && timer.elapsed() < waitMs)
            QTest::qWait(20);
        QFile file(log(name + ".args"));
        if (!file.open(QIODevice::ReadOnly))
            return {"<not run>"};
        QStringList args = QString::fromUtf8(file.readAll()).split(QChar(0));
        // Every argument ends in a NUL, so the split leaves a final empty piece: "a b\0--c\0\0"
        // gives "a b", "--c", "", "", and dropping the last keeps the real empty argument.
        args.removeLast();   // after the last NUL
        return args;
    }
    bool ran(const QString &name) const { return QFile::exists(log(name + ".args")); }

    QTemporaryDir tmp;
    QString root;
    QList<std::pair<const char *, QByteArray>> saved;
    QStringList messages;
};

TEST_F(ShellStandIns, AssociatedProgramFollowsXdgMimeToTheDesktopEntry)
{
    associate("fakebrowser.desktop");
    // ".htm" is asked for as text/html, and the answer is the program of the desktop entry,
    // resolved on PATH.
    EXPECT_EQ(associatedProgram(".htm"), root + "/bin/fakebrowser");
    EXPECT_EQ(argsOf("xdg-mime"), (QStringList{"query", "default", "text/html"}));
    EXPECT_EQ(associatedProgram("txt"), root + "/bin/fakebrowser");   // the dot is optional
    EXPECT_EQ(argsOf("xdg-mime"), (QStringList{"query", "default", "text/plain"}));

    // The URL goes in place of %u as one argument, space included.
    const AssociatedCommand command = associatedCommandForExtension(".html", "file:///x y.html");
    EXPECT_EQ(command.arguments, (QStringList{"--new-window", "file:///x y.html"}));

    // A semicolon-separated answer uses its first entry.
    associate("fakebrowser.desktop;other.desktop");   // a list: the first entry counts
    EXPECT_EQ(associatedProgram(".htm"), root + "/bin/fakebrowser");

    // Each of these gives an empty result: an entry that does not exist, a program not on PATH, an
    // ID with path parts, no default from xdg-mime, and an empty extension.
    associate("missing.desktop");
    EXPECT_EQ(associatedProgram(".htm"), "");
    writeDesktop("gone.desktop", "no-such-program %u");
    associate("gone.desktop");
    EXPECT_EQ(associatedProgram(".htm"), "");
    associate("../../escape.desktop");
    EXPECT_EQ(associatedProgram(".htm"), "");
    QFile::remove(root + "/association");
    EXPECT_EQ(associatedProgram(".htm"), "");   // xdg-mime knows no default
    EXPECT_EQ(associatedProgram(""), "");
}

TEST_F(ShellStandIns, LaunchBrowserStartsTheBrowserWithTheAddressAsOneArgument)
{
    associate("fakebrowser.desktop");
    // Spaces, ";", "$(...)" and quotes must reach the browser unchanged, as one argument that
    // nothing interprets.
    const QString url = "http://example.com/search?q=a b&x=1;$(touch pwned)'\"";
    EXPECT_TRUE(LaunchBrowser(url));
    EXPECT_EQ(argsOf("fakebrowser"), (QStringList{"--new-window", url}));
    EXPECT_EQ(argsOf("xdg-mime"), (QStringList{"query", "default", "text/html"}));
    // The lookup runs on a test.htm written under home(); the file is gone afterwards.
    EXPECT_TRUE(QFile::exists(log("testhtm-present")));   // looked up on the written file
    EXPECT_FALSE(QFile::exists(home() + "/test.htm"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(ShellStandIns, LaunchBrowserWithoutAssociationSaysSoAndCleansUp)
{
    EXPECT_FALSE(LaunchBrowser("http://example.com/"));
    // With no default, the user is told, the temporary file is still removed and no browser
    // starts.
    EXPECT_EQ(messages, (QStringList{"Browser Not Found: Could not find associated Browser"}));
    EXPECT_TRUE(QFile::exists(log("testhtm-present")));
    EXPECT_FALSE(QFile::exists(home() + "/test.htm"));
    EXPECT_FALSE(ran("fakebrowser"));
}

TEST_F(ShellStandIns, LaunchBrowserThatCannotStartSaysWebPageNotOpened)
{
    // An executable file that is no program: found by the lookup, refused by the system.
    QFile broken(root + "/bin/broken");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a program\n");
    broken.close();
    broken.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    writeDesktop("broken.desktop", root + "/bin/broken %u");
    associate("broken.desktop");
    EXPECT_FALSE(LaunchBrowser("http://example.com/"));
    // The lookup succeeds but starting fails, which gives a different message from a missing
    // browser.
    EXPECT_EQ(messages, (QStringList{"URL Failed: Web Page not Opened"}));
    EXPECT_FALSE(QFile::exists(home() + "/test.htm"));

    // An address that would read as an option of the browser is not passed on.
    messages.clear();
    writeDesktop("broken.desktop", "fakebrowser %u");
    EXPECT_FALSE(LaunchBrowser("--remote-debugging-port=9222"));
    EXPECT_EQ(messages, (QStringList{"URL Failed: Web Page not Opened"}));
    EXPECT_FALSE(ran("fakebrowser"));
}

TEST_F(ShellStandIns, LaunchBrowserWithAnEmptyAddressDoesNothing)
{
    associate("fakebrowser.desktop");
    // An empty address fails before any lookup and without a message.
    EXPECT_FALSE(LaunchBrowser(""));
    EXPECT_FALSE(ran("xdg-mime"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ShellStandIns, ComposeMailPassesSubjectBodyAttachmentsAndRecipients)
{
    MailMessage mail;
    mail.to = {"support@example.com", "second@example.com"};
    mail.subject = "Dorvane";
    mail.body = "Check this out...\r\n\r\nhttp://example.com/software/dorvane/\r\n";
    mail.attachments = {"/tmp/voice mail/Orvella.wma", "/tmp/-odd.txt"};
    EXPECT_TRUE(composeMail(mail));
    // Order is --subject, --body, one --attach per file, then the recipients. CRLF in the body
    // becomes LF, and an attachment starting with a dash stays the value of its --attach.
    EXPECT_EQ(argsOf("xdg-email"),
              (QStringList{"--subject", "Dorvane", "--body", "Check this out...\n\nhttp://example.com/software/dorvane/\n", "--attach",
                           "/tmp/voice mail/Orvella.wma", "--attach", "/tmp/-odd.txt",
                           "support@example.com", "second@example.com"}));

    // Nothing to say: only what is there is passed.
    MailMessage bare;
    bare.attachments = {"/tmp/a.wma"};
    EXPECT_TRUE(composeMail(bare));
    // An unset subject and body pass no flags at all.
    EXPECT_EQ(argsOf("xdg-email"), (QStringList{"--attach", "/tmp/a.wma"}));
}

TEST_F(ShellStandIns, ComposeMailFailsWhenTheComposerFailsOrIsMissing)
{
    MailMessage mail;
    mail.subject = "x";
    QFile code(root + "/email.exit");
    ASSERT_TRUE(code.open(QIODevice::WriteOnly));
    code.write("3\n");
    code.close();
    // A nonzero exit from the composer is a failure even though it ran.
    EXPECT_FALSE(composeMail(mail));
    EXPECT_TRUE(ran("xdg-email"));

    QFile::remove(root + "/email.exit");
    EXPECT_TRUE(composeMail(mail));

    // A recipient that would read as an option is refused before anything runs.
    QFile::remove(log("xdg-email.args"));
    mail.to = {"--attach=/etc/passwd"};
    EXPECT_FALSE(composeMail(mail));
    EXPECT_FALSE(ran("xdg-email"));

    QFile::remove(root + "/bin/xdg-email");
    mail.to.clear();
    // With the composer gone from PATH, composing fails.
    EXPECT_FALSE(composeMail(mail));
}

TEST_F(ShellStandIns, OpenDocumentHandsTheTargetToXdgOpen)
{
    EXPECT_TRUE(openDocument("http://localhost/main.html?a=1&b=2"));
    EXPECT_EQ(argsOf("xdg-open"), (QStringList{"http://localhost/main.html?a=1&b=2"}));

    // A relative file name is made absolute, so a leading dash cannot read as an option.
    QFile file(root + "/-list.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(root);
    // Without this the wait in argsOf would end at once on the previous run's marker and return
    // its arguments.
    QFile::remove(log("xdg-open.done"));
    const bool opened = openDocument("-list.txt");
    // The working directory is restored at once so that later checks and tests run where they
    // started.
    QDir::setCurrent(cwd);
    EXPECT_TRUE(opened);
    EXPECT_EQ(argsOf("xdg-open"), (QStringList{root + "/-list.txt"}));

    // Neither an address nor an existing file, so it is refused.
    EXPECT_FALSE(openDocument("--help"));   // no such file: refused
    EXPECT_FALSE(openDocument(""));
    QFile::remove(root + "/bin/xdg-open");
    EXPECT_FALSE(openDocument("http://localhost/"));
}

TEST_F(ShellStandIns, StartDetachedPassesArgumentsAndWorkingDirectory)
{
    // The empty argument survives as its own argument, and the program runs in the given
    // directory.
    EXPECT_TRUE(startDetached("recorder", {"a b", "--c", ""}, root + "/home"));
    EXPECT_EQ(argsOf("recorder"), (QStringList{"a b", "--c", ""}));
    QFile pwd(log("recorder.pwd"));
    ASSERT_TRUE(pwd.open(QIODevice::ReadOnly));
    // Both sides are canonical paths, so a temporary folder reached through a link still compares
    // equal.
    EXPECT_EQ(QString::fromUtf8(pwd.readAll()).trimmed(), QFileInfo(root + "/home").canonicalFilePath());

    // An unknown program or an empty name fails to start.
    EXPECT_FALSE(startDetached("no-such-program"));
    EXPECT_FALSE(startDetached(""));
}

// The companion launchers against stand-in programs in a temporary program directory.
#include "main/service/ErrorTrap.h"
#include "main/service/Launchers.h"
#include "main/store/RunState.h"
#include "apps/dorvane/MainMenus.h"
#include "apps/dorvane/frmMain.h"
#include "TestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace dv;

namespace {

// Sets an environment variable for the scope of a test.
class ScopedEnv {
public:
    // Records whether the variable was set and its old value before overwriting it. qgetenv gives
    // an empty array for an unset variable, so m_had is what lets the destructor unset the
    // variable again rather than leave it set to empty.
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Keeps the caller's pointer as is, so the name must outlive the object; every use here passes
    // a string literal.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// A stand-in program: records its argument count and then waits until the test releases it,
// so a launcher that waited for it would never return.
void writeStandIn(const QString &path, bool executable = true)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script writes its argument count to a temporary file and renames it to "<path>.started",
    // so a poller never reads a half-written file. It then polls for "<path>.release" up to 200
    // times at 0.05 s (about 10 s) and touches "<path>.finished". PATH is reset inside the script
    // because the fixture points PATH at an empty directory, and sleep, mv and touch must still be
    // found.
    f.write("#!/bin/sh\n"
            "PATH=/usr/bin:/bin\n"
            "out=\"$0.started\"\n"
            "echo \"$#\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n"
            "i=0\n"
            "while [ ! -e \"$0.release\" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
            "touch \"$0.finished\"\n");
    f.close();
    // With executable false only owner read and write are set, so the file exists but cannot be
    // run.
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        p |= QFile::ExeOwner;
    f.setPermissions(p);
}

// Polls every 20 ms until the file appears or ms elapse (default 10000), then checks once more, so
// a file created in the last interval still counts.
bool waitForFile(const QString &path, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(path) && t.elapsed() < ms)
        QThread::msleep(20);
    return QFileInfo::exists(path);
}

QString readTrimmed(const QString &path)
{
    QFile f(path);
    // Returns an empty string when the file cannot be opened, which never equals the "0" or "1"
    // the tests expect.
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).trimmed() : QString();
}

// Each test gets a fresh RunState with the error trap on, DORVANE_PROGRAM_DIR pointed at a new
// temporary directory, and PATH pointed at another, empty one.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        runState() = RunState();
        runState().gErrorTrapOn = true;
        ASSERT_TRUE(programDir.isValid());
        ASSERT_TRUE(emptyPath.isValid());
    }
    QString inProgramDir(const QString &name) const { return QDir(programDir.path()).filePath(name); }

    TestHome home;
    Recorder rec;
    QTemporaryDir programDir;
    QTemporaryDir emptyPath;   // a PATH without any desktop calculator
    // These members come after programDir and emptyPath, so the directories already exist when
    // their paths are read. Destruction runs in reverse, so both variables are restored before the
    // directories are removed.
    ScopedEnv programEnv{"DORVANE_PROGRAM_DIR", programDir.path().toLocal8Bit()};
    ScopedEnv pathEnv{"PATH", emptyPath.path().toLocal8Bit()};
};

} // namespace

TEST_F(LauncherTest, ProgramDirectoryIsTheExecutablesUnlessOverridden)
{
    // The override comes back cleaned. Unsetting it here is still undone at teardown, because
    // pathEnv and programEnv restore what they recorded.
    EXPECT_EQ(programDirectory(), QDir::cleanPath(programDir.path()));
    qunsetenv("DORVANE_PROGRAM_DIR");
    EXPECT_EQ(programDirectory(), QCoreApplication::applicationDirPath());
}

TEST_F(LauncherTest, EachCompanionStartsFromTheProgramDirectoryWithoutArgumentsAndIsNotWaitedFor)
{
    // The launcher must return while the script is still looping. ".started" holding "0" shows it
    // got no arguments. Writing ".release" lets it finish before the next companion is tried.
    for (Companion c : {Companion::Jotwell, Companion::Orvella, Companion::Calculator}) {
        const QString program = inProgramDir(companionFileName(c));
        writeStandIn(program);
        EXPECT_TRUE(RunTrapped([c] { LaunchCompanion(c); })) << program.toStdString();
        // Returned while the program is still running: it waits for the release below.
        EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral(".finished"))) << program.toStdString();
        ASSERT_TRUE(waitForFile(program + QStringLiteral(".started"))) << program.toStdString();
        EXPECT_EQ(readTrimmed(program + QStringLiteral(".started")), QStringLiteral("0"));
        QFile(program + QStringLiteral(".release")).open(QIODevice::WriteOnly);
        EXPECT_TRUE(waitForFile(program + QStringLiteral(".finished")));
    }
    EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(LauncherTest, MissingOrUnusableProgramGivesOneFileNotFoundBox)
{
    // Orvella present but not executable; the others absent; no desktop calculator on PATH.
    writeStandIn(inProgramDir(QStringLiteral("Orvella")), false);
    // Both cases give the same single message with the full path inside the program directory. It
    // makes no difference whether the file is missing or lacks the execute bit.
    const struct { Companion companion; const char *file; } cases[] = {
        {Companion::Jotwell, "Jotwell"}, {Companion::Orvella, "Orvella"}};
    for (const auto &c : cases) {
        rec.errors.clear();
        EXPECT_FALSE(RunTrapped([&] { LaunchCompanion(c.companion); })) << c.file;
        EXPECT_EQ(rec.errors, QStringList{QStringLiteral("Error No: 53 File not found: ") +
                                          inProgramDir(QString::fromLatin1(c.file))})
            << c.file;
    }
    // No calculator anywhere (nor one configured that exists): the box says which package brings one.
    for (const QString &configured : {QString(), QStringLiteral("no-such-calculator --x"), QStringLiteral("/nonexistent/calc")}) {
        // Three configured values are tried: none, a bare name with arguments that is not on PATH,
        // and an absolute path that does not exist. Each gives exactly one error box.
        rec.errors.clear();
        EXPECT_FALSE(RunTrapped([&] { LaunchCompanion(Companion::Calculator, configured); }));
        ASSERT_EQ(rec.errors.size(), 1);
        EXPECT_TRUE(rec.errors[0].startsWith(QStringLiteral("Error No: 53 No calculator is installed.")))
            << rec.errors[0].toStdString();
        EXPECT_TRUE(rec.errors[0].contains(QStringLiteral("apt-get install gnome-calculator"))) << rec.errors[0].toStdString();
    }
}

TEST_F(LauncherTest, TheConfiguredCalculatorComesBeforeTheCommonOnesWithItsArguments)
{
    // The first name from desktopCalculators() goes in the PATH directory, alongside the
    // configured my-calc.
    const QString common = QDir(emptyPath.path()).filePath(desktopCalculators().first());
    writeStandIn(common);
    const QString mine = QDir(emptyPath.path()).filePath(QStringLiteral("my-calc"));
    writeStandIn(mine);
    // A bare name is found on PATH; its arguments go with it.
    EXPECT_EQ(companionProgram(Companion::Calculator, QStringLiteral("my-calc --mode=sci")), mine);
    // With nothing configured, the common calculator found on PATH is chosen.
    EXPECT_EQ(companionProgram(Companion::Calculator, QString()), common);
    // Configured but missing: the common ones still serve.
    EXPECT_EQ(companionProgram(Companion::Calculator, QStringLiteral("gone-calc")), common);

    // Set for the rest of the test; ConfiguredCalculatorCommand returns the variable's text
    // unchanged.
    ScopedEnv configured{"DORVANE_CALCULATOR", "my-calc --mode=sci"};
    EXPECT_EQ(ConfiguredCalculatorCommand(), QStringLiteral("my-calc --mode=sci"));
    EXPECT_TRUE(RunTrapped([] { LaunchCompanion(Companion::Calculator, ConfiguredCalculatorCommand()); }));
    ASSERT_TRUE(waitForFile(mine + QStringLiteral(".started")));
    // "--mode=sci" reaches the program as a single argument.
    EXPECT_EQ(readTrimmed(mine + QStringLiteral(".started")), QStringLiteral("1")) << "its one argument";
    QFile(mine + QStringLiteral(".release")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(waitForFile(mine + QStringLiteral(".finished")));
    // The common calculator was never started, so the configured one was used first.
    EXPECT_FALSE(QFileInfo::exists(common + QStringLiteral(".started")));
}

TEST_F(LauncherTest, CalculatorFallsBackToTheDesktopCalculatorOnPath)
{
    // The last name in desktopCalculators() is placed on PATH.
    const QString desktopCalc = QDir(emptyPath.path()).filePath(desktopCalculators().last());
    writeStandIn(desktopCalc);
    EXPECT_EQ(companionProgram(Companion::Calculator), desktopCalc);
    // The desktop calculator is no stand-in for the other companions.
    EXPECT_EQ(companionProgram(Companion::Jotwell), QString());

    // One beside the program wins.
    const QString beside = inProgramDir(QStringLiteral("Calculator"));
    writeStandIn(beside);
    // A file named "Calculator" in the program directory is preferred over the one on PATH.
    EXPECT_EQ(companionProgram(Companion::Calculator), beside);

    // Once that file is removed, launching falls back to the PATH calculator.
    QFile::remove(beside);
    EXPECT_TRUE(RunTrapped([] { LaunchCompanion(Companion::Calculator); }));
    EXPECT_TRUE(waitForFile(desktopCalc + QStringLiteral(".started")));
    QFile(desktopCalc + QStringLiteral(".release")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(waitForFile(desktopCalc + QStringLiteral(".finished")));
}

TEST_F(LauncherTest, ToolsAndExtrasMenuItemsStartTheirPrograms)
{
    writeStandIn(inProgramDir(QStringLiteral("Jotwell")));
    // Only Jotwell is written. The Orvella trigger therefore fails, and the test later waits for
    // Jotwell's ".finished" so the script ends before the window and directories go away.
    frmMain w;
    w.Form_Load();
    const MainMenus &m = w.menus();
    // Offered from the start, before any tables were fetched.
    for (QAction *a : {m.mnuJotwell, m.mnuCalculator, m.mnuOrvella}) {
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
        EXPECT_TRUE(a->isVisible()) << a->text().toStdString();
    }
    m.mnuJotwell->trigger();
    const QString jotwell = inProgramDir(QStringLiteral("Jotwell"));
    EXPECT_TRUE(waitForFile(jotwell + QStringLiteral(".started")));
    QFile(jotwell + QStringLiteral(".release")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(QLatin1Char('\n')).toStdString();

    m.mnuOrvella->trigger();
    EXPECT_EQ(rec.errors, QStringList{QStringLiteral("Error No: 53 File not found: ") +
                                      inProgramDir(QStringLiteral("Orvella"))});
    EXPECT_TRUE(waitForFile(jotwell + QStringLiteral(".finished")));
    w.close();
}

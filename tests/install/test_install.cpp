// The install: `cmake --install` into a temporary prefix, then every program started from there
// with none of the build tree's hints in its environment.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>

namespace {

// The source tree's asset directory, fixed at build time; every file under it must reappear under
// share/dorvane in the install.
const QString kAssets = QStringLiteral(DORVANE_SOURCE_ASSETS);
// The hicolor theme sizes at which every launcher icon must exist as a PNG.
const QStringList kIconSizes = {"16x16", "22x22", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"};

// The programs expected in the installed bin directory; dorvane-gen counts only when
// DORVANE_HAS_GEN is defined at build time.
QStringList programs()
{
    QStringList names{"Dorvane", "Upgrade", "Orvella", "Jotwell"};
#ifdef DORVANE_HAS_GEN
    names << "dorvane-gen";
#endif
    return names;
}

// A file that cannot be opened yields an empty digest, so comparing a missing file with a real one
// fails.
QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// One column of a query's rows, from a SQLite file opened read-only.
QStringList column(const QString &dbPath, const char *sql)
{
    // Reads only the first column of each row; if open or prepare fails, the list comes back
    // empty.
    QStringList values;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        // When prepare fails, st is still null, and finalizing a null statement is a no-op in
        // SQLite.
        sqlite3_finalize(st);
    }
    // SQLite hands back a handle even when the open fails, so closing it here frees it on both
    // paths.
    sqlite3_close(db);
    return values;
}

// Runs the statement only if the file opened read-write, because the && short-circuits; the result
// is true only when both steps succeed.
bool execute(const QString &dbPath, const char *sql)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
              && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The defaults describe a program that never started, so a failed start makes any test that
// asserts finished fail.
struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out, err;
};

// Installs the build once into a temporary prefix shared by all tests of the suite, then starts
// programs from there. A test that changes files under the prefix changes them for the tests that
// run after it.
class InstalledTree : public ::testing::Test {
protected:
    // Runs once for the whole suite. Output is merged into one channel so that a failed install
    // leaves a single readable log.
    static void SetUpTestSuite()
    {
        s_prefix = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(s_prefix->isValid());
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DESTDIR"));   // the prefix alone says where
        install.setProcessEnvironment(env);
        install.start(QStringLiteral(DORVANE_CMAKE_COMMAND),
                      {"--install", QStringLiteral(DORVANE_BUILD_DIR), "--prefix", s_prefix->path()});
        // The install gets up to five minutes; if it times out, the assertion returns early and
        // s_installed stays false.
        ASSERT_TRUE(install.waitForFinished(300000));
        s_installLog = QString::fromLocal8Bit(install.readAll());
        s_installed = install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
    }
    static void TearDownTestSuite() { s_prefix.reset(); }

    // Each test stops at once when the install failed and prints the install log, so no test runs
    // against a partial tree.
    void SetUp() override { ASSERT_TRUE(s_installed) << s_installLog.toStdString(); }

    static QString prefix(const QString &relative) { return QDir(s_prefix->path()).filePath(relative); }

    // A user's session: their own HOME, no Dorvane or XDG data variables, offscreen, probe on.
    static QProcessEnvironment userEnvironment(const QString &home)
    {
        // Removing these variables makes the program find its data and assets from HOME and its
        // own install location, as a new user's session would.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DORVANE_HOME", "DORVANE_ASSETS", "DORVANE_PROGRAM_DIR", "XDG_DATA_HOME",
                                 "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("DORVANE_STARTUP_PROBE"), QStringLiteral("1"));
        return env;
    }

    // Starts an installed program by its path under the prefix, from `workDir`.
    static ProgramRun start(const QString &program, const QStringList &args, const QProcessEnvironment &env,
                            const QString &workDir)
    {
        // Programs are started by full path under the prefix's bin, never by a search of PATH.
        return startIn(prefix(QStringLiteral("bin")), program, args, env, workDir);
    }
    static ProgramRun startIn(const QString &binDir, const QString &program, const QStringList &args,
                              const QProcessEnvironment &env, const QString &workDir)
    {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(workDir);
        process.start(binDir + QLatin1Char('/') + program, args);
        ProgramRun run;
        // A program that never starts returns the default run, with finished false.
        if (!process.waitForStarted(10000))
            return run;
        // A run gets sixty seconds. A program that overruns is killed, and the test waits five
        // more seconds, so no process outlives this call.
        run.finished = process.waitForFinished(60000);
        if (!run.finished) {
            process.kill();
            process.waitForFinished(5000);
        }
        // Status, exit code and output are read after the program ends or is killed, so a killed
        // run still reports what it printed.
        run.exitCode = process.exitCode();
        run.status = process.exitStatus();
        run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        run.err = QString::fromLocal8Bit(process.readAllStandardError());
        return run;
    }

    // Inline static members are shared by every test in the suite and live until TearDownTestSuite
    // resets the prefix.
    static inline std::unique_ptr<QTemporaryDir> s_prefix;
    static inline bool s_installed = false;
    static inline QString s_installLog;
};

// Each program must be an executable file directly under bin/, not in a subdirectory.
TEST_F(InstalledTree, ProgramsLieSideBySideInOneDirectory)
{
    for (const QString &name : programs()) {
        const QFileInfo program(prefix(QStringLiteral("bin/") + name));
        EXPECT_TRUE(program.isFile() && program.isExecutable()) << name.toStdString();
    }
}

// Walks every file below the source assets, maps each one to share/dorvane plus the same relative
// path, and compares their SHA-256 digests.
TEST_F(InstalledTree, EveryShippedAssetIsInstalledUnchanged)
{
    QDirIterator it(kAssets, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = QDir(kAssets).relativeFilePath(source);
        const QString installed = prefix(QStringLiteral("share/dorvane/") + relative);
        EXPECT_TRUE(QFileInfo(installed).isFile()) << relative.toStdString();
        EXPECT_EQ(digestOf(installed), digestOf(source)) << relative.toStdString();
        ++count;
    }
    // A lower bound on the count keeps a wrong or empty asset path from passing with no checks at
    // all.
    EXPECT_GE(count, 2) << "schema.sql and sample.sql at least";
}

// Each launcher starts an installed program and names an icon installed in every theme size.
TEST_F(InstalledTree, LaunchersNameInstalledProgramsAndIcons)
{
    // exec names the installed binary, execLine is the exact Exec value expected, and icon is the
    // theme name looked up under the hicolor directories.
    const struct {
        const char *file, *exec, *execLine, *icon;
    } launchers[] = {
        {"dorvane.desktop", "Dorvane", "Dorvane %F", "dorvane"},
        {"dorvane-orvella.desktop", "Orvella", "Orvella", "dorvane-orvella"},
        {"dorvane-jotwell.desktop", "Jotwell", "Jotwell", "dorvane-jotwell"},
    };
    for (const auto &l : launchers) {
        SCOPED_TRACE(l.file);
        const QString path = prefix(QStringLiteral("share/applications/") + QLatin1String(l.file));
        ASSERT_TRUE(QFileInfo(path).isFile());
        QSettings entry(path, QSettings::IniFormat);
        entry.beginGroup(QStringLiteral("Desktop Entry"));
        EXPECT_EQ(entry.value("Exec").toString(), QLatin1String(l.execLine));
        EXPECT_EQ(entry.value("Icon").toString(), QLatin1String(l.icon));
        EXPECT_TRUE(QFileInfo(prefix(QStringLiteral("bin/") + QLatin1String(l.exec))).isExecutable());
        // Each icon must exist at every listed size and also as a scalable SVG.
        for (const QString &size : kIconSizes) {
            const QString png = prefix(QStringLiteral("share/icons/hicolor/%1/apps/%2.png").arg(size, QLatin1String(l.icon)));
            EXPECT_TRUE(QFileInfo(png).isFile()) << png.toStdString();
        }
        EXPECT_TRUE(QFileInfo(prefix(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(QLatin1String(l.icon)))).isFile());
    }
}

// "Open with" offers Dorvane for SQL scripts and database files, and hands it the files.
TEST_F(InstalledTree, DorvaneLauncherDeclaresTheFilesItOpens)
{
    // The MimeType line is read as raw text; the value after the nine-character "MimeType=" prefix
    // is split on semicolons, and empty parts, such as the one after a trailing semicolon, are
    // skipped.
    QFile launcher(prefix(QStringLiteral("share/applications/dorvane.desktop")));
    ASSERT_TRUE(launcher.open(QIODevice::ReadOnly));
    QString mimeTypes;
    for (const QString &line : QString::fromUtf8(launcher.readAll()).split(u'\n'))
        if (line.startsWith(QLatin1String("MimeType="))) mimeTypes = line.mid(9);
    const QStringList declared = mimeTypes.split(u';', Qt::SkipEmptyParts);
    for (const char *type : {"application/sql", "application/vnd.sqlite3", "application/vnd.ms-access"})
        EXPECT_TRUE(declared.contains(QLatin1String(type))) << type;
    // Validation runs only where desktop-file-validate is on PATH; elsewhere the check is skipped
    // without failing.
    if (!QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()) {
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {launcher.fileName()});
        ASSERT_TRUE(validate.waitForFinished(30000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    }
}

// The installed Dorvane builds its sample database from the installed script, not the source
// tree's: a table added to the installed copy shows up in the new user's sample database.
TEST_F(InstalledTree, DorvaneStartsOnTheInstalledAssets)
{
    // Appending to the installed script, never the source copy, is what lets the marker table
    // prove which script Dorvane read.
    const QString script = prefix(QStringLiteral("share/dorvane/sample.sql"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\nCREATE TABLE InstalledCopyMarker (MarkerID INTEGER);\n");
    file.close();

    QTemporaryDir home;
    // A fresh HOME with Dorvane started from inside it; the probe should make the program print
    // one line and exit.
    const ProgramRun run = start(QStringLiteral("Dorvane"), {}, userEnvironment(home.path()), home.path());
    ASSERT_TRUE(run.finished) << "the start-up probe never ended Dorvane";
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Standard output must hold exactly this one line, with nothing else printed.
    EXPECT_EQ(run.out, QStringLiteral("dorvane-startup-shown\n"));
    EXPECT_FALSE(run.err.contains(QStringLiteral("Error No:"))) << run.err.toStdString();
    // With XDG_DATA_HOME removed, the data directory is expected under HOME at
    // .local/share/dorvane. The query returns the name only if the marker table exists.
    const QString sample = home.filePath(QStringLiteral(".local/share/dorvane/Sample.db"));
    EXPECT_EQ(column(sample, "SELECT name FROM sqlite_master WHERE name = 'InstalledCopyMarker'"),
              QStringList{QStringLiteral("InstalledCopyMarker")});
}

// The companions behave the same started from the build tree and from the install.
TEST_F(InstalledTree, CompanionsStartFromTheBuildAndTheInstall)
{
    // The updater cases expect this text as a label in the shown window instead of a zero exit
    // code.
    const QString refusal = QStringLiteral("This exe file can only be called by the main application.");
    const struct {
        const char *program;
        QStringList args;
        const char *title;
        QString label;   // a text the shown window must carry, or empty
    } cases[] = {
        {"Orvella", {}, "Orvella", {}},
        {"Jotwell", {}, "Jotwell", {}},
        // The updater refuses to run unless the main program started it, with exactly "upgrade".
        {"Upgrade", {}, "Dorvane", refusal},
        {"Upgrade", {"Upgrade"}, "Dorvane", refusal},
        {"Upgrade", {"upgrade", "now"}, "Dorvane", refusal},
    };
    // The installed Dorvane's digest is taken before any updater runs, so the check below can show
    // that the binary was left unchanged.
    const QByteArray dorvaneBefore = digestOf(prefix(QStringLiteral("bin/Dorvane")));
    // Every case runs twice, once from the build tree's bin and once from the installed bin: five
    // cases give ten runs.
    for (const QString &binDir : {QStringLiteral(DORVANE_BIN_DIR), prefix(QStringLiteral("bin"))})
    for (const auto &c : cases) {
        SCOPED_TRACE(binDir.toStdString() + ": " + c.program + " " + c.args.join(' ').toStdString());
        QTemporaryDir home;
        const ProgramRun run = startIn(binDir, QLatin1String(c.program), c.args, userEnvironment(home.path()), home.path());
        ASSERT_TRUE(run.finished) << "the start-up probe never ended the program";
        EXPECT_EQ(run.status, QProcess::NormalExit) << run.err.toStdString();
        // Empty lines are dropped. The first line is the lowercased program name plus
        // "-startup-shown", for example "upgrade-startup-shown"; the second gives the window
        // title, which for Upgrade is "Dorvane".
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 2) << run.err.toStdString();
        EXPECT_EQ(lines[0], QString::fromLatin1(c.program).toLower() + QStringLiteral("-startup-shown"));
        EXPECT_EQ(lines[1], QStringLiteral("title: ") + QLatin1String(c.title));
        // The exit code is checked only when no label is expected; refusal cases are judged by the
        // label line alone.
        if (c.label.isEmpty())
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        else
            EXPECT_TRUE(lines.contains(QStringLiteral("label: ") + c.label)) << run.out.toStdString();
    }
    // A refused updater replaced nothing in the program directory.
    EXPECT_EQ(digestOf(prefix(QStringLiteral("bin/Dorvane"))), dorvaneBefore);
    // TempDorvane must not appear in the installed bin after the refused runs.
    EXPECT_FALSE(QFileInfo::exists(prefix(QStringLiteral("bin/TempDorvane"))));
}

// A new user's first run creates their data directory, store and sample registration; another
// user gets their own; a later run keeps what the first created.
TEST_F(InstalledTree, EachUserGetsTheirOwnDataDirectory)
{
    // The first user keeps the default data location under HOME. The second sets XDG_DATA_HOME
    // inside their own home, which moves the data directory to xdg-data/dorvane.
    QTemporaryDir first, second;
    QProcessEnvironment firstEnv = userEnvironment(first.path());
    QProcessEnvironment secondEnv = userEnvironment(second.path());
    const QString secondData = second.filePath(QStringLiteral("xdg-data"));
    secondEnv.insert(QStringLiteral("XDG_DATA_HOME"), secondData);
    const struct {
        QProcessEnvironment env;
        QString dataDir;
    } users[] = {
        {firstEnv, first.filePath(QStringLiteral(".local/share/dorvane"))},
        {secondEnv, secondData + QStringLiteral("/dorvane")},
    };
    for (const auto &user : users) {
        SCOPED_TRACE(user.dataDir.toStdString());
        // The data directory must not exist before the run, so its presence afterwards shows that
        // this run created it.
        ASSERT_FALSE(QFileInfo::exists(user.dataDir));
        // The working directory is the system temporary directory, so the data location cannot
        // come from the current directory.
        const ProgramRun run = start(QStringLiteral("Dorvane"), {}, user.env, QDir::tempPath());
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The store is named Dorvane.mdb but is read here as an SQLite file.
        const QString store = user.dataDir + QStringLiteral("/Dorvane.mdb");
        ASSERT_TRUE(QFileInfo(store).isFile());
        // The Sample registration must hold the absolute path of Sample.db inside this user's own
        // data directory.
        EXPECT_EQ(column(store, "SELECT DatabaseFileSpec FROM Databases WHERE DatabaseName = 'Sample'"),
                  QStringList{user.dataDir + QStringLiteral("/Sample.db")});
        EXPECT_FALSE(column(user.dataDir + QStringLiteral("/Sample.db"), "SELECT name FROM sqlite_master WHERE type = 'table'").isEmpty());
    }

    // The first user's second run opens the store they already have.
    const QString store = users[0].dataDir + QStringLiteral("/Dorvane.mdb");
    // Adds a row straight into the first user's store before a second run; if the run rebuilt the
    // store, this row would be gone.
    ASSERT_TRUE(execute(store, "INSERT INTO Databases (DatabaseName, DatabaseFileSpec) VALUES ('Kept', '/srv/kept.db')"));
    const ProgramRun again = start(QStringLiteral("Dorvane"), {}, users[0].env, QDir::tempPath());
    ASSERT_TRUE(again.finished);
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(column(store, "SELECT DatabaseFileSpec FROM Databases WHERE DatabaseName = 'Kept'"),
              QStringList{QStringLiteral("/srv/kept.db")});
    // The second user's store must not have the row, which shows that the two users' stores are
    // separate files.
    EXPECT_TRUE(column(users[1].dataDir + QStringLiteral("/Dorvane.mdb"),
                       "SELECT DatabaseName FROM Databases WHERE DatabaseName = 'Kept'").isEmpty());
}

} // namespace

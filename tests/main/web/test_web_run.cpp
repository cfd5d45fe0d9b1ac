// The writing sequence of the ASP application on real database files through their ODBC
// drivers, with the program's own store for the form fields: the files and their order, the
// checks that stop a run, cancelling, links planted in the directory, the preview and the HTML
// form; and the rule checks on every page generated for the sample database, Chinook and an
// Access file.
#include "AspRuleCheck.h"

#include "main/codegen/DatabaseRules.h"
#include "main/codegen/FormFields.h"
#include "main/store/InternalDb.h"
#include "main/sources/Schema.h"
#include "main/sources/TableRules.h"
#include "main/web/AspLocations.h"
#include "main/web/AspRun.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>
#include <functional>

#include <QDir>
#include <QMap>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace dv;
using namespace dv::web;
using namespace dv::web::test;

// GoogleTest uses this overload when it prints a QString in a failed expectation, so the text
// shows in quotes instead of as raw bytes.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A path that cannot be opened yields an empty array, so a missing page compares unequal to any
// non-empty expected content.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Records events as strings so tests can compare them as lists. Steps are stored as "pass N" or
// "fail N", where N is the step enum's integer value. With cancelAtCheck at 0 the recorder never
// cancels. Otherwise it answers true from the Nth poll on: with 3, the polls return false, false,
// true, true and so on.
class Recorder : public AspRunEvents {
public:
    void stepFinished(AspStep s, bool passed) override
    {
        steps << QStringLiteral("%1 %2").arg(passed ? "pass" : "fail").arg(int(s));
    }
    void summary(const QString &line) override { lines << line; }
    bool cancelRequested() override
    {
        // The count rises on every poll, including the one that returns true.
        ++checks;
        return cancelAtCheck > 0 && checks >= cancelAtCheck;
    }
    QStringList steps, lines;
    int checks = 0, cancelAtCheck = 0;
};

// Every page the run wrote keeps the rules; main.html links every table's listing page.
void checkWrittenPages(const QString &dir, const QStringList &allTables)
{
    // These are the names a link may legally point at: the main page, the login include, and the
    // listing, edit and save pages of every table in allTables, not only the tables that were
    // generated.
    QStringList pages = {kAspMainPageName, kAspLoginFileName};
    for (const QString &t : allTables) pages << AspListPageName(t) << AspEditPageName(t) << AspSavePageName(t);
    // Only plain files are checked; subdirectories of the project are ignored.
    const QStringList written = QDir(dir).entryList(QDir::Files);
    for (const QString &name : written) {
        // Latin-1 maps each byte to one character, so the rules check sees exactly the bytes on
        // disk.
        const QString text = QString::fromLatin1(bytesOf(QDir(dir).filePath(name)));
        // Each written page must end in CRLF.
        EXPECT_TRUE(text.endsWith("\r\n")) << name.toStdString();
        // An empty problem list means the page passed every rule.
        EXPECT_EQ(AspRuleProblems(text, pages), QStringList()) << name.toStdString();
        if (name == kAspMainPageName) continue;   // it lists the tables not generated too
        // Every link in a non-main page must point at a file that was actually written, with names
        // compared case-insensitively.
        for (const QString &target : PageTargets(text))
            EXPECT_TRUE(written.contains(target, Qt::CaseInsensitive)) << name.toStdString() << " links " << target.toStdString();
    }
}

// Builds a fresh SQLite file with four tables in a temporary home and points DORVANE_HOME at that
// home. It selects only Customer and [Order Details] for generation, while allTables keeps all
// four. Shift carries a column named Zone, which the rules check refuses when Shift is selected.
class AspRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An assertion failure in SetUp ends the test before its body runs.
        ASSERT_TRUE(home.isValid() && out.isValid());
        qputenv("DORVANE_HOME", home.path().toUtf8());
        const QString file = home.filePath("shop.sqlite");
        // Opening for writing creates the empty database file before the connection opens it.
        QFile(file).open(QIODevice::WriteOnly);
        conn.setConnectionString(db::fileConnectionString(file));
        conn.open();
        for (const char *sql : {
                 R"(CREATE TABLE "Region" ("RegionID" INTEGER PRIMARY KEY, "RegionName" VARCHAR(30)))",
                 R"(CREATE TABLE "Customer" ("CustomerID" INTEGER PRIMARY KEY, "CustomerName" VARCHAR(50), )"
                 R"("RegionID" INTEGER, "Active" BOOLEAN, "UserPassword" VARCHAR(20), "Order Date" DATE, )"
                 R"("DateTimeCreated" TIMESTAMP, "DateTimeLastUpdated" TIMESTAMP))",
                 R"(CREATE TABLE "Order Details" ("OrderDetailsID" INTEGER PRIMARY KEY, "CustomerID" INTEGER, )"
                 R"("Quantity" INTEGER, "Notes" VARCHAR(200)))",
                 R"(CREATE TABLE "Shift" ("ShiftID" INTEGER PRIMARY KEY, "ShiftName" VARCHAR(20), "Zone" VARCHAR(10)))",
             })
            conn.execute(QString::fromUtf8(sql));
        // The bracketed name stands for the table with a space. Its pages drop the brackets and
        // the space, so "[Order Details]" becomes OrderDetails.asp.
        all = {"Region", "Customer", "[Order Details]", "Shift"};
        source = std::make_unique<codegen::UserSource>(conn, DbKind::Sqlite, "Shop", all);
        settings.projectName = "Shop App";
        settings.rootDirectory = out.path();
        settings.projectDirectory = out.filePath("Apps/Shop");
        settings.tables = {"Customer", "[Order Details]"};
        settings.allTables = all;
        settings.options.routine.kind = DbKind::Sqlite;
        settings.options.connection.kind = DbKind::Sqlite;
        settings.options.connection.dataSource = "Shop";
        settings.options.connection.isFile = true;
        // This is the database path as written into the ASP code, not a filesystem path.
        settings.options.connection.databaseInAsp = "/../shop.sqlite";
        // The temporary home serves as the data directory and out/programs as the program
        // directory. Tests below expect both to be refused as project directories.
        settings.protectedDirs = codegen::ProtectedDirectories{home.path(), out.filePath("programs"), QString()};
    }
    void TearDown() override
    {
        // The source is released before the connection it was built on is closed.
        source.reset();
        conn.close();
        qunsetenv("DORVANE_HOME");
    }
    // Called with no name, it gives the project directory itself, as used for mkpath and
    // removeRecursively.
    QString project(const QString &name = {}) const { return QDir(settings.projectDirectory).filePath(name); }
    // Hidden and system entries are included, so planted special files such as FIFOs show up in
    // the listing.
    QStringList files() const { return QDir(settings.projectDirectory).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    QTemporaryDir home, out;
    db::Connection conn;
    QStringList all;
    std::unique_ptr<codegen::UserSource> source;
    AspRunSettings settings;
};

} // namespace

TEST_F(AspRunTest, WritesMainPageThenListingEditAndSavePagesInOrder)
{
    Recorder events;
    const AspRunResult r = WriteAspApplication(*source, settings, events);
    ASSERT_EQ(int(r.outcome), int(AspOutcome::Written)) << r.message.toStdString();
    EXPECT_EQ(r.subdirectory, "Apps/Shop");
    QStringList names;
    // Only file names are compared. The order shows that all listing pages come first, then all
    // edit pages, then all save pages, rather than the pages being grouped per table.
    for (const QString &p : r.written) names << QFileInfo(p).fileName();
    EXPECT_EQ(names, QStringList({"main.html", "Customer.asp", "OrderDetails.asp", "CustomerEdit.asp",
                                  "OrderDetailsEdit.asp", "CustomerSave.asp", "OrderDetailsSave.asp"}));
    EXPECT_EQ(events.steps, QStringList({"pass 1", "pass 2", "pass 3"}));
    // The summary begins with one form-field line per selected table, using the name as given.
    // After that comes each written path in native separators.
    QStringList expectedLines = {"Creating Form Fields for: Customer", "Creating Form Fields for: [Order Details]"};
    for (const QString &p : r.written) expectedLines << QDir::toNativeSeparators(p);
    EXPECT_EQ(events.lines, expectedLines);
    checkWrittenPages(project(), all);

    // The main page lists every table of the list, the unselected ones too.
    const QString main = QString::fromLatin1(bytesOf(project("main.html")));
    // The unselected tables Region and Shift appear too. The label for the bracketed table is
    // shown without its brackets.
    for (const char *row : {"<tr><td><a href=\"Region.asp\">Region</a></td></tr>",
                            "<tr><td><a href=\"OrderDetails.asp\">Order Details</a></td></tr>",
                            "<tr><td><a href=\"Shift.asp\">Shift</a></td></tr>"})
        EXPECT_TRUE(main.contains(row)) << row;
    EXPECT_TRUE(main.startsWith("<HTML>\r\n<HEAD>\r\n<META NAME=\"GENERATOR\" Content=\"Microsoft Visual Studio 6.0\">\r\n"
                                "<TITLE>Shop App</TITLE>\r\n"));

    // A second run finds the form fields and writes the same files again, whole, over files
    // that were longer or shorter than the pages.
    QMap<QString, QByteArray> first;
    for (const QString &p : r.written) first.insert(p, bytesOf(p));
    // The first file gets "short" and the second gets 200000 bytes of 'x', alternating from there.
    // This way both a shorter and a longer leftover are checked for full replacement.
    int k = 0;
    for (const QString &p : r.written) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(k++ % 2 ? QByteArray(200000, 'x') : QByteArray("short"));
    }
    Recorder again;
    ASSERT_EQ(int(WriteAspApplication(*source, settings, again).outcome), int(AspOutcome::Written));
    // Since the form fields from the first run are found, the second run's first summary line is
    // not a form-field creation line.
    EXPECT_FALSE(again.lines.first().startsWith(kCreatingFormFieldsFor));
    // Each rewritten page must be byte-identical to the first run's version, with none of the
    // filler left behind.
    for (const QString &p : r.written) EXPECT_EQ(bytesOf(p), first.value(p)) << p.toStdString();
}

TEST_F(AspRunTest, ChecksThatStopARunBeforeAnyFileIsWritten)
{
    // Each case changes the root, the project directory and the selection on the shared settings,
    // which persist into the next case.
    const struct {
        const char *what;
        QString root, dir;
        QStringList tables;
        AspOutcome outcome;
        QString message;
    } cases[] = {
        {"blank directory", out.path(), " ", {"Customer"}, AspOutcome::Refused, kSelectAspDirectoryFirst},
        {"outside the root", out.filePath("www"), out.filePath("elsewhere"), {"Customer"}, AspOutcome::Refused,
         kNotASubdirectory},
        {"a name only beginning like the root", out.filePath("www"), out.filePath("wwwx/Shop"), {"Customer"},
         AspOutcome::Refused, kNotASubdirectory},
        {"a table breaking a rule", out.path(), out.filePath("Apps/Shop"), {"Customer", "Shift"},
         AspOutcome::RulesCheckFailed, codegen::ReservedColumnMessage("Zone", "Shift") + "\n\n" + kRulesCheckFailedText},
    };
    // Each case must leave the output directory completely empty. That means no project directory
    // is created either, whatever the refusal reason.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        settings.rootDirectory = c.root;
        settings.projectDirectory = c.dir;
        settings.tables = c.tables;
        Recorder events;
        const AspRunResult r = WriteAspApplication(*source, settings, events);
        EXPECT_EQ(int(r.outcome), int(c.outcome));
        EXPECT_EQ(r.message, c.message);
        EXPECT_TRUE(r.written.isEmpty());
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }
}

// Polls 1 and 2 happen before main.html is written, one per selected table. Poll 3 comes after
// main.html and poll 4 after Customer.asp, so the files kept show how far the run got.
TEST_F(AspRunTest, CancelStopsAtTheNextCheckAndKeepsWhatWasWritten)
{
    const struct {
        int cancelAtCheck;
        QStringList kept;
    } cases[] = {
        {1, {}},   // during the form fields: main.html is never written
        {2, {}},
        {3, {"main.html"}},
        {4, {"main.html", "Customer.asp"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cancelAtCheck);
        // The project directory is cleared so each case sees only the files from its own run.
        QDir(project()).removeRecursively();
        Recorder events;
        events.cancelAtCheck = c.cancelAtCheck;
        const AspRunResult r = WriteAspApplication(*source, settings, events);
        EXPECT_EQ(int(r.outcome), int(AspOutcome::Cancelled));
        EXPECT_EQ(r.message, kAspProcessCancelled);
        QStringList kept = files();
        kept.sort();
        QStringList expected = c.kept;
        expected.sort();
        EXPECT_EQ(kept, expected);
        // A cancelled run never reports the writing step (step 3) as passed.
        EXPECT_FALSE(events.steps.contains("pass 3"));
    }
}

TEST_F(AspRunTest, NeverWritesThroughALinkPlantedInTheDirectory)
{
    ASSERT_TRUE(QDir().mkpath(project()));
    const QString victim = home.filePath("victim.txt");
    // The victim file lives in the home directory, outside the project.
    const QByteArray kept = "keep me, a longer text than any page would leave behind";
    // A symbolic link, a hard link to the user's own file, and a FIFO (which would hang an open
    // for writing) planted under the main page's name.
    const struct {
        const char *what;
        std::function<bool(const QString &)> plant;
    } cases[] = {
        {"symbolic link", [&](const QString &at) { return QFile::link(victim, at); }},
        {"hard link", [&](const QString &at) { return ::link(QFile::encodeName(victim), QFile::encodeName(at)) == 0; }},
        {"fifo", [](const QString &at) { return ::mkfifo(QFile::encodeName(at), 0600) == 0; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's plant is removed, and the victim's content is restored before each
        // new plant.
        QFile::remove(project("main.html"));
        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly | QIODevice::Truncate));
        v.write(kept);
        v.close();
        // Each plant sits at the name main.html, the first file the run writes.
        ASSERT_TRUE(c.plant(project("main.html")));
        Recorder events;
        const AspRunResult r = WriteAspApplication(*source, settings, events);
        // The run must stop as unwritable without changing the victim, and must report step 3 as
        // failed.
        EXPECT_EQ(int(r.outcome), int(AspOutcome::Unwritable));
        EXPECT_TRUE(r.message.startsWith("Unable to write to file: ")) << r.message.toStdString();
        EXPECT_EQ(bytesOf(victim), kept);
        EXPECT_EQ(events.steps.last(), "fail 3");
    }
    QFile::remove(project("main.html"));
    Recorder events;

    // A project directory that is itself a link is refused.
    const QString linked = out.filePath("linked");
    // The link points at the home directory, so writing through it would put pages into the data
    // directory.
    ASSERT_TRUE(QFile::link(home.path(), linked));
    settings.projectDirectory = linked;
    const AspRunResult r2 = WriteAspApplication(*source, settings, events);
    EXPECT_EQ(int(r2.outcome), int(AspOutcome::Refused));
    // Nothing reaches the link's target.
    EXPECT_FALSE(QFile::exists(home.filePath("main.html")));
}

TEST_F(AspRunTest, PreviewAndHtmlForm)
{
    // The temporary recorder lives until the end of the full expression, which covers the whole
    // run.
    ASSERT_EQ(int(WriteAspApplication(*source, settings, *std::make_unique<Recorder>()).outcome), int(AspOutcome::Written));
    const codegen::TableDescription customer = codegen::LoadTableDescription(*source, "Customer");
    const PreviewResult p =
        WriteAspPreview(customer, settings.options, out.path() + "/", settings.projectDirectory, settings.protectedDirs);
    ASSERT_TRUE(p.written) << p.message.toStdString();
    EXPECT_EQ(p.address, "http://localhost/Apps/Shop/TempEdit.asp?mlng=e&mlngCustomerID=1");
    // The preview writes TempEdit.asp with the same bytes as the generated CustomerEdit.asp.
    EXPECT_EQ(bytesOf(project("TempEdit.asp")), bytesOf(project("CustomerEdit.asp")));
    // A blank root counts as missing, and a root that does not contain the project directory is
    // refused.
    EXPECT_EQ(WriteAspPreview(customer, settings.options, " ", settings.projectDirectory, settings.protectedDirs).message,
              kPreviewDirectoriesMissing);
    EXPECT_EQ(WriteAspPreview(customer, settings.options, out.filePath("www"), settings.projectDirectory,
                              settings.protectedDirs)
                  .message,
              kNotASubdirectory);

    QString error;
    const QString formDir = out.filePath("forms/new");
    // The form directory does not exist beforehand. On success the form's path is returned; on
    // failure an empty path is returned and error is filled.
    const QString path = WriteHtmlForm(customer, formDir, settings.protectedDirs, &error);
    ASSERT_EQ(path, QDir(formDir).filePath("Customer.html")) << error.toStdString();
    const QString form = QString::fromLatin1(bytesOf(path));
    // The UserPassword column becomes a password input, and its label is split into "User
    // Password".
    EXPECT_TRUE(form.contains("<tr><td align=right>User Password:</td> <td><input type=password name=\"UserPassword\" size=48> </td></tr> \r\n"));
    // The DateTimeCreated and DateTimeLastUpdated columns are left out of the form.
    EXPECT_FALSE(form.contains("DateTime"));
    EXPECT_TRUE(form.endsWith("</HTML>\r\n\r\n\r\n"));
}

// Every listed table of real schemas nobody here wrote (those the rules check refuses aside).
class RealSchemas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && out.isValid());
        qputenv("DORVANE_HOME", home.path().toUtf8());
    }
    void TearDown() override { qunsetenv("DORVANE_HOME"); }

    // Lists the file's visible tables and selects those for which VerifyTable returns false,
    // requiring at least one. It writes the application into out/entry and then checks every page
    // against all listed tables.
    void generateAll(const QString &file, DbKind kind, const QString &entry)
    {
        db::Connection conn;
        conn.setConnectionString(db::fileConnectionString(file));
        conn.open();
        const QStringList listed = VisibleTables(ReadTableNames(conn, kind), TableFilter({}, {}), false, kind, false, false);
        codegen::UserSource source(conn, kind, entry, listed);
        AspRunSettings s;
        for (const QString &t : listed)
            if (!codegen::VerifyTable(source, t)) s.tables << t;
        ASSERT_FALSE(s.tables.isEmpty());
        s.projectName = entry;
        s.rootDirectory = out.path();
        s.projectDirectory = out.filePath(entry);
        s.allTables = listed;
        s.options.routine.kind = kind;
        // The fields are, in order: the kind, the entry name as data source, the database path as
        // seen from the ASP code, a file flag, and an empty user and password, so no login is
        // used.
        s.options.connection = {kind, entry, DatabasePathInAspCode(file, out.path())->db, true, {}, {}};
        Recorder events;
        const AspRunResult r = WriteAspApplication(source, s, events);
        ASSERT_EQ(int(r.outcome), int(AspOutcome::Written)) << r.message.toStdString();
        // One main page plus a listing, edit and save page per selected table; without a login, no
        // login include is counted.
        EXPECT_EQ(r.written.size(), 1 + 3 * s.tables.size());
        checkWrittenPages(s.projectDirectory, listed);
        conn.close();
    }

    QTemporaryDir home, out;
};

TEST_F(RealSchemas, SampleDatabase)
{
    auto store = InternalDb::open();   // builds the sample database beside the store
    generateAll(sampleDbPath(), DbKind::Sqlite, "Sample");
}

TEST_F(RealSchemas, Chinook)
{
    const QString file = home.filePath("Chinook.sqlite");
    // The fixture is copied into the temporary home so the test never alters the checked-in file.
    ASSERT_TRUE(QFile::copy(DORVANE_SOURCE_ROOT "/tests/main/codegen/fixtures/Chinook_Sqlite.sqlite", file));
    // Owner read and write are set on the copy so the database can be opened for use.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    generateAll(file, DbKind::Sqlite, "Chinook");
}

TEST_F(RealSchemas, AccessFile)
{
    const QString fixture = QStringLiteral(DORVANE_SOURCE_ROOT "/tests/platform/dataaccess/fixtures/node-adodb.mdb");
    // The test is skipped, not failed, when the Access fixture is absent.
    if (!QFile::exists(fixture)) GTEST_SKIP() << "the Access fixture is missing";
    generateAll(fixture, DbKind::Access, "Users");
}

// The data directory (store, keys, vault) and the program directory never receive pages: not
// from a run, not from the preview, not as the HTML form's directory. Nothing is written there.
TEST_F(AspRunTest, TheDataAndProgramDirectoriesAreRefusedByEveryWebGenerator)
{
    // The program directory is created so it exists and can be listed before and after.
    ASSERT_TRUE(QDir().mkpath(settings.protectedDirs.programDirectory));
    // The web root above both, so only the directory check can refuse them.
    settings.rootDirectory = "/";
    const codegen::TableDescription customer = codegen::LoadTableDescription(*source, "Customer");
    // The home path with a trailing slash must be refused just like the plain path.
    for (const QString &dir : {home.path(), home.path() + "/", settings.protectedDirs.programDirectory}) {
        SCOPED_TRACE(dir.toStdString());
        // A listing taken before and after the attempts shows that nothing was added, replaced or
        // removed.
        const QStringList before = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        settings.projectDirectory = dir;
        Recorder events;
        const AspRunResult r = WriteAspApplication(*source, settings, events);
        EXPECT_EQ(int(r.outcome), int(AspOutcome::Refused));
        // The refusal message names the directory exactly as it was given.
        EXPECT_TRUE(r.message.startsWith("The directory " + dir + " is ")) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains("Generated pages cannot be written there")) << r.message.toStdString();
        const PreviewResult p = WriteAspPreview(customer, settings.options, "/", dir, settings.protectedDirs);
        EXPECT_FALSE(p.written);
        // The preview refuses with the same message as the run.
        EXPECT_EQ(p.message, r.message);
        QString error;
        EXPECT_TRUE(WriteHtmlForm(customer, dir, settings.protectedDirs, &error).isEmpty());
        EXPECT_TRUE(error.contains("Generated pages cannot be written there")) << error.toStdString();
        EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }
    // A folder of its own below the data directory is fine.
    settings.projectDirectory = home.filePath("www");
    Recorder events;
    EXPECT_EQ(int(WriteAspApplication(*source, settings, events).outcome), int(AspOutcome::Written));
}

// The login include file is owner-only, also when a file of that name was there before with
// wider permissions.
TEST_F(AspRunTest, AnExistingLoginFileComesOutOwnerOnly)
{
    // A SQL Server connection with a user and password makes the run write the login include file.
    settings.options.connection = AspConnection{DbKind::SqlServer, "Shop", QString(), false, "shopper", "s3cret"};
    settings.options.routine.kind = DbKind::SqlServer;
    ASSERT_TRUE(AspUsesLogin(settings.options.connection));
    ASSERT_TRUE(QDir().mkpath(project()));
    QFile old(project(kAspLoginFileName));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier login");
    old.close();
    // The earlier file is left readable by group and others.
    ASSERT_EQ(::chmod(QFile::encodeName(project(kAspLoginFileName)), 0644), 0);
    Recorder events;
    const AspRunResult r = WriteAspApplication(*source, settings, events);
    ASSERT_EQ(int(r.outcome), int(AspOutcome::Written)) << r.message.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(project(kAspLoginFileName)), &st), 0);
    // Masking with 07777 also checks the setuid, setgid and sticky bits, so the mode must be
    // exactly 0600.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // The file's content is replaced, and the new content holds the password.
    EXPECT_TRUE(bytesOf(project(kAspLoginFileName)).contains("s3cret"));
}

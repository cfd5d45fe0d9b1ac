// A whole generated VB project on a real SQLite file through the SQLite ODBC driver, with the
// program's own store for the form fields: the files, their order, the summary, the checks that
// stop a run, cancelling, and the resources shipped for the projects.
#include "ChildRun.h"

#include "main/codegen/DatabaseRules.h"
#include "main/codegen/FormFields.h"
#include "main/codegen/project/VbProject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using namespace dv;
using namespace dv::codegen;

// Lets googletest print a QString as quoted text in failure messages, so a failed EXPECT_EQ on two
// strings shows their contents rather than raw bytes.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Directory of reference project files that generated files are compared with byte for byte; the
// trailing slash lets a subdirectory and a file name be appended directly.
const QString kExpected = QStringLiteral(DORVANE_TEST_SOURCE_DIR "/expected/");
// The login password, searched for as raw bytes in every generated file except the settings file,
// so it must not occur in them by chance.
const QString kPassword = QStringLiteral("s3cr;et");

// When the file cannot be opened, returns a marker text holding the path instead of empty bytes,
// so two different missing files never compare equal and a failure names the missing file.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing " + path.toUtf8() + ">");
}

// The ASSERT inside a void helper only returns from this helper, so a failed open does not stop
// the calling test by itself.
void touch(const QString &path, const QByteArray &content = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

// Records what a run reports; asks to cancel once `cancelAfterFiles` file lines were reported.
class Recorder : public GenerationEvents {
public:
    // Steps are recorded by their numeric value, so the expected lists read "start 1", "pass 1"
    // and so on.
    void stepStarted(GenerationStep s) override { steps << QStringLiteral("start %1").arg(int(s)); }
    void stepFinished(GenerationStep s, bool passed) override
    {
        steps << QStringLiteral("%1 %2").arg(passed ? "pass" : "fail").arg(int(s));
    }
    // Lines reported at the end go to endLines and all others to topLines; only top lines that are
    // absolute paths count as written files, which is what cancelAfterFiles is compared against.
    void summary(const QString &line, bool atEnd) override
    {
        (atEnd ? endLines : topLines) << line;
        if (!atEnd && line.startsWith(u'/')) ++files;   // a file written (its path)
    }
    // With the default of -1 this never asks to cancel; with 0 it asks at the very first check;
    // with 3 it asks at the first check after three path lines were reported.
    bool cancelRequested() override
    {
        ++checks;
        return cancelAfterFiles >= 0 && files >= cancelAfterFiles;
    }

    QStringList steps, topLines, endLines;
    int files = 0, checks = 0, cancelAfterFiles = -1;
};

// Each test gets a fresh program home, a fresh SQLite file with four tables, and project settings
// that pass every check unless a test changes them.
class ProjectRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // Points the program's home at an empty temporary directory, so stored form fields from
        // one test never reach another; the About test depends on the first run finding none.
        qputenv("DORVANE_HOME", home.path().toUtf8());
        const QString file = home.filePath("shop.sqlite");
        QFile(file).open(QIODevice::WriteOnly);   // the driver opens existing files only
        conn.setConnectionString(db::fileConnectionString(file));
        conn.open();
        // The schema carries the awkward cases: a table and a column whose names hold a space, a
        // CR LF inside a stored text value, and a Shift table whose Zone column is reported as
        // reserved.
        for (const char *sql : {
                 R"(CREATE TABLE "Region" ("RegionID" INTEGER PRIMARY KEY, "RegionName" VARCHAR(30)))",
                 R"(CREATE TABLE "Customer" ("CustomerID" INTEGER PRIMARY KEY, "CustomerName" VARCHAR(50), )"
                 R"("RegionID" INTEGER, "Active" BOOLEAN, "UserPassword" VARCHAR(20), "Order Date" DATE, )"
                 R"("DateTimeCreated" TIMESTAMP, "DateTimeLastUpdated" TIMESTAMP))",
                 R"(CREATE TABLE "Order Details" ("OrderDetailsID" INTEGER PRIMARY KEY, "CustomerID" INTEGER, )"
                 R"("Quantity" INTEGER, "Notes" VARCHAR(200)))",
                 R"(CREATE TABLE "Shift" ("ShiftID" INTEGER PRIMARY KEY, "ShiftName" VARCHAR(20), "Zone" VARCHAR(10)))",
                 R"(INSERT INTO "Region" VALUES (1, 'North'), (2, 'South'))",
                 R"(INSERT INTO "Customer" VALUES (1, 'Ann', 1, 1, 'pw', '2024-01-02', NULL, NULL))",
                 R"(INSERT INTO "Order Details" VALUES (1, 1, 5, 'first line' || char(13,10) || 'second line'))",
             })
            conn.execute(QString::fromUtf8(sql));
        // The source lists all four tables, including the quoted name of the table with a space,
        // while the settings below pick only two of them.
        source = std::make_unique<UserSource>(conn, DbKind::Sqlite, "Shop",
                                              QStringList{"Region", "Customer", "\"Order Details\"", "Shift"});
        ASSERT_TRUE(out.isValid());
        settings.projectName = "MyApp";
        settings.directory = out.filePath("project");
        // Shift is left out so the default run passes the rules check; the reserved-column test
        // adds it back.
        settings.tables = {"Customer", "\"Order Details\""};
        settings.homePage = "https://shop.example.org/";
        settings.copyrightNotice = "Copyright 2024 Shop";
        settings.resourceDir = QStringLiteral(DORVANE_SOURCE_ASSETS "/vbproject");
        settings.forms.routine = RoutineOptions{CasePreference::None, DbKind::Sqlite};
        connection.dataSourceEntry = "Shop";
        connection.user = "shopper";
        connection.password = kPassword;
    }
    // Releases the source before closing the connection it was built on, then removes the home
    // variable so later tests do not inherit it.
    void TearDown() override
    {
        source.reset();
        conn.close();
        qunsetenv("DORVANE_HOME");
    }

    // Every run in this fixture uses a default DesignTextWidth and the fixture's source, settings
    // and login.
    GenerationResult run(Recorder &events)
    {
        return WriteVbProject(*source, settings, connection, DesignTextWidth(), events);
    }
    QString project(const QString &name) const { return QDir(settings.directory).filePath(name); }
    // Hidden files are included so a leftover such as ".hidden" counts; the generator's own file
    // list is removed, so the sizes compared below count only project files.
    QStringList filesInProject() const
    {
        QStringList files = QDir(settings.directory).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        files.removeOne(kGeneratedFileList);   // the generator's list of its files, looked at on its own
        return files;
    }

    // Two separate temporary directories: home holds the database file and the program's store,
    // out holds the generated projects.
    QTemporaryDir home, out;
    db::Connection conn;
    std::unique_ptr<UserSource> source;
    VbProjectSettings settings;
    VbConnectionInfo connection;
};

} // namespace

TEST_F(ProjectRun, WholeProjectWithAndWithoutTheAboutForm)
{
    // The pass with About runs first and both passes share one home, so only the first pass
    // creates form fields and reports Refresh lines.
    for (const bool about : {true, false}) {
        SCOPED_TRACE(about ? "with About" : "without About");
        settings.addAbout = about;
        // Each pass writes into its own directory, so files from the first pass cannot satisfy
        // checks of the second.
        settings.directory = out.filePath(about ? "with" : "without");
        Recorder events;
        const GenerationResult r = run(events);
        ASSERT_EQ(r.outcome, GenerationOutcome::Written) << r.message.toStdString();

        const QString expected = kExpected + (about ? "with_about/" : "without_about/");
        // Only these three files have byte-for-byte references; the other files are checked by
        // name, order and count.
        for (const char *name : {"MyApp.vbp", "MyApp.vbw", "frmMain.frm"})
            EXPECT_EQ(bytesOf(project(name)), bytesOf(expected + name)) << name;

        // The expected write order: the workspace file comes before the project file, and the
        // About form, when chosen, follows the select forms.
        QStringList order = {"MyApp.vbw", "MyApp.vbp", "frmMain.frm", "frmCustomer.frm", "frmOrderDetails.frm",
                             "frmEditCustomer.frm", "frmEditOrderDetails.frm", "frmSelectCustomer.frm",
                             "frmSelectOrderDetails.frm"};
        if (about) order << "frmAbout.frm";
        // The shipped icon and form resource are copied last, after every generated text file.
        order << "basModule1.bas" << "MyApp.ini" << "basPrintGrid.bas" << "POINT06.ICO" << "frmMain.frx";
        QStringList written;
        for (const QString &p : r.written) written << QFileInfo(p).fileName();
        EXPECT_EQ(written, order);
        // Equal counts mean no file beyond the listed ones was written into the directory.
        EXPECT_EQ(filesInProject().size(), order.size()) << filesInProject().join(' ').toStdString();

        // Every file but the project file is listed, newest first at the top; the refresh lines
        // of step 1 are added at the end.
        QStringList listed = order;
        listed.removeAll("MyApp.vbp");
        std::reverse(listed.begin(), listed.end());
        QStringList top;
        for (const QString &line : events.topLines)
            if (line.startsWith(u'/')) top.prepend(QFileInfo(line).fileName());
        EXPECT_EQ(top, listed);
        // Before the files: one line per table verified, in table order.
        EXPECT_EQ(events.topLines.mid(0, 2),
                  QStringList({"Verifying Table: Customer adheres to required \"Database Rules\"",
                               "Verifying Table: Order Details adheres to required \"Database Rules\""}));
        // Form fields are made on the first run only, and only then said.
        if (about)
            EXPECT_EQ(events.endLines, QStringList({"Refresh Fields for: Customer", "Refresh Fields for: Order Details"}));
        else
            EXPECT_TRUE(events.endLines.isEmpty()) << events.endLines.join('|').toStdString();
        // Three steps, each started and passed in turn, with no failed or repeated step.
        EXPECT_EQ(events.steps, QStringList({"start 1", "pass 1", "start 2", "pass 2", "start 3", "pass 3"}));
    }
    // The About form: fixed dialog with the settings and the maker's page.
    const QString aboutForm = QString::fromLatin1(bytesOf(out.filePath("with/frmAbout.frm")));
    // Generated forms use CR LF line ends and begin with the VERSION line followed by the form
    // header.
    EXPECT_TRUE(aboutForm.startsWith("VERSION 5.00\r\nBegin VB.Form frmAbout \r\n   BorderStyle     =   3  'Fixed Dialog\r\n"
                                     "   Caption         =   \"About MyApp\"\r\n"));
    EXPECT_TRUE(aboutForm.contains("      Text            =   \"https://shop.example.org/\"\r\n"));
    EXPECT_TRUE(aboutForm.contains("      Caption         =   \"Copyright 2024 Shop\"\r\n"));
    EXPECT_TRUE(aboutForm.contains("    LaunchBrowser txtWebPage, Me.hwnd\r\n"));
}

TEST_F(ProjectRun, TheLoginGoesToAPrivateSettingsFileNeverIntoTheSource)
{
    Recorder events;
    ASSERT_EQ(run(events).outcome, GenerationOutcome::Written);
    const QString module = QString::fromLatin1(bytesOf(project("basModule1.bas")));
    // The module text starts with an indented attribute line naming the module, followed by the
    // error-trap global.
    EXPECT_TRUE(module.startsWith("    Attribute VB_Name = basModule1\r\n    Global gErrorTrapOn As Boolean\r\n"));
    for (const char *line : {
             "Public Sub OpenDb()\r\n",
             "    strDSN = \"Shop\"\r\n",
             "            .ConnectionString = \"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\" & strFileSpec\r\n",
             "App.Path & \"\\MyApp.ini\")\r\n",
             "    Public gblnOrderDetailsOR as Boolean\r\n",
             "    Public garrCustomerQueryFormFieldValues() \r\n",
             "Public Function PutTicksIn(strText)\r\n    IF gErrorTrapOn Then\r\n",
         })
        EXPECT_TRUE(module.contains(QString::fromLatin1(line))) << line;
    EXPECT_FALSE(module.contains("strFileSpec = ")) << "a data source name has no file";
    // Every generated file other than the settings file is searched for the password.
    for (const QString &name : filesInProject()) {
        if (name != "MyApp.ini") {
            EXPECT_FALSE(bytesOf(project(name)).contains(kPassword.toUtf8())) << name.toStdString();
        }
    }

    QFile ini(project("MyApp.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The settings file holds the DSN, user and password as quoted values under one section, with
    // CR LF line ends and an empty line at the end.
    EXPECT_EQ(ini.readAll(), QByteArray("; The login the program's OpenDb uses. Keep this file private.\r\n[Connection]\r\n"
                                        "DSN=\"Shop\"\r\nUID=\"shopper\"\r\nPWD=\"s3cr;et\"\r\n\r\n"));
    // Only the owner may read or write the settings file: no read or write bit is set for group or
    // others.
    EXPECT_EQ(ini.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                   QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

// The menu and dorvane-gen build the connection facts of a project the same way: the displayed
// name, the Access file of an Access source only, and a login only for a DSN.
TEST(ProjectConnection, BuiltFromTheSourceAndTheLoginOfADsn)
{
    // Each case gives a source, whether a login is known for a DSN, the expected connection facts,
    // and whether a login was asked for; the fourth value of each source is true only in the two
    // DSN cases.
    const struct {
        const char *what;
        CurrentSource source;
        bool loginKnown;
        VbConnectionInfo expected;
        bool loginAsked;
    } cases[] = {
        {"DSN with a login", {"shop", "ShopDsn", DbKind::MySql, true}, true, {"Shop (MySQL)", "", "shopper", "s3cr;et"}, true},
        {"DSN without one", {"shop", "ShopDsn", DbKind::MySql, true}, false, {"Shop (MySQL)", "", "", ""}, true},
        {"Access file", {"shop", "/data/Shop.mdb", DbKind::Access, false}, true, {"Shop (MySQL)", "/data/Shop.mdb", "", ""}, false},
        {"SQLite file", {"shop", "/data/shop.db", DbKind::Sqlite, false}, true, {"Shop (MySQL)", "", "", ""}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList asked;
        // The callback records each DSN it is asked about and returns the login only when the case
        // says one is known.
        const VbConnectionInfo info = VbConnectionInfoOf(c.source, "Shop (MySQL)", [&](const QString &dsn) {
            asked << dsn;
            return c.loginKnown ? std::optional<Credentials>(Credentials{"shopper", "s3cr;et"}) : std::nullopt;
        });
        // The displayed name passed in is used as the entry in every case, even for the file
        // sources.
        EXPECT_EQ(info.dataSourceEntry, c.expected.dataSourceEntry);
        EXPECT_EQ(info.accessFile, c.expected.accessFile);
        EXPECT_EQ(info.user, c.expected.user);
        EXPECT_EQ(info.password, c.expected.password);
        EXPECT_EQ(asked, c.loginAsked ? QStringList{"ShopDsn"} : QStringList{});
    }
    // No way to find a login: a DSN gets none.
    EXPECT_TRUE(VbConnectionInfoOf({"shop", "ShopDsn", DbKind::MySql, true}, "shop", {}).user.isEmpty());
}

// An Access file inside the project directory is opened relative to App.Path, while one elsewhere
// is written as its full path.
TEST(ProjectModule, AccessFilesOpenThroughTheProjectDirectoryOrTheirOwnPath)
{
    VbProjectSettings settings;
    settings.projectName = "P";
    settings.directory = "/work/projects/p";
    const struct {
        const char *file;
        const char *line;
    } cases[] = {
        {"/work/projects/p/Shop.mdb", "    strFileSpec = App.Path & \"\\\" &  \"Shop.mdb\"\r\n"},
        {"/data/Shop.mdb", "    strFileSpec = \"/data/Shop.mdb\"\r\n"},
    };
    for (const auto &c : cases) {
        VbConnectionInfo info;
        info.dataSourceEntry = "Shop";
        info.accessFile = c.file;
        // An Access source with no user or password gets no separate settings file.
        EXPECT_FALSE(WritesSettingsFile(info));
        const QString module = VBModule1(settings, {}, info);
        // The expected lines keep the exact spacing of the generated text, including the double
        // space after the ampersand in the relative form.
        EXPECT_TRUE(module.contains(QString::fromLatin1(c.line))) << c.file;
        EXPECT_TRUE(module.contains("    strFileSpec = "));
    }
}

// Works on an empty table list, so only the spreadsheet setting decides whether the reference and
// the global application variable appear.
TEST_F(ProjectRun, ExcelReferenceOnlyWithTheSpreadsheetLibrary)
{
    QList<TableDescription> none;
    settings.forms.excelPresent = false;
    EXPECT_FALSE(VBProjectFile(settings, none).contains("EXCEL9.OLB"));
    EXPECT_FALSE(VBModule1(settings, none, connection).contains("Excel."));
    settings.forms.excelPresent = true;
    // Compared without regard to case; the spreadsheet reference must sit directly after the data
    // objects reference and directly before the first Object line.
    EXPECT_TRUE(VBProjectFile(settings, none)
                    .contains("MSADO25.TLB#Microsoft ActiveX Data Objects 2.5 Library\r\nReference=*\\G{00020813-0000-0000-"
                              "C000-000000000046}#1.3#0#..\\Program Files\\Microsoft Office\\Office\\EXCEL9.OLB#Microsoft "
                              "Excel 9.0 Object Library\r\nObject=",
                              Qt::CaseInsensitive));
    EXPECT_TRUE(VBModule1(settings, none, connection).contains("    Global xlApp As Excel.Application\r\n"));
}

TEST_F(ProjectRun, MissingDirectoryLevelsAreCreated)
{
    // Three directory levels that do not exist yet.
    settings.directory = out.filePath("a/b/c");
    Recorder events;
    ASSERT_EQ(run(events).outcome, GenerationOutcome::Written);
    EXPECT_TRUE(QFileInfo::exists(project("MyApp.vbp")));
}

// Only files named in the generator's earlier list are removed, and a read-only file among them
// goes too; database files, source-control files and hidden files the generator did not write are
// kept.
TEST_F(ProjectRun, DeletingOldFilesKeepsEverythingTheGeneratorDidNotWrite)
{
    ASSERT_TRUE(QDir().mkpath(settings.directory));
    for (const char *name : {"old.frm", "Shop.mdb", "ARCHIVE.MDB", "MSSCCPRJ.SCC", ".hidden"}) touch(project(name));
    QFile::setPermissions(project("old.frm"), QFileDevice::ReadOwner);   // read-only goes too
    // An empty result from WriteGeneratedFileList means the list was written.
    ASSERT_EQ(WriteGeneratedFileList(settings.directory, {"old.frm"}), "");   // an earlier generation wrote it
    Recorder events;
    ASSERT_EQ(run(events).outcome, GenerationOutcome::Written);
    for (const char *kept : {"Shop.mdb", "ARCHIVE.MDB", "MSSCCPRJ.SCC", ".hidden"})
        EXPECT_TRUE(QFileInfo::exists(project(kept))) << kept;
    EXPECT_FALSE(QFileInfo::exists(project("old.frm")));

    // Without the option nothing old is touched.
    touch(project("old.frm"));
    settings.deleteExisting = false;
    Recorder again;
    ASSERT_EQ(run(again).outcome, GenerationOutcome::Written);
    EXPECT_TRUE(QFileInfo::exists(project("old.frm")));
}

// Customer passes the rules check and Shift fails it, yet nothing is written, deleted or stored,
// because the check covers every table before anything else happens.
TEST_F(ProjectRun, ReservedColumnStopsBeforeAnyFileOrFormField)
{
    settings.tables = {"Customer", "Shift"};
    ASSERT_TRUE(QDir().mkpath(settings.directory));
    touch(project("old.frm"));
    Recorder events;
    const GenerationResult r = run(events);
    EXPECT_EQ(r.outcome, GenerationOutcome::RulesCheckFailed);
    EXPECT_EQ(r.message, ReservedColumnMessage("Zone", "Shift"));
    EXPECT_TRUE(r.written.isEmpty());
    EXPECT_EQ(filesInProject(), QStringList{"old.frm"}) << "nothing written, nothing deleted";
    // Even Customer, checked first and passed, has no stored form fields after the failed run.
    EXPECT_TRUE(ListFormFields("Shop", "Customer").isEmpty()) << "no table's form fields before all pass";
    EXPECT_EQ(events.steps, QStringList({"start 1", "fail 1"}));
}

// The recorder asks to cancel once the given number of path lines was reported; the project file
// is written without a path line of its own, so each stop leaves one file more on disk than was
// reported.
TEST_F(ProjectRun, CancelLeavesTheFilesWrittenSoFarAndSaysSo)
{
    // Stopped after the project files, after the first form, and after the last form file.
    for (const int after : {3, 4, 12}) {
        SCOPED_TRACE(after);
        settings.directory = out.filePath(QString::number(after));
        Recorder events;
        events.cancelAfterFiles = after;
        const GenerationResult r = run(events);
        EXPECT_EQ(r.outcome, GenerationOutcome::Cancelled);
        EXPECT_EQ(r.message, "Process Cancelled By User.");
        // For example, with after = 3, three path lines were reported and r.written holds four
        // paths, the project file among them.
        ASSERT_EQ(r.written.size(), after + 1) << "the project file is written but not listed";
        for (const QString &p : r.written) EXPECT_TRUE(QFileInfo::exists(p)) << p.toStdString();
        EXPECT_EQ(filesInProject().size(), after + 1);
        // Even the latest stop, after 12 reported files, comes before the icon is copied.
        EXPECT_FALSE(QFileInfo::exists(project("POINT06.ICO")));
        ASSERT_FALSE(events.endLines.isEmpty());
        // The last end line gives the count of files on disk and the directory holding them.
        EXPECT_EQ(events.endLines.last(), QStringLiteral("Generation stopped: the %1 files written so far are left in %2.")
                                              .arg(after + 1)
                                              .arg(settings.directory));
        // A cancelled run ends with a failed step, not a passed one.
        EXPECT_TRUE(events.steps.last().startsWith("fail")) << events.steps.join(',').toStdString();
    }
}

TEST_F(ProjectRun, CancelDuringTheRulesCheckWritesNothing)
{
    Recorder events;
    // Zero means the very first cancel check asks to stop.
    events.cancelAfterFiles = 0;
    const GenerationResult r = run(events);
    EXPECT_EQ(r.outcome, GenerationOutcome::Cancelled);
    EXPECT_TRUE(r.written.isEmpty());
    EXPECT_TRUE(filesInProject().isEmpty());
    // One Refresh line for Customer is reported before the stop, and the end line then says no
    // file was written.
    EXPECT_EQ(events.endLines, QStringList({"Refresh Fields for: Customer", "Generation stopped: no file was written."}));
}

// The directory is made read-only for its owner; the check must notice this before any step starts
// and before any file is created.
TEST_F(ProjectRun, UnwritableDirectoryIsReportedBeforeAnythingIsWritten)
{
    DV_RUN_UNPRIVILEGED();
    ASSERT_TRUE(QDir().mkpath(settings.directory));
    touch(project("keep.txt"));
    QFile::setPermissions(settings.directory, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    Recorder events;
    const GenerationResult r = run(events);
    // Write permission is given back before the checks, so the temporary directory can still be
    // removed even when an expectation fails.
    QFile::setPermissions(settings.directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(r.outcome, GenerationOutcome::Unwritable);
    // The message names the workspace file, the first file in write order, between blank lines.
    EXPECT_TRUE(r.message.startsWith("Unable to write to file: \n\n" + project("MyApp.vbw") + "\n\n"))
        << r.message.toStdString();
    EXPECT_TRUE(r.message.endsWith("Make Sure This File Is Closed and can be written to first. Then try again."));
    EXPECT_TRUE(r.written.isEmpty());
    EXPECT_TRUE(events.steps.isEmpty()) << "the check comes before step 1";
    EXPECT_EQ(filesInProject(), QStringList{"keep.txt"});
}

// In the cases, letters, digits and underscores are accepted; hyphens, the empty name, path
// separators, dot names, a drive-like colon, a question mark and a tab are refused.
TEST_F(ProjectRun, ProjectNamesThatWouldLeaveTheDirectoryAreRefusedBeforeAnything)
{
    const struct {
        const char *name;
        bool usable;
    } cases[] = {
        {"MyApp", true}, {"My_App2", true}, {"My-App_2", false}, {"", false}, {"../Escape", false}, {"sub/MyApp", false},
        {"a\\b", false}, {"..", false}, {".", false}, {"C:App", false}, {"What?", false}, {"tab\tname", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // An empty problem text means the name is usable.
        EXPECT_EQ(ProjectNameProblem(QString::fromUtf8(c.name)).isEmpty(), c.usable);
    }
    settings.projectName = "../Escape";
    Recorder events;
    const GenerationResult r = run(events);
    EXPECT_EQ(r.outcome, GenerationOutcome::Refused);
    EXPECT_EQ(r.message, ProjectNameProblem("../Escape"));
    EXPECT_TRUE(r.written.isEmpty());
    EXPECT_TRUE(events.steps.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(out.filePath("Escape.vbp")));
    // A refused name stops the run before even the project directory is created.
    EXPECT_FALSE(QFileInfo::exists(settings.directory));
}

TEST_F(ProjectRun, AnExecutableInUseIsNamedAsSuch)
{
    // A directory with the executable's name stands in for a locked program file, since it cannot
    // be opened for writing.
    ASSERT_TRUE(QDir().mkpath(project("MyApp.exe")));   // a directory in its place cannot be opened
    Recorder events;
    const GenerationResult r = run(events);
    EXPECT_EQ(r.outcome, GenerationOutcome::Unwritable);
    // The message adds a hint that the program file is probably running.
    EXPECT_TRUE(r.message.contains("\n\nYou are probably running this executable program file. \n\n")) << r.message.toStdString();
}

TEST(ProjectResources, IconFormResourceAndPicturesAreValidImages)
{
    const QString dir = VbProjectResourceDir();
    const QByteArray ico = bytesOf(dir + "/POINT06.ICO");
    // The shipped icon must be longer than a bare header and start with the bytes of an icon file.
    ASSERT_GT(ico.size(), 22);
    EXPECT_EQ(ico.left(4), QByteArray("\0\0\1\0", 4)) << "an icon file";
    QImageReader icon(dir + "/POINT06.ICO");
    // The icon holds two images, and the first one read is 32 by 32 pixels.
    EXPECT_EQ(icon.imageCount(), 2);
    const QImage image = icon.read();
    EXPECT_EQ(image.size(), QSize(32, 32)) << icon.errorString().toStdString();

    // The form's Icon property: size + 8, "lt\0\0", size, the icon file.
    const QByteArray frx = bytesOf(dir + "/frmMain.frx");
    // Reads four bytes at the given offset as an unsigned little-endian number.
    auto u32 = [&](int at) { return quint32(uchar(frx[at])) | quint32(uchar(frx[at + 1])) << 8 |
                                    quint32(uchar(frx[at + 2])) << 16 | quint32(uchar(frx[at + 3])) << 24; };
    // For example, with a 1000-byte icon the resource is 1012 bytes: 1008 at offset 0, then the
    // four tag bytes, then 1000 at offset 8, then the icon itself from offset 12.
    ASSERT_EQ(frx.size(), ico.size() + 12);
    EXPECT_EQ(u32(0), quint32(ico.size() + 8));
    EXPECT_EQ(frx.mid(4, 4), QByteArray("lt\0\0", 4));
    EXPECT_EQ(u32(8), quint32(ico.size()));
    EXPECT_EQ(frx.mid(12), ico);

    // Each bitmap must be recognised as BMP and decode to a non-null image.
    for (const char *name : {"Pass.bmp", "Fail.bmp", "EmptyCheckBox.bmp"}) {
        QImageReader r(dir + "/Graphics/" + name);
        EXPECT_EQ(r.format(), "bmp") << name;
        EXPECT_FALSE(r.read().isNull()) << name;
    }
    // Each GIF must report animation and yield at least four frames, counted by reading until a
    // null image comes back.
    for (const char *name : {"analyzing_computer_tv_head_md_wht.gif", "gear3_w.gif", "tn_comp10.gif", "Dragon-04.gif"}) {
        QImageReader r(dir + "/Graphics/" + name);
        EXPECT_TRUE(r.supportsAnimation()) << name;
        int frames = 0;
        while (!r.read().isNull()) ++frames;
        EXPECT_GE(frames, 4) << name;
    }
}

namespace {

// Names of the procedures of a module, in order.
QStringList procedures(const QString &module)
{
    QStringList names;
    // Matches a procedure head at a line start, with an optional Public or Private, and takes the
    // name only when "(" follows it directly; MultilineOption lets "^" match after every line
    // break.
    static const QRegularExpression head(QStringLiteral("^(?:Public |Private )?(?:Sub|Function) +(\\w+)\\("),
                                         QRegularExpression::MultilineOption);
    for (auto it = head.globalMatch(module); it.hasNext();) names << it.next().captured(1);
    return names;
}

} // namespace

// Checks the print module and the general module as text, without writing any project.
TEST(ProjectModule, ModulesHoldTheirRoutinesOnceEachInOrder)
{
    VbProjectSettings settings;
    settings.projectName = "P";
    VbConnectionInfo info;
    info.dataSourceEntry = "Shop";
    const QString print = VBPrintGridModule();
    const QString general = VBModule1(settings, {}, info);
    EXPECT_TRUE(print.startsWith("    Attribute VB_Name = basPrintGrid\r\nPrivate Declare Function GetDeviceCaps Lib \"gdi32\""));
    // Each device-capability constant is declared on a line of its own.
    for (const char *c : {"HORZRES = 8", "VERTRES = 10", "LOGPIXELSX = 88", "LOGPIXELSY = 90", "PHYSICALWIDTH = 110",
                          "PHYSICALHEIGHT = 111", "PHYSICALOFFSETX = 112", "PHYSICALOFFSETY = 113"})
        EXPECT_TRUE(print.contains(QStringLiteral("Private Const ") + c + "\r\n")) << c;
    EXPECT_TRUE(print.contains("    MsgBox \"Error: \" & Err.Number & \" \" & Err.Description\r\n"));
    EXPECT_TRUE(print.contains("\"GetDeviceCaps Returned the Following:\""));
    const QStringList printed = procedures(print);
    const QStringList order = {"GetPrinterDeviceCaps", "GetPrinterDeviceCapsInfo", "PrintGrid", "PrintTitle", "PrintText",
                               "PrintTextWrappedWithLineFeeds", "GetRowPrintHeight", "PrintColumn", "SetColumnWidths",
                               "BuildPrintArrayFromStringWithCount"};
    // Only the start of the print module's procedure list is fixed, so procedures may follow the
    // listed ones.
    EXPECT_EQ(printed.mid(0, order.size()), order);
    // The general module's procedure list is fixed exactly, both in names and in order.
    EXPECT_EQ(procedures(general), QStringList({"CloseDb", "CenterForm", "SendDataToFile", "OpenFile", "OpenDb",
                                                "ConnectionSetting", "OdbcValue", "LaunchBrowser", "StringReplace", "Pad",
                                                "PutTicksIn", "NumberList", "PutSpacesInLabels", "PrintWrapText"}));
    for (const QString &module : {print, general}) {
        const QStringList names = procedures(module);
        // A name occurring twice would make the set smaller than the list.
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << "procedure names are unique";
        // Any line feed not preceded by a carriage return fails this check.
        EXPECT_FALSE(module.contains(QRegularExpression("[^\r]\n"))) << "CR LF only";
        // Each line, split on CR LF, is at most 1023 characters long.
        for (const QString &line : module.split("\r\n")) EXPECT_LE(line.size(), 1023) << line.toStdString();
        // Every procedure head needs a matching End line; "$" in multiline mode matches before
        // each line feed, so an End line still ends in "\r" there.
        EXPECT_EQ(module.count(QRegularExpression("^(Public |Private )?(Sub|Function) ", QRegularExpression::MultilineOption)),
                  module.count(QRegularExpression("^End (Sub|Function)\r$", QRegularExpression::MultilineOption)));
    }
}

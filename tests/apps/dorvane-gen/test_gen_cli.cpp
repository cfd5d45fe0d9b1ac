// dorvane-gen as a user runs it: the built program in a process of its own with a private data
// directory. Its text must be what the VB menu produces for the same table (the same generators
// on the table description it leaves in the store), its exit status must say what went wrong.
#include "apps/dorvane-gen/GenCommand.h"
#include "main/codegen/DatabaseRules.h"
#include "main/codegen/FormFields.h"
#include "main/codegen/project/VbProject.h"
#include "main/codegen/routines/VbRoutines.h"
#include "main/sources/Schema.h"
#include "main/store/ErrorReport.h"
#include "main/store/InternalDb.h"
#include "main/sources/Connections.h"
#include "main/sources/CurrentSource.h"
#include "main/sources/RegisteredDatabases.h"
#include "main/sources/TableRules.h"
#include "main/web/AspLocations.h"
#include "main/web/AspRun.h"

#include "GenProcess.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace dv;
using namespace dv::codegen;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using gentest::kProgram;
using gentest::Outcome;

OpenDbHooks quietHooks()
{
    OpenDbHooks h;
    h.message = [](const QString &) {};
    h.standardError = [](const db::Error &, bool) {};
    h.login = [](const QString &) -> std::optional<Credentials> { return std::nullopt; };
    return h;
}

void makeSqliteFile(const QString &path, const QStringList &statements)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    for (const QString &s : statements) {
        char *err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
    }
    sqlite3_close(db);
}

// Every test gets a data directory of its own, shared by the program it runs and by the
// in-process look at the store afterwards.
class GenCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QFile::exists(kProgram)) << kProgram.toStdString();
        oldHome = qgetenv("DORVANE_HOME");
        qputenv("DORVANE_HOME", home.path().toLocal8Bit());
        credentialCache().clear();
    }
    void TearDown() override
    {
        if (oldHome.isEmpty()) qunsetenv("DORVANE_HOME");
        else qputenv("DORVANE_HOME", oldHome);
    }

    Outcome run(const QStringList &args) { return gentest::RunDorvaneGen(home.path(), args); }

    // Registers a new SQLite file under a name in the store's Databases table.
    QString registerFile(const QString &name, const QStringList &statements)
    {
        const QString path = home.filePath(name + QStringLiteral(".sqlite"));
        makeSqliteFile(path, statements);
        AddDatabaseRow(name, path);
        return path;
    }

    // What the VB menu item produces for the table with the form fields now in the store.
    QString menuText(const QString &sourceName, const QString &table, RoutineKind kind, CasePreference pref)
    {
        const std::optional<CurrentSource> source = FindDataSource(LoadDataSourceRegistry().entries, sourceName);
        if (!source) return QStringLiteral("<no source>");
        auto conn = OpenDataSource(*source, quietHooks());
        if (!conn) return QStringLiteral("<not opened>");
        UserSource user(*conn, source->kind, source->name, {});
        const QString text = RoutineText(kind, LoadTableDescription(user, table), {pref, source->kind});
        CloseDb(conn);
        return text;
    }

    QTemporaryDir home;
    QByteArray oldHome;
};

} // namespace

TEST_F(GenCommand, PrintsWhatTheMenuMakesAndLeavesTheFormFieldsInTheStore)
{
    const struct {
        const char *kind;
        RoutineKind item;
        const char *table;      // as given on the command line
        const char *listed;     // as the table list shows it
    } cases[] = {
        {"select", RoutineKind::Select, "Customers", "Customers"},
        {"insert", RoutineKind::Insert, "Customers", "Customers"},
        {"update", RoutineKind::Update, "Products", "Products"},
        {"insertupdate", RoutineKind::InsertUpdate, "Orders", "Orders"},
        {"fillgrid", RoutineKind::FillGrid, "Suppliers", "Suppliers"},
        {"insert", RoutineKind::Insert, "order details", "\"Order Details\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.table);
        const Outcome r = run({"routine", c.kind, "--source", "Sample", "--table", c.table});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        EXPECT_FALSE(r.out.isEmpty());
        EXPECT_EQ(r.out, menuText("Sample", c.listed, c.item, CasePreference::None));
        EXPECT_FALSE(r.out.contains(QRegularExpression("[^\r]\n"))) << "every line ends in CR LF";
    }

    // The form fields were created with the default rules, the lookup found through the
    // source's table list.
    const QList<FormFieldRow> rows = ListFormFields("Sample", "Customers");
    ASSERT_EQ(rows.size(), 13);
    EXPECT_EQ(rows[6].field, "RegionID");
    EXPECT_EQ(rows[6].values.lookupTable, "Region");
    EXPECT_EQ(rows[6].values.lookupField, "RegionName");
}

// Every kind of the list the VB menu is built from is a word the command takes, and the usage
// text names them all in the menu's order.
TEST(GenCommandWords, EveryRoutineKindOfTheMenuIsAWordOfTheCommand)
{
    for (const RoutineKindRow &row : kRoutineKinds) {
        SCOPED_TRACE(row.word);
        const auto parsed = cli::ParseRoutineArguments({row.word, "--source", "Sample", "--table", "Customers"});
        const cli::RoutineRequest *request = std::get_if<cli::RoutineRequest>(&parsed);
        ASSERT_NE(request, nullptr) << std::get<QString>(parsed).toStdString();
        EXPECT_EQ(request->kind, row.kind);
        EXPECT_EQ(request->source, "Sample");
        EXPECT_EQ(request->table, "Customers");
    }
    const auto unknown = cli::ParseRoutineArguments({"Select", "--source", "Sample", "--table", "Customers"});
    ASSERT_TRUE(std::holds_alternative<QString>(unknown));
    EXPECT_EQ(std::get<QString>(unknown), "unknown routine kind \"Select\"");
    EXPECT_TRUE(cli::UsageText().contains(
        "  KIND: select, insert, update, insertupdate, fillgrid or selectbydescription.\n"
        "Usage: dorvane-gen vb "))
        << cli::UsageText().toStdString();
}

TEST_F(GenCommand, SelectAndInsertTextOfTheSampleCustomers)
{
    const Outcome select = run({"routine", "select", "--source", "Sample", "--table", "Customers"});
    ASSERT_EQ(select.status, 0) << select.err.toStdString();
    const QString &s = select.out;
    EXPECT_TRUE(s.startsWith("    IF gErrorTrapOn Then\r\n        On Error GoTo ErrorTrap\r\n    End If\r\n"))
        << s.toStdString();
    for (const char *line : {
             "    Dim strSQL As String\r\n",
             "        strSQL = strSQL & \"FROM Customers a, Region b \"\r\n",
             "        strSQL = strSQL & \"WHERE CustomerID = \" & frmCustomers.mlngCustomerID & \" AND \"\r\n",
             "            txtCompanyName = \"\" & gRS(\"CompanyName\")\r\n",
             "            txtRegionID = \"\" & gRS(\"RegionID\")\r\n",
             "        gRS.Close\r\n",
         })
        EXPECT_TRUE(s.contains(QString::fromLatin1(line))) << line << "\n" << s.toStdString();
    // Select is without the combo fills.
    EXPECT_FALSE(s.contains("AddItem"));

    const Outcome insert = run({"routine", "insert", "--source", "Sample", "--table", "Customers"});
    ASSERT_EQ(insert.status, 0) << insert.err.toStdString();
    const QString &i = insert.out;
    for (const char *line : {
             "    strCompanyName = IIf(Trim(txtCompanyName) = \"\", \"Null\", \"'\" & Pad(Trim(txtCompanyName)) & \"'\") \r\n",
             "    strRegionID = IIf(Trim(cboRegionName.ItemData(cboRegionName.ListIndex)) = \"\", \"Null\", "
             "Trim(cboRegionName.ItemData(cboRegionName.ListIndex))) \r\n",
             "    strDateTimeCreated = \"'\" & Now() & \"'\" \r\n",
             "    strSQL = strSQL & \"VALUES (\"\r\n",
         })
        EXPECT_TRUE(i.contains(QString::fromLatin1(line))) << line << "\n" << i.toStdString();
    EXPECT_TRUE(i.contains("    strSQL = \"INSERT INTO Customers (")) << i.toStdString();
    // The prep lines, a line break, then the insert lines.
    EXPECT_TRUE(i.contains(" \r\n\r\n    strSQL = \"INSERT INTO")) << i.toStdString();
}

TEST_F(GenCommand, CaseOptionChangesNamesInTheText)
{
    const Outcome normal = run({"routine", "insert", "--source", "Sample", "--table", "Customers", "--case", "normal"});
    const Outcome upper = run({"routine", "insert", "--source", "Sample", "--table", "Customers", "--case", "upper"});
    const Outcome lower = run({"routine", "insert", "--source=Sample", "--table=Customers", "--case=lower"});
    ASSERT_EQ(normal.status, 0) << normal.err.toStdString();
    ASSERT_EQ(upper.status, 0) << upper.err.toStdString();
    ASSERT_EQ(lower.status, 0) << lower.err.toStdString();
    EXPECT_TRUE(normal.out.contains("strCompanyName = IIf(Trim(txtCompanyName)"));
    EXPECT_TRUE(upper.out.contains("strCOMPANYNAME = IIf(Trim(txtCOMPANYNAME)")) << upper.out.toStdString();
    EXPECT_TRUE(upper.out.contains("INSERT INTO CUSTOMERS (")) << upper.out.toStdString();
    EXPECT_TRUE(lower.out.contains("strcompanyname = IIf(Trim(txtcompanyname)")) << lower.out.toStdString();
    EXPECT_EQ(upper.out, menuText("Sample", "CUSTOMERS", RoutineKind::Insert, CasePreference::Upper));
}

TEST_F(GenCommand, BadUsageExitsTwoWithTheUsageText)
{
    const QList<QStringList> cases = {
        {},
        {"frobnicate"},
        {"routine"},
        {"routine", "delete", "--source", "Sample", "--table", "Customers"},
        {"routine", "select", "--source", "Sample"},
        {"routine", "select", "--table", "Customers"},
        {"routine", "select", "--source", "Sample", "--table"},
        {"routine", "select", "--source", "Sample", "--table", "Customers", "--case", "title"},
        {"routine", "select", "--source", "Sample", "--table", "Customers", "--verbose"},
        {"routine", "select", "insert", "--source", "Sample", "--table", "Customers"},
    };
    for (const QStringList &args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.startsWith("dorvane-gen: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("Usage: dorvane-gen routine KIND")) << r.err.toStdString();
    }
    // Bad usage is found before the store is touched.
    EXPECT_FALSE(QFile::exists(home.filePath("Dorvane.mdb")));

    // A table the source does not have cannot be read, like a source that cannot be opened:
    // said by name, nothing printed.
    const Outcome r = run({"routine", "select", "--source", "Sample", "--table", "NoSuchTable"});
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("has no table named NoSuchTable")) << r.err.toStdString();
}

TEST_F(GenCommand, SourcesThatCannotBeOpenedExitThree)
{
    { auto store = OpenInternalDb(); }
    const QString gone = home.filePath("gone.sqlite");
    AddDatabaseRow("Gone", gone);

    const Outcome unknown = run({"routine", "select", "--source", "No Such Source", "--table", "Customers"});
    EXPECT_EQ(unknown.status, 3);
    EXPECT_TRUE(unknown.out.isEmpty());
    EXPECT_TRUE(unknown.err.contains("no data source named \"No Such Source\"")) << unknown.err.toStdString();

    const Outcome missing = run({"routine", "select", "--source", "Gone", "--table", "Customers"});
    EXPECT_EQ(missing.status, 3);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_EQ(missing.err, "Could not find database file: " + gone + "\n");
    EXPECT_FALSE(QFile::exists(gone)) << "opening never creates the missing file";
}

TEST_F(GenCommand, ReservedColumnNameExitsOneBeforeAnyFormFieldIsWritten)
{
    { auto store = OpenInternalDb(); }
    registerFile("Shop", {
                             "CREATE TABLE Shift (ShiftID INTEGER PRIMARY KEY, ShiftName VARCHAR(20), "
                             "Zone VARCHAR(10), Password VARCHAR(10))",
                             "CREATE TABLE Color (ColorID INTEGER PRIMARY KEY, Color VARCHAR(20))",
                         });
    for (const char *kind : {"select", "insert", "update", "insertupdate", "fillgrid"}) {
        SCOPED_TRACE(kind);
        const Outcome r = run({"routine", kind, "--source", "Shop", "--table", "Shift"});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        // The first reserved column only.
        EXPECT_EQ(r.err, ReservedColumnMessage("Zone", "Shift") + "\n");
    }
    EXPECT_TRUE(ListFormFields("Shop", "Shift").isEmpty());

    // Select By Description is not verified, as on the menu; a table shaped like Color passes.
    const Outcome byDescription = run({"routine", "selectbydescription", "--source", "Shop", "--table", "Color"});
    ASSERT_EQ(byDescription.status, 0) << byDescription.err.toStdString();
    EXPECT_TRUE(byDescription.out.startsWith("Function  GetColorID(strDescFieldValue)\r\n"))
        << byDescription.out.toStdString();
    EXPECT_EQ(byDescription.out, menuText("Shop", "Color", RoutineKind::SelectByDescription, CasePreference::None));

    // The sample's own Employees table keeps its password in UserPassword, which passes.
    const Outcome employees = run({"routine", "update", "--source", "Sample", "--table", "Employees"});
    EXPECT_EQ(employees.status, 0) << employees.err.toStdString();
    EXPECT_TRUE(employees.out.contains("UserPassword")) << employees.out.toStdString();
}

TEST_F(GenCommand, ProgramLinksNoWidgetsOrGui)
{
    QProcess ldd;
    ldd.start("ldd", {kProgram});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    const QString libs = QString::fromUtf8(ldd.readAllStandardOutput());
    EXPECT_TRUE(libs.contains("libQt6Core")) << libs.toStdString();
    EXPECT_FALSE(libs.contains("libQt6Widgets")) << libs.toStdString();
    EXPECT_FALSE(libs.contains("libQt6Gui")) << libs.toStdString();
}

// A DSN: without saved credentials the refused login ends the run (no dialog to ask); with the
// user and password saved in the store it opens and generates for PostgreSQL.
TEST_F(GenCommand, DsnOpensWithSavedCredentialsOnlyAndARefusedLoginExitsThree)
{
    { auto store = OpenInternalDb(); }
    const QString table = QStringLiteral("GenWidget%1").arg(QCoreApplication::applicationPid());
    db::Connection pg;
    pg.setConnectionString(QStringLiteral("DSN=dv_pg;UID=dorvane;PWD=dorvane_pw"));
    pg.open();
    pg.execute(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(table));
    pg.execute(QStringLiteral("CREATE TABLE \"%1\" (\"%1ID\" INTEGER PRIMARY KEY, \"WidgetName\" VARCHAR(40), "
                              "\"Price\" NUMERIC(10,2), \"DateTimeCreated\" TIMESTAMP)")
                   .arg(table));

    const Outcome refused = run({"routine", "insert", "--source", "dv_pg", "--table", table});
    EXPECT_EQ(refused.status, 3);
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_TRUE(refused.err.contains("The login to dv_pg was refused")) << refused.err.toStdString();

    SaveCredentials("dv_pg", "dorvane", "dorvane_pw");
    const Outcome saved = run({"routine", "insert", "--source", "dv_pg", "--table", table});
    EXPECT_EQ(saved.status, 0) << saved.err.toStdString();
    EXPECT_TRUE(saved.out.contains("    strWidgetName = IIf(Trim(txtWidgetName) = \"\", \"Null\", \"'\" & "
                                   "Pad(Trim(txtWidgetName)) & \"'\") \r\n"))
        << saved.out.toStdString();
    EXPECT_TRUE(saved.out.contains("    strPrice = IIf(Trim(txtPrice) = \"\", \"Null\", Str(Val(Trim(txtPrice)))) \r\n"));
    // Listed (and so filed in the store) in PostgreSQL's quotes: the name is in mixed case.
    EXPECT_EQ(saved.out, menuText("dv_pg", "\"" + table + "\"", RoutineKind::Insert, CasePreference::None));

    pg.execute(QStringLiteral("DROP TABLE \"%1\"").arg(table));
    pg.close();
}

// ---------------------------------------------------------------- dorvane-gen vb

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList projectFiles(const QString &dir) { return QDir(dir).entryList(QDir::Files, QDir::Name); }

class SilentEvents : public GenerationEvents {
public:
    void stepStarted(GenerationStep) override {}
    void stepFinished(GenerationStep, bool) override {}
    void summary(const QString &, bool) override {}
    bool cancelRequested() override { return false; }
};

} // namespace

TEST_F(GenCommand, VbWritesTheSameProjectAsTheGeneratorRunInProcess)
{
    const QString dir = home.filePath("out/My App");
    const Outcome r = run({"vb", "--source", "Sample", "--tables", "Customers,order details,Products", "--project",
                           "My App", "--dir", dir, "--measure-widths"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    const QStringList files = projectFiles(dir);
    EXPECT_TRUE(files.contains("MyApp.vbp")) << "blanks removed from the project name";
    for (const char *name : {"frmOrderDetails.frm", "frmEditOrderDetails.frm", "frmSelectOrderDetails.frm",
                             "frmAbout.frm", "basModule1.bas", "basPrintGrid.bas", "POINT06.ICO", "frmMain.frx"})
        EXPECT_TRUE(files.contains(name)) << name;
    EXPECT_TRUE(r.out.startsWith("Verifying Table: Customers adheres to required \"Database Rules\"\n"
                                 "Verifying Table: Order Details adheres to required \"Database Rules\"\n"
                                 "Verifying Table: Products adheres to required \"Database Rules\"\n"
                                 "Refresh Fields for: Customers\nRefresh Fields for: Order Details\n"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QDir(dir).filePath("frmMain.frm") + "\n"));
    EXPECT_TRUE(fileBytes(QDir(dir).filePath("frmMain.frm")).contains("      Begin VB.Menu mnuOrderDetails\r\n"
                                                                      "         Caption = \"Order Details\"\r\n"));

    // The same choice made in-process, as the dialog makes it, gives byte-identical files.
    const std::optional<CurrentSource> source = FindDataSource(LoadDataSourceRegistry().entries, "Sample");
    ASSERT_TRUE(source);
    auto conn = OpenDataSource(*source, quietHooks());
    ASSERT_TRUE(conn);
    UserSource user(*conn, source->kind, source->name, ReadTableNames(*conn, source->kind));
    VbProjectSettings settings;
    settings.projectName = "MyApp";
    settings.directory = home.filePath("inprocess");
    settings.tables = {"Customers", "\"Order Details\"", "Products"};
    settings.widths = WidthOptions{4000, false};
    settings.forms.routine = RoutineOptions{CasePreference::None, source->kind};
    VbConnectionInfo info;
    info.dataSourceEntry = "Sample";
    SilentEvents events;
    ASSERT_EQ(WriteVbProject(user, settings, info, DesignTextWidth(), events).outcome, GenerationOutcome::Written);
    CloseDb(conn);
    ASSERT_EQ(projectFiles(settings.directory), files);
    for (const QString &name : files)
        EXPECT_EQ(fileBytes(QDir(settings.directory).filePath(name)), fileBytes(QDir(dir).filePath(name)))
            << name.toStdString();

    // Without the About form, upper case: no About file, menu or project line.
    const QString upperDir = home.filePath("upper");
    const Outcome u = run({"vb", "--source=Sample", "--tables=Customers", "--project=Up", "--dir=" + upperDir,
                           "--no-about", "--case=upper", "--default-width", "3000"});
    ASSERT_EQ(u.status, 0) << u.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(upperDir).filePath("frmAbout.frm")));
    const QByteArray vbp = fileBytes(QDir(upperDir).filePath("Up.vbp"));
    EXPECT_FALSE(vbp.contains("frmAbout"));
    EXPECT_TRUE(vbp.contains("Form=frmCUSTOMERS.frm\r\n")) << vbp.constData();
}

TEST_F(GenCommand, VbStopsOnAReservedColumnBeforeAnyFileIsWritten)
{
    { auto store = OpenInternalDb(); }
    registerFile("Shop", {"CREATE TABLE Color (ColorID INTEGER PRIMARY KEY, Color VARCHAR(20))",
                          "CREATE TABLE Shift (ShiftID INTEGER PRIMARY KEY, ShiftName VARCHAR(20), Zone VARCHAR(10))"});
    const QString dir = home.filePath("shop");
    const Outcome r = run({"vb", "--source", "Shop", "--tables", "Color,Shift", "--project", "Shop", "--dir", dir});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, ReservedColumnMessage("Zone", "Shift") + "\n");
    EXPECT_TRUE(projectFiles(dir).isEmpty());
}

TEST_F(GenCommand, VbBadUsageUnknownSourceAndUnwritableDirectory)
{
    const QList<QStringList> usage = {
        {"vb"},
        {"vb", "--tables", "Customers", "--project", "P", "--dir", "d"},
        {"vb", "--source", "Sample", "--project", "P", "--dir", "d"},
        {"vb", "--source", "Sample", "--tables", "Customers", "--dir", "d"},
        {"vb", "--source", "Sample", "--tables", "Customers", "--project", "P"},
        {"vb", "--source", "Sample", "--tables", "Customers,,Products", "--project", "P", "--dir", "d"},
        {"vb", "--source", "Sample", "--tables", "Customers", "--project", "P", "--dir", "d", "--default-width", "wide"},
        {"vb", "--source", "Sample", "--tables", "Customers", "--project", "P", "--dir", "d", "--no-about=1"},
        {"vb", "--source", "Sample", "--tables", "Customers", "--project", "P", "--dir", "d", "--dir", "e"},
        // The name names files in the directory: no way out of it.
        {"vb", "--source", "Sample", "--tables", "Customers", "--project", "../Up", "--dir", "d"},
        {"vb", "--source", "Sample", "--tables", "Customers", "--project", "a\\b", "--dir", "d"},
        {"vb", "--source", "Sample", "--tables", "Customers", "--project", "..", "--dir", "d"},
        // Visual Basic refuses a project that is not named by an identifier or repeats a module's name.
        {"vb", "--source", "Sample", "--tables", "Customers", "--project", "1abc", "--dir", "d"},
        {"vb", "--source", "Sample", "--tables", "Customers", "--project", "my-app", "--dir", "d"},
        {"vb", "--source", "Sample", "--tables", "Customers", "--project", "Sub", "--dir", "d"},
        {"vb", "--source", "Sample", "--tables", "Customers", "--project", "frmMain", "--dir", "d"},
        {"vb", "--source", "Sample", "--tables", "Customers", "--project", "basModule1", "--dir", "d"},
    };
    for (const QStringList &args : usage) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains("Usage: dorvane-gen vb --source NAME")) << r.err.toStdString();
    }
    const Outcome table = run({"vb", "--source", "Sample", "--tables", "Customers,Nope", "--project", "P", "--dir",
                               home.filePath("p")});
    EXPECT_EQ(table.status, 3);
    EXPECT_TRUE(table.err.contains("has no table named Nope")) << table.err.toStdString();

    const Outcome unknown = run({"vb", "--source", "Nowhere", "--tables", "T", "--project", "P", "--dir", "d"});
    EXPECT_EQ(unknown.status, 3);

    // A file where a directory level should be: the directory cannot be made.
    QFile blocker(home.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Outcome unwritable = run({"vb", "--source", "Sample", "--tables", "Customers", "--project", "P", "--dir",
                                    home.filePath("blocker/p")});
    EXPECT_EQ(unwritable.status, 4);
    EXPECT_TRUE(unwritable.err.startsWith("Unable to write to file: \n\n")) << unwritable.err.toStdString();
}

// A registered Access file (read-only through mdbtools) gives a whole project; the data
// directory, which holds the store, keys and vault, is refused as a project directory with
// exit status 2 and every file in it stays.
TEST_F(GenCommand, VbFromAnAccessFileAndNeverIntoTheDataDirectory)
{
    const QString fixture = QStringLiteral(DORVANE_SOURCE_ROOT "/tests/platform/dataaccess/fixtures/node-adodb.mdb");
    if (!QFileInfo::exists(fixture)) GTEST_SKIP() << "no Access fixture in the tree";
    { auto store = OpenInternalDb(); }
    const QString file = home.filePath("people.mdb");
    ASSERT_TRUE(QFile::copy(fixture, file));
    AddDatabaseRow("People", file);
    const QString dir = home.filePath("people");
    const Outcome r = run({"vb", "--source", "People", "--tables", "Users", "--project", "People", "--dir", dir,
                           "--measure-widths"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("keeps the default widths")) << r.out.toStdString();
    for (const char *name : {"People.vbp", "frmUsers.frm", "frmEditUsers.frm", "frmSelectUsers.frm", "basModule1.bas"})
        EXPECT_TRUE(QFileInfo::exists(QDir(dir).filePath(name))) << name;

    for (const char *name : {"credentials.key", "PasswordVault.txt", "old.frm"}) {
        QFile f(home.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    const QStringList before = projectFiles(home.path());
    const Outcome refused = run({"vb", "--source", "People", "--tables", "Users", "--project", "People", "--dir",
                                 home.path()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.contains("is Dorvane's data directory")) << refused.err.toStdString();
    EXPECT_EQ(projectFiles(home.path()), before);
    EXPECT_TRUE(refused.out.isEmpty()) << refused.out.toStdString();
}

// The user's own files beside a generated project (named like generated ones) stay, and the run
// says so; what an earlier generation wrote and listed goes when it is not written again.
TEST_F(GenCommand, VbKeepsTheUsersOwnFilesBesideAProject)
{
    const QString dir = home.filePath("shop");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QStringList mine = {"Module9.bas", "old.frm", "Other.vbp"};
    for (const QString &name : mine) {
        QFile f(QDir(dir).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's own " + name.toUtf8());
    }
    const Outcome first = run({"vb", "--source", "Sample", "--tables", "Customers,Products", "--project", "Shop",
                               "--dir", dir});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    const Outcome second = run({"vb", "--source", "Sample", "--tables", "Customers", "--project", "Shop", "--dir", dir});
    ASSERT_EQ(second.status, 0) << second.err.toStdString();
    for (const Outcome &r : {first, second})
        for (const QString &name : mine) {
            EXPECT_TRUE(r.out.contains("Kept file: " + QDir(dir).filePath(name) + " (not written by an earlier generation)\n"))
                << r.out.toStdString();
            EXPECT_FALSE(r.out.contains("Removed old file: " + QDir(dir).filePath(name))) << r.out.toStdString();
        }
    for (const QString &name : mine)
        EXPECT_EQ(fileBytes(QDir(dir).filePath(name)), "the user's own " + name.toUtf8()) << name.toStdString();
    // The forms of the table left out went: the first run had written them.
    for (const char *gone : {"frmProducts.frm", "frmEditProducts.frm", "frmSelectProducts.frm"}) {
        EXPECT_FALSE(QFileInfo::exists(QDir(dir).filePath(gone))) << gone;
        EXPECT_TRUE(second.out.contains("Removed old file: " + QDir(dir).filePath(gone) + "\n")) << gone;
    }
    EXPECT_TRUE(QFileInfo::exists(QDir(dir).filePath("frmCustomers.frm")));
}

// No generator writes into the data directory (store, keys, vault) or the directory the
// programs are installed in; each refuses with status 2 and leaves the directory as it was.
TEST_F(GenCommand, NoGeneratorWritesIntoTheDataOrProgramDirectory)
{
    { auto store = OpenInternalDb(); }
    const QString programs = QStringLiteral(DORVANE_BIN_DIR);
    const struct {
        QString dir;
        const char *what;
    } dirs[] = {{home.path(), "is Dorvane's data directory"}, {programs, "is the directory the programs are installed in"}};
    for (const auto &d : dirs) {
        const QStringList before = QDir(d.dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const QList<QStringList> commands = {
            {"vb", "--source", "Sample", "--tables", "Customers", "--project", "Shop", "--dir", d.dir},
            {"asp", "--source", "Sample", "--tables", "Customers", "--project", "Shop", "--root", "/", "--dir", d.dir},
            {"html", "--source", "Sample", "--table", "Customers", "--dir", d.dir},
        };
        for (const QStringList &args : commands) {
            SCOPED_TRACE(args.join(' ').toStdString());
            const Outcome r = run(args);
            EXPECT_EQ(r.status, 2);
            EXPECT_TRUE(r.err.startsWith("The directory " + d.dir + " " + d.what)) << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        }
        EXPECT_EQ(QDir(d.dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }
}

namespace {
class SilentAspEvents : public web::AspRunEvents {
public:
    void stepFinished(web::AspStep, bool) override {}
    void summary(const QString &) override {}
    bool cancelRequested() override { return false; }
};
} // namespace

TEST_F(GenCommand, AspWritesTheSameFilesAsTheGeneratorRunInProcess)
{
    const QString root = home.filePath("www");
    const QString dir = home.filePath("www/Apps/Shop");
    const Outcome r = run({"asp", "--source", "Sample", "--tables", "Customers,order details,Products", "--project",
                           "Shop App", "--root", root + "/", "--dir", dir});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList files = projectFiles(dir);
    EXPECT_EQ(files, QStringList({"Customers.asp", "CustomersEdit.asp", "CustomersSave.asp", "OrderDetails.asp",
                                  "OrderDetailsEdit.asp", "OrderDetailsSave.asp", "Products.asp", "ProductsEdit.asp",
                                  "ProductsSave.asp", "main.html"}));
    EXPECT_TRUE(r.out.contains(QDir(dir).filePath("main.html") + "\n")) << r.out.toStdString();
    // The sample database is a file: its path climbs from the root to the data directory.
    const std::optional<CurrentSource> source = FindDataSource(LoadDataSourceRegistry().entries, "Sample");
    ASSERT_TRUE(source);
    const QString db = web::DatabasePathInAspCode(source->dsnOrFile, root)->db;
    EXPECT_TRUE(fileBytes(QDir(dir).filePath("Customers.asp"))
                    .contains("gDb.Open \"Driver={SQLite3 ODBC Driver};Database=\" & APPL_PHYSICAL_PATH & \"" +
                              db.toUtf8() + ";\"\r\n"));

    // The same choice made in-process, as the dialog makes it, gives byte-identical files.
    auto conn = OpenDataSource(*source, quietHooks());
    ASSERT_TRUE(conn);
    const QStringList listed = ReadTableNames(*conn, source->kind);
    UserSource user(*conn, source->kind, source->name, listed);
    web::AspRunSettings settings;
    settings.projectName = "Shop App";
    settings.rootDirectory = root;
    settings.projectDirectory = home.filePath("www/inprocess");
    settings.tables = {"Customers", "\"Order Details\"", "Products"};
    settings.allTables = VisibleTables(listed, TableFilter({}, {}), false, source->kind, false, false);
    settings.options.routine = RoutineOptions{CasePreference::None, source->kind};
    settings.options.connection = {source->kind, "Sample", db, true, {}, {}};
    SilentAspEvents events;
    ASSERT_EQ(int(web::WriteAspApplication(user, settings, events).outcome), int(web::AspOutcome::Written));
    CloseDb(conn);
    ASSERT_EQ(projectFiles(settings.projectDirectory), files);
    for (const QString &name : files)
        EXPECT_EQ(fileBytes(QDir(settings.projectDirectory).filePath(name)), fileBytes(QDir(dir).filePath(name)))
            << name.toStdString();
}

// A new user's first run: every table of the shipped sample database passes the rules check and
// gets its three pages; the main page links each listing page that was written.
TEST_F(GenCommand, AspGeneratesTheWholeSampleDatabase)
{
    const QString root = home.filePath("www");
    const QString dir = home.filePath("www/Sample");
    const QStringList tables = {"Region",    "Category",  "Shippers", "Suppliers",     "Products",
                                "Customers", "Employees", "Orders",   "\"Order Details\""};
    const Outcome r = run({"asp", "--source", "Sample", "--tables", tables.join(','), "--project", "Sample", "--root",
                           root, "--dir", dir});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList files = projectFiles(dir);
    EXPECT_EQ(files.size(), 1 + 3 * tables.size()) << files.join(' ').toStdString();
    const QByteArray main = fileBytes(QDir(dir).filePath("main.html"));
    for (const QString &listing : files.filter(QRegularExpression("^[A-Za-z]+(?<!Edit)(?<!Save)\\.asp$")))
        EXPECT_TRUE(main.contains("<a href=\"" + listing.toUtf8() + "\">")) << listing.toStdString();
    EXPECT_TRUE(fileBytes(QDir(dir).filePath("EmployeesEdit.asp"))
                    .contains("<tr><td align=right>User Password:</td> <td><input type=password name=\"txtUserPassword\""));
}

TEST_F(GenCommand, AspAndHtmlExitStatuses)
{
    { auto store = OpenInternalDb(); }
    registerFile("Shop", {"CREATE TABLE Shift (ShiftID INTEGER PRIMARY KEY, ShiftName VARCHAR(20), Zone VARCHAR(10))",
                          "CREATE TABLE People (PeopleID INTEGER PRIMARY KEY, \"\u0418\u043c\u044f\" VARCHAR(20))"});
    const QString root = home.filePath("www");
    const struct {
        QStringList args;
        int status;
        const char *err;   // the start of stderr
    } cases[] = {
        {{"asp", "--source", "Sample", "--tables", "Customers", "--project", "P", "--root", root, "--dir",
          home.filePath("elsewhere")},
         2, "The ASP Project Directory must be a subdirectory of the localhost root web directory\n"},
        {{"asp", "--source", "Sample", "--tables", "Customers", "--project", "P", "--root", root, "--dir",
          home.filePath("wwwx")},
         2, "The ASP Project Directory must be a subdirectory"},
        {{"asp", "--source", "Sample", "--tables", "Customers", "--project", "P", "--dir", root}, 2,
         "dorvane-gen: --root ROOT is missing"},
        {{"asp", "--source", "Sample", "--tables", "Customers", "--root", root, "--dir", root}, 2,
         "dorvane-gen: --project P is missing"},
        // An unknown table is a table that cannot be opened, for every command.
        {{"asp", "--source", "Sample", "--tables", "Nope", "--project", "P", "--root", root, "--dir", root}, 3,
         "dorvane-gen: the data source Sample has no table named Nope"},
        {{"asp", "--source", "Nowhere", "--tables", "T", "--project", "P", "--root", root, "--dir", root}, 3,
         "dorvane-gen: there is no data source named"},
        {{"asp", "--source", "Shop", "--tables", "Shift", "--project", "P", "--root", root, "--dir", root + "/rules"},
         1, "The column \"Zone\" in table: \"Shift\""},
        {{"html", "--source", "Sample", "--dir", root}, 2, "dorvane-gen: --table TABLE is missing"},
        {{"html", "--source", "Sample", "--table", "Nope", "--dir", root}, 3, "dorvane-gen: the data source Sample has no table"},
        // The HTML form refuses a name outside Windows-1252 as the ASP generator does.
        {{"html", "--source", "Shop", "--table", "People", "--dir", root + "/people"}, 1,
         "The column \"\u0418\u043c\u044f\" in table: \"People\""},
        // Any kind's quotes name the table, whatever the source's kind.
        {{"html", "--source", "Shop", "--table", "\"Shift\"", "--dir", root + "/q1"}, 0, ""},
        {{"html", "--source", "Shop", "--table", "[Shift]", "--dir", root + "/q2"}, 0, ""},
        {{"html", "--source", "Shop", "--table", "`Shift`", "--dir", root + "/q3"}, 0, ""},
        {{"routine", "selectbydescription", "--source", "Shop", "--table", "`Shift`"}, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        if (*c.err) EXPECT_TRUE(r.err.startsWith(c.err)) << r.err.toStdString();
        else EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(home.filePath("elsewhere")));
    EXPECT_TRUE(projectFiles(root + "/rules").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root + "/people/People.html"));
    for (const char *d : {"/q1", "/q2", "/q3"}) EXPECT_TRUE(QFileInfo::exists(root + d + "/Shift.html")) << d;
}

TEST_F(GenCommand, HtmlWritesTheFormIntoADirectoryItCreates)
{
    const QString dir = home.filePath("forms/new");
    const Outcome r = run({"html", "--source", "Sample", "--table", "employees", "--dir", dir});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QDir(dir).filePath("Employees.html") + "\n");
    const QByteArray page = fileBytes(QDir(dir).filePath("Employees.html"));
    EXPECT_TRUE(page.startsWith("<HTML>\r\n<HEAD>\r\n"));
    EXPECT_TRUE(page.contains("<tr><td align=right>User Password:</td> <td><input type=password name=\"UserPassword\" "
                              "size=48> </td></tr> \r\n"));
    EXPECT_TRUE(page.contains("<form action=\"Employees.asp\" method=\"post\" id=form1 name=form1>\r\n"));
    EXPECT_FALSE(page.contains("DateTimeCreated"));
}

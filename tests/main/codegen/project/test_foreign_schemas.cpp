// Whole projects from schemas nobody here designed: tables whose names clash with the project's
// own forms, menus and each other, names VB cannot hold, reserved table names, an Access file, a
// width query that fails; and a project directory full of the user's own files. Every generated
// file goes through the VB6 load checker, and the directory is listed before and after.
#include "VbLoadCheck.h"

#include "main/codegen/DatabaseRules.h"
#include "main/codegen/FormFields.h"
#include "main/codegen/project/VbProject.h"
#include "main/sources/Schema.h"
#include "main/sources/TableRules.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace dv;
using namespace dv::codegen;

// Lets gtest print QString values in failure messages as quoted text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as "<missing>", which no expected content equals.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    // A failed ASSERT here ends only this helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

// Takes the generator's events: summary lines go to top or end by their flag, standard error text
// to errors, steps are ignored, and cancelling is never asked for.
class Recorder : public GenerationEvents {
public:
    void stepStarted(GenerationStep) override {}
    void stepFinished(GenerationStep, bool) override {}
    void summary(const QString &line, bool atEnd) override { (atEnd ? end : top) << line; }
    bool cancelRequested() override { return false; }
    void standardError(const QString &text) override { errors << text; }
    QStringList top, end, errors;
};

// The long name is cut so that frmSelect + stem stays within VB's 40 characters.
const QString kLongTable = QStringLiteral("AVeryLongTableNameThatGoesOnAndOnForeverMore");

// The files of a directory with their bytes.
QMap<QString, QByteArray> listing(const QString &dir)
{
    QMap<QString, QByteArray> out;
    // Hidden and system files count, so .hidden is listed; a link is recorded by its target and
    // not read.
    for (const QFileInfo &f : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (f.fileName() != kGeneratedFileList)   // the generator's list of its files, looked at on its own
            out.insert(f.fileName(), f.isSymLink() ? QByteArray("-> ") + f.symLinkTarget().toUtf8() : bytesOf(f.filePath()));
    return out;
}

// Every generated source file through the load checker; the names VB knows the forms by must be
// unique in the project as well.
void checkLoads(const QString &dir)
{
    // VB names are collected in lower case, so two that differ only in case count as the same.
    QSet<QString> vbNames;
    // The quotes are optional, and the \r before the line's \n must be matched, since multiline $
    // stops at the \n.
    static const QRegularExpression vbName(QStringLiteral("^Attribute VB_Name = \"?(\\w+)\"?\r$"),
                                           QRegularExpression::MultilineOption);
    // The checker takes the kind of each file from its extension.
    for (const QString &name : QDir(dir).entryList({"*.frm", "*.bas", "*.vbp"}, QDir::Files)) {
        const QByteArray bytes = bytesOf(QDir(dir).filePath(name));
        const QString text = QString::fromLatin1(bytes);
        const QList<vbcheck::Violation> v = vbcheck::CheckVbFile(name, text);
        EXPECT_TRUE(v.isEmpty()) << name.toStdString() << ":\n" << vbcheck::Describe(v);
        // Only the first VB_Name of a file is checked.
        const QRegularExpressionMatch m = vbName.match(text);
        if (m.hasMatch()) {
            EXPECT_FALSE(vbNames.contains(m.captured(1).toLower())) << "two files are " << m.captured(1).toStdString();
            vbNames.insert(m.captured(1).toLower());
            // 40 characters at most, as VB allows.
            EXPECT_LE(m.captured(1).size(), 40);
            if (name.endsWith(".frm")) {
                // A form file must be named after its VB name, e.g. VB_Name frmEditColor2 in
                // frmEditColor2.frm.
                EXPECT_EQ(m.captured(1) + ".frm", name);
            }
        }
    }
    // A \n at the very start, or after anything but \r.
    static const QRegularExpression bareLf(QStringLiteral("(^|[^\r])\n"));
    // .vbw and .ini files are checked for line endings too, though the load checker does not read
    // them.
    for (const QString &name : QDir(dir).entryList({"*.frm", "*.bas", "*.vbp", "*.vbw", "*.ini"}, QDir::Files))
        EXPECT_FALSE(QString::fromLatin1(bytesOf(QDir(dir).filePath(name))).contains(bareLf))
            << name.toStdString() << " has a line ending in LF alone";
}

// Each test gets a fresh temporary home and output directory, a SQLite file with the tables below,
// and settings aimed at out/project.
class ForeignSchema : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(out.isValid());
        // The generator's home is the temporary one while the test runs; TearDown unsets it.
        qputenv("DORVANE_HOME", home.path().toUtf8());
        const QString file = home.filePath("foreign.sqlite");
        QFile(file).open(QIODevice::WriteOnly);   // the driver opens existing files only
        conn.setConnectionString(db::fileConnectionString(file));
        conn.open();
        // Main, About, Exit and Help repeat the project's own form and menu names; Color and
        // EditColor, Order Details and OrderDetails clash with each other; Cost$Center and the
        // long name need cleaning or cutting; People has a Cyrillic column and Zone is refused by
        // the rules check.
        const QStringList statements = {
            R"(CREATE TABLE "Main" ("MainID" INTEGER PRIMARY KEY, "MainName" VARCHAR(20)))",
            R"(CREATE TABLE "About" ("AboutID" INTEGER PRIMARY KEY, "AboutText" VARCHAR(20)))",
            R"(CREATE TABLE "Exit" ("ExitID" INTEGER PRIMARY KEY, "ExitName" VARCHAR(20)))",
            R"(CREATE TABLE "Help" ("HelpID" INTEGER PRIMARY KEY, "HelpText" VARCHAR(20)))",
            R"(CREATE TABLE "Color" ("ColorID" INTEGER PRIMARY KEY, "ColorName" VARCHAR(20)))",
            R"(CREATE TABLE "EditColor" ("EditColorID" INTEGER PRIMARY KEY, "ColorID" INTEGER, "Shade" VARCHAR(20)))",
            R"(CREATE TABLE "Order Details" ("OrderDetailsID" INTEGER PRIMARY KEY, "Quantity" INTEGER, )"
            R"("Shipped" DATE, "Paid" BOOLEAN))",
            R"(CREATE TABLE "OrderDetails" ("OrderDetailsID" INTEGER PRIMARY KEY, "Note" VARCHAR(20)))",
            R"(CREATE TABLE "Cost$Center" ("CostCenterID" INTEGER PRIMARY KEY, "CostName" VARCHAR(20)))",
            QStringLiteral(R"(CREATE TABLE "%1" ("LongID" INTEGER PRIMARY KEY, "LongName" VARCHAR(20)))").arg(kLongTable),
            QStringLiteral(R"(CREATE TABLE "People" ("PeopleID" INTEGER PRIMARY KEY, "City" VARCHAR(20), )"
                           R"("%1" VARCHAR(20)))").arg(QString::fromUtf8("Имя")),
            R"(CREATE TABLE "Zone" ("ZoneID" INTEGER PRIMARY KEY, "ZoneName" VARCHAR(20)))",
            R"(INSERT INTO "Color" VALUES (1, 'Red'), (2, 'Green'))",
            R"(INSERT INTO "EditColor" VALUES (1, 1, 'Dark'))",
            R"(INSERT INTO "Order Details" VALUES (1, 5, '2024-01-02', 1))",
        };
        for (const QString &sql : statements) conn.execute(sql);
        // Every table the empty filter lets through, read back from the file.
        all = VisibleTables(ReadTableNames(conn, DbKind::Sqlite), TableFilter({}, {}), false, DbKind::Sqlite, false, false);
        source = std::make_unique<UserSource>(conn, DbKind::Sqlite, "Foreign", all);
        settings.projectName = "Foreign";
        settings.directory = out.filePath("project");
        settings.resourceDir = QStringLiteral(DORVANE_SOURCE_ASSETS "/vbproject");
        settings.forms.routine = RoutineOptions{CasePreference::None, DbKind::Sqlite};
        // The second member false: widths are measured from the data, with 4000 as the default.
        settings.widths = {4000, false};
        // The data, program and home directories no project may use; the last two lie under out
        // and exist only once a test makes them.
        settings.protectedDirs = ProtectedDirectories{home.path(), out.filePath("programs"), out.filePath("home")};
        connection.dataSourceEntry = "Foreign";
    }
    void TearDown() override
    {
        // source was built on conn, so it goes first.
        source.reset();
        conn.close();
        qunsetenv("DORVANE_HOME");
    }
    GenerationResult run(Recorder &events)
    {
        // Each run gets a fresh DesignTextWidth and the settings as the test left them.
        return WriteVbProject(*source, settings, connection, DesignTextWidth(), events);
    }
    QString project(const QString &name) const { return QDir(settings.directory).filePath(name); }

    QTemporaryDir home, out;
    db::Connection conn;
    QStringList all;
    std::unique_ptr<UserSource> source;
    VbProjectSettings settings;
    VbConnectionInfo connection;
};

} // namespace

TEST(ProjectNames, TableStemsAreIdentifiersUniqueInTheProject)
{
    // The long table has 44 characters: its stem keeps 31, so frmSelect plus the stem is 9 + 31 =
    // 40, and the second, cut to 30, takes the suffix 2; ORDERDETAILS, equal to OrderDetails but
    // for case, takes 3.
    const struct {
        QStringList tables;
        QStringList stems;
    } cases[] = {
        {{"Customer", "[Order Details]"}, {"Customer", "OrderDetails"}},
        // The project's own forms and menu items come first.
        {{"Main", "About", "Exit", "Help", "File", "Tables", "Module1"}, {"Main2", "About2", "Exit2", "Help2", "File2", "Tables2", "Module1"}},
        // A later table gives way, whichever name it would repeat.
        {{"Color", "EditColor"}, {"Color", "EditColor2"}},
        {{"EditColor", "Color"}, {"EditColor", "Color2"}},
        {{"Order Details", "OrderDetails", "ORDERDETAILS"}, {"OrderDetails", "OrderDetails2", "ORDERDETAILS3"}},
        {{"SelectX", "X", "Y", "EditY"}, {"SelectX", "X2", "Y", "EditY2"}},
        // Cleaned like column names, and cut to 31 so frmSelect + stem fits in 40.
        {{"Cost$Center", "my-table", "  "}, {"Cost_Center", "my_table", "Table"}},
        {{kLongTable, kLongTable + "2"}, {kLongTable.left(31), kLongTable.left(30) + "2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tables.join(',').toStdString());
        QStringList stems;
        for (const TableStem &s : VbTableStems(c.tables)) stems << s.stem;
        EXPECT_EQ(stems, c.stems);
        // Every module and form name the stems lead to stays within 40 characters.
        for (const QString &name : VbModuleAndFormNames(VbTableStems(c.tables))) EXPECT_LE(name.size(), 40);
    }
    // renamed marks a suffix from a clash; Main clashes with the project's own form, a cleaned
    // name does not.
    EXPECT_FALSE(VbTableStems({"Customer"}).first().renamed);
    EXPECT_FALSE(VbTableStems({"Cost$Center"}).first().renamed) << "cleaned, not renamed";
    EXPECT_TRUE(VbTableStems({"Main"}).first().renamed);
}

TEST(ProjectNames, ProjectNameMustBeAVbIdentifierOfItsOwn)
{
    // Album and Main as table stems, so the form names built from them are taken.
    const QList<TableStem> stems = VbTableStems({"Album", "Main"});
    const struct {
        const char *name;
        bool usable;
    } cases[] = {
        {"MyApp", true}, {"My_App2", true}, {"Album", true}, {"Main", true},
        {"1abc", false}, {"my-app", false}, {"Sub", false}, {"END", false}, {"_x", false},
        {"frmMain", false}, {"basModule1", false}, {"BASPRINTGRID", false}, {"frmAbout", false},
        {"frmAlbum", false}, {"frmSelectAlbum", false}, {"frmMain2", false},
        {"Ab0123456789012345678901234567890123456789", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        // Usable only if the name passes on its own and against the stems: Album is usable,
        // frmAlbum is not, and the last name has 42 characters.
        const bool usable = ProjectNameProblem(name).isEmpty() && ProjectNameProblem(name, stems).isEmpty();
        EXPECT_EQ(usable, c.usable);
    }
}

TEST(ProjectNames, OnlyTheGeneratorsOwnFilesAreItsOwn)
{
    // The files a project named Shop counts as the generator's.
    const OwnFiles own = VbOwnFiles("Shop");
    const struct {
        const char *name;
        bool owned;
    } cases[] = {
        {"frmMain.frm", true}, {"FRMMAIN.FRM", true}, {"frmMain.frx", true}, {"basModule1.bas", true},
        {"Shop.vbp", true},    {"Other.vbp", true},   {"Shop.vbw", true},    {"Shop.ini", true},
        {"POINT06.ICO", true}, {"point06.ico", true}, {"Other.ini", false},  {"Sample.db", false},
        {"Shop.mdb", false},   {"credentials.key", false}, {"PasswordVault.txt", false}, {"notes.txt", false},
        {"MSSCCPRJ.SCC", false}, {".frm", false}, {"frmMain.frm.bak", false}, {"Shop.exe", false},
    };
    // Ownership goes by name, ignoring case: Other.vbp is the generator's kind of file, Other.ini
    // is not.
    for (const auto &c : cases) EXPECT_EQ(own.owns(QString::fromUtf8(c.name)), c.owned) << c.name;
}

TEST_F(ForeignSchema, ClashingNamesGetSuffixesAndEveryFileLoads)
{
    settings.tables = {"Main", "About", "Exit", "Help", "Color", "EditColor", "[Order Details]", "OrderDetails",
                       "Cost$Center", kLongTable};
    Recorder events;
    const GenerationResult r = run(events);
    ASSERT_EQ(r.outcome, GenerationOutcome::Written) << r.message.toStdString();

    // The stems in the same order as the tables.
    const QStringList stems = {"Main2", "About2", "Exit2", "Help2", "Color", "EditColor2", "OrderDetails",
                               "OrderDetails2", "Cost_Center", kLongTable.left(31)};
    QSet<QString> expected = {"Foreign.vbp", "Foreign.vbw", "Foreign.ini", "frmMain.frm", "frmAbout.frm",
                              "basModule1.bas", "basPrintGrid.bas", "POINT06.ICO", "frmMain.frx"};
    // Three forms per stem: 9 + 10 × 3 = 39 files.
    for (const QString &s : stems) expected << "frm" + s + ".frm" << "frmEdit" + s + ".frm" << "frmSelect" + s + ".frm";
    const QStringList files = listing(settings.directory).keys();
    // Equal sets: nothing else lies in the directory but the generated list, which listing leaves
    // out.
    EXPECT_EQ(QSet<QString>(files.begin(), files.end()), expected);
    // 39 paths written, none twice.
    EXPECT_EQ(r.written.size(), expected.size()) << "no file written twice";
    checkLoads(settings.directory);

    // The main form keeps its own menu and holds one item and one handler per table.
    const QString main = QString::fromLatin1(bytesOf(project("frmMain.frm")));
    EXPECT_TRUE(main.contains("Begin VB.Menu mnuTables"));
    // The project's own Exit menu and its handler appear once, though a table is called Exit.
    EXPECT_EQ(main.count("Begin VB.Menu mnuExit\r\n"), 1);
    EXPECT_EQ(main.count("Private Sub mnuExit_Click()"), 1);
    EXPECT_EQ(main.count("Begin VB.Menu mnuHelp\r\n"), 1);
    // One show line per table in the main form.
    for (const QString &s : stems) EXPECT_EQ(main.count("   frm" + s + ".show vbModal\r\n"), 1) << s.toStdString();
    // The menu takes the stem; its caption keeps the table's own name.
    EXPECT_TRUE(main.contains("      Begin VB.Menu mnuMain2\r\n         Caption = \"Main\"\r\n"));
    EXPECT_TRUE(main.contains("      Begin VB.Menu mnuCost_Center\r\n         Caption = \"Cost$Center\"\r\n"));
    // EditColor's grid form (frmEditColor2) opens EditColor's own edit form, not Color's, and
    // Color's edit form (frmEditColor) is still Color's.
    EXPECT_TRUE(bytesOf(project("frmEditColor2.frm")).contains("Attribute VB_Name = \"frmEditColor2\""));
    EXPECT_TRUE(bytesOf(project("frmEditColor2.frm")).contains("    frmEditEditColor2.Show vbModal\r\n"));
    EXPECT_TRUE(bytesOf(project("frmEditEditColor2.frm")).contains("INSERT INTO EditColor ("));
    // EditColor's edit form writes back to its own grid form's key.
    EXPECT_TRUE(bytesOf(project("frmEditEditColor2.frm")).contains("frmEditColor2.mlngEditColorID"));
    EXPECT_TRUE(bytesOf(project("frmEditColor.frm")).contains("INSERT INTO Color ("));

    // Each renamed table is named in the summary; cleaned names are not renames.
    for (const char *t : {"Main", "About", "Exit", "Help", "EditColor", "OrderDetails"})
        EXPECT_EQ(events.top.filter(QRegularExpression(QStringLiteral("^Table %1 is generated as frm").arg(t))).size(), 1) << t;
    // Cost$Center is cleaned, not renamed, so the summary does not name it.
    EXPECT_TRUE(events.top.filter("Cost$Center is generated").isEmpty());
}

TEST_F(ForeignSchema, DatesNumbersAndYesNoValuesReachSqlOnlyAsValues)
{
    settings.tables = {"[Order Details]"};
    Recorder events;
    ASSERT_EQ(run(events).outcome, GenerationOutcome::Written);
    const QString edit = QString::fromLatin1(bytesOf(project("frmEditOrderDetails.frm")));
    // The date goes in quoted through Pad, the number and the check box through Str(Val(...)), an
    // empty box as Null; each line ends in a blank before CRLF.
    for (const char *line : {
             "strShipped = IIf(Trim(txtShipped) = \"\", \"Null\", \"'\" & Pad(Trim(txtShipped)) & \"'\") \r\n",
             "strQuantity = IIf(Trim(txtQuantity) = \"\", \"Null\", Str(Val(Trim(txtQuantity)))) \r\n",
             "strPaid = IIf(Trim(chkPaid) = \"\", \"Null\", Str(Val(chkPaid))) \r\n",
         })
        EXPECT_TRUE(edit.contains(QString::fromLatin1(line))) << line;
    const QString query = QString::fromLatin1(bytesOf(project("frmSelectOrderDetails.frm")));
    // A list of numbers goes through NumberList, a single number through Str(Val(...)).
    EXPECT_TRUE(query.contains("strWhere = strWhere & \"a.Quantity IN (\" & NumberList(Trim(txtQuantity)) & \")\""));
    EXPECT_TRUE(query.contains("strWhere = strWhere & \"a.Quantity = \" & Str(Val(Trim(txtQuantity)))"));
    EXPECT_TRUE(query.contains("strWhere = strWhere & \"a.Paid = \" & Str(Val(Trim(chkPaid)))"));
    // No value of a text box goes into a statement bare.
    EXPECT_FALSE(edit.contains(QRegularExpression("\"Null\", Trim\\(txt")));
    // No where clause ends in a bare Trim of a text box.
    EXPECT_FALSE(query.contains(QRegularExpression("& Trim\\(txt\\w+\\)( & \"\\)\")?\r\n")));
    // The module defines NumberList, which the query form calls.
    EXPECT_TRUE(bytesOf(project("basModule1.bas")).contains("Public Function NumberList(strText)\r\n"));
}

TEST_F(ForeignSchema, RulesFailuresStopBeforeAnyFileIsWrittenOrRemoved)
{
    // Each case lists Color first and the failing table last.
    const struct {
        QStringList tables;
        QString message;
    } cases[] = {
        {{"Color", "People"}, CodePageColumnMessage(QString::fromUtf8("Имя"), "People")},
        {{"Color", "Zone"}, ReservedTableMessage("Zone")},
    };
    // Two files of the user's lie in the directory before any run.
    ASSERT_TRUE(QDir().mkpath(settings.directory));
    writeFile(project("old.frm"), "old form");
    writeFile(project("notes.txt"), "mine");
    const QMap<QString, QByteArray> before = listing(settings.directory);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tables.join(',').toStdString());
        settings.tables = c.tables;
        Recorder events;
        const GenerationResult r = run(events);
        EXPECT_EQ(r.outcome, GenerationOutcome::RulesCheckFailed);
        EXPECT_EQ(r.message, c.message);
        EXPECT_TRUE(r.written.isEmpty());
        EXPECT_TRUE(r.removed.isEmpty());
        // The directory is byte for byte as it was.
        EXPECT_EQ(listing(settings.directory), before);
        // Tables are verified in order, and the last verification line is for the failing table.
        EXPECT_EQ(events.top.first(), "Verifying Table: Color adheres to required \"Database Rules\"");
        EXPECT_EQ(events.top.last(), "Verifying Table: " + c.tables.last() + " adheres to required \"Database Rules\"");
    }
    // The message names the column and its table.
    EXPECT_TRUE(CodePageColumnMessage(QString::fromUtf8("Имя"), "People")
                    .startsWith(QString::fromUtf8("The column \"Имя\" in table: \"People\" ")));
}

TEST_F(ForeignSchema, OnlyWhatAnEarlierGenerationListedIsRemovedAndEachIsNamed)
{
    settings.tables = {"Color"};
    // sub gets a file that the earlier list names.
    ASSERT_TRUE(QDir().mkpath(settings.directory + "/sub"));
    // A file outside the project that link.frm will point to.
    const QString outside = out.filePath("outside.frm");
    writeFile(outside, "not in the project");
    // The user's files, some named like generated ones; an earlier Foreign.ini is written again.
    const QMap<QString, QByteArray> users = {
        {"Sample.db", "SQLite format 3"}, {"credentials.key", "key"}, {"PasswordVault.txt", "vault"},
        {"notes.txt", "my notes"},        {"Shop.mdb", "mdb"},        {"MSSCCPRJ.SCC", "scc"},
        {".hidden", "hidden"},            {"Other.ini", "another program's settings"},
        {"Module9.bas", "my module"},     {"old.frm", "my old form"}, {"Other.vbp", "my other project"},
    };
    for (auto it = users.begin(); it != users.end(); ++it) writeFile(project(it.key()), it.value());
    writeFile(project("sub/kept.frm"), "below the directory");
    // Foreign.ini is in no list, yet it is expected among the removed, since this run writes it
    // again.
    writeFile(project("Foreign.ini"), "an earlier login file");
    // What an earlier generation wrote, and its list (which also names things no run may take:
    // paths out of the directory, a FIFO).
    for (const char *old : {"frmOld.frm", "frmOld.frx", "basOld.bas", "Old.vbp", "Old.vbw", "Old.ini"})
        writeFile(project(old), "an earlier generation");
    // Read-only for its owner, yet expected among the removed.
    QFile::setPermissions(project("frmOld.frm"), QFileDevice::ReadOwner);   // read-only goes too
    ASSERT_TRUE(QFile::link(outside, project("link.frm")));
    // A FIFO named like a form, which the earlier list also names.
    ASSERT_EQ(::mkfifo(QFile::encodeName(project("x.frm")), 0600), 0);
    // Besides the six files it names the link, the FIFO, a path out of the directory, a file in
    // sub and sub itself.
    writeFile(project(kGeneratedFileList), "# an earlier list\nfrmOld.frm\nfrmOld.frx\nbasOld.bas\nOld.vbp\nOld.vbw\n"
                                           "Old.ini\nlink.frm\nx.frm\n../outside.frm\nsub/kept.frm\nsub\n");

    Recorder events;
    const GenerationResult r = run(events);
    ASSERT_EQ(r.outcome, GenerationOutcome::Written) << r.message.toStdString();

    QStringList removed;
    for (const QString &p : r.removed) removed << QFileInfo(p).fileName();
    // Eight removals, in code-point order of their names; ../outside.frm, sub/kept.frm, sub and
    // the FIFO are not among them.
    EXPECT_EQ(removed, QStringList({"Foreign.ini", "Old.ini", "Old.vbp", "Old.vbw", "basOld.bas", "frmOld.frm",
                                    "frmOld.frx", "link.frm"}));
    // Each removal is reported once, with native separators.
    for (const QString &p : r.removed)
        EXPECT_EQ(events.top.count("Removed old file: " + QDir::toNativeSeparators(p)), 1) << p.toStdString();
    // Named like generated files but not written by a generation, or not a plain file: kept, and said.
    const QStringList kept = {project("Module9.bas") + " (not written by an earlier generation)",
                              project("Other.vbp") + " (not written by an earlier generation)",
                              project("old.frm") + " (not written by an earlier generation)",
                              project("x.frm") + " (not a regular file)"};
    // Files named like generated ones but absent from the list, and the FIFO, kept with the reason
    // given.
    EXPECT_EQ(r.kept, kept);
    for (const QString &k : kept) EXPECT_EQ(events.top.count("Kept file: " + k), 1) << k.toStdString();
    struct stat fifo {};
    // lstat looks at x.frm itself without following it, so it must still be a FIFO.
    ASSERT_EQ(::lstat(QFile::encodeName(project("x.frm")), &fifo), 0);
    EXPECT_TRUE(S_ISFIFO(fifo.st_mode));
    ASSERT_TRUE(QFile::remove(project("x.frm")));   // reading the listing would wait on it

    const QMap<QString, QByteArray> after = listing(settings.directory);
    // Every user file keeps its exact bytes.
    for (auto it = users.begin(); it != users.end(); ++it) EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    for (const char *gone : {"frmOld.frm", "frmOld.frx", "basOld.bas", "Old.vbp", "Old.vbw", "Old.ini", "link.frm"})
        EXPECT_FALSE(after.contains(gone)) << gone;
    EXPECT_EQ(bytesOf(outside), "not in the project") << "a link goes, what it points to stays";
    EXPECT_EQ(bytesOf(project("sub/kept.frm")), "below the directory");
    EXPECT_TRUE(after.contains("frmColor.frm"));

    // The new list names exactly what this generation wrote.
    QStringList listed = ReadGeneratedFileList(settings.directory);
    QStringList written;
    for (const QString &p : r.written) written << QFileInfo(p).fileName();
    listed.sort();
    written.sort();
    EXPECT_EQ(listed, written);

    // The next generation, with another table, removes the forms of this one and nothing of the user's.
    settings.tables = {"Exit"};
    Recorder again;
    const GenerationResult r2 = run(again);
    ASSERT_EQ(r2.outcome, GenerationOutcome::Written) << r2.message.toStdString();
    // The Color forms the first run listed are removed by the second.
    for (const char *gone : {"frmColor.frm", "frmEditColor.frm", "frmSelectColor.frm"}) {
        EXPECT_TRUE(r2.removed.contains(project(gone))) << gone;
        EXPECT_FALSE(QFileInfo::exists(project(gone))) << gone;
    }
    const QMap<QString, QByteArray> last = listing(settings.directory);
    for (auto it = users.begin(); it != users.end(); ++it) EXPECT_EQ(last.value(it.key()), it.value()) << it.key().toStdString();
    // Exit clashes with the project's own Exit, so its grid form is frmExit2.frm.
    EXPECT_TRUE(last.contains("frmExit2.frm"));
}

// A list that another user planted, or one reached through a link, names nothing; the run
// refuses to write a list that is not its own.
TEST_F(ForeignSchema, AListThatIsNotTheUsersOwnNamesNothing)
{
    settings.tables = {"Color"};
    ASSERT_TRUE(QDir().mkpath(settings.directory));
    writeFile(project("mine.frm"), "my form");
    const QString elsewhere = out.filePath("elsewhere.txt");
    writeFile(elsewhere, "mine.frm\n");
    // The list is a link to a file outside the project, which names mine.frm.
    ASSERT_TRUE(QFile::link(elsewhere, project(kGeneratedFileList)));
    // Read through a link, the list names nothing.
    EXPECT_TRUE(ReadGeneratedFileList(settings.directory).isEmpty());
    Recorder events;
    const GenerationResult r = run(events);
    // The run stops rather than write its own list through the link; the message names the list
    // file.
    EXPECT_EQ(r.outcome, GenerationOutcome::Unwritable);
    EXPECT_TRUE(r.message.contains(kGeneratedFileList)) << r.message.toStdString();
    // The user's form and the link's target keep their bytes.
    EXPECT_EQ(bytesOf(project("mine.frm")), "my form");
    EXPECT_EQ(bytesOf(elsewhere), "mine.frm\n");
    EXPECT_TRUE(r.written.isEmpty());
}

TEST_F(ForeignSchema, DataProgramAndHomeDirectoriesAreRefusedUntouched)
{
    settings.tables = {"Color"};
    ASSERT_TRUE(QDir().mkpath(settings.protectedDirs.programDirectory));
    ASSERT_TRUE(QDir().mkpath(settings.protectedDirs.homeDirectory + "/projects"));
    // data-link points at the data directory, so reaching it through the link must be refused as
    // well.
    ASSERT_TRUE(QFile::link(home.path(), out.filePath("data-link")));
    // Each protected directory holds a file that must stay as it is.
    for (const QString &dir : {home.path(), settings.protectedDirs.programDirectory,
                               settings.protectedDirs.homeDirectory})
        writeFile(dir + "/old.frm", "mine, in a directory no project may use");
    // The protected directories are refused however they are written; directories below the home
    // or the data directory are allowed.
    const struct {
        QString directory;
        bool refused;
    } cases[] = {
        {home.path(), true},
        {home.path() + "/", true},
        {out.filePath("data-link"), true},
        {settings.protectedDirs.programDirectory, true},
        {settings.protectedDirs.homeDirectory, true},
        {settings.protectedDirs.homeDirectory + "/projects", false},
        {home.path() + "/project", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.directory.toStdString());
        // Taken before the run; for a directory that does not exist yet the listing is empty.
        const QMap<QString, QByteArray> before = listing(c.directory);
        settings.directory = c.directory;
        Recorder events;
        const GenerationResult r = run(events);
        // An allowed directory must get a written project.
        if (!c.refused) {
            EXPECT_EQ(r.outcome, GenerationOutcome::Written) << r.message.toStdString();
            continue;
        }
        EXPECT_EQ(r.outcome, GenerationOutcome::Refused);
        // The message starts with the directory as the settings give it.
        EXPECT_TRUE(r.message.startsWith("The directory " + c.directory + " is ")) << r.message.toStdString();
        EXPECT_TRUE(r.written.isEmpty());
        EXPECT_EQ(listing(c.directory), before);
    }
}

TEST_F(ForeignSchema, AFailingWidthQueryKeepsDefaultWidthsAndGoesOn)
{
    // EditColor's ColorID shows Color's name; once Color is gone the joined select fails.
    settings.tables = {"EditColor", "OrderDetails"};
    // Makes EditColor's form fields while Color exists, so its ColorID becomes a lookup on Color.
    RefreshFormFields(*source, "EditColor");
    ASSERT_EQ(LoadTableDescription(*source, "EditColor").field(1).lookupTable, "Color");
    // Dropping Color afterwards makes the joined select that measures EditColor fail.
    conn.execute(R"(DROP TABLE "Color")");
    Recorder events;
    const GenerationResult r = run(events);
    ASSERT_EQ(r.outcome, GenerationOutcome::Written) << r.message.toStdString();
    // One error on standard error, its text starting with Error No:.
    ASSERT_EQ(events.errors.size(), 1);
    EXPECT_TRUE(events.errors.first().startsWith("Error No: ")) << events.errors.first().toStdString();
    EXPECT_EQ(events.top.filter(QRegularExpression("^Table EditColor keeps the default widths: its data could not be "
                                                   "read \\(Error No: ")).size(), 1);
    // OrderDetails is measured as usual.
    EXPECT_TRUE(events.top.filter("OrderDetails keeps").isEmpty());
    EXPECT_TRUE(QFileInfo::exists(project("frmSelectOrderDetails.frm"))) << "the run went on";
    // EditColor's edit form keeps the 4000 default width.
    EXPECT_TRUE(bytesOf(project("frmEditEditColor.frm")).contains("Width           =   4000"));
    checkLoads(settings.directory);
}

TEST_F(ForeignSchema, RefreshLinesOnlyForTablesThatGotFormFields)
{
    settings.tables = {"Color", "Exit"};
    // Color gets its form fields before the run; Exit has none.
    RefreshFormFields(*source, "Color");
    Recorder first;
    ASSERT_EQ(run(first).outcome, GenerationOutcome::Written);
    // The first run makes Exit's form fields and says so once at the end; Color needs none.
    EXPECT_EQ(first.end, QStringList{"Refresh Fields for: Exit"});
    Recorder second;
    ASSERT_EQ(run(second).outcome, GenerationOutcome::Written);
    // Both tables now have form fields, so the second run adds no end lines, yet still verifies
    // both.
    EXPECT_TRUE(second.end.isEmpty()) << second.end.join('|').toStdString();
    EXPECT_EQ(second.top.filter("Verifying Table: ").size(), 2);
}

// An Access file read through mdbtools, which refuses joins and aliases: the widths are measured
// with statements it accepts, and every table of the file gets a project that loads.
TEST(AccessProject, EveryTableOfAnAccessFileGenerates)
{
    const QString fixture = QStringLiteral(DORVANE_SOURCE_ROOT "/tests/platform/dataaccess/fixtures/node-adodb.mdb");
    // The test is skipped when the fixture is not in the tree.
    if (!QFileInfo::exists(fixture)) GTEST_SKIP() << "no Access fixture in the tree";
    QTemporaryDir home, out;
    qputenv("DORVANE_HOME", home.path().toUtf8());
    const QString file = home.filePath("people.mdb");
    // The connection opens a copy in the temporary home.
    ASSERT_TRUE(QFile::copy(fixture, file));
    db::Connection conn;
    conn.setConnectionString(db::fileConnectionString(file));
    conn.open();
    const QStringList listed = VisibleTables(ReadTableNames(conn, DbKind::Access), TableFilter({}, {}), false, DbKind::Access, false, false);
    ASSERT_FALSE(listed.isEmpty());
    UserSource source(conn, DbKind::Access, "People", listed);
    // One run keeps the default widths, the other measures them, each in a directory of its own.
    for (const bool measure : {false, true}) {
        SCOPED_TRACE(measure);
        VbProjectSettings settings;
        settings.projectName = "People";
        settings.directory = out.filePath(measure ? "measured" : "default");
        settings.tables = listed;
        // The second member is true when the widths are not measured.
        settings.widths = {4000, !measure};
        settings.forms.routine = RoutineOptions{CasePreference::None, DbKind::Access};
        settings.resourceDir = QStringLiteral(DORVANE_SOURCE_ASSETS "/vbproject");
        VbConnectionInfo connection;
        connection.dataSourceEntry = "People";
        // The Access file is given to the connection info beside the data source entry.
        connection.accessFile = file;
        Recorder events;
        const GenerationResult r = WriteVbProject(source, settings, connection, DesignTextWidth(), events);
        ASSERT_EQ(r.outcome, GenerationOutcome::Written) << r.message.toStdString();
        EXPECT_TRUE(events.errors.isEmpty()) << events.errors.join('|').toStdString();
        // No table reports falling back to the default widths.
        EXPECT_TRUE(events.top.filter("keeps the default widths").isEmpty()) << events.top.join('\n').toStdString();
        // frmMain and frmAbout, plus three forms per table.
        EXPECT_EQ(QDir(settings.directory).entryList({"*.frm"}, QDir::Files).size(), 2 + 3 * listed.size());
        checkLoads(settings.directory);
    }
    conn.close();
    qunsetenv("DORVANE_HOME");
}

// The generated pages of the ASP application and the HTML form, line by line against hand-checked
// expected files on the fixture schema; the connection forms; the database path in ASP code and
// the web subdirectory; and the rule checks on every page, also for names that try to break out.
#include "AspRuleCheck.h"
#include "WebFixture.h"

#include "main/web/AspLocations.h"
#include "main/web/AspPages.h"
#include "main/web/AspText.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

using namespace dv;
using namespace dv::web;
using namespace dv::web::test;

// Lets gtest print QString values in failure messages as quoted UTF-8 text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The macro is a string literal pasted in front of the directory name, so expected files are read
// from the test sources.
const QString kExpected = QStringLiteral(DORVANE_TEST_SOURCE_DIR "/expected/");

QString expectedFile(const QString &name)
{
    QFile f(kExpected + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("<missing %1>").arg(name);
}

// Compares line by line so a failure names the first line that differs.
void expectSameLines(const QString &actual, const QString &expected, const QString &what)
{
    // The pages end their lines with CRLF. A bare LF would not split, so such a line would be
    // compared as part of its neighbour.
    const QStringList a = actual.split(QStringLiteral("\r\n"));
    const QStringList e = expected.split(QStringLiteral("\r\n"));
    // Only the lines both texts have are compared. When one text is a prefix of the other, no line
    // differs, and the line-count check below reports it. The early return keeps a failure to the
    // first differing line only.
    for (qsizetype i = 0; i < std::min(a.size(), e.size()); ++i)
        if (a[i] != e[i]) {
            ADD_FAILURE() << what.toStdString() << " line " << i + 1 << "\n  actual:   " << a[i].toStdString()
                          << "\n  expected: " << e[i].toStdString();
            return;
        }
    EXPECT_EQ(a.size(), e.size()) << what.toStdString() << ": line counts differ";
}

QStringList pagesOf(const QStringList &tables)
{
    // The names the rule check accepts as link targets: the main page, the login include, and the
    // list, edit and save page of every table.
    QStringList pages = {kAspMainPageName, kAspLoginFileName};
    for (const QString &t : tables) pages << AspListPageName(t) << AspEditPageName(t) << AspSavePageName(t);
    return pages;
}

} // namespace

TEST(AspPages, PagesMatchTheExpectedFilesLineByLine)
{
    const codegen::TableDescription customer = CustomerTable();
    // Every ASP page in this comparison is built with the Access options.
    const AspOptions access = Options("Access");
    const struct {
        const char *file;
        QString text;
    } cases[] = {
        {"main.html", ASPMainPage("Shop <App>", "Shop Data", {"Region", "Customer", "[Order Details]"})},
        {"Customer.asp", ASPListPage(customer, access)},
        {"CustomerEdit.asp", ASPEditPage(customer, access)},
        {"CustomerSave.asp", ASPSavePage(customer, access)},
        {"Customer.html", HTMLFormPage(customer)},
    };
    // The file name doubles as the label in a failure message.
    for (const auto &c : cases) expectSameLines(c.text, expectedFile(c.file), c.file);
}

TEST(AspPages, ConnectionCodeFollowsTheKind)
{
    const QString access = "gDb.Open \"DBQ=\" & APPL_PHYSICAL_PATH & \"\\..\\db\\Shop.mdb;Driver={Microsoft Access Driver (*.mdb)}\"\r\n \r\n";
    const QString sqlServer = "gDb.Open \"Provider=MSDASQL; Driver={SQL Server};Server=Shop Data;UID=\" & gDbUID & \";PWD=\" & gDbPWD & \";\" \r\n";
    const QString dsn = "gDb.Open \"Provider=MSDASQL; DSN=Shop Data;\" \r\n";
    const struct {
        const char *kind;
        bool isFile;
        QString afterCreate;   // from the line after CreateObject to the end of the head
        bool includesLogin;
    } cases[] = {
        {"Access", true, access, false},
        {"SQL Server", false, sqlServer, true},
        {"", false, sqlServer, true},
        {"MySQL", false, dsn, false},
        {"Oracle", false, dsn, false},
        {"PostgreSQL", false, dsn, false},
        {"SQLite", false, dsn, false},
        {"SQLite", true, "gDb.Open \"Driver={SQLite3 ODBC Driver};Database=\" & APPL_PHYSICAL_PATH & \"\\..\\db\\Shop.mdb;\"\r\n \r\n", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("kind ") + c.kind);
        AspConnection conn = Options(c.kind).connection;
        conn.isFile = c.isFile;
        const QString head = ASPCodeHead(AspPage::List, conn);
        const QString create = "Set gDb = Server.CreateObject(\"ADODB.Connection\")\r\n";
        ASSERT_TRUE(head.contains(create));
        // Pins everything after the CreateObject line, which is the open call and the rest of the
        // head.
        EXPECT_EQ(head.mid(head.indexOf(create) + create.size()), c.afterCreate);
        // The login include must be the head's very first line exactly when the kind uses a login,
        // and AspUsesLogin must agree.
        EXPECT_EQ(head.startsWith("<!--#include file=\"DbLogin.asp\"-->\r\n<%   'beginning of code\r\n"), c.includesLogin);
        EXPECT_EQ(AspUsesLogin(conn), c.includesLogin);
    }
}

TEST(AspPages, TheLoginStaysInItsIncludeFileAndOutOfEveryPage)
{
    const AspOptions o = Options("SQL Server");
    // The include file sets both login values, with the quote inside the password doubled as
    // VBScript needs.
    EXPECT_EQ(AspLoginFile(o.connection),
              "<%\r\n' The login the pages' connection code uses. Keep this file private.\r\ngDbUID = \"web\"\r\n"
              "gDbPWD = \"{pa;ss\"\"word}\"\r\n%>\r\n");
    const codegen::TableDescription customer = CustomerTable();
    for (const QString &page : {ASPListPage(customer, o), ASPEditPage(customer, o), ASPSavePage(customer, o),
                                ASPMainPage("P", o.connection.dataSource, {"Customer"})}) {
        // A fragment of the password and the user value followed by its closing quote must be
        // absent from every generated page.
        EXPECT_FALSE(page.contains("pa;ss")) << page.left(200).toStdString();
        EXPECT_FALSE(page.contains("web\"")) << "no user name in a page";
    }
}

TEST(AspPages, ListingQueryLimitsRowsInTheKindsDialect)
{
    const struct {
        const char *kind;
        const char *first, *second;
    } cases[] = {
        {"Access", "    strSQL = \"SELECT Top 300 * FROM Customer \"", "    strSQL = strSQL & \"ORDER BY CustomerID\""},
        {"SQL Server", "    strSQL = \"SELECT Top 300 * FROM Customer \"", "    strSQL = strSQL & \"ORDER BY CustomerID\""},
        {"", "    strSQL = \"SELECT Top 300 * FROM Customer \"", "    strSQL = strSQL & \"ORDER BY CustomerID\""},
        {"MySQL", "    strSQL = \"SELECT * FROM Customer \"", "    strSQL = strSQL & \"ORDER BY CustomerID LIMIT 300\""},
        // Mixed-case names are quoted where unquoted ones fold (doubled inside the VBScript string).
        {"PostgreSQL", "    strSQL = \"SELECT * FROM \"\"Customer\"\" \"",
         "    strSQL = strSQL & \"ORDER BY \"\"CustomerID\"\" LIMIT 300\""},
        {"SQLite", "    strSQL = \"SELECT * FROM Customer \"", "    strSQL = strSQL & \"ORDER BY CustomerID LIMIT 300\""},
        {"Oracle", "    strSQL = \"SELECT * FROM \"\"Customer\"\" \"",
         "    strSQL = strSQL & \"WHERE ROWNUM <= 300 ORDER BY \"\"CustomerID\"\"\""},
    };
    // Access, SQL Server and the empty kind limit rows with Top 300, while MySQL, PostgreSQL and
    // SQLite add LIMIT 300 after the ORDER BY. Oracle adds a ROWNUM condition instead.
    for (const auto &c : cases)
        EXPECT_EQ(ASPListQuery(CustomerTable(), Options(c.kind)), QString(c.first) + "\r\n" + c.second + "\r\n") << c.kind;
}

TEST(AspPages, PadAndDeleteFollowTheKind)
{
    const codegen::TableDescription customer = CustomerTable();
    // For MySQL, Pad doubles backslashes as well as single quotes. The other kinds double only the
    // quotes.
    EXPECT_TRUE(ASPSavePage(customer, Options("MySQL"))
                    .contains("    Pad = StringReplace(StringReplace(strText, \"\\\", \"\\\\\"), \"'\", \"''\")\r\n"));
    EXPECT_TRUE(ASPSavePage(customer, Options("SQL Server")).contains("    Pad = StringReplace(strText, \"'\", \"''\")\r\n"));
    // Access deletes with DELETE *, the other kinds with plain DELETE FROM. PostgreSQL quotes the
    // mixed-case names.
    EXPECT_TRUE(ASPSavePage(customer, Options("Access"))
                    .contains("    strSQL = \"DELETE * FROM Customer WHERE CustomerID = \" & mlngCustomerID \r\n"));
    EXPECT_TRUE(ASPSavePage(customer, Options("MySQL"))
                    .contains("    strSQL = \"DELETE FROM Customer WHERE CustomerID = \" & mlngCustomerID \r\n"));
    EXPECT_TRUE(ASPSavePage(customer, Options("PostgreSQL"))
                    .contains("    strSQL = \"DELETE FROM \"\"Customer\"\" WHERE \"\"CustomerID\"\" = \" & mlngCustomerID \r\n"));
}

TEST(AspPages, EveryPageKeepsTheRulesForEveryKind)
{
    const QList<codegen::TableDescription> tables = {CustomerTable(), HostileTable()};
    QStringList names;
    for (const auto &t : tables) names << t.table;
    // Links are checked against the pages written for both tables, including the hostile one.
    const QStringList pages = pagesOf(names);
    // The empty kind is included, and the main page is checked alongside each table's three pages.
    for (const char *kind : {"Access", "SQL Server", "MySQL", "Oracle", "PostgreSQL", "SQLite", ""}) {
        const AspOptions o = Options(kind);
        EXPECT_EQ(AspRuleProblems(ASPMainPage("P", o.connection.dataSource, names), pages), QStringList()) << kind;
        for (const auto &t : tables)
            for (const QString &page : {ASPListPage(t, o), ASPEditPage(t, o), ASPSavePage(t, o)})
                EXPECT_EQ(AspRuleProblems(page, pages), QStringList()) << kind << " " << t.table.toStdString();
    }
}

TEST(AspPages, HostileNamesStayTextAndStayInTheirStrings)
{
    const codegen::TableDescription t = HostileTable();
    const AspOptions o = Options("SQL Server");
    for (const QString &page : {ASPListPage(t, o), ASPEditPage(t, o), ASPSavePage(t, o), HTMLFormPage(t),
                                ASPMainPage("P", "DS", {t.table})}) {
        // What the browser gets: the page without its server-script sections.
        const QString html = QString(page).remove(QRegularExpression("<%.*?%>", QRegularExpression::DotMatchesEverythingOption));
        EXPECT_FALSE(html.contains("<script>")) << html.toStdString();
        EXPECT_FALSE(html.contains("<b>"));
        // The break-out text must not appear unchanged anywhere, not even inside a script section.
        EXPECT_FALSE(page.contains("\"); Response.write(\"x\")"));
    }
    // A name is read back from the form under the key the edit page gave it.
    EXPECT_TRUE(ASPEditPage(t, o).contains("name=\"txtTitle&quot;); Response.write(&quot;x\""));
    EXPECT_TRUE(ASPSavePage(t, o).contains("= Trim(Request.Form(\"txtTitle\"\"); Response.write(\"\"x\"))\r\n"));
    // Every character of the hostile name that is not a letter or digit ends up as an underscore
    // in the file stem.
    EXPECT_EQ(AspFileStem(t.table), "BadName_b___");
}

TEST(AspPages, RuleCheckerFindsBrokenPages)
{
    const QStringList pages = {"main.html", "A.asp", "AEdit.asp", "ASave.asp"};
    const struct {
        const char *what;
        const char *page;
    } broken[] = {
        {"section left open", "<html><% x = 1\r\n</html>"},
        {"stray end marker", "<html> %> </html>"},
        {"If without End If", "<%\r\nIf a = 1 Then\r\nb = 2\r\n%>"},
        {"Do without Loop", "<%\r\nDo While Not rs.EOF\r\n%>"},
        {"Sub without End Sub", "<%\r\nSub X()\r\n%>"},
        {"unencoded value", "<td><%=objRS.Fields(N).Value%></td>"},
        {"id read raw", "<%\r\nmlngAID = Request.QueryString(\"mlngAID\")\r\n%>"},
        {"text into SQL without Pad", "<%\r\ntxtName = Trim(Request.Form(\"txtName\"))\r\nstrSQL = \"x\" & txtName\r\n%>"},
        {"date into SQL without Pad",
         "<%\r\ntxtD = Trim(Request.Form(\"txtD\"))\r\nstrD = IIf(Trim(txtD) = \"\", \"Null\", \"'\" & Trim(txtD) & \"'\")\r\n%>"},
        {"mode echoed", "<%\r\nOpMode = Request.QueryString(\"mlng\")\r\nResponse.write(OpMode)\r\n%>"},
        {"description echoed", "<%\r\nResponse.write(\"Name: \" & strName & \" Added\")\r\n%>"},
        {"lookup text unencoded", "<%\r\ns = s & \"<option>\" & gRS2(\"Name\")\r\n%>"},
        {"link to a page not written", "<a href=\"Missing.asp?mlng=a\">Add</a>"},
    };
    // Each broken page must give at least one problem.
    for (const auto &b : broken) EXPECT_FALSE(AspRuleProblems(b.page, pages).isEmpty()) << b.what;
    // Link targets match case-insensitively (aedit.asp against AEdit.asp), and a one-line If needs
    // no End If.
    EXPECT_EQ(AspRuleProblems("<a href=\"aedit.asp?mlng=a\">x</a><% If a Then b = 1 %>", pages), QStringList());
}

TEST(AspText, NamesAreWrittenInTheFormTheirPlaceNeeds)
{
    // All five characters HTML treats as special are encoded.
    EXPECT_EQ(HtmlText("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&#39;");
    // Quotes are doubled, and %> is split into "%" & ">" so the literal cannot end the script
    // section. The trailing CRLF is dropped.
    EXPECT_EQ(VbsLiteral("say \"hi\" %> now\r\n"), "say \"\"hi\"\" %\" & \"> now");
    // %> loses its meaning as "% >", and the line break is removed so the comment stays on one
    // line.
    EXPECT_EQ(VbsComment("a %> b\nc"), "a % > bc");
    const struct {
        const char *listed, *stem;
    } stems[] = {{"Customer", "Customer"},           {"[Order Details]", "OrderDetails"}, {"\"Order Details\"", "OrderDetails"},
                 {"`x y`", "xy"},                    {"../etc/passwd", "___etc_passwd"},  {"Ünits", "_nits"},
                 {"[]", "_"}};
    for (const auto &s : stems) EXPECT_EQ(AspFileStem(QString::fromUtf8(s.listed)), QString::fromUtf8(s.stem)) << s.listed;
    EXPECT_EQ(AspListPageName("[Order Details]"), "OrderDetails.asp");
    EXPECT_EQ(AspEditPageName("[Order Details]"), "OrderDetailsEdit.asp");
    EXPECT_EQ(AspSavePageName("[Order Details]"), "OrderDetailsSave.asp");
}

TEST(AspLocations, DatabasePathClimbsToTheRoot)
{
    const struct {
        const char *file, *root, *db, *fromRoot;
    } cases[] = {
        {"C:\\db\\MyProject.mdb", "C:\\www", "\\..\\db\\MyProject.mdb", "C:\\www\\..\\db\\MyProject.mdb"},
        {"C:\\www\\data\\Shop.mdb", "C:\\www", "\\data\\Shop.mdb", "C:\\www\\data\\Shop.mdb"},
        {"C:\\www\\Shop.mdb", "C:\\www\\", "\\Shop.mdb", "C:\\www\\Shop.mdb"},
        {"c:\\WWW\\data\\a.mdb", "C:\\www", "\\data\\a.mdb", "C:\\www\\data\\a.mdb"},
        {"C:\\ww\\x.mdb", "C:\\www", "\\..\\ww\\x.mdb", "C:\\www\\..\\ww\\x.mdb"},
        {"/var/db/Shop.mdb", "/var/www", "/../db/Shop.mdb", "/var/www/../db/Shop.mdb"},
        {"/srv/db/Shop.mdb", "/var/www", "/../../srv/db/Shop.mdb", "/var/www/../../srv/db/Shop.mdb"},
        {"/var/www/app/Shop.db", "/var/www/", "/app/Shop.db", "/var/www/app/Shop.db"},
        // The root two levels below the common directory climbs twice.
        {"C:\\db\\a.mdb", "C:\\inet\\www", "\\..\\..\\db\\a.mdb", "C:\\inet\\www\\..\\..\\db\\a.mdb"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " under " + c.root);
        const std::optional<DatabasePathInAsp> p = DatabasePathInAspCode(c.file, c.root);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->db, c.db);
        EXPECT_EQ(p->fromRoot, c.fromRoot);
        EXPECT_EQ(p->inAspCode, QStringLiteral("APPL_PHYSICAL_PATH & \"%1\"").arg(c.db));
    }
    // An empty root gives no path.
    EXPECT_FALSE(DatabasePathInAspCode("C:\\db\\a.mdb", "").has_value());
}

TEST(AspLocations, SubdirectoryOfTheRootAndItsAddress)
{
    const struct {
        const char *root, *project;
        std::optional<QString> sub;
        const char *address;   // of main.html; "" when refused
    } cases[] = {
        {"C:\\www", "C:\\www\\Apps\\Shop", "Apps/Shop", "http://localhost/Apps/Shop/main.html"},
        {"C:\\www\\", "C:\\www\\Apps", "Apps", "http://localhost/Apps/main.html"},
        {"c:\\WWW", "C:\\www\\Shop", "Shop", "http://localhost/Shop/main.html"},
        {"C:\\www", "C:\\www", "", "http://localhost/main.html"},
        {"/var/www", "/var/www/My Shop/", "My Shop", "http://localhost/My%20Shop/main.html"},
        {"C:\\www", "C:\\wwwx\\Shop", std::nullopt, ""},
        {"C:\\www", "D:\\Shop", std::nullopt, ""},
        {"/var/www", "/var/www/../etc", std::nullopt, ""},
        {"/var/www", "/var", std::nullopt, ""},
        {"", "/var/www/x", std::nullopt, ""},
    };
    // The subdirectory uses forward slashes and is empty for the root itself. A space is
    // percent-encoded only in the address. A sibling sharing a prefix, another drive, a ".."
    // escape, the root's parent and an empty root are all refused.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.project) + " under " + c.root);
        const std::optional<QString> sub = WebSubdirectory(c.root, c.project);
        EXPECT_EQ(sub, c.sub);
        if (sub) {
            EXPECT_EQ(LocalhostAddress(*sub, "main.html"), c.address);
        }
    }
    const struct {
        const char *in, *out;
    } roots[] = {{"C:\\www\\", "C:\\www"}, {"/var/www/", "/var/www"}, {"C:\\www", "C:\\www"}, {"/", "/"}, {"", ""}};
    // One trailing separator is removed, but "/" alone stays as it is.
    for (const auto &r : roots) EXPECT_EQ(TrimRootDirectory(r.in), r.out) << r.in;
}

TEST(HtmlForm, OnlyAnIdGivesAnEmptyFormWithBothButtons)
{
    codegen::TableDescription t;
    t.table = "Tag";
    // A table with only its id column gives an empty form table. The id column is not shown, while
    // both buttons still are.
    t.columns.columns = {Column("TagID", "Number", 3, "adInteger")};
    const QString page = HTMLFormPage(t);
    EXPECT_TRUE(page.contains("<TABLE >\r\n\r\n\r\n</TABLE>\r\n"));
    EXPECT_TRUE(page.contains("value=\"Save\"") && page.contains("value=\"Cancel\""));
    EXPECT_FALSE(page.contains("TagID"));
}

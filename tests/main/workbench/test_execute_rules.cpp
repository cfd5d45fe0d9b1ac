// The rules of Execute SQL: normalising, action statements, outcomes, headings and widths.
#include "main/workbench/ExecuteRules.h"
#include "TestText.h"

using namespace dv::wb;

TEST(ExecuteRules, NormalisingPasses)
{
    struct Case {
        const char *typed, *shown, *sent;
    } cases[] = {
        {"SELECT a\r\nFROM T\r\nWHERE x=1", "SELECT a \r\nFROM T \r\nWHERE x=1", "SELECT a FROM T WHERE x=1"},
        {"SELECT a \r\nFROM T", "SELECT a \r\nFROM T", "SELECT a FROM T"},
        {"\r\nSELECT 1", "\r\nSELECT 1", "SELECT 1"},
        {"SELECT a,b FROM T", "SELECT a,b FROM T", "SELECT a, b FROM T"},
        {"SELECT a, b FROM T", "SELECT a, b FROM T", "SELECT a,  b FROM T"},
        {"SELECT * FROM T WHERE x = 'a,b'", "SELECT * FROM T WHERE x = 'a,b'", "SELECT * FROM T WHERE x = 'a,b'"},
        {"SELECT a\nFROM T", "SELECT a \nFROM T", "SELECT a FROM T"},   // a Qt text box's line break
        {"SELECT\ta\tFROM T", "SELECT\ta\tFROM T", "SELECT a FROM T"},  // a tab still separates words
        {"a\r\n\r\nb", "a \r\n \r\nb", "a  b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString shown = NormaliseForDisplay(QString::fromUtf8(c.typed));
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        EXPECT_EQ(StatementToSend(shown), QString::fromUtf8(c.sent));
    }
    // A statement that begins with an empty line is sent as the same statement without it.
    EXPECT_EQ(StatementToSend(NormaliseForDisplay("\r\nSELECT a\r\nFROM T")),
              StatementToSend(NormaliseForDisplay("SELECT a\r\nFROM T")));
}

// Text inside the kind's quoted forms reaches the database as typed: no blank after a comma,
// tabs and line breaks kept, no blank before a line break; only the text around them changes.
TEST(ExecuteRules, QuotedFormsAreSentAsTyped)
{
    const QuoteForms standard;
    const QuoteForms access = QuoteFormsOf(dv::DbKind::Access), mysql = QuoteFormsOf(dv::DbKind::MySql),
                     postgres = QuoteFormsOf(dv::DbKind::PostgreSql), sqlite = QuoteFormsOf(dv::DbKind::Sqlite);
    struct Case {
        QuoteForms forms;
        const char *typed, *shown, *sent;
    } cases[] = {
        {standard, "INSERT INTO t VALUES (1,'x,y')", "INSERT INTO t VALUES (1,'x,y')", "INSERT INTO t VALUES (1, 'x,y')"},
        {standard, "SELECT a,'it''s, ok',b", "SELECT a,'it''s, ok',b", "SELECT a, 'it''s, ok', b"},
        {standard, "SELECT '''',','", "SELECT '''',','", "SELECT '''', ','"},
        {standard, "SELECT 'a\tb',\t1", "SELECT 'a\tb',\t1", "SELECT 'a\tb',  1"},
        {standard, "VALUES ('l1\nl2\r\nl3',\n2)", "VALUES ('l1\nl2\r\nl3', \n2)", "VALUES ('l1\nl2\r\nl3',  2)"},
        {standard, "SELECT \"a,b\",c FROM t", "SELECT \"a,b\",c FROM t", "SELECT \"a,b\", c FROM t"},
        {standard, "SELECT 'open,\nend", "SELECT 'open,\nend", "SELECT 'open,\nend"},   // never closed
        {standard, "SELECT [a,b],c", "SELECT [a,b],c", "SELECT [a, b], c"},          // not a quote here
        {access, "SELECT [a,b],[c]]d,e],f", "SELECT [a,b],[c]]d,e],f", "SELECT [a,b], [c]]d,e], f"},
        {access, "WHERE x = \"p,q\"", "WHERE x = \"p,q\"", "WHERE x = \"p,q\""},
        {sqlite, "SELECT `a,b`,[c,d],1", "SELECT `a,b`,[c,d],1", "SELECT `a,b`, [c,d], 1"},
        {mysql, "VALUES ('it\\'s,\n', 'a,b'),(2)", "VALUES ('it\\'s,\n', 'a,b'),(2)", "VALUES ('it\\'s,\n',  'a,b'), (2)"},
        // Without backslash escapes \' ends the literal; the next one holds ,'x (a doubled quote).
        {standard, "VALUES ('it\\',','x')", "VALUES ('it\\',','x')", "VALUES ('it\\', ','x')"},
        {postgres, "SELECT E'a\\',b',$$c,\nd$$,$t$e,$$f$t$,$1", "SELECT E'a\\',b',$$c,\nd$$,$t$e,$$f$t$,$1",
         "SELECT E'a\\',b', $$c,\nd$$, $t$e,$$f$t$, $1"},
        {postgres, "SELECT e,'a\\',b'", "SELECT e,'a\\',b'", "SELECT e, 'a\\', b'"},   // only E'...' escapes
        // A "--" comment keeps the line break that ends it, and a quote inside it opens nothing.
        {standard, "SELECT a -- don't\nFROM t", "SELECT a -- don't \nFROM t", "SELECT a -- don't \nFROM t"},
        {standard, "SELECT a -- x\r\nFROM t", "SELECT a -- x \r\nFROM t", "SELECT a -- x \r\nFROM t"},
        {standard, "SELECT /* it's */ a,\nb", "SELECT /* it's */ a, \nb", "SELECT /* it's */ a,  b"},
        // A PostgreSQL name may hold "$": a$b$ is a name, not the start of a dollar quote.
        {postgres, "SELECT a$b$,c FROM t", "SELECT a$b$,c FROM t", "SELECT a$b$, c FROM t"},
        {postgres, "SELECT a$b$,c,\n$b$x,y$b$ FROM t", "SELECT a$b$,c, \n$b$x,y$b$ FROM t",
         "SELECT a$b$, c,  $b$x,y$b$ FROM t"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString shown = NormaliseForDisplay(QString::fromUtf8(c.typed), c.forms);
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        EXPECT_EQ(StatementToSend(shown, c.forms), QString::fromUtf8(c.sent));
    }
}

// A line break is sent only where it may end a comment, by each kind's comment forms: the WHERE on
// the next line never becomes part of a comment.
TEST(ExecuteRules, CommentFormsOfEveryKind)
{
    using dv::DbKind;
    struct Case {
        DbKind kind;
        const char *typed, *sent;
    } cases[] = {
        {DbKind::MySql, "DELETE FROM t # the test row\r\nWHERE id = 5", "DELETE FROM t # the test row \r\nWHERE id = 5"},
        {DbKind::MySql, "DELETE FROM t -- the test row\nWHERE id = 5", "DELETE FROM t -- the test row \nWHERE id = 5"},
        // MySQL reads /*! ... */ as code: a comment inside it still ends at its line break.
        {DbKind::MySql, "DELETE FROM t /*! -- x\nWHERE id = 5 */", "DELETE FROM t /*! -- x \nWHERE id = 5 */"},
        {DbKind::MySql, "SELECT /*!50100 a,b */ FROM t", "SELECT /*!50100 a, b */ FROM t"},
        // "--" without a blank after it is two minus signs on MySQL; the line break stays anyway.
        {DbKind::MySql, "SELECT 5--1,\n2", "SELECT 5--1,  \n2"},
        // PostgreSQL's block comments nest: the comma after the inner one is still comment.
        {DbKind::PostgreSql, "SELECT /* a /* b */ c,d */ x,y", "SELECT /* a /* b */ c,d */ x, y"},
        {DbKind::PostgreSql, "DELETE FROM t /* a /* b */ -- c */\nWHERE id = 5", "DELETE FROM t /* a /* b */ -- c */ \nWHERE id = 5"},
        {DbKind::Sqlite, "SELECT /* a /* b */ c,d */ x,y", "SELECT /* a /* b */ c, d */ x, y"},
        // A "#" or "--" that the kind reads otherwise, or that stands inside a block comment,
        // keeps its line break all the same: some reading could take it for a comment.
        {DbKind::PostgreSql, "SELECT 1 # 2\nFROM t", "SELECT 1 # 2 \nFROM t"},
        {DbKind::Sqlite, "DELETE FROM t /* -- */\nWHERE id = 5", "DELETE FROM t /* -- */ \nWHERE id = 5"},
        {DbKind::Access, "DELETE FROM t -- x\r\nWHERE id = 5", "DELETE FROM t -- x \r\nWHERE id = 5"},
        // A line without any comment mark loses its break as before.
        {DbKind::MySql, "DELETE FROM t\r\nWHERE id = 5", "DELETE FROM t WHERE id = 5"},
        // Marks inside literals are text.
        {DbKind::MySql, "DELETE FROM t WHERE a = '#'\r\nAND b = '--'", "DELETE FROM t WHERE a = '#' AND b = '--'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const QuoteForms forms = QuoteFormsOf(c.kind);
        EXPECT_EQ(StatementToSend(NormaliseForDisplay(QString::fromUtf8(c.typed), forms), forms),
                  QString::fromUtf8(c.sent));
    }
}

TEST(ExecuteRules, ActionStatementsAndConfirmations)
{
    struct Case {
        const char *sql;
        bool action;
        QStringList questions;
    } cases[] = {
        {"SELECT * FROM T", false, {}},
        {"SELECT UPDATED FROM T", false, {}},
        {"SELECT * FROM INTO_LOG", false, {}},
        {"select * into t2 from t", true, {}},
        {"SELECT a INTO x FROM t", true, {}},
        {"CREATE TABLE X (a int)", true, {}},
        {"INSERT INTO T VALUES (1)", true, {}},
        {"ALTER TABLE T ADD c int", true, {}},
        {"DELETE FROM T", true, {"Confirm DELETE?"}},
        {"DROP TABLE T ", true, {"Confirm DROP TABLE?"}},
        {"UPDATE T SET a = 1", true, {"Confirm UPDATE?"}},
        {"SELECT 'UPDATE ' FROM T", true, {"Confirm UPDATE?"}},   // found inside a literal too
        {"update t set a = 'DROP TABLE x and DELETE y'", true, {"Confirm DELETE?", "Confirm DROP TABLE?", "Confirm UPDATE?"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(IsActionStatement(c.sql), c.action);
        EXPECT_EQ(ConfirmationsFor(c.sql), c.questions);
    }
}

TEST(ExecuteRules, OutcomeOfActionStatements)
{
    struct Case {
        const char *sql;
        long long rows;
        ActionOutcome expected;
    } cases[] = {
        {"UPDATE T SET a = 1", 3, {"3 Rows Affected", false, false, false}},
        {"INSERT INTO T VALUES (1)", 1, {"1 Rows Affected", false, false, false}},
        {"SELECT * INTO T2 FROM T", 5, {"5 Rows Affected", true, false, false}},
        {"DELETE FROM T WHERE 1=0", 0, {"Unable to update database", false, false, true}},
        {"UPDATE T SET a = 1 WHERE 1=0", 0, {"Unable to update database", false, false, true}},
        {" (INSERT INTO T SELECT * FROM U)", -1, {"Unable to update database", false, false, true}},
        {"SELECT * INTO T2 FROM T WHERE 1=0", 0, {"Unable to update database", false, false, true}},
        // A comment ahead of a data statement does not make it another kind of statement.
        {"-- fix\r\nUPDATE T SET a = 1 WHERE 1=0", 0, {"Unable to update database", false, false, true}},
        {"CREATE TABLE T2 AS \r\nSELECT * \r\nFROM T\r\n", 4, {"4 Rows Affected", true, false, false}},
        {"/* new */ CREATE TABLE X (a int)", -1, {"The statement ran successfully", false, false, true}},
        {"CREATE TABLE X (a int)", 0, {"The statement ran successfully", false, false, true}},
        {"create index i on T (a)", -1, {"The statement ran successfully", false, false, true}},
        {"DROP TABLE T ", -1, {"", true, false, true}},
        {"ALTER TABLE T ADD c int", 0, {"", false, true, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(OutcomeOfAction(c.sql, c.rows), c.expected);
    }
    // Each kind's own comments: MySQL's "#", PostgreSQL's nested block comments.
    const QuoteForms mysql = QuoteFormsOf(dv::DbKind::MySql), postgres = QuoteFormsOf(dv::DbKind::PostgreSql);
    EXPECT_EQ(OutcomeOfAction("# fix\r\nDELETE FROM T WHERE 1=0", 0, mysql).message, "Unable to update database");
    EXPECT_EQ(OutcomeOfAction("/* a /* b */ CREATE */ DELETE FROM T WHERE 1=0", 0, postgres).message,
              "Unable to update database");
    EXPECT_EQ(OutcomeOfAction("/*!40101 DELETE FROM T WHERE 1=0 */", 0, mysql).message, "Unable to update database");
}

TEST(ExecuteRules, ResultHeadings)
{
    struct Case {
        const char *field, *sql, *heading;
    } cases[] = {
        {"", "SELECT COUNT(*) FROM T", "COUNT(*)"},
        {"", "select count(distinct (a)) , max(b) from t", "count(distinct (a))"},
        {"", "SELECT 1 + 2", ""},
        {"", "SELECT COUNT(a", "COUNT(a"},
        {"Expr1000", "SELECT COUNT(*) FROM T", "Count"},
        {"Expr1001", "SELECT a + 1 FROM T", "Count"},
        {"expr1000", "SELECT 1", "expr1000"},
        {"Name", "SELECT Name FROM T", "Name"},
    };
    for (const Case &c : cases) EXPECT_EQ(ResultHeading(c.field, c.sql), QString::fromUtf8(c.heading)) << c.sql;
}

TEST(ExecuteRules, ColumnWidthRule)
{
    const std::pair<double, int> cases[] = {{0, 340}, {100, 340}, {799, 1358}, {800, 1120}, {1000, 1400},
                                            {1499, 2099}, {1500, 1500}, {5000, 4000}};
    for (auto [text, width] : cases) EXPECT_EQ(ResultColumnWidth(text), width) << text;
    // The cell's margin is always left beside the text; the rule's wider columns stay.
    const std::pair<double, int> withMargin[] = {{0, 340}, {100, 340}, {1000, 1400}, {1499, 2099},
                                                 {1500, 1620}, {2600, 2720}, {4000, 4120}, {5000, 4120}};
    for (auto [text, width] : withMargin) EXPECT_EQ(ResultColumnWidth(text, 120), width) << text;
}

TEST(ExecuteRules, ResultGridMeasuresTheFirst61RowsAndKeeps1000)
{
    const MeasureText measure = [](const QString &t) { return double(t.size()) * 100; };
    QList<QStringList> rows;
    for (int i = 0; i < 1200; ++i) rows << QStringList{QStringLiteral("x"), QString::number(i)};
    rows[59][0] = QString(12, QLatin1Char('w'));   // grid row 60: measured
    rows[60][1] = QString(30, QLatin1Char('w'));   // grid row 61: not measured
    const GridContent grid = ResultGrid({"Name", "N"}, rows, measure);
    EXPECT_EQ(grid.rows.size(), kMaxResultRows);
    EXPECT_EQ(grid.widths, (QList<int>{1680, 340}));   // 1200 x 1.4; "N" and "0".."59": 200 x 1.7

    const GridContent empty = ResultGrid({"Name"}, {}, measure);
    EXPECT_EQ(empty.rows, (QList<QStringList>{{kZeroRecords}}));
    EXPECT_EQ(empty.widths, (QList<int>{1000}));
}

TEST(ExecuteRules, ElapsedCaption)
{
    EXPECT_EQ(FormatElapsed(0), "00:00:00");
    EXPECT_EQ(FormatElapsed(999), "00:00:00");
    EXPECT_EQ(FormatElapsed(3723000), "01:02:03");
}

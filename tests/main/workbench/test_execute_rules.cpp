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
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString shown = NormaliseForDisplay(QString::fromUtf8(c.typed), c.forms);
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        EXPECT_EQ(StatementToSend(shown, c.forms), QString::fromUtf8(c.sent));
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

// The canned statements per database kind.
#include "main/workbench/CannedStatements.h"
#include "TestText.h"

using namespace dv::wb;
using dv::CasePreference;
using dv::DbKind;

// Each kind gets its own row limit: Access uses TOP, SqlServer and Other put SET ROWCOUNT in
// front, Oracle filters on ROWNUM, and MySQL, PostgreSQL and SQLite add LIMIT. In the descending
// form the LIMIT moves after ORDER BY, while the other forms just add an ORDER BY line.
TEST(CannedStatements, ListAndListDescPerKind)
{
    // One row per kind, holding the expected plain list and the expected list in descending order
    // of the column "ID".
    struct Case {
        DbKind kind;
        const char *list, *listDesc;
    } cases[] = {
        {DbKind::Access, "SELECT TOP 100 * \r\nFROM T", "SELECT TOP 100 * \r\nFROM T\r\nORDER BY ID DESC\r\n"},
        {DbKind::SqlServer, "SET ROWCOUNT 100;\r\nSELECT * \r\nFROM T",
         "SET ROWCOUNT 100;\r\nSELECT * \r\nFROM T\r\nORDER BY ID DESC\r\n"},
        {DbKind::Other, "SET ROWCOUNT 100;\r\nSELECT * \r\nFROM T", "SET ROWCOUNT 100;\r\nSELECT * \r\nFROM T\r\nORDER BY ID DESC\r\n"},
        {DbKind::Oracle, "SELECT * \r\nFROM T WHERE ROWNUM <= 100",
         "SELECT * \r\nFROM T WHERE ROWNUM <= 100\r\nORDER BY ID DESC\r\n"},
        {DbKind::MySql, "SELECT * \r\nFROM T LIMIT 100", "SELECT * \r\nFROM T\r\nORDER BY ID DESC LIMIT 100\r\n"},
        // The first column comes from the catalog: upper case is not plain on PostgreSQL.
        {DbKind::PostgreSql, "SELECT * \r\nFROM T LIMIT 100", "SELECT * \r\nFROM T\r\nORDER BY \"ID\" DESC LIMIT 100\r\n"},
        {DbKind::Sqlite, "SELECT * \r\nFROM T LIMIT 100", "SELECT * \r\nFROM T\r\nORDER BY ID DESC LIMIT 100\r\n"},
    };
    for (const Case &c : cases) {
        // The trace carries the kind's name, so a failure inside the loop shows which row failed.
        SCOPED_TRACE(dv::KindName(c.kind).toStdString());
        EXPECT_EQ(ListSql(c.kind, "T"), QString::fromUtf8(c.list));
        // The descending statement is checked against the same table "T", ordered by column "ID".
        EXPECT_EQ(ListDescSql(c.kind, "T", "ID"), QString::fromUtf8(c.listDesc));
    }
}

TEST(CannedStatements, CountStatements)
{
    // CountSql and CountBySql take no kind, so every kind gets the same text.
    EXPECT_EQ(CountSql("T"), "SELECT Count(*) \r\nFROM T");
    EXPECT_EQ(CountBySql("T", "City"), "SELECT City, Count(*) \r\nFROM T \r\nGROUP BY City \r\nORDER BY City \r\n");
    EXPECT_EQ(CountByDescSql(DbKind::MySql, "T", "City"),
              "SELECT City, Count(*) as Count \r\nFROM T \r\nGROUP BY City \r\nORDER BY Count DESC \r\n");
    // Only MySQL orders by the alias; the other kinds keep "ORDER BY Count(*)", which all of them run.
    EXPECT_EQ(CountByDescSql(DbKind::Sqlite, "T", "City"), CountByDescSql(DbKind::SqlServer, "T", "City"));
    // PostgreSQL, like SQLite, gets the SqlServer text, which orders by Count(*) and not by an
    // alias.
    EXPECT_EQ(CountByDescSql(DbKind::PostgreSql, "T", "City"), CountByDescSql(DbKind::SqlServer, "T", "City"));
    // This is the shared text that every kind except MySQL gets.
    EXPECT_EQ(CountByDescSql(DbKind::SqlServer, "T", "City"),
              "SELECT City, Count(*) \r\nFROM T \r\nGROUP BY City \r\nORDER BY Count(*) DESC \r\n");
    // List runs at once, while CountBy waits to be run.
    EXPECT_EQ(ActionOf(CannedKind::List).runAtOnce, true);
    EXPECT_EQ(ActionOf(CannedKind::CountBy).runAtOnce, false);
    // CountBy sets the ignore-table-click flag; SelectAllFields does not.
    EXPECT_EQ(ActionOf(CannedKind::CountBy).setIgnoreTableClick, true);
    EXPECT_EQ(ActionOf(CannedKind::SelectAllFields).setIgnoreTableClick, false);
}

TEST(CannedStatements, SelectAllFieldsBreaksAfterTheNameThatPassesSixtyCharacters)
{
    // Gives Column01 to Column12, each number padded to two digits, so every name is 8 characters
    // long.
    QStringList columns;
    for (int i = 1; i <= 12; ++i) columns << QStringLiteral("Column%1").arg(i, 2, 10, QLatin1Char('0'));
    // Seven names make 68 characters: the first line closes after Column07; the rest run on.
    const QString firstLine = QStringLiteral("Column01, Column02, Column03, Column04, Column05, Column06, Column07, ");
    // These five names make only 48 characters, so no second break follows them.
    const QString rest = QStringLiteral("Column08, Column09, Column10, Column11, Column12");
    // Select-all-fields adds no row limit on MySQL and orders by the first column.
    const QString tail = QStringLiteral("\r\nFROM T\r\nORDER BY Column01");
    // On MySQL a blank goes before the line break.
    EXPECT_EQ(SelectAllFieldsSql(DbKind::MySql, "T", columns, CasePreference::None),
              "SELECT " + firstLine + " \r\n" + rest + tail);
    // On Access the limit is written "Top 100" and no blank goes before the break.
    EXPECT_EQ(SelectAllFieldsSql(DbKind::Access, "T", columns, CasePreference::None),
              "SELECT Top 100 " + firstLine + "\r\n" + rest + tail);
    // On SqlServer, SET ROWCOUNT takes a line of its own in front of the SELECT.
    EXPECT_EQ(SelectAllFieldsSql(DbKind::SqlServer, "T", columns, CasePreference::None),
              "SET ROWCOUNT 100 \r\nSELECT " + firstLine + " \r\n" + rest + tail);
    // A line of exactly 60 characters stays open; the name that takes it past 60 closes it.
    const QStringList sixty{"Column01", "Column02", "Column03", "Column04", "Column05", "Column_X06"};
    // Five 8-character names, one of 10 characters and five ", " separators: 40 + 10 + 10 = 60.
    ASSERT_EQ(sixty.join(", ").size(), 60);
    // With no name past 60 characters, a single " \r\n" closes the names before FROM.
    EXPECT_EQ(SelectAllFieldsSql(DbKind::MySql, "T", sixty, CasePreference::None),
              "SELECT " + sixty.join(", ") + " \r\nFROM T\r\nORDER BY Column01");
    // "Z" takes the line to 63 characters, so the line closes after it; because it is the last
    // name, an empty line comes before FROM.
    EXPECT_EQ(SelectAllFieldsSql(DbKind::MySql, "T", sixty + QStringList{"Z"}, CasePreference::None),
              "SELECT " + sixty.join(", ") + ", Z \r\n\r\nFROM T\r\nORDER BY Column01");
    // The last of the six names is one character longer, which gives the 61 characters checked
    // below.
    const QStringList sixtyOne = QStringList(sixty.mid(0, 5)) << "Column_XY06";
    // The sixth name passes 60 and closes the line with its trailing ", ", so ",  \r\n" appears
    // and "Z" starts the next line.
    EXPECT_EQ(SelectAllFieldsSql(DbKind::MySql, "T", sixtyOne + QStringList{"Z"}, CasePreference::None),
              "SELECT " + sixtyOne.join(", ") + ",  \r\nZ\r\nFROM T\r\nORDER BY Column01");
    ASSERT_EQ(sixtyOne.join(", ").size(), 61);
    // More than two lines: later closed lines run on without a break.
    QStringList many = columns + columns;
    const QString text = SelectAllFieldsSql(DbKind::MySql, "T", many, CasePreference::None);
    // One break after the first line plus the two in the FROM/ORDER BY tail: later lines are not
    // broken.
    EXPECT_EQ(text.count("\r\n"), 3);
}

// "Order Date" and "Order Lines" hold blanks, so each kind quotes them in its own way; the casing
// is applied to names according to the kind.
TEST(CannedStatements, SelectAllFieldsWithOneLineAndBracketedNames)
{
    // "ID" needs no quotes on most kinds; "Order Date" always needs them.
    const QStringList columns{"ID", "Order Date"};
    struct Case {
        DbKind kind;
        CasePreference casing;
        const char *expected;
    } cases[] = {
        {DbKind::Access, CasePreference::None, "SELECT Top 100 ID, [Order Date]\r\nFROM [Order Lines]\r\nORDER BY ID"},
        {DbKind::SqlServer, CasePreference::Upper, "SET ROWCOUNT 100 \r\nSELECT ID, [ORDER DATE] \r\nFROM [ORDER LINES]\r\nORDER BY ID"},
        // Quoted names of a kind whose quoted names are case-sensitive keep their case.
        {DbKind::Oracle, CasePreference::Lower, "SELECT id, \"Order Date\" \r\nFROM \"Order Lines\"\r\nORDER BY id"},
        {DbKind::PostgreSql, CasePreference::None,
         "SELECT \"ID\", \"Order Date\" \r\nFROM \"Order Lines\"\r\nORDER BY \"ID\""},
        // MySQL's columns ignore case; its tables may not, so the table keeps the catalog's case.
        {DbKind::MySql, CasePreference::Upper, "SELECT ID, `ORDER DATE` \r\nFROM `Order Lines`\r\nORDER BY ID"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(dv::KindName(c.kind).toStdString());
        // The table name is passed unquoted; every quote in the expected text comes from
        // SelectAllFieldsSql.
        EXPECT_EQ(SelectAllFieldsSql(c.kind, "Order Lines", columns, c.casing), QString::fromUtf8(c.expected));
    }
}

// NextCopyName counts up from 2 and returns the table name with the first number that no existing
// name uses.
TEST(CannedStatements, CopyTableTakesTheFirstFreeNumber)
{
    // T2 and T3 are taken, so the result is T4.
    EXPECT_EQ(NextCopyName("T", {"T", "T2", "T3"}, DbKind::Access), "T4");
    EXPECT_EQ(NextCopyName("T", {"T", "t2"}, DbKind::Access), "T3");   // names compared ignoring case
    // The gap at T2 is filled before any higher number is used.
    EXPECT_EQ(NextCopyName("T", {"T", "T3"}, DbKind::Access), "T2");
    QStringList all{"T"};
    // Takes every name from T2 to T1000.
    for (int i = 2; i <= 1000; ++i) all << QStringLiteral("T%1").arg(i);
    // With every number up to 1000 taken, the result is an empty string.
    EXPECT_EQ(NextCopyName("T", all, DbKind::Access), "");
    // Access copies with SELECT * INTO, using the name that NextCopyName picks.
    EXPECT_EQ(CopyTableSql("T", {"T", "T2", "T3"}, DbKind::Access), "SELECT * INTO T4 \r\nFROM T\r\n");
    // A quoted name gets its number inside the quotes.
    EXPECT_EQ(NextCopyName("[Order Details]", {"[Order Details]", "[Order Details2]"}, DbKind::Access),
              "[Order Details3]");
    // PostgreSQL also gets the SELECT ... INTO form, with the number inside the double quotes.
    EXPECT_EQ(CopyTableSql("\"Customer\"", {"\"Customer\""}, DbKind::PostgreSql),
              "SELECT * INTO \"Customer2\" \r\nFROM \"Customer\"\r\n");
    // Kinds that cannot run SELECT ... INTO a new table create it from the select.
    EXPECT_EQ(CopyTableSql("T", {"T"}, DbKind::Sqlite), "CREATE TABLE T2 AS \r\nSELECT * \r\nFROM T\r\n");
    // MySQL builds its copy with CREATE TABLE ... AS, and the number goes inside the backticks.
    EXPECT_EQ(CopyTableSql("`Order Details`", {"`Order Details`"}, DbKind::MySql),
              "CREATE TABLE `Order Details2` AS \r\nSELECT * \r\nFROM `Order Details`\r\n");
}

// Names from other people's catalogs: reserved words quoted, a leading blank kept, and each
// column named as a whole.
TEST(CannedStatements, AwkwardCatalogNames)
{
    // A plain name, a name with a leading blank, and two reserved words.
    const QStringList columns{"qty", " qty", "from", "select"};
    // The table comes in already quoted and is left as it is; only the columns that need quoting
    // get it.
    EXPECT_EQ(SelectAllFieldsSql(DbKind::PostgreSql, "\"order\"", columns, CasePreference::None),
              "SELECT qty, \" qty\", \"from\", \"select\" \r\nFROM \"order\"\r\nORDER BY qty");
    // A bare reserved-word table gets backticks on MySQL, like the columns.
    EXPECT_EQ(SelectAllFieldsSql(DbKind::MySql, "order", columns, CasePreference::None),
              "SELECT qty, ` qty`, `from`, `select` \r\nFROM `order`\r\nORDER BY qty");
    // The column that gives the order is quoted as well; SQLite uses double quotes.
    EXPECT_EQ(ListDescSql(DbKind::Sqlite, "\"order\"", "from"),
              "SELECT * \r\nFROM \"order\"\r\nORDER BY \"from\" DESC LIMIT 100\r\n");
}

TEST(CannedStatements, DropColumnExtractAndCopyTables)
{
    // DropColumnSql takes no kind, and it writes the names exactly as given.
    EXPECT_EQ(DropColumnSql("T", "Notes"), "ALTER TABLE T DROP COLUMN Notes \r\n");
    // An empty column name still gives the statement, with two blanks before the line break.
    EXPECT_EQ(DropColumnSql("T", ""), "ALTER TABLE T DROP COLUMN  \r\n");
    // The new table's name follows the copy-name rule, T to T2; each column line holds the name
    // and the type text as passed.
    EXPECT_EQ(ExtractSql("T", {"T"}, {{"ID", "adInteger"}, {"Name", "adVarChar"}}, DbKind::Access),
              "CREATE TABLE T2 {\r\nID adInteger\r\nName adVarChar\r\n}\r\n");
    // Only the name with a blank is quoted, with backticks for MySQL; the type text is passed
    // through unchanged.
    EXPECT_EQ(ExtractSql("T", {"T"}, {{"ID", "adInteger"}, {"Unit Price", "adCurrency"}}, DbKind::MySql),
              "CREATE TABLE T2 {\r\nID adInteger\r\n`Unit Price` adCurrency\r\n}\r\n");
    // The target is the source name with "_" added inside the quotes; each table gets
    // IDENTITY_INSERT ON, an INSERT ... SELECT, OFF, and an empty line.
    EXPECT_EQ(CopyTablesSql({{"\"Sales-2024\"", {"id"}}}, CasePreference::None, DbKind::PostgreSql),
              "SET IDENTITY_INSERT \"Sales-2024_\" ON; \r\nINSERT INTO \"Sales-2024_\" (id) SELECT id FROM \"Sales-2024\"\r\n"
              "SET IDENTITY_INSERT \"Sales-2024_\" OFF; \r\n\r\n");
    // Two tables give two such blocks in order; Access puts brackets around "First Name" in both
    // column lists.
    EXPECT_EQ(CopyTablesSql({{"A", {"ID", "First Name"}}, {"B", {"X"}}}, CasePreference::None, DbKind::Access),
              "SET IDENTITY_INSERT A_ ON; \r\nINSERT INTO A_ (ID, [First Name]) SELECT ID, [First Name] FROM A\r\n"
              "SET IDENTITY_INSERT A_ OFF; \r\n\r\n"
              "SET IDENTITY_INSERT B_ ON; \r\nINSERT INTO B_ (X) SELECT X FROM B\r\nSET IDENTITY_INSERT B_ OFF; \r\n\r\n");
}

TEST(CannedStatements, AddColumnDialog)
{
    QString error;
    AddColumnRequest r;
    // Names are split at "\r\n" or "\n", trimmed, and empty lines dropped, which leaves "Age" and
    // "Score".
    r.namesText = "Age\r\n\r\n  Score \n";
    r.type = AddColumnRequest::Type::Integer;
    r.notNull = true;
    // Each name gets the type and Not Null; the names are joined by ", " and a line break.
    EXPECT_EQ(AddColumnSql("T", r, &error),
              "ALTER TABLE T ADD COLUMN \r\nAge Integer Not Null, \r\nScore Integer Not Null\r\n");
    // A successful call leaves the error empty.
    EXPECT_EQ(error, "");

    // These requests leave notNull unset, so each column comes out as "Null".
    struct Case {
        AddColumnRequest::Type type;
        const char *size;
        const char *expected;
    } cases[] = {
        {AddColumnRequest::Type::Text, "30", "ALTER TABLE T ADD COLUMN \r\nNote Char(30) Null\r\n"},
        {AddColumnRequest::Type::Text, " 80 ", "ALTER TABLE T ADD COLUMN \r\nNote Char(80) Null\r\n"},
        {AddColumnRequest::Type::Number, "", "ALTER TABLE T ADD COLUMN \r\nNote Number Null\r\n"},
        {AddColumnRequest::Type::DateTime, "", "ALTER TABLE T ADD COLUMN \r\nNote DateTime Null\r\n"},
    };
    // The size is trimmed before use (" 80 " gives Char(80)); Number and DateTime accept an empty
    // size.
    for (const Case &c : cases) {
        AddColumnRequest one;
        one.namesText = "Note";
        one.type = c.type;
        one.columnSize = c.size;
        EXPECT_EQ(AddColumnSql("T", one, &error), QString::fromUtf8(c.expected));
    }

    AddColumnRequest empty;
    empty.namesText = " \r\n";
    // Input made only of blanks and line breaks yields no names, so the result is empty and the
    // error is set.
    EXPECT_EQ(AddColumnSql("T", empty, &error), "");
    EXPECT_EQ(error, kColumnNameRequired);
    // These requests set only a name and a size, so the default type must check the size: empty,
    // non-numeric, zero and extra trailing text are all rejected.
    for (const char *badSize : {"", "abc", "0", "30; DROP TABLE T"}) {
        AddColumnRequest bad;
        bad.namesText = "Note";
        bad.columnSize = badSize;
        EXPECT_EQ(AddColumnSql("T", bad, &error), "") << badSize;
        EXPECT_EQ(error, kColumnSizeInvalid);
    }
}

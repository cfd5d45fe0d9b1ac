// ADO type numbers, nullability, lengths and table order as the schema rows and record sets
// report them, on PostgreSQL (psqlODBC), SQLite (sqliteodbc) and MariaDB (Connector/ODBC).
#include "DbTestSupport.h"

using namespace dvtest;

namespace {

// One column of the test table: its name, its declared SQL type, and for each backend the
// DATA_TYPE number and CHARACTER_MAXIMUM_LENGTH text expected back. An empty length string means
// the schema row must carry a Null there, not an empty value.
struct TypeCase {
    const char *column;
    const char *declared;
    int postgres;   // ADO DATA_TYPE through psqlODBC (Unicode driver)
    int sqlite;     // ADO DATA_TYPE through sqliteodbc
    int mariadb;    // ADO DATA_TYPE through MariaDB Connector/ODBC
    const char *postgresLength;   // CHARACTER_MAXIMUM_LENGTH, "" = Null
    const char *sqliteLength;
    const char *mariadbLength;
};

// Measured on Debian 12's drivers. SQLite reports numeric(12,2) and real as DOUBLE and char(n)
// as VARCHAR; psqlODBC reports the character types as the wide SQL types. MariaDB's driver
// reports them wide too (even through the ANSI calls), real is a DOUBLE there, and boolean is
// TINYINT(1): a number, as it reaches ADO through MSDASQL from a MySQL server.
const TypeCase kTypes[] = {
    {"c_int", "integer", 3, 3, 3, "", "", ""},
    {"c_small", "smallint", 2, 2, 2, "", "", ""},
    {"c_big", "bigint", 20, 20, 20, "", "", ""},
    {"c_num", "numeric(12,2)", 131, 5, 131, "", "", ""},
    {"c_real", "real", 4, 5, 5, "", "", ""},
    {"c_float", "double precision", 5, 5, 5, "", "", ""},
    {"c_vc", "varchar(30)", 202, 200, 202, "30", "30", "30"},
    {"c_text", "text", 203, 201, 203, "8190", "0", "65535"},
    {"c_char", "char(5)", 130, 200, 130, "5", "5", "5"},
    {"c_bool", "boolean", 11, 11, 16, "", "", ""},
    {"c_date", "date", 133, 133, 133, "", "", ""},
    {"c_ts", "timestamp", 135, 135, 135, "", "", ""},
};

// Builds the CREATE TABLE column list in kTypes order, e.g. "c_int integer, c_small smallint,
// ...". The tests below index kTypes by position, so the table's column order must match the
// array.
QString typesTableColumns()
{
    QStringList cols;
    for (const TypeCase &t : kTypes) cols << QString::fromLatin1(t.column) + QLatin1Char(' ') + QString::fromLatin1(t.declared);
    return cols.join(QStringLiteral(", "));
}

} // namespace

class Types : public BackendTest {};

TEST_P(Types, SchemaColumnsReportAdoTypeNumbersLengthsAndOrder)
{
    recreate("da_types", typesTableColumns());
    auto rs = conn->schemaColumns("da_types");
    int i = 0;
    // Walks the schema rows in the order the driver returns them, so row i must describe kTypes[i]
    // and carry ORDINAL_POSITION i + 1.
    for (; !rs->eof(); rs->moveNext(), ++i) {
        // Guards the kTypes[i] read: a thirteenth row fails here instead of indexing past the
        // array.
        ASSERT_LT(i, int(std::size(kTypes)));
        const TypeCase &t = kTypes[i];
        SCOPED_TRACE(t.declared);
        EXPECT_EQ(rs->value("TABLE_NAME").str(), "da_types");
        EXPECT_EQ(rs->value("COLUMN_NAME").str(), t.column);
        EXPECT_EQ(rs->value("ORDINAL_POSITION").str(), QString::number(i + 1));
        // DATA_TYPE arrives as text and is compared as a number. pick is given the PostgreSQL,
        // SQLite and MariaDB values in the order of the TypeCase fields.
        EXPECT_EQ(rs->value("DATA_TYPE").str().toInt(), pick(t.postgres, t.sqlite, t.mariadb));
        const QString length = pick(t.postgresLength, t.sqliteLength, t.mariadbLength);
        // Both checks are needed, because a Null and an empty string read the same through str().
        // For example, c_text on SQLite expects "0" with isNull false, while c_int expects isNull
        // true.
        EXPECT_EQ(rs->value("CHARACTER_MAXIMUM_LENGTH").isNull, length.isEmpty());
        EXPECT_EQ(rs->value("CHARACTER_MAXIMUM_LENGTH").str(), length);
    }
    // Catches a driver that returns fewer rows than kTypes has columns, which the loop alone would
    // let through.
    EXPECT_EQ(i, int(std::size(kTypes)));
}

TEST_P(Types, RecordsetFieldsCarryTheSameTypeNumbers)
{
    recreate("da_types", typesTableColumns());
    auto rs = conn->openRecordset("SELECT * FROM da_types");
    ASSERT_EQ(rs->fieldCount(), int(std::size(kTypes)));
    // The table has no rows, so the record set is at eof at once and only the field descriptions
    // are checked.
    EXPECT_TRUE(rs->eof());
    for (int i = 0; i < rs->fieldCount(); ++i) {
        SCOPED_TRACE(kTypes[i].declared);
        EXPECT_EQ(rs->fieldName(i), kTypes[i].column);
        // These must equal the numbers the schema rows gave, so a column's type reads the same
        // from the schema and from a query.
        EXPECT_EQ(rs->fieldAdoType(i), pick(kTypes[i].postgres, kTypes[i].sqlite, kTypes[i].mariadb));
    }
}

TEST_P(Types, ValuesAreTextWithBooleansAsTrueFalseOrNumbers)
{
    recreate("da_types", typesTableColumns());
    // 3000000000 is above the 32-bit limit of 2147483647, so only the bigint column can hold it.
    conn->execute("INSERT INTO da_types VALUES (1, 2, 3000000000, -9527.10, 1.5, 2.25, 'v', 'long', 'ab', "
                  "true, '2024-01-02', '2024-01-02 10:11:12')");
    // Only c_int and c_bool are given, so every other column of this second row is Null.
    conn->execute("INSERT INTO da_types (c_int, c_bool) VALUES (2, false)");
    // Ordering by c_int makes r[0] the full row and r[1] the row with c_int 2.
    const QList<QStringList> r = rows(*conn, "SELECT * FROM da_types ORDER BY c_int");
    ASSERT_EQ(r.size(), 2);
    // SQLite, which reports numeric(12,2) as DOUBLE, prints the value without the trailing zero.
    const QString number = pick("-9527.10", "-9527.1", "-9527.10");   // as each driver prints it
    const QString chars = pick("ab   ", "ab", "ab");                    // char(n) pads on PostgreSQL
    // MariaDB's boolean is a TINYINT(1) and reads as the number it holds.
    EXPECT_EQ(r[0], QStringList({"1", "2", "3000000000", number, "1.5", "2.25", "v", "long", chars,
                                 pick("True", "True", "1"), "2024-01-02", "2024-01-02 10:11:12"}));
    // Index 9 is c_bool, 11 is c_ts and 1 is c_small. A false reads as False or 0, while the unset
    // columns read "<null>".
    EXPECT_EQ(r[1][9], pick("False", "False", "0"));
    EXPECT_EQ(r[1][11], "<null>");
    EXPECT_EQ(r[1][1], "<null>");
}

TEST_P(Types, NullabilityIsTrueOrFalse)
{
    recreate("da_nulls", "a integer NOT NULL, b varchar(10), c varchar(10) NOT NULL, d date");
    auto rs = conn->schemaColumns("da_nulls");
    // Rows come in declared order a, b, c, d, and each NOT NULL column gives "False".
    EXPECT_EQ(column(*rs, "IS_NULLABLE"), QStringList({"False", "True", "False", "True"}));
}

TEST_P(Types, TablesComeInTheDriversOrderWithTypes)
{
    // The view reads from da_order_a, so it is dropped before that table is recreated.
    conn->execute("DROP VIEW IF EXISTS da_order_view");
    // Created as b, c, a so that name order and creation order differ, and the expected list shows
    // which one the driver follows.
    for (const char *t : {"da_order_b", "da_order_c", "da_order_a"}) recreate(t, "x integer");
    conn->execute("CREATE VIEW da_order_view AS SELECT x FROM da_order_a");
    auto rs = conn->schemaTables();
    QStringList names, types;
    for (; !rs->eof(); rs->moveNext()) {
        const QString name = rs->value("TABLE_NAME").str();
        // Other tables of the database are skipped, so only the four made here are compared.
        if (!name.startsWith("da_order_")) continue;
        names << name;
        types << rs->value("TABLE_TYPE").str();
        if (postgres()) {
            EXPECT_EQ(rs->value("TABLE_SCHEMA").str(), "public");
        }
        if (mariadb()) {
            EXPECT_EQ(rs->value("TABLE_CATALOG").str(), "dorvane_test");
        }
    }
    // psqlODBC lists by type, then name; MariaDB's driver by name; sqliteodbc in the order of
    // creation (sqlite_master).
    if (postgres() || mariadb())
        EXPECT_EQ(names, QStringList({"da_order_a", "da_order_b", "da_order_c", "da_order_view"}));
    else
        EXPECT_EQ(names, QStringList({"da_order_b", "da_order_c", "da_order_a", "da_order_view"}));
    // The types follow the names list, where the view comes last for every driver.
    EXPECT_EQ(types, QStringList({"TABLE", "TABLE", "TABLE", "VIEW"}));
}

TEST_P(Types, ColumnsOfAnUnknownTableAreNoRows)
{
    // A table that does not exist gives an empty record set rather than an error.
    auto rs = conn->schemaColumns("da_no_such_table");
    EXPECT_TRUE(rs->eof());
}

TEST_P(Types, UnderscoreInTheTableNameIsNotAWildcard)
{
    // Read as a LIKE pattern, "da_u_" would also match da_uX and da__u, since "_" matches any one
    // character. Only the exact name may be listed.
    recreate("da_uX", "not_this integer");
    recreate("da__u", "nor_this integer");
    recreate("da_u_", "this_one integer");
    auto rs = conn->schemaColumns("da_u_");
    EXPECT_EQ(column(*rs, "COLUMN_NAME"), QStringList({"this_one"}));
}

// Instantiates every Types test once for each backend.
DV_BACKENDS(Types);

TEST(MariaDbSchema, OnlyTheCurrentDatabaseIsListed)
{
    // The login also sees performance_schema's tables; a data source lists those of its own
    // database, which a plain "SELECT * FROM name" reaches.
    DV_REQUIRE_MARIADB();
    auto c = open(mariaConnection());
    c->execute("DROP TABLE IF EXISTS session_status");
    // session_status also exists in performance_schema, so a listing that crossed databases would
    // count it twice.
    c->execute("CREATE TABLE session_status (mine integer)");   // also a performance_schema table
    auto tables = c->schemaTables();
    int own = 0;
    for (; !tables->eof(); tables->moveNext()) {
        EXPECT_EQ(tables->value("TABLE_CATALOG").str(), "dorvane_test") << tables->value("TABLE_NAME").str().toStdString();
        // Counts the rows named session_status; exactly one means only this database's table is
        // listed.
        own += tables->value("TABLE_NAME").str() == "session_status";
    }
    EXPECT_EQ(own, 1);
    EXPECT_EQ(column(*c->schemaColumns("session_status"), "COLUMN_NAME"), QStringList({"mine"}));
    c->execute("DROP TABLE session_status");
}

TEST(MariaDbSchema, ColumnsInTableOrderWithNullability)
{
    DV_REQUIRE_MARIADB();
    auto c = open(mariaConnection());
    c->execute("DROP TABLE IF EXISTS da_m_order");
    c->execute("CREATE TABLE da_m_order (zeta integer NOT NULL PRIMARY KEY, alpha varchar(10), mid tinyint(1) NOT NULL)");
    // FIRST puts beta ahead of zeta. The expected order is therefore table order, neither creation
    // nor name order, with positions renumbered 1 to 4.
    c->execute("ALTER TABLE da_m_order ADD COLUMN beta date FIRST");
    auto rs = c->schemaColumns("da_m_order");
    QStringList names, nullable, positions;
    for (; !rs->eof(); rs->moveNext()) {
        names << rs->value("COLUMN_NAME").str();
        nullable << rs->value("IS_NULLABLE").str();
        positions << rs->value("ORDINAL_POSITION").str();
    }
    EXPECT_EQ(names, QStringList({"beta", "zeta", "alpha", "mid"}));
    EXPECT_EQ(nullable, QStringList({"True", "False", "True", "False"}));
    EXPECT_EQ(positions, QStringList({"1", "2", "3", "4"}));
}

TEST(PostgresSchema, TableNamesMatchInAnyCase)
{
    auto c = open(pgConnection());
    c->execute("DROP TABLE IF EXISTS da_mixedcase");
    // PostgreSQL folds unquoted names, so the table is da_mixedcase with columns orderid and
    // customername.
    c->execute("CREATE TABLE Da_MixedCase (OrderID integer, CustomerName varchar(20))");   // folded to lower case
    // Each spelling must find the same lower-case table.
    for (const char *asked : {"Da_MixedCase", "DA_MIXEDCASE", "da_mixedcase"}) {
        auto rs = c->schemaColumns(asked);
        EXPECT_EQ(column(*rs, "COLUMN_NAME"), QStringList({"orderid", "customername"})) << asked;
    }
    auto tables = c->schemaTables();
    bool listed = false;
    // listed ORs over every row, so the table counts as found wherever it appears in the list.
    for (; !tables->eof(); tables->moveNext()) listed |= tables->value("TABLE_NAME").str() == "da_mixedcase";
    EXPECT_TRUE(listed);
}

TEST(PostgresSchema, SystemSchemasAreNotListed)
{
    auto c = open(pgConnection());
    auto rs = c->schemaTables();
    for (; !rs->eof(); rs->moveNext()) {
        const QString schema = rs->value("TABLE_SCHEMA").str();
        EXPECT_NE(schema, "pg_catalog");
        EXPECT_NE(schema, "information_schema");
    }
}

TEST(PostgresSchema, ExactCaseWinsOverFolding)
{
    auto c = open(pgConnection());
    c->execute("DROP TABLE IF EXISTS \"Da_Quoted\"");
    c->execute("DROP TABLE IF EXISTS da_quoted");
    // With both "Da_Quoted" and da_quoted present, the exact spelling picks the quoted table.
    // DA_QUOTED matches neither exactly and falls back to the folded name.
    c->execute("CREATE TABLE \"Da_Quoted\" (upper_one integer)");
    c->execute("CREATE TABLE da_quoted (lower_one integer)");
    EXPECT_EQ(column(*c->schemaColumns("Da_Quoted"), "COLUMN_NAME"), QStringList({"upper_one"}));
    EXPECT_EQ(column(*c->schemaColumns("DA_QUOTED"), "COLUMN_NAME"), QStringList({"lower_one"}));
}

TEST(PostgresSchema, BooleansReportedAsCharacterAreStillBooleans)
{
    // A plain ODBC string may ask psqlODBC for booleans as 5-character VARCHAR; they still read
    // as ADO booleans with True/False.
    auto c = open("DSN=dv_pg;UID=dorvane;PWD=dorvane_pw;BoolsAsChar=1;");
    c->execute("DROP TABLE IF EXISTS da_boolchar");
    c->execute("CREATE TABLE da_boolchar (id integer, flag boolean)");
    c->execute("INSERT INTO da_boolchar VALUES (1, true), (2, false), (3, NULL)");
    auto cols = c->schemaColumns("da_boolchar");
    // Steps from id's row to flag's, the second column of the table.
    cols->moveNext();
    EXPECT_EQ(cols->value("DATA_TYPE").str(), "11");
    EXPECT_TRUE(cols->value("CHARACTER_MAXIMUM_LENGTH").isNull);
    auto rs = c->openRecordset("SELECT flag FROM da_boolchar ORDER BY id");
    EXPECT_EQ(rs->fieldAdoType(0), 11);
    // The NULL row reads as an empty string.
    EXPECT_EQ(column(*rs, "flag"), QStringList({"True", "False", ""}));
}

TEST(PostgresSchema, OrdinalsStayConsecutiveAfterADroppedColumn)
{
    auto c = open(pgConnection());
    c->execute("DROP TABLE IF EXISTS da_dropped");
    c->execute("CREATE TABLE da_dropped (a integer, gone integer, b varchar(5))");
    // Dropping the middle column leaves a gap in the table's own numbering, yet the expected
    // ordinals are 1 and 2, not 1 and 3.
    c->execute("ALTER TABLE da_dropped DROP COLUMN gone");
    auto rs = c->schemaColumns("da_dropped");
    EXPECT_EQ(column(*rs, "COLUMN_NAME"), QStringList({"a", "b"}));
    // A fresh record set is opened for the second check rather than reusing the first.
    rs = c->schemaColumns("da_dropped");
    EXPECT_EQ(column(*rs, "ORDINAL_POSITION"), QStringList({"1", "2"}));
}

// The form-field model on real databases: the fixture schema on an SQLite file and on
// PostgreSQL, with the program's own store in a private data directory.
#include "CodegenTestSupport.h"

#include "main/codegen/ControlWidths.h"
#include "main/codegen/DatabaseRules.h"
#include "main/codegen/FormFields.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace dv;
using namespace dv::codegen;
using namespace codegentest;

namespace {

// Registered as a global environment, so the test database is dropped and made again once before
// any test. At the end it is removed with FORCE, and an error there is swallowed so that an
// unreachable server cannot fail teardown.
class PgDatabase : public ::testing::Environment {
public:
    void SetUp() override
    {
        runAdmin({"DROP DATABASE IF EXISTS " + ownPgDatabase(),
                  "CREATE DATABASE " + ownPgDatabase() + " OWNER dorvane"});
    }
    void TearDown() override
    {
        try { runAdmin({"DROP DATABASE IF EXISTS " + ownPgDatabase() + " WITH (FORCE)"}); } catch (const db::Error &) {}
    }
};
// AddGlobalTestEnvironment takes ownership of the object. The pointer is kept only so that the
// call runs during static initialisation.
const auto *const pgEnvironment = ::testing::AddGlobalTestEnvironment(new PgDatabase);

enum class Engine { SQLite, PostgreSQL };

// Each test runs once per engine. The PostgreSQL database lives for the whole run, while SQLite
// gets a new file in each test's Home.
class Model : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::SQLite) {
            QFile(home.file("fixture.sqlite")).open(QIODevice::WriteOnly);   // the driver opens existing files only
            connectionString = db::fileConnectionString(home.file("fixture.sqlite"));
            kind = DbKind::Sqlite;
        } else {
            connectionString = pgOwnConnection();
            kind = DbKind::PostgreSql;
        }
        conn = openConnection(connectionString);
        // The PostgreSQL tables outlast each test, so the fixture tables are dropped and the
        // schema created afresh, giving every test the same starting data.
        for (const QString &t : kFixtureTables) conn->execute(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(t));
        for (const QString &s : FixtureSchema()) conn->execute(s);
        source = std::make_unique<UserSource>(*conn, kind, "Fixture DSN", kFixtureTables);
    }
    // A fresh source: what a new operation after a schema change sees.
    UserSource &newSource()
    {
        // Replacing the source destroys the old one, so any reference taken earlier from *source
        // or newSource() must not be used after this call.
        source = std::make_unique<UserSource>(*conn, kind, "Fixture DSN", kFixtureTables);
        return *source;
    }
    QStringList fieldsOf(const QString &table) const
    {
        QStringList out;
        for (const FormFieldRow &r : storedRows("Fixture DSN", table)) out << r.field;
        return out;
    }

    // home is declared first, so the private store exists before the connection and source are
    // made and is removed only after both are gone.
    Home home;
    QString connectionString;
    DbKind kind = DbKind::Other;
    std::unique_ptr<db::Connection> conn;
    std::unique_ptr<UserSource> source;
};

struct ExpectedRow {
    const char *field, *objectType, *locked, *visible, *lookupTable, *lookupField;
};

} // namespace

// A first refresh of Sales creates one row per column (12) and renumbers none, because none
// existed before.
TEST_P(Model, DefaultsOfEveryColumn)
{
    const RefreshResult r = RefreshFormFields(*source, "Sales");
    EXPECT_EQ(r.created, 12);
    EXPECT_EQ(r.renumbered, 0);
    const ExpectedRow expected[] = {
        {"SalesID", "TextBox", "False", "False", "", ""},              // first column: the ID, hidden
        {"CustomerID", "ComboBox", "False", "True", "Customer", "CustomerName"},   // stem pass beats AltCustomer
        {"ShipperID", "ComboBox", "False", "True", "Carriers", "CarrierName"},     // first-column pass
        {"RegionID", "ComboBox", "False", "True", "Region", "RegionCode"},         // number fallback
        {"BatchID", "ComboBox", "False", "True", "Batch", "Started"},              // date fallback
        {"FlagID", "TextBox", "True", "True", "", ""},                 // lookup table shows nothing
        {"WarehouseId", "ComboBox", "False", "True", "Warehouse", "ManagerId"},    // "Id" counts as an ID
        {"AgentId", "TextBox", "True", "True", "", ""},                // an ID without lookup
        {"ID", "TextBox", "False", "True", "", ""},                    // ID itself is no foreign key
        {"Paid", "CheckBox", "False", "True", "", ""},
        {"Amount", "TextBox", "False", "True", "", ""},
        {"Memo", "TextBox", "False", "True", "", ""},
    };
    const QList<FormFieldRow> rows = storedRows("Fixture DSN", "Sales");
    ASSERT_EQ(rows.size(), std::size(expected));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].field);
        const FormFieldRow &row = rows.at(i);
        EXPECT_EQ(row.field, expected[i].field);
        EXPECT_EQ(row.database, "Fixture DSN");
        EXPECT_EQ(row.table, "Sales");
        // FormFieldValues takes its fields in the order lookup table, lookup field, locked,
        // visible, object type, which is not the order of the ExpectedRow columns.
        EXPECT_EQ(row.values, (FormFieldValues{expected[i].lookupTable, expected[i].lookupField, expected[i].locked,
                                               expected[i].visible, expected[i].objectType}));
    }
    // Ordinal positions count from 1, so the twelfth column stores 12.
    EXPECT_EQ(countRows("SELECT MAX(FFOrdinalPosition) FROM FormField WHERE FFTable = 'Sales'"), 12);
}

TEST_P(Model, LookupSearchPassesAndMisses)
{
    const struct { const char *idField; std::optional<Lookup> expected; } cases[] = {
        {"CustomerID", Lookup{"Customer", "CustomerName"}},
        {"ShipperID", Lookup{"Carriers", "CarrierName"}},
        {"RegionID", Lookup{"Region", "RegionCode"}},
        {"FlagID", std::nullopt},
        {"AgentId", std::nullopt},
        {"customerid", std::nullopt},   // first columns must match the name as spelled
    };
    // Both the missing lookups and the lower-case spelling give nullopt, since the first-column
    // pass compares the name exactly as written.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.idField);
        EXPECT_EQ(GetTableContainingIDFieldAsFirstField(*source, c.idField), c.expected);
    }
    // Without the table named like the stem, the first table listed whose first column matches.
    UserSource withoutStem(*conn, kind, "Fixture DSN", {"Sales", "AltCustomer", "Carriers"});
    // With no table named Customer in the list, AltCustomer wins because it is the first listed
    // table whose first column is CustomerID.
    EXPECT_EQ(GetTableContainingIDFieldAsFirstField(withoutStem, "CustomerID"), (Lookup{"AltCustomer", "Nickname"}));
    // A re-cased list still finds the stem table; the lookup table is kept as listed.
    UserSource upper(*conn, kind, "Fixture DSN", {"ALTCUSTOMER", "CUSTOMER"});
    // The stem is matched against the listed table names whatever their case, and the returned
    // table keeps the list's spelling, CUSTOMER.
    EXPECT_EQ(GetTableContainingIDFieldAsFirstField(upper, "CustomerID"), (Lookup{"CUSTOMER", "CustomerName"}));
}

TEST_P(Model, SmallTablesGetTheirDefaults)
{
    RefreshFormFields(*source, "Solo");
    const QList<FormFieldRow> solo = storedRows("Fixture DSN", "Solo");
    // A table whose only column is its ID gets one hidden, unlocked text box and no lookup.
    ASSERT_EQ(solo.size(), 1);
    EXPECT_EQ(solo.first().values, (FormFieldValues{"", "", "False", "False", "TextBox"}));
    // A table the database does not have gets no rows.
    EXPECT_EQ(RefreshFormFields(*source, "NoSuchTable").created, 0);
    EXPECT_TRUE(storedRows("Fixture DSN", "NoSuchTable").isEmpty());
}

// The callback runs after each table with the number done and the total. Returning false stops the
// run: after Solo (1 row) and Customer (3 rows), Sales is never reached.
TEST_P(Model, RefreshOfSeveralTablesAndItsStop)
{
    QList<int> seen;
    const RefreshResult r = RefreshFormFields(*source, QStringList{"Solo", "Customer", "Sales"}, [&](int done, int total) {
        EXPECT_EQ(total, 3);
        seen << done;
        return done < 2;   // stop after the second table
    });
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(seen, (QList<int>{1, 2}));
    EXPECT_EQ(r.created, 1 + 3);
    EXPECT_EQ(fieldsOf("Customer"), (QStringList{"CustomerID", "CustomerName", "Notes"}));
    EXPECT_TRUE(fieldsOf("Sales").isEmpty());
    // Solo and Customer already have their rows, so the full rerun creates only Sales' 12.
    EXPECT_EQ(RefreshFormFields(*source, QStringList{"Solo", "Customer", "Sales"}).created, 12);
}

TEST_P(Model, RefreshTwiceAndAfterAColumnIsAdded)
{
    RefreshFormFields(*source, "Customer");
    const QList<FormFieldRow> first = storedRows("Fixture DSN", "Customer");
    // A second refresh creates nothing but renumbers the 3 existing rows, and the stored rows stay
    // equal to the first set.
    const RefreshResult again = RefreshFormFields(*source, "Customer");
    EXPECT_EQ(again.created, 0);
    EXPECT_EQ(again.renumbered, 3);
    EXPECT_EQ(storedRows("Fixture DSN", "Customer"), first);

    // The user hides Notes; then the table gets a column in the middle.
    FormFieldRow notes = first.at(2);
    notes.values.visible = "False";
    UpdateFormField(notes);
    conn->execute(R"(DROP TABLE "Customer")");
    conn->execute(R"(CREATE TABLE "Customer" ("CustomerID" INTEGER PRIMARY KEY, "CustomerName" VARCHAR(50), )"
                  R"("Phone" VARCHAR(20), "Notes" VARCHAR(200)))");
    // Phone now sits third. Only Phone's row is created; Notes keeps its id and its hidden setting
    // and moves to ordinal 4.
    const RefreshResult added = RefreshFormFields(newSource(), "Customer");
    EXPECT_EQ(added.created, 1);
    EXPECT_EQ(fieldsOf("Customer"), (QStringList{"CustomerID", "CustomerName", "Phone", "Notes"}));
    const QList<FormFieldRow> after = storedRows("Fixture DSN", "Customer");
    EXPECT_EQ(after.at(3).id, notes.id);
    EXPECT_EQ(after.at(3).values.visible, "False") << "a refresh keeps what the user changed";
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM FormField WHERE FFTable = 'Customer'"), 4);
    EXPECT_EQ(countRows("SELECT FFOrdinalPosition FROM FormField WHERE FFField = 'Notes'"), 4);

    // A dropped column's row stays until a revert.
    conn->execute(R"(DROP TABLE "Customer")");
    conn->execute(R"(CREATE TABLE "Customer" ("CustomerID" INTEGER PRIMARY KEY, "CustomerName" VARCHAR(50)))");
    // Refresh does not delete the row of the dropped Phone column; only the revert rebuilds the
    // rows from the columns the table has now.
    RefreshFormFields(newSource(), "Customer");
    EXPECT_EQ(storedRows("Fixture DSN", "Customer").size(), 4);
    RevertToDefaultFormFieldSettings(*source, {"Customer"});
    EXPECT_EQ(fieldsOf("Customer"), (QStringList{"CustomerID", "CustomerName"}));
}

TEST_P(Model, CreateIfNoneExistAndTheReverts)
{
    // Sales is created once; Customer, which has no rows yet, is created on its own call.
    EXPECT_TRUE(CreateFormFieldsIfNoneExist(*source, "Sales"));
    EXPECT_FALSE(CreateFormFieldsIfNoneExist(*source, "Sales"));
    EXPECT_TRUE(CreateFormFieldsIfNoneExist(*source, "Customer"));
    // Rows of another data source are never touched.
    UserSource other(*conn, kind, "Other DSN", kFixtureTables);
    RefreshFormFields(other, "Customer");

    // The user turns the customer lookup into a text box and deletes Memo.
    QList<FormFieldRow> sales = storedRows("Fixture DSN", "Sales");
    FormFieldRow customer = sales.at(1);
    customer.values.objectType = "TextBox";
    customer.values.locked = "True";
    UpdateFormField(customer);
    EXPECT_EQ(ReadFormField(customer.id)->values.objectType, "TextBox");
    // Deleting the last row, Memo, leaves 11. The revert below brings it back, restoring both 12
    // rows and the customer's ComboBox default.
    DeleteFormField(sales.last().id);
    EXPECT_EQ(storedRows("Fixture DSN", "Sales").size(), 11);

    RevertToDefaultFormFieldSettings(*source, {"Sales"});
    sales = storedRows("Fixture DSN", "Sales");
    ASSERT_EQ(sales.size(), 12);
    EXPECT_EQ(sales.at(1).values, (FormFieldValues{"Customer", "CustomerName", "False", "True", "ComboBox"}));

    int steps = 0;
    // The callback reports the table count as total, and its last call reports every table done.
    RevertToDefaultFormFieldSettingsForEntireDatabase(*source, [&](int done, int total) {
        EXPECT_EQ(total, kFixtureTables.size());
        steps = done;
        return true;
    });
    EXPECT_EQ(steps, kFixtureTables.size());
    EXPECT_EQ(countRows("SELECT COUNT(DISTINCT FFTable) FROM FormField WHERE FFDatabase = 'Fixture DSN'"),
              kFixtureTables.size());
    // The whole-source revert touched only Fixture DSN, so the other source's 3 Customer rows are
    // still there.
    EXPECT_EQ(storedRows("Other DSN", "Customer").size(), 3);
    // No data source: nothing happens.
    UserSource none(*conn, kind, "", kFixtureTables);
    EXPECT_FALSE(CreateFormFieldsIfNoneExist(none, "Flag"));
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM FormField WHERE FFDatabase IS NULL"), 0);
}

TEST_P(Model, TableDescriptionCarriesFormFieldsAndLookupLabels)
{
    RefreshFormFields(*source, "Sales");
    const TableDescription d = LoadTableDescription(*source, "Sales");
    ASSERT_EQ(d.count(), 12);
    EXPECT_EQ(d.column(1).name, "CustomerID");
    // A lookup column is labelled with its lookup field, while AgentId, which has no lookup, keeps
    // its own name.
    EXPECT_EQ(d.column(1).label, "CustomerName");
    EXPECT_EQ(d.column(7).label, "AgentId");
    // Paid's type appears as adBoolean on both engines, and its control is a check box.
    EXPECT_EQ(d.column(9).typeName, "adBoolean");
    EXPECT_EQ(d.field(9).objectType, "CheckBox");
    // Columns without rows have empty entries.
    const QList<FormFieldValues> none = GetFFData("Notes", "Fixture DSN", d.columns);
    // Notes has no stored rows yet, so GetFFData returns one empty entry for each of the 12
    // columns passed, not an empty list.
    EXPECT_EQ(none, QList<FormFieldValues>(12));
}

// The many-tables loader reads on one store connection what the one-table loader reads per table:
// edited rows, a table without rows, another data source's rows, lookup labels, the given order.
TEST_P(Model, TableDescriptionsOfSeveralTablesMatchOneByOne)
{
    // Sets up the cases the batch loader must match: an edited row, Notes with rows only under
    // another source, and lookup labels.
    RefreshFormFields(*source, QStringList{"Sales", "Customer", "Flag"});
    FormFieldRow customer = storedRows("Fixture DSN", "Sales").at(1);
    customer.values.objectType = "TextBox";
    customer.values.lookupField = "";
    UpdateFormField(customer);
    UserSource other(*conn, kind, "Other DSN", kFixtureTables);
    RefreshFormFields(other, "Notes");

    const QStringList tables = {"Notes", "Sales", "Customer", "Flag"};
    // The descriptions come back in the order the tables were given, one per table. Each is
    // checked against the one-table loader on a fresh source.
    const QList<TableDescription> many = LoadTableDescriptions(*source, tables);
    ASSERT_EQ(many.size(), tables.size());
    for (int i = 0; i < tables.size(); ++i) {
        SCOPED_TRACE(tables.at(i).toStdString());
        const TableDescription one = LoadTableDescription(newSource(), tables.at(i));
        EXPECT_EQ(many.at(i).table, tables.at(i));
        ASSERT_EQ(many.at(i).count(), one.count());
        EXPECT_EQ(many.at(i).fields, one.fields);
        for (int c = 0; c < one.count(); ++c) {
            EXPECT_EQ(many.at(i).column(c).name, one.column(c).name);
            EXPECT_EQ(many.at(i).column(c).label, one.column(c).label);
            EXPECT_EQ(many.at(i).column(c).typeName, one.column(c).typeName);
        }
    }
    EXPECT_EQ(many.at(0).fields, QList<FormFieldValues>(many.at(0).count())) << "Notes has rows of another source only";
    EXPECT_EQ(many.at(1).field(1).objectType, "TextBox");
    // Clearing the lookup field also drops the lookup label, so the column falls back to its own
    // name.
    EXPECT_EQ(many.at(1).column(1).label, "CustomerID") << "no lookup field, no lookup label";
    EXPECT_EQ(many.at(2).field(0).objectType, "TextBox");
    // An empty table list gives an empty result.
    EXPECT_TRUE(LoadTableDescriptions(*source, {}).isEmpty());
}

TEST_P(Model, WidthsFromData)
{
    // Row 1 fills the columns with 10 characters, 900 characters, and three lines joined by CR LF,
    // whose widest line "cdefg" is 5 characters. The engines differ only in how they build CR LF.
    conn->execute(QStringLiteral(R"(INSERT INTO "Notes" VALUES (1, 'abcdefghij', '%1', 'ab)").arg(QString(900, 'w'))
                  + (GetParam() == Engine::PostgreSQL ? "' || chr(13) || chr(10) || 'cdefg' || chr(13) || chr(10) || 'h', NULL)"
                                                      : "' || char(13, 10) || 'cdefg' || char(13, 10) || 'h', NULL)"));
    conn->execute(R"(INSERT INTO "Notes" VALUES (2, 'abc', 'w', 'x', NULL))");
    RefreshFormFields(*source, "Notes");
    const TableDescription d = LoadTableDescription(*source, "Notes");
    const QString sql = R"(SELECT * FROM "Notes")";

    // With the switch off, each column is measured by its widest value and the result is capped at
    // 8000. The fifth column holds only Null and gets the 4000 default.
    const ControlWidths off = GetTextboxWidthsFromRS(*source, d, sql, {4000, false}, tenPerChar);
    ASSERT_FALSE(off.error.has_value()) << off.error->description().toStdString();
    EXPECT_TRUE(off.connected);
    // NotesID "1" 10 -> 709; Short 100 -> 788; Long 9000 -> 8000; Lines widest line 50 -> 744.
    EXPECT_EQ(off.textBoxWidths, (QList<int>{709, 788, 8000, 744, 4000}));
    // lineBreakCounts has one entry more than the five text boxes. Only the Lines column has any
    // breaks: 2.
    EXPECT_EQ(off.lineBreakCounts, (QList<int>{0, 0, 0, 2, 0, 0}));
    EXPECT_EQ(off.maxTextBoxWidth, 8000);
    EXPECT_EQ(off.labelWidths, (QList<int>{80, 50, 40, 50, 50}));   // "Notes ID" is spaced
    EXPECT_EQ(off.maxLabelWidth, 80);

    // With the switch on, every text box takes the given 3000, but line breaks are still counted.
    const ControlWidths on = GetTextboxWidthsFromRS(*source, d, sql, {3000, true}, tenPerChar);
    EXPECT_EQ(on.textBoxWidths, QList<int>(5, 3000));
    EXPECT_EQ(on.maxTextBoxWidth, 3000);
    EXPECT_EQ(on.lineBreakCounts.at(3), 2);

    // An empty table: defaults and 4000, whatever the switch says.
    RefreshFormFields(*source, "Empty");
    const TableDescription empty = LoadTableDescription(*source, "Empty");
    // The empty table's text boxes take the given 2500, while maxTextBoxWidth stays at 4000.
    const ControlWidths e = GetTextboxWidthsFromRS(*source, empty, R"(SELECT * FROM "Empty")", {2500, false}, tenPerChar);
    EXPECT_FALSE(e.error.has_value());
    EXPECT_EQ(e.textBoxWidths, (QList<int>{2500, 2500}));
    EXPECT_EQ(e.maxTextBoxWidth, 4000);

    // A rejected statement is reported; the widths stay at the default.
    const ControlWidths bad = GetTextboxWidthsFromRS(*source, d, "SELECT * FROM NoSuchTable", {4000, false}, tenPerChar);
    // The failed statement comes back as an error value, not a throw, and every width keeps the
    // 4000 default.
    ASSERT_TRUE(bad.error.has_value());
    EXPECT_EQ(bad.error->number(), db::kStatementError);
    EXPECT_EQ(bad.textBoxWidths, QList<int>(5, 4000));
}

TEST_P(Model, LookupColumnsAreMeasuredByTheirLookupValues)
{
    RefreshFormFields(*source, "Sales");
    const TableDescription d = LoadTableDescription(*source, "Sales");
    // The all-records select joins every lookup table; here the other lookups are left Null.
    const QString sql = R"(SELECT "Sales".*, "Customer"."CustomerName", NULL AS "CarrierName", )"
                        R"(NULL AS "RegionCode", NULL AS "Started", NULL AS "ManagerId" FROM "Sales" )"
                        R"(LEFT JOIN "Customer" ON "Sales"."CustomerID" = "Customer"."CustomerID")";
    const ControlWidths w = GetTextboxWidthsFromRS(*source, d, sql, {4000, false}, tenPerChar);
    ASSERT_FALSE(w.error.has_value()) << w.error->description().toStdString();
    // CustomerID is measured by its looked-up name "Bartholomew" (11 characters, 110) and labelled
    // "Customer Name", not by its own number.
    EXPECT_EQ(w.textBoxWidths.at(1), ApplyWidthRule(110, {4000, false}));   // "Bartholomew"
    EXPECT_EQ(w.labelWidths.at(1), tenPerChar("Customer Name"));
    EXPECT_EQ(w.textBoxWidths.at(11), ApplyWidthRule(10, {4000, false}));   // Memo "x"
    EXPECT_EQ(w.textBoxWidths.at(2), 4000) << "a lookup column whose value is Null";

    // A statement that lacks a lookup field cannot measure that column: reported.
    const ControlWidths missing = GetTextboxWidthsFromRS(*source, d, R"(SELECT * FROM "Sales")", {4000, false}, tenPerChar);
    // Without the CustomerName column in the result, measuring fails with kNoCurrentRecord, and
    // the message names the missing field.
    ASSERT_TRUE(missing.error.has_value());
    EXPECT_EQ(missing.error->number(), db::kNoCurrentRecord);
    EXPECT_TRUE(missing.error->description().contains("CustomerName"));
}

TEST_P(Model, RulesCheckReadsTheColumns)
{
    // These tables are not in kFixtureTables, so SetUp does not drop them; the test drops them at
    // the end so the next engine run or rerun can create them again.
    conn->execute(R"(CREATE TABLE "Shift" ("ShiftID" INTEGER, "Language" VARCHAR(10), "Starts" INTEGER, )"
                  R"("Ends" INTEGER, "band" VARCHAR(5), "Zone" VARCHAR(5)))");
    conn->execute(R"(CREATE TABLE "Table" ("TableID" INTEGER))");
    EXPECT_EQ(VerifyTable(*source, "Shift"), ReservedColumnMessage("band", "Shift"))
        << "the fifth column is reported alone";
    EXPECT_EQ(VerifyTable(*source, "Sales"), std::nullopt);
    // VerifyDb returns one message: the reserved table name Table, listed before Shift, is
    // reported rather than Shift's column.
    EXPECT_EQ(VerifyDb(*source, {"Customer", "Table", "Shift"}), ReservedTableMessage("Table"));
    EXPECT_EQ(VerifyDb(*source, {"Customer", "Shift"}), ReservedColumnMessage("band", "Shift"));
    EXPECT_EQ(VerifyDb(*source, {"Customer", "Sales"}), std::nullopt);
    conn->execute(R"(DROP TABLE "Shift")");
    conn->execute(R"(DROP TABLE "Table")");
}

// The last argument names each instance after its engine, so results read
// Engines/Model.Test/SQLite and Engines/Model.Test/PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, Model, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

// A broken session: the width query fails with the provider's general failure, the form fields
// are refreshed, the connection reopened and the statement run again.
TEST(ModelRetry, GeneralFailureRefreshesAndReconnects)
{
    Home home;
    auto conn = openConnection(pgOwnConnection());
    conn->execute(R"(DROP TABLE IF EXISTS "Retry")");
    conn->execute(R"(CREATE TABLE "Retry" ("RetryID" INTEGER, "Word" VARCHAR(20)))");
    conn->execute(R"(INSERT INTO "Retry" VALUES (1, 'abcdefghij'))");
    UserSource source(*conn, DbKind::PostgreSql, "Retry DSN", {"Retry"});
    RefreshFormFields(source, "Retry");
    const TableDescription d = LoadTableDescription(source, "Retry");
    // One stored row is deleted before the sessions are killed, so the test can tell that the
    // retry path refreshed the form fields.
    DeleteFormField(storedRows("Retry DSN", "Retry").at(1).id);
    // Kills every session of the dorvane user on the test database, so the next query on conn
    // fails.
    runAdmin({QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%1' "
                             "AND usename = 'dorvane'").arg(ownPgDatabase())});
    const ControlWidths w = GetTextboxWidthsFromRS(source, d, R"(SELECT * FROM "Retry")", {4000, false}, tenPerChar);
    ASSERT_FALSE(w.error.has_value()) << w.error->number() << " " << w.error->sqlState().toStdString() << " " << w.error->description().toStdString();
    // The retry succeeds: "abcdefghij" is 10 characters, which gives 788, the same width as Short
    // in WidthsFromData.
    EXPECT_EQ(w.textBoxWidths.at(1), 788);
    EXPECT_EQ(storedRows("Retry DSN", "Retry").size(), 2) << "the deleted row was made again";
}

TEST(ModelRetry, UnreachableDatabaseGivesSizedArrays)
{
    Home home;
    db::Connection down;
    // The DSN leads to no server, and the 2-second timeout keeps the failed connect short.
    down.setConnectionString(db::dsnConnectionString("dv_pg_down", "dorvane", "dorvane_pw"));
    down.setConnectionTimeout(2);
    UserSource source(down, DbKind::PostgreSql, "Down", {"T"});
    // With no database to read, the description is built by hand: two columns and two empty
    // form-field entries.
    TableDescription d;
    d.table = "T";
    d.columns.count = 2;
    for (const char *name : {"TID", "Name"}) {
        ColumnInfo c;
        c.name = c.label = name;
        d.columns.columns.append(c);
    }
    d.fields = QList<FormFieldValues>(2);
    const ControlWidths w = GetTextboxWidthsFromRS(source, d, "SELECT * FROM T", {4000, false}, tenPerChar);
    // A connection that cannot be made is reported through connected, not as an error. Widths are
    // zero, and the line-break list still has count + 1 entries.
    EXPECT_FALSE(w.connected);
    EXPECT_FALSE(w.error.has_value());
    EXPECT_EQ(w.textBoxWidths, QList<int>(2, 0));
    EXPECT_EQ(w.lineBreakCounts.size(), 3);
    // The sample-data helpers give nothing, and a combo width of 0, when the database cannot be
    // reached.
    EXPECT_EQ(FillTextBox(source, CasePreference::None, "T", "Name"), std::nullopt);
    EXPECT_EQ(FillVBComboBox(source, CasePreference::None, "T", "TID", "Name", tenPerChar).width, 0);
}

// Get Tables, Get Fields and GetColumns on real databases: the sample database, a registered
// SQLite file, PostgreSQL, and an Access file through mdbtools.
#include "ControllerFixture.h"
#include "OdbcTestEnv.h"

#include "main/sources/ui/DatabasesDialog.h"
#include "main/sources/RegisteredDatabases.h"
#include "main/sources/ui/TableFiltersDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace dv;

namespace {
// Runs the controller's Get Tables and Get Fields against real sources. registerSales creates a
// SQLite file from SalesSchema, registers it as SalesFile, refills the source list so the new row
// appears, and selects it.
class Schema : public ControllerTest {
protected:
    void registerSales()
    {
        salesPath = home.file("sales.sqlite");
        MakeSqliteFile(salesPath, SalesSchema());
        AddDatabaseRow("SalesFile", salesPath);
        controller->fillOrRefreshDatasourceListbox();
        ASSERT_TRUE(select("SalesFile", false));
    }
    // Row 0 holds the headers, so the values start at row 1.
    QStringList gridColumn(int col) const
    {
        QStringList out;
        for (int r = 1; r < grid.rows(); ++r) out << grid.textMatrix(r, col);
        return out;
    }
    // Kept so a test can change the file after its tables were listed.
    QString salesPath;
};
} // namespace

TEST_F(Schema, NothingSelected)
{
    // With no source selected, both commands only report, in this order.
    lstDataSources.setCurrentRow(-1);
    controller->getTables();
    controller->getFields();
    EXPECT_EQ(messages, (QStringList{"Select Data Source Name (Database) first", "Select a Table first"}));
}

TEST_F(Schema, SampleDatabaseListsTablesAndColumns)
{
    ASSERT_TRUE(select("Sample", false));
    controller->getTables();
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('|').toStdString();
    ASSERT_GT(lstTables.count(), 1);
    ASSERT_TRUE(controller->currentSource());
    EXPECT_EQ(controller->currentSource()->name, "Sample");
    EXPECT_EQ(controller->currentSource()->kind, DbKind::Sqlite);
    EXPECT_EQ(projectName, "Sample");
    EXPECT_EQ(enabled, 1);
    bool bracketed = false;
    // The sample has a table name with a blank, which SQLite's listed form wraps in double quotes.
    for (const QString &t : listed(lstTables)) bracketed = bracketed || t.startsWith('"');
    EXPECT_TRUE(bracketed) << "the sample has a table name with a blank";

    lstTables.setCurrentRow(0);
    controller->getFields();
    ASSERT_GT(lstFields.count(), 0);
    EXPECT_EQ(grid.cols(), 4);
    // One header row plus one row per field, in four columns.
    EXPECT_EQ(grid.rows(), lstFields.count() + 1);
    EXPECT_EQ(grid.textMatrix(0, 0), "Field Name");
    EXPECT_EQ(grid.textMatrix(0, 3), "Null Status");
    EXPECT_EQ(grid.textMatrix(1, 0), lstFields.item(0)->text());
    EXPECT_FALSE(grid.textMatrix(1, 1).isEmpty());
    // The trace lines end in CR LF. The check pins the first two lines of GetColumns and the last
    // line of the command.
    EXPECT_TRUE(controller->trace().text().startsWith("GetColumns-SUCCEEDED\r\nGetColumns-8\r\n"));
    EXPECT_TRUE(controller->trace().text().endsWith("cmdGetFields_Click-1\r\n"));
}

TEST_F(Schema, RegisteredFileSystemTablesBracketsAndCase)
{
    registerSales();
    // Each row sets the System Tables flag and the Case menu. Both lists are sorted before
    // comparing because only membership is asserted. With the flag off, sysdiagrams and Systems
    // are both hidden.
    const struct { bool system, upper, lower; QStringList shown; } cases[] = {
        // SQLite: a name with a blank in double quotes; its quoted names follow the Case menu.
        {false, false, false, {"Customer", "CustomerHistory", "\"Order Details\"", "Products"}},
        {true, false, false, {"Customer", "CustomerHistory", "\"Order Details\"", "sysdiagrams", "Systems", "Products"}},
        {false, true, false, {"CUSTOMER", "CUSTOMERHISTORY", "\"ORDER DETAILS\"", "PRODUCTS"}},
        {false, false, true, {"customer", "customerhistory", "\"order details\"", "products"}},
    };
    for (const auto &c : cases) {
        runState().DisplaySystemTables = c.system;
        upper = c.upper;
        lower = c.lower;
        controller->getTables();
        QStringList got = listed(lstTables);
        QStringList want = c.shown;
        got.sort(Qt::CaseInsensitive);
        want.sort(Qt::CaseInsensitive);
        EXPECT_EQ(got, want);
    }
    EXPECT_TRUE(errors.messages.isEmpty());
}

TEST_F(Schema, GetFieldsOnNamesHoldingBrackets)
{
    const QString path = home.file("brackets.sqlite");
    // Brackets inside double-quoted names must survive listing and unquoting, or Get Fields would
    // look up the wrong table.
    MakeSqliteFile(path, {"CREATE TABLE \"a[1]\" (x1 INTEGER, x2 TEXT)", "CREATE TABLE \"[b]\" (y INTEGER)",
                          "CREATE TABLE \"c ]d[\" (z INTEGER)", "CREATE TABLE \"e]\" (w INTEGER)"});
    AddDatabaseRow("Brackets", path);
    controller->fillOrRefreshDatasourceListbox();
    ASSERT_TRUE(select("Brackets", false));
    controller->getTables();
    const struct { const char *listed; QStringList fields; } cases[] = {
        {"\"a[1]\"", {"x1", "x2"}}, {"\"[b]\"", {"y"}}, {"\"c ]d[\"", {"z"}}, {"\"e]\"", {"w"}},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(selectTable(c.listed)) << c.listed << " not in " << listed(lstTables).join('|').toStdString();
        controller->getFields();
        EXPECT_EQ(listed(lstFields), c.fields) << c.listed;
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_TRUE(errors.messages.isEmpty());
}

TEST_F(Schema, GetFieldsSaysSoWhenNoFieldCanBeRead)
{
    registerSales();
    controller->getTables();
    ASSERT_TRUE(selectTable("Customer"));
    // The table is dropped from the same file after the list was filled, so Get Fields finds no
    // columns and says so in a message.
    MakeSqliteFile(salesPath, {"DROP TABLE Customer"});   // gone since the list was filled
    controller->getFields();
    EXPECT_EQ(lstFields.count(), 0);
    EXPECT_EQ(messages, QStringList{"No fields could be read for the table Customer."});
}

TEST_F(Schema, FilterExampleOnARegisteredFile)
{
    registerSales();
    AddTableFilter("SalesFile", "cust", true);
    AddTableFilter("SalesFile", "hist", false);
    // "customer" excludes for OtherSource only. If it were applied here, Customer would vanish
    // too.
    AddTableFilter("OtherSource", "customer", false);   // another source's filter is not applied
    controller->getTables();
    EXPECT_EQ(listed(lstTables), QStringList{"Customer"});
}

TEST_F(Schema, OrderDetailsColumnsInTableOrderWithTypes)
{
    registerSales();
    controller->getTables();
    ASSERT_TRUE(selectTable("\"Order Details\""));
    // The stale item must be cleared before the fields are filled.
    lstFields.addItem("stale");
    controller->getFields();
    const QStringList names = {"OrderDetailID", "ProductName", "Quantity", "UnitPrice", "Shipped", "DateTimeCreated"};
    EXPECT_EQ(listed(lstFields), names);
    EXPECT_EQ(lstFields.currentRow(), 0);
    EXPECT_EQ(gridColumn(0), names);
    const QStringList types = gridColumn(1);
    EXPECT_EQ(types[0], "adInteger");
    EXPECT_TRUE(types[1] == "adVarChar" || types[1] == "adVarWChar") << types[1].toStdString();
    EXPECT_EQ(types[3], "adDouble");
    EXPECT_EQ(types[4], "adBoolean");
    EXPECT_EQ(types[5], "adDBTimeStamp");
    // Only the Text column ProductName reports a length (40); the other columns leave the cell
    // empty.
    EXPECT_EQ(gridColumn(2), (QStringList{"", "40", "", "", "", ""}));   // length of Text columns only
    for (const QString &n : gridColumn(3)) EXPECT_TRUE(n == "True" || n == "False") << n.toStdString();
    // One ignored click and one history entry, keyed by the table's listed form.
    EXPECT_EQ(ignoreClicks, 1);
    ASSERT_EQ(FieldsHistory().size(), 1);
    EXPECT_EQ(FieldsHistory()[0].table, "\"Order Details\"");
    EXPECT_EQ(FieldsHistory()[0].fields, names);

    ColumnDescription cols;
    ASSERT_TRUE(getColumns("\"Order Details\"", cols));
    ASSERT_EQ(cols.count, 6);
    // The earlier listed form still finds the table.
    ASSERT_TRUE(getColumns("[Order Details]", cols));
    ASSERT_EQ(cols.count, 6);
    EXPECT_EQ(cols.columns[1].label, "ProductName");
    EXPECT_EQ(cols.columns[1].category, "Text");
    EXPECT_EQ(cols.columns[2].category, "Number");
    EXPECT_EQ(cols.columns[4].category, "Boolean");
    EXPECT_EQ(cols.columns[5].category, "Date");
    EXPECT_EQ(cols.columns[2].maxLength, "");
}

TEST_F(Schema, GetFieldsGoesBackToTheOpenSource)
{
    registerSales();
    controller->getTables();
    // dv_pg_down is selected but its tables were never fetched. Get Fields therefore reselects
    // SalesFile, whose tables are listed, and reads from it.
    ASSERT_TRUE(select("dv_pg_down"));   // selected, but its tables were never fetched
    ASSERT_TRUE(selectTable("Customer"));
    controller->getFields();
    EXPECT_EQ(lstDataSources.currentItem()->text(), "SalesFile");
    EXPECT_EQ(listed(lstFields), (QStringList{"CustomerID", "CustomerName", "Notes"}));
    EXPECT_TRUE(errors.messages.isEmpty());
}

TEST_F(Schema, OraclePathReadsTheGridOfExecuteSql)
{
    registerSales();
    controller->getTables();
    // Copies the current source and marks it Oracle, so Get Fields builds its query and reads the
    // grid that executeSql fills.
    CurrentSource oracle = *controller->currentSource();
    oracle.kind = DbKind::Oracle;
    controller->setCurrentSource(oracle);
    ASSERT_TRUE(selectTable("Customer"));
    QString ranSql;
    // Stands in for running the query: it fills a 4 × 4 grid with only two names, so rows 3 and
    // beyond are empty.
    executeSql = [&](const QString &sql) {
        ranSql = sql;
        grid.setCols(4);
        grid.setRows(4);
        grid.setTextMatrix(1, 0, "CUSTOMERID");
        grid.setTextMatrix(2, 0, "CUSTOMERNAME");
    };
    lower = true;
    controller->getFields();
    // The table name is upper-cased inside the query even though lower case is on for the list.
    EXPECT_EQ(ranSql, "SELECT column_name, data_type, data_length, nullable \r\nFROM all_tab_columns \r\n"
                      "WHERE table_name = 'CUSTOMER'");
    EXPECT_EQ(txtSQL.toPlainText().replace('\n', ""), QString(ranSql).replace('\n', "").replace('\r', ""));
    // Names are read until the first empty row and then lower-cased by the Case menu.
    EXPECT_EQ(listed(lstFields), (QStringList{"customerid", "customername"}));   // stops at the empty row
    EXPECT_EQ(FieldsHistory().last().fields, listed(lstFields));
}

TEST_F(Schema, PostgreSqlFilterBracketsAndColumnOrderAfterADroppedColumn)
{
    // The dropped column leaves a gap in PostgreSQL's column numbering, and GetColumns must still
    // return a, b, c, d in order. The view checks that views are listed.
    sourcestest::RunOnOwnPg({
        "CREATE TABLE \"Customer\" (\"CustomerID\" serial PRIMARY KEY, \"Name\" varchar(30))",
        "CREATE TABLE \"CustomerHistory\" (id integer)",
        "CREATE TABLE \"Order Details\" (a integer NOT NULL, dropme integer, b varchar(20), c timestamp, d numeric(10,2))",
        "ALTER TABLE \"Order Details\" DROP COLUMN dropme",
        "CREATE VIEW customer_view AS SELECT * FROM \"Customer\"",
    });
    ASSERT_TRUE(select(sourcestest::kOwnDsn));
    SaveCredentials(sourcestest::kOwnDsn, "dorvane", "dorvane_pw");
    controller->getTables();
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('|').toStdString();
    QStringList all = listed(lstTables);
    // PostgreSQL: mixed case and blanks in double quotes, plain lower-case names as they are.
    for (const char *t : {"\"Customer\"", "\"CustomerHistory\"", "\"Order Details\"", "customer_view"})
        EXPECT_TRUE(all.contains(t)) << t << " in " << all.join(',').toStdString();

    AddTableFilter(sourcestest::kOwnDsn, "cust", true);
    AddTableFilter(sourcestest::kOwnDsn, "hist", false);
    controller->getTables();
    // The include pattern "cust" keeps the table and the view, and the exclude pattern "hist"
    // removes CustomerHistory.
    EXPECT_EQ(listed(lstTables), (QStringList{"\"Customer\"", "customer_view"}));

    ColumnDescription cols;
    ASSERT_TRUE(getColumns("\"Order Details\"", cols));
    ASSERT_EQ(cols.count, 4);
    QStringList names;
    for (const auto &c : cols.columns) names << c.name;
    EXPECT_EQ(names, (QStringList{"a", "b", "c", "d"}));
    // "a" is NOT NULL, so it reports False. varchar(20) gives length 20, timestamp falls under
    // Date, and numeric maps to adNumeric.
    EXPECT_EQ(cols.columns[0].typeName, "adInteger");
    EXPECT_EQ(cols.columns[0].isNullable, "False");
    EXPECT_EQ(cols.columns[1].maxLength, "20");
    EXPECT_EQ(cols.columns[2].category, "Date");
    EXPECT_EQ(cols.columns[3].typeName, "adNumeric");

    // Upper case re-cases the plain names only: a quoted name's case is part of it here. An
    // earlier listed form in another case still finds its columns.
    upper = true;
    controller->getTables();
    EXPECT_EQ(listed(lstTables), (QStringList{"\"Customer\"", "CUSTOMER_VIEW"}));
    ASSERT_TRUE(getColumns("[ORDER DETAILS]", cols));
    EXPECT_EQ(cols.count, 4);
    ASSERT_TRUE(selectTable("\"Customer\""));
    controller->getFields();
    // Mixed-case column names are listed quoted, like the table names.
    EXPECT_EQ(listed(lstFields), (QStringList{"\"CustomerID\"", "\"Name\""}));
}

TEST_F(Schema, UnknownKindReadsInformationSchema)
{
    sourcestest::RunOnOwnPg({"CREATE TABLE IF NOT EXISTS \"Line Items\" (id integer, note varchar(10))"});
    ASSERT_TRUE(select(sourcestest::kGenericDsn));
    // The generic DSN points at the same PostgreSQL server, but its driver text gives no known
    // kind.
    EXPECT_EQ(controller->registry()[lstDataSources.currentRow()].kind, DbKind::Other);
    SaveCredentials(sourcestest::kGenericDsn, "dorvane", "dorvane_pw");
    controller->getTables();
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('|').toStdString();
    ASSERT_TRUE(controller->currentSource());
    EXPECT_EQ(controller->currentSource()->kind, DbKind::Other);
    // A driver nobody taught the program: names in standard SQL quotes.
    EXPECT_TRUE(listed(lstTables).contains("\"Line Items\""));
    // INFORMATION_SCHEMA.TABLES is read in catalog, schema, name order.
    const qsizetype columnsAt = listed(lstTables).indexOf("columns");
    const qsizetype lineItemsAt = listed(lstTables).indexOf("\"Line Items\"");
    ASSERT_GE(columnsAt, 0) << "information_schema.columns is not listed";
    ASSERT_GE(lineItemsAt, 0);
    // information_schema sorts before public, so its "columns" table comes before "Line Items".
    EXPECT_LT(columnsAt, lineItemsAt);
    ASSERT_TRUE(selectTable("\"Line Items\""));
    controller->getFields();
    EXPECT_EQ(listed(lstFields), (QStringList{"id", "note"}));
}

TEST_F(Schema, FailingTableQueryIsReportedWithTheTrace)
{
    // The generic SQLite DSN's table query fails, so exactly one error, one diagnosis offer and an
    // empty list follow.
    ASSERT_TRUE(select(sourcestest::kGenericSqliteDsn));
    controller->getTables();
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages[0].startsWith("Error No: ")) << errors.messages[0].toStdString();
    EXPECT_EQ(diagnosisOffers, 1);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(lstTables.count(), 0);
    EXPECT_TRUE(controller->trace().text().startsWith("cmdGetTables_Click-15\r\n"))
        << controller->trace().text().toStdString();
    EXPECT_TRUE(controller->trace().text().endsWith("cmdGetTables_Click-1\r\n"));
}

TEST_F(Schema, AccessFileThroughMdbtools)
{
    const QString fixture = QStringLiteral(DORVANE_SOURCE_ROOT "/tests/platform/dataaccess/fixtures/node-adodb.mdb");
    // Skipped, not failed, when the Access fixture is absent.
    if (!QFileInfo::exists(fixture)) GTEST_SKIP() << "no Access fixture in the tree";
    const QString path = home.file("access.mdb");
    // Works on a copy in the test home, so the fixture is never changed.
    ASSERT_TRUE(QFile::copy(fixture, path));
    AddDatabaseRow("AccessFile", path);
    controller->fillOrRefreshDatasourceListbox();
    ASSERT_TRUE(select("AccessFile", false));
    EXPECT_EQ(controller->registry()[lstDataSources.currentRow()].kind, DbKind::Access);
    controller->getTables();
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('|').toStdString();
    ASSERT_GT(lstTables.count(), 0);
    // MSys tables are hidden for Access.
    for (const QString &t : listed(lstTables)) EXPECT_FALSE(t.startsWith("MSys", Qt::CaseInsensitive));
    lstTables.setCurrentRow(0);
    controller->getFields();
    EXPECT_GT(lstFields.count(), 0);
    EXPECT_EQ(grid.rows(), lstFields.count() + 1);
}

TEST_F(Schema, GetColumnsWithoutAConnectionFails)
{
    lstDataSources.setCurrentRow(-1);
    ColumnDescription cols;
    // Count starts at 3 to show that a failed call resets it to 0.
    cols.count = 3;
    EXPECT_FALSE(getColumns("Customer", cols));
    EXPECT_EQ(cols.count, 0);
}

TEST_F(Schema, RegisteringAFileFromTheMenuRefillsTheList)
{
    const QString path = home.file("new.sqlite");
    MakeSqliteFile(path, SalesSchema());
    // Answers each dialog in turn. The Databases list's Add opens the edit dialog, which is filled
    // in and confirmed with OK, and its result is returned.
    onDialog = [&](QDialog &d) {
        if (auto *list = qobject_cast<DatabasesDialog *>(&d)) {
            list->cmdAdd->click();
            return int(QDialog::Accepted);
        }
        auto *e = qobject_cast<EditDatabaseDialog *>(&d);
        e->txtDatabaseName->setText("Registered");
        e->txtDatabaseFileSpec->setText(path);
        e->cmdOK->click();
        return e->result();
    };
    controller->showDatabasesDialog();
    // Both dialogs opened, and closing them refilled the source list, so the new name can be
    // selected.
    EXPECT_EQ(dialogs, (QStringList{"frmDatabases", "frmEditDatabases"}));
    ASSERT_TRUE(select("Registered", false));
    controller->getTables();
    EXPECT_TRUE(listed(lstTables).contains("\"Order Details\""));
}

TEST_F(Schema, TableFiltersFromTheMenuRunGetTablesAgain)
{
    lstDataSources.setCurrentRow(-1);
    // Without a source the dialog does not open; only the message is shown.
    controller->showTableFiltersDialog();
    EXPECT_EQ(messages, QStringList{"Select a Data Source Name First"});
    EXPECT_TRUE(dialogs.isEmpty());

    registerSales();
    controller->getTables();
    ASSERT_EQ(lstTables.count(), 4);
    onDialog = [&](QDialog &d) {
        auto *f = qobject_cast<TableFiltersDialog *>(&d);
        EXPECT_EQ(f->lblDatabaseName->text(), "SalesFile");
        f->txtAddFilter->setText("HIST");
        QTest::keyClick(f->txtAddFilter, Qt::Key_Return);
        // Checked inside the dialog: pressing Return to add HIST already reran Get Tables and
        // dropped CustomerHistory before the dialog closed.
        EXPECT_EQ(listed(lstTables), (QStringList{"Customer", "\"Order Details\"", "Products"}));
        return int(QDialog::Accepted);
    };
    controller->showTableFiltersDialog();
    EXPECT_EQ(dialogs, QStringList{"frmTableFilters"});
}

TEST_F(Schema, RefillingTheListKeepsTheCurrentSourceWhereverItNowStands)
{
    // Three files; the middle one is current when the first is removed from the register.
    QList<long long> ids;
    for (const char *name : {"First", "Middle", "Last"}) {
        const QString path = home.file(QString::fromLatin1(name) + ".db");
        MakeSqliteFile(path, {QStringLiteral("CREATE TABLE OnlyIn%1 (%1ID INTEGER, %1Name VARCHAR(20))").arg(name)});
        // The row ids are kept so the dialog stub can delete rows in order.
        ids << AddDatabaseRow(name, path).id;
    }
    controller->fillOrRefreshDatasourceListbox();
    ASSERT_TRUE(select("Middle", false));
    controller->getTables();
    ASSERT_EQ(listed(lstTables), QStringList{"OnlyInMiddle"});

    // What deleting a row in the Databases dialog leaves behind, then the refill on closing.
    onDialog = [&](QDialog &) {
        // The first call deletes First; the second call deletes Middle, the current source.
        DeleteDatabaseRow(ids.takeFirst());
        return int(QDialog::Accepted);
    };
    controller->showDatabasesDialog();
    ASSERT_NE(lstDataSources.currentItem(), nullptr);
    EXPECT_EQ(lstDataSources.currentItem()->text(), "Middle");
    // currentIndex is one past the registry position, so Middle, now at position 0, has index 1.
    EXPECT_EQ(controller->registry().at(controller->currentIndex() - 1).name, "Middle");
    EXPECT_EQ(controller->currentSource()->name, "Middle");
    ASSERT_TRUE(selectTable("OnlyInMiddle"));
    controller->getFields();
    EXPECT_EQ(listed(lstFields), (QStringList{"MiddleID", "MiddleName"}));
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();

    // The current source itself removed: its lists go, nothing points at a neighbour.
    controller->showDatabasesDialog();
    // Index 0 means no current source, and every dependent list is cleared rather than pointed at
    // a neighbour.
    EXPECT_EQ(controller->currentIndex(), 0);
    EXPECT_FALSE(controller->currentSource());
    EXPECT_EQ(lstTables.count(), 0);
    EXPECT_EQ(lstFields.count(), 0);
    EXPECT_EQ(lstDataSources.currentItem(), nullptr);
}

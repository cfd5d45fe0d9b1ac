// Multi-Table Joined Select: the generator's all-records select turned into plain SQL per
// database kind, and the whole road on a SQLite file (form fields refreshed, the text runs).
#include "tests/main/workbench/TestText.h"

#include "main/codegen/FormFields.h"
#include "main/codegen/routines/MultiTableJoin.h"
#include "platform/dataaccess/Db.h"

#include <QFile>
#include <QTemporaryDir>

using namespace dv;
using namespace dv::codegen;

namespace {

// Orders(OrderID, CustomerID -> Customers.CompanyName, Order Date).
codegen::TableDescription Orders()
{
    // The description is built by hand, so column info and form field values are appended in step:
    // index i of both lists describes the same column.
    codegen::TableDescription d;
    d.table = QStringLiteral("Orders");
    const struct {
        const char *name, *category, *lookupTable, *lookupField;
    } cols[] = {{"OrderID", "Number", "", ""},
                {"CustomerID", "Number", "Customers", "CompanyName"},
                {"Order Date", "Date", "", ""}};
    for (const auto &c : cols) {
        ColumnInfo info;
        info.name = info.label = QString::fromLatin1(c.name);
        info.category = QString::fromLatin1(c.category);
        d.columns.columns << info;
        codegen::FormFieldValues ff;
        ff.lookupTable = QString::fromLatin1(c.lookupTable);
        ff.lookupField = QString::fromLatin1(c.lookupField);
        ff.visible = codegen::kTrue;
        // Only CustomerID has a lookup table and field, so it alone becomes a combo box; OrderID
        // and Order Date become text boxes.
        ff.objectType = ff.hasLookup() ? codegen::kComboBox : codegen::kTextBox;
        d.fields << ff;
    }
    // The count is set once after the loop and matches the list, three here.
    d.columns.count = int(d.columns.columns.size());
    return d;
}

} // namespace

TEST(MultiTableJoin, PlainSqlInTheDialectOfEveryKind)
{
    const struct {
        DbKind kind;
        const char *head;     // how the statement begins
        const char *limit;    // the row limit it carries ("" none)
        const char *quoted;   // the column with a blank, in the kind's quotes
    } cases[] = {
        {DbKind::Access, "SELECT Top 500 ", "", "[Order Date]"},
        {DbKind::SqlServer, "SET ROWCOUNT 500  \r\nSELECT ", "", "[Order Date]"},
        {DbKind::Oracle, "SELECT ", "ROWNUM", "\"Order Date\""},
        {DbKind::MySql, "SELECT ", "LIMIT 100", "`Order Date`"},
        {DbKind::PostgreSql, "SELECT ", "LIMIT 100", "\"Order Date\""},
        {DbKind::Sqlite, "SELECT ", "LIMIT 100", "\"Order Date\""},
        {DbKind::Other, "SELECT ", "", "\"Order Date\""},
    };
    for (const auto &c : cases) {
        // Each kind gets a fresh description, so nothing one call changes can leak into the next
        // case.
        const QString sql = MultiTableJoinedSql(Orders(), c.kind, CasePreference::None);
        SCOPED_TRACE(KindName(c.kind).toStdString());
        EXPECT_TRUE(sql.startsWith(QString::fromLatin1(c.head))) << sql.toStdString();
        // An empty limit skips this check: Access and SQL Server carry their 500-row limit in the
        // head instead, and Other carries none.
        if (*c.limit) {
            EXPECT_TRUE(sql.contains(QString::fromLatin1(c.limit))) << sql.toStdString();
        }
        // Either leftover would mean the VB assignment code (the strSQL variable, or doubled
        // quotes inside a VB string) reached the plain SQL.
        EXPECT_FALSE(sql.contains(QStringLiteral("strSQL"))) << sql.toStdString();
        EXPECT_FALSE(sql.contains(QStringLiteral("\"\""))) << "VB string quotes left over: " << sql.toStdString();
        EXPECT_TRUE(sql.contains(QString::fromLatin1(c.quoted))) << "quoted name: " << sql.toStdString();
        EXPECT_TRUE(sql.contains(QStringLiteral("CompanyName"))) << "the lookup display column: " << sql.toStdString();
        EXPECT_TRUE(sql.contains(QStringLiteral("Customers"))) << sql.toStdString();
    }
    // The case preference reaches the names.
    const QString upper = MultiTableJoinedSql(Orders(), DbKind::Sqlite, CasePreference::Upper);
    // With the Upper preference, OrderID under the alias a becomes a.ORDERID.
    EXPECT_TRUE(upper.contains(QStringLiteral("a.ORDERID"))) << upper.toStdString();
}

TEST(MultiTableJoin, RefreshesTheFormFieldsAndRunsOnTheDatabase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The form field rows are written under this home, so the test uses its own store; it is unset
    // at the end.
    qputenv("DORVANE_HOME", dir.path().toUtf8());   // a private store for the form fields
    // Opening for writing creates the empty database file before the connection points at it.
    QFile(dir.filePath("shop.sqlite")).open(QIODevice::WriteOnly);
    db::Connection conn;
    conn.setConnectionString(db::fileConnectionString(dir.filePath("shop.sqlite")));
    conn.open();
    // In SQL the doubled quote in 'Ann''s' stores Ann's, which the final comparison expects.
    for (const char *sql : {"CREATE TABLE Customers (CustomerID INTEGER PRIMARY KEY, CompanyName VARCHAR(50))",
                            "CREATE TABLE Orders (OrderID INTEGER PRIMARY KEY, CustomerID INTEGER, Freight NUMERIC)",
                            "INSERT INTO Customers VALUES (1, 'Ann''s'), (2, 'Bo')",
                            "INSERT INTO Orders VALUES (10, 2, 5), (11, 1, 7)"})
        conn.execute(QString::fromLatin1(sql));
    {
        // The inner block ends the source and the recordset before the connection is closed.
        codegen::UserSource source(conn, DbKind::Sqlite, QStringLiteral("Shop"),
                                   {QStringLiteral("Customers"), QStringLiteral("Orders")});
        // The select is built before the description is loaded; the load then shows that this call
        // created the form field rows.
        const QString sql = MultiTableJoinedSelect(source, QStringLiteral("Orders"), CasePreference::None);
        // The rows were created: the lookup of CustomerID was found.
        const codegen::TableDescription d = codegen::LoadTableDescription(source, QStringLiteral("Orders"));
        ASSERT_EQ(d.count(), 3);
        // Field 1 is CustomerID, whose lookup into Customers was found.
        EXPECT_EQ(d.field(1).lookupTable, QStringLiteral("Customers"));

        auto rs = conn.openRecordset(sql);
        QStringList got;
        // Order 10 points at customer 2, so its row reads 10|Bo; column 2 carries the company
        // name.
        for (; !rs->eof(); rs->moveNext()) got << rs->value(0).str() + QLatin1Char('|') + rs->value(2).str();
        rs->close();
        // Sorting makes the comparison independent of the order the database returns rows in.
        got.sort();
        EXPECT_EQ(got, (QStringList{QStringLiteral("10|Bo"), QStringLiteral("11|Ann's")})) << sql.toStdString();
    }
    conn.close();
    qunsetenv("DORVANE_HOME");
}

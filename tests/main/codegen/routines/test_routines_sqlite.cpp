// The generators fed by the form-field model on a real SQLite file: the generated select,
// turned back into plain SQL, runs through the SQLite ODBC driver and returns the joined rows.
#include "RoutineFixtures.h"

#include "main/codegen/FormFields.h"
#include "main/codegen/routines/VbRoutines.h"
#include "main/codegen/routines/VbSelect.h"
#include "main/workbench/SqlVbConversion.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

using namespace dv;
using namespace dv::codegen;

namespace {

const QStringList kTables = {"Customer", "Shipper", "OrderLines"};

class SqliteRoutines : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("DORVANE_HOME", dir.path().toUtf8());   // the form fields go to a private store
        QFile(dir.filePath("orders.sqlite")).open(QIODevice::WriteOnly);   // the driver opens existing files only
        conn.setConnectionString(db::fileConnectionString(dir.filePath("orders.sqlite")));
        conn.open();
        for (const char *sql : {
                 R"(CREATE TABLE "Customer" ("CustomerID" INTEGER PRIMARY KEY, "CustomerName" VARCHAR(50)))",
                 R"(CREATE TABLE "Shipper" ("ShipperID" INTEGER PRIMARY KEY, "CompanyName" VARCHAR(50)))",
                 R"(CREATE TABLE "OrderLines" ("OrderLineID" INTEGER PRIMARY KEY, "CustomerID" INTEGER, )"
                 R"("ShipperID" INTEGER, "Paid" BOOLEAN, "Order Date" DATE, "Quantity" INTEGER, )"
                 R"("DateTimeCreated" TIMESTAMP, "DateTimeLastUpdated" TIMESTAMP))",
                 R"(INSERT INTO "Customer" VALUES (1, 'Ann'), (2, 'O''Brien'))",
                 R"(INSERT INTO "Shipper" VALUES (7, 'Fast Freight'))",
                 R"(INSERT INTO "OrderLines" VALUES (10, 1, 7, 1, '2024-01-02', 5, NULL, NULL))",
                 R"(INSERT INTO "OrderLines" VALUES (11, 2, 7, 0, '2024-02-03', 3, NULL, NULL))",
                 // No shipper: the joins of the generated select leave it out.
                 R"(INSERT INTO "OrderLines" VALUES (12, 2, NULL, 0, NULL, 1, NULL, NULL))",
             })
            conn.execute(QString::fromUtf8(sql));
        source = std::make_unique<UserSource>(conn, DbKind::Sqlite, "Orders", kTables);
    }
    void TearDown() override
    {
        source.reset();
        conn.close();
        qunsetenv("DORVANE_HOME");
    }

    // OrderLineID -> "CustomerName|CompanyName|Order Date" of every row the statement returns.
    QMap<QString, QString> rowsOf(const QString &sql)
    {
        QMap<QString, QString> out;
        auto rs = conn.openRecordset(sql);
        for (; !rs->eof(); rs->moveNext())
            out.insert(rs->value("OrderLineID").str(), rs->value("CustomerName").str() + u'|' +
                                                          rs->value("CompanyName").str() + u'|' +
                                                          rs->value("Order Date").str());
        rs->close();
        return out;
    }

    QTemporaryDir dir;
    db::Connection conn;
    std::unique_ptr<UserSource> source;
};

} // namespace

TEST_F(SqliteRoutines, GeneratedSelectRunsOnTheDatabase)
{
    RefreshFormFields(*source, "OrderLines");
    const TableDescription d = LoadTableDescription(*source, "OrderLines");
    ASSERT_EQ(d.count(), 8);
    const RoutineOptions options{CasePreference::None, DbKind::Sqlite};

    const QString vb = VBSelectSQLinVB(d, options, true);
    EXPECT_TRUE(vb.contains("b.CustomerName")) << vb.toStdString();
    EXPECT_TRUE(vb.contains("a.\"\"Order Date\"\"")) << vb.toStdString();   // SQLite's quotes, doubled in VB
    const QMap<QString, QString> all = rowsOf(wb::ConvertVBCodeToSQL(vb));
    EXPECT_EQ(all, (QMap<QString, QString>{{"10", "Ann|Fast Freight|2024-01-02"}, {"11", "O'Brien|Fast Freight|2024-02-03"}}));

    // The one-record form, with the grid form's ID filled in as the generated program would.
    QString one = VBSelectSQLinVB(d, options, false);
    ASSERT_TRUE(one.contains("\" & frmOrderLines.mlngOrderLineID & \""));
    one.replace("\" & frmOrderLines.mlngOrderLineID & \"", "11");
    EXPECT_EQ(rowsOf(wb::ConvertVBCodeToSQL(one)), (QMap<QString, QString>{{"11", "O'Brien|Fast Freight|2024-02-03"}}));

    // The same description drives the value lists: the lookups are combo boxes, the audit
    // columns take their Now() values.
    const QString prep = VBPrep(d, options);
    EXPECT_TRUE(prep.contains("strCustomerID = IIf(Trim(cboCustomerName.ItemData(cboCustomerName.ListIndex))"));
    EXPECT_TRUE(prep.contains("strOrder_Date = IIf(Trim(txtOrder_Date) = \"\", \"Null\", \"'\" & Pad(Trim(txtOrder_Date)) & \"'\") \r\n"));
    EXPECT_TRUE(prep.contains("strPaid = IIf(Trim(chkPaid) = \"\", \"Null\", Str(Val(chkPaid))) \r\n"));
    EXPECT_TRUE(prep.contains("strDateTimeCreated = \"'\" & Now() & \"'\" \r\n")) << prep.toStdString();
    EXPECT_TRUE(VBInsert(d, options).contains("DateTimeCreated) \"\r\n"));
    EXPECT_FALSE(VBInsert(d, options).contains("DateTimeLastUpdated"));
}

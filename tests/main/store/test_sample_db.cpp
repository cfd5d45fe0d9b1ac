// The sample database must give the generators something to work on: ID first columns,
// lookups by both rules, a Yes/No column, audit columns, a name with a blank, line breaks,
// a password column and some Nulls.
#include "StoreTestSupport.h"

#include <QStringList>
#include <sqlite3.h>

using namespace dv;

namespace {
class SampleFile {
public:
    explicit SampleFile(const QString &path)
    {
        m_ok = sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    }
    ~SampleFile() { sqlite3_close(m_db); }
    bool ok() const { return m_ok; }

    // Rows of a query, each row's columns joined by '|', Null as "<null>".
    QStringList rows(const QString &sql) const
    {
        QStringList out;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db))};
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList cols;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                cols << (sqlite3_column_type(st, i) == SQLITE_NULL
                             ? QStringLiteral("<null>")
                             : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i))));
            out << cols.join(QLatin1Char('|'));
        }
        sqlite3_finalize(st);
        return out;
    }
    QString one(const QString &sql) const { return rows(sql).value(0); }

private:
    sqlite3 *m_db = nullptr;
    bool m_ok = false;
};
} // namespace

TEST_F(StoreTest, SampleDatabaseIsBuiltAndShapedForTheGenerators)
{
    OpenInternalDb();
    ASSERT_TRUE(QFile::exists(sampleDbPath()));
    SampleFile s(sampleDbPath());
    ASSERT_TRUE(s.ok());

    const QStringList tables = s.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    for (const char *t : {"Category", "Customers", "Employees", "Order Details", "Orders", "Products",
                          "Region", "Shippers", "Suppliers"})
        EXPECT_TRUE(tables.contains(t)) << t;

    // Every table starts with its ID column and holds a few dozen rows or more (lookups fewer).
    for (const QString &t : tables) {
        const QString first = s.one("SELECT name FROM pragma_table_info('" + t + "') WHERE cid = 0");
        EXPECT_TRUE(first.endsWith("ID")) << t.toStdString() << ": " << first.toStdString();
        EXPECT_GE(s.one("SELECT COUNT(*) FROM \"" + t + "\"").toInt(), 5) << t.toStdString();
    }
    EXPECT_GE(s.one("SELECT COUNT(*) FROM Customers").toInt(), 24);
    EXPECT_GE(s.one("SELECT COUNT(*) FROM Products").toInt(), 24);
    EXPECT_GE(s.one("SELECT COUNT(*) FROM \"Order Details\"").toInt(), 50);

    // Lookup by the stem rule (CategoryID -> Category) and by the first-column rule.
    EXPECT_EQ(s.one("SELECT name FROM pragma_table_info('Category') WHERE cid = 0"), QString("CategoryID"));
    EXPECT_EQ(s.one("SELECT name FROM pragma_table_info('Shippers') WHERE cid = 0"), QString("ShipperID"));
    EXPECT_EQ(s.one("SELECT COUNT(*) FROM pragma_table_info('Orders') WHERE name IN ('CustomerID', 'ShipperID', 'EmployeeID')"),
              QString("3"));

    EXPECT_EQ(s.one("SELECT type FROM pragma_table_info('Products') WHERE name = 'Discontinued'"), QString("BIT"));
    EXPECT_EQ(s.one("SELECT COUNT(DISTINCT Discontinued) FROM Products"), QString("2"));
    EXPECT_EQ(s.one("SELECT COUNT(*) FROM pragma_table_info('Employees') WHERE name = 'UserPassword'"), QString("1"));
    EXPECT_GE(s.one("SELECT COUNT(*) FROM Customers WHERE Notes LIKE '%' || char(10) || '%'").toInt(), 1);
    EXPECT_GE(s.one("SELECT COUNT(*) FROM Orders WHERE ShippedDate IS NULL").toInt(), 1);

    // Audit columns on most tables, and every foreign ID points at an existing row.
    EXPECT_GE(s.one("SELECT COUNT(*) FROM sqlite_master m WHERE type = 'table' AND EXISTS "
                    "(SELECT 1 FROM pragma_table_info(m.name) WHERE name = 'DateTimeLastUpdated')").toInt(), 7);
    EXPECT_EQ(s.one("SELECT COUNT(*) FROM \"Order Details\" d LEFT JOIN Products p ON p.ProductID = d.ProductID "
                    "WHERE p.ProductID IS NULL"), QString("0"));
    EXPECT_EQ(s.one("SELECT COUNT(*) FROM Orders o LEFT JOIN Customers c ON c.CustomerID = o.CustomerID "
                    "WHERE c.CustomerID IS NULL"), QString("0"));
    EXPECT_EQ(s.one("SELECT COUNT(*) FROM Products p LEFT JOIN Category c ON c.CategoryID = p.CategoryID "
                    "WHERE c.CategoryID IS NULL AND p.CategoryID IS NOT NULL"), QString("0"));
}

TEST_F(StoreTest, ExistingSampleIsKeptWhenTheStoreIsRecreated)
{
    writeBytes(sampleDbPath(), QByteArray());   // a user's own (here: empty) file of that name
    auto db = OpenInternalDb();
    EXPECT_EQ(readBytes(sampleDbPath()), QByteArray());
    EXPECT_EQ(db->scalar("SELECT DatabaseFileSpec FROM Databases WHERE DatabaseName = ?", {"Sample"}),
              db::Value::of(sampleDbPath()));
}

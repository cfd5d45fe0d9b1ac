// Shared set-up of the form-field tests: a private data directory (own store) per test, the
// fixture schema, and connections to SQLite files and to a PostgreSQL database of this program.
#pragma once

#include "main/codegen/FormFields.h"
#include "main/store/InternalDb.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace dv::codegen {
inline void PrintTo(const Lookup &l, std::ostream *os) { *os << '{' << l.table.toStdString() << ", " << l.field.toStdString() << '}'; }
} // namespace dv::codegen

namespace codegentest {

// Gives the test its own Dorvane.mdb.
class Home {
public:
    Home() { qputenv("DORVANE_HOME", m_dir.path().toUtf8()); }
    ~Home() { qunsetenv("DORVANE_HOME"); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

inline QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// KEY=value of the odbc_env fixture's pg.env.
inline QString pgEnv(const QString &key)
{
    for (const QString &line : readText(QStringLiteral(DORVANE_TESTENV "/pg.env")).split(u'\n'))
        if (line.startsWith(key + u'=')) return line.mid(key.size() + 1).trimmed();
    return QString();
}

inline QString ownPgDatabase() { return QStringLiteral("dv_codegen_%1").arg(QCoreApplication::applicationPid()); }

inline QString pgAdminConnection()
{
    return QStringLiteral("Driver=PostgreSQL Unicode;Servername=%1;Port=%2;Database=postgres;UID=postgres;PWD=")
        .arg(pgEnv("PGHOST"), pgEnv("PGPORT"));
}

inline QString pgOwnConnection()
{
    return QStringLiteral("Driver=PostgreSQL Unicode;Servername=127.0.0.1;Port=%1;Database=%2;"
                          "UID=dorvane;PWD=dorvane_pw")
        .arg(pgEnv("PGPORT"), ownPgDatabase());
}

inline void runAdmin(const QStringList &statements)
{
    dv::db::Connection admin;
    admin.setConnectionString(pgAdminConnection());
    admin.open();
    for (const QString &s : statements) admin.execute(s);
}

inline std::unique_ptr<dv::db::Connection> openConnection(const QString &connectionString)
{
    auto c = std::make_unique<dv::db::Connection>();
    c->setConnectionString(connectionString);
    c->open();
    return c;
}

// Table names of the fixture in the order the tests list them. AltCustomer comes before Customer
// so that only the stem pass can prefer Customer.
inline const QStringList kFixtureTables = {"AltCustomer", "Customer", "Carriers", "Region", "Batch",
                                           "Flag", "Warehouse", "Sales", "Solo", "Empty", "Notes"};

// The same schema on SQLite and PostgreSQL (names quoted, so PostgreSQL keeps their case).
inline QStringList FixtureSchema()
{
    return {
        R"(CREATE TABLE "AltCustomer" ("CustomerID" INTEGER PRIMARY KEY, "Nickname" VARCHAR(30)))",
        R"(CREATE TABLE "Customer" ("CustomerID" INTEGER PRIMARY KEY, "CustomerName" VARCHAR(50), "Notes" VARCHAR(200)))",
        // Found only by the first-column pass: no table is named Shipper.
        R"(CREATE TABLE "Carriers" ("ShipperID" INTEGER PRIMARY KEY, "CarrierName" VARCHAR(40)))",
        // No text column: the first number not ending in ID.
        R"(CREATE TABLE "Region" ("RegionID" INTEGER PRIMARY KEY, "ManagerID" INTEGER, "Active" BOOLEAN, "RegionCode" INTEGER, "Opened" DATE))",
        // Neither text nor number left: the date.
        R"(CREATE TABLE "Batch" ("BatchID" INTEGER PRIMARY KEY, "ParentBatchID" INTEGER, "Started" DATE))",
        // Nothing to show: no lookup.
        R"(CREATE TABLE "Flag" ("FlagID" INTEGER PRIMARY KEY, "OwnerID" INTEGER, "Active" BOOLEAN))",
        // ManagerId ends in "Id", not "ID": it is not skipped.
        R"(CREATE TABLE "Warehouse" ("WarehouseId" INTEGER PRIMARY KEY, "ManagerId" INTEGER, "Built" DATE))",
        R"(CREATE TABLE "Sales" ("SalesID" INTEGER PRIMARY KEY, "CustomerID" INTEGER, "ShipperID" INTEGER, )"
        R"("RegionID" INTEGER, "BatchID" INTEGER, "FlagID" INTEGER, "WarehouseId" INTEGER, "AgentId" INTEGER, )"
        R"("ID" INTEGER, "Paid" BOOLEAN, "Amount" DOUBLE PRECISION, "Memo" VARCHAR(100)))",
        R"(CREATE TABLE "Solo" ("SoloID" INTEGER PRIMARY KEY))",
        R"(CREATE TABLE "Empty" ("EmptyID" INTEGER PRIMARY KEY, "Title" VARCHAR(40)))",
        R"(CREATE TABLE "Notes" ("NotesID" INTEGER PRIMARY KEY, "Short" VARCHAR(20), "Long" VARCHAR(2000), )"
        R"("Lines" VARCHAR(200), "Blank" VARCHAR(20)))",
        R"(INSERT INTO "Customer" VALUES (1, 'Ann', NULL))",
        R"(INSERT INTO "Customer" VALUES (2, 'Bartholomew', NULL))",
        R"(INSERT INTO "Sales" ("SalesID", "CustomerID", "Memo") VALUES (10, 2, 'x'))",
    };
}

// Ten twips per character: easy to reason about in expected widths.
inline int tenPerChar(const QString &text) { return 10 * int(text.size()); }

// Rows of the store's FormField table for one data source and table, in position order.
inline QList<dv::codegen::FormFieldRow> storedRows(const QString &database, const QString &table)
{
    return dv::codegen::ListFormFields(database, table);
}

inline long long countRows(const QString &sql, const QVariantList &params = {})
{
    auto store = dv::OpenInternalDb();
    return store->scalar(sql, params).str().toLongLong();
}

} // namespace codegentest

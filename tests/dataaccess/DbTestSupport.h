// Helpers shared by the data-access tests: the fixture's DSNs and small readers.
#pragma once

#include "platform/dataaccess/Db.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

// Readable Qt text in GoogleTest messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}'; }

namespace dvtest {

using namespace dv::db;

// The fixture's PostgreSQL role (tests/support/odbc_env_setup.sh).
inline QString pgConnection(const QString &user = QStringLiteral("dorvane"),
                            const QString &password = QStringLiteral("dorvane_pw"))
{
    return dsnConnectionString(QStringLiteral("dv_pg"), user, password);
}

inline std::unique_ptr<Connection> open(const QString &connectionString)
{
    auto c = std::make_unique<Connection>();
    c->setConnectionString(connectionString);
    c->open();
    return c;
}

// Runs the statement and returns every row; Null reads "<null>".
inline QList<QStringList> rows(Connection &c, const QString &sql)
{
    QList<QStringList> out;
    auto rs = c.openRecordset(sql);
    while (!rs->eof()) {
        QStringList r;
        for (int i = 0; i < rs->fieldCount(); ++i) {
            const Value v = rs->value(i);
            r << (v.isNull ? QStringLiteral("<null>") : v.text);
        }
        out << r;
        rs->moveNext();
    }
    return out;
}

// The column of `field` over all rows of a record set.
inline QStringList column(Recordset &rs, const QString &field)
{
    QStringList out;
    while (!rs.eof()) {
        out << rs.value(field).str();
        rs.moveNext();
    }
    return out;
}

// The error number an expression throws (0 when it throws none).
template <typename F>
long errorNumberOf(F &&f, QString *description = nullptr)
{
    try {
        f();
    } catch (const Error &e) {
        if (description) *description = e.description();
        return e.number();
    }
    return 0;
}

// Two back ends for the shared cases: the PostgreSQL DSN and a fresh SQLite file (Jet form).
struct Backend {
    const char *name;
    bool postgres;
};

class BackendTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam().postgres) {
            conn = open(pgConnection());
        } else {
            ASSERT_TRUE(dir.isValid());
            conn = open(fileConnectionString(dir.filePath(QStringLiteral("test.sqlite"))));
        }
    }
    void recreate(const QString &table, const QString &columns)
    {
        conn->execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
        conn->execute(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + columns + QStringLiteral(")"));
    }
    // A query that yields the numbers 1..n as column n.
    QString series(int n) const
    {
        if (GetParam().postgres)
            return QStringLiteral("SELECT n FROM generate_series(1, %1) AS g(n)").arg(n);
        return QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
                              "SELECT n FROM s").arg(n);
    }
    QTemporaryDir dir;
    std::unique_ptr<Connection> conn;
};

inline std::string backendName(const ::testing::TestParamInfo<Backend> &info) { return info.param.name; }

#define DV_BACKENDS(suite)                                                                                    \
    INSTANTIATE_TEST_SUITE_P(Drivers, suite,                                                                   \
                             ::testing::Values(dvtest::Backend{"PostgreSQL", true}, dvtest::Backend{"SQLite", false}), \
                             dvtest::backendName)

} // namespace dvtest

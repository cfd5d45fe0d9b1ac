// Helpers shared by the data-access tests: the fixture's DSNs and small readers.
#pragma once

#include "platform/dataaccess/Db.h"

#include <gtest/gtest.h>

#include <QFile>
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

// An empty file at `path` (an empty SQLite database): the driver opens existing files only.
inline QString newSqliteFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot create " << path.toStdString();
    return path;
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

// The fixture's MariaDB server, when it could be started (tests/support/mariadb_env_setup.sh
// writes mariadb.env either way). Empty when it is available, else why not.
inline QString mariaDbUnavailableReason()
{
    QFile f(QStringLiteral(DORVANE_TESTENV "/mariadb.env"));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("the test fixture wrote no mariadb.env");
    QString reason = QStringLiteral("the fixture could not start a MariaDB server");
    bool available = false;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.trimmed() == "MARIADB_AVAILABLE=1") available = true;
        if (line.startsWith("MARIADB_REASON=")) reason = QString::fromUtf8(line.mid(15)).remove(QLatin1Char('"'));
    }
    return available ? QString() : reason;
}

#define DV_REQUIRE_MARIADB()                                                              \
    do {                                                                                    \
        const QString why_ = dvtest::mariaDbUnavailableReason();                            \
        if (!why_.isEmpty()) GTEST_SKIP() << "MariaDB not available: " << why_.toStdString(); \
    } while (0)

// A value the fixture wrote to ${DORVANE_TESTENV}/<file> ("PGPORT" in pg.env, "MARIADB_PORT" in
// mariadb.env); "" when there is none.
inline QString testEnvValue(const QString &file, const QString &key)
{
    QFile f(QStringLiteral(DORVANE_TESTENV "/") + file);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key.toUtf8() + '='))
            return QString::fromUtf8(line.mid(key.size() + 1)).trimmed().remove(QLatin1Char('"'));
    return QString();
}

// The fixture's server of `engine` (PostgreSQL or MariaDB) reached through 127.0.0.1:port
// instead of its own port, with the fixture's driver, database and login.
inline QString serverThroughPort(bool postgres, int port)
{
    return postgres ? QStringLiteral("Driver=PostgreSQL Unicode;Servername=127.0.0.1;Port=%1;Database=dorvane_test;"
                                     "UID=dorvane;PWD=dorvane_pw").arg(port)
                    : QStringLiteral("Driver=MariaDB Unicode;SERVER=127.0.0.1;PORT=%1;DATABASE=dorvane_test;"
                                     "UID=dorvane;PWD=dorvane_pw").arg(port);
}

inline QString mariaConnection(const QString &user = QStringLiteral("dorvane"),
                               const QString &password = QStringLiteral("dorvane_pw"))
{
    return dsnConnectionString(QStringLiteral("dv_mariadb"), user, password);
}

// Three back ends for the shared cases: the PostgreSQL DSN, a fresh SQLite file (Jet form) and
// the MariaDB DSN (skipped when the fixture has no MariaDB server).
enum class Engine { PostgreSQL, SQLite, MariaDB };

struct Backend {
    const char *name;
    Engine engine;
};

class BackendTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        switch (engine()) {
        case Engine::PostgreSQL:
            conn = open(pgConnection());
            break;
        case Engine::SQLite:
            ASSERT_TRUE(dir.isValid());
            conn = open(fileConnectionString(newSqliteFile(dir.filePath(QStringLiteral("test.sqlite")))));
            break;
        case Engine::MariaDB:
            DV_REQUIRE_MARIADB();
            conn = open(mariaConnection());
            break;
        }
    }
    Engine engine() const { return GetParam().engine; }
    bool postgres() const { return engine() == Engine::PostgreSQL; }
    bool mariadb() const { return engine() == Engine::MariaDB; }
    // The value of a table of per-engine facts.
    template <typename T>
    T pick(T postgresValue, T sqliteValue, T mariadbValue) const
    {
        return postgres() ? postgresValue : mariadb() ? mariadbValue : sqliteValue;
    }
    void recreate(const QString &table, const QString &columns)
    {
        conn->execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
        conn->execute(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + columns + QStringLiteral(")"));
    }
    // A query that yields the numbers 1..n as column n.
    QString series(int n) const
    {
        switch (engine()) {
        case Engine::PostgreSQL:
            return QStringLiteral("SELECT n FROM generate_series(1, %1) AS g(n)").arg(n);
        case Engine::MariaDB:   // the built-in sequence engine
            return QStringLiteral("SELECT seq AS n FROM seq_1_to_%1").arg(n);
        case Engine::SQLite:
            break;
        }
        return QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
                              "SELECT n FROM s").arg(n);
    }
    QTemporaryDir dir;
    std::unique_ptr<Connection> conn;
};

inline std::string backendName(const ::testing::TestParamInfo<Backend> &info) { return info.param.name; }

#define DV_BACKENDS(suite)                                                                                    \
    INSTANTIATE_TEST_SUITE_P(Drivers, suite,                                                                   \
                             ::testing::Values(dvtest::Backend{"PostgreSQL", dvtest::Engine::PostgreSQL},     \
                                               dvtest::Backend{"SQLite", dvtest::Engine::SQLite},             \
                                               dvtest::Backend{"MariaDB", dvtest::Engine::MariaDB}),          \
                             dvtest::backendName)

} // namespace dvtest

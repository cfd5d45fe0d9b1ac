// What a generation costs a server across a network: the statements the server itself receives
// (PostgreSQL's statement log of one role, MariaDB's general log of one user) for `dorvane-gen vb`
// and `asp` on 5 and on 20 tables must not grow with the number of tables. A read per table
// coming back (a column catalog read, a sample select) fails here.
#include "tests/platform/dataaccess/DbTestSupport.h"
#include "GenProcess.h"

#include "main/sources/Connections.h"
#include "main/store/InternalDb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

#include <iostream>

using namespace dv;
using dvtest::Engine;

namespace {

const QString kUser = QStringLiteral("dv_count");
const QString kPassword = QStringLiteral("dv_count_pw");
const QString kDatabase = QStringLiteral("dv_count_db");
constexpr int kTables = 20;

// KEY=value lines of a fixture's env file.
QString envValue(const QString &file, const QString &key)
{
    QFile f(QStringLiteral(DORVANE_TESTENV "/") + file);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key.toUtf8() + '=')) return QString::fromUtf8(line.mid(key.size() + 1)).remove(u'"').trimmed();
    return QString();
}

// Runs a client program; its standard output, or the failure.
QString runClient(const QString &program, const QStringList &args, const QString &input, bool *ok)
{
    QProcess p;
    p.start(program, args);
    p.write(input.toUtf8());
    p.closeWriteChannel();
    *ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!*ok) ADD_FAILURE() << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class RoundTrips : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (engine() == Engine::MariaDB) DV_REQUIRE_MARIADB();
        ASSERT_TRUE(home.isValid());
        oldHome = qgetenv("DORVANE_HOME");
        oldIni = qgetenv("ODBCINI");
        qputenv("DORVANE_HOME", home.path().toLocal8Bit());
        ASSERT_TRUE(admin(engine() == Engine::PostgreSQL ? pgSetUp() : mariaSetUp()));
        // A DSN of the counted login's own database (no other test's tables come and go there).
        const QString ini = home.filePath(QStringLiteral("odbc.ini"));
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        if (engine() == Engine::PostgreSQL)
            f.write(QStringLiteral("[%3]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%1\n"
                                   "Database=%2\n").arg(envValue("pg.env", "PGPORT"), kDatabase, source()).toUtf8());
        else
            f.write(QStringLiteral("[%3]\nDriver=MariaDB Unicode\nSERVER=127.0.0.1\nPORT=%1\n"
                                   "DATABASE=%2\n").arg(envValue("mariadb.env", "MARIADB_PORT"), kDatabase, source()).toUtf8());
        f.close();
        qputenv("ODBCINI", ini.toLocal8Bit());
        { auto store = OpenInternalDb(); }
        credentialCache().clear();
        SaveCredentials(source(), kUser, kPassword);
        makeTables();
    }
    void TearDown() override
    {
        if (oldHome.isEmpty()) qunsetenv("DORVANE_HOME");
        else qputenv("DORVANE_HOME", oldHome);
        qputenv("ODBCINI", oldIni);
    }
    Engine engine() const { return GetParam(); }
    // One DSN name per server: unixODBC keeps an odbc.ini it has read for the process's life.
    QString source() const
    {
        return engine() == Engine::PostgreSQL ? QStringLiteral("dv_count_pg") : QStringLiteral("dv_count_maria");
    }

    // Statements run as the server's administrator (the fixture's socket login).
    bool admin(const QString &sql, QString *out = nullptr)
    {
        bool ok = false;
        QString text;
        if (engine() == Engine::PostgreSQL) {
            text = runClient(QStringLiteral("/usr/lib/postgresql/15/bin/psql"),
                             {"-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-h", envValue("pg.env", "PGHOST"), "-p",
                              envValue("pg.env", "PGPORT"), "-U", "postgres", "-d", "postgres"},
                             sql, &ok);
        } else {
            const QString super = geteuid() == 0 ? QStringLiteral("root") : QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
            text = runClient(QStringLiteral("mariadb"),
                             {"--no-defaults", "--batch", "--skip-column-names",
                              "--socket=" + envValue("mariadb.env", "MARIADB_SOCKET"), "-u" + super},
                             sql, &ok);
        }
        if (out) *out = text;
        return ok;
    }
    QString pgSetUp() const
    {
        return QStringLiteral(
                   "DROP DATABASE IF EXISTS %1;\n"
                   "DROP ROLE IF EXISTS %2;\n"
                   "CREATE ROLE %2 LOGIN PASSWORD '%3';\n"
                   "ALTER ROLE %2 SET log_statement = 'all';\n"
                   "CREATE DATABASE %1 OWNER %2;\n")
            .arg(kDatabase, kUser, kPassword);
    }
    QString mariaSetUp() const
    {
        return QStringLiteral(
                   "DROP DATABASE IF EXISTS %1;\n"
                   "CREATE DATABASE %1 CHARACTER SET utf8mb4;\n"
                   "CREATE USER IF NOT EXISTS '%2'@'127.0.0.1' IDENTIFIED BY '%3';\n"
                   "CREATE USER IF NOT EXISTS '%2'@'localhost' IDENTIFIED BY '%3';\n"
                   "GRANT ALL ON %1.* TO '%2'@'127.0.0.1';\n"
                   "GRANT ALL ON %1.* TO '%2'@'localhost';\n"
                   "SET GLOBAL log_output = 'TABLE';\n"
                   "SET GLOBAL general_log = 1;\n")
            .arg(kDatabase, kUser, kPassword);
    }

    // A lookup table and kTables tables pointing at it, a few rows each, one value with line breaks.
    void makeTables()
    {
        auto conn = dvtest::open(db::dsnConnectionString(source(), kUser, kPassword));
        conn->execute(QStringLiteral("CREATE TABLE Category (CategoryID INTEGER PRIMARY KEY, CategoryName VARCHAR(40))"));
        conn->execute(QStringLiteral("INSERT INTO Category VALUES (1, 'Tools'), (2, 'Toys')"));
        for (int t = 1; t <= kTables; ++t) {
            const QString name = tableName(t);
            conn->execute(QStringLiteral("CREATE TABLE %1 (%1ID INTEGER PRIMARY KEY, Title VARCHAR(40), "
                                         "Note VARCHAR(200), CategoryID INTEGER)").arg(name));
            conn->execute(QStringLiteral("INSERT INTO %1 VALUES (1, 'first', 'a', 1), (2, 'second', %2, 2)")
                              .arg(name, engine() == Engine::PostgreSQL
                                             ? QStringLiteral("'two' || chr(13) || chr(10) || 'lines'")
                                             : QStringLiteral("CONCAT('two', CHAR(13, 10), 'lines')")));
        }
        conn->close();
    }
    static QString tableName(int t) { return QStringLiteral("Gadget%1").arg(t, 2, 10, QLatin1Char('0')); }

    // The statements the server has received from the counted login so far.
    long long received()
    {
        if (engine() == Engine::PostgreSQL) {
            QFile log(envValue("pg.env", "PGDIR") + QStringLiteral("/server.log"));
            if (!log.open(QIODevice::ReadOnly)) {
                ADD_FAILURE() << "cannot read the server log";
                return 0;
            }
            // Only the counted role logs its statements (simple queries and executions alike).
            static const QRegularExpression statement(QStringLiteral("LOG:  (statement|execute [^:]*): "));
            long long n = 0;
            for (const QByteArray &line : log.readAll().split('\n'))
                if (statement.match(QString::fromUtf8(line)).hasMatch()) ++n;
            return n;
        }
        QString out;
        EXPECT_TRUE(admin(QStringLiteral("SELECT COUNT(*) FROM mysql.general_log WHERE user_host LIKE '%1[%' "
                                         "AND command_type NOT IN ('Connect', 'Quit');").arg(kUser),
                          &out));
        return out.trimmed().toLongLong();
    }

    // Statements of one dorvane-gen run (its output checked).
    long long count(const QStringList &args)
    {
        const long long before = received();
        const gentest::Outcome r = gentest::RunDorvaneGen(home.path(), args);
        EXPECT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
        return received() - before;
    }
    QStringList tables(int n) const
    {
        QStringList out;
        for (int t = 1; t <= n; ++t) out << tableName(t);
        return out;
    }
    QStringList vb(int n) const
    {
        return {"vb", "--source", source(), "--tables", tables(n).join(u','), "--project", "P",
                "--dir", home.filePath(QStringLiteral("vb%1").arg(n))};
    }
    QStringList asp(int n) const
    {
        QDir(home.path()).mkpath(QStringLiteral("www/app%1").arg(n));
        return {"asp", "--source", source(), "--tables", tables(n).join(u','), "--project", "P",
                "--root", home.filePath(QStringLiteral("www")), "--dir", home.filePath(QStringLiteral("www/app%1").arg(n))};
    }

    QTemporaryDir home;
    QByteArray oldHome, oldIni;
};

TEST_P(RoundTrips, StatementsDoNotGrowWithTheTables)
{
    // The first runs create the form fields (and search every table for lookups); the counted
    // runs find them there, as a user's second generation does.
    const long long firstVb5 = count(vb(5));
    const long long firstVb20 = count(vb(20));
    const long long vb5 = count(vb(5));
    const long long vb20 = count(vb(20));
    const long long asp5 = count(asp(5));
    const long long asp20 = count(asp(20));
    std::cout << "statements: vb first " << firstVb5 << "/" << firstVb20 << ", vb " << vb5 << "/" << vb20
              << ", asp " << asp5 << "/" << asp20 << " (5/20 tables)\n";
    EXPECT_GT(vb5, 0);   // the count works at all
    EXPECT_GT(asp5, 0);
    EXPECT_LE(vb20, vb5 + 2);
    EXPECT_LE(asp20, asp5 + 2);
    EXPECT_LE(firstVb20, firstVb5 + 2);

    // The generated forms still know the lines of the note with a line break.
    const QStringList edit = QDir(home.filePath(QStringLiteral("vb20"))).entryList({QStringLiteral("frmEdit*20.frm")});
    ASSERT_EQ(edit.size(), 1);
    QFile form(home.filePath(QStringLiteral("vb20/") + edit.first()));
    ASSERT_TRUE(form.open(QIODevice::ReadOnly));
    EXPECT_TRUE(form.readAll().contains("Multiline       =  -1"));
}

INSTANTIATE_TEST_SUITE_P(Servers, RoundTrips, ::testing::Values(Engine::PostgreSQL, Engine::MariaDB),
                         [](const ::testing::TestParamInfo<Engine> &info) {
                             return std::string(info.param == Engine::PostgreSQL ? "PostgreSQL" : "MariaDB");
                         });

} // namespace

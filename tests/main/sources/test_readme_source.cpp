// The README's PostgreSQL data source, taken from README.md as a newcomer copies it into
// ~/.odbc.ini (only the port is the test server's), opened as Dorvane opens a listed source: the
// login asked for the user and password, and the tables listed from the real server.
#include "SourcesTestSupport.h"

#include "main/sources/Connections.h"
#include "main/sources/CurrentSource.h"
#include "main/sources/Schema.h"
#include "main/store/InternalDb.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace dv;

namespace {

QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString pgEnv(const QString &key)
{
    for (const QString &line : readText(QStringLiteral(DORVANE_TESTENV "/pg.env")).split(u'\n'))
        if (line.startsWith(key + u'=')) return line.mid(key.size() + 1).trimmed();
    return QString();
}

// The fenced ```ini block of the README whose driver is PostgreSQL's, exactly as written.
QString readmePostgresEntry()
{
    const QString readme = readText(QStringLiteral(DORVANE_SOURCE_ROOT "/README.md"));
    static const QRegularExpression block(QStringLiteral("```ini\\n(.*?)```"),
                                          QRegularExpression::DotMatchesEverythingOption);
    for (auto it = block.globalMatch(readme); it.hasNext();) {
        const QString entry = it.next().captured(1);
        if (entry.contains(QStringLiteral("PostgreSQL"))) return entry;
    }
    return QString();
}

QString valueOf(const QString &entry, const QString &key)
{
    const QRegularExpression line(QStringLiteral("^%1\\s*=\\s*(.*)$").arg(key),
                                  QRegularExpression::MultilineOption);
    return line.match(entry).captured(1).trimmed();
}

void runAsAdmin(const QString &database, const QStringList &statements)
{
    db::Connection admin;
    admin.setConnectionString(QStringLiteral("Driver=PostgreSQL Unicode;Servername=%1;Port=%2;Database=%3;"
                                             "UID=postgres;PWD=")
                                  .arg(pgEnv("PGHOST"), pgEnv("PGPORT"), database));
    admin.open();
    for (const QString &s : statements) admin.execute(s);
    admin.close();
}

} // namespace

TEST(ReadmeDataSource, ThePostgresEntryAsWrittenListsTheTablesOfTheRealServer)
{
    const QString entry = readmePostgresEntry();
    ASSERT_FALSE(entry.isEmpty()) << "README.md shows no PostgreSQL entry in an ```ini block";
    const QRegularExpression section(QStringLiteral("^\\[([^\\]]+)\\]$"), QRegularExpression::MultilineOption);
    const QString dsn = section.match(entry).captured(1);
    const QString database = valueOf(entry, QStringLiteral("Database"));
    ASSERT_FALSE(dsn.isEmpty());
    ASSERT_FALSE(database.isEmpty());
    EXPECT_EQ(valueOf(entry, QStringLiteral("Driver")), QStringLiteral("PostgreSQL Unicode"))
        << "the driver name Debian's odbc-postgresql registers";

    // The newcomer changes the port to their server's; here that is the test cluster's.
    QString odbcIni = entry;
    const QRegularExpression port(QStringLiteral("^(Port\\s*=\\s*)5432$"), QRegularExpression::MultilineOption);
    ASSERT_TRUE(port.match(odbcIni).hasMatch()) << "the example names the default port 5432";
    odbcIni.replace(port, QStringLiteral("\\1") + pgEnv("PGPORT"));

    // The database the example names, owned by the cluster's login role, with a table in it.
    runAsAdmin(QStringLiteral("postgres"), {QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(database),
                                            QStringLiteral("CREATE DATABASE \"%1\" OWNER dorvane").arg(database)});
    runAsAdmin(database, {QStringLiteral("SET ROLE dorvane"),
                          QStringLiteral("CREATE TABLE customers (customerid integer PRIMARY KEY, name text)"),
                          QStringLiteral("CREATE TABLE orders (orderid integer PRIMARY KEY, customerid integer)")});

    // Only this file is the user's odbc.ini (before the first ODBC call of the program: the
    // driver manager keeps the configuration it read first; the admin connection above names
    // its driver and reads no data source).
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile ini(dir.filePath(QStringLiteral("odbc.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(odbcIni.toUtf8());
    ini.close();
    qputenv("ODBCINI", ini.fileName().toLocal8Bit());

    SourcesHome home;
    { auto store = OpenInternalDb(); }
    const RegistryLoad registry = LoadDataSourceRegistry();
    const std::optional<CurrentSource> source = FindDataSource(registry.entries, dsn, 30);
    ASSERT_TRUE(source) << "the entry is not listed as a data source";
    EXPECT_TRUE(source->isDsn);
    EXPECT_EQ(source->kind, DbKind::PostgreSql);

    // No user in the entry: the login dialog asks, and the user types the server's login.
    QStringList errors;
    int logins = 0;
    OpenDbHooks hooks;
    hooks.message = [&](const QString &t) { errors << t; };
    hooks.standardError = [&](const db::Error &e, bool) { errors << e.description(); };
    hooks.login = [&](const QString &name) -> std::optional<Credentials> {
        ++logins;
        EXPECT_EQ(name, dsn);
        return Credentials{QStringLiteral("dorvane"), QStringLiteral("dorvane_pw")};
    };
    std::unique_ptr<db::Connection> conn = OpenDataSource(*source, hooks);
    ASSERT_TRUE(conn) << errors.join(u'\n').toStdString();
    EXPECT_EQ(logins, 1);
    const QStringList tables = ReadTableNames(*conn, source->kind);
    EXPECT_TRUE(tables.contains(QStringLiteral("customers"))) << tables.join(u',').toStdString();
    EXPECT_TRUE(tables.contains(QStringLiteral("orders"))) << tables.join(u',').toStdString();
    conn->close();
    conn.reset();

    runAsAdmin(QStringLiteral("postgres"), {QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(database)});
}

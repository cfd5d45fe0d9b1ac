// A private odbc.ini for the data-source tests: the fixture's DSNs, DSNs the skip list must
// hide, and one DSN on a PostgreSQL database of this test program's own (so tables created
// here never meet other tests' tables).
#pragma once

#include "platform/dataaccess/Db.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace sourcestest {

inline const QString kOwnDsn = QStringLiteral("dv_pg_sources");
inline const QString kGenericDsn = QStringLiteral("dv_generic");
inline const QString kGenericSqliteDsn = QStringLiteral("dv_generic_sqlite");

inline QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Value of KEY=value in the fixture's pg.env.
inline QString pgEnv(const QString &key)
{
    for (const QString &line : readFile(QStringLiteral(DORVANE_TESTENV "/pg.env")).split(u'\n'))
        if (line.startsWith(key + u'=')) return line.mid(key.size() + 1).trimmed();
    return QString();
}

inline QString ownDatabaseName() { return QStringLiteral("dv_sources_%1").arg(QCoreApplication::applicationPid()); }

class Environment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString base = readFile(QStringLiteral(DORVANE_TESTENV "/odbc.ini"));
        ASSERT_FALSE(base.isEmpty()) << "the odbc_env fixture did not run";
        QString ini = base;
        ini += QStringLiteral("\n[%1]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%2\nDatabase=%3\n")
                   .arg(kOwnDsn, pgEnv("PGPORT"), ownDatabaseName());
        for (const char *skipped : {"Excel Files", "my ms access database", "Visual FoxPro Tables", "LOCALSERVER"})
            ini += QStringLiteral("\n[%1]\nDriver=SQLite3\nDatabase=/nonexistent.db\n").arg(QString::fromLatin1(skipped));
        // A DSN whose driver description names no known kind: tables come from INFORMATION_SCHEMA.
        ini += QStringLiteral("\n[%1]\nDriver=Generic Driver\nServername=127.0.0.1\nPort=%2\nDatabase=%3\n")
                   .arg(kGenericDsn, pgEnv("PGPORT"), ownDatabaseName());
        // The same on SQLite, which has no INFORMATION_SCHEMA: Get Tables fails there.
        ini += QStringLiteral("\n[%1]\nDriver=Generic File Driver\nDatabase=%2\n")
                   .arg(kGenericSqliteDsn, QStringLiteral(DORVANE_TESTENV "/dv_sqlite.db"));
        QString drivers = readFile(QStringLiteral(DORVANE_TESTENV "/odbcinst.ini"));
        drivers += QStringLiteral("\n[Generic Driver]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\n"
                                  "\n[Generic File Driver]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n");
        QFile inst(m_dir.filePath(QStringLiteral("odbcinst.ini")));
        ASSERT_TRUE(inst.open(QIODevice::WriteOnly));
        inst.write(drivers.toUtf8());
        inst.close();
        qputenv("ODBCSYSINI", m_dir.path().toLocal8Bit());
        const QString path = m_dir.filePath(QStringLiteral("odbc.ini"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ini.toUtf8());
        f.close();
        qputenv("ODBCINI", path.toLocal8Bit());
        // After the environment: the driver manager keeps the first configuration it reads.
        // The superuser reaches the cluster through its socket folder (trusted there).
        auto admin = std::make_unique<dv::db::Connection>();
        admin->setConnectionString(QStringLiteral("Driver=PostgreSQL Unicode;Servername=%1;Port=%2;"
                                                  "Database=postgres;UID=postgres;PWD=")
                                       .arg(pgEnv("PGHOST"), pgEnv("PGPORT")));
        admin->open();
        admin->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + ownDatabaseName());
        admin->execute(QStringLiteral("CREATE DATABASE ") + ownDatabaseName() + QStringLiteral(" OWNER dorvane"));
        admin->close();
    }

    void TearDown() override
    {
        try {
            dv::db::Connection admin;
            admin.setConnectionString(QStringLiteral("Driver=PostgreSQL Unicode;Servername=%1;Port=%2;"
                                                     "Database=postgres;UID=postgres;PWD=")
                                          .arg(pgEnv("PGHOST"), pgEnv("PGPORT")));
            admin.open();
            admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + ownDatabaseName());
        } catch (const dv::db::Error &) {
        }
    }

private:
    QTemporaryDir m_dir;
};

// Runs statements on the own PostgreSQL database as the fixture's role.
inline void RunOnOwnPg(const QStringList &statements)
{
    dv::db::Connection c;
    c.setConnectionString(dv::db::dsnConnectionString(kOwnDsn, QStringLiteral("dorvane"),
                                                      QStringLiteral("dorvane_pw")));
    c.open();
    for (const QString &s : statements) c.execute(s);
    c.close();
}

} // namespace sourcestest

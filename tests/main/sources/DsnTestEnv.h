// A user's ODBC configuration of the test's own: the fixture's drivers (odbcinst.ini) in a
// folder ODBCSYSINI names, an empty system odbc.ini there, and the user's file (ODBCINI) in a
// temporary home. Set before the driver manager reads anything: it keeps what it read.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace dsntest {

inline QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// KEY=value of one of the fixture's env files ("" when absent).
inline QString fixtureValue(const char *file, const QString &key)
{
    for (const QString &line : readText(QStringLiteral(DORVANE_TESTENV "/") + QLatin1String(file)).split(u'\n'))
        if (line.startsWith(key + u'=')) return line.mid(key.size() + 1).trimmed();
    return QString();
}

inline QString pgPort() { return fixtureValue("pg.env", QStringLiteral("PGPORT")); }
inline QString pgHost() { return fixtureValue("pg.env", QStringLiteral("PGHOST")); }
inline QString mariaPort() { return fixtureValue("mariadb.env", QStringLiteral("MARIADB_PORT")); }
inline bool mariaAvailable() { return fixtureValue("mariadb.env", QStringLiteral("MARIADB_AVAILABLE")) == u"1"; }

class Environment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString drivers = readText(QStringLiteral(DORVANE_TESTENV "/odbcinst.ini"));
        ASSERT_FALSE(drivers.isEmpty()) << "the odbc_env fixture did not run";
        QDir(m_dir.path()).mkpath(QStringLiteral("etc"));
        QDir(m_dir.path()).mkpath(QStringLiteral("home"));
        write(systemFolder() + QStringLiteral("/odbcinst.ini"), drivers);
        write(systemIni(), QStringLiteral("[system_only]\nDriver=SQLite3\nDatabase=/nonexistent.db\n"));
        qputenv("ODBCSYSINI", systemFolder().toLocal8Bit());
        qputenv("ODBCINI", userIni().toLocal8Bit());
    }

    static QString systemFolder() { return instance->m_dir.filePath(QStringLiteral("etc")); }
    static QString systemIni() { return systemFolder() + QStringLiteral("/odbc.ini"); }
    static QString userIni() { return instance->m_dir.filePath(QStringLiteral("home/.odbc.ini")); }

    static inline Environment *instance = nullptr;
    Environment() { instance = this; }

private:
    static void write(const QString &path, const QString &text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    QTemporaryDir m_dir;
};

} // namespace dsntest

// Shared set-up of the data-source tests: a private data directory per test and helpers that
// build small SQLite database files.
#pragma once

#include "main/store/ErrorReport.h"
#include "main/store/RunState.h"
#include "main/sources/Connections.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// Gives each test its own data directory (and so its own store and key file).
class SourcesHome {
public:
    SourcesHome() : m_old(qgetenv("DORVANE_HOME"))
    {
        qputenv("DORVANE_HOME", m_dir.path().toLocal8Bit());
        dv::credentialCache().clear();
        dv::runState() = dv::RunState();
    }
    ~SourcesHome()
    {
        if (m_old.isEmpty()) qunsetenv("DORVANE_HOME");
        else qputenv("DORVANE_HOME", m_old);
    }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

// The program's message interface while alive: records every standard error message, and
// plain messages into `plain` when it is set; questions are answered No.
class ErrorRecorder : public dv::UserMessages {
public:
    ErrorRecorder() : m_previous(dv::setUserMessages(this)) {}
    ~ErrorRecorder() override { dv::setUserMessages(m_previous); }
    void standardError(long n, const QString &d) override
    {
        messages << dv::StandardErrorText(n, d);
        numbers << n;
    }
    void message(const QString &text) override
    {
        if (plain) *plain << text;
    }
    bool askYesNo(const QString &) override { return false; }
    QStringList messages;
    QList<long> numbers;
    QStringList *plain = nullptr;

private:
    dv::UserMessages *m_previous;
};

// Runs SQL statements on a new SQLite file.
inline void MakeSqliteFile(const QString &path, const QStringList &statements)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    for (const QString &s : statements) {
        char *err = nullptr;
        const int rc = sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, &err);
        EXPECT_EQ(rc, SQLITE_OK) << s.toStdString() << ": " << (err ? err : "");
        sqlite3_free(err);
    }
    sqlite3_close(db);
}

// A small sales schema: filter example tables, a name with a blank, system-looking names.
inline QStringList SalesSchema()
{
    return {
        "CREATE TABLE Customer (CustomerID INTEGER PRIMARY KEY, CustomerName VARCHAR(50) NOT NULL, Notes TEXT)",
        "CREATE TABLE CustomerHistory (CustomerHistoryID INTEGER PRIMARY KEY, CustomerID INTEGER)",
        "CREATE TABLE \"Order Details\" (OrderDetailID INTEGER PRIMARY KEY, ProductName VARCHAR(40), "
        "Quantity INTEGER, UnitPrice DOUBLE, Shipped BIT, DateTimeCreated TIMESTAMP)",
        "CREATE TABLE sysdiagrams (id INTEGER)",
        "CREATE TABLE Systems (id INTEGER)",
        "CREATE TABLE Products (ProductID INTEGER PRIMARY KEY, ProductName VARCHAR(40))",
    };
}

// Replaces the internal store with a file that is no database: every store read then fails.
inline void BreakStore(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(4096, 'x'));
}

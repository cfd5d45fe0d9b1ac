// Where the store lives and how it comes into being. A new store (and the sample database) is
// built in a temporary file and published with link(), so a crash never leaves half a store and
// two programs starting at once never overwrite each other's file.
#include "main/store/InternalDb.h"
#include "main/store/SnippetSeed.h"
#include "main/store/SqliteSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRandomGenerator>

#include <mutex>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#ifndef DORVANE_SOURCE_ASSETS
#define DORVANE_SOURCE_ASSETS ""
#endif

namespace dv {

namespace {
QString executableDirectory()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}
} // namespace

QString assetsDirectory()
{
    const QString fromEnv = qEnvironmentVariable("DORVANE_ASSETS");
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString installed = QDir::cleanPath(executableDirectory() + QStringLiteral("/../share/dorvane"));
    if (QFileInfo(installed).isDir())
        return installed;
    return QStringLiteral(DORVANE_SOURCE_ASSETS);
}

QString internalDbPath()
{
    return dataDirectory() + QStringLiteral("/Dorvane.mdb");
}

QString sampleDbPath()
{
    return dataDirectory() + QStringLiteral("/Sample.db");
}

namespace store {

namespace {
QString readAsset(const QString &name, bool *found)
{
    QFile file(assetsDirectory() + QLatin1Char('/') + name);
    *found = file.open(QIODevice::ReadOnly);
    return *found ? QString::fromUtf8(file.readAll()) : QString();
}

QString temporaryNameFor(const QString &path)
{
    return path + QStringLiteral(".new-%1-%2").arg(::getpid()).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

void removeDatabaseFiles(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// Puts the finished temporary file in place unless another program got there first.
void publish(const QString &temp, const QString &path)
{
    const QByteArray from = QFile::encodeName(temp), to = QFile::encodeName(path);
    if (::link(from.constData(), to.constData()) == 0 || errno == EEXIST) {
        ::unlink(from.constData());
        return;
    }
    // File systems without hard links: a plain rename, only while the name is still free.
    if (!QFileInfo::exists(path) && ::rename(from.constData(), to.constData()) == 0)
        return;
    ::unlink(from.constData());
    if (!QFileInfo::exists(path))
        throw db::Error(kStoreUnavailable, QStringLiteral("Cannot create %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

// Runs `fill` on a new database in a temporary file and publishes it at `path`.
template <typename Fill>
void buildDatabase(const QString &path, Fill fill, bool writeAheadLog = false)
{
    const QString temp = temporaryNameFor(path);
    removeDatabaseFiles(temp);
    // Created owner-only before SQLite opens it: its journals take the same mode, and the
    // published file never has a moment in which others can read it.
    const int fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw db::Error(kStoreUnavailable, QStringLiteral("Cannot create %1: %2").arg(temp, QString::fromLocal8Bit(std::strerror(errno))));
    ::close(fd);
    sqlite3 *db = openConnection(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    try {
        execScript(db, QStringLiteral("BEGIN"), QStringLiteral("Creating ") + path);
        fill(db);
        execScript(db, QStringLiteral("COMMIT"), QStringLiteral("Creating ") + path);
        // Kept in the file: readers and a writer can then work at once.
        if (writeAheadLog)
            execScript(db, QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("Creating ") + path);
    } catch (...) {
        closeConnection(db);
        removeDatabaseFiles(temp);
        throw;
    }
    closeConnection(db);
    publish(temp, path);
}

// The sample database beside the store; an existing one is kept. "" when it cannot be built.
QString ensureSample(const QString &samplePath)
{
    if (QFileInfo::exists(samplePath))
        return samplePath;
    bool found = false;
    const QString script = readAsset(QStringLiteral("sample.sql"), &found);
    if (!found) {
        std::fprintf(stderr, "Dorvane: sample.sql not found in %s; no sample database registered\n",
                     qPrintable(assetsDirectory()));
        return QString();
    }
    try {
        buildDatabase(samplePath, [&](sqlite3 *db) {
            execScript(db, script, QStringLiteral("Building the sample database ") + samplePath);
        });
    } catch (const db::Error &e) {
        std::fprintf(stderr, "Dorvane: %s\n", qPrintable(e.description()));
        return QString();
    }
    return samplePath;
}

void insertDatabaseRow(sqlite3 *db, const QString &name, const QString &fileSpec)
{
    Statement st(db, QStringLiteral("INSERT INTO Databases (DatabaseName, DatabaseFileSpec) VALUES (?, ?)"));
    st.bind({name, fileSpec});
    st.step();
}

void createStore(const QString &path)
{
    bool found = false;
    const QString schema = readAsset(QStringLiteral("schema.sql"), &found);
    if (!found)
        throw db::Error(kStoreUnavailable,
                        QStringLiteral("Cannot create the internal database %1: the schema script schema.sql is missing from %2.")
                            .arg(path, assetsDirectory()));
    const QString sample = ensureSample(QFileInfo(path).absolutePath() + QStringLiteral("/Sample.db"));
    buildDatabase(path, [&](sqlite3 *db) {
        execScript(db, schema, QStringLiteral("Creating the internal database ") + path);
        // The shipped snippet libraries, one text file per table.
        SeedSnippetLibraries(db, assetsDirectory() + QStringLiteral("/snippets"));
        addYesNoTriggers(db);
        insertDatabaseRow(db, QStringLiteral("Dorvane"), path);
        if (!sample.isEmpty())
            insertDatabaseRow(db, QStringLiteral("Sample"), sample);
    }, /*writeAheadLog=*/true);
}

[[noreturn]] void rejectFile(const QString &path, const QString &why)
{
    throw db::Error(kStoreUnavailable, notAStoreText(path, why));
}

using Columns = QMap<QString, QStringList>;   // table -> its columns, in order

Columns columnsOf(sqlite3 *db)
{
    Columns out;
    Statement st(db, QStringLiteral(
        "SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
        "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY m.name, p.cid"));
    while (st.step())
        out[QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.handle(), 0)))]
            << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.handle(), 1)));
    return out;
}

// The tables and columns the shipped schema script creates, built once per script text.
Columns expectedColumns()
{
    bool found = false;
    const QString schema = readAsset(QStringLiteral("schema.sql"), &found);
    static std::mutex mutex;
    static QHash<QString, Columns> built;
    std::lock_guard<std::mutex> lock(mutex);
    if (!found) return {};
    auto it = built.constFind(schema);
    if (it != built.constEnd()) return *it;
    sqlite3 *mem = openConnection(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    Columns columns;
    try {
        execScript(mem, schema, QStringLiteral("Reading the schema script"));
        columns = columnsOf(mem);
    } catch (...) {
        closeConnection(mem);
        throw;
    }
    closeConnection(mem);
    built.insert(schema, columns);
    return columns;
}

// Another program's SQLite file may well have a table called Setup: a store has every table and
// column of the schema (tables and columns of its own beyond those are left alone).
void checkSchema(sqlite3 *db, const QString &path)
{
    const Columns have = columnsOf(db);
    if (!have.contains(QStringLiteral("Setup"))) rejectFile(path, QStringLiteral("it has no Setup table"));
    const Columns want = expectedColumns();
    for (auto t = want.constBegin(); t != want.constEnd(); ++t) {
        if (!have.contains(t.key())) rejectFile(path, QStringLiteral("it has no %1 table").arg(t.key()));
        for (const QString &column : t.value())
            if (!have.value(t.key()).contains(column, Qt::CaseInsensitive))
                rejectFile(path, QStringLiteral("its %1 table has no %2 column").arg(t.key(), column));
    }
}

// Opens an existing file and makes sure it is a store before anything writes to it. A failing
// disk is told apart from a file that is not a store: each gets its own advice.
sqlite3 *openExisting(const QString &path)
{
    sqlite3 *db = openConnection(path, SQLITE_OPEN_READWRITE);
    try {
        checkSchema(db, path);
    } catch (...) {
        closeConnection(db);
        throw;
    }
    return db;
}
} // namespace

sqlite3 *openStore(const QString &path)
{
    const QString dir = QFileInfo(path).absolutePath();
    if (!QFileInfo(dir).isDir() && !QDir().mkpath(dir))
        throw db::Error(kStoreUnavailable,
                        QStringLiteral("Cannot create the folder %1 for the internal database.").arg(dir));
    // The store writes journal files beside itself, so its folder must be writable.
    if (::access(QFile::encodeName(dir).constData(), W_OK) != 0)
        throw db::Error(kStoreUnavailable,
                        QStringLiteral("The folder %1 of the internal database %2 is not writable.").arg(dir, path));
    if (!QFileInfo::exists(path))
        createStore(path);
    return openExisting(path);
}

} // namespace store
} // namespace dv

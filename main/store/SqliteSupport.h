// Small RAII helpers over the sqlite3 C API shared by the store's files (not public).
#pragma once

#include "platform/dataaccess/Db.h"

#include <QString>
#include <QVariantList>
#include <sqlite3.h>

namespace dv::store {

// Numbers the store reports with, as the callers know them.
inline constexpr long kStoreUnavailable = db::kProviderFailure;

QString sqliteMessage(sqlite3 *db);
// The store's failure texts, each with the advice that fits: a failing disk or file system
// (full, read-only, no permission: the file is probably fine), a damaged file, a file that is
// not a store at all.
bool isFileSystemFailure(int rc);
QString fileSystemFailureText(const QString &path, int rc, int systemErrno, const QString &message);
QString damagedStoreText(const QString &path, const QString &why);
QString notAStoreText(const QString &path, const QString &why);
// Throws db::Error for a failed statement (busy -> kTimeout, damaged file -> kProviderFailure).
[[noreturn]] void throwStatementError(sqlite3 *db, int rc, const QString &sql);

class Statement {
public:
    // Prepares exactly one statement; trailing text other than blanks and ';' is refused.
    Statement(sqlite3 *db, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(const QVariantList &params);
    // sqlite3_step; true while a row is available. Throws on error.
    bool step();
    sqlite3_stmt *handle() const { return m_stmt; }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
};

// Runs a whole script (several statements, no parameters). Throws db::Error naming `what`.
void execScript(sqlite3 *db, const QString &script, const QString &what);

// Opens a connection with the store's busy time-out; throws kStoreUnavailable naming the file.
sqlite3 *openConnection(const QString &path, int flags);
void closeConnection(sqlite3 *db) noexcept;

// Adds triggers that keep every YESNO column at 0/1/Null whatever form was written.
void addYesNoTriggers(sqlite3 *db);

} // namespace dv::store

namespace dv::store {
// Opens the store at `path`, creating it first when the file does not exist. An existing file
// that is not a store (its tables and columns are checked against the shipped schema) is
// reported (kStoreUnavailable) and left untouched.
sqlite3 *openStore(const QString &path);
} // namespace dv::store

/*
 * Wraps the sqlite3 C API for the store. openConnection opens a connection with a busy time-out
 * and extended result codes. Statement prepares exactly one statement, binds a list of QVariants
 * by position and steps it, and execScript runs parameterless scripts. Failures become db::Error
 * values whose number and text come from throwStatementError and the text helpers: busy or locked
 * becomes a time-out, a damaged file, a foreign file or a disk failure becomes kStoreUnavailable
 * with advice, and anything else becomes a statement error quoting the SQL. addYesNoTriggers
 * builds on these helpers to normalise YESNO columns.
 */
#include "main/store/SqliteSupport.h"

#include "main/store/InternalDb.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <cerrno>
#include <cstring>

namespace dv::store {

namespace {
constexpr int kBusyTimeoutMs = 5000;

// Doubles each embedded quote so any table or column name can be spliced into SQL as an
// identifier; e.g. a"b becomes "a""b".
QString quoteIdentifier(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The tail is what sqlite3_prepare_v2 left unparsed, and a null tail counts as nothing left; any
// other character means a second statement follows.
bool onlyBlanksAndSemicolons(const char *tail)
{
    for (; tail && *tail; ++tail)
        if (*tail != ';' && *tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n')
            return false;
    return true;
}

// Chooses the SQLite storage class from the QVariant's type: invalid or null values bind Null,
// booleans bind 1/0, every integer type binds a 64-bit integer, dates bind as yyyy-MM-dd text,
// date-times go through storeDateTimeText, and anything else binds its toString() text.
// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because each local QByteArray is
// destroyed when its case returns.
void bindOne(sqlite3_stmt *stmt, int index, const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0);
        return;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short:
    case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        sqlite3_bind_int64(stmt, index, v.toLongLong());
        return;
    case QMetaType::Double: case QMetaType::Float:
        sqlite3_bind_double(stmt, index, v.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob64(stmt, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime: {
        const QByteArray t = storeDateTimeText(v.toDateTime()).toUtf8();
        sqlite3_bind_text64(stmt, index, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        return;
    }
    case QMetaType::QDate: {
        const QByteArray t = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        sqlite3_bind_text64(stmt, index, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        return;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text64(stmt, index, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        return;
    }
    }
}
} // namespace

QString sqliteMessage(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// Masks the extended code down to its primary code (the low 8 bits), since connections run with
// extended result codes on; e.g. SQLITE_IOERR_WRITE (778) gives 10, SQLITE_IOERR.
bool isFileSystemFailure(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_READONLY
        || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// Picks one piece of advice by checking, in order, a full disk or quota (SQLite code or errno), a
// read-only file system, then permission-like failures, and otherwise a generic hint; the system
// error text is appended to the message when errno is non-zero.
QString fileSystemFailureText(const QString &path, int rc, int systemErrno, const QString &message)
{
    const int primary = rc & 0xff;
    QString advice;
    if (primary == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT)
        advice = QStringLiteral("The disk is full: free some space on it and try again.");
    else if (systemErrno == EROFS)
        advice = QStringLiteral("It is on a read-only disk: set DORVANE_HOME to a folder on a writable disk "
                                "(or copy the file there) and try again.");
    else if (systemErrno == EACCES || systemErrno == EPERM || primary == SQLITE_PERM
             || primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN)
        advice = QStringLiteral("You may have no permission to read or write it: give yourself read and write "
                                "access to the file and its folder and try again.");
    else
        advice = QStringLiteral("Check the disk and try again.");
    QString detail = message;
    if (systemErrno != 0) detail += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(systemErrno));
    return QStringLiteral("The internal database %1 could not be read or written (%2). The file was left as it "
                          "is and is probably fine; do not delete it. %3")
        .arg(path, detail, advice);
}

QString damagedStoreText(const QString &path, const QString &why)
{
    return QStringLiteral("The internal database %1 is damaged (%2). It was left as it is: restore it from a "
                          "backup copy, or move it aside to have a new one created (the settings, saved queries "
                          "and passwords in it are then lost).")
        .arg(path, why);
}

QString notAStoreText(const QString &path, const QString &why)
{
    return QStringLiteral("The file %1 is not a valid Dorvane internal database (%2). "
                          "It was left as it is; move it aside to have a new one created.")
        .arg(path, why);
}

// The order of checks matters: busy or locked first, then corrupt, then not-a-database, then
// file-system codes. Only a code that none of these match is reported as a statement error, with
// the SQL collapsed to one line. db may be null, in which case errno is 0 and the file name is
// empty.
void throwStatementError(sqlite3 *db, int rc, const QString &sql)
{
    const int primary = rc & 0xff;
    const int systemErrno = db ? sqlite3_system_errno(db) : 0;
    const QString message = sqliteMessage(db);
    const QString file = db ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : QString();
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw db::Error(db::kTimeout,
                        QStringLiteral("The internal database %1 stayed busy: %2").arg(file, message));
    if (primary == SQLITE_CORRUPT) throw db::Error(kStoreUnavailable, damagedStoreText(file, message));
    if (primary == SQLITE_NOTADB) throw db::Error(kStoreUnavailable, notAStoreText(file, message));
    if (isFileSystemFailure(rc))
        throw db::Error(kStoreUnavailable, fileSystemFailureText(file, rc, systemErrno, message));
    throw db::Error(db::kStatementError, message + QStringLiteral(" in: ") + sql.simplified());
}

// A failed prepare throws through throwStatementError, and SQL holding only blanks or comments
// yields a null handle that is refused. Leftover text after the first statement finalises the
// handle before throwing, because a constructor that throws never runs its destructor.
Statement::Statement(sqlite3 *db, const QString &sql) : m_db(db), m_sql(sql)
{
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK)
        throwStatementError(db, rc, sql);
    if (!m_stmt)
        throw db::Error(db::kStatementError, QStringLiteral("The statement is empty."));
    if (!onlyBlanksAndSemicolons(tail)) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw db::Error(db::kStatementError,
                        QStringLiteral("Only one statement can be run at a time: ") + sql.simplified());
    }
}

// Copying is deleted, so each prepared handle is finalised by exactly one Statement.
Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

// The number of values must equal the statement's placeholder count exactly; values go to
// placeholders 1..n in list order. Rebinding a statement that has already been stepped needs
// sqlite3_reset first, as SeedSnippetLibraries does.
void Statement::bind(const QVariantList &params)
{
    const int expected = sqlite3_bind_parameter_count(m_stmt);
    if (expected != params.size())
        throw db::Error(db::kStatementError,
                        QStringLiteral("The statement takes %1 values but %2 were given: %3")
                            .arg(expected).arg(params.size()).arg(m_sql.simplified()));
    for (int i = 0; i < expected; ++i)
        bindOne(m_stmt, i + 1, params.at(i));
}

// Returns true for each result row and false once done; any other code throws, so callers loop
// while step() is true.
bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throwStatementError(m_db, rc, m_sql);
}

// sqlite3_exec runs the script's statements in turn and stops at the first error. Its own message
// is preferred over the connection's, the buffer is freed either way, and every failure is
// reported as kStoreUnavailable.
void execScript(sqlite3 *db, const QString &script, const QString &what)
{
    char *err = nullptr;
    const int rc = sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString message = err ? QString::fromUtf8(err) : sqliteMessage(db);
        sqlite3_free(err);
        throw db::Error(kStoreUnavailable, QStringLiteral("%1 failed: %2").arg(what, message));
    }
}

// Connections are opened without SQLite's per-connection mutex, so each one must be used by one
// thread at a time. On failure, the handle SQLite may still have allocated is closed only after
// its message and errno have been read.
sqlite3 *openConnection(const QString &path, int flags)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = sqliteMessage(db);
        const int systemErrno = db ? sqlite3_system_errno(db) : 0;
        sqlite3_close_v2(db);
        if (isFileSystemFailure(rc))
            throw db::Error(kStoreUnavailable, fileSystemFailureText(path, rc, systemErrno, message));
        throw db::Error(kStoreUnavailable,
                        QStringLiteral("Cannot open the internal database %1: %2").arg(path, message));
    }
    // Waits up to 5 seconds on a locked file before reporting busy; extended result codes are why
    // callers mask results with 0xff.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    // With the write-ahead log this still never corrupts the file; it only skips an fsync per commit.
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    return db;
}

void closeConnection(sqlite3 *db) noexcept
{
    if (db) sqlite3_close_v2(db);
}

// Collects every user table name first and closes that listing before preparing the per-table
// queries. For each table, every column declared YESNO (any case) gets one SET expression, and a
// single UPDATE body serves two triggers, after insert and after update, that rewrite the row in
// place. E.g. 'Yes' becomes 1, 'off' becomes 0, 2.5 becomes 1, and '0.0' becomes 0 through the
// REAL cast.
void addYesNoTriggers(sqlite3 *db)
{
    QStringList tables;
    {
        Statement list(db, QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
        while (list.step())
            tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list.handle(), 0)));
    }
    QString script;
    for (const QString &table : tables) {
        QStringList sets;
        Statement info(db, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
        info.bind({table});
        while (info.step()) {
            const QString type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.handle(), 1)));
            if (type.compare(QStringLiteral("YESNO"), Qt::CaseInsensitive) != 0) continue;
            const QString c = quoteIdentifier(
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.handle(), 0))));
            // Any non-zero number is True; the words True/False (any case) are understood too.
            sets << QStringLiteral("%1 = CASE WHEN %1 IS NULL THEN NULL "
                                   "WHEN typeof(%1) IN ('integer', 'real') THEN (%1 <> 0) "
                                   "WHEN lower(trim(%1)) IN ('true', 'yes', 'on') THEN 1 "
                                   "WHEN lower(trim(%1)) IN ('false', 'no', 'off', '') THEN 0 "
                                   "ELSE (CAST(%1 AS REAL) <> 0) END").arg(c);
        }
        // A table with no YESNO column gets no triggers; if no table has one, the script is empty
        // and nothing runs.
        if (sets.isEmpty()) continue;
        const QString t = quoteIdentifier(table);
        const QString body = QStringLiteral(" BEGIN UPDATE %1 SET %2 WHERE rowid = NEW.rowid; END;\n")
                                 .arg(t, sets.join(QStringLiteral(", ")));
        script += QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2").arg(quoteIdentifier(table + QStringLiteral("_YesNoInsert")), t) + body;
        script += QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2").arg(quoteIdentifier(table + QStringLiteral("_YesNoUpdate")), t) + body;
    }
    execScript(db, script, QStringLiteral("Preparing the Yes/No columns"));
}

} // namespace dv::store

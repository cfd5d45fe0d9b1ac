// Internal to dv_dataaccess: thin wrappers over the ODBC calls that carry text, in the driver's
// own width. Unicode drivers (psqlODBC "w", MariaDB) get the W calls and UTF-16; ANSI drivers
// (SQLite, mdbtools) get the A calls and UTF-8 bytes, which unixODBC passes through unchanged
// (its own A<->W conversion depends on the process locale).
#pragma once

#include "platform/dataaccess/Db.h"

#include <sql.h>
#include <sqlext.h>

#include <QByteArray>
#include <QString>

namespace dv::db::detail {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC must use 2-byte SQLWCHAR");

struct DiagRecord {
    QString state;
    SQLINTEGER native = 0;
    QString message;
};


struct Text {
    bool wide = false;

    QList<DiagRecord> diagnostics(SQLSMALLINT handleType, SQLHANDLE handle) const;
    SQLRETURN execDirect(SQLHSTMT stmt, const QString &sql) const;
    SQLRETURN prepare(SQLHSTMT stmt, const QString &sql) const;
    SQLRETURN driverConnect(SQLHDBC dbc, const QString &connection) const;
    QString infoString(SQLHDBC dbc, SQLUSMALLINT info) const;
    // Column name and description of one result column (1-based).
    SQLRETURN describeColumn(SQLHSTMT stmt, SQLUSMALLINT col, QString *name, SQLSMALLINT *sqlType,
                             SQLULEN *size, SQLSMALLINT *digits, SQLSMALLINT *nullable) const;
    QString columnAttributeText(SQLHSTMT stmt, SQLUSMALLINT col, SQLUSMALLINT field) const;
    // `catalog` null: every catalog the driver lists.
    SQLRETURN tables(SQLHSTMT stmt, const QString &types, const QString &catalog = QString()) const;
    SQLRETURN columns(SQLHSTMT stmt, const QString &table, const QString &catalog = QString()) const;
    SQLSMALLINT charCType() const { return wide ? SQL_C_WCHAR : SQL_C_CHAR; }
};

// Reads one column of the current row with SQLGetData, whole: a first piece into `firstRoom`
// bytes (small: some drivers pad the whole buffer on every call), the rest in growing pieces.
struct CellReader {
    QByteArray buffer;   // reused between cells
    QByteArray pieces;   // a value that came in several pieces
    // On success sets *value (Null or text) and returns SQL_SUCCESS / SQL_SUCCESS_WITH_INFO;
    // else the failing SQLRETURN. *bytes (when given) receives the value's length in bytes.
    SQLRETURN read(SQLHSTMT stmt, SQLUSMALLINT col, const Text &text, Value *value, SQLLEN firstRoom = 4096,
                   SQLLEN *bytes = nullptr);
};

inline bool ok(SQLRETURN r) { return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; }

// The description ADO would show: the first diagnostic's message (state when there is none).
QString describe(const QList<DiagRecord> &diags, const QString &fallback);

// Error number for a failed connect: unreachable source vs refused login vs time-out.
long connectErrorNumber(const QList<DiagRecord> &diags);
// Error number for a failed statement (cancelled is decided by the caller's flag first).
long statementErrorNumber(const QList<DiagRecord> &diags);

// Throws Error with the number chosen by `numberOf` from the handle's diagnostics.
[[noreturn]] void raise(const Text &text, SQLSMALLINT handleType, SQLHANDLE handle,
                        long (*numberOf)(const QList<DiagRecord> &), const QString &fallback);

} // namespace dv::db::detail

// Internal to dv_dataaccess: parsing the connection strings the callers write and mapping them
// to what unixODBC understands, with the per-driver options that make results stream.
#pragma once

#include "platform/dataaccess/OdbcCall.h"

#include <QList>
#include <QString>

namespace dv::db::detail {

struct KeyValue {
    QString key;     // trimmed, as written
    QString value;   // braces removed, "}}" undone
    // Written without braces: the file drivers (SQLite, mdbtools) take a path up to the next
    // ';' and would read braces as part of it.
    bool verbatim = false;
};

// "a=1; b={x;y}};z}" -> (a,1) (b,x;y};z). Keys are trimmed; unbraced values are kept as written
// apart from the surrounding blanks of the ADO forms ("; DSN=name; UID=").
QList<KeyValue> parseConnectionString(const QString &s);
// The value as it must appear after "key=": braced, with "}" doubled, when it holds ';', '{',
// '}' or starts/ends with a blank.
QString quoteValue(const QString &value);
QString joinConnectionString(const QList<KeyValue> &pairs);
QString valueOf(const QList<KeyValue> &pairs, const QString &key);   // "" when absent

struct OdbcTarget {
    QString odbc;            // the string for SQLDriverConnect, streaming options included
    DriverFamily family = DriverFamily::Unknown;
    bool wide = false;       // use the W calls and SQL_C_WCHAR
    QString driverLibrary;   // resolved library path when known
    QString dsn;             // the data source name, "" for the other forms
    QString databaseFile;    // SQLite and Access: the file the driver is to open, when known
};

// Maps the ADO (MSDASQL / Jet) forms and plain ODBC strings. Throws Error(kProviderFailure)
// for an unknown provider, a file type without driver or a driver that is not installed. A
// known family decides the driver's options; Unknown has it told from the driver's names.
OdbcTarget mapConnectionString(const QString &connection, DriverFamily known = DriverFamily::Unknown);

// The family of a driver that nobody named, from its library or registered name.
DriverFamily familyOfDriver(const QString &libraryOrName);

inline constexpr char kMaskedPassword[] = "********";

} // namespace dv::db::detail

// The data-source registry: ODBC data source names first, then the database files the user
// registered, each with its driver description and database kind.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dv {

struct DataSourceEntry {
    QString name;
    QString driverDescription;
    QString kind;    // "Access", "SQL Server", "MySQL", "Oracle", "PostgreSQL", "SQLite" or ""
    bool isDsn = true;
    QString fileSpec;   // registered files only: the database file
};

// Kind of a DSN from its driver description: case-insensitive substring test, first match wins.
QString DatabaseKindFromDriver(const QString &driverDescription);

// Kind of a registered file from its extension: .db/.sqlite/.sqlite3 are SQLite, all else Access.
QString RegisteredFileKind(const QString &fileSpec);

// DSNs that are never listed (desktop-file drivers and the local server entry).
bool IsSkippedDataSourceName(const QString &name);

struct RegisteredDatabase {
    QString name;
    QString fileSpec;
};

// The registry in list order. The internal store's own row ("Dorvane") is left out.
QList<DataSourceEntry> BuildDataSourceRegistry(const QList<QPair<QString, QString>> &dsns,
                                               const QList<RegisteredDatabase> &registered);

// True for kinds whose tables come from the driver's table catalog; "SQL Server" and unknown
// kinds are read through INFORMATION_SCHEMA.
bool KindUsesTableCatalog(const QString &kind);

// Name of the internal store's own row in Databases.
inline const QString kInternalDatabaseName = QStringLiteral("Dorvane");

} // namespace dv

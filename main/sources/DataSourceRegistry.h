// The data-source registry: ODBC data source names first, then the database files the user
// registered, each with its driver description and database kind.
#pragma once

#include "main/sources/DatabaseKind.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dv {

struct DataSourceEntry {
    QString name;
    QString driverDescription;
    DbKind kind = DbKind::Other;
    bool isDsn = true;
    QString fileSpec;   // registered files only: the database file
};

// DSNs that are never listed (desktop-file drivers and the local server entry).
bool IsSkippedDataSourceName(const QString &name);

struct RegisteredDatabase {
    QString name;
    QString fileSpec;
};

// The registry in list order. The internal store's own row ("Dorvane") is left out.
QList<DataSourceEntry> BuildDataSourceRegistry(const QList<QPair<QString, QString>> &dsns,
                                               const QList<RegisteredDatabase> &registered);

// Name of the internal store's own row in Databases.
inline const QString kInternalDatabaseName = QStringLiteral("Dorvane");

} // namespace dv

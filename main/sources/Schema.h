// Schema discovery: table names by database kind, the per-source filter lists, the columns of
// a table in table order, and the fields history of the run.
#pragma once

#include "main/store/ProcessTrace.h"
#include "main/sources/Connections.h"
#include "platform/dataaccess/Db.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace dv {

class InternalDb;

// Table names of the open connection: the driver's table catalog for the kinds that have one,
// else INFORMATION_SCHEMA.TABLES. Views are not left out. Throws db::Error.
QStringList ReadTableNames(db::Connection &connection, DbKind kind);
inline const QString kInformationSchemaTablesSql = QStringLiteral(
    "SELECT * FROM INFORMATION_SCHEMA.TABLES ORDER BY TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME  ");

struct TableFilterLists {
    QStringList include;
    QStringList exclude;
};
// Both pattern lists of a data source (name as listed). Throws db::Error.
TableFilterLists LoadTableFilters(const QString &dataSourceName);
// The same on a store connection the caller holds.
TableFilterLists LoadTableFilters(InternalDb &store, const QString &dataSourceName);
void AddTableFilter(const QString &dataSourceName, const QString &pattern, bool include);
void DeleteTableFilter(const QString &dataSourceName, const QString &pattern, bool include);

struct ColumnInfo {
    QString name;
    QString label;          // a second copy of the name that callers may change
    int dataType = 0;       // ADO number
    QString typeName;
    QString category;       // "Text", "Number", "Date" or "Boolean"
    QString maxLength;      // "" for non-character types
    QString isNullable;     // as the provider reports it
};

struct ColumnDescription {
    int count = 0;
    QList<ColumnInfo> columns;   // columns[i] is column i + 1
};

// Columns of a table in table order (MySQL: in schema order). The table may be given as listed
// (quoted for its kind), in its earlier listed form, or bare. A failing step is passed over and the rest is returned. Steps are recorded
// in the trace when one is given.
ColumnDescription ReadColumns(db::Connection &connection, DbKind kind, const QString &table,
                              ProcessTrace *trace = nullptr);

// The same for several tables (as listed, each resolved as ReadColumns resolves it) from one
// read of the column catalog; a table the read does not find is looked up alone. One description
// per table, in order.
QList<ColumnDescription> ReadColumnsOfTables(db::Connection &connection, DbKind kind, const QStringList &tables);

// Opens the source, reads the table's columns and closes it again. False (and out empty) when
// the connection could not be opened; the failure has been reported through the hooks.
bool GetColumns(const CurrentSource &source, const OpenDbHooks &hooks, const QString &table,
                ColumnDescription &out, ProcessTrace *trace = nullptr);

// Closes and releases the connection.
void CloseDb(std::unique_ptr<db::Connection> &connection);

struct FieldsHistoryEntry {
    QString table;          // as listed
    QStringList fields;     // in list order
};
// One entry per Get Fields of the run.
QList<FieldsHistoryEntry> &FieldsHistory();

} // namespace dv

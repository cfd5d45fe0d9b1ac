// Schema discovery: table names by database kind, the per-source filter lists, the columns of
// a table in table order, and the fields history of the run.
#pragma once

#include "platform/dataaccess/Db.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace dv {

// Table names of the open connection: the driver's table catalog for the kinds that have one,
// else INFORMATION_SCHEMA.TABLES. Views are not left out. Throws db::Error.
QStringList ReadTableNames(db::Connection &connection, const QString &kind);
inline const QString kInformationSchemaTablesSql = QStringLiteral(
    "SELECT * FROM INFORMATION_SCHEMA.TABLES ORDER BY TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME  ");

struct TableFilterLists {
    QStringList include;
    QStringList exclude;
};
// Both pattern lists of a data source (name as listed). Throws db::Error.
TableFilterLists LoadTableFilters(const QString &dataSourceName);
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

// Columns of a table in table order (MySQL: in schema order). Brackets around the name are
// removed first. A failing step is passed over and the rest is returned.
ColumnDescription ReadColumns(db::Connection &connection, const QString &kind, const QString &table);

// Opens the current data source, reads the columns and closes it again. False when the
// connection could not be opened (the failure has been reported).
bool GetColumns(const QString &table, ColumnDescription &out);

// Where OpenDb and GetColumns get their connections: installed by the main window's controller.
struct ConnectionProvider {
    std::function<std::unique_ptr<db::Connection>()> openCurrent;
    std::function<std::unique_ptr<db::Connection>(const QString &name)> openNamed;
};
void SetConnectionProvider(ConnectionProvider provider);

// A fresh connection to the current data source (the one whose tables are listed); null after
// the failure has been reported, or when no main window is there to say which source is current.
std::unique_ptr<db::Connection> OpenDb();
// The same for a data source named by the caller (a second connection, as data transfer uses).
std::unique_ptr<db::Connection> OpenDb(const QString &name);
// Closes and releases the connection.
void CloseDb(std::unique_ptr<db::Connection> &connection);

struct FieldsHistoryEntry {
    QString table;          // as listed
    QStringList fields;     // in list order
};
// One entry per Get Fields of the run.
QList<FieldsHistoryEntry> &FieldsHistory();

} // namespace dv

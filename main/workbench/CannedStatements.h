// The canned statements of the SQL menu and the List/Count buttons, as text built from the
// database kind, the selected table and field and the table's columns. The window checks the
// selections (messages below), starts a new query number when the box holds text, puts the text
// into the box, and runs it or sets the ignore-next-table-click flag as CannedAction says.
#pragma once

#include "main/sources/DatabaseKind.h"
#include "main/store/GeneratorOptions.h"
#include "main/workbench/LineBreaks.h"

#include <QList>
#include <QStringList>

namespace dv::wb {

inline const QString kSelectATableFirst = QStringLiteral("Select a Table first");
inline const QString kSelectATableFirstLower = QStringLiteral("Select a table first");   // Copy Table, Add/Drop Column, Extract SQL
inline const QString kSelectAFieldFirst = QStringLiteral("Select a field first");
inline const QString kColumnNameRequired = QStringLiteral("ColumnName Required");
inline const QString kColumnSizeInvalid = QStringLiteral("Column Size must be a whole number from 1 to 8000");


// What the window does after putting a canned statement into the box.
struct CannedAction {
    bool runAtOnce = false;
    bool setIgnoreTableClick = false;
};
enum class CannedKind { List, ListDesc, Count, CountBy, CountByDesc, SelectAllFields, CopyTable, DropColumn,
                        ExtractSql, CopyTables, AddColumn, MultiTableJoin };
CannedAction ActionOf(CannedKind kind);

// Table and field arrive as listed (already in their kind's SQL form); column names read from the
// catalog are quoted here.
QString ListSql(DbKind kind, const QString &table);
QString ListDescSql(DbKind kind, const QString &table, const QString &firstColumn);
QString CountSql(const QString &table);
QString CountBySql(const QString &table, const QString &field);
QString CountByDescSql(DbKind kind, const QString &table, const QString &field);

// All columns of the table, 60-character lines; column names (the catalog's own, nothing trimmed)
// through CaseAndBrackets, the listed table through ListedName.
QString SelectAllFieldsSql(DbKind kind, const QString &table, const QStringList &columns,
                           CasePreference casePreference);

// Table followed by the smallest number 2..1000 that no listed table uses (names compared
// ignoring case), in its listed form; "" when all are taken.
QString NextCopyName(const QString &table, const QStringList &listedTables, DbKind kind);
// SELECT * INTO the copy, or CREATE TABLE … AS SELECT where the kind cannot run SELECT … INTO.
QString CopyTableSql(const QString &table, const QStringList &listedTables, DbKind kind);
QString DropColumnSql(const QString &table, const QString &field);

struct ColumnType {
    QString name;
    QString typeName;   // ADO type name
};
QString ExtractSql(const QString &table, const QStringList &listedTables, const QList<ColumnType> &columns,
                   DbKind kind);

struct TableColumns {
    QString table;
    QStringList columns;
};
// One identity-insert copy per table into table + "_".
QString CopyTablesSql(const QList<TableColumns> &tables, CasePreference casePreference, DbKind kind);

// The Add Column dialog.
struct AddColumnRequest {
    enum class Type { Text, Integer, Number, DateTime };
    QString namesText;                        // one name per line
    Type type = Type::Text;
    QString columnSize = QStringLiteral("30"); // for Text
    bool notNull = false;
};
// The ALTER TABLE text, or "" with *error set (kColumnNameRequired, kColumnSizeInvalid).
QString AddColumnSql(const QString &table, const AddColumnRequest &request, QString *error);

} // namespace dv::wb

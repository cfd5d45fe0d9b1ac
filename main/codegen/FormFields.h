// The form-field model against the internal store: creating rows with the default rules,
// renumbering, reverting, reading them back for generators and dialogs, and the lookup search
// for ID columns on the user database. Store statements bind every name and value. Failures
// of the store or of the user database throw db::Error; the caller shows the standard message.
#pragma once

#include "main/codegen/FormFieldRules.h"
#include "main/codegen/TableDescription.h"
#include "main/codegen/UserSource.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace dv {
class InternalDb;
}

namespace dv::codegen {

// The lookup of an ID column: first the table named like the column without its last two
// characters whose first column is the ID column, else the first listed table whose first column
// is it; the display column as ChooseLookupField picks it. A table yielding no display column
// does not count. Nothing found: no value.
std::optional<Lookup> GetTableContainingIDFieldAsFirstField(UserSource &source, const QString &idField);

struct RefreshResult {
    int created = 0;      // rows inserted with the defaults
    int renumbered = 0;   // existing rows given their position
    bool stopped = false; // the progress callback asked to stop
    QList<int> createdByTable;   // several tables: rows created for each table refreshed, in order
};

// Brings the table's rows up to date with its columns: existing rows (one per column; a second
// row of the same column is never made) get FFOrdinalPosition = column position, missing ones are
// created with the defaults. Rows of dropped columns stay. Nothing happens without a data source.
RefreshResult RefreshFormFields(UserSource &source, const QString &table, const Progress &progress = {});
// The same for several tables in order, on one store connection; progress counts tables.
RefreshResult RefreshFormFields(UserSource &source, const QStringList &tables, const Progress &progress = {});

// True when the table had no rows and they were created now; false when rows existed.
bool CreateFormFieldsIfNoneExist(UserSource &source, const QString &table);
// Called after each table of a list with its index and whether its rows were created now;
// returning false stops before the next table.
using TableFieldsDone = std::function<bool(int index, bool created)>;
// The same for several tables in order, on the store connection the caller holds for its run.
void CreateFormFieldsIfNoneExist(InternalDb &store, UserSource &source, const QStringList &tables,
                                 const TableFieldsDone &done);

// Deletes the rows of each table, in order, and refreshes it. Serves the main window's selected
// table and the generator's selected tables alike.
void RevertToDefaultFormFieldSettings(UserSource &source, const QStringList &tables,
                                      const Progress &progress = {});
// Deletes every row of the data source, then refreshes every table of the source's table list.
void RevertToDefaultFormFieldSettingsForEntireDatabase(UserSource &source, const Progress &progress = {});

// The form-field values of each column (entries stay empty for a column without a row).
QList<FormFieldValues> GetFFData(const QString &table, const QString &database, const ColumnDescription &columns);

// The table's columns, their form fields and the lookup-label substitution, read once.
TableDescription LoadTableDescription(UserSource &source, const QString &table);
// The same for several tables, in order, on one store connection: each open and close of the
// store costs far more than reading one table's rows.
QList<TableDescription> LoadTableDescriptions(UserSource &source, const QStringList &tables);
QList<TableDescription> LoadTableDescriptions(InternalDb &store, UserSource &source, const QStringList &tables);

// A stored row as the Form Fields dialog lists and edits it.
struct FormFieldRow {
    qint64 id = 0;
    QString field;
    QString database;
    QString table;
    FormFieldValues values;
    bool operator==(const FormFieldRow &) const = default;
};

// The table's rows in FFOrdinalPosition order.
QList<FormFieldRow> ListFormFields(const QString &database, const QString &table);
std::optional<FormFieldRow> ReadFormField(qint64 id);
// Writes every column of the row (texts trimmed, empty as Null; Yes/No as -1/0).
void UpdateFormField(const FormFieldRow &row);
void DeleteFormField(qint64 id);

} // namespace dv::codegen

// The pure rules of form fields: which column counts as an ID, how a lookup table's display
// column is chosen, the defaults of a new row, the control-width rule and the row-limited
// sample queries of each database kind.
#pragma once

#include "main/codegen/TableDescription.h"

#include <QString>
#include <optional>

namespace dv::codegen {

// Messages for a missing selection (the window checks before it starts an operation).
inline const QString kSelectDataSourceFirst = QStringLiteral("Select Data Source Name (Database) first");
inline const QString kSelectDatabaseFirst = QStringLiteral("Select a Database first");
inline const QString kSelectTableFirst = QStringLiteral("Select a Table first");

// A foreign-key candidate: the name ends in "ID" compared in upper case (CustomerId counts) and
// is not "ID" itself.
bool IsIdColumnName(const QString &name);
// A column whose defaults come from the lookup search: an ID name (above) on a column that is not
// Boolean (a Yes/No column such as Paid or Valid is never a foreign key).
bool IsForeignKeyCandidate(const ColumnInfo &column);
// The name's last two characters are exactly "ID" (upper case), as the display-column choice
// tests them.
bool EndsInUpperCaseId(const QString &name);

// The display column of a lookup table: among columns 2..n, skipping those ending in upper-case
// "ID", the first of category Text, else Number, else Date. Empty when there is none.
QString ChooseLookupField(const ColumnDescription &lookupTableColumns);

struct Lookup {
    QString table;   // as listed
    QString field;
    bool operator==(const Lookup &) const = default;
};

// The defaults of a new row for column `index` (0-based) of `columns`; `lookup` is the result of
// the lookup search for an ID column (ignored for others).
FormFieldValues DefaultFormField(const ColumnDescription &columns, int index,
                                 const std::optional<Lookup> &lookup);

struct WidthOptions {
    int defaultTextBoxWidth = 4000;      // twips
    bool useDefaultTextBoxWidth = true;  // "Use Default TextBox Width"
};

// The width of a text box or combo box from the widest value measured (twips): the default
// when the switch is on or nothing was measured; else capped at 8000, widened below 6000 by
// (1 - w / 6000) x 700, and at least 600.
int ApplyWidthRule(int measuredWidth, const WidthOptions &options);

// "SELECT Top n <columns> FROM <table>" with the sample-row limit of the kind (its reader stops
// after n rows where the kind has none).
QString RowLimitedSelect(DbKind kind, int rows, const QString &columns, const QString &table);

} // namespace dv::codegen

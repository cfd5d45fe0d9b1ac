/*
 * Pure form-field rules with no store access: ID-name tests, the choice of a lookup table's
 * display column, the defaults of a new row, the control-width rule, the row-limited sample query
 * and the swap of lookup names into column labels. DefaultFormField takes a lookup already found
 * by the caller, and ApplyLookupLabels reads values that DefaultFormField or the store produced.
 */
#include "main/codegen/FormFieldRules.h"

#include <algorithm>
#include <cmath>

namespace dv::codegen {

bool IsIdColumnName(const QString &name)
{
    const QString upper = name.toUpper();
    // The test is case-insensitive, so "CustomerId" counts and so does "Paid" (PAID ends in ID);
    // only a name that is exactly "ID" in any case is excluded.
    return upper.endsWith(QLatin1String("ID")) && upper != QLatin1String("ID");
}

bool IsForeignKeyCandidate(const ColumnInfo &column)
{
    return IsIdColumnName(column.name) && column.typeName != QLatin1String("adBoolean");
}

bool EndsInUpperCaseId(const QString &name)
{
    return name.endsWith(QLatin1String("ID"));
}

QString ChooseLookupField(const ColumnDescription &lookupTableColumns)
{
    // Categories are tried in order over the whole list, so for columns [OrderID, Amount (Number),
    // Name (Text)] the pass for Text returns Name even though Amount comes first; index 0, the
    // table's own ID, is never looked at.
    for (const char *category : {"Text", "Number", "Date"}) {
        for (qsizetype i = 1; i < lookupTableColumns.columns.size(); ++i) {
            const ColumnInfo &c = lookupTableColumns.columns.at(i);
            if (!EndsInUpperCaseId(c.name) && c.category == QLatin1String(category)) return c.name;
        }
    }
    return QString();
}

FormFieldValues DefaultFormField(const ColumnDescription &columns, int index,
                                 const std::optional<Lookup> &lookup)
{
    const ColumnInfo &column = columns.columns.at(index);
    FormFieldValues v;
    v.objectType = kTextBox;
    v.locked = kFalse;
    v.visible = kTrue;
    if (index == 0) {
        // The first column is the table's ID: kept off the edit form.
        v.visible = kFalse;
    } else if (IsForeignKeyCandidate(column)) {
        // A lookup whose field is empty counts as no lookup, and the ID column is then locked
        // instead.
        if (lookup && !lookup->field.isEmpty()) {
            v.objectType = kComboBox;
            v.lookupTable = lookup->table;
            v.lookupField = lookup->field;
        } else {
            v.locked = kTrue;   // an ID nobody can look up is shown, not typed over
        }
    } else if (column.typeName == QLatin1String("adBoolean")) {
        v.objectType = kCheckBox;
    }
    return v;
}

int ApplyWidthRule(int measuredWidth, const WidthOptions &options)
{
    if (options.useDefaultTextBoxWidth || measuredWidth <= 0) return options.defaultTextBoxWidth;
    double w = std::min(measuredWidth, 8000);
    // Worked numbers: 3000 becomes 3000 + 0.5 × 700 = 3350; 9000 is capped to 8000 and not
    // widened; 100 becomes about 788.
    if (w < 6000) w = w + (1.0 - w / 6000.0) * 700.0;
    return std::max(600, int(std::lround(w)));
}

QString RowLimitedSelect(DbKind kind, int rows, const QString &columns, const QString &table)
{
    // Each part of the kind's limit words is optional and added only when non-empty, with single
    // spaces around it; a kind with only a head part yields "SELECT <head> <columns> FROM
    // <table>".
    const RowLimitWords limit = RowLimitWordsOf(kind, RowLimitUse::SampleRows, rows);
    QString out;
    if (!limit.before.isEmpty()) out += limit.before + QLatin1Char(' ');
    out += QStringLiteral("SELECT ");
    if (!limit.head.isEmpty()) out += limit.head + QLatin1Char(' ');
    out += columns + QStringLiteral(" FROM ") + table;
    if (!limit.condition.isEmpty()) out += QStringLiteral(" WHERE ") + limit.condition;
    if (!limit.tail.isEmpty()) out += QLatin1Char(' ') + limit.tail;
    return out;
}

void ApplyLookupLabels(ColumnDescription &columns, const QList<FormFieldValues> &fields)
{
    // Starts at 1 so the ID column keeps its label, stops at the shorter list, and relabels only
    // columns whose stored lookup field is non-empty.
    for (qsizetype i = 1; i < columns.columns.size() && i < fields.size(); ++i)
        if (!fields.at(i).lookupField.isEmpty()) columns.columns[i].label = fields.at(i).lookupField;
}

} // namespace dv::codegen

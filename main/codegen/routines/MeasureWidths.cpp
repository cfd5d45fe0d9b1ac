#include "main/codegen/routines/MeasureWidths.h"

#include "main/codegen/routines/VbSelect.h"
#include "main/store/Module1.h"
#include "main/workbench/SqlVbConversion.h"

#include <algorithm>

namespace dv::codegen {

namespace {

constexpr int kMeasuredRows = 500;

// Every width back at the default and no line breaks: what a table whose data could not be
// read is generated with.
void keepDefaults(ControlWidths &w, const WidthOptions &options)
{
    w.textBoxWidths.fill(options.defaultTextBoxWidth);
    w.lineBreakCounts.fill(0);
    w.maxTextBoxWidth = 4000;
}

// The table itself without its lookups: the columns measure their own values.
TableDescription withoutLookups(const TableDescription &table)
{
    TableDescription plain = table;
    for (FormFieldValues &f : plain.fields) f.lookupTable = f.lookupField = QString();
    return plain;
}

// A one-column description of a lookup table's display column.
TableDescription lookupColumn(const TableDescription &table, int i)
{
    TableDescription d;
    d.table = table.field(i).lookupTable;
    ColumnInfo c;
    c.name = table.field(i).lookupField;
    c.label = table.column(i).label;
    d.columns.columns << c;
    d.columns.count = 1;
    d.fields = QList<FormFieldValues>(1);
    return d;
}

// A column's name, and a table as listed, in the kind's SQL form (quoted once).
QString columnSql(const QString &column, const RoutineOptions &options)
{
    return CaseAndBrackets(column, options.casePreference, options.kind);
}
QString tableSql(const QString &listed, const RoutineOptions &options)
{
    return ListedName(listed, options.kind, options.casePreference);
}

} // namespace

bool MeasuresWithJoins(DbKind kind) { return RulesOf(kind).runsJoinedSelects; }

QString WidthMeasuringSelect(const TableDescription &table, const RoutineOptions &options)
{
    if (MeasuresWithJoins(options.kind))
        return wb::ConvertVBCodeToSQL(VBSelectSQLinVB(table, options, true));
    QStringList columns;
    for (int i = 0; i < table.count(); ++i) columns << columnSql(table.column(i).name, options);
    return RowLimitedSelect(options.kind, kMeasuredRows, columns.join(QStringLiteral(", ")), tableSql(table.table, options));
}

ControlWidths MeasureControlWidths(UserSource &source, const TableDescription &table, const RoutineOptions &options,
                                   const WidthOptions &widths, const TextWidth &textWidth)
{
    const bool joins = MeasuresWithJoins(options.kind);
    ControlWidths out = GetTextboxWidthsFromRS(source, joins ? table : withoutLookups(table),
                                               WidthMeasuringSelect(table, options), widths, textWidth);
    if (out.error) keepDefaults(out, widths);
    // An empty table keeps the defaults everywhere, as its lookup columns do with joins.
    if (joins || !out.connected || out.error || !out.hadRows) return out;
    for (int i = 0; i < table.count(); ++i) {
        if (!table.field(i).hasLookup()) continue;
        const TableDescription lookup = lookupColumn(table, i);
        const QString sql = RowLimitedSelect(options.kind, kMeasuredRows, columnSql(lookup.column(0).name, options),
                                             tableSql(lookup.table, options));
        const ControlWidths w = GetTextboxWidthsFromRS(source, lookup, sql, widths, textWidth);
        if (w.error) {
            out.error = w.error;
            keepDefaults(out, widths);
            return out;
        }
        out.textBoxWidths[i] = w.textBoxWidths.at(0);
        out.lineBreakCounts[i] = w.lineBreakCounts.at(0);
    }
    out.maxTextBoxWidth = *std::max_element(out.textBoxWidths.cbegin(), out.textBoxWidths.cend());
    return out;
}

} // namespace dv::codegen

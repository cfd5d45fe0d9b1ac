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

namespace {

// The position, among the columns of the joined measuring select (each column, then its lookup
// field after a lookup column), of the result column that measures each description column, as
// the result's names would be looked up (the name as the statement writes it, ignoring case).
// No value when a name would not be found.
std::optional<QList<int>> measuredPositions(const TableDescription &table, const RoutineOptions &options,
                                            int *resultColumns)
{
    QStringList names;
    for (int i = 0; i < table.count(); ++i) {
        names << UnquoteName(columnSql(table.column(i).name, options), options.kind);
        if (table.field(i).hasLookup()) names << UnquoteName(columnSql(table.field(i).lookupField, options), options.kind);
    }
    *resultColumns = int(names.size());
    QList<int> out;
    for (int i = 0; i < table.count(); ++i) {
        const FormFieldValues &f = table.field(i);
        const QString name = f.hasLookup() ? f.lookupField : table.column(i).name;
        int found = -1;
        for (int k = 0; k < names.size() && found < 0; ++k)
            if (names.at(k).compare(name, Qt::CaseInsensitive) == 0) found = k;
        if (found < 0) return std::nullopt;
        out << found;
    }
    return out;
}

bool isBinary(int adoType) { return adoType == 128 || adoType == 204 || adoType == 205; }

} // namespace

QList<ControlWidths> MeasureControlWidthsOfTables(UserSource &source, const QList<TableDescription> &tables,
                                                  const RoutineOptions &options, const WidthOptions &widths,
                                                  const TextWidth &textWidth)
{
    QList<ControlWidths> out;
    const char *countSql = RulesOf(options.kind).lineBreakCountSql;
    // The tables summed up together, with the position of each description column's result column.
    QList<int> batched;
    QList<QList<int>> positions;
    QList<int> resultColumns;
    if (widths.useDefaultTextBoxWidth && countSql && MeasuresWithJoins(options.kind))
        for (int t = 0; t < tables.size(); ++t) {
            int k = 0;
            const std::optional<QList<int>> p = tables.at(t).count() > 0 ? measuredPositions(tables.at(t), options, &k)
                                                                        : std::nullopt;
            if (!p) continue;
            batched << t;
            positions << *p;
            resultColumns << k;
        }
    QList<std::optional<ControlWidths>> measured(tables.size());
    // A statement names at most kTablesPerStatement tables (MariaDB refuses a statement over 61):
    // the tables go in groups, each table with its lookup tables.
    constexpr int kTablesPerStatement = 48;
    for (int first = 0; batched.size() > 1 && first < batched.size() && source.ensureOpen();) {
        int last = first, named = 0;
        for (; last < batched.size(); ++last) {
            int lookups = 0;
            for (const FormFieldValues &f : tables.at(batched.at(last)).fields) lookups += f.hasLookup() ? 1 : 0;
            if (last > first && named + 1 + lookups > kTablesPerStatement) break;
            named += 1 + lookups;
        }
        // WITH m0(c1, c2, ...) AS (<measuring select>), ... SELECT 0, COUNT(*), MAX(<line breaks of c1>), ...
        // FROM m0 UNION ALL ...: one row per table, padded to the widest.
        const int widest = *std::max_element(resultColumns.cbegin() + first, resultColumns.cbegin() + last);
        QStringList ctes, selects;
        for (int b = first; b < last; ++b) {
            const TableDescription &table = tables.at(batched.at(b));
            QStringList cols, items{QString::number(b), QStringLiteral("COUNT(*)")};
            // A binary value is read as hexadecimal digits: it holds no line break as text.
            QList<bool> binary(resultColumns.at(b), false);
            for (int i = 0; i < table.count(); ++i)
                if (isBinary(table.column(i).dataType)) binary[positions.at(b).at(i)] = !table.field(i).hasLookup();
            for (int k = 0; k < widest; ++k) {
                if (k < resultColumns.at(b)) {
                    const QString c = QStringLiteral("c%1").arg(k + 1);
                    cols << c;
                    items << (binary.at(k) ? QStringLiteral("0")
                                           : QStringLiteral("MAX(%1)").arg(QString::fromLatin1(countSql).arg(c)));
                } else {
                    items << QStringLiteral("NULL");
                }
            }
            ctes << QStringLiteral("m%1(%2) AS (%3)").arg(QString::number(b), cols.join(QStringLiteral(", ")),
                                                          WidthMeasuringSelect(table, options).trimmed());
            selects << QStringLiteral("SELECT %1 FROM m%2").arg(items.join(QStringLiteral(", ")), QString::number(b));
        }
        const QString sql = QStringLiteral("WITH ") + ctes.join(QStringLiteral(", ")) + QLatin1Char(' ') +
                            selects.join(QStringLiteral(" UNION ALL "));
        try {
            auto rs = source.connection().openRecordset(sql);
            for (; !rs->eof(); rs->moveNext()) {
                bool ok = false;
                const int b = rs->value(0).str().toInt(&ok);
                if (!ok || b < first || b >= last) continue;
                const TableDescription &table = tables.at(batched.at(b));
                QList<int> lineBreaks;
                for (int i = 0; i < table.count(); ++i)
                    lineBreaks << rs->value(2 + positions.at(b).at(i)).str().toInt();
                measured[batched.at(b)] = DefaultWidthsFromCounts(table, widths, textWidth,
                                                                  rs->value(1).str().toLongLong() > 0, lineBreaks);
            }
            rs->close();
        } catch (const db::Error &) {
            // This group is read table by table instead, which reports the table that fails.
            for (int b = first; b < last; ++b) measured[batched.at(b)].reset();
        }
        first = last;
    }
    for (int t = 0; t < tables.size(); ++t)
        out << (measured.at(t) ? *measured.at(t) : MeasureControlWidths(source, tables.at(t), options, widths, textWidth));
    return out;
}

} // namespace dv::codegen

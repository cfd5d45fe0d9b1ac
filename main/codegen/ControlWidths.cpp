/*
 * Measures how wide each generated label and text box should be from a table's rows. It also reads
 * the sample values and combo-box items that preview controls show. GetTextboxWidthsFromRS starts
 * from unmeasured defaults and opens the statement through openWithRetry. It then resolves each
 * description column to a result column once, widens per-column maxima row by row, and has
 * ApplyWidthRule turn those maxima into widths. DefaultWidthsFromCounts builds the same result
 * from counts gathered elsewhere. The sample readers all go through sampleQuery, which yields no
 * record set when the source cannot be opened, while a rejected statement throws to the caller.
 */
#include "main/codegen/ControlWidths.h"

#include "main/codegen/FormFields.h"
#include "main/store/Module1.h"

#include <algorithm>

namespace dv::codegen {

namespace {

// Lines are split and counted only on the CR LF pair; a lone CR or a lone LF does not start a new
// line here.
const QString kCrLf = QStringLiteral("\r\n");

// Width of a value as a text box shows it: its widest line.
int valueWidth(const QString &value, const TextWidth &textWidth)
{
    // Example: "ab\r\nabcd" splits into "ab" and "abcd", and the value takes the width of "abcd".
    int widest = 0;
    for (const QString &line : value.split(kCrLf)) widest = std::max(widest, textWidth(line));
    return widest;
}

// The provider's general failure. A PostgreSQL session ended by the server (SQLSTATE 57P01..03)
// is the same lost connection, though the data layer files it as a rejected statement.
bool isGeneralFailure(const db::Error &e)
{
    return e.number() == db::kProviderFailure || e.sqlState().startsWith(QLatin1String("57P"));
}

// Opens the statement; after the provider's general failure the table's form fields are
// refreshed, the connection reopened and the statement tried once more.
std::unique_ptr<db::Recordset> openWithRetry(UserSource &source, const QString &table, const QString &sql)
{
    try {
        return source.connection().openRecordset(sql);
    } catch (const db::Error &e) {
        // Any other error, such as a rejected statement, goes to the caller without touching the
        // connection.
        if (!isGeneralFailure(e)) throw;
    }
    // Close, forget the source's columns, reopen, then refresh the form fields, in that order,
    // before the second attempt.
    source.connection().close();
    source.forgetColumns();
    // A failed reopen is thrown as the provider failure, which GetTextboxWidthsFromRS stores in
    // its error field.
    if (!source.ensureOpen())
        throw db::Error(db::kProviderFailure, QStringLiteral("The database could not be reached again."));
    RefreshFormFields(source, table);
    // Only one retry is made: any error from this second open goes to the caller.
    return source.connection().openRecordset(sql);
}

// Result column of each description column: the lookup field for a lookup column, else its own.
QList<int> measuredColumns(const db::Recordset &rs, const TableDescription &table)
{
    // Names are resolved to result indexes once, so the row loop reads every value by position.
    QList<int> out;
    for (int i = 0; i < table.count(); ++i) {
        const FormFieldValues &f = table.field(i);
        const QString name = f.hasLookup() ? f.lookupField : table.column(i).name;
        const int index = rs.fieldIndex(name);
        // A name missing from the result stops the measuring; the message ends with the name in
        // parentheses, e.g. " (CustomerName)".
        if (index < 0)
            throw db::Error(db::kNoCurrentRecord,
                            QStringLiteral("Item cannot be found in the collection corresponding to the "
                                           "requested name or ordinal.") + QStringLiteral(" (") + name + u')');
        out.append(index);
    }
    return out;
}

void measureRows(db::Recordset &rs, const TableDescription &table, const TextWidth &textWidth,
                 QList<int> &widest, ControlWidths &out)
{
    const QList<int> index = measuredColumns(rs, table);
    // Each row only raises per-column maxima; index[i] is the result column of description column
    // i.
    for (; !rs.eof(); rs.moveNext()) {
        for (int i = 0; i < table.count(); ++i) {
            const QString value = rs.value(index.at(i)).str();
            // Most values are one line: measured whole, without splitting or counting.
            if (!value.contains(u'\r')) {
                widest[i] = std::max(widest.at(i), textWidth(value));
                continue;
            }
            // Only multi-line values can raise the break count; a value with a CR but no CR LF
            // pair counts 0 and is measured as one line.
            out.lineBreakCounts[i] = std::max(out.lineBreakCounts.at(i), int(value.count(kCrLf)));
            widest[i] = std::max(widest.at(i), valueWidth(value, textWidth));
        }
    }
}

} // namespace

namespace {

// The widths before any row is read: the labels measured, every text box at the default.
ControlWidths unmeasured(const TableDescription &table, const WidthOptions &options, const TextWidth &textWidth)
{
    const int n = table.count();
    ControlWidths out;
    out.labelWidths = QList<int>(n, 0);
    out.textBoxWidths = QList<int>(n, options.defaultTextBoxWidth);
    // lineBreakCounts gets n + 1 entries while the other lists get n; only the first n are written
    // in this file.
    out.lineBreakCounts = QList<int>(n + 1, 0);
    out.connected = true;
    for (int i = 0; i < n; ++i) {
        // Labels are measured before any row is read, so they are set even when the query returns
        // nothing or fails.
        out.labelWidths[i] = textWidth(PutSpacesInLabels(table.column(i).label));
        out.maxLabelWidth = std::max(out.maxLabelWidth, out.labelWidths.at(i));
    }
    out.maxTextBoxWidth = 4000;
    return out;
}

} // namespace

// Without rows the result equals the empty-result case of GetTextboxWidthsFromRS; with rows each
// text box takes ApplyWidthRule of a widest width of 0.
ControlWidths DefaultWidthsFromCounts(const TableDescription &table, const WidthOptions &options,
                                      const TextWidth &textWidth, bool hadRows, const QList<int> &lineBreaks)
{
    ControlWidths out = unmeasured(table, options, textWidth);
    if (!hadRows) return out;
    out.hadRows = true;
    // The largest width is rebuilt from the rule results instead of keeping the unmeasured 4000.
    out.maxTextBoxWidth = 0;
    for (int i = 0; i < table.count(); ++i) {
        // QList::value gives 0 for a column that lineBreaks does not cover.
        out.lineBreakCounts[i] = lineBreaks.value(i);
        out.textBoxWidths[i] = ApplyWidthRule(0, options);
        out.maxTextBoxWidth = std::max(out.maxTextBoxWidth, out.textBoxWidths.at(i));
    }
    return out;
}

ControlWidths GetTextboxWidthsFromRS(UserSource &source, const TableDescription &table, const QString &sql,
                                     const WidthOptions &options, const TextWidth &textWidth)
{
    const int n = table.count();
    // An unreachable source leaves connected false and every width 0, but the lists are still
    // sized so callers can index them by column.
    if (!source.ensureOpen()) {
        ControlWidths out;
        out.labelWidths = QList<int>(n, 0);
        out.textBoxWidths = QList<int>(n, 0);
        out.lineBreakCounts = QList<int>(n + 1, 0);
        return out;
    }
    ControlWidths out = unmeasured(table, options, textWidth);
    std::unique_ptr<db::Recordset> rs;
    try {
        rs = openWithRetry(source, table.table, sql);
        // An empty result keeps the unmeasured defaults, with hadRows false.
        if (rs->eof()) {
            rs->close();
            return out;
        }
        out.hadRows = true;
        // Raw widest text per column; ApplyWidthRule converts these after the record set is
        // closed.
        QList<int> widest(n, 0);
        measureRows(*rs, table, textWidth, widest, out);
        rs->close();
        out.maxTextBoxWidth = 0;
        for (int i = 0; i < n; ++i) {
            out.textBoxWidths[i] = ApplyWidthRule(widest.at(i), options);
            out.maxTextBoxWidth = std::max(out.maxTextBoxWidth, out.textBoxWidths.at(i));
        }
    } catch (const db::Error &e) {
        if (rs) rs->close();
        out.error = e;
    }
    return out;
}

namespace {

// Runs a sample query; no record set when the database cannot be reached.
std::unique_ptr<db::Recordset> sampleQuery(UserSource &source, const QString &sql)
{
    // Only an unreachable source gives nullptr; errors from openRecordset propagate.
    if (!source.ensureOpen()) return nullptr;
    return source.connection().openRecordset(sql);
}

std::optional<QString> firstValue(UserSource &source, CasePreference casePreference,
                                  const QString &table, const QString &field)
{
    // The table arrives as listed (already quoted for its kind), the field bare.
    const QString sql = RowLimitedSelect(source.kind(), 100, CaseAndBrackets(field, casePreference, source.kind()),
                                         ListedName(table, source.kind(), casePreference));
    auto rs = sampleQuery(source, sql);
    // Only the first of up to 100 rows is read.
    if (!rs || rs->eof()) return std::nullopt;
    const QString value = rs->value(0).str();
    rs->close();
    return value;
}

} // namespace

std::optional<QString> FillTextBox(UserSource &source, CasePreference casePreference,
                                   const QString &table, const QString &field)
{
    return firstValue(source, casePreference, table, field);
}

std::optional<QString> FillTextBoxWithLookupData(UserSource &source, CasePreference casePreference,
                                                 const QString &lookupTable, const QString &lookupField)
{
    return firstValue(source, casePreference, lookupTable, lookupField);
}

ComboFill FillVBComboBox(UserSource &source, CasePreference casePreference, const QString &lookupTable,
                         const QString &idField, const QString &lookupField, const TextWidth &textWidth)
{
    constexpr int kMaxItems = 1000;
    // ID first, lookup value second: the loop reads column 1 as the item text and column 0 as its
    // data.
    const QString columns = CaseAndBrackets(idField, casePreference, source.kind()) + QStringLiteral(", ")
                            + CaseAndBrackets(lookupField, casePreference, source.kind());
    auto rs = sampleQuery(source, RowLimitedSelect(source.kind(), kMaxItems, columns,
                                                   ListedName(lookupTable, source.kind(), casePreference)));
    ComboFill fill;
    if (!rs) return fill;
    int widest = 0;
    // The item count is also capped here at kMaxItems, apart from the statement's own row limit.
    for (; !rs->eof() && fill.items.size() < kMaxItems; rs->moveNext()) {
        ComboItem item{rs->value(1).str(), qint64(rs->value(0).str().toDouble())};
        widest = std::max(widest, textWidth(item.text));
        fill.items.append(item);
    }
    rs->close();
    // An empty lookup table still gives width 800, since widest stays 0.
    fill.width = 800 + widest;
    return fill;
}

std::optional<QString> SampleValue(UserSource &source, CasePreference casePreference,
                                   const TableDescription &table, int i)
{
    const FormFieldValues &f = table.field(i);
    if (f.hasLookup())
        return FillTextBoxWithLookupData(source, casePreference, f.lookupTable, f.lookupField);
    return FillTextBox(source, casePreference, table.table, table.column(i).name);
}

namespace {

// The first row of "SELECT Top 100 <fields> FROM <table>" into out[index[k]] for field k.
void firstRowInto(UserSource &source, CasePreference casePreference, const QString &table, const QStringList &fields,
                  const QList<int> &index, QList<std::optional<QString>> &out)
{
    QStringList columns;
    for (const QString &f : fields) columns << CaseAndBrackets(f, casePreference, source.kind());
    auto rs = sampleQuery(source, RowLimitedSelect(source.kind(), 100, columns.join(QStringLiteral(", ")),
                                                   ListedName(table, source.kind(), casePreference)));
    // With no connection or no row the entries keep their empty value.
    if (!rs) return;
    if (!rs->eof())
        for (qsizetype k = 0; k < index.size(); ++k) out[index.at(k)] = rs->value(int(k)).str();
    rs->close();
}

} // namespace

QList<std::optional<QString>> SampleValues(UserSource &source, CasePreference casePreference,
                                           const TableDescription &table)
{
    // Every entry starts empty, so a column whose select returns no row has no sample value.
    QList<std::optional<QString>> out(table.count());
    QStringList own;
    QList<int> ownIndex;
    // Lookup tables in order of first use, each with the fields read from it.
    QStringList lookupTables;
    QList<QStringList> lookupFields;
    QList<QList<int>> lookupIndex;
    for (int i = 0; i < table.count(); ++i) {
        const FormFieldValues &f = table.field(i);
        if (!f.hasLookup()) {
            own << table.column(i).name;
            ownIndex << i;
            continue;
        }
        // Columns sharing a lookup table form one group: columns 1 and 2 showing CustomerName and
        // City of Customers become one select of both fields, with indexes [1, 2].
        qsizetype t = lookupTables.indexOf(f.lookupTable);
        if (t < 0) {
            lookupTables << f.lookupTable;
            lookupFields.append(QStringList());
            lookupIndex.append(QList<int>());
            t = lookupTables.size() - 1;
        }
        lookupFields[t] << f.lookupField;
        lookupIndex[t] << i;
    }
    // The table's own select runs only when some column is not a lookup; one select per lookup
    // table follows.
    if (!own.isEmpty()) firstRowInto(source, casePreference, table.table, own, ownIndex, out);
    for (qsizetype t = 0; t < lookupTables.size(); ++t)
        firstRowInto(source, casePreference, lookupTables.at(t), lookupFields.at(t), lookupIndex.at(t), out);
    return out;
}

} // namespace dv::codegen

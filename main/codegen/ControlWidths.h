// Control widths measured from a table's data, and the sample data that preview controls show.
// Measuring takes a text-width function (twips, in the result grid's font) so this code needs
// no toolkit; the window passes one built on its font metrics.
#pragma once

#include "main/codegen/FormFieldRules.h"
#include "main/codegen/TableDescription.h"
#include "main/codegen/UserSource.h"
#include "main/store/RunState.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

namespace dv::codegen {

using TextWidth = std::function<int(const QString &text)>;

struct ControlWidths {
    QList<int> labelWidths;       // [i] for column i + 1: width of the spaced label
    QList<int> textBoxWidths;     // [i] for column i + 1
    QList<int> lineBreakCounts;   // [i] for column i + 1: most CR LF pairs in one value (n + 1 entries)
    int maxTextBoxWidth = 0;
    int maxLabelWidth = 0;
    bool connected = false;       // false: the user database could not be reached
    bool hadRows = false;         // the statement returned at least one row
    std::optional<db::Error> error;   // any other failure, for the standard error message
};

// Measures labels and values of the rows `sql` returns (the table's all-records select, joined
// to its lookup tables). A lookup column is measured by its lookup field's values. When the
// statement fails with the provider's general failure, the table's form fields are refreshed,
// the connection reopened and the statement tried once more. An empty result leaves every width
// at the default and the largest width at 4000.
ControlWidths GetTextboxWidthsFromRS(UserSource &source, const TableDescription &table, const QString &sql,
                                     const WidthOptions &options, const TextWidth &textWidth);

// What GetTextboxWidthsFromRS gives with the default text-box width when its statement's rows
// were summed up elsewhere: whether there was a row, and the most CR LF pairs in one value of
// each column of the statement (lineBreaks[i] for column i of the description).
ControlWidths DefaultWidthsFromCounts(const TableDescription &table, const WidthOptions &options,
                                      const TextWidth &textWidth, bool hadRows, const QList<int> &lineBreaks);

// The first value of "SELECT Top 100 field FROM table" (names cased and bracketed, the row limit
// in the kind's dialect); no value when the database cannot be reached or has no row. A rejected
// statement throws db::Error.
std::optional<QString> FillTextBox(UserSource &source, CasePreference casePreference,
                                   const QString &table, const QString &field);
// The same for a lookup column: the first value of the lookup field of the lookup table.
std::optional<QString> FillTextBoxWithLookupData(UserSource &source, CasePreference casePreference,
                                                 const QString &lookupTable, const QString &lookupField);

struct ComboItem {
    QString text;
    qint64 itemData = 0;   // the row's ID
    bool operator==(const ComboItem &) const = default;
};
struct ComboFill {
    QList<ComboItem> items;
    int width = 0;   // 800 + the widest item; 0 when the database could not be reached
};
// Up to 1000 (ID, lookup value) items of the lookup table, and the combo box width.
ComboFill FillVBComboBox(UserSource &source, CasePreference casePreference, const QString &lookupTable,
                         const QString &idField, const QString &lookupField, const TextWidth &textWidth);

// The sample value of column i (0-based) of a description: the lookup value for a lookup column,
// else the column's own first value.
std::optional<QString> SampleValue(UserSource &source, CasePreference casePreference,
                                   const TableDescription &table, int i);

// The sample value of every column of a description (entry i for column i, as SampleValue gives
// it), from one row of one select of the table's own columns and one select per lookup table of
// the lookup fields it shows: a preview costs a statement per table, not one per control.
QList<std::optional<QString>> SampleValues(UserSource &source, CasePreference casePreference,
                                           const TableDescription &table);

} // namespace dv::codegen

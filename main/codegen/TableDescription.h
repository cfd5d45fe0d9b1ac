// One table as the generators see it: its columns and the form field of each column, loaded
// once and shared by every generator, the preview and the width measurement.
#pragma once

#include "main/sources/Schema.h"

#include <QList>
#include <QString>

namespace dv::codegen {

inline const QString kTextBox = QStringLiteral("TextBox");
inline const QString kComboBox = QStringLiteral("ComboBox");
inline const QString kCheckBox = QStringLiteral("CheckBox");
inline const QString kTrue = QStringLiteral("True");
inline const QString kFalse = QStringLiteral("False");

// The form-field values of one column as consumers read them: Yes/No values as "True"/"False",
// Null and a missing row as "".
struct FormFieldValues {
    QString lookupTable;
    QString lookupField;
    QString locked;
    QString visible;
    QString objectType;

    bool isLocked() const { return locked == kTrue; }
    bool isVisible() const { return visible == kTrue; }
    bool hasLookup() const { return !lookupTable.isEmpty() && !lookupField.isEmpty(); }
    bool operator==(const FormFieldValues &) const = default;
};

struct TableDescription {
    QString table;                   // as listed
    // The stem of the names generated for the table (frm{id}, mnu{id}, ...), unique in its
    // project; empty: made from the table's name alone.
    QString id;
    ColumnDescription columns;       // labels already carry the lookup-label substitution
    QList<FormFieldValues> fields;   // fields[i] belongs to columns.columns[i]

    int count() const { return int(columns.columns.size()); }
    const ColumnInfo &column(int i) const { return columns.columns.at(i); }   // 0-based
    const FormFieldValues &field(int i) const { return fields.at(i); }
};

// From the second column on, a column whose lookup field is set is labelled with the lookup
// field's name (CustomerID with lookup field CustomerName -> CustomerName). The first column
// keeps its label.
void ApplyLookupLabels(ColumnDescription &columns, const QList<FormFieldValues> &fields);

} // namespace dv::codegen

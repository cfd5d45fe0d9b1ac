// The names and roles of one column as the routine generators write them, worked out once per
// table so that every generator uses the same forms.
#pragma once

#include "main/codegen/TableDescription.h"
#include "main/codegen/routines/RoutineOptions.h"

#include <QList>
#include <QString>

namespace dv::codegen {

inline const QString kCrLf = QStringLiteral("\r\n");

// The SQL forms (C, LF, LT and the table's T, IDq) are written inside VB string literals, so a
// double quote of the kind's quoting is already doubled in them.
struct RoutineColumn {
    QString C;     // quoted for the kind where needed, in the case setting
    QString Cu;    // underscore form, in the case setting
    QString Cr;    // plain name, as a recordset names the field (inside a VB string literal)
    QString LF, LFu, LFr;   // the lookup field in the same three forms
    QString Cn, LFn;        // the column and the lookup field as a select of their SQL forms names
                            // its fields (case setting applied, unquoted), inside a VB string literal
    QString LT;    // lookup table as stored
    bool lookup = false;    // lookup table and lookup field both set
    bool shown = false;     // form field visible
    QString objectType;
    QString category;
    bool dateTimeCreated = false;
    bool dateTimeLastUpdated = false;

    bool isTextBox() const { return objectType == kTextBox; }
    bool isComboBox() const { return objectType == kComboBox; }
    bool isCheckBox() const { return objectType == kCheckBox; }
    bool lookupTextBox() const { return lookup && isTextBox(); }
    // The control that shows the column on the edit and query forms (txt…, cbo…, chk…), "" for
    // an object type without one.
    QString control() const
    {
        if (isTextBox()) return QStringLiteral("txt") + (lookup ? LFu : Cu);
        if (isComboBox()) return QStringLiteral("cbo") + (lookup ? LFu : Cu);
        if (isCheckBox()) return QStringLiteral("chk") + Cu;
        return QString();
    }
};

struct RoutineTable {
    QString T;      // as listed
    QString Tbare;  // the table's own name, without the kind's quotes
    QString Tid;    // identifier form
    QString ID;     // first column as the catalog names it
    QString IDv;    // its identifier form, for the generated variable mlng{IDv}
    QString IDq;    // the same quoted for the kind, for SQL
    QList<RoutineColumn> columns;   // columns[0] is the ID column
};

RoutineTable RoutineTableOf(const TableDescription &table, const RoutineOptions &options);
// RoutineTableOf(table, …).Tid alone, for the callers that need only the table's identifier:
// the description's id when a project gave it one, else the table's name in identifier form,
// cut so that the longest form name made of it (frmSelect + Tid) stays within VB's 40.
inline constexpr int kMaxTableStem = 31;
QString RoutineTableId(const TableDescription &table);

// Appends one line and its CR LF.
inline void addLine(QString &out, const QString &line)
{
    out += line;
    out += kCrLf;
}

} // namespace dv::codegen

// The part the edit and query forms share: one control (and its label) per shown column, laid
// out by the field layout of the preview with heights from the line breaks in the data, and the
// focus lines of their Form_Activate.
#pragma once

#include "main/codegen/ControlWidths.h"
#include "main/codegen/TableDescription.h"
#include "main/codegen/forms/VbForms.h"
#include "main/codegen/routines/RoutineColumns.h"

#include <QString>

namespace dv::codegen::frm {

inline constexpr int kRowHeight = 285;
inline constexpr int kButtonHeight = 375;
inline constexpr int kButtonWidth = 1035;
inline constexpr int kButtonStep = 1035 + 300;

struct FieldForm {
    QString controls;       // the control blocks, in column order
    int clientWidth = 0;
    int buttonTop = 0;
    int rowSpacing = 0;
    int nextTabIndex = 0;   // the tab-index counter after the last column
};

// Height of a text box whose values held `lineBreaks` line breaks at most: one line (285), 285
// per line break up to five, six lines (1710) from six on.
int TextBoxHeight(int lineBreaks);

// The field controls; query forms give every label Index 3.
FieldForm LayOutFieldForm(const TableDescription &table, const RoutineTable &t, const ControlWidths &widths,
                          const FormOptions &options, bool labelIndex);

// Form header of the edit and query forms, sized for the fields and one row of buttons under
// them, followed by the field controls.
QString FieldFormTop(const QString &formName, const RoutineTable &t, const FieldForm &fields);

// Command buttons (name, caption) in one row centred in the client area, tab indexes from the
// fields' next one; returns the left of the first button.
double FieldFormButtons(QString &out, const FieldForm &fields, const QList<QPair<QString, QString>> &buttons);

// Form_Activate's body: focus and cursor to the end of every lookup combo box, then of the first
// shown control that is not locked.
QString FocusLines(const RoutineTable &t, const TableDescription &table);

// Whether column i's control is locked on the form (form field, or an audit text box).
bool ControlLocked(const RoutineColumn &c, const FormFieldValues &field);

// The shown columns that have a control, in form order (the order the query form remembers).
QList<RoutineColumn> FormControls(const RoutineTable &t);

} // namespace dv::codegen::frm

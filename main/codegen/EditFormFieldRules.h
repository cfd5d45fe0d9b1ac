// Rules of the Form Field edit dialog and of the two printed outputs of the form-field windows,
// without a toolkit: the object types offered, the Locked rules and their messages, the grid's
// column widths and the printed card.
#pragma once

#include "main/codegen/FormFields.h"
#include "main/workbench/GridContent.h"
#include "platform/print/PrintSurface.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace dv::codegen::ui {

inline const QString kLookupTextBoxMustBeLocked =
    QStringLiteral("A lookup field that is to be displayed as a textbox must always be locked.");
inline const QString kCheckBoxHasNoLocked = QStringLiteral("Check Boxes do not have a \"Locked\" property.");

// The object types offered for a column: an ID column gets "TextBox", plus "ComboBox" unless the
// stored type is "CheckBox"; any other column "TextBox" and "CheckBox".
QStringList ObjectTypeChoices(const QString &field, const QString &storedObjectType);

// Locked after the user picks an object type: a text box showing a lookup is locked, a check box
// never is; otherwise it stays as it was.
bool LockedAfterObjectTypeChoice(const QString &objectType, bool hasLookup, bool locked);

// The message when the user's click on Locked breaks a rule (the click is then undone).
std::optional<QString> RefusedLockedClick(const QString &objectType, bool hasLookup, bool nowChecked);

// Width of a Form Fields grid column from its widest text (twips): capped at 8000, widened below
// 6000 by (1 - w / 6000) x 500, at least 600.
int GridColumnWidth(int widestText);

// The grid's headings: the store's column names without "FF", spaced ("Lookup Field").
QStringList FormFieldGridHeadings();
// One grid row: ID, field, database, table, lookup field, lookup table, object type, locked, visible.
QStringList FormFieldGridCells(const FormFieldRow &row);

// The card of one row: "FormField" in 14-point underlined italics 600 twips from the top, three
// empty lines, then one 9-point line per column, its name ending before 2218 twips and its value
// from 2218. Ends the job; returns "" or the message to show.
inline constexpr double kCardValueX = 2218;
QString PrintFormFieldCard(print::PrintSurface &surface, const FormFieldRow &row);

// The Form Fields grid printed as a result grid (orientation from its width); "" or the message.
QString PrintFormFieldGrid(print::PrintSurface &surface, const wb::GridContent &grid);

} // namespace dv::codegen::ui

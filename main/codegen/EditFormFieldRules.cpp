/*
 * Decides the choices and locked state offered when a form field is edited, and lays out and
 * prints form-field rows. ObjectTypeChoices, LockedAfterObjectTypeChoice and RefusedLockedClick
 * keep one rule together: a text box showing a lookup value stays locked and a check box is never
 * locked. The grid headings and cells come in the same nine-field order that the printed card
 * uses.
 */
#include "main/codegen/EditFormFieldRules.h"

#include "main/codegen/FormFieldRules.h"
#include "main/store/Module1.h"
#include "main/workbench/GridPrinter.h"

#include <algorithm>

namespace dv::codegen::ui {

QStringList ObjectTypeChoices(const QString &field, const QString &storedObjectType)
{
    QStringList out;
    // ID columns offer TextBox and ComboBox, but not ComboBox when the stored type is CheckBox;
    // stored CheckBox then gives [TextBox, CheckBox] through the append below.
    if (IsIdColumnName(field)) {
        out << kTextBox;
        if (storedObjectType != kCheckBox) out << kComboBox;
    } else {
        out << kTextBox << kCheckBox;
    }
    // The stored type stays selectable, so OK never changes it behind the user's back.
    if (!storedObjectType.isEmpty() && !out.contains(storedObjectType)) out << storedObjectType;
    return out;
}

bool LockedAfterObjectTypeChoice(const QString &objectType, bool hasLookup, bool locked)
{
    // Order matters: a lookup text box is locked whatever locked was, a check box is unlocked, and
    // any other choice leaves locked as it was.
    if (objectType == kTextBox && hasLookup) return true;
    if (objectType == kCheckBox) return false;
    return locked;
}

std::optional<QString> RefusedLockedClick(const QString &objectType, bool hasLookup, bool nowChecked)
{
    if (!nowChecked && objectType == kTextBox && hasLookup) return kLookupTextBoxMustBeLocked;
    if (nowChecked && objectType == kCheckBox) return kCheckBoxHasNoLocked;
    return std::nullopt;
}

int GridColumnWidth(int widestText)
{
    // Capped at 8000; narrow columns get up to 500 of padding, fading to 0 at 6000, and the result
    // is at least 600: 3000 gives 3250, 100 gives 600, 9000 gives 8000.
    double w = std::min(widestText, 8000);
    if (w < 6000) w += (1.0 - w / 6000.0) * 500.0;
    return std::max(600, int(w));
}

QStringList FormFieldGridHeadings()
{
    QStringList out;
    for (const char *name : {"FFID", "FFField", "FFDatabase", "FFTable", "FFLookupField", "FFLookupTable",
                             "FFObjectType", "FFLocked", "FFVisible"})
        out << PutSpacesInLabels(QString::fromLatin1(name).mid(2));
    return out;
}

QStringList FormFieldGridCells(const FormFieldRow &row)
{
    const FormFieldValues &v = row.values;
    return {QString::number(row.id), row.field, row.database, row.table, v.lookupField,
            v.lookupTable, v.objectType, v.locked, v.visible};
}

namespace {

// Printer errors read as the workbench's do: error 482 and the surface's reason.
QString printFailure(const print::PrintSurface &surface)
{
    return QStringLiteral("Error: 482 ") + surface.errorString();
}

} // namespace

QString PrintFormFieldCard(print::PrintSurface &surface, const FormFieldRow &row)
{
    surface.setCurrentY(600);
    surface.setFont({surface.font().name, 14, false, true, true});
    surface.printLine(QStringLiteral("FormField"));
    surface.setFont({surface.font().name, 9, false, false, false});
    for (int i = 0; i < 3; ++i) surface.printLine();
    const QStringList names = {"FFID", "FFField", "FFDatabase", "FFTable", "FFLookup Field",
                               "FFLookup Table", "FFObject Type", "FFLocked", "FFVisible"};
    const QStringList values = FormFieldGridCells(row);
    const double gap = surface.textWidth(QStringLiteral("  "));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const double y = surface.currentY();
        // Each label is right-aligned so that it ends two spaces' width left of the value column.
        surface.printAt(kCardValueX - gap - surface.textWidth(names.at(i)), y, names.at(i));
        surface.printAt(kCardValueX, y, values.at(i));
        surface.setCurrentX(0);
        surface.printLine();
    }
    if (!surface.endDoc()) return printFailure(surface);
    return QString();
}

QString PrintFormFieldGrid(print::PrintSurface &surface, const wb::GridContent &grid)
{
    surface.setFont(print::PrintFont{QStringLiteral("Times New Roman"), 8});
    // The orientation is chosen from the column widths measured for the grid.
    surface.setOrientation(wb::AutomaticOrientation(wb::SetColumnWidths(surface, grid)));
    // Copies stop early once the surface reports an error, and each copy after the first starts on
    // a new page.
    for (int copy = 0; copy < surface.copies() && !surface.hasError(); ++copy) {
        if (copy > 0) surface.newPage();
        wb::PrintGrid(surface, grid, true, false);
    }
    if (!surface.endDoc()) return printFailure(surface);
    return QString();
}

} // namespace dv::codegen::ui

// Placeholder bodies so that the project writer and the dialog link while the forms are written.
#include "main/codegen/forms/VbForms.h"

namespace dv::codegen {
QString VBGridForm(const TableDescription &, const ControlWidths &, const FormOptions &) { return {}; }
QString VBEditForm(const TableDescription &, const ControlWidths &, const FormOptions &) { return {}; }
QString VBQueryForm(const TableDescription &, const ControlWidths &, const FormOptions &) { return {}; }
QString VBPrintScreen() { return {}; }
QString VBPrintButton() { return {}; }
QString VBSaveGrid() { return {}; }
QString VBSelectAndAddGridRow(const TableDescription &, const RoutineOptions &) { return {}; }
QString VBSelectAndFillGridRow(const TableDescription &, const RoutineOptions &) { return {}; }
QString GridFormFileName(const TableDescription &, const RoutineOptions &) { return {}; }
QString EditFormFileName(const TableDescription &, const RoutineOptions &) { return {}; }
QString QueryFormFileName(const TableDescription &, const RoutineOptions &) { return {}; }
} // namespace dv::codegen

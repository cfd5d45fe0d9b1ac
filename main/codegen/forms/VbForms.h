// The three Visual Basic 6 form files of a generated project for one table (grid, edit, query)
// and the code pieces they are assembled from. Pure functions of a loaded table description,
// its measured control widths and the options: same input, same text. Every line ends in CR LF.
#pragma once

#include "main/codegen/ControlWidths.h"
#include "main/codegen/TableDescription.h"
#include "main/codegen/routines/RoutineOptions.h"

#include <QString>

namespace dv::codegen {

struct FormOptions {
    RoutineOptions routine;
    // The screen the layout wraps against, in twips. Generation uses a fixed design screen
    // (1024 x 768 pixels at 15 twips per pixel) so that the window and dorvane-gen write the
    // same files on any display.
    int screenHeight = 11520;
    bool excelPresent = false;   // the spreadsheet library exists: Save button and its handler
};

// frm{Tid}.frm, frmEdit{Tid}.frm and frmSelect{Tid}.frm: the whole file text.
QString VBGridForm(const TableDescription &table, const ControlWidths &widths, const FormOptions &options);
QString VBEditForm(const TableDescription &table, const ControlWidths &widths, const FormOptions &options);
QString VBQueryForm(const TableDescription &table, const ControlWidths &widths, const FormOptions &options);

// The pieces, exposed for the tests and for the project module.
// Bodies (lines at four blanks and deeper) of the Print handler of the edit and query forms, of
// the grid form's Print handler and of its Save handler (spreadsheet export). The grid print
// calls the print module's SetColumnWidths with two Variant arrays of 51 entries and a Variant
// total, then PrintTitle and PrintGrid; the form print calls GetPrinterDeviceCaps and
// PrintTextWrappedWithLineFeeds.
QString VBPrintScreen();
QString VBPrintButton();
QString VBSaveGrid();
// Complete procedures of the grid form: "Sub AddGridRow()" reads the newest row (the largest ID)
// into a new grid row; "Sub UpdateGridRow()" reads the row of mlng{ID} into the selected row.
QString VBSelectAndAddGridRow(const TableDescription &table, const RoutineOptions &options);
QString VBSelectAndFillGridRow(const TableDescription &table, const RoutineOptions &options);
// The same from the table's column analysis already made.
struct RoutineTable;
QString VBSelectAndAddGridRow(const RoutineTable &t, const RoutineOptions &options);
QString VBSelectAndFillGridRow(const RoutineTable &t, const RoutineOptions &options);

// File names of the three forms of a table ("frmOrderDetails.frm", …).
QString GridFormFileName(const TableDescription &table, const RoutineOptions &options);
QString EditFormFileName(const TableDescription &table, const RoutineOptions &options);
QString QueryFormFileName(const TableDescription &table, const RoutineOptions &options);

} // namespace dv::codegen

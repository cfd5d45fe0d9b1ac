// The select statement of a table joined to its lookup tables, as VB lines building strSQL, in
// the dialect of the database kind; and the grid form's FillGrid procedure built on it.
#pragma once

#include "main/codegen/TableDescription.h"
#include "main/codegen/routines/RoutineOptions.h"

#include <QString>

namespace dv::codegen {

// allRecords: the joins form the WHERE clause; otherwise the record of frm{Tid}.mlng{ID}.
QString VBSelectSQLinVB(const TableDescription &table, const RoutineOptions &options, bool allRecords);
// A complete "Public Sub FillGrid()" procedure for the grid form frm{Tid}.
QString VBFillGrid(const TableDescription &table, const RoutineOptions &options);

// The same from a column analysis already made (RoutineTableOf(table, options)): a form writes
// several routines of one table and analyses its columns once.
struct RoutineTable;
QString VBSelectSQLinVB(const RoutineTable &t, const RoutineOptions &options, bool allRecords);
QString VBFillGrid(const RoutineTable &t, const RoutineOptions &options);

} // namespace dv::codegen

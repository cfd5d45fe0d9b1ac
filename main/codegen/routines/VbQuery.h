// The query form's filter: the lines that turn the form's controls into a WHERE condition on the
// grid's select (aliases as in the select: a for the table itself), and the body of its OK
// handler that hands the condition to the grid form and remembers the entered values.
// Pure functions: same description and options, same text. Every line ends in CR LF.
#pragma once

#include "main/codegen/TableDescription.h"
#include "main/codegen/routines/RoutineOptions.h"

#include <QString>

namespace dv::codegen {

// strConnector from the AND/OR option, then one guarded condition per column that has a value
// line and a control on the form. Unindented.
QString VBWherePrep(const TableDescription &table, const RoutineOptions &options);

// The OK handler's body (one level deep): the filter, gstr{T}Where, the grid refill, the OR
// choice and the controls' values kept for the next opening, then the form unloads.
QString VBQuery(const TableDescription &table, const RoutineOptions &options);

// The same from a column analysis already made (RoutineTableOf(table, options)): a form writes
// several routines of one table and analyses its columns once.
struct RoutineTable;
QString VBWherePrep(const RoutineTable &t, const RoutineOptions &options);
QString VBQuery(const RoutineTable &t, const RoutineOptions &options);

} // namespace dv::codegen

// The control widths of a table's generated forms, measured from its data the way every VB
// generator does it: from the all-records select joined to the lookup tables. A driver that
// cannot join or alias (Access files, read through mdbtools) is given statements it accepts
// instead: the table's own columns, and each lookup column's values from its lookup table alone.
#pragma once

#include "main/codegen/ControlWidths.h"
#include "main/codegen/routines/RoutineOptions.h"

namespace dv::codegen {

// True when the kind's driver runs the joined all-records select.
bool MeasuresWithJoins(DbKind kind);

// The statement the widths are measured from (for a kind without joins: the table's own
// columns, at most 500 rows).
QString WidthMeasuringSelect(const TableDescription &table, const RoutineOptions &options);

// GetTextboxWidthsFromRS on WidthMeasuringSelect; for a kind without joins each lookup column is
// then measured from "SELECT Top 500 lookupField FROM lookupTable". On an error `error` is set
// and every width stays at the default, as when nothing was measured.
ControlWidths MeasureControlWidths(UserSource &source, const TableDescription &table, const RoutineOptions &options,
                                   const WidthOptions &widths, const TextWidth &textWidth);

// MeasureControlWidths for each table, in order. With the default text-box width only whether a
// table has rows and how many line breaks its values hold count; where the kind can sum that up
// on the server, every table's measuring select runs as part of one statement. Otherwise, or
// when that statement fails, each table is measured on its own.
QList<ControlWidths> MeasureControlWidthsOfTables(UserSource &source, const QList<TableDescription> &tables,
                                                  const RoutineOptions &options, const WidthOptions &widths,
                                                  const TextWidth &textWidth);

} // namespace dv::codegen

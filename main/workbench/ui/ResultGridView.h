// Putting an execution's result into the grid, and emptying it before the next one: one routine
// for the window and for the benchmark that times the window's work.
#pragma once

#include "main/workbench/GridContent.h"

namespace dv::widgets {
class FlexGrid;
}

namespace dv::wb {

// Headings, rows and measured widths in one repaint; the first data row current.
void ShowResultGrid(widgets::FlexGrid &grid, const GridContent &content);
// Room in twips a cell or heading of the grid needs beyond its text: the style's margins on both
// sides and the grid line. A column as wide as its text plus this shows the whole text.
int CellMarginTwips(const widgets::FlexGrid &grid);
// The empty grid an execution starts from.
void ClearResultGrid(widgets::FlexGrid &grid);

} // namespace dv::wb

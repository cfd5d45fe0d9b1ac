#include "main/workbench/ui/ResultGridView.h"

#include "platform/widgets/FlexGrid.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace dv::wb {

void ShowResultGrid(widgets::FlexGrid &g, const GridContent &content)
{
    g.setRedraw(false);
    g.clear();
    g.setFixedCols(0);
    g.setCols(std::max(1, content.columnCount()));
    g.setRows(std::max(2, content.gridRowCount()));
    g.setFixedRows(1);
    for (int row = 0; row < content.gridRowCount(); ++row)
        for (int col = 0; col < content.columnCount(); ++col)
            g.setTextMatrix(row, col, content.cell(row, col));
    for (int col = 0; col < content.widths.size() && col < g.cols(); ++col)
        g.setColWidth(col, content.widths[col]);
    g.setRow(std::min(1, g.rows() - 1));
    g.setCol(0);
    g.setTopRow(std::min(1, g.rows() - 1));
    g.setRedraw(true);
}

int CellMarginTwips(const widgets::FlexGrid &grid)
{
    const QTableView *view = grid.findChild<QTableView *>();
    const QStyle *style = view ? view->style() : grid.style();
    // An item's text keeps the focus frame's margin and one pixel free on each side, and the
    // grid line takes one more pixel; a heading keeps the header margin on each side.
    const int item = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 1;
    const int heading =
        2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view ? view->horizontalHeader() : nullptr) + 1;
    // One pixel more: measured text widths are rounded to whole twips.
    return grid.toTwips(std::max(item, heading) + 1);
}

void ClearResultGrid(widgets::FlexGrid &g)
{
    g.setFixedCols(0);
    g.setRows(101);
    g.clear();
}

} // namespace dv::wb

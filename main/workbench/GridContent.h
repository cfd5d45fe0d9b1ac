// The content of a result grid as a plain value: what execution produces, what the history
// keeps and what printing lays out. Row 0 of the grid is `headings`; `rows` are the data rows.
#pragma once

#include "main/workbench/LineBreaks.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dv::wb {

struct GridContent {
    QStringList headings;       // one per column
    QList<QStringList> rows;    // data rows; a short row reads as empty cells
    QList<int> widths;          // twips, one per column (may be empty when not known)

    int columnCount() const { return int(headings.size()); }
    // Cell text; row 0 is the heading row, rows 1..n the data.
    QString cell(int row, int column) const
    {
        if (row == 0) return headings.value(column);
        return rows.value(row - 1).value(column);
    }
    int gridRowCount() const { return int(rows.size()) + 1; }
    bool operator==(const GridContent &) const = default;
};

} // namespace dv::wb

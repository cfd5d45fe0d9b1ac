// Sorting the rows a result grid shows by one column, the way a reader expects: a column whose
// every value is a number sorts as numbers, one whose every value is a date (or a date and time)
// sorts by time, any other column as text ignoring case. Empty cells (Null reads as empty) go
// last in both directions. The sort is stable, so a second column sorted before stays the tie-break.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dv::wb {

enum class SortKind { Number, Date, Text };

// What the non-empty cells of column `column` hold (Text when there are none).
SortKind SortKindOf(const QList<QStringList> &rows, int column);

// -1, 0 or 1 for two cells of a column of `kind`; an empty cell is greater than any value.
int CompareCells(const QString &a, const QString &b, SortKind kind);

// The rows sorted by `column`; the rows' cells are not changed.
QList<QStringList> SortedRows(QList<QStringList> rows, int column, bool ascending);

// The direction of the next sort of a column: a click on the column sorted last reverses it,
// a click on another column starts ascending.
struct GridSortState {
    int column = -1;        // -1: the rows are in the order the statement gave
    bool ascending = true;
    void clickOn(int clicked)
    {
        ascending = clicked == column ? !ascending : true;
        column = clicked;
    }
};

} // namespace dv::wb

// FlexGrid: text matrix and shape, clip text over selections, row removal, sorting,
// widths in twips, text measuring, user selection and events, scrolling, bulk fills.
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/AccessibleNames.h"
#include "tests/platform/PrintQt.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using dv::widgets::FlexGrid;

namespace {

// A grid with a heading row and `dataRows` rows of "r<row>c<col>".
void fill(FlexGrid &grid, int dataRows, int cols)
{
    // Sets the column count before the row count, then writes "H<col>" into heading row 0 and
    // "r<row>c<col>" into every data row. For example, fill(grid, 3, 3) leaves 4 rows by 3 columns
    // with cell (2, 1) holding "r2c1".
    grid.setCols(cols);
    grid.setRows(dataRows + 1);
    for (int c = 0; c < cols; ++c)
        grid.setTextMatrix(0, c, QStringLiteral("H%1").arg(c));
    for (int r = 1; r <= dataRows; ++r)
        for (int c = 0; c < cols; ++c)
            grid.setTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
}

// Reads every grid row, heading row 0 included, so the list has rows() entries with the heading
// first.
QStringList column(const FlexGrid &grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid.rows(); ++r)
        out << grid.textMatrix(r, col);
    return out;
}

// Returns the table view the grid holds. While one heading row is fixed, view row n shows grid row
// n + 1.
QTableView *viewOf(FlexGrid &grid)
{
    return grid.findChild<QTableView *>();
}

// Sets the current cell before the opposite corner, because setting row or col collapses the
// selection onto the current cell; the other order would lose rowSel and colSel.
void select(FlexGrid &grid, int row, int col, int rowSel, int colSel)
{
    grid.setRow(row);
    grid.setCol(col);
    grid.setRowSel(rowSel);
    grid.setColSel(colSel);
}

} // namespace

// ---- shape and text matrix ---------------------------------------------------------------

TEST(FlexGridShape, KeepsTextWhenGrowingAndShrinking)
{
    // A fresh grid has 2 rows, 2 columns, one fixed heading row and no fixed columns.
    FlexGrid grid;
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.cols(), 2);
    EXPECT_EQ(grid.fixedRows(), 1);
    EXPECT_EQ(grid.fixedCols(), 0);

    // 4 rows by 3 columns. Growing to 5 columns keeps the text and leaves the new columns empty;
    // shrinking to 2 makes column 2 out of range, so it reads "".
    fill(grid, 3, 3);
    grid.setCols(5);
    EXPECT_EQ(grid.textMatrix(2, 1), "r2c1");
    EXPECT_EQ(grid.textMatrix(2, 4), "");
    grid.setCols(2);
    EXPECT_EQ(grid.textMatrix(3, 1), "r3c1");
    EXPECT_EQ(grid.textMatrix(3, 2), "");   // column 2 is gone
    grid.setRows(2);
    EXPECT_EQ(grid.textMatrix(1, 0), "r1c0");
    EXPECT_EQ(grid.textMatrix(2, 0), "");
    grid.setRows(4);
    EXPECT_EQ(grid.textMatrix(3, 0), "");   // regrown rows start empty, not with old text
    // rows() is 4 but the model shows 3, since grid row 0 feeds the header.
    EXPECT_EQ(viewOf(grid)->model()->rowCount(), 3);   // row 0 is the header, not a view row
}

TEST(FlexGridShape, OutOfRangeCellsReadEmptyAndIgnoreWrites)
{
    FlexGrid grid;
    fill(grid, 2, 2);
    // Each pair lies outside the 3 by 2 grid: a negative index, an index equal to the count, or
    // one far beyond.
    for (auto [r, c] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {100, 100}}) {
        grid.setTextMatrix(r, c, "x");
        EXPECT_EQ(grid.textMatrix(r, c), "") << r << "," << c;
    }
    // None of the stray writes landed in a neighbouring cell.
    EXPECT_EQ(column(grid, 0), (QStringList{"H0", "r1c0", "r2c0"}));
}

TEST(FlexGridShape, HeadingRowIsShownAsHeaderAndFixedRowsFollowTheRowCount)
{
    FlexGrid grid;
    fill(grid, 2, 2);
    QTableView *view = viewOf(grid);
    // Header section 1 shows grid cell (0, 1), and view row 0 shows grid row 1.
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), "H1");
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), "r1c0");
    grid.setTextMatrix(0, 1, "Renamed");
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), "Renamed");

    // With no fixed row, all 3 grid rows become model rows and the header is hidden.
    grid.setFixedRows(0);   // no heading: row 0 becomes an ordinary row
    EXPECT_EQ(view->model()->rowCount(), 3);
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), "H0");
    EXPECT_TRUE(view->horizontalHeader()->isHidden());
    grid.setFixedRows(1);
    EXPECT_FALSE(view->horizontalHeader()->isHidden());

    // Zero rows pull fixedRows down to 0. Fixed columns are clamped the same way, so 9 becomes
    // cols() = 2.
    grid.setRows(0);
    EXPECT_EQ(grid.fixedRows(), 0);
    grid.setFixedRows(5);
    EXPECT_EQ(grid.fixedRows(), 0);   // never more fixed rows than rows
    grid.setFixedCols(9);
    EXPECT_EQ(grid.fixedCols(), 2);
}

TEST(FlexGridShape, ClearEmptiesEveryCellButKeepsTheShape)
{
    FlexGrid grid;
    fill(grid, 3, 2);
    // The width is set before clear to show that clear keeps column widths as well as the row and
    // column counts.
    grid.setColWidth(1, 3000);
    grid.clear();
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.cols(), 2);
    EXPECT_EQ(grid.colWidth(1), 3000);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(grid.textMatrix(r, c), "");
}

TEST(FlexGridShape, AddItemSplitsCellsAtTabsAndInsertsWhereAsked)
{
    FlexGrid grid;
    fill(grid, 1, 3);
    // Without an index, addItem appends a row and fills its columns from the tab-separated text.
    // With index 1, it inserts before the old row 1 and pushes it to row 2, and cells the text
    // does not reach stay empty.
    grid.addItem("a\tb\tc\textra");   // cells beyond the columns are dropped
    grid.addItem("x", 1);
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(column(grid, 0), (QStringList{"H0", "x", "r1c0", "a"}));
    EXPECT_EQ(grid.textMatrix(1, 1), "");
    EXPECT_EQ(grid.textMatrix(3, 2), "c");
    EXPECT_EQ(viewOf(grid)->model()->rowCount(), 3);
}

// ---- clip text -------------------------------------------------------------------------

TEST(FlexGridClip, CopiesTheSelectionWithTabsAndCarriageReturns)
{
    FlexGrid grid;
    fill(grid, 3, 3);
    // row and col give the current cell, rowSel and colSel the opposite corner. In the clip, cells
    // are joined by tab and rows by CR, with no closing CR.
    struct Case { int row, col, rowSel, colSel; const char *clip; };
    const Case cases[] = {
        {1, 0, 1, 0, "r1c0"},
        {1, 0, 2, 1, "r1c0\tr1c1\rr2c0\tr2c1"},
        {2, 1, 1, 0, "r1c0\tr1c1\rr2c0\tr2c1"},   // selection made backwards: same range
        {0, 2, 3, 2, "H2\rr1c2\rr2c2\rr3c2"},     // the heading row is row 0
        {3, 0, 3, 2, "r3c0\tr3c1\tr3c2"},
    };
    // One grid serves every case; select sets all four values, so no case depends on the one
    // before.
    for (const Case &c : cases) {
        select(grid, c.row, c.col, c.rowSel, c.colSel);
        EXPECT_EQ(grid.clip(), QString::fromUtf8(c.clip)) << c.row << c.col << c.rowSel << c.colSel;
    }
}

TEST(FlexGridClip, CellsHoldingTabOrLineBreaksKeepTheShapeOfTheClip)
{
    FlexGrid grid;
    fill(grid, 2, 2);
    grid.setTextMatrix(1, 0, "a\tb");
    grid.setTextMatrix(1, 1, "line1\r\nline2\rline3\nline4");
    select(grid, 1, 0, 2, 1);
    const QString clip = grid.clip();
    // In cell (1, 0) the tab became a space. In cell (1, 1) CR LF, a lone CR and a lone LF each
    // became LF. That leaves one tab per row and a single CR between the two rows.
    EXPECT_EQ(clip, "a b\tline1\nline2\nline3\nline4\rr2c0\tr2c1");
    EXPECT_EQ(clip.count('\t'), 2);
    EXPECT_EQ(clip.count('\r'), 1);

    FlexGrid copy;
    fill(copy, 2, 2);
    select(copy, 1, 0, 2, 1);
    // Pasting the same 2 by 2 range into a second grid keeps the LFs inside cell (1, 1).
    copy.setClip(clip);
    EXPECT_EQ(copy.textMatrix(1, 1), "line1\nline2\nline3\nline4");   // line breaks survive as LF
    EXPECT_EQ(copy.textMatrix(2, 0), "r2c0");
}

TEST(FlexGridClip, PasteFillsOnlyTheSelectionAndLeavesOtherCells)
{
    FlexGrid grid;
    fill(grid, 4, 3);
    select(grid, 1, 0, 2, 1);
    // The selection is rows 1 to 2 by columns 0 to 1. The first pasted row has one cell too many,
    // the second has only one cell, and the third falls below the selection.
    grid.setClip("a\tb\tdropped\rc\rdropped\tdropped");
    EXPECT_EQ(grid.textMatrix(1, 0), "a");
    EXPECT_EQ(grid.textMatrix(1, 1), "b");
    EXPECT_EQ(grid.textMatrix(1, 2), "r1c2");   // outside the selection
    EXPECT_EQ(grid.textMatrix(2, 0), "c");
    EXPECT_EQ(grid.textMatrix(2, 1), "r2c1");   // the pasted row was short: cell unchanged
    EXPECT_EQ(grid.textMatrix(3, 0), "r3c0");   // rows beyond the selection are dropped

    // A closing CR ends the last row; it does not empty the next one.
    select(grid, 3, 0, 4, 0);
    // The selection covers rows 3 and 4, but only one row of text arrives, so row 4 keeps its
    // text.
    grid.setClip("z\r");
    EXPECT_EQ(grid.textMatrix(3, 0), "z");
    EXPECT_EQ(grid.textMatrix(4, 0), "r4c0");
    // An empty text between separators does empty its cell.
    select(grid, 3, 0, 4, 1);
    // The first row gives "" and "q". The text after the CR is a lone tab, which gives two empty
    // cells for row 4.
    grid.setClip("\tq\r\t");
    EXPECT_EQ(grid.textMatrix(3, 0), "");
    EXPECT_EQ(grid.textMatrix(3, 1), "q");
    EXPECT_EQ(grid.textMatrix(4, 1), "");
    // View row 2 is grid row 3.
    EXPECT_EQ(viewOf(grid)->model()->index(2, 1).data().toString(), "q");   // the view sees it
}

TEST(FlexGridClip, SavedRowsComeBackIntoAFreshGrid)
{
    // The history's round trip: copy rows 1..last, paste into a grid of 100 rows.
    FlexGrid source;
    // 151 rows: the heading plus 150 data rows, all of which go into the clip text.
    fill(source, 150, 3);
    select(source, 1, 0, source.rows() - 1, source.cols() - 1);
    const QString text = source.clip();

    FlexGrid target;
    target.setRows(100);
    target.setCols(3);
    select(target, 1, 0, target.rows() - 1, target.cols() - 1);
    target.setClip(text);
    EXPECT_EQ(target.textMatrix(1, 0), "r1c0");
    EXPECT_EQ(target.textMatrix(99, 2), "r99c2");   // 99 data rows fit, the rest is dropped
    EXPECT_EQ(target.rows(), 100);
}

// ---- removing rows ---------------------------------------------------------------------------

TEST(FlexGridRemove, RemovesDataRowsOnly)
{
    FlexGrid grid;
    fill(grid, 3, 2);
    // Row 3 is current. After one removal only rows 0 to 2 exist, so the current row moves to 2.
    grid.setRow(3);
    EXPECT_TRUE(grid.removeItem(2));
    EXPECT_EQ(column(grid, 0), (QStringList{"H0", "r1c0", "r3c0"}));
    EXPECT_EQ(column(grid, 1), (QStringList{"H1", "r1c1", "r3c1"}));
    EXPECT_EQ(grid.row(), 2);   // the current row stays inside the grid
    EXPECT_EQ(viewOf(grid)->model()->index(1, 0).data().toString(), "r3c0");

    // Each call is refused and the row count stays 3: row 0 is the fixed heading, 3 equals rows(),
    // and -1 is negative.
    EXPECT_FALSE(grid.removeItem(0));   // the heading row
    EXPECT_FALSE(grid.removeItem(3));
    EXPECT_FALSE(grid.removeItem(-1));
    EXPECT_EQ(grid.rows(), 3);

    // Once both data rows are gone, the current row falls back to heading row 0.
    EXPECT_TRUE(grid.removeItem(2));
    EXPECT_TRUE(grid.removeItem(1));
    EXPECT_EQ(grid.rows(), 1);   // only the heading row is left
    EXPECT_EQ(grid.textMatrix(0, 1), "H1");
    EXPECT_EQ(grid.row(), 0);
}

// ---- sorting -------------------------------------------------------------------------------------

TEST(FlexGridSort, OrdersRowsByTheModeAndMovesWholeRows)
{
    using M = FlexGrid::SortMode;
    // Column 1 holds "with " plus the key, so the check below can tell whether whole rows moved
    // together.
    struct Case { M mode; QStringList expected; };
    const QStringList input{"10", "9", "b", "B", "a", "2.5", ""};
    // Generic modes put numbers by value before text, and in these results b keeps its place ahead
    // of B. String modes compare characters, so "10" comes before "2.5". StringAscending puts B
    // before a, and StringDescending is its exact reverse.
    const Case cases[] = {
        {M::GenericAscending, {"2.5", "9", "10", "", "a", "b", "B"}},
        {M::GenericDescending, {"b", "B", "a", "", "10", "9", "2.5"}},
        {M::NumericAscending, {"b", "B", "a", "", "2.5", "9", "10"}},   // text counts as 0, stable
        {M::NumericDescending, {"10", "9", "2.5", "b", "B", "a", ""}},
        {M::StringNoCaseAscending, {"", "10", "2.5", "9", "a", "b", "B"}},
        {M::StringAscending, {"", "10", "2.5", "9", "B", "a", "b"}},
        {M::StringDescending, {"b", "a", "B", "9", "2.5", "10", ""}},
    };
    for (const Case &c : cases) {
        FlexGrid grid;
        grid.setCols(2);
        // One heading row plus 7 data rows.
        grid.setRows(input.size() + 1);
        grid.setTextMatrix(0, 0, "Key");
        for (int i = 0; i < input.size(); ++i) {
            grid.setTextMatrix(i + 1, 0, input[i]);
            grid.setTextMatrix(i + 1, 1, "with " + input[i]);
        }
        // The sort orders rows by column 0, and heading row 0 keeps "Key".
        grid.sort(0, c.mode);
        EXPECT_EQ(column(grid, 0), QStringList{"Key"} + c.expected) << int(c.mode);
        // Every data row still pairs its key with its own "with " text.
        for (int r = 1; r < grid.rows(); ++r)
            EXPECT_EQ(grid.textMatrix(r, 1), "with " + grid.textMatrix(r, 0));
    }
}

TEST(FlexGridSort, NotANumberCellSortsAsTextAndKeepsTheNumbersInOrder)
{
    // Floating-point columns may hold NaN, which compares as neither less nor greater.
    using M = FlexGrid::SortMode;
    struct Case { M mode; QStringList expected; };
    // The generic modes treat NaN as text: it comes after the numbers when ascending and first
    // when descending.
    const Case cases[] = {
        {M::GenericAscending, {"0", "1", "2", "NaN"}},
        {M::GenericDescending, {"NaN", "2", "1", "0"}},
        {M::NumericAscending, {"0", "NaN", "1", "2"}},   // as text it counts as 0, stable
    };
    for (const Case &c : cases) {
        FlexGrid grid;
        grid.setCols(1);
        // Row 0 is left empty, and mid(1) drops it before comparing.
        grid.setRows(5);
        const QStringList input{"0", "2", "NaN", "1"};
        for (int i = 0; i < input.size(); ++i)
            grid.setTextMatrix(i + 1, 0, input[i]);
        grid.sort(0, c.mode);
        EXPECT_EQ(column(grid, 0).mid(1), c.expected) << int(c.mode);
    }
}

TEST(FlexGridSort, LeavesFixedRowsAndIgnoresBadColumns)
{
    FlexGrid grid;
    grid.setCols(1);
    grid.setRows(5);
    // Rows 0 and 1 ("9" and "8") are fixed, so only 7, 6 and 5 are sorted.
    grid.setFixedRows(2);
    for (int r = 0; r < 5; ++r)
        grid.setTextMatrix(r, 0, QString::number(9 - r));
    grid.sort(0, FlexGrid::SortMode::NumericAscending);
    EXPECT_EQ(column(grid, 0), (QStringList{"9", "8", "5", "6", "7"}));
    // Column 3 does not exist in a one-column grid and -1 is negative, so neither sort changes
    // anything.
    grid.sort(3);
    grid.sort(-1);
    EXPECT_EQ(column(grid, 0), (QStringList{"9", "8", "5", "6", "7"}));
}

// ---- widths, heights and text measuring -------------------------------------------------------

TEST(FlexGridWidths, TwipsRoundTripAndDriveTheViewColumns)
{
    FlexGrid grid;
    grid.setCols(4);
    QTableView *view = viewOf(grid);
    // Each width reads back unchanged in twips, and the view column is given the pixel width
    // toPixels computes.
    for (int twips : {200, 340, 1000, 1400, 4000}) {
        grid.setColWidth(1, twips);
        EXPECT_EQ(grid.colWidth(1), twips);
        EXPECT_EQ(view->columnWidth(1), grid.toPixels(twips));
    }
    EXPECT_EQ(grid.colWidth(0), 960);   // untouched columns report the default
    EXPECT_EQ(grid.colWidth(7), 0);     // no such column

    grid.setColWidth(2, 0);             // width 0 hides a column
    EXPECT_TRUE(view->isColumnHidden(2));
    // Any nonzero width shows the hidden column again.
    grid.setColWidth(2, 1500);
    EXPECT_FALSE(view->isColumnHidden(2));

    // Widths survive a change of the column count and a bulk fill.
    grid.setCols(6);
    EXPECT_EQ(grid.colWidth(1), 4000);
    // With redraw off, the row change goes unapplied on screen. Turning redraw on must reapply the
    // stored 4000-twip width.
    grid.setRedraw(false);
    grid.setRows(50);
    grid.setRedraw(true);
    EXPECT_EQ(view->columnWidth(1), grid.toPixels(4000));
}

TEST(FlexGridWidths, UserResizingIsReadBackInTwips)
{
    FlexGrid grid;
    grid.setCols(2);
    // The section is resized in pixels, straight on the header, as a user drag would do.
    viewOf(grid)->horizontalHeader()->resizeSection(0, 100);
    EXPECT_EQ(grid.colWidth(0), grid.toTwips(100));
    // 1440 twips make an inch. At 96 dpi, 100 * 1440 / 96 gives 1500 twips, using integer
    // division.
    EXPECT_EQ(grid.toTwips(100), 100 * 1440 / grid.logicalDpiX());
    // Turning user resizing off sets every header section to Fixed.
    grid.setUserResizableColumns(false);
    EXPECT_EQ(viewOf(grid)->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
}

TEST(FlexGridWidths, TextWidthGrowsWithTextAndFont)
{
    FlexGrid grid;
    // Empty text measures 0.
    EXPECT_EQ(grid.textWidth(""), 0);
    const int one = grid.textWidth("W");
    const int ten = grid.textWidth("WWWWWWWWWW");
    EXPECT_GT(one, 0);
    // The bound is loose: ten W's need only be over five times as wide as one.
    EXPECT_GT(ten, one * 5);
    // The text is split at line breaks and the widest line counts, so "WW\r\nW" measures the same
    // as "WW".
    EXPECT_EQ(grid.textWidth("WW\r\nW"), grid.textWidth("WW"));   // widest line counts

    QFont big = grid.font();
    // Three times the point size should give more than twice the width of the same ten W's.
    big.setPointSize(big.pointSize() * 3);
    grid.setFont(big);
    EXPECT_GT(grid.textWidth("WWWWWWWWWW"), ten * 2);
    EXPECT_GT(grid.rowHeight(1), 0);
}

// ---- selection by the program and by the user -------------------------------------------

TEST(FlexGridSelection, SettingRowOrColCollapsesTheSelection)
{
    FlexGrid grid;
    fill(grid, 5, 4);
    select(grid, 1, 1, 3, 2);
    // selectionRange gives the normalised rectangle, here rows 1 to 3.
    EXPECT_EQ(grid.selectionRange().bottom, 3);
    // Moving the current row pulls rowSel onto it, and colSel falls back to the current col, 1.
    grid.setRow(4);
    EXPECT_EQ(grid.rowSel(), 4);
    EXPECT_EQ(grid.colSel(), 1);
    // setCol(0) throws away the colSel of 3 just set, but rowSel stays at 4.
    grid.setColSel(3);
    grid.setCol(0);
    EXPECT_EQ(grid.colSel(), 0);
    EXPECT_EQ(grid.rowSel(), 4);

    // 6 rows, so the last index is 5.
    grid.setRow(99);   // clamped to the last row
    EXPECT_EQ(grid.row(), 5);
    // After shrinking to 3 rows the last index is 2.
    grid.setRows(3);   // shrinking keeps the current cell inside
    EXPECT_EQ(grid.row(), 2);

    // Moving from row 2 to row 1 emits once; setting the same row again emits nothing.
    QSignalSpy changed(&grid, &FlexGrid::selectionChanged);
    grid.setRow(1);
    grid.setRow(1);   // no change, no signal
    EXPECT_EQ(changed.count(), 1);
    // The view shows the program's selection.
    select(grid, 1, 0, 2, 1);
    EXPECT_EQ(viewOf(grid)->selectionModel()->selectedIndexes().size(), 4);
}

class FlexGridShown : public ::testing::Test {
protected:
    // Sizes the grid, fills 41 rows by 4 columns, shows it and waits until it is exposed, so
    // visual rects and mouse positions are real.
    void SetUp() override
    {
        grid.resize(500, 300);
        fill(grid, 40, 4);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        view = viewOf(grid);
    }
    // Maps a grid row to view row gridRow - 1, since the heading is the header; this only works
    // for data rows.
    QPoint cellCenter(int gridRow, int col)
    {
        return view->visualRect(view->model()->index(gridRow - 1, col)).center();
    }
    FlexGrid grid;
    QTableView *view = nullptr;
};

TEST_F(FlexGridShown, ClickAndShiftClickSetRowColAndTheOppositeCorner)
{
    QSignalSpy clicks(&grid, &FlexGrid::clicked);
    QSignalSpy changed(&grid, &FlexGrid::selectionChanged);
    // A plain click sets the current cell and collapses the selection onto it, and mouseRow and
    // mouseCol record the clicked cell. The spy checks for at least one selectionChanged, as a
    // click may emit more.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCenter(3, 1));
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.col(), 1);
    EXPECT_EQ(grid.rowSel(), 3);
    EXPECT_EQ(grid.mouseRow(), 3);
    EXPECT_EQ(grid.mouseCol(), 1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_GE(changed.count(), 1);

    // Shift keeps row and col as the anchor and moves only the opposite corner, so the clip covers
    // rows 3 to 5 by columns 1 to 2.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCenter(5, 2));
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.col(), 1);
    EXPECT_EQ(grid.rowSel(), 5);
    EXPECT_EQ(grid.colSel(), 2);
    EXPECT_EQ(grid.clip(), "r3c1\tr3c2\rr4c1\tr4c2\rr5c1\tr5c2");

    // Extending upwards: the anchor stays, the range is normalised.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCenter(2, 0));
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.rowSel(), 2);
    EXPECT_EQ(grid.selectionRange().top, 2);
    EXPECT_EQ(grid.selectionRange().right, 1);
}

TEST_F(FlexGridShown, MouseHandlersSeeTheClickedCellAndMaySelectTheWholeRow)
{
    // The list windows' habit: on mouse down and up, select the current row from column 0.
    QList<int> rowsSeen;
    // On each mouse signal the handler records the current row, then widens the selection to every
    // column of that row.
    auto wholeRow = [this, &rowsSeen] {
        rowsSeen << grid.row();
        grid.setCol(0);
        grid.setColSel(grid.cols() - 1);
    };
    QObject::connect(&grid, &FlexGrid::mouseDown, &grid, wholeRow);
    QObject::connect(&grid, &FlexGrid::mouseUp, &grid, wholeRow);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCenter(7, 2));
    // Both handlers saw row 7, so the current cell has already moved when mouseDown fires.
    EXPECT_EQ(rowsSeen, (QList<int>{7, 7}));
    EXPECT_EQ(grid.clip(), "r7c0\tr7c1\tr7c2\tr7c3");
    EXPECT_EQ(view->selectionModel()->selectedIndexes().size(), 4);
}

TEST_F(FlexGridShown, ByRowSelectsWholeRows)
{
    // In ByRow mode a click in column 2 still selects from column 0 to the last column, 3.
    grid.setSelectionMode(FlexGrid::SelectionMode::ByRow);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCenter(4, 2));
    EXPECT_EQ(grid.row(), 4);
    EXPECT_EQ(grid.col(), 0);
    EXPECT_EQ(grid.colSel(), 3);
    EXPECT_EQ(grid.clip(), "r4c0\tr4c1\tr4c2\tr4c3");

    // Rows chosen by the program are whole rows too, on screen and in the clip text.
    grid.setRow(6);
    grid.setCol(2);
    EXPECT_EQ(grid.clip(), "r6c0\tr6c1\tr6c2\tr6c3");
    EXPECT_EQ(view->selectionModel()->selectedIndexes().size(), 4);
    EXPECT_EQ(grid.textMatrix(grid.row(), grid.col()), "r6c2");
}

TEST_F(FlexGridShown, RightClickReportsWithoutMovingTheSelection)
{
    // Row 2 is current before the right click, and it stays current afterwards.
    grid.setRow(2);
    QSignalSpy right(&grid, &FlexGrid::rightClicked);
    QSignalSpy down(&grid, &FlexGrid::mouseDown);
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, cellCenter(6, 3));
    ASSERT_EQ(right.count(), 1);
    // rightClicked carries the global position. mouseDown carries the button as argument 0 and the
    // position in grid coordinates as argument 2.
    EXPECT_EQ(right.first().first().toPoint(), view->viewport()->mapToGlobal(cellCenter(6, 3)));
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down.first().at(0).value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(down.first().at(2).toPoint(), view->viewport()->mapTo(&grid, cellCenter(6, 3)));
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.mouseRow(), 6);

    // A click on the heading row reports row 0.
    QHeaderView *header = view->horizontalHeader();
    // Clicks the middle of header section 1.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2));
    EXPECT_EQ(grid.mouseRow(), 0);
    EXPECT_EQ(grid.mouseCol(), 1);
}

TEST_F(FlexGridShown, KeysAndDoubleClicksAreReported)
{
    // keyDown fires for every key with the key code first. keyPress fires only for keys that
    // produce text, so Delete gives none and G gives "g".
    QSignalSpy keys(&grid, &FlexGrid::keyDown);
    QSignalSpy typed(&grid, &FlexGrid::keyPress);
    QSignalSpy doubles(&grid, &FlexGrid::doubleClicked);
    grid.setFocus();
    QTest::keyClick(view, Qt::Key_Delete);
    QTest::keyClick(view, Qt::Key_G);
    ASSERT_EQ(keys.count(), 2);
    EXPECT_EQ(keys.first().first().toInt(), int(Qt::Key_Delete));
    ASSERT_EQ(typed.count(), 1);
    EXPECT_EQ(typed.first().first().toString(), "g");
    // The double-click also moves the current row to 2.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCenter(2, 0));
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(grid.row(), 2);
}

TEST_F(FlexGridShown, TopRowAndLeftColScroll)
{
    // topRow starts at the first data row. setTopRow(20) puts view row 19 at the top, one less
    // because of the heading.
    EXPECT_EQ(grid.topRow(), 1);
    grid.setTopRow(20);
    EXPECT_EQ(grid.topRow(), 20);
    EXPECT_EQ(view->rowAt(0), 19);
    grid.setTopRow(1);
    EXPECT_EQ(grid.topRow(), 1);

    for (int c = 0; c < 4; ++c)
        grid.setColWidth(c, 6000);   // wider than the window
    grid.setLeftCol(2);
    EXPECT_EQ(grid.leftCol(), 2);
    grid.setLeftCol(0);
    EXPECT_EQ(grid.leftCol(), 0);
}

TEST(FlexGridNames, ObjectNameIsTheDescriptionAndThePhraseTheName)
{
    FlexGrid grid;
    // The object name becomes the accessible description of both the grid and its view.
    grid.setObjectName("MSFlexGrid1");
    EXPECT_EQ(grid.accessibleDescription(), "MSFlexGrid1");
    EXPECT_EQ(viewOf(grid)->accessibleDescription(), "MSFlexGrid1");
    // The view is what takes the focus, so it is named for a person as well.
    dv::widgets::NameForPeople(&grid, "Results");
    EXPECT_EQ(grid.accessibleName(), "Results");
    EXPECT_EQ(viewOf(grid)->accessibleName(), "Results");
    EXPECT_EQ(viewOf(grid)->accessibleDescription(), "MSFlexGrid1");
}

// ---- large grids --------------------------------------------------------------------------------

TEST(FlexGridLarge, BulkFillOfTwoHundredThousandRows)
{
    FlexGrid grid;
    // redraw() reports false for the whole fill, until it is turned on again.
    grid.setRedraw(false);
    grid.setCols(10);
    // The heading row plus 200000 data rows.
    grid.setRows(200001);
    for (int r = 1; r < grid.rows(); ++r)
        for (int c = 0; c < 10; ++c)
            grid.setTextMatrix(r, c, QString::number(r * 10 + c));
    EXPECT_FALSE(grid.redraw());
    grid.setRedraw(true);
    EXPECT_EQ(viewOf(grid)->model()->rowCount(), 200000);
    EXPECT_EQ(viewOf(grid)->model()->index(199999, 9).data().toString(), "2000009");
    // Removing row 100000 moves row 100001 up, and its column 0 holds 1000010.
    EXPECT_TRUE(grid.removeItem(100000));
    EXPECT_EQ(grid.textMatrix(100000, 0), "1000010");
    // Sorting descending by value puts the largest key, 2000000 from row 200000, first.
    grid.sort(0, FlexGrid::SortMode::NumericDescending);
    EXPECT_EQ(grid.textMatrix(1, 0), "2000000");
}

/*
 * Lays out and prints a result grid, and the SQL text above it, on a print::PrintSurface,
 * measuring text in twips through that surface. SetColumnWidths derives each column's left edge
 * and width from the widest line in the column. Every printing routine then uses ColumnOnPage to
 * choose the columns shown and CellWidth to limit each cell's text. PrintQuery sets the font and
 * orientation and, for each copy, prints the titles, the SQL and PrintGrid. PrintGrid estimates
 * each row's height and starts a new page with repeated headings when the row would not fit. The
 * routines share the surface's current position and font flags.
 */
#include "main/workbench/GridPrinter.h"

#include <algorithm>

namespace dv::wb {

using print::PrintSurface;

namespace {

const QString kTimesNewRoman = QStringLiteral("Times New Roman");
constexpr double kBottomReserve = 400;   // wrapped text stops this close to the page end
constexpr double kWrapGap = 200;         // room kept free at the right of a wrapped cell
constexpr double kLastColumnMinimum = 3000;
constexpr double kSimpleGridLeft = 800;
constexpr double kSimpleTitleIndent = 400;
// Room between a column's text and the next column. Wide columns get this much more than their
// widest text, and a cut or wrapped cell stops this short of the next column, so that cells
// never run into each other.
constexpr double kCellGap = 100;
constexpr double kWideColumnExtra = 375;   // 1500 x 0.25: wide columns continue the x1.25 rule

bool HasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

QString Unified(const QString &text)
{
    QString t = text;
    // CR LF is replaced before lone CR; the reverse order would turn each CR LF into two breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Triple line breaks count as double ones.
QString PrepareCell(const QString &text)
{
    QString t = Unified(text);
    while (t.contains(QStringLiteral("\n\n\n"))) t.replace(QStringLiteral("\n\n\n"), QStringLiteral("\n\n"));
    return t;
}

double WidestLine(const PrintSurface &surface, const QString &text)
{
    if (!HasLineBreak(text)) return surface.textWidth(text);
    double widest = 0;
    // A multi-line cell is as wide as its longest line, not as its lines joined.
    for (const QString &line : Unified(text).split(QLatin1Char('\n'))) widest = std::max(widest, surface.textWidth(line));
    return widest;
}

// Longest beginning of `text` that fits `width`.
qsizetype FittingLength(const PrintSurface &surface, const QString &text, double width)
{
    qsizetype low = 0, high = text.size();
    while (low < high) {
        // Binary search on the prefix length, taking wider text for a longer prefix. Rounding mid
        // up makes low = mid always progress. The result is 0 when not even one character fits.
        const qsizetype mid = (low + high + 1) / 2;
        if (surface.textWidth(text.left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

// A column is printed when it fits the printable width, or at least kColumnRoomOnPage of it
// does (its text is then cut or wrapped at the edge); the rest would only show as cut-off
// letters at the paper's edge.
constexpr double kColumnRoomOnPage = 1000;
bool ColumnOnPage(const PrintSurface &surface, const ColumnLayout &layout, int column, double offsetX = 0)
{
    // Example with a page width of 10000: a column at 8500 is printed, since 9500 fits, though its
    // cell is cut at the edge. A column at 9200 and 3000 wide is not, since 10200 exceeds the
    // page. Callers stop at the first column that fails.
    return offsetX + layout.left[column] + std::min(layout.width[column], kColumnRoomOnPage) <= surface.pageWidth();
}

// The width a cell's text may take: its column less the gap to the next column, and no further
// than the printable width.
double CellWidth(const PrintSurface &surface, const ColumnLayout &layout, int column, double offsetX = 0)
{
    // The last column has no neighbour, so it takes the rest of the page, but at least
    // kLastColumnMinimum. Example: last column at 9000 on a 10000-wide page gives 2900, then the
    // cap below brings it to 1000.
    const double w = column + 1 < layout.count()
                         ? layout.left[column + 1] - layout.left[column] - kCellGap
                         : std::max(surface.pageWidth() - layout.left[column], kLastColumnMinimum) - kCellGap;
    return std::min(w, surface.pageWidth() - offsetX - layout.left[column]);
}

// The first line of a text, cut to the longest beginning that fits `width`.
QString FirstLineCut(const PrintSurface &surface, const QString &text, double width)
{
    const QString first = Unified(text).section(QLatin1Char('\n'), 0, 0);
    return first.left(FittingLength(surface, first, width));
}

void EmptyLines(PrintSurface &surface, int count)
{
    for (int i = 0; i < count; ++i) surface.printLine();
}

void PrintHeadingRow(PrintSurface &surface, const GridContent &grid, const ColumnLayout &layout, double offsetX = 0)
{
    // All headings print at the same y through printAt; the row then moves down one text height by
    // hand.
    const double y = surface.currentY();
    surface.setFontBold(true);
    surface.setFontUnderline(true);
    for (int c = 0; c < layout.count() && ColumnOnPage(surface, layout, c, offsetX); ++c)
        surface.printAt(offsetX + layout.left[c], y, FirstLineCut(surface, grid.cell(0, c), CellWidth(surface, layout, c, offsetX)));
    surface.setFontBold(false);
    surface.setFontUnderline(false);
    surface.setCurrentX(0);
    surface.setCurrentY(surface.currentY() + surface.textHeight());
}

void NewPageWithHeadings(PrintSurface &surface, const GridContent &grid, const ColumnLayout &layout,
                         int emptyLinesAfter)
{
    surface.newPage();
    // Used both by PrintGrid, with two empty lines after the headings, and by PrintRow, with one.
    EmptyLines(surface, 2);
    PrintHeadingRow(surface, grid, layout);
    EmptyLines(surface, emptyLinesAfter);
}

int CellLineCount(const PrintSurface &surface, const QString &text, double width)
{
    const QString t = PrepareCell(text);
    if (!HasLineBreak(t) && surface.textWidth(t) <= width) return 1;
    int lines = 0;
    // Blank lines are dropped by BuildPrintArrayFromString and count nothing. A piece wider than
    // the width less kWrapGap counts as many lines as WrapToWidth makes. The result is at least 1.
    for (const QString &piece : BuildPrintArrayFromString(t, QStringLiteral("\n")))
        lines += surface.textWidth(piece) > width - kWrapGap ? int(WrapToWidth(surface, piece, width - kWrapGap).size()) : 1;
    return std::max(lines, 1);
}

// Prints one data row; false when a cell ran onto a new page (the rest of the row is left out).
bool PrintRow(PrintSurface &surface, const GridContent &grid, int row, const ColumnLayout &layout, bool oneLine,
              bool space)
{
    // Every cell of the row starts at the same top. The lowest y any cell reached becomes the
    // row's end.
    const double top = surface.currentY();
    double lowest = top;
    for (int c = 0; c < layout.count() && ColumnOnPage(surface, layout, c); ++c) {
        const int page = surface.pageNumber();
        PrintColumn(surface, grid.cell(row, c), oneLine, layout.left[c], top, CellWidth(surface, layout, c), space);
        // A cell that moved to another page, or left y above where it started, ends the row: a
        // fresh page with headings follows and the rest of the row's cells are not printed.
        if (surface.pageNumber() != page || surface.currentY() < top) {
            NewPageWithHeadings(surface, grid, layout, 1);
            return false;
        }
        lowest = std::max(lowest, surface.currentY());
        surface.setCurrentY(top);
    }
    surface.setCurrentX(0);
    surface.setCurrentY(lowest);
    return true;
}

QString ErrorMessage(const PrintSurface &surface)
{
    return QStringLiteral("Error: 482 ") + surface.errorString();
}

} // namespace

double ColumnPrintWidth(double widestText)
{
    // Text under 200 counts as 200. Examples: 500 gives 750, 1000 gives 1250, 2000 gives 2375, and
    // 5800 is capped at 6000.
    double w = std::clamp(widestText, 200.0, 6000.0);
    if (w < 800)
        w *= 1.5;
    else if (w < 1500)
        w *= 1.25;
    else
        w = std::min(w + kWideColumnExtra, 6000.0);   // else the widest text would touch the next column
    return w;
}

ColumnLayout SetColumnWidths(const PrintSurface &surface, const GridContent &grid)
{
    ColumnLayout layout;
    // Columns past kMaxPrintColumns get no layout entry. Widths are measured in the surface's
    // current font, so callers set the font first.
    const int columns = std::min(grid.columnCount(), kMaxPrintColumns);
    for (int c = 0; c < columns; ++c) {
        double widest = 0;
        for (int r = 0; r < grid.gridRowCount(); ++r) widest = std::max(widest, WidestLine(surface, grid.cell(r, c)));
        const double w = ColumnPrintWidth(widest);
        // Each left edge is the running total, starting at 0, so total is the whole table's width.
        layout.left << layout.total;
        layout.width << w;
        layout.total += w;
    }
    return layout;
}

print::Orientation AutomaticOrientation(const ColumnLayout &layout)
{
    // A table wider than kPortraitTableWidth is turned to landscape.
    return layout.total > kPortraitTableWidth ? print::Orientation::Landscape : print::Orientation::Portrait;
}

QStringList BuildPrintArrayFromString(const QString &text, const QString &delimiter)
{
    QStringList pieces = text.split(delimiter);
    // Empty pieces are removed, so "a\n\nb" gives two pieces and blank lines disappear.
    pieces.removeAll(QString());
    return pieces;
}

QStringList WrapToWidth(const PrintSurface &surface, const QString &line, double width)
{
    QStringList out;
    QString rest = line;
    while (!rest.isEmpty() && surface.textWidth(rest) > width) {
        // At least one character is taken so the loop always advances, even when one character is
        // too wide.
        const qsizetype fits = std::max<qsizetype>(1, FittingLength(surface, rest, width));
        // Breaks at the last blank at or before the fitting length and drops that blank. A blank
        // at index 0 is not used, and a piece without a usable blank is cut at the fitting length.
        const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '), fits);
        if (blank > 0) {
            out << rest.left(blank);
            rest = rest.mid(blank + 1);
        } else {
            out << rest.left(fits);
            rest = rest.mid(fits);
        }
    }
    if (!rest.isEmpty()) out << rest;
    return out;
}

void PrintTitle(PrintSurface &surface, const QString &text, double indentX, double fontSize)
{
    // The styles are cleared afterwards but the size is kept, and an empty line follows the title.
    surface.setFontSize(fontSize);
    surface.setFontBold(true);
    surface.setFontUnderline(true);
    surface.setFontItalic(true);
    surface.setCurrentX(indentX);
    surface.printLine(text);
    surface.printLine();
    surface.setFontBold(false);
    surface.setFontUnderline(false);
    surface.setFontItalic(false);
}

void PrintText(PrintSurface &surface, const QString &text, double indentX, double fontSize, bool spaceBetweenRows)
{
    surface.setFontBold(false);
    surface.setFontUnderline(false);
    surface.setFontItalic(false);
    surface.setFontSize(fontSize);
    // The text may run to 800 twips short of the right edge.
    PrintTextWrappedWithLineFeeds(surface, text, indentX, surface.currentY(),
                                  surface.pageWidth() - indentX - 800, spaceBetweenRows);
    surface.printLine();
}

void PrintTextWrappedWithLineFeeds(PrintSurface &surface, const QString &text, double x, double y, double width,
                                   bool spaceBetweenRows)
{
    // Blank text prints nothing, not even the spacing line, and leaves y where it was.
    if (text.trimmed().isEmpty()) return;
    surface.setCurrentY(y);
    auto printLineAt = [&](const QString &line) {
        // Lines stop within kBottomReserve of the page's end. The remaining text is dropped rather
        // than carried onto a new page.
        if (surface.currentY() >= surface.pageHeight() - kBottomReserve) return false;
        surface.setCurrentX(x);
        surface.printLine(line);
        return true;
    };
    const QString t = Unified(text);
    if (!HasLineBreak(t) && surface.textWidth(t) <= width) {
        printLineAt(t);
    } else {
        bool room = true;
        for (const QString &piece : BuildPrintArrayFromString(t, QStringLiteral("\n"))) {
            const QStringList segments =
                surface.textWidth(piece) <= width ? QStringList{piece} : WrapToWidth(surface, piece, width);
            for (const QString &segment : segments)
                if (!(room = printLineAt(segment))) break;
            if (!room) break;
        }
    }
    // The spacing line is printed even when the text was cut short.
    if (spaceBetweenRows) surface.printLine();
}

void PrintColumn(PrintSurface &surface, const QString &text, bool singleLine, double x, double y, double width,
                 bool spaceBetweenRows)
{
    const QString t = PrepareCell(text);
    // A single line that fits prints as is; otherwise singleLine prints the first line cut to fit,
    // and the wrapped path prints the rest.
    if (!HasLineBreak(t) && surface.textWidth(t) <= width) {
        surface.setCurrentY(y);
        surface.setCurrentX(x);
        surface.printLine(t);
        if (spaceBetweenRows) surface.printLine();
        return;
    }
    if (singleLine) {
        const QString first = t.section(QLatin1Char('\n'), 0, 0);
        surface.setCurrentY(y);
        surface.setCurrentX(x);
        surface.printLine(first.left(FittingLength(surface, first, width)));
        if (spaceBetweenRows) surface.printLine();
        return;
    }
    PrintTextWrappedWithLineFeeds(surface, t, x, y, width, spaceBetweenRows);
    // Text made only of line breaks prints nothing in the wrapped path, so y is moved one line
    // down to keep the cell one line high.
    if (t.trimmed().isEmpty()) surface.setCurrentY(y + surface.textHeight());
}

double GetRowPrintHeight(const PrintSurface &surface, const GridContent &grid, int gridRow,
                         const ColumnLayout &layout, bool spaceBetweenRows)
{
    int lines = 1;
    // Counts every cell as if it wraps, taking the largest line count among the columns that
    // print, plus one line for the spacing.
    for (int c = 0; c < layout.count() && ColumnOnPage(surface, layout, c); ++c)
        lines = std::max(lines, CellLineCount(surface, grid.cell(gridRow, c), CellWidth(surface, layout, c)));
    if (spaceBetweenRows) ++lines;
    return lines * surface.textHeight();
}

void PrintGrid(PrintSurface &surface, const GridContent &grid, bool oneLinePerRow, bool spaceBetweenRows)
{
    // Size 8 is set before the layout so the widths are measured in the font the rows use.
    surface.setFontSize(8);
    const ColumnLayout layout = SetColumnWidths(surface, grid);
    const double lineHeight = surface.textHeight();
    PrintHeadingRow(surface, grid, layout);
    for (int r = 1; r < grid.gridRowCount(); ++r) {
        const double height = GetRowPrintHeight(surface, grid, r, layout, spaceBetweenRows);
        // One line height of slack is kept. A row taller than a whole page still moves to a new
        // page, and PrintRow deals with what overflows.
        if (height > surface.pageHeight() - surface.currentY() - lineHeight)
            NewPageWithHeadings(surface, grid, layout, 2);
        PrintRow(surface, grid, r, layout, oneLinePerRow, spaceBetweenRows);
        if (surface.hasError()) return;
    }
}

QStringList ColumnsLeftOut(PrintSurface &surface, const GridContent &grid)
{
    // The layout must match PrintGrid's, so it is measured at the same size and with the
    // orientation already chosen.
    surface.setFontSize(8);   // the table's size, as PrintGrid lays it out
    const ColumnLayout layout = SetColumnWidths(surface, grid);
    int printed = 0;
    while (printed < layout.count() && ColumnOnPage(surface, layout, printed)) ++printed;
    // A printed column that runs past the edge of the sheet is cut there.
    int whole = printed;
    while (whole > 0 && layout.left[whole - 1] + layout.width[whole - 1] - kCellGap > surface.pageWidth()) --whole;
    QStringList out;
    // Every column from the first one cut onward is listed, including those beyond
    // kMaxPrintColumns. A blank heading is named by its 1-based position, such as "Column 3".
    for (int c = whole; c < grid.columnCount(); ++c) {
        const QString heading = grid.cell(0, c).simplified();
        out << (heading.isEmpty() ? QStringLiteral("Column %1").arg(c + 1) : heading);
    }
    return out;
}

bool NothingToPrint(const GridContent &grid)
{
    // Heading cells count too, and a grid with no columns is also reported as empty.
    for (int row = 0; row < grid.gridRowCount(); ++row)
        for (int column = 0; column < grid.columnCount(); ++column)
            if (!grid.cell(row, column).trimmed().isEmpty())
                return false;
    return true;
}

QString ColumnsLeftOutMessage(const QStringList &headings)
{
    // An empty list gives an empty message, which means there is nothing to report.
    if (headings.isEmpty()) return QString();
    return QStringLiteral("%1 column(s) did not fit the page and were not printed whole: ").arg(headings.size()) +
           headings.join(QStringLiteral(", "));
}

QString PrintQuery(PrintSurface &surface, const QString &sql, const GridContent &grid,
                   const PrintPreferences &preferences, QStringList *columnsLeftOut)
{
    surface.setFont(print::PrintFont{kTimesNewRoman, 8});
    switch (preferences.orientation) {
    case OrientationMode::Automatic:
        // A layout is computed only to choose the orientation, before anything is printed, so page
        // widths later reflect the choice.
        surface.setOrientation(AutomaticOrientation(SetColumnWidths(surface, grid)));
        break;
    case OrientationMode::Portrait:
        surface.setOrientation(print::Orientation::Portrait);
        break;
    case OrientationMode::Landscape:
        surface.setOrientation(print::Orientation::Landscape);
        break;
    }
    // Each copy after the first starts on a new page, and the copies stop at the first surface
    // error.
    for (int copy = 0; copy < surface.copies() && !surface.hasError(); ++copy) {
        if (copy > 0) surface.newPage();
        PrintTitle(surface, QStringLiteral("SQL Query"), 0, 10);
        PrintText(surface, sql, 200, 8, preferences.spaceBetweenRows);
        PrintTitle(surface, QStringLiteral("Query Results"), 0, 8);
        PrintGrid(surface, grid, preferences.oneLinePerRow, preferences.spaceBetweenRows);
    }
    // Computed after printing, with the final font and orientation.
    if (columnsLeftOut) *columnsLeftOut = ColumnsLeftOut(surface, grid);
    return surface.endDoc() ? QString() : ErrorMessage(surface);
}

QString PrintSimpleGrid(PrintSurface &surface, const GridContent &grid)
{
    surface.setFont(print::PrintFont{kTimesNewRoman, 8});
    // Measured once in the 8-point font, before the 10-point titles, and reused for every copy and
    // page.
    const ColumnLayout layout = SetColumnWidths(surface, grid);
    for (int copy = 0; copy < surface.copies() && !surface.hasError(); ++copy) {
        if (copy > 0) surface.newPage();
        PrintTitle(surface, QStringLiteral("SQL Query"), kSimpleTitleIndent, 10);
        PrintTitle(surface, QStringLiteral("Query Results"), kSimpleTitleIndent, 10);
        surface.setFontSize(8);
        PrintHeadingRow(surface, grid, layout, kSimpleGridLeft);
        int onPage = 0;
        for (int r = 1; r < grid.gridRowCount() && !surface.hasError(); ++r) {
            // A new page after 80 rows, or earlier when the page is full.
            if (onPage == kSimplePrintRowsPerPage ||
                surface.currentY() + surface.textHeight() > surface.pageHeight()) {
                surface.newPage();
                PrintHeadingRow(surface, grid, layout, kSimpleGridLeft);
                onPage = 0;
            }
            const double y = surface.currentY();
            // Columns are shifted right by kSimpleGridLeft, and each cell shows only its first
            // line, cut to fit.
            for (int c = 0; c < layout.count() && ColumnOnPage(surface, layout, c, kSimpleGridLeft); ++c)
                surface.printAt(kSimpleGridLeft + layout.left[c], y,
                                FirstLineCut(surface, grid.cell(r, c), CellWidth(surface, layout, c, kSimpleGridLeft)));
            surface.setCurrentX(0);
            surface.setCurrentY(y + surface.textHeight());
            ++onPage;
        }
    }
    return surface.endDoc() ? QString() : ErrorMessage(surface);
}

} // namespace dv::wb

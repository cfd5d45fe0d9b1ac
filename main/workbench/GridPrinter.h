// Printing a query and its result grid on a print surface: the SQL under a title, then the grid
// as a table whose column widths follow the printed text, with page breaks that repeat the
// heading row. All measures are twips, text widths those of the surface's current font.
#pragma once

#include "main/workbench/GridContent.h"
#include "platform/print/PrintSurface.h"

namespace dv::wb {

inline constexpr int kMaxPrintColumns = 51;           // grid columns 0..50
inline constexpr double kPortraitTableWidth = 11440;  // 8.5 inches less 800 twips
inline constexpr int kSimplePrintRowsPerPage = 80;

enum class OrientationMode { Automatic, Portrait, Landscape };

// The Printing Preferences menu; they last for the run.
struct PrintPreferences {
    OrientationMode orientation = OrientationMode::Automatic;
    bool oneLinePerRow = true;
    bool spaceBetweenRows = false;
};

struct ColumnLayout {
    QList<double> left;    // per printed column
    QList<double> width;
    double total = 0;
    int count() const { return int(left.size()); }
};

// Printed width of a column whose widest text is `widestText`: 200..6000, x1.5 below 800,
// else x1.25 below 1500.
double ColumnPrintWidth(double widestText);
// Layout of columns 0..50, measured over every grid row with the surface's current font.
ColumnLayout SetColumnWidths(const print::PrintSurface &surface, const GridContent &grid);
// Portrait or landscape for a table as wide as `layout`.
print::Orientation AutomaticOrientation(const ColumnLayout &layout);

// The pieces of a text between delimiters; empty pieces are dropped.
QStringList BuildPrintArrayFromString(const QString &text, const QString &delimiter);
// A line cut into pieces no wider than `width`: at the last blank before the width is exceeded,
// else at the character that exceeds it.
QStringList WrapToWidth(const print::PrintSurface &surface, const QString &line, double width);

void PrintTitle(print::PrintSurface &surface, const QString &text, double indentX, double fontSize);
void PrintText(print::PrintSurface &surface, const QString &text, double indentX, double fontSize,
               bool spaceBetweenRows);
void PrintTextWrappedWithLineFeeds(print::PrintSurface &surface, const QString &text, double x, double y,
                                   double width, bool spaceBetweenRows);
void PrintColumn(print::PrintSurface &surface, const QString &text, bool singleLine, double x, double y,
                 double width, bool spaceBetweenRows);
// Height one data row (1-based grid row) takes when printed.
double GetRowPrintHeight(const print::PrintSurface &surface, const GridContent &grid, int gridRow,
                         const ColumnLayout &layout, bool spaceBetweenRows);
// The table: heading row, then every data row; new pages repeat the heading row.
void PrintGrid(print::PrintSurface &surface, const GridContent &grid, bool oneLinePerRow, bool spaceBetweenRows);

// Headings of the grid columns the printed table does not show whole ("Column n" for a column
// without one): a column cut at the edge of the sheet, every column after it that does not fit
// the printable width of the surface's current orientation, and every column after column 50.
QStringList ColumnsLeftOut(print::PrintSurface &surface, const GridContent &grid);
// What to tell the user about those columns ("" when none was left out).
QString ColumnsLeftOutMessage(const QStringList &headings);

// True when no cell of the grid (headings included) holds any text: there is nothing to print.
bool NothingToPrint(const GridContent &grid);
inline constexpr const char *kNothingToPrintMessage =
    "There is nothing to print: the result grid is empty. Run a query first.";

// File > Print: orientation, "SQL Query" with the SQL text, "Query Results" with the grid, end of
// the job. Returns "" or the message to show ("Error: " + number + " " + description).
// `columnsLeftOut`, when given, receives ColumnsLeftOut of the printed grid.
QString PrintQuery(print::PrintSurface &surface, const QString &sql, const GridContent &grid,
                   const PrintPreferences &preferences, QStringList *columnsLeftOut = nullptr);
// The Databases dialog's print: one line per row, columns from 800 twips, the headings repeated
// on every page. Returns "" or the message to show.
QString PrintSimpleGrid(print::PrintSurface &surface, const GridContent &grid);

} // namespace dv::wb

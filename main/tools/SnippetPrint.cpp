/*
 * Prints the snippet grid and the edit dialog's form image on a print surface, in twips. For the
 * grid, LayOutColumns measures every cell in the 8-point font set just before it and places the
 * visible columns side by side. PrintSnippetGrid turns the page to landscape when those columns
 * are wider than the page less an inch, then has PrintGridOnce write the title, the heading row
 * and the data rows through PrintRow for each copy. For the form image, each control's dialog
 * coordinates are scaled onto the page below the title. Both copy loops stop at the first surface
 * error, and Outcome turns endDoc's result into an empty string or a message.
 */
#include "main/tools/SnippetPrint.h"

#include "main/workbench/GridPrinter.h"

#include <algorithm>

namespace dv::tools {

using print::PrintSurface;

namespace {

const QString kTimesNewRoman = QStringLiteral("Times New Roman");
constexpr double kPrintMargin = 1440;      // columns starting beyond width - 1 inch are left out
constexpr double kPageEndReserve = 1000;   // a new page once a row ends this close to the bottom

struct VisibleColumn {
    int column = 0;
    double left = 0, width = 0;
};

// One line of a cell: its line breaks become blanks, so each entry keeps one printed line.
QString OneLine(const QString &text)
{
    // CR LF is replaced before lone CR and LF so that a pair becomes one blank: "a\r\nb" gives "a
    // b", not "a  b".
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

// Columns the grid shows (width >= 1), laid side by side from 0, measured in the surface's
// current font over every row.
QList<VisibleColumn> LayOutColumns(const PrintSurface &surface, const wb::GridContent &grid)
{
    QList<VisibleColumn> columns;
    double left = 0;
    for (int c = 0; c < grid.columnCount(); ++c) {
        // A column with no stored width defaults to 1 and is printed; only a width of 0 or less
        // hides it.
        if (grid.widths.value(c, 1) < 1)
            continue;
        double widest = 0;
        for (int r = 0; r < grid.gridRowCount(); ++r)
            widest = std::max(widest, surface.textWidth(OneLine(grid.cell(r, c))));
        const double width = wb::ColumnPrintWidth(widest);
        columns.append({c, left, width});
        left += width;
    }
    return columns;
}

// Prints one grid row at the current line, each cell cut to its column (the last column may
// run to the page's edge), and ends the line.
void PrintRow(PrintSurface &surface, const wb::GridContent &grid, int row, const QList<VisibleColumn> &columns)
{
    const double y = surface.currentY();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const VisibleColumn &col = columns.at(i);
        // Lefts only grow, so once one column starts past the limit, every later one does too.
        if (col.left > surface.pageWidth() - kPrintMargin)
            break;
        const bool last = i + 1 == columns.size() || columns.at(i + 1).left > surface.pageWidth() - kPrintMargin;
        // With page width 12240 the limit is 10800; for columns at 0, 5000 and 11000, the one at
        // 5000 is last and gets 12240 - 5000 = 7240 twips of room.
        const double room = last ? surface.pageWidth() - col.left : col.width;
        const QString text = OneLine(grid.cell(row, col.column));
        if (text.isEmpty())
            continue;
        const QStringList pieces = wb::WrapToWidth(surface, text, std::max(room, 1.0));
        // Only the first wrapped piece is printed, which cuts the cell to its room instead of
        // adding lines.
        surface.printAt(col.left, y, pieces.value(0));
    }
    surface.setCurrentX(0);
    // The line advances one text height from the row's starting y, whatever printAt did to the
    // current position.
    surface.setCurrentY(y + surface.textHeight());
}

void PrintGridOnce(PrintSurface &surface, const QString &title, const wb::GridContent &grid,
                   const QList<VisibleColumn> &columns)
{
    surface.setFont(print::PrintFont{kTimesNewRoman, 10});
    surface.printLine();
    surface.setFontBold(true);
    surface.setFontUnderline(true);
    surface.setFontItalic(true);
    surface.setCurrentX(0);
    surface.printLine(title);
    surface.setFontItalic(false);
    surface.printLine();

    // Data rows print at 8 points, the same size LayOutColumns measured with, so the widths fit
    // the printed text.
    surface.setFontSize(8);
    surface.setFontBold(true);
    surface.setFontUnderline(true);
    PrintRow(surface, grid, 0, columns);
    surface.setFontBold(false);
    surface.setFontUnderline(false);
    surface.printLine();

    for (int r = 1; r < grid.gridRowCount() && !surface.hasError(); ++r) {
        PrintRow(surface, grid, r, columns);
        // A new page starts once a row ends within 1000 twips of the bottom, and two blank lines
        // open it.
        if (surface.currentY() > surface.pageHeight() - kPageEndReserve) {
            surface.newPage();
            surface.printLine();
            surface.printLine();
        }
    }
}

QString Outcome(PrintSurface &surface)
{
    // An empty string means success; otherwise the surface's error text follows the fixed prefix.
    return surface.endDoc() ? QString() : QStringLiteral("Error: 482 ") + surface.errorString();
}

} // namespace

QString PrintSnippetGrid(PrintSurface &surface, const QString &title, const wb::GridContent &grid)
{
    surface.setFontSize(8);
    const QList<VisibleColumn> columns = LayOutColumns(surface, grid);
    const double total = columns.isEmpty() ? 0 : columns.last().left + columns.last().width;

    const print::Orientation saved = surface.orientation();
    // Portrait is set first so that the width check uses the portrait page width.
    surface.setOrientation(print::Orientation::Portrait);
    if (total > surface.pageWidth() - kPrintMargin)
        surface.setOrientation(print::Orientation::Landscape);

    for (int copy = 0; copy < surface.copies() && !surface.hasError(); ++copy) {
        // Each copy after the first begins on its own page.
        if (copy > 0)
            surface.newPage();
        PrintGridOnce(surface, title, grid, columns);
    }
    const QString outcome = Outcome(surface);
    // The caller's orientation comes back only after endDoc has finished the document.
    surface.setOrientation(saved);
    return outcome;
}

namespace {

void PrintTextBoxImage(PrintSurface &surface, const FormImageControl &box, const QList<FormImageControl> &controls,
                       double left, double top)
{
    // "txtName" gives "lblName": the box's first three characters are swapped for "lbl".
    const QString labelName = QStringLiteral("lbl") + box.name.mid(3);
    const auto label = std::find_if(controls.begin(), controls.end(), [&](const FormImageControl &c) {
        return c.kind == FormImageControl::Kind::Label && c.name == labelName;
    });
    if (label != controls.end()) {
        const QString caption = label->text + QLatin1Char(':');
        // The caption ends 200 twips left of the box, clamped at the page's left edge.
        surface.printAt(std::max(0.0, left - 200 - surface.textWidth(caption)), top, caption);
    }
    // The text wraps at the page width less the box's left and 800 twips.
    wb::PrintTextWrappedWithLineFeeds(surface, box.text, left, top, surface.pageWidth() - left - 800, false);
}

void PrintFormImageOnce(PrintSurface &surface, const QString &title, double dialogWidth, double dialogHeight,
                        const QList<FormImageControl> &controls)
{
    surface.setCurrentX(700);
    surface.setCurrentY(600);
    surface.setFontSize(14);
    surface.setFontUnderline(true);
    surface.setFontItalic(true);
    surface.printLine(title);
    surface.setFontSize(9);
    surface.setFontUnderline(false);
    surface.setFontItalic(false);
    for (int i = 0; i < 3; ++i)
        surface.printLine();

    const double bodyTop = surface.currentY();
    // A 6000-twip dialog on a 12000-twip page gives scale 2, so a control at left 1000 prints at
    // 2000; a zero dialog size keeps scale 1.
    const double scaleX = dialogWidth > 0 ? surface.pageWidth() / dialogWidth : 1;
    // The vertical scale stretches the dialog over the page height left below the title.
    const double scaleY = dialogHeight > 0 ? (surface.pageHeight() - bodyTop) / dialogHeight : 1;
    for (const FormImageControl &control : controls) {
        const double top = control.top * scaleY + bodyTop;
        const double left = control.left * scaleX;
        switch (control.kind) {
        case FormImageControl::Kind::TextBox:
            PrintTextBoxImage(surface, control, controls, left, top);
            break;
        case FormImageControl::Kind::ComboBox:
            surface.printAt(left, top, control.text);
            break;
        case FormImageControl::Kind::CheckBox: {
            // States 1 and 2 both print an X; state 0 prints only the caption.
            if (control.value == 1 || control.value == 2)
                surface.printAt(left, top, QStringLiteral("X"));
            const QString caption = control.text + QLatin1Char(':');
            surface.printAt(std::max(0.0, left - 200 - surface.textWidth(caption)), top, caption);
            break;
        }
        case FormImageControl::Kind::Label:
            break;   // printed beside its text box
        }
    }
    surface.printLine();
}

} // namespace

QString PrintFormImage(PrintSurface &surface, const QString &title, double dialogWidth, double dialogHeight,
                       const QList<FormImageControl> &controls)
{
    for (int copy = 0; copy < surface.copies() && !surface.hasError(); ++copy) {
        if (copy > 0)
            surface.newPage();
        PrintFormImageOnce(surface, title, dialogWidth, dialogHeight, controls);
    }
    return Outcome(surface);
}

} // namespace dv::tools

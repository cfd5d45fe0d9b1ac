// FlexGrid: a text grid with a fixed heading row, addressed the way the grid algorithms
// of the programs are written: a text matrix indexed from row 0 (the fixed rows come
// first), column widths in twips, a current cell (row, col) plus the opposite corner of the
// selection (rowSel, colSel), clip text (TAB between cells, CR between rows), sorting and
// row removal. Cells live in one flat vector of strings, so hundreds of thousands of rows
// stay cheap.
//
// Display: when there is at least one fixed row, grid row 0 is shown as the column header
// (it stays in view while scrolling and its section edges resize the columns); further
// fixed rows and fixed columns are drawn in the header colour but scroll with the data.
//
// Clip text and cells holding TAB or CR: clip() writes a TAB inside a cell as one blank and
// a CR (or CR LF) inside a cell as LF, so the TAB/CR structure always has the selection's
// shape and multi-line cells keep their line breaks (as LF). setClip() splits rows at CR
// and cells at TAB only; an LF is cell text.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace dv::widgets {

class FlexGridModel;
class FlexGridView;

class FlexGrid : public QWidget {
    Q_OBJECT
public:
    enum class SelectionMode { Free, ByRow };
    // Sort orders of the grid's sort: generic guesses number or text per pair of cells.
    enum class SortMode {
        GenericAscending,
        GenericDescending,
        NumericAscending,
        NumericDescending,
        StringNoCaseAscending,
        StringNoCaseDescending,
        StringAscending,
        StringDescending,
    };
    struct Range {
        int top = 0, left = 0, bottom = 0, right = 0;   // inclusive, top <= bottom, left <= right
    };

    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    // Shape. Rows and columns keep their text when the grid grows or shrinks.
    int rows() const;
    void setRows(int n);
    int cols() const;
    void setCols(int n);
    int fixedRows() const;
    void setFixedRows(int n);    // clamped to rows()
    int fixedCols() const;
    void setFixedCols(int n);    // clamped to cols()

    // Text matrix; out-of-range reads give "", out-of-range writes are ignored.
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    // Text of the current cell.
    QString text() const { return textMatrix(row(), col()); }
    void setText(const QString &text) { setTextMatrix(row(), col(), text); }
    // Empties every cell; rows, columns and widths stay.
    void clear();

    // Appends a row (or inserts it before `index`), cells taken from TAB-separated text.
    void addItem(const QString &tabSeparatedCells = QString(), int index = -1);
    // Removes one row. False (nothing changes) for a fixed row or a row out of range.
    bool removeItem(int row);

    // Column widths in twips. A width of 0 hides the column.
    int colWidth(int col) const;
    void setColWidth(int col, int twips);
    // Height of a row in twips (the header's height for row 0 when it is shown as header).
    int rowHeight(int row) const;
    // Width of `text` in twips in the grid's font (widest line for multi-line text).
    int textWidth(const QString &text) const;
    // Conversions at the grid's screen resolution.
    int toPixels(double twips) const;
    int toTwips(double pixels) const;

    // Current cell and selection. Setting row or col collapses the selection to the
    // current cell; rowSel/colSel then extend it.
    int row() const;
    void setRow(int row);
    int col() const;
    void setCol(int col);
    int rowSel() const;
    void setRowSel(int row);
    int colSel() const;
    void setColSel(int col);
    // Normalised selection; in ByRow mode it always spans every column.
    Range selectionRange() const;
    void setSelectionMode(SelectionMode mode);
    SelectionMode selectionMode() const;

    // Scrolling: first visible data row and first visible column.
    int topRow() const;
    void setTopRow(int row);
    int leftCol() const;
    void setLeftCol(int col);
    // Row and column under the mouse at the last mouse event (-1 outside the cells).
    int mouseRow() const { return m_mouseRow; }
    int mouseCol() const { return m_mouseCol; }

    // Clip text over the selection range (see the header comment).
    QString clip() const;
    void setClip(const QString &text);

    // Sorts the non-fixed rows by the text of column `col`. Stable.
    void sort(int col, SortMode mode = SortMode::GenericAscending);

    // While off, changes are not drawn; turning it on redraws once. For bulk fills.
    void setRedraw(bool on);
    bool redraw() const;

    void setUserResizableColumns(bool on);

signals:
    void clicked();
    void doubleClicked();
    // Position in pixels relative to the grid widget.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void rightClicked(QPoint globalPos);
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void keyPress(const QString &text);
    // Current cell or selection range changed (by the user or by the program).
    void selectionChanged();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class FlexGridView;
    void syncSelectionToView();
    void takeSelectionFromView();
    void applyColumnWidths();
    void applyHeaderVisibility();
    void updateRowHeight();
    void noteMouse(QPoint viewportPos, bool inHeader);
    void emitIfSelectionChanged();
    void clampSelection();
    int headerRows() const;   // 1 when row 0 is shown as the header
    int viewRowOf(int gridRow) const { return gridRow - headerRows(); }

    FlexGridModel *m_model = nullptr;
    FlexGridView *m_view = nullptr;
    QList<int> m_colTwips;   // per column; -1 = default width
    int m_row = 0, m_col = 0, m_rowSel = 0, m_colSel = 0;
    int m_lastRow = -1, m_lastCol = -1, m_lastRowSel = -1, m_lastColSel = -1;
    int m_mouseRow = -1, m_mouseCol = -1;
    SelectionMode m_selectionMode = SelectionMode::Free;
    bool m_syncing = false;
};

} // namespace dv::widgets

/*
 * Presents a QTableView over a FlexGridModel as a grid addressed by grid row and column. The
 * model's header rows show in the horizontal header, so a view row is the grid row minus
 * headerRows(). The current cell and the selection corner live in m_row, m_col, m_rowSel and
 * m_colSel. Setters clamp them and push them to the view through syncSelectionToView, user changes
 * come back through takeSelectionFromView, and m_syncing keeps these two from feeding each other.
 * Column widths are stored in twips, where -1 means the default and 0 means hidden, and are
 * converted at the logical DPI. View and header input is re-emitted as the grid's signals.
 */
#include "platform/widgets/FlexGrid.h"

#include "platform/widgets/FlexGridModel.h"
#include "platform/widgets/Twips.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace dv::widgets {

namespace {
// Width of a column never given one: at 1440 twips per inch, 960 twips is 64 pixels at 96 DPI.
constexpr int kDefaultColTwips = 960;
}

// The table view inside the grid: forwards mouse and key events as the grid's own events.
class FlexGridView : public QTableView {
public:
    explicit FlexGridView(FlexGrid *owner) : QTableView(owner), m_owner(owner) {}
    // Exposes the protected updateGeometries so that the scroll bar ranges fit the current
    // contents before setTopRow and setLeftCol set a value.
    void refreshGeometries() { updateGeometries(); }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // noteMouse takes viewport coordinates, while the signals get the position mapped into the
        // grid widget.
        m_owner->noteMouse(event->position().toPoint(), false);
        const QPoint pos = viewport()->mapTo(m_owner, event->position().toPoint());
        // The base handler is not called for a right press, so the current cell and the selection
        // stay as they were.
        if (event->button() == Qt::RightButton) {
            // A right click opens a menu over the current selection; it does not move it.
            emit m_owner->mouseDown(event->button(), event->modifiers(), pos);
            emit m_owner->rightClicked(event->globalPosition().toPoint());
            event->accept();
            return;
        }
        // Handlers see the cell the press has just made current.
        QTableView::mousePressEvent(event);
        emit m_owner->mouseDown(event->button(), event->modifiers(), pos);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A right release also skips the base handler, matching the press. clicked follows
        // mouseUp, and only for the left button.
        if (event->button() != Qt::RightButton)
            QTableView::mouseReleaseEvent(event);
        m_owner->noteMouse(event->position().toPoint(), false);
        const QPoint pos = viewport()->mapTo(m_owner, event->position().toPoint());
        emit m_owner->mouseUp(event->button(), event->modifiers(), pos);
        if (event->button() == Qt::LeftButton)
            emit m_owner->clicked();
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // The base handler runs first, so the selection is already updated when doubleClicked is
        // emitted.
        QTableView::mouseDoubleClickEvent(event);
        if (event->button() == Qt::LeftButton)
            emit m_owner->doubleClicked();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // keyDown fires for every key and keyPress only for printable text, both before the view
        // moves the current cell.
        emit m_owner->keyDown(event->key(), event->modifiers());
        const QString text = event->text();
        if (!text.isEmpty() && text.at(0).isPrint())
            emit m_owner->keyPress(text);
        QTableView::keyPressEvent(event);
    }

private:
    FlexGrid *m_owner;
};

FlexGrid::FlexGrid(QWidget *parent) : QWidget(parent)
{
    m_model = new FlexGridModel(this);
    m_view = new FlexGridView(this);
    m_view->setModel(m_model);
    m_view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Cells are never edited in place; the program writes them through setTextMatrix or setClip.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->setTextElideMode(Qt::ElideNone);   // a narrow cell cuts its text, as grids do
    // Tab leaves the grid instead of moving between cells.
    m_view->setTabKeyNavigation(false);
    // Scrolling per item makes each scroll bar value a row or column index, which topRow,
    // setTopRow and setLeftCol rely on.
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    m_view->verticalHeader()->hide();
    // Rows have a fixed height, taken from the default section size that updateRowHeight sets.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView *header = m_view->horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // A minimum of 1 pixel lets very narrow widths from setColWidth apply without being raised.
    header->setMinimumSectionSize(1);
    // Header mouse events reach eventFilter, which reports them like clicks in the cells.
    header->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);

    // One entry per model column, all at the default width.
    m_colTwips = QList<int>(m_model->cols(), -1);
    // Only widths the user drags are recorded. While applyColumnWidths runs, m_syncing is set, so
    // converting back from pixels cannot drift the stored twips.
    connect(header, &QHeaderView::sectionResized, this, [this](int col, int, int newSize) {
        if (m_syncing || col < 0 || col >= m_colTwips.size())
            return;
        // Zero is stored as 0, which means hidden, instead of being converted.
        m_colTwips[col] = newSize == 0 ? 0 : toTwips(newSize);
    });
    // After any reset, including the one at the end of bulk mode, header visibility, widths and
    // selection are applied again.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyHeaderVisibility();
        applyColumnWidths();
        syncSelectionToView();
    });
    // Changes the grid itself made in the view are not read back.
    auto fromView = [this] {
        if (!m_syncing)
            takeSelectionFromView();
    };
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, fromView);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, fromView);
    // The object name is for tools that look the grid up; what a person hears is set by the
    // window that shows the grid (NameForPeople), on this widget and its view alike.
    connect(this, &QObject::objectNameChanged, this, [this](const QString &name) {
        setAccessibleDescription(name);
        m_view->setAccessibleDescription(name);
    });

    // Setting the last values equal to the start values stops the first comparison from emitting
    // selectionChanged for the initial state.
    updateRowHeight();
    applyHeaderVisibility();
    applyColumnWidths();
    m_lastRow = m_row;
    m_lastCol = m_col;
    m_lastRowSel = m_rowSel;
    m_lastColSel = m_colSel;
}

FlexGrid::~FlexGrid() = default;

int FlexGrid::headerRows() const
{
    return m_model->headerRows();
}

// ---- shape -------------------------------------------------------------------------

int FlexGrid::rows() const { return m_model->rows(); }
int FlexGrid::cols() const { return m_model->cols(); }
int FlexGrid::fixedRows() const { return m_model->fixedRows(); }
int FlexGrid::fixedCols() const { return m_model->fixedCols(); }

void FlexGrid::setRows(int n)
{
    m_model->setRowCount(n);
    // Clamping keeps both corners inside the new size, and a grid without rows keeps row 0.
    clampSelection();
    syncSelectionToView();
}

void FlexGrid::setCols(int n)
{
    // Negative counts become 0. m_colTwips grows before the model does, so a reset raised by the
    // model already finds a default entry for each new column.
    n = std::max(n, 0);
    m_colTwips.resize(n, -1);
    m_model->setColCount(n);
    applyColumnWidths();
    clampSelection();
    syncSelectionToView();
}

void FlexGrid::setFixedRows(int n)
{
    m_model->setFixedRows(n);
    syncSelectionToView();
}

void FlexGrid::setFixedCols(int n)
{
    m_model->setFixedCols(n);
}

// ---- text ----------------------------------------------------------------------------

QString FlexGrid::textMatrix(int row, int col) const
{
    return m_model->cell(row, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    m_model->setCell(row, col, text);
}

void FlexGrid::clear()
{
    m_model->clearCells();
}

void FlexGrid::addItem(const QString &tabSeparatedCells, int index)
{
    // An out-of-range index appends the row.
    if (index < 0 || index > rows())
        index = rows();
    // "a\tb" gives the cells "a" and "b", and an empty string gives one empty cell.
    m_model->insertGridRow(index, tabSeparatedCells.split(QLatin1Char('\t')));
    syncSelectionToView();
}

bool FlexGrid::removeItem(int row)
{
    // Fixed rows and rows out of range are not removed, and the call returns false.
    if (row < fixedRows() || row >= rows())
        return false;
    m_model->removeGridRow(row);
    clampSelection();
    syncSelectionToView();
    return true;
}

// ---- geometry in twips ------------------------------------------------------------------

int FlexGrid::toPixels(double twips) const
{
    return twipsToPixels(twips, logicalDpiX());
}

int FlexGrid::toTwips(double pixels) const
{
    return pixelsToTwips(pixels, logicalDpiX());
}

int FlexGrid::colWidth(int col) const
{
    if (col < 0 || col >= m_colTwips.size())
        return 0;
    // -1 reads as the default width and 0 as hidden.
    return m_colTwips[col] < 0 ? kDefaultColTwips : m_colTwips[col];
}

void FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= m_colTwips.size())
        return;
    // Negative widths become 0, which hides the column.
    m_colTwips[col] = std::max(twips, 0);
    applyColumnWidths();
}

void FlexGrid::applyColumnWidths()
{
    // The previous flag is restored rather than cleared, so a call made during a sync keeps
    // m_syncing set for its caller.
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    for (int c = 0; c < m_colTwips.size() && c < m_model->cols(); ++c) {
        const int twips = colWidth(c);
        // A zero width hides the column instead of sizing it, and a positive width is kept at 1
        // pixel at least so that it stays visible.
        m_view->setColumnHidden(c, twips == 0);
        if (twips > 0)
            m_view->setColumnWidth(c, std::max(toPixels(twips), 1));
    }
    m_syncing = wasSyncing;
}

int FlexGrid::rowHeight(int row) const
{
    if (row < 0 || row >= rows())
        return 0;
    // Header rows report the header's height, or its size hint while it is hidden.
    if (row < headerRows()) {
        const QHeaderView *header = m_view->horizontalHeader();
        return toTwips(header->isVisible() ? header->height() : header->sizeHint().height());
    }
    return toTwips(m_view->rowHeight(viewRowOf(row)));
}

// Measures the widest line in the view's font, with CR LF and lone CR taken as line breaks, and
// returns it in twips.
int FlexGrid::textWidth(const QString &text) const
{
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QFontMetricsF metrics(m_view->font());
    qreal widest = 0;
    for (const QString &line : normal.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return toTwips(widest);
}

void FlexGrid::updateRowHeight()
{
    // Font height plus 6 pixels of padding becomes every row's height.
    const int height = QFontMetrics(m_view->font()).height() + 6;
    m_view->verticalHeader()->setMinimumSectionSize(1);
    m_view->verticalHeader()->setDefaultSectionSize(height);
}

void FlexGrid::applyHeaderVisibility()
{
    m_view->horizontalHeader()->setVisible(headerRows() > 0);
}

void FlexGrid::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateRowHeight();
    QWidget::changeEvent(event);
}

// ---- current cell and selection --------------------------------------------------------

int FlexGrid::row() const { return m_row; }
int FlexGrid::col() const { return m_col; }
int FlexGrid::rowSel() const { return m_rowSel; }
int FlexGrid::colSel() const { return m_colSel; }

void FlexGrid::setRow(int row)
{
    // Making a row current collapses the selection onto the current cell: both corners become
    // (row, m_col).
    m_row = m_rowSel = std::clamp(row, 0, std::max(rows() - 1, 0));
    m_colSel = m_col;
    syncSelectionToView();
}

void FlexGrid::setCol(int col)
{
    m_col = m_colSel = std::clamp(col, 0, std::max(cols() - 1, 0));
    m_rowSel = m_row;
    syncSelectionToView();
}

void FlexGrid::setRowSel(int row)
{
    // Moves only the selection corner and keeps the current cell as the anchor.
    m_rowSel = std::clamp(row, 0, std::max(rows() - 1, 0));
    syncSelectionToView();
}

void FlexGrid::setColSel(int col)
{
    m_colSel = std::clamp(col, 0, std::max(cols() - 1, 0));
    syncSelectionToView();
}

FlexGrid::Range FlexGrid::selectionRange() const
{
    // The corners are normalised, so top is never below bottom, whichever corner is the anchor.
    Range range{std::min(m_row, m_rowSel), std::min(m_col, m_colSel),
                std::max(m_row, m_rowSel), std::max(m_col, m_colSel)};
    if (m_selectionMode == SelectionMode::ByRow && cols() > 0) {
        // Whole rows are selected, whatever column the program made current.
        range.left = 0;
        range.right = cols() - 1;
    }
    return range;
}

void FlexGrid::setSelectionMode(SelectionMode mode)
{
    m_selectionMode = mode;
    m_view->setSelectionBehavior(mode == SelectionMode::ByRow ? QAbstractItemView::SelectRows
                                                              : QAbstractItemView::SelectItems);
    syncSelectionToView();
}

FlexGrid::SelectionMode FlexGrid::selectionMode() const
{
    return m_selectionMode;
}

void FlexGrid::clampSelection()
{
    const int lastRow = std::max(rows() - 1, 0);
    const int lastCol = std::max(cols() - 1, 0);
    m_row = std::clamp(m_row, 0, lastRow);
    m_rowSel = std::clamp(m_rowSel, 0, lastRow);
    m_col = std::clamp(m_col, 0, lastCol);
    m_colSel = std::clamp(m_colSel, 0, lastCol);
}

void FlexGrid::syncSelectionToView()
{
    // Bulk mode skips the view, and the reset at endBulk brings the selection up to date.
    if (m_model->inBulk())
        return;
    m_syncing = true;
    QItemSelectionModel *selection = m_view->selectionModel();
    const int hr = headerRows();
    const Range range = selectionRange();
    // Header rows cannot be selected in the view. A range starting in the header starts at view
    // row 0, and a range wholly inside it (bottom < 0) clears the selection.
    const int top = std::max(range.top - hr, 0);
    const int bottom = range.bottom - hr;
    const int viewRows = m_model->rowCount();
    if (cols() == 0 || viewRows == 0 || bottom < 0) {
        selection->clear();
    } else {
        // The current index is set with NoUpdate so that it leaves the selection alone, and
        // ClearAndSelect then replaces the whole selection with the range.
        const int anchorRow = std::clamp(m_row - hr, 0, viewRows - 1);
        selection->setCurrentIndex(m_model->index(anchorRow, m_col), QItemSelectionModel::NoUpdate);
        const QItemSelection cells(m_model->index(top, range.left),
                                   m_model->index(std::min(bottom, viewRows - 1), range.right));
        selection->select(cells, QItemSelectionModel::ClearAndSelect);
    }
    // The flag is cleared before the signal, so handlers that change the grid are synced again.
    m_syncing = false;
    emitIfSelectionChanged();
}

void FlexGrid::takeSelectionFromView()
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return;
    const int hr = headerRows();
    // Takes the bounding box of all selected ranges, which with ContiguousSelection is normally
    // one range.
    int top = current.row(), bottom = current.row(), left = current.column(), right = current.column();
    bool any = false;
    for (const QItemSelectionRange &part : m_view->selectionModel()->selection()) {
        top = any ? std::min(top, part.top()) : part.top();
        bottom = any ? std::max(bottom, part.bottom()) : part.bottom();
        left = any ? std::min(left, part.left()) : part.left();
        right = any ? std::max(right, part.right()) : part.right();
        any = true;
    }
    const bool containsCurrent = any && current.row() >= top && current.row() <= bottom
        && current.column() >= left && current.column() <= right;
    // With no selection, or with the current cell outside it, the selection collapses onto the
    // current cell.
    if (!containsCurrent) {
        m_row = m_rowSel = current.row() + hr;
        m_col = m_colSel = current.column();
    } else {
        // The current index is the corner that moved; the anchor is the opposite one.
        m_rowSel = current.row() + hr;
        // For a selection of view rows 2 to 5 with the current cell on row 5, m_rowSel becomes
        // 5+hr and m_row becomes 2+hr.
        m_row = (current.row() == top ? bottom : top) + hr;
        m_colSel = current.column();
        m_col = current.column() == left ? right : left;
    }
    // Row mode always spans every column, whichever column was clicked.
    if (m_selectionMode == SelectionMode::ByRow && cols() > 0) {
        m_col = 0;
        m_colSel = cols() - 1;
    }
    emitIfSelectionChanged();
}

void FlexGrid::emitIfSelectionChanged()
{
    // The signal fires only when at least one of the four values differs from the last one
    // emitted.
    if (m_row == m_lastRow && m_col == m_lastCol && m_rowSel == m_lastRowSel && m_colSel == m_lastColSel)
        return;
    m_lastRow = m_row;
    m_lastCol = m_col;
    m_lastRowSel = m_rowSel;
    m_lastColSel = m_colSel;
    emit selectionChanged();
}

// ---- scrolling ------------------------------------------------------------------------------

int FlexGrid::topRow() const
{
    // rowAt(0) gives the first visible row. When no row lies at the top, the scroll bar value,
    // which is a row index in per-item mode, is used instead.
    int viewRow = m_view->rowAt(0);
    if (viewRow < 0)
        viewRow = m_view->verticalScrollBar()->value();
    return viewRow + headerRows();
}

void FlexGrid::setTopRow(int row)
{
    m_view->refreshGeometries();
    // Grid rows above the first view row map to negative view rows, which are raised to 0.
    m_view->verticalScrollBar()->setValue(std::max(viewRowOf(row), 0));
}

int FlexGrid::leftCol() const
{
    const int col = m_view->columnAt(0);
    return col < 0 ? 0 : col;
}

void FlexGrid::setLeftCol(int col)
{
    // The horizontal scroll value counts visible columns only: with column 1 hidden, leftCol 3
    // scrolls to value 2.
    int visibleBefore = 0;
    for (int c = 0; c < col && c < cols(); ++c)
        if (!m_view->isColumnHidden(c))
            ++visibleBefore;
    m_view->refreshGeometries();
    m_view->horizontalScrollBar()->setValue(visibleBefore);
}

void FlexGrid::noteMouse(QPoint viewportPos, bool inHeader)
{
    // -1 outside any column. A press in the header counts as grid row 0 when there are header
    // rows.
    m_mouseCol = m_view->columnAt(viewportPos.x());
    if (inHeader) {
        m_mouseRow = headerRows() > 0 ? 0 : -1;
        return;
    }
    const int viewRow = m_view->rowAt(viewportPos.y());
    m_mouseRow = viewRow < 0 ? -1 : viewRow + headerRows();
}

bool FlexGrid::eventFilter(QObject *watched, QEvent *event)
{
    QHeaderView *header = m_view->horizontalHeader();
    if (watched != header->viewport())
        return QWidget::eventFilter(watched, event);
    const auto type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
        || type == QEvent::MouseButtonDblClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint local = mouse->position().toPoint();
        noteMouse(local, true);
        const QPoint pos = header->viewport()->mapTo(this, local);
        if (type == QEvent::MouseButtonPress) {
            emit mouseDown(mouse->button(), mouse->modifiers(), pos);
            if (mouse->button() == Qt::RightButton)
                emit rightClicked(mouse->globalPosition().toPoint());
        } else if (type == QEvent::MouseButtonRelease) {
            emit mouseUp(mouse->button(), mouse->modifiers(), pos);
            if (mouse->button() == Qt::LeftButton)
                emit clicked();
        } else if (mouse->button() == Qt::LeftButton) {
            emit doubleClicked();
        }
    }
    // Returning false lets the header still handle the event.
    return false;
}

// ---- clip text ------------------------------------------------------------------------------

namespace {
QString cellToClip(const QString &text)
{
    // Tabs and CRs inside a cell would split cells and rows of the clip text. Tabs become spaces
    // and CRs line feeds, and a cell without either is returned unchanged.
    if (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString out = text;
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}
} // namespace

QString FlexGrid::clip() const
{
    if (rows() == 0 || cols() == 0)
        return QString();
    const Range range = selectionRange();
    QString out;
    // Rows are joined by CR and cells by tab, with no closing CR: a 2 by 2 selection gives
    // "a\tb\rc\td".
    for (int r = range.top; r <= range.bottom; ++r) {
        if (r > range.top)
            out += QLatin1Char('\r');
        for (int c = range.left; c <= range.right; ++c) {
            if (c > range.left)
                out += QLatin1Char('\t');
            out += cellToClip(m_model->cell(r, c));
        }
    }
    return out;
}

void FlexGrid::setClip(const QString &text)
{
    if (rows() == 0 || cols() == 0)
        return;
    const Range range = selectionRange();
    // Text is written from the selection's top-left corner. Lines and cells beyond the selection
    // are dropped, and cells past a short line are left untouched.
    QStringList lines = text.split(QLatin1Char('\r'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();   // a closing CR ends the last row; it does not start another
    int lastRow = range.top - 1;
    for (int i = 0; i < lines.size() && range.top + i <= range.bottom; ++i) {
        const int r = range.top + i;
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        for (int j = 0; j < cells.size() && range.left + j <= range.right; ++j)
            *m_model->cellPointer(r, range.left + j) = cells[j];
        lastRow = r;
    }
    m_model->cellsChanged(range.top, range.left, lastRow, range.right);
}

// ---- sorting --------------------------------------------------------------------------------

namespace {
// What one cell sorts by: its text and, when it reads as a number, that number.
struct SortKey {
    // Points into the model's cell, so it is read only while the rows are unchanged.
    const QString *text;
    double number;
    bool isNumber;
};

int compareNumbers(double x, double y)
{
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Negative, zero or positive like a three-way compare, for the ascending order of `mode`.
int compareKeys(const SortKey &a, const SortKey &b, FlexGrid::SortMode mode)
{
    using M = FlexGrid::SortMode;
    switch (mode) {
    case M::NumericAscending:
    case M::NumericDescending:
        return compareNumbers(a.number, b.number);   // text counts as 0
    case M::StringAscending:
    case M::StringDescending:
        return QString::compare(*a.text, *b.text, Qt::CaseSensitive);
    case M::StringNoCaseAscending:
    case M::StringNoCaseDescending:
        return QString::compare(*a.text, *b.text, Qt::CaseInsensitive);
    case M::GenericAscending:
    case M::GenericDescending:
    default:
        // Two numbers compare as numbers; numbers come before text; text ignores case.
        if (a.isNumber && b.isNumber)
            return compareNumbers(a.number, b.number);
        if (a.isNumber != b.isNumber)
            return a.isNumber ? -1 : 1;
        return QString::compare(*a.text, *b.text, Qt::CaseInsensitive);
    }
}

bool isDescending(FlexGrid::SortMode mode)
{
    using M = FlexGrid::SortMode;
    return mode == M::GenericDescending || mode == M::NumericDescending
        || mode == M::StringNoCaseDescending || mode == M::StringDescending;
}
} // namespace

void FlexGrid::sort(int col, SortMode mode)
{
    const int first = fixedRows();
    // Fixed rows stay in place, and fewer than two sortable rows leave the grid as it is.
    if (col < 0 || col >= cols() || rows() - first < 2)
        return;
    std::vector<SortKey> keys;
    keys.reserve(size_t(rows() - first));
    const QLocale c = QLocale::c();
    for (int r = first; r < rows(); ++r) {
        const QString &text = m_model->cell(r, col);
        bool ok = false;
        // Trimmed text is read in the C locale, so " 1.5" is a number and "1,5" is text. An empty
        // cell gets 0 with isNumber false.
        const double number = text.isEmpty() ? 0 : c.toDouble(QStringView(text).trimmed(), &ok);
        // NaN is unordered against every number and would scramble the sort: it counts as text.
        ok = ok && !std::isnan(number);
        keys.push_back(SortKey{&text, ok ? number : 0, ok});
    }
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    const bool descending = isDescending(mode);
    // Descending flips the comparison instead of reversing the result, so stable_sort keeps rows
    // with equal keys in their old order in both directions.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int result = compareKeys(keys[size_t(a)], keys[size_t(b)], mode);
        return descending ? result > 0 : result < 0;
    });
    // order[k] is now the current grid row that sorts to position k among the rows below the fixed
    // ones.
    for (int &index : order)
        index += first;   // grid row numbers
    m_model->reorderRows(order);
}

// ---- redraw -----------------------------------------------------------------------------------

void FlexGrid::setRedraw(bool on)
{
    if (on)
        m_model->endBulk();   // the reset re-applies widths and the selection
    else
        m_model->beginBulk();
}

bool FlexGrid::redraw() const
{
    return !m_model->inBulk();
}

void FlexGrid::setUserResizableColumns(bool on)
{
    // Fixed stops the user from dragging columns, while setColWidth still sets their widths.
    m_view->horizontalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

} // namespace dv::widgets

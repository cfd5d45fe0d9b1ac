/*
 * Implements the table model behind the grid. It keeps every cell row-major in one vector and
 * serves grid row 0 as the horizontal header while at least one fixed row exists, so model rows
 * are shifted by one. It turns each change into the narrowest signal the views can follow. A
 * change that shows or hides the header, a column-count change or anything inside a bulk fill
 * becomes a model reset. Row growth or shrinkage becomes insert or remove signals, and text edits
 * go through cellsChanged. Each beginBulk must be matched by endBulk, or the views stay inside an
 * open reset.
 */
#include "platform/widgets/FlexGridModel.h"

#include <QBrush>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <algorithm>

namespace dv::widgets {

namespace {
// Lets cell() return a reference even for out-of-range reads.
const QString kEmpty;
}

// m_rows and m_cols are declared before m_cells, so their defaults (2 by 2) already hold when the
// vector is sized here.
FlexGridModel::FlexGridModel(QObject *parent)
    : QAbstractTableModel(parent), m_cells(size_t(m_rows) * m_cols)
{
}

int FlexGridModel::rowCount(const QModelIndex &parent) const
{
    // Grid row 0 is answered by headerData while it is the header, so it is not counted as a model
    // row.
    return parent.isValid() ? 0 : m_rows - headerRows();
}

int FlexGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

bool FlexGridModel::isNumeric(const QString &text) const
{
    if (text.isEmpty())
        return false;
    bool ok = false;
    // The C locale makes "1.5" numeric whatever the user's locale is, and trimming ignores
    // surrounding blanks. Empty text is rejected above, so empty cells align left.
    QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
}

QVariant FlexGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row() + headerRows();
    const int col = index.column();
    if (row >= m_rows || col >= m_cols)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cell(row, col);
    case Qt::TextAlignmentRole:
        // Numbers line up on the right, text on the left.
        return int((isNumeric(cell(row, col)) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // With fixedRows 2, grid row 1 is model row 0 and gets the header colours, but it scrolls
        // with the data.
        if (row < m_fixedRows || col < m_fixedCols)
            return QGuiApplication::palette().button();
        return {};
    case Qt::ForegroundRole:
        if (row < m_fixedRows || col < m_fixedCols)
            return QGuiApplication::palette().buttonText();
        return {};
    default:
        return {};
    }
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || headerRows() == 0 || section < 0 || section >= m_cols)
        return {};
    if (role == Qt::DisplayRole)
        return cell(0, section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

const QString &FlexGridModel::cell(int row, int col) const
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        return kEmpty;
    return m_cells[size_t(row) * m_cols + col];
}

void FlexGridModel::setCell(int row, int col, const QString &text)
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        return;
    m_cells[size_t(row) * m_cols + col] = text;
    cellsChanged(row, col, row, col);
}

// With the header shown, top 0 and bottom 3 emit headerDataChanged plus dataChanged for model rows
// 0 to 2. Touching only row 0 gives last -1, so no dataChanged is sent. In bulk mode nothing is
// sent, because the closing reset covers it.
void FlexGridModel::cellsChanged(int top, int left, int bottom, int right)
{
    if (m_bulk || top > bottom || left > right)
        return;
    const int hr = headerRows();
    if (top < hr)
        emit headerDataChanged(Qt::Horizontal, left, right);
    const int first = std::max(top - hr, 0);
    const int last = bottom - hr;
    if (last >= first && last >= 0)
        emit dataChanged(index(first, left), index(last, right));
}

void FlexGridModel::setRowCount(int n)
{
    n = std::max(n, 0);
    if (n == m_rows)
        return;
    const int newFixed = std::min(m_fixedRows, n);
    const int oldHr = headerRows();
    const int newHr = newFixed >= 1 ? 1 : 0;
    // Showing or hiding the header shifts every model row by one, so only a reset keeps the views
    // consistent. For example, shrinking to 0 rows forces fixedRows to 0.
    if (m_bulk || newHr != oldHr) {
        if (!m_bulk)
            beginResetModel();
        m_cells.resize(size_t(n) * m_cols);
        m_rows = n;
        m_fixedRows = newFixed;
        if (!m_bulk)
            endResetModel();
        return;
    }
    if (n > m_rows) {
        // With the header shown, growing from 5 to 8 grid rows inserts model rows 4 to 6.
        beginInsertRows(QModelIndex(), m_rows - oldHr, n - oldHr - 1);
        m_cells.resize(size_t(n) * m_cols);
        m_rows = n;
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), n - oldHr, m_rows - oldHr - 1);
        m_cells.resize(size_t(n) * m_cols);
        m_rows = n;
        m_fixedRows = newFixed;
        endRemoveRows();
    }
}

void FlexGridModel::setColCount(int n)
{
    n = std::max(n, 0);
    if (n == m_cols)
        return;
    if (!m_bulk)
        beginResetModel();
    // The row stride changes, so kept cells are moved into a freshly laid-out vector and all
    // indices shift.
    std::vector<QString> cells(size_t(m_rows) * n);
    const int keep = std::min(n, m_cols);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < keep; ++c)
            cells[size_t(r) * n + c] = std::move(m_cells[size_t(r) * m_cols + c]);
    m_cells = std::move(cells);
    m_cols = n;
    m_fixedCols = std::min(m_fixedCols, n);
    if (!m_bulk)
        endResetModel();
}

void FlexGridModel::setFixedRows(int n)
{
    n = std::clamp(n, 0, m_rows);
    if (n == m_fixedRows)
        return;
    // Only a change in header presence needs a reset. Otherwise just the colours move, so every
    // cell is repainted. In bulk mode this falls through to cellsChanged, which then does nothing.
    const bool headerChanges = (n >= 1) != (m_fixedRows >= 1);
    if (headerChanges && !m_bulk) {
        beginResetModel();
        m_fixedRows = n;
        endResetModel();
        return;
    }
    m_fixedRows = n;
    cellsChanged(0, 0, m_rows - 1, m_cols - 1);
}

void FlexGridModel::setFixedCols(int n)
{
    n = std::clamp(n, 0, m_cols);
    if (n == m_fixedCols)
        return;
    m_fixedCols = n;
    cellsChanged(0, 0, m_rows - 1, m_cols - 1);
}

template <typename Change>
void FlexGridModel::changeOneRow(int row, bool inserting, Change change)
{
    const int hr = headerRows();
    // Inserting or removing grid row 0 while it is the header changes the header text and shifts
    // every model row.
    const bool reset = m_bulk || row < hr;
    if (reset) {
        if (!m_bulk)
            beginResetModel();
    } else if (inserting) {
        beginInsertRows(QModelIndex(), row - hr, row - hr);
    } else {
        beginRemoveRows(QModelIndex(), row - hr, row - hr);
    }
    change();
    if (reset) {
        if (!m_bulk)
            endResetModel();
    } else if (inserting) {
        endInsertRows();
    } else {
        endRemoveRows();
    }
}

void FlexGridModel::insertGridRow(int row, const QStringList &cells)
{
    // Clamping makes any index past the end append.
    row = std::clamp(row, 0, m_rows);
    changeOneRow(row, true, [&] {
        std::vector<QString> fresh(static_cast<size_t>(m_cols));
        for (int c = 0; c < m_cols && c < cells.size(); ++c)
            fresh[size_t(c)] = cells[c];
        m_cells.insert(m_cells.begin() + ptrdiff_t(size_t(row) * m_cols),
                       std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
        ++m_rows;
    });
}

void FlexGridModel::removeGridRow(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    changeOneRow(row, false, [&] {
        const auto first = m_cells.begin() + ptrdiff_t(size_t(row) * m_cols);
        m_cells.erase(first, first + m_cols);
        --m_rows;
        // Keeps the invariant fixedRows <= rows after a removal.
        m_fixedRows = std::min(m_fixedRows, m_rows);
    });
}

void FlexGridModel::clearCells()
{
    for (QString &text : m_cells)
        text.clear();
    cellsChanged(0, 0, m_rows - 1, m_cols - 1);
}

void FlexGridModel::reorderRows(const std::vector<int> &order)
{
    // The order must hold every non-fixed grid row exactly once. The rows are moved out first,
    // then written back from the first non-fixed row. With fixedRows 1, order {3,1,2} makes rows 1
    // to 3 hold the old rows 3, 1 and 2.
    if (order.empty() || m_cols == 0)
        return;
    std::vector<QString> moved;
    moved.reserve(order.size() * size_t(m_cols));
    for (int row : order)
        for (int c = 0; c < m_cols; ++c)
            moved.push_back(std::move(m_cells[size_t(row) * m_cols + c]));
    std::move(moved.begin(), moved.end(), m_cells.begin() + ptrdiff_t(size_t(m_fixedRows) * m_cols));
    cellsChanged(m_fixedRows, 0, m_rows - 1, m_cols - 1);
}

// A repeated beginBulk is ignored, so the first endBulk closes the single reset.
void FlexGridModel::beginBulk()
{
    if (m_bulk)
        return;
    beginResetModel();
    m_bulk = true;
}

void FlexGridModel::endBulk()
{
    if (!m_bulk)
        return;
    m_bulk = false;
    endResetModel();
}

} // namespace dv::widgets

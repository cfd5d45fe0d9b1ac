// Table model behind FlexGrid: the whole text matrix in one flat vector, row-major.
// Grid row 0 is served as the horizontal header when there is at least one fixed row,
// so model row r is grid row r + headerRows().
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <vector>

namespace dv::widgets {

class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    int headerRows() const { return m_fixedRows >= 1 ? 1 : 0; }

    const QString &cell(int row, int col) const;
    void setCell(int row, int col, const QString &text);
    // Writes many cells without one signal each; `changed` reports the touched block.
    QString *cellPointer(int row, int col) { return &m_cells[size_t(row) * m_cols + col]; }
    void cellsChanged(int top, int left, int bottom, int right);

    void setRowCount(int n);
    void setColCount(int n);
    void setFixedRows(int n);
    void setFixedCols(int n);
    void insertGridRow(int row, const QStringList &cells);
    void removeGridRow(int row);
    void clearCells();
    // Puts the non-fixed rows in the order given (grid row numbers, a permutation of them).
    void reorderRows(const std::vector<int> &order);

    // While in bulk mode the views see one reset at the end instead of each change.
    void beginBulk();
    void endBulk();
    bool inBulk() const { return m_bulk; }

private:
    bool isNumeric(const QString &text) const;
    // Tells the views about one grid row inserted or removed around change(): a reset during a
    // bulk fill (none until it ends) or when the heading row moves, else the one-row signals.
    template <typename Change> void changeOneRow(int row, bool inserting, Change change);

    int m_rows = 2;
    int m_cols = 2;
    int m_fixedRows = 1;
    int m_fixedCols = 0;
    std::vector<QString> m_cells;
    bool m_bulk = false;
};

} // namespace dv::widgets

/*
 * Shows one table's stored form-field rows in a FlexGrid, with a fixed heading row at grid row 0
 * and one data row per stored row below it. fillGrid reads the rows through ListFormFields and
 * rebuilds the whole grid. editRow repaints a single row after the store changes, while
 * revertToDefaults rebuilds the whole grid. deleteSelectedRow removes the row from the store and
 * takes it out of the grid. Each row's key travels in the hidden ID column, and edit and delete
 * read it back from the cell text. Store errors go to the hooks' standardError and leave the
 * dialog open.
 */
#include "main/codegen/ui/frmFormField.h"

#include "main/codegen/EditFormFieldRules.h"
#include "main/codegen/ui/frmDesignVBEditForm.h"
#include "main/codegen/ui/frmEditFormField.h"
#include "platform/widgets/CenterForm.h"
#include "platform/widgets/FlexGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dv::codegen::ui {

namespace {
// The widths follow the text of the first 61 grid rows (heading included).
constexpr int kMeasuredRows = 61;
} // namespace

// The hooks get their defaults filled in before build and fillGrid can call them. build must run
// before fillGrid, because fillGrid writes into m_grid.
frmFormField::frmFormField(UserSource &source, const QString &table, Options options, Hooks hooks, QWidget *parent)
    : QDialog(parent), m_source(source), m_table(table), m_options(std::move(options)),
      m_hooks(WithDefaults(std::move(hooks)))
{
    setObjectName(QStringLiteral("frmFormField"));
    setWindowTitle(QStringLiteral("Form Design for Table: ") + table);
    setModal(true);
    build();
    fillGrid();
    resize(900, 420);
    widgets::CenterForm(this);
}

void frmFormField::build()
{
    m_grid = new widgets::FlexGrid(this);
    NameControl(m_grid, QStringLiteral("MSFlexGrid1"), QStringLiteral("Form fields of the table"));
    m_grid->setSelectionMode(widgets::FlexGrid::SelectionMode::ByRow);
    m_grid->setUserResizableColumns(true);

    auto button = [this](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // With autoDefault off, none of the buttons becomes the dialog's default button on focus,
        // so Enter does not click one on its own.
        b->setAutoDefault(false);
        return b;
    };
    m_delete = button(QStringLiteral("&Delete"), QStringLiteral("cmdDelete"));
    m_revert = button(QStringLiteral("&Revert To Default Form Field Settings"), QStringLiteral("cmdRevert"));
    const bool asp = m_options.target == PreviewTarget::ASP;
    m_preview = button(asp ? QStringLiteral("Preview ASP Page") : QStringLiteral("Preview VB Form"),
                       QStringLiteral("cmdPreview"));
    // Preview is disabled only for the ASP target when no previewAsp callback was given; the VB
    // preview is always available.
    m_preview->setEnabled(!asp || bool(m_options.previewAsp));
    m_print = button(QStringLiteral("&Print"), QStringLiteral("cmdPrint"));
    m_close = button(QStringLiteral("&Close"), QStringLiteral("cmdClose"));

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_delete, m_revert, m_preview, m_print}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto *top = new QVBoxLayout(this);
    top->addWidget(m_grid, 1);
    top->addLayout(buttons);

    connect(m_grid, &widgets::FlexGrid::doubleClicked, this, [this] {
        // Grid row 0 is the heading, so a double click there or outside the rows (mouseRow below
        // 1) opens nothing.
        if (m_grid->mouseRow() >= 1) editRow(m_grid->mouseRow());
    });
    connect(m_grid, &widgets::FlexGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Delete) deleteSelectedRow();
        else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_grid->row() >= 1) editRow(m_grid->row());
    });
    connect(m_delete, &QPushButton::clicked, this, &frmFormField::deleteSelectedRow);
    connect(m_revert, &QPushButton::clicked, this, &frmFormField::revertToDefaults);
    connect(m_preview, &QPushButton::clicked, this, &frmFormField::preview);
    connect(m_print, &QPushButton::clicked, this, [this] { printGrid(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

void frmFormField::fillGrid()
{
    QList<FormFieldRow> rows;
    try {
        rows = ListFormFields(m_source.database(), m_table);
    } catch (const db::Error &e) {
        m_hooks.standardError(this, e);
    }
    m_grid->setRedraw(false);
    // setRows(1) drops every old data row and keeps only the heading, so addItem below appends
    // onto an empty grid on each refill.
    m_grid->setRows(1);
    m_grid->setCols(ColumnCount);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
    const QStringList headings = FormFieldGridHeadings();
    for (int c = 0; c < ColumnCount; ++c) m_grid->setTextMatrix(0, c, headings.at(c));
    for (const FormFieldRow &row : rows) m_grid->addItem(FormFieldGridCells(row).join(u'\t'));
    setColumnWidths();
    m_grid->setRedraw(true);
    // The first data row is selected only when at least one exists; with no rows the selection is
    // left alone.
    if (m_grid->rows() > 1) selectWholeRow(1);
}

void frmFormField::setColumnWidths()
{
    for (int c = 0; c < ColumnCount; ++c) {
        // The ID, database and table columns get width 0, which hides them; visibleContent later
        // leaves out every zero-width column from the printout.
        if (c == ColID || c == ColDatabase || c == ColTable) {
            m_grid->setColWidth(c, 0);
            continue;
        }
        int widest = 0;
        // Each column is as wide as its widest text among grid rows 0 to 60. With 200 data rows,
        // only the heading and the first 60 data rows are measured.
        for (int r = 0; r < std::min(m_grid->rows(), kMeasuredRows); ++r)
            widest = std::max(widest, m_grid->textWidth(m_grid->textMatrix(r, c)));
        m_grid->setColWidth(c, GridColumnWidth(widest));
    }
}

void frmFormField::selectWholeRow(int gridRow)
{
    m_grid->setRow(gridRow);
    m_grid->setCol(0);
    m_grid->setRowSel(gridRow);
    m_grid->setColSel(ColumnCount - 1);
}

void frmFormField::showRow(int gridRow, const FormFieldRow &row)
{
    const QStringList cells = FormFieldGridCells(row);
    for (int c = 0; c < ColumnCount; ++c) m_grid->setTextMatrix(gridRow, c, cells.at(c));
}

bool frmFormField::editRow(int gridRow)
{
    // Rejects the heading row and any index past the last row before the hidden ID cell is read.
    if (gridRow < 1 || gridRow >= m_grid->rows()) return false;
    const qint64 id = m_grid->textMatrix(gridRow, ColID).toLongLong();
    frmEditFormField editor(m_source, id, m_hooks, this);
    // The store is read back only when the editor was accepted, and only that grid row is
    // repainted. If ReadFormField finds nothing, the old cells stay. Even if the re-read throws,
    // the method still returns true.
    if (m_hooks.runModal(editor) != QDialog::Accepted) return false;
    try {
        if (const auto row = ReadFormField(id)) showRow(gridRow, *row);
    } catch (const db::Error &e) {
        m_hooks.standardError(this, e);
    }
    return true;
}

void frmFormField::deleteSelectedRow()
{
    const int gridRow = m_grid->row();
    if (gridRow < 1 || gridRow >= m_grid->rows()) return;
    try {
        DeleteFormField(m_grid->textMatrix(gridRow, ColID).toLongLong());
    } catch (const db::Error &e) {
        m_hooks.standardError(this, e);
        return;
    }
    // The grid's only data row stays shown.
    if (m_grid->rows() <= 2) return;
    m_grid->removeItem(gridRow);
    m_grid->setFocus();
    // After a removal the same index stays selected, or the new last row if the last one went.
    // With a heading and 4 data rows (rows 5), deleting row 4 leaves rows 4, and min(4, 3) selects
    // row 3.
    selectWholeRow(std::min(gridRow, m_grid->rows() - 1));
}

void frmFormField::revertToDefaults()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        RevertToDefaultFormFieldSettings(m_source, {m_table});
    } catch (const db::Error &e) {
        // The wait cursor is removed before the error is shown. The grid is refilled on failure as
        // well, so it shows whatever the store now holds.
        QApplication::restoreOverrideCursor();
        m_hooks.standardError(this, e);
        fillGrid();
        return;
    }
    QApplication::restoreOverrideCursor();
    fillGrid();
}

void frmFormField::preview()
{
    if (m_options.target == PreviewTarget::ASP) {
        if (m_options.previewAsp) m_options.previewAsp(m_table);
        return;
    }
    // The wait cursor covers only the construction of the preview form and is restored before the
    // modal run starts.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmDesignVBEditForm form(m_source, m_table, m_options, m_hooks, this);
    QApplication::restoreOverrideCursor();
    m_hooks.runModal(form);
}

wb::GridContent frmFormField::visibleContent() const
{
    wb::GridContent content;
    QList<int> shown;
    // Only columns with a positive width count. Because the user can resize columns, one dragged
    // to zero width also drops out of the heading, width and row lists.
    for (int c = 0; c < m_grid->cols(); ++c)
        if (m_grid->colWidth(c) > 0) shown << c;
    for (int c : shown) {
        content.headings << m_grid->textMatrix(0, c);
        content.widths << m_grid->colWidth(c);
    }
    for (int r = 1; r < m_grid->rows(); ++r) {
        QStringList cells;
        for (int c : shown) cells << m_grid->textMatrix(r, c);
        content.rows << cells;
    }
    return content;
}

bool frmFormField::printGrid()
{
    auto surface = m_hooks.printSurface(this, QStringLiteral("Form Fields ") + m_table);
    // A null surface means the print setup was cancelled. An empty failure string from
    // PrintFormFieldGrid means the print succeeded.
    if (!surface) return false;
    const QString failure = PrintFormFieldGrid(*surface, visibleContent());
    if (failure.isEmpty()) return true;
    m_hooks.message(this, failure);
    return false;
}

} // namespace dv::codegen::ui

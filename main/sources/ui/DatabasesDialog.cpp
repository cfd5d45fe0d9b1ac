/*
 * Builds the dialogs that manage the register of database files: a grid lists every registered
 * row, an edit dialog adds or changes one, and a file picker chooses the file. The grid reads the
 * register only in refresh; after that it is patched in place from what the edit dialog reports as
 * written, so the grid's own cells supply the id handed to the edit and delete paths and the names
 * handed to ValidateDatabaseEntry. Each store call is wrapped so that a db::Error is reported
 * through TrapDbError and the dialog stays open with the grid unchanged.
 */
#include "main/sources/ui/DatabasesDialog.h"
#include "platform/widgets/AccessibleNames.h"
#include "main/sources/ui/DialogParts.h"

#include "main/store/Module1.h"
#include "main/sources/ui/SourcesUi.h"
#include "main/sources/TableRules.h"
#include "platform/widgets/CenterForm.h"
#include "platform/widgets/FlexGrid.h"

#include <QFileInfo>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

using widgets::FlexGrid;

DatabaseFilePicker::DatabaseFilePicker(const QString &startFolder, QWidget *parent)
    : QFileDialog(parent, QStringLiteral("Select File"), startFolder, DatabaseFileFilter())
{
    setObjectName(QStringLiteral("frmSelectFile"));
    // Forces Qt's own widget dialog instead of the platform's, so the picker looks and behaves the
    // same everywhere.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::AnyFile);   // the refusals below speak for themselves
    setAcceptMode(QFileDialog::AcceptOpen);
    // A database file need not carry one of the usual extensions; "All files" shows it too.
    setNameFilters({DatabaseFileFilter(), QStringLiteral("All files (*)")});
}

// Confirming a folder is passed straight to the base dialog so it navigates into it instead of
// being judged as a file. Any other path, an empty one included, must pass
// DatabaseFilePickerRefusal; a refusal is shown and the picker stays open with nothing chosen.
void DatabaseFilePicker::accept()
{
    const QString path = selectedFiles().value(0);
    if (!path.isEmpty() && QFileInfo(path).isDir()) {
        QFileDialog::accept();   // opens the folder
        return;
    }
    const QString refusal = DatabaseFilePickerRefusal(path);
    if (!refusal.isEmpty()) {
        ShowMessage(this, refusal);
        return;
    }
    QFileDialog::accept();
}

// An empty row puts the dialog in add mode; a given row puts it in edit mode for that row's id.
EditDatabaseDialog::EditDatabaseDialog(std::optional<DatabaseRow> row, QStringList existingNames,
                                       QWidget *parent)
    : QDialog(parent), m_original(std::move(row)), m_existingNames(std::move(existingNames))
{
    setObjectName(QStringLiteral("frmEditDatabases"));
    setWindowTitle(QStringLiteral("Databases"));
    setModal(true);
    txtDatabaseName = new QLineEdit(this);
    dv::widgets::NameForPeople(txtDatabaseName, QStringLiteral("txtDatabaseName"), QStringLiteral("Database Name"));
    txtDatabaseFileSpec = new QLineEdit(this);
    dv::widgets::NameForPeople(txtDatabaseFileSpec, QStringLiteral("txtDatabaseFileSpec"),
                               QStringLiteral("Database File Spec"));
    txtDatabaseFileSpec->setMinimumWidth(420);
    cmdBrowse = namedButton(this, "cmdBrowse", QStringLiteral("Browse >>"));
    cmdOK = namedButton(this, "cmdOK", QStringLiteral("&OK"));
    cmdCancel = namedButton(this, "cmdCancel", QStringLiteral("&Cancel"));

    auto *grid = new QGridLayout;
    auto *nameLabel = new QLabel(QStringLiteral("Database Name"), this);
    nameLabel->setBuddy(txtDatabaseName);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(txtDatabaseName, 0, 1);
    auto *fileLabel = new QLabel(QStringLiteral("Database File Spec"), this);
    fileLabel->setBuddy(txtDatabaseFileSpec);
    grid->addWidget(fileLabel, 1, 0);
    grid->addWidget(txtDatabaseFileSpec, 1, 1);
    grid->addWidget(cmdBrowse, 1, 2);
    auto *buttons = buttonRow(cmdOK, cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // In edit mode the row is read again by id, so the boxes show the stored values rather than
    // the grid's copy. If the read finds nothing, or throws and is reported, the row that was
    // passed in is kept and shown.
    if (m_original) {
        try {
            if (auto fresh = ReadDatabaseRow(m_original->id)) m_original = fresh;
        } catch (const db::Error &e) {
            TrapDbError(e);
        }
        txtDatabaseName->setText(m_original->name);
        txtDatabaseFileSpec->setText(m_original->fileSpec);
    }
    // Enter in the name box only moves on to the file box; it does not press a button.
    connect(txtDatabaseName, &QLineEdit::returnPressed, this, [this] { txtDatabaseFileSpec->setFocus(); });
    connect(cmdBrowse, &QPushButton::clicked, this, &EditDatabaseDialog::browse);
    connect(cmdOK, &QPushButton::clicked, this, &EditDatabaseDialog::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    PressFocusedButtonOnEnter(this);
    widgets::CenterForm(this);
}

// The picker opens in the folder of the path already typed and preselects that file, e.g.
// "/data/a.db" opens in "/data". With an empty box the start folder is an empty string and
// QFileDialog uses its default.
void EditDatabaseDialog::browse()
{
    const QString current = txtDatabaseFileSpec->text().trimmed();
    DatabaseFilePicker picker(current.isEmpty() ? QString() : QFileInfo(current).absolutePath(), this);
    if (!current.isEmpty()) picker.selectFile(current);
    // Only the first selected file is taken; the emptiness check keeps constFirst from running on
    // an empty list.
    if (ExecDialog(picker) == QDialog::Accepted && !picker.selectedFiles().isEmpty())
        txtDatabaseFileSpec->setText(picker.selectedFiles().constFirst());
}

// The add flag and, when editing, the row's original name go to ValidateDatabaseEntry along with
// the grid's names; a refusal leaves the dialog open and nothing written.
void EditDatabaseDialog::okClicked()
{
    const QString refusal = ValidateDatabaseEntry(txtDatabaseName->text(), txtDatabaseFileSpec->text(),
                                                  !m_original, m_original ? m_original->name : QString(),
                                                  m_existingNames);
    if (!refusal.isEmpty()) {
        ShowMessage(this, refusal);
        return;
    }
    try {
        // In add mode the id comes back from AddDatabaseRow; in edit mode the row is read back
        // after the update, so written() always holds what the store holds. If that read returns
        // nothing the dialog still closes, and callers see an empty written() and change no grid
        // row.
        if (!m_original) {
            m_written = AddDatabaseRow(txtDatabaseName->text(), txtDatabaseFileSpec->text());
        } else {
            UpdateDatabaseRow(m_original->id, txtDatabaseName->text(), txtDatabaseFileSpec->text());
            m_written = ReadDatabaseRow(m_original->id);
        }
    } catch (const db::Error &e) {
        // On a store error m_written is left as it was and the dialog stays open, so Cancel
        // afterwards still reports nothing written.
        TrapDbError(e);
        return;
    }
    accept();
}

DatabasesDialog::DatabasesDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDatabases"));
    setWindowTitle(QStringLiteral("Databases"));
    setModal(true);
    MSFlexGrid1 = new FlexGrid(this);
    dv::widgets::NameForPeople(MSFlexGrid1, QStringLiteral("MSFlexGrid1"), QStringLiteral("Registered databases"));
    MSFlexGrid1->setSelectionMode(FlexGrid::SelectionMode::ByRow);
    MSFlexGrid1->setUserResizableColumns(true);
    cmdAdd = namedButton(this, "cmdAdd", QStringLiteral("&Add"));
    cmdDelete = namedButton(this, "cmdDelete", QStringLiteral("&Delete"));
    cmdPrint = namedButton(this, "cmdPrint", QStringLiteral("&Print"));
    cmdClose = namedButton(this, "cmdClose", QStringLiteral("&Close"));
    // Print works only when the host supplied a printGrid callback; the click handler checks it
    // again.
    cmdPrint->setEnabled(bool(sourcesUi().printGrid));

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdAdd, cmdDelete, cmdPrint}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MSFlexGrid1, 1);
    layout->addLayout(buttons);
    resize(760, 360);

    connect(cmdAdd, &QPushButton::clicked, this, &DatabasesDialog::addClicked);
    connect(cmdDelete, &QPushButton::clicked, this, &DatabasesDialog::deleteSelected);
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        if (sourcesUi().printGrid) sourcesUi().printGrid(MSFlexGrid1);
    });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    // A double click edits the current row; editRow ignores the header row and any out-of-range
    // row.
    connect(MSFlexGrid1, &FlexGrid::doubleClicked, this, [this] { editRow(MSFlexGrid1->row()); });
    connect(MSFlexGrid1, &FlexGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        // The Delete key does the same as the Delete button.
        if (key == Qt::Key_Delete) deleteSelected();
    });
    refresh();
    PressFocusedButtonOnEnter(this);
    widgets::CenterForm(this);
}

void DatabasesDialog::setRow(int gridRow, const DatabaseRow &row)
{
    MSFlexGrid1->setTextMatrix(gridRow, 0, QString::number(row.id));
    MSFlexGrid1->setTextMatrix(gridRow, 1, row.name);
    MSFlexGrid1->setTextMatrix(gridRow, 2, row.fileSpec);
}

// A failed read is reported once and marks storeFailed; the grid is still rebuilt, with only its
// header row. Row 0 is the fixed header, so rows[r] goes to grid row r + 1: three stored rows make
// a four-row grid.
void DatabasesDialog::refresh()
{
    QList<DatabaseRow> rows;
    try {
        rows = ReadDatabaseRows();
    } catch (const db::Error &e) {
        m_storeFailed = true;
        TrapDbError(e);
    }
    FlexGrid *g = MSFlexGrid1;
    g->setRedraw(false);
    g->setCols(3);
    g->setRows(1 + int(rows.size()));
    g->setFixedRows(1);
    g->setFixedCols(0);
    const char *columns[] = {"DatabaseID", "DatabaseName", "DatabaseFileSpec"};
    for (int c = 0; c < 3; ++c) g->setTextMatrix(0, c, PutSpacesInLabels(QString::fromLatin1(columns[c])));
    for (int r = 0; r < rows.size(); ++r) setRow(r + 1, rows[r]);
    fitColumns();
    g->setRedraw(true);
    // With at least one data row, the first one is made current and the selection is stretched to
    // the last column, so the whole row shows as selected.
    if (g->rows() > 1) {
        g->setRow(1);
        g->setColSel(g->cols() - 1);
    }
}

// Every column, header text included, is first sized by DatabasesColumnWidth from its widest text.
// The id column is then sized again: it keeps 1000 twips unless its widest text needs more, e.g. a
// 1200-twip text gives 1200 plus the 240-twip margin, 1440.
void DatabasesDialog::fitColumns()
{
    FlexGrid *g = MSFlexGrid1;
    for (int c = 0; c < g->cols(); ++c) {
        int widest = 0;
        for (int r = 0; r < g->rows(); ++r) widest = std::max(widest, g->textWidth(g->textMatrix(r, c)));
        g->setColWidth(c, DatabasesColumnWidth(widest));
    }
    int widestId = 0;
    for (int r = 0; r < g->rows(); ++r) widestId = std::max(widestId, g->textWidth(g->textMatrix(r, 0)));
    g->setColWidth(0, ColumnWidthToFit(1000, widestId));
}

// Collects the names of the data rows only, starting below the header, from column 1 as currently
// shown in the grid.
QStringList DatabasesDialog::gridNames() const
{
    QStringList names;
    for (int r = 1; r < MSFlexGrid1->rows(); ++r) names << MSFlexGrid1->textMatrix(r, 1);
    return names;
}

// A new row is appended to the grid rather than re-reading the register. The old row count is the
// new row's index: a header plus two rows gives rows() of 3, and the new row becomes row 3.
void DatabasesDialog::addClicked()
{
    EditDatabaseDialog dialog(std::nullopt, gridNames(), this);
    if (ExecDialog(dialog) != QDialog::Accepted || !dialog.written()) return;
    const int r = MSFlexGrid1->rows();
    MSFlexGrid1->setRows(r + 1);
    setRow(r, *dialog.written());
    fitColumns();   // a longer name or path than before must not be cut off
    MSFlexGrid1->setRow(r);
    MSFlexGrid1->setColSel(MSFlexGrid1->cols() - 1);
}

// The row is rebuilt from the grid cells; a non-numeric id cell parses as 0. The edit dialog
// re-reads the row by that id, and on success the stored values overwrite this grid row in place.
void DatabasesDialog::editRow(int gridRow)
{
    if (gridRow < 1 || gridRow >= MSFlexGrid1->rows()) return;
    const DatabaseRow row{MSFlexGrid1->textMatrix(gridRow, 0).toLongLong(),
                          MSFlexGrid1->textMatrix(gridRow, 1), MSFlexGrid1->textMatrix(gridRow, 2)};
    EditDatabaseDialog dialog(row, gridNames(), this);
    if (ExecDialog(dialog) != QDialog::Accepted || !dialog.written()) return;
    setRow(gridRow, *dialog.written());
    fitColumns();
}

// The stored row is deleted first, and the grid row is removed only if that succeeds.
void DatabasesDialog::deleteSelected()
{
    FlexGrid *g = MSFlexGrid1;
    const int r = g->row();
    if (r < 1 || r >= g->rows()) return;
    try {
        DeleteDatabaseRow(g->textMatrix(r, 0).toLongLong());
    } catch (const db::Error &e) {
        TrapDbError(e);
        return;
    }
    g->removeItem(r);
    // The selection stays at the same index, or moves to the new last row: deleting row 3 of rows
    // 1 to 3 leaves rows() at 3, so min(3, 2) selects row 2. When only the header is left, nothing
    // is selected.
    if (g->rows() > 1) {
        g->setRow(std::min(r, g->rows() - 1));
        g->setColSel(g->cols() - 1);
    }
}

} // namespace dv

/*
 * Provides the dialogs for DSN credentials kept in the store: a grid lists each saved DSN with its
 * user and a masked password, and an edit dialog adds credentials for a DSN chosen from a list or
 * changes those of a named DSN. The edit dialog writes to the store itself, so the grid is rebuilt
 * from the store after every edit dialog closes, whether it was accepted or cancelled. Deleting
 * removes the stored entry first and the grid row only if that worked. Store errors are reported
 * through TrapDbError and leave the dialog open.
 */
#include "main/sources/ui/DsnPasswordsDialog.h"
#include "platform/widgets/AccessibleNames.h"
#include "main/sources/ui/DialogParts.h"

#include "main/sources/Connections.h"
#include "main/sources/ui/SourcesUi.h"
#include "platform/widgets/CenterForm.h"
#include "platform/widgets/FlexGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

using widgets::FlexGrid;

// An empty dsn selects add mode, which is fixed for the dialog's lifetime.
EditDatasourceNameDialog::EditDatasourceNameDialog(const QString &dsn, const QStringList &dataSources,
                                                   QWidget *parent)
    : QDialog(parent), m_addMode(dsn.isEmpty())
{
    setObjectName(QStringLiteral("frmEditDatasourceName"));
    setWindowTitle(QStringLiteral("Edit Datasource Name (DSN)"));
    setModal(true);
    cboDSN = new QComboBox(this);
    dv::widgets::NameForPeople(cboDSN, QStringLiteral("cboDSN"), QStringLiteral("DSN"));
    cboDSN->addItems(dataSources);
    // The list starts with nothing chosen, so OK can demand an explicit choice of DSN.
    cboDSN->setCurrentIndex(-1);
    txtDSN = namedEdit(this, "txtDSN", QStringLiteral("DSN"));
    txtDSN->setReadOnly(true);
    txtUserID = namedEdit(this, "txtUserID");
    txtPassword = namedEdit(this, "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));   // shown as '*'
    cmdOK = namedButton(this, "cmdOK", QStringLiteral("&OK"));
    cmdCancel = namedButton(this, "cmdCancel", QStringLiteral("&Cancel"));

    // The list and the read-only box share one place; the mode decides which is shown.
    auto *dsnCell = new QHBoxLayout;
    dsnCell->setContentsMargins(0, 0, 0, 0);
    dsnCell->addWidget(cboDSN);
    dsnCell->addWidget(txtDSN);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("DSN:"), this), 0, 0);
    grid->addLayout(dsnCell, 0, 1);
    auto *userLabel = new QLabel(QStringLiteral("User ID:"), this);
    userLabel->setBuddy(txtUserID);
    grid->addWidget(userLabel, 1, 0);
    grid->addWidget(txtUserID, 1, 1);
    auto *passwordLabel = new QLabel(QStringLiteral("Password"), this);
    passwordLabel->setBuddy(txtPassword);
    grid->addWidget(passwordLabel, 2, 0);
    grid->addWidget(txtPassword, 2, 1);
    auto *buttons = buttonRow(cmdOK, cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    // In add mode only the list is shown; in edit mode only the read-only box, holding the given
    // DSN.
    cboDSN->setVisible(m_addMode);
    txtDSN->setVisible(!m_addMode);
    if (!m_addMode) {
        txtDSN->setText(dsn);
        // Saved credentials prefill the boxes; if the read fails it is reported and the boxes stay
        // empty.
        try {
            if (const auto saved = ReadSavedCredentials(dsn)) {
                txtUserID->setText(saved->user);
                txtPassword->setText(saved->password);
            }
        } catch (const db::Error &e) {
            TrapDbError(e);
        }
    }
    connect(txtUserID, &QLineEdit::returnPressed, this, [this] { txtPassword->setFocus(); });
    connect(txtPassword, &QLineEdit::returnPressed, this, [this] { cmdOK->setFocus(); });
    connect(cmdOK, &QPushButton::clicked, this, &EditDatasourceNameDialog::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    PressFocusedButtonOnEnter(this);
    widgets::CenterForm(this);
}

// Both values are trimmed before being checked and saved. The credential check runs before the DSN
// check, so a user who left everything blank sees the credential message first.
void EditDatasourceNameDialog::okClicked()
{
    const QString user = txtUserID->text().trimmed();
    const QString password = txtPassword->text().trimmed();
    if (const QString refusal = MissingCredentialMessage(user, password); !refusal.isEmpty()) {
        ShowMessage(this, refusal);
        return;
    }
    if (m_addMode && cboDSN->currentIndex() < 0) {
        ShowMessage(this, QStringLiteral("DSN Selection Required"));
        return;
    }
    // In add mode the name comes from the list and is trimmed; in edit mode the read-only box is
    // used exactly as it was filled.
    const QString dsn = m_addMode ? cboDSN->currentText().trimmed() : txtDSN->text();
    try {
        // A DSN that already has a row gets it updated: a second row would never be read.
        SaveCredentials(dsn, user, password);
    } catch (const db::Error &e) {
        TrapDbError(e);
        return;
    }
    accept();
}

DatasourceNamesDialog::DatasourceNamesDialog(QStringList dataSources, QWidget *parent)
    : QDialog(parent), m_dataSources(std::move(dataSources))
{
    setObjectName(QStringLiteral("frmDatasourceNames"));
    setWindowTitle(QStringLiteral("Datasource Names (DSN)"));
    setModal(true);
    MSFlexGrid1 = new FlexGrid(this);
    dv::widgets::NameForPeople(MSFlexGrid1, QStringLiteral("MSFlexGrid1"), QStringLiteral("Saved DSN credentials"));
    MSFlexGrid1->setSelectionMode(FlexGrid::SelectionMode::ByRow);
    cmdAdd = namedButton(this, "cmdAdd", QStringLiteral("&Add"));
    cmdDelete = namedButton(this, "cmdDelete", QStringLiteral("&Delete"));
    cmdClose = namedButton(this, "cmdClose", QStringLiteral("&Close"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdDelete);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MSFlexGrid1, 1);
    layout->addLayout(buttons);
    resize(620, 320);

    connect(cmdAdd, &QPushButton::clicked, this, &DatasourceNamesDialog::addClicked);
    connect(cmdDelete, &QPushButton::clicked, this, &DatasourceNamesDialog::deleteSelected);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(MSFlexGrid1, &FlexGrid::doubleClicked, this, [this] { editRow(MSFlexGrid1->row()); });
    connect(MSFlexGrid1, &FlexGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Delete) deleteSelected();
    });
    refresh();
    PressFocusedButtonOnEnter(this);
    widgets::CenterForm(this);
}

// A failed read is reported and leaves just the header row. The password cell holds one '*' per
// stored character, e.g. "abc" is shown as "***".
void DatasourceNamesDialog::refresh()
{
    QList<SavedCredentials> rows;
    try {
        rows = ReadAllSavedCredentials();
    } catch (const db::Error &e) {
        TrapDbError(e);
    }
    FlexGrid *g = MSFlexGrid1;
    g->setRedraw(false);
    g->setCols(3);
    g->setRows(1 + int(rows.size()));
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setTextMatrix(0, 0, QStringLiteral("DSN"));
    g->setTextMatrix(0, 1, QStringLiteral("User ID"));
    g->setTextMatrix(0, 2, QStringLiteral("Password"));
    for (int r = 0; r < rows.size(); ++r) {
        g->setTextMatrix(r + 1, 0, rows[r].dsn);
        g->setTextMatrix(r + 1, 1, rows[r].credentials.user);
        g->setTextMatrix(r + 1, 2, QString(rows[r].credentials.password.size(), u'*'));
    }
    fitColumns();
    g->setRedraw(true);
    // With at least one data row, row 1 is made current and the selection runs to column 2, the
    // last of the three.
    if (g->rows() > 1) {
        g->setRow(1);
        g->setColSel(2);
    }
}

// Each of the three columns gets a quarter of the grid's width in twips, so together they fill
// three quarters: an 8000-twip grid gives 2000 each.
void DatasourceNamesDialog::fitColumns()
{
    const int quarter = MSFlexGrid1->toTwips(MSFlexGrid1->width()) / 4;
    for (int c = 0; c < 3; ++c) MSFlexGrid1->setColWidth(c, quarter);
}

// Widths are recomputed on every resize so they keep following the grid's size.
void DatasourceNamesDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    fitColumns();
}

// The list is refreshed whatever the dialog returns, since the edit dialog writes the store
// itself.
void DatasourceNamesDialog::addClicked()
{
    EditDatasourceNameDialog dialog(QString(), m_dataSources, this);
    ExecDialog(dialog);
    refresh();
}

// The DSN in column 0 identifies the row; the edit dialog reads the saved credentials again by
// that name.
void DatasourceNamesDialog::editRow(int gridRow)
{
    if (gridRow < 1 || gridRow >= MSFlexGrid1->rows()) return;
    EditDatasourceNameDialog dialog(MSFlexGrid1->textMatrix(gridRow, 0), m_dataSources, this);
    ExecDialog(dialog);
    refresh();
}

void DatasourceNamesDialog::deleteSelected()
{
    FlexGrid *g = MSFlexGrid1;
    const int r = g->row();
    // The header row and an out-of-range current row are ignored.
    if (r < 1 || r >= g->rows()) return;
    try {
        DeleteSavedCredentials(g->textMatrix(r, 0));
    } catch (const db::Error &e) {
        TrapDbError(e);
        return;
    }
    g->removeItem(r);
    // The selection stays at the same index or falls back to the new last row; with only the
    // header left nothing is selected.
    if (g->rows() > 1) {
        g->setRow(std::min(r, g->rows() - 1));
        g->setColSel(2);
    }
}

} // namespace dv

/*
 * Asks for the user and password of a DSN, hands them to AcceptLogin with the save choice, and
 * keeps them for the caller. LoginDialogHook turns the dialog into a callback that returns the
 * credentials or nullopt. m_cancelled starts true and only a successful OK clears it, so every
 * other way of closing the dialog counts as a cancel.
 */
#include "main/sources/ui/LoginDialog.h"
#include "platform/widgets/AccessibleNames.h"
#include "main/sources/ui/DialogParts.h"

#include "main/sources/Connections.h"
#include "main/sources/ui/SourcesUi.h"
#include "platform/widgets/CenterForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dv {

LoginDialog::LoginDialog(const QString &dataSourceName, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    setModal(true);

    txtDSN = namedEdit(this, "txtDSN");
    txtDSN->setReadOnly(true);
    txtDSN->setText(dataSourceName);
    txtUserID = namedEdit(this, "txtUserID");
    txtPassword = namedEdit(this, "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));   // shown as '*'
    chkSavePassword = new QCheckBox(QStringLiteral("Save Password"), this);
    chkSavePassword->setObjectName(QStringLiteral("chkSavePassword"));
    cmdOK = namedButton(this, "cmdOK", QStringLiteral("&OK"));
    cmdCancel = namedButton(this, "cmdCancel", QStringLiteral("&Cancel"));

    auto *grid = new QGridLayout;
    // Each box is named by its label (buddy), as a screen reader announces it.
    const std::pair<const char *, QLineEdit *> rows[] = {
        {"Datasource Name:", txtDSN}, {"User ID:", txtUserID}, {"Password", txtPassword}};
    int row = 0;
    for (const auto &[caption, box] : rows) {
        auto *label = new QLabel(QString::fromLatin1(caption), this);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row++, 1);
    }
    grid->addWidget(chkSavePassword, 3, 1);
    auto *buttons = buttonRow(cmdOK, cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    // Enter in the user box moves on; Enter in the password box presses OK.
    connect(txtUserID, &QLineEdit::returnPressed, txtPassword, [this] { txtPassword->setFocus(); });
    // Enter in the password box calls okClicked directly rather than pressing a button.
    connect(txtPassword, &QLineEdit::returnPressed, this, &LoginDialog::okClicked);
    connect(cmdOK, &QPushButton::clicked, this, &LoginDialog::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        reject();
    });
    // The user box takes the focus because the DSN box is read-only.
    txtUserID->setFocus();
    adjustSize();
    PressFocusedButtonOnEnter(this);
    widgets::CenterForm(this);
}

void LoginDialog::okClicked()
{
    // The trimmed values are checked, passed to AcceptLogin and kept. If either step refuses, the
    // dialog stays open and cancelled() is still true.
    const QString user = txtUserID->text().trimmed();
    const QString password = txtPassword->text().trimmed();
    if (const QString refusal = MissingCredentialMessage(user, password); !refusal.isEmpty()) {
        ShowMessage(this, refusal);
        return;
    }
    try {
        AcceptLogin(txtDSN->text(), user, password, chkSavePassword->isChecked());
    } catch (const db::Error &e) {
        TrapDbError(e);
        return;
    }
    m_user = user;
    m_password = password;
    m_cancelled = false;
    accept();
}

// Each call opens a fresh dialog over parent. The dialog's result code is ignored and cancelled()
// decides instead, so closing the window or pressing Escape also gives nullopt. On success the
// caller gets the trimmed values that AcceptLogin accepted.
std::function<std::optional<Credentials>(const QString &dsn)> LoginDialogHook(QWidget *parent)
{
    return [parent](const QString &dsn) -> std::optional<Credentials> {
        LoginDialog dialog(dsn, parent);
        ExecDialog(dialog);
        if (dialog.cancelled()) return std::nullopt;
        return Credentials{dialog.user(), dialog.password()};
    };
}

} // namespace dv

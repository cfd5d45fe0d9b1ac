// frmLogin: asks for a DSN's user and password after the database refused the connection.
#pragma once

#include "main/sources/Connections.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace dv {

class LoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoginDialog(const QString &dataSourceName, QWidget *parent = nullptr);

    // True from opening until OK succeeds.
    bool cancelled() const { return m_cancelled; }
    QString user() const { return m_user; }
    QString password() const { return m_password; }

    QLineEdit *txtDSN = nullptr;
    QLineEdit *txtUserID = nullptr;
    QLineEdit *txtPassword = nullptr;
    QCheckBox *chkSavePassword = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void okClicked();
    bool m_cancelled = true;
    QString m_user, m_password;
};

// The login hook of a window that opens sources: the dialog over `parent`; nullopt on Cancel.
std::function<std::optional<Credentials>(const QString &dsn)> LoginDialogHook(QWidget *parent);

} // namespace dv

// Extras > Password Vault: one free text kept encrypted under the user's password.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace dv {

// How the vault asks for a password and tells the user things; the defaults are a password
// input box and a message box.
struct VaultPrompts {
    std::function<std::optional<QString>(const QString &prompt)> askPassword;   // nullopt = cancelled
    std::function<void(const QString &text)> message;
};
VaultPrompts dialogVaultPrompts(QWidget *parent);

class frmPasswordVault : public QDialog {
    Q_OBJECT
public:
    // `vaultPassword` is the run's vault password: read when saving, set at a successful opening.
    frmPasswordVault(QString vaultPath, QString &vaultPassword, VaultPrompts prompts, QWidget *parent = nullptr);

    // The menu command: asks for the password when a vault exists, checks it and shows the
    // window modal. Nothing is shown after a wrong password.
    static void openFromMenu(QWidget *parent, const QString &vaultPath, QString &vaultPassword,
                             const VaultPrompts &prompts);

    // Opening without showing: true when the window may be shown (no vault yet, or opened).
    bool load();

    QLabel *lblPrompt = nullptr;
    QPlainTextEdit *txtText = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void save();

    QString m_path;
    QString &m_password;
    VaultPrompts m_prompts;
};

} // namespace dv

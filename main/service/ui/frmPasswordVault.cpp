/*
 * Shows and edits the encrypted password vault in a modal window. openFromMenu builds the window
 * and calls load before exec. load asks for the password through VaultPrompts, opens the vault off
 * the window thread and fills the text box; it returns false, so the window is not shown, when the
 * user cancels or opening fails. OK runs save, which asks for a new password twice when needed and
 * writes the vault off the window thread. A password that works is stored through m_password, a
 * reference to the caller's string, so later opens and saves reuse it.
 */
#include "main/service/ui/frmPasswordVault.h"

#include "platform/widgets/AccessibleNames.h"
#include "main/update/AppVersion.h"
#include "main/service/PasswordVault.h"
#include "platform/widgets/CenterForm.h"
#include "platform/widgets/PlainMessageBox.h"
#include "platform/widgets/Twips.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>
#include <thread>

namespace dv {

namespace {
const QString kPasswordPrompt = QStringLiteral("Enter Password: ");
const QString kConfirmPrompt = QStringLiteral("Enter the same password again: ");

// Runs the work (a key derivation: a fraction of a second to seconds) on a thread of its own
// under the busy pointer. The window keeps painting meanwhile but takes no input, so nothing
// can start a second derivation.
template <typename Result, typename Work>
Result offTheWindowThread(Work work)
{
    // The cursor is pushed here and restored after join, so each call leaves the override-cursor
    // stack as it found it.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<Result> result;
    QEventLoop loop;
    // The worker uses result and loop from this stack frame by reference. join below keeps both
    // alive until the worker has finished.
    std::thread worker([&] {
        result.emplace(work());
        // Queued, so quit runs on the window thread inside the loop. If the work finishes before
        // exec starts, the posted call waits in the queue and ends the loop as soon as it runs.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // ExcludeUserInputEvents lets paint and timer events through while clicks and keys are held
    // back.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    QGuiApplication::restoreOverrideCursor();
    // result is always set here, because the loop only quits after emplace.
    return std::move(*result);
}
} // namespace

VaultPrompts dialogVaultPrompts(QWidget *parent)
{
    QPointer<QWidget> owner(parent);
    VaultPrompts prompts;
    prompts.askPassword = [owner](const QString &prompt) -> std::optional<QString> {
        bool ok = false;
        // Typed hidden: the password is never shown on the screen.
        const QString text = QInputDialog::getText(owner, programTitle(), prompt, QLineEdit::Password, QString(), &ok);
        if (!ok)
            return std::nullopt;
        return text;
    };
    prompts.message = [owner](const QString &text) {
        widgets::plainInformation(owner, programTitle(), text);
    };
    return prompts;
}

frmPasswordVault::frmPasswordVault(QString vaultPath, QString &vaultPassword, VaultPrompts prompts, QWidget *parent)
    : QDialog(parent), m_path(std::move(vaultPath)), m_password(vaultPassword), m_prompts(std::move(prompts))
{
    using widgets::twipsToPixels;
    setObjectName(QStringLiteral("frmPasswordVault"));
    setWindowTitle(QStringLiteral("Password Vault"));
    setModal(true);
    resize(twipsToPixels(11670), twipsToPixels(8415));

    lblPrompt = new QLabel(
        QStringLiteral("Enter any text you want to be stored in an encrypted format like UserIDs and Passwords"), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    txtText = new QPlainTextEdit(this);
    dv::widgets::NameForPeople(txtText, QStringLiteral("txtText"), QStringLiteral("Vault text"));
    txtText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    txtText->setFont(font);
    lblPrompt->setBuddy(txtText);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmPasswordVault::save);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblPrompt);
    layout->addWidget(txtText, 1);
    layout->addLayout(buttons);
    widgets::CenterForm(this);
}

bool frmPasswordVault::load()
{
    // With no vault file yet, the window opens empty without asking for a password. The password
    // is asked on the first save.
    if (!QFileInfo::exists(m_path)) {
        txtText->clear();
        return true;
    }
    const std::optional<QString> password = m_prompts.askPassword(kPasswordPrompt);
    if (!password)
        return false;
    // Copies are made so the worker thread reads its own strings rather than members of the
    // window.
    const QString path = m_path, typed = *password;
    const VaultOpenResult result =
        offTheWindowThread<VaultOpenResult>([path, typed] { return openVault(path, typed); });
    if (result.status == VaultStatus::NoFile) {   // removed while the password was typed
        txtText->clear();
        return true;
    }
    if (result.status != VaultStatus::Opened) {
        m_prompts.message(vaultOpenMessage(result, m_path));
        return false;
    }
    // Remembered only after a successful open, so a wrong password is never kept.
    m_password = *password;
    // The text box breaks lines on LF; vaults written elsewhere may hold CR LF.
    QString text = result.text;
    txtText->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return true;
}

void frmPasswordVault::save()
{
    const QString text = txtText->toPlainText();
    // Empty text closes the window without writing anything, and any existing vault file stays as
    // it was.
    if (text.isEmpty()) {
        accept();
        return;
    }
    // A password is asked when the file is new or none is remembered, for example when no vault
    // file existed on load.
    if (!QFileInfo::exists(m_path) || m_password.isEmpty()) {
        const std::optional<QString> password = m_prompts.askPassword(kPasswordPrompt);
        if (!password)
            return;   // back to the window, nothing written
        if (password->isEmpty()) {
            m_prompts.message(vaultSaveMessage({VaultSaveStatus::EmptyPassword, {}}, m_path));
            return;
        }
        // A typing mistake in a new password would lock the text away for good: asked twice.
        const std::optional<QString> again = m_prompts.askPassword(kConfirmPrompt);
        if (!again)
            return;
        if (*again != *password) {
            m_prompts.message(vaultPasswordsDifferMessage());
            return;
        }
        m_password = *password;
    }
    // Copied for the worker thread, as in load.
    const QString path = m_path, password = m_password;
    const VaultSaveResult result =
        offTheWindowThread<VaultSaveResult>([path, password, text] { return saveVault(path, password, text); });
    // NothingToSave counts as success and closes the window just like Saved.
    if (result.status != VaultSaveStatus::Saved && result.status != VaultSaveStatus::NothingToSave) {
        m_prompts.message(vaultSaveMessage(result, m_path));
        return;   // the text stays in the window so nothing is lost
    }
    accept();
}

void frmPasswordVault::openFromMenu(QWidget *parent, const QString &vaultPath, QString &vaultPassword,
                                    const VaultPrompts &prompts)
{
    frmPasswordVault window(vaultPath, vaultPassword, prompts, parent);
    // A false load means a cancel or a failed open that was already reported, so the window is not
    // shown.
    if (window.load())
        window.exec();
}

} // namespace dv

/*
 * Connects the update check and the Support menu to windows. messageBoxUpdateHooks fills
 * UpdateHooks with message-box, download-frame and program start and stop callbacks. The download
 * frame is built hidden. The Quick Tips and About windows are run modally until they are closed.
 */
#include "main/service/ui/ServiceUi.h"

#include "main/update/AppVersion.h"
#include "main/service/ui/frmAbout.h"
#include "main/service/ui/frmQuickTips.h"
#include "platform/widgets/PlainMessageBox.h"
#include "platform/widgets/Twips.h"

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>
#include <cstdlib>

namespace dv {

UpdateHooks messageBoxUpdateHooks(QWidget *parent, std::function<void(bool)> showDownloading)
{
    // The QPointer becomes null once the parent is destroyed, so a hook run after that passes null
    // rather than a destroyed widget.
    QPointer<QWidget> owner(parent);
    UpdateHooks hooks;
    hooks.message = [owner](const QString &text) {
        widgets::plainInformation(owner, programTitle(), text);
    };
    hooks.ask = [owner](const QString &text) {
        return widgets::plainQuestion(owner, programTitle(), text);
    };
    // An empty callback is replaced by a no-op, so callers can call showDownloading without
    // testing it first.
    hooks.showDownloading = showDownloading ? std::move(showDownloading) : [](bool) {};
    hooks.startProgram = startDetachedWithEnvironment;
    // std::_Exit ends the process at once, without running destructors or atexit handlers.
    hooks.endProgram = [] { std::_Exit(0); };
    return hooks;
}

DownloadingFrame::DownloadingFrame(QWidget *parent) : QFrame(parent)
{
    using widgets::twipsToPixels;
    setObjectName(QStringLiteral("fraDownloadingNewVersion"));
    setFrameShape(QFrame::Box);
    setFixedSize(twipsToPixels(4815), twipsToPixels(1395));
    lblMessage = new QLabel(QStringLiteral("Downloading new version..."), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(13.5);
    lblMessage->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage);
    hide();
}

void showQuickTips(QWidget *parent)
{
    frmQuickTips window(parent);
    window.exec();
}

void showAbout(QWidget *parent, const WebLinkSettings &settings, const QString &version)
{
    frmAbout window(settings, version, parent);
    window.exec();
}

} // namespace dv

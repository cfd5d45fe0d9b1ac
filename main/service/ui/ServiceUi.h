// Window-side pieces of the service features: message boxes for the update check, the
// download frame of the main window, and the Quick Tips and About windows' entry points.
#pragma once

#include "main/service/ServiceSettings.h"
#include "main/service/UpdateCheck.h"

#include <QFrame>
#include <functional>

class QLabel;
class QWidget;

namespace dv {

// Message boxes titled with the program's name; Upgrade started detached; the program ended
// at once after the hand-off. `showDownloading` drives the download frame (may be empty).
UpdateHooks messageBoxUpdateHooks(QWidget *parent, std::function<void(bool)> showDownloading);

// "Downloading new version..." in a frame, 4815 x 1395 twips, hidden until a download runs.
// The main window places it (design position 7380, 6300 twips).
class DownloadingFrame : public QFrame {
public:
    explicit DownloadingFrame(QWidget *parent = nullptr);
    QLabel *lblMessage = nullptr;
};

// Support > Quick Tips and Support > About Dorvane, shown modal.
void showQuickTips(QWidget *parent);
void showAbout(QWidget *parent, const WebLinkSettings &settings, const QString &version);

} // namespace dv

// Support > About Dorvane: title, version and the product page.
#pragma once

#include "main/service/ServiceSettings.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dv {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    frmAbout(const WebLinkSettings &settings, const QString &version, QWidget *parent = nullptr);

    // How "Go To WebPage" opens the address (the shell's LaunchBrowser unless replaced).
    std::function<void(const QString &)> openAddress;

    QLabel *picIcon = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDescription = nullptr;
    QLineEdit *txtWebPage = nullptr;
    QPushButton *cmdGoToWebPage = nullptr;
    QPushButton *cmdOK = nullptr;
};

} // namespace dv

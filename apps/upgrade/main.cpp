// Upgrade: replaces Dorvane with the update it downloaded beside it, then starts it.
#include "main/update/AppVersion.h"
#include "main/service/ServiceSettings.h"
#include "platform/widgets/StartupProbe.h"
#include "apps/upgrade/frmUpgrade.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    dv::StartupProbe::installIfAsked("upgrade");
    dv::upgrade::UpgradeSettings settings;
    settings.directory = QCoreApplication::applicationDirPath();
    // Dorvane passes the key and site of its settings at the hand-off.
    settings.publicKey = qEnvironmentVariable(dv::kUpgradeKeyVariable);
    settings.makerSite = qEnvironmentVariable(dv::kUpgradeSiteVariable, dv::defaultMakerSite());
    // Built with Dorvane from one version: the running program's version is this one's.
    settings.runningVersion = dv::GetAppVersion();
    dv::upgrade::frmUpgrade window(settings, app.arguments().mid(1));
    QObject::connect(&window, &dv::upgrade::frmUpgrade::finished, &app, [](bool upgraded) {
        QCoreApplication::exit(upgraded ? 0 : 1);
    });
    QMetaObject::invokeMethod(&window, [&window] { window.start(); }, Qt::QueuedConnection);
    return app.exec();
}

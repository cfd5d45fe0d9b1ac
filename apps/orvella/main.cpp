#include "platform/widgets/StartupProbe.h"
#include "apps/orvella/OrvellaWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvella"));
    QApplication::setOrganizationName(QStringLiteral("Dorvane"));
    dv::StartupProbe::installIfAsked("orvella");
    // The window stays reachable from the notification icon's menu when hidden.
    dv::voicemail::OrvellaWindow window;
    window.show();
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    return app.exec();
}

// Jotwell: a plain one-window text editor. It takes no arguments and keeps no settings.
#include "platform/widgets/StartupProbe.h"
#include "apps/jotwell/JotwellWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Jotwell"));
    dv::StartupProbe::installIfAsked("jotwell");
    dv::jotwell::JotwellWindow window;
    window.show();
    return app.exec();
}

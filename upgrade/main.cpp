#include "platform/widgets/StartupProbe.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    dv::StartupProbe::installIfAsked("upgrade");
    // Only the main program starts the updater, with exactly the one argument "upgrade".
    if (app.arguments().mid(1) != QStringList{QStringLiteral("upgrade")}) {
        QMessageBox::information(nullptr, QStringLiteral("Dorvane"),
                                 QStringLiteral("This exe file can only be called by the main application."));
        return 1;
    }
    QWidget w;
    w.setWindowTitle(QStringLiteral("Upgrade"));
    w.show();
    return app.exec();
}

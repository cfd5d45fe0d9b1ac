// Dorvane: the query workbench and code generator.
#include "main/startup/window/MessageBoxes.h"
#include "main/startup/window/frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvane"));
    QApplication::setApplicationVersion(QStringLiteral(DORVANE_VERSION));
    dv::InstallMessageBoxHandlers();

    dv::frmMain window;
    window.Form_Load();
    return app.exec();
}

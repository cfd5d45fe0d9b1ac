// Dorvane: the query workbench and code generator.
#include "main/startup/core/InternalDb.h"
#include "main/startup/window/MessageBoxes.h"
#include "main/startup/window/frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvane"));
    QApplication::setApplicationVersion(QStringLiteral(DORVANE_VERSION));
    dv::InstallMessageBoxHandlers();

    // Create the store (with the sample database) before the window lists the data sources.
    // A store that cannot be opened is reported by the window's start-up, once.
    try {
        auto db = dv::OpenInternalDb();
        dv::CloseInternalDb(db);
    } catch (const std::exception &) {
    }

    dv::frmMain window;
    window.Form_Load();
    return app.exec();
}

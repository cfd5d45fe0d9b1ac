// Dorvane: the query workbench and code generator.
#include "apps/dorvane/Lifecycle.h"
#include "apps/dorvane/MessageBoxes.h"
#include "apps/dorvane/StartupFiles.h"
#include "apps/dorvane/frmMain.h"
#include "platform/widgets/AccessibleNames.h"
#include "platform/widgets/StartupProbe.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <utility>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvane"));
    QApplication::setApplicationVersion(QStringLiteral(DORVANE_VERSION));
    dv::InstallMessageBoxHandlers();
    dv::widgets::InstallAccessibleNames();

    // The store (and on the first run the sample database) is opened, checked and read on a
    // thread of its own while the window is built, laid out and shown.
    auto reading = dv::StartReadingStore();
    dv::frmMain window;
    window.Form_Load(std::move(reading));
    // "Dorvane script.sql" / "Dorvane sales.db", as the desktop's "Open with" starts it.
    // argv as QApplication left it: its own options (-platform, -style, …) are taken out.
    QStringList files;
    for (int i = 1; i < argc; ++i) files << QString::fromLocal8Bit(argv[i]);
    dv::OpenStartupFiles(window, files, QDir::currentPath());
    // The window is ready once its filled data-source list has painted.
    dv::StartupProbe::installIfAsked("dorvane", window.lstDataSources->viewport());
    return app.exec();
}

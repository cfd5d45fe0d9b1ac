// Dorvane: the query workbench and code generator.
#include "main/startup/window/MessageBoxes.h"
#include "main/startup/window/frmMain.h"
#include "platform/widgets/AccessibleNames.h"

#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <cstdio>

namespace {

// With DORVANE_STARTUP_PROBE set, the program prints "dorvane-startup-shown" once the window,
// its start-up done, has painted its filled data-source list, and ends without its closing
// work. The start-up benchmark (bench/startup) times process start to that line.
class StartupProbe : public QObject {
public:
    explicit StartupProbe(QWidget *list) : m_list(list)
    {
        m_list->installEventFilter(this);
        m_list->update();   // the paint that shows the finished window
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_list && event->type() == QEvent::Paint && !m_reported) {
            m_reported = true;
            // Queued, so it runs once this paint has reached the screen.
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fputs("dorvane-startup-shown\n", stdout);
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget *m_list;
    bool m_reported = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvane"));
    QApplication::setApplicationVersion(QStringLiteral(DORVANE_VERSION));
    dv::InstallMessageBoxHandlers();
    dv::widgets::InstallAccessibleNames();

    dv::frmMain window;
    window.Form_Load();
    std::unique_ptr<StartupProbe> probe;
    if (qEnvironmentVariableIsSet("DORVANE_STARTUP_PROBE"))
        probe = std::make_unique<StartupProbe>(window.lstDataSources->viewport());
    return app.exec();
}

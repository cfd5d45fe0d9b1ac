// dv_startup_hello: the floor the start-up benchmark holds Dorvane to — a Qt Widgets main window
// with a filled list, nothing else. Like Dorvane with DORVANE_STARTUP_PROBE set, it prints
// "dorvane-startup-shown" once the list has painted, and ends.
#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <QMainWindow>

#include <cstdio>

namespace {

class Probe : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_reported) {
            m_reported = true;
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
    bool m_reported = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Hello"));
    auto *list = new QListWidget(&window);
    for (const char *name : {"Sample Database", "dv_pg", "dv_sqlite"}) list->addItem(QString::fromLatin1(name));
    window.setCentralWidget(list);
    window.resize(1024, 768);
    Probe probe;
    list->viewport()->installEventFilter(&probe);
    window.show();
    return app.exec();
}

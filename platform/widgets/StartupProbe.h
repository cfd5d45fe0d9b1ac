// With DORVANE_STARTUP_PROBE set, a program reports the first window it shows and ends. Tests use
// it to see that a program started from a given tree (the build or an install) and what it showed,
// without a display or a person to close the window.
//
// The report on standard output: "<program>-startup-shown", then "title: <window title>" and one
// "label: <text>" line per non-empty label of that window (a message box's text is one).
// A program whose window is only ready once one of its widgets has painted (the main program's
// filled data-source list) names that widget instead: the report is then the first line alone,
// printed after that widget's first paint, and the start-up benchmark times up to it.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <cstdio>

namespace dv {

class StartupProbe : public QObject {
public:
    // Call once the QApplication exists; does nothing unless the variable is set.
    static void installIfAsked(const char *program)
    {
        if (qEnvironmentVariableIsSet("DORVANE_STARTUP_PROBE"))
            qApp->installEventFilter(new StartupProbe(program, qApp));
    }

    // The same, reporting once `painted` has painted (it gets a paint request at once).
    static void installIfAsked(const char *program, QWidget *painted)
    {
        if (!qEnvironmentVariableIsSet("DORVANE_STARTUP_PROBE")) return;
        auto *probe = new StartupProbe(program, painted);
        probe->m_painted = painted;
        painted->installEventFilter(probe);
        painted->update();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_painted) {
            if (!m_reported && watched == m_painted && event->type() == QEvent::Paint) {
                m_reported = true;
                // Queued, so it runs once this paint has reached the screen.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        report(nullptr);
                        QCoreApplication::exit(0);
                    },
                    Qt::QueuedConnection);
            }
            return false;
        }
        if (m_reported || event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow())
            return false;
        m_reported = true;
        // Queued, so the window has finished showing; exit() also ends a modal dialog's loop.
        QMetaObject::invokeMethod(
            this,
            [this, shown = QPointer<QWidget>(window)] {
                report(shown);
                QCoreApplication::exit(0);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    StartupProbe(const char *program, QObject *parent) : QObject(parent), m_program(program) {}

    void report(QWidget *window) const
    {
        QByteArray text = m_program + "-startup-shown\n";
        if (window) {
            text += "title: " + window->windowTitle().toUtf8() + '\n';
            for (const QLabel *label : window->findChildren<QLabel *>())
                if (!label->text().isEmpty())
                    text += "label: " + label->text().toUtf8() + '\n';
        }
        std::fputs(text.constData(), stdout);
        std::fflush(stdout);
    }

    QByteArray m_program;
    QWidget *m_painted = nullptr;
    bool m_reported = false;
};

} // namespace dv

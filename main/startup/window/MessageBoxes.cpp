#include "main/startup/window/MessageBoxes.h"

#include "main/startup/core/ErrorReport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

namespace dv {
namespace {

const QString kTitle = QStringLiteral("Dorvane");

// A box must show the normal pointer even when an operation set the hourglass.
struct NormalCursor {
    NormalCursor() { QGuiApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~NormalCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// The program's one message interface: boxes parented to the active window.
class MessageBoxMessages : public UserMessages {
public:
    void standardError(long number, const QString &description) override
    {
        NormalCursor cursor;
        QMessageBox::critical(QApplication::activeWindow(), kTitle, StandardErrorText(number, description),
                              QMessageBox::Ok);
    }
    void message(const QString &text) override
    {
        NormalCursor cursor;
        QMessageBox::information(QApplication::activeWindow(), kTitle, text, QMessageBox::Ok);
    }
    bool askYesNo(const QString &text) override
    {
        NormalCursor cursor;
        return QMessageBox::question(QApplication::activeWindow(), kTitle, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    }
};

} // namespace

void InstallMessageBoxHandlers()
{
    static MessageBoxMessages boxes;
    setUserMessages(&boxes);
}

} // namespace dv

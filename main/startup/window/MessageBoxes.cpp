#include "main/startup/window/MessageBoxes.h"

#include "main/service/Messages.h"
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

} // namespace

void InstallMessageBoxHandlers()
{
    setErrorHandler([](long number, const QString &description) {
        NormalCursor cursor;
        QMessageBox::critical(QApplication::activeWindow(), kTitle, StandardErrorText(number, description),
                              QMessageBox::Ok);
    });
    setMessageHandler([](const QString &text) {
        NormalCursor cursor;
        QMessageBox::information(QApplication::activeWindow(), kTitle, text, QMessageBox::Ok);
    });
    setQuestionHandler([](const QString &text) {
        NormalCursor cursor;
        return QMessageBox::question(QApplication::activeWindow(), kTitle, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    });
}

} // namespace dv

#include "main/startup/window/MessageBoxes.h"

#include "main/startup/core/ErrorReport.h"
#include "main/startup/sources/SourcesUi.h"

#include <QApplication>
#include <QMessageBox>

namespace dv {
namespace {

const QString kTitle = QStringLiteral("Dorvane");

// The program's one message interface: boxes parented to the active window, under the normal
// pointer also when an operation has set the hourglass.
class MessageBoxMessages : public UserMessages {
public:
    void standardError(long number, const QString &description) override
    {
        NormalPointer pointer;
        QMessageBox::critical(QApplication::activeWindow(), kTitle, StandardErrorText(number, description),
                              QMessageBox::Ok);
    }
    void message(const QString &text) override
    {
        NormalPointer pointer;
        QMessageBox::information(QApplication::activeWindow(), kTitle, text, QMessageBox::Ok);
    }
    bool askYesNo(const QString &text) override
    {
        NormalPointer pointer;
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

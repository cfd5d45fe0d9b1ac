#include "apps/dorvane/MessageBoxes.h"

#include "main/store/ErrorReport.h"
#include "main/sources/ui/SourcesUi.h"
#include "platform/widgets/PlainMessageBox.h"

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
        widgets::plainCritical(QApplication::activeWindow(), kTitle, StandardErrorText(number, description));
    }
    void message(const QString &text) override
    {
        NormalPointer pointer;
        widgets::plainInformation(QApplication::activeWindow(), kTitle, text);
    }
    bool askYesNo(const QString &text) override
    {
        NormalPointer pointer;
        return widgets::plainQuestion(QApplication::activeWindow(), kTitle, text, QMessageBox::Yes);
    }
};

} // namespace

void InstallMessageBoxHandlers()
{
    static MessageBoxMessages boxes;
    setUserMessages(&boxes);
}

} // namespace dv

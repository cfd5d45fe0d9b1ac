#include "main/sources/ui/SourcesUi.h"

#include "main/store/ErrorReport.h"
#include "main/store/RunState.h"

#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace dv {

SourcesUi &sourcesUi()
{
    static SourcesUi ui{
        [](QDialog &dialog) { return dialog.exec(); },
        {},
    };
    return ui;
}

NormalPointer::NormalPointer()
{
    while (const QCursor *top = QGuiApplication::overrideCursor()) {
        m_saved.append(*top);
        QGuiApplication::restoreOverrideCursor();
    }
}

NormalPointer::~NormalPointer()
{
    for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) QGuiApplication::setOverrideCursor(*it);
}

void ShowMessage(QWidget *parent, const QString &text)
{
    ShowUserMessage(text);
}

int ExecDialog(QDialog &dialog)
{
    NormalPointer pointer;
    return sourcesUi().exec ? sourcesUi().exec(dialog) : dialog.exec();
}

void ShowDbError(const db::Error &e)
{
    ShowStandardError(e.number(), e.description());
}

void TrapDbError(const db::Error &e)
{
    if (!runState().gErrorTrapOn) throw;
    ShowDbError(e);
}

namespace {
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *button = qobject_cast<QPushButton *>(watched);
        if (!button || (key != Qt::Key_Return && key != Qt::Key_Enter)) return false;
        if (button->isEnabled()) button->click();
        return true;
    }
};
} // namespace

void PressFocusedButtonOnEnter(QWidget *dialog)
{
    auto *filter = new EnterPressesButton(dialog);
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) b->installEventFilter(filter);
}

} // namespace dv

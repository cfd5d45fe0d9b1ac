#include "platform/widgets/CenterForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace dv::widgets {

void CenterForm(QWidget *form)
{
    if (!form)
        return;
    QScreen *screen = form->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A window not shown yet and never sized still has Qt's placeholder size; it takes its
    // layout's size now, or it would be centred by a size it will not have.
    if (!form->isVisible() && !form->testAttribute(Qt::WA_Resized))
        form->adjustSize();
    const QRect area = screen->geometry();
    // frameGeometry includes the title bar once the window is shown; before that it equals
    // the client size, which is all the window manager lets us know yet.
    const QSize size = form->frameGeometry().size();
    form->move(area.x() + (area.width() - size.width()) / 2,
               area.y() + (area.height() - size.height()) / 2);
}

} // namespace dv::widgets

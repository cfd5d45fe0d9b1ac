/*
 * Builds the named controls and the button row that the data-source dialogs share; each control
 * gets its objectName from the given Latin-1 name so it can be looked up by that name.
 */
#include "main/sources/ui/DialogParts.h"

#include "platform/widgets/AccessibleNames.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace dv {

QPushButton *namedButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Without auto-default, a button that only has the focus does not become the dialog's default
    // button.
    b->setAutoDefault(false);
    return b;
}

QLineEdit *namedEdit(QWidget *parent, const char *name, const QString &phrase)
{
    auto *e = new QLineEdit(parent);
    if (phrase.isEmpty()) {
        // Named by the label whose buddy it becomes.
        e->setObjectName(QString::fromLatin1(name));
        e->setAccessibleDescription(e->objectName());
    } else {
        dv::widgets::NameForPeople(e, QString::fromLatin1(name), phrase);
    }
    return e;
}

QBoxLayout *buttonRow(QPushButton *first, QPushButton *second)
{
    auto *buttons = new QHBoxLayout;
    // The stretch comes before the buttons and pushes them to the right edge.
    buttons->addStretch();
    buttons->addWidget(first);
    buttons->addWidget(second);
    return buttons;
}

} // namespace dv

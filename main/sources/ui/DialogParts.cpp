#include "main/sources/ui/DialogParts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace dv {

QPushButton *namedButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QLineEdit *namedEdit(QWidget *parent, const char *name, const QString &description)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setAccessibleName(QString::fromLatin1(name));
    if (!description.isEmpty())
        e->setAccessibleDescription(description);
    return e;
}

QBoxLayout *buttonRow(QPushButton *first, QPushButton *second)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(first);
    buttons->addWidget(second);
    return buttons;
}

} // namespace dv

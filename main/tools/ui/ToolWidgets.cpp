/*
 * Builds the small controls the tool windows share and a scoped override cursor. Each factory
 * names its control by objectName; captionFor makes the label the field's buddy and, when the
 * field has no accessible name yet, gives it the caption as its spoken name.
 */
#include "platform/widgets/AccessibleNames.h"
#include "main/tools/ui/ToolWidgets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dv::tools {

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Not auto-default, so the button does not become the dialog's default just by taking focus;
    // only setDefault makes Enter press it.
    b->setAutoDefault(false);
    return b;
}

QLineEdit *lineBox(QWidget *parent, const char *name, const QString &hint)
{
    auto *t = new QLineEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setAccessibleDescription(t->objectName());
    if (!hint.isEmpty())
        t->setToolTip(hint);
    return t;
}

QLabel *captionFor(QWidget *parent, const QString &caption, QWidget *field)
{
    auto *l = new QLabel(caption, parent);
    l->setBuddy(field);
    if (field->accessibleName().isEmpty()) {
        // Example: "&Search For:" becomes "Search For". The mnemonic ampersand, the outer spaces
        // and one trailing colon are dropped before the text names the field.
        QString spoken = caption;
        spoken.remove(QLatin1Char('&'));
        spoken = spoken.trimmed();
        if (spoken.endsWith(QLatin1Char(':')))
            spoken.chop(1);
        dv::widgets::NameForPeople(field, spoken);
    }
    return l;
}

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace dv::tools

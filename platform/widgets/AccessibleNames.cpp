/*
 * Installs two Qt accessibility factories that replace the interfaces Qt would build for chosen
 * widgets. A combo box given an accessible name is reported under that name, with its text as its
 * value. A widget marked through a dynamic property is reported as a toggle button or as a window.
 * Qt keeps an interface per object, so the functions that name or mark a widget delete the
 * interface already made, and the next query goes through the factories again.
 * InstallAccessibleNames registers both factories once, and markRole and the combo-box path of
 * NameForPeople call it themselves.
 */
#include "platform/widgets/AccessibleNames.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QVariant>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace dv::widgets {

namespace {

class NamedComboBox : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
    // The name comes from accessibleName and the value from the current text. The factory builds
    // this only for a non-empty name.
    QString text(QAccessible::Text t) const override
    {
        const auto *box = static_cast<const QComboBox *>(widget());
        switch (t) {
        case QAccessible::Name:
            return box->accessibleName();
        case QAccessible::Value:
            return box->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

// Dynamic property holding the role mark. A widget without the property reads as 0 through toInt,
// which means unmarked.
constexpr const char *kAccessibleRole = "dvAccessibleRole";
constexpr int kToggleButton = 1;
constexpr int kWindow = 2;

// A push button that stays in when pressed (Record, Play): a button that can be checked, with its
// pressed state, instead of the check box Qt would announce.
class ToggleButton : public QAccessibleWidget {
public:
    explicit ToggleButton(QAbstractButton *b) : QAccessibleWidget(b, QAccessible::Button) {}
    // Checked follows isChecked, and pressed is set while the button is in or held down, so a
    // latched Record button is reported as pressed.
    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleWidget::state();
        const auto *b = static_cast<const QAbstractButton *>(widget());
        st.checkable = true;
        st.checked = b->isChecked();
        st.pressed = b->isChecked() || b->isDown();
        return st;
    }
    QString text(QAccessible::Text t) const override
    {
        // Without a set accessible name, the caption is used with its ampersands removed:
        // "&Record" is read as "Record".
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            QString caption = static_cast<const QAbstractButton *>(widget())->text();
            return caption.remove(QLatin1Char('&'));
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // The toggle action is offered only while the button is enabled, and it comes ahead of the
        // base actions.
        if (widget()->isEnabled())
            names.prepend(toggleAction());
        return names;
    }
    void doAction(const QString &name) override
    {
        // Both actions click the button, so its checked state flips and its signals fire as they
        // would for a mouse click.
        if (name == toggleAction() || name == pressAction())
            static_cast<QAbstractButton *>(widget())->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

// Goes by the mark alone and ignores the class name. A toggle mark on a widget that is not a
// button gives nullptr, which leaves Qt's own interface in place.
QAccessibleInterface *MarkedFactory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    const int role = object->property(kAccessibleRole).toInt();
    if (role == kToggleButton)
        if (auto *b = qobject_cast<QAbstractButton *>(object))
            return new ToggleButton(b);
    if (role == kWindow)
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

void markRole(QWidget *w, int role)
{
    // The factories are installed before the mark is set, so the interface made after the deletion
    // below comes from MarkedFactory.
    InstallAccessibleNames();
    w->setProperty(kAccessibleRole, role);
    // Drops an interface made before the mark, so the next one asked for is the marked one.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(w))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

QAccessibleInterface *NamedComboBoxFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("QComboBox") || !object || !object->isWidgetType())
        return nullptr;
    auto *box = static_cast<QComboBox *>(object);
    // An unnamed combo box is left to Qt's own interface, which names it by its text.
    if (box->accessibleName().isEmpty())
        return nullptr;
    return new NamedComboBox(box);
}

} // namespace

void NameForPeople(QWidget *control, const QString &phrase)
{
    const QString lookUp = control->objectName();
    // Walks the focus-proxy chain so that the inner widget a screen reader lands on gets the same
    // name. A widget that is its own proxy ends the walk, and an empty object name leaves the
    // descriptions unchanged.
    for (QWidget *w = control; w; w = w->focusProxy()) {
        w->setAccessibleName(phrase);
        if (!lookUp.isEmpty())
            w->setAccessibleDescription(lookUp);
        if (w->focusProxy() == w)
            break;
    }
    // A combo box's cached interface still carries its old name, so it is named again through the
    // function that drops that interface.
    if (auto *box = qobject_cast<QComboBox *>(control)) {
        InstallAccessibleNames();
        SetComboBoxAccessibleName(box, phrase);
    }
}

void NameForPeople(QWidget *control, const QString &objectName, const QString &phrase)
{
    control->setObjectName(objectName);
    NameForPeople(control, phrase);
}

void SetComboBoxAccessibleName(QComboBox *box, const QString &name)
{
    box->setAccessibleName(name);
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(box))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void MarkAsToggleButton(QAbstractButton *button)
{
    button->setCheckable(true);
    markRole(button, kToggleButton);
}

void MarkAsWindow(QWidget *window)
{
    markRole(window, kWindow);
}

void InstallAccessibleNames()
{
    // The lambda runs only on the first call, because a function-local static is initialised once.
    static const bool installed = [] {
        QAccessible::installFactory(NamedComboBoxFactory);
        QAccessible::installFactory(MarkedFactory);
        return true;
    }();
    (void)installed;
}

} // namespace dv::widgets

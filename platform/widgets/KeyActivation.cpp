#include "platform/widgets/KeyActivation.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QObject>

namespace dv::widgets {

namespace {

class KeyActivation : public QObject {
public:
    KeyActivation(QAbstractItemView *view, ActivationKeys keys, std::function<void()> act)
        : QObject(view), m_view(view), m_keys(keys), m_act(std::move(act))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_view || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier)
            return false;
        const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                           && m_keys != ActivationKeys::Space;
        const bool space = key->key() == Qt::Key_Space && m_keys != ActivationKeys::Enter;
        if (!enter && !space)
            return false;
        if (m_view->currentIndex().isValid() && m_view->isEnabled()) {
            // The entry a key acts on is the one the keyboard is on, as a click selects it.
            if (m_view->selectionModel() && !m_view->selectionModel()->isSelected(m_view->currentIndex())
                && m_view->selectionMode() != QAbstractItemView::NoSelection)
                m_view->selectionModel()->select(m_view->currentIndex(), QItemSelectionModel::ClearAndSelect);
            m_act();
        }
        return true;
    }

private:
    QAbstractItemView *m_view;
    ActivationKeys m_keys;
    std::function<void()> m_act;
};

} // namespace

void ActOnKeys(QAbstractItemView *view, ActivationKeys keys, std::function<void()> act)
{
    new KeyActivation(view, keys, std::move(act));
}

} // namespace dv::widgets

// Keyboard twins of mouse actions on lists: Enter (and Space where asked) on the current entry
// does what a click or double-click on it does.
#pragma once

#include <functional>

class QAbstractItemView;

namespace dv::widgets {

enum class ActivationKeys { Enter, Space, EnterAndSpace };

// Calls `act` when the key is pressed on the view while it has a current entry. The keys are
// taken from the view (Space no longer toggles the selection there).
void ActOnKeys(QAbstractItemView *view, ActivationKeys keys, std::function<void()> act);

} // namespace dv::widgets

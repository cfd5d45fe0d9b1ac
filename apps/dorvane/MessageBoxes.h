// Shows the program's messages in message boxes titled "Dorvane".
#pragma once

class QWidget;

namespace dv {

// Installs the program's message interface (UserMessages): the standard error message, plain
// messages and Yes/No questions as boxes parented to the active window.
void InstallMessageBoxHandlers();

} // namespace dv

// Shows the program's messages in message boxes titled "Dorvane".
#pragma once

class QWidget;

namespace dv {

// Installs box-showing handlers for the standard error message, plain messages and Yes/No
// questions. Boxes are parented to the active window.
void InstallMessageBoxHandlers();

} // namespace dv

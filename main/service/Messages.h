// Message boxes of the main program as plain calls, so logic stays toolkit-free and tests can
// answer them. They go through the one message interface the window installs (ErrorReport.h).
#pragma once

#include <QString>

namespace dv {

// A plain message with OK only, titled with the program's name.
void MsgBox(const QString &text);
// A Yes/No question; true for Yes.
bool AskYesNo(const QString &text);

} // namespace dv

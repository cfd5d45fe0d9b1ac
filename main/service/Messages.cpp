/*
 * Passes each message call straight to the error-report interface's functions.
 */
#include "main/service/Messages.h"

#include "main/store/ErrorReport.h"

namespace dv {

void MsgBox(const QString &text) { ShowUserMessage(text); }

bool AskYesNo(const QString &text) { return AskUser(text); }

} // namespace dv

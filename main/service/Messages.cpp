#include "main/service/Messages.h"

#include "main/startup/core/ErrorReport.h"

namespace dv {

void MsgBox(const QString &text) { ShowUserMessage(text); }

bool AskYesNo(const QString &text) { return AskUser(text); }

} // namespace dv

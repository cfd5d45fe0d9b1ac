// Message boxes of the main program as plain calls, so logic stays toolkit-free and tests can
// answer them. The window layer installs box-showing handlers at start.
#pragma once

#include <QString>
#include <functional>

namespace dv {

// A plain message with OK only, titled with the program's name.
void MsgBox(const QString &text);
// A Yes/No question; true for Yes.
bool AskYesNo(const QString &text);

using MessageHandler = std::function<void(const QString &text)>;
using QuestionHandler = std::function<bool(const QString &text)>;
// Replace the handlers; an empty function restores the default (stderr, questions answered No).
// Each returns the handler it replaced.
MessageHandler setMessageHandler(MessageHandler handler);
QuestionHandler setQuestionHandler(QuestionHandler handler);

} // namespace dv

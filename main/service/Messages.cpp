#include "main/service/Messages.h"

#include <cstdio>

namespace dv {
namespace {

// Without a window layer (tests, tools) messages go to stderr and questions get the safe answer.
void defaultMessage(const QString &text)
{
    std::fprintf(stderr, "Dorvane: %s\n", qPrintable(text));
}

bool defaultQuestion(const QString &text)
{
    std::fprintf(stderr, "Dorvane: %s [No]\n", qPrintable(text));
    return false;
}

MessageHandler &messageHandler()
{
    static MessageHandler h = defaultMessage;
    return h;
}

QuestionHandler &questionHandler()
{
    static QuestionHandler h = defaultQuestion;
    return h;
}

} // namespace

void MsgBox(const QString &text) { messageHandler()(text); }

bool AskYesNo(const QString &text) { return questionHandler()(text); }

MessageHandler setMessageHandler(MessageHandler handler)
{
    MessageHandler old = messageHandler();
    messageHandler() = handler ? std::move(handler) : MessageHandler(defaultMessage);
    return old;
}

QuestionHandler setQuestionHandler(QuestionHandler handler)
{
    QuestionHandler old = questionHandler();
    questionHandler() = handler ? std::move(handler) : QuestionHandler(defaultQuestion);
    return old;
}

} // namespace dv

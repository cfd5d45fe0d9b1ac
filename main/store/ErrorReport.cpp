#include "main/store/ErrorReport.h"

#include <cstdio>
#include <mutex>

namespace dv {

namespace {

// Without a window (tests, tools) messages go to stderr and questions get the safe answer.
class StderrMessages : public UserMessages {
public:
    void standardError(long number, const QString &description) override
    {
        std::fprintf(stderr, "%s\n", StandardErrorText(number, description).toLocal8Bit().constData());
    }
    void message(const QString &text) override
    {
        std::fprintf(stderr, "Dorvane: %s\n", text.toLocal8Bit().constData());
    }
    bool askYesNo(const QString &text) override
    {
        std::fprintf(stderr, "Dorvane: %s [No]\n", text.toLocal8Bit().constData());
        return false;
    }
};

std::mutex g_mutex;
UserMessages *g_messages = nullptr;

UserMessages &installed()
{
    static StderrMessages fallback;
    std::lock_guard lock(g_mutex);
    return g_messages ? *g_messages : fallback;
}

} // namespace

UserMessages *setUserMessages(UserMessages *messages)
{
    std::lock_guard lock(g_mutex);
    UserMessages *previous = g_messages;
    g_messages = messages;
    return previous;
}

QString StandardErrorText(long number, const QString &description)
{
    return QStringLiteral("Error No: ") + QString::number(number) + QLatin1Char(' ') + description;
}

// Each call runs outside the lock: a message box runs an event loop that may report again.
void ShowStandardError(long number, const QString &description)
{
    installed().standardError(number, description);
}

void ShowUserMessage(const QString &text)
{
    installed().message(text);
}

bool AskUser(const QString &text)
{
    return installed().askYesNo(text);
}

} // namespace dv

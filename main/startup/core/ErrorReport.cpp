#include "main/startup/core/ErrorReport.h"

#include <cstdio>
#include <mutex>

namespace dv {

namespace {
std::mutex g_mutex;
ErrorHandler g_handler;

void writeToStderr(long number, const QString &description)
{
    const QByteArray text = StandardErrorText(number, description).toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
}
} // namespace

QString StandardErrorText(long number, const QString &description)
{
    return QStringLiteral("Error No: ") + QString::number(number) + QLatin1Char(' ') + description;
}

void ShowStandardError(long number, const QString &description)
{
    ErrorHandler handler;
    {
        std::lock_guard lock(g_mutex);
        handler = g_handler;
    }
    // Called outside the lock: a message box runs an event loop that may report again.
    if (handler)
        handler(number, description);
    else
        writeToStderr(number, description);
}

ErrorHandler setErrorHandler(ErrorHandler handler)
{
    std::lock_guard lock(g_mutex);
    ErrorHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

} // namespace dv

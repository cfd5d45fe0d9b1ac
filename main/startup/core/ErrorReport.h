// The standard error message and the hook that shows it. The window layer installs a
// message-box handler; until then messages go to stderr.
#pragma once

#include <QString>
#include <functional>

namespace dv {

using ErrorHandler = std::function<void(long number, const QString &description)>;

// "Error No: " + number + " " + description
QString StandardErrorText(long number, const QString &description);

// Hands the error to the installed handler (stderr when none is installed).
void ShowStandardError(long number, const QString &description);

// Installs a handler (an empty one restores the stderr default); returns the previous one.
ErrorHandler setErrorHandler(ErrorHandler handler);

} // namespace dv

// How the program reaches its user: the one message interface the window supplies (standard
// error box, plain message, Yes/No question). Until a window installs one, messages go to
// stderr and questions get the safe answer No.
#pragma once

#include <QString>

namespace dv {

class UserMessages {
public:
    virtual ~UserMessages() = default;
    // "Error No: " + number + " " + description, with OK only.
    virtual void standardError(long number, const QString &description) = 0;
    // A plain message with OK only.
    virtual void message(const QString &text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool askYesNo(const QString &text) = 0;
};

// Installs the interface (nullptr restores the stderr default); returns the previous one.
// The caller keeps it alive while it is installed.
UserMessages *setUserMessages(UserMessages *messages);

// Installs an interface for the life of this object and restores the previous one after.
class ScopedUserMessages {
public:
    explicit ScopedUserMessages(UserMessages &messages) : m_previous(setUserMessages(&messages)) {}
    ~ScopedUserMessages() { setUserMessages(m_previous); }
    ScopedUserMessages(const ScopedUserMessages &) = delete;
    ScopedUserMessages &operator=(const ScopedUserMessages &) = delete;

private:
    UserMessages *m_previous;
};

// "Error No: " + number + " " + description
QString StandardErrorText(long number, const QString &description);

// Hands the error to the installed interface.
void ShowStandardError(long number, const QString &description);
// A plain message through the installed interface.
void ShowUserMessage(const QString &text);
// A Yes/No question through the installed interface.
bool AskUser(const QString &text);

} // namespace dv

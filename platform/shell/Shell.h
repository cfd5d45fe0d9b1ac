// Shell services: associated programs, opening documents and web addresses,
// composing mail with an attachment, starting programs detached.
// Programs are always started with an argument list, never through a shell string.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace dv::shell {

// Program associated with a file type (e.g. ".htm", ".vbp"), via xdg-mime; "" when none.
QString associatedProgram(const QString &extension);

// The associated program with the arguments its desktop entry asks for, `argument` put
// where the entry takes its file or URL (or appended when the entry names no place).
struct AssociatedCommand {
    QString program;          // absolute path; empty when there is no usable association
    QStringList arguments;
    bool isValid() const { return !program.isEmpty(); }
};
AssociatedCommand associatedCommandForExtension(const QString &extension, const QString &argument);
// Same, with the file type taken from an existing file (name and content).
AssociatedCommand associatedCommandForFile(const QString &path, const QString &argument);

// Opens a document or web address with the desktop's associated program. False when it cannot.
bool openDocument(const QString &fileOrUrl);

// Starts a program detached (never waited for). False when it cannot be started.
bool startDetached(const QString &program, const QStringList &args = {},
                   const QString &workingDirectory = QString());

struct MailMessage {
    QStringList to;
    QString subject;
    QString body;
    QStringList attachments;   // full paths
};
// Opens the user's mail composer (xdg-email). False when no composer could be started,
// which callers report as the mail sign-on failure.
bool composeMail(const MailMessage &message);

// Messages of the shell services (text, window title), shown as warnings. Windows install a
// handler that shows a message box; without one (or after passing an empty handler) the
// messages go to stderr.
using MessageHandler = std::function<void(const QString &text, const QString &title)>;
void setMessageHandler(MessageHandler handler);

// Opens a web address in the browser associated with HTML files. The association is looked
// up on a temporary "test.htm" in the data directory ($DORVANE_HOME, else
// $XDG_DATA_HOME/dorvane), which is removed in every case. An empty address does nothing.
// Messages: "Could not find associated Browser" ("Browser Not Found") when there is no
// browser, "Web Page not Opened" ("URL Failed") when it cannot be started.
// True when the browser was started.
bool LaunchBrowser(const QString &url);

} // namespace dv::shell

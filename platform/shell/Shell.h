// Shell services: associated programs, opening documents and web addresses,
// composing mail with an attachment, starting programs detached.
#pragma once

#include <QString>
#include <QStringList>

namespace dv::shell {

// Program associated with a file type (e.g. ".htm", ".vbp"), via xdg-mime; "" when none.
QString associatedProgram(const QString &extension);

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

} // namespace dv::shell

#include "main/service/Diagnosis.h"

#include "main/service/Messages.h"
#include "main/store/ErrorReport.h"
#include "main/store/RunState.h"
#include "main/store/SetupSettings.h"
#include "platform/shell/Shell.h"

#include <QStandardPaths>

namespace dv {
bool diagnoseErrorsChecked() { return runState().diagnoseErrors; }

void setDiagnoseErrorsChecked(bool on) { runState().diagnoseErrors = on; }

QString diagnosisRecipient()
{
    try {
        const QString stored = SetupSettings::load().diagnosisRecipient();
        if (stored.contains(QLatin1Char('@')))
            return stored;
    } catch (const std::exception &) {
    }
    return QString::fromLatin1(kDefaultSupportMailbox);
}

bool SendDiagnosis(ProcessTrace &trace, const QString &databaseKind, const QString &recipient)
{
    if (!diagnoseErrorsChecked())
        return false;
    if (!AskYesNo(QStringLiteral("Send Error To Help Diagnose The Problem?")))
        return false;

    trace.prepend(QStringLiteral("Database Type: ") + databaseKind + QStringLiteral("\r\n"));

    // Signing on means finding a composer; without one the compose step below fails too and
    // reports its own error, as a mail client that never logged on would.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty())
        MsgBox(QStringLiteral("Failed to log onto local MAPI client"));

    shell::MailMessage mail;
    mail.to << recipient;
    mail.subject = QString::fromLatin1(kDiagnosisSubject);
    mail.body = trace.text() + QStringLiteral("\r\n\r\n");
    const bool sent = shell::composeMail(mail);
    trace.clear();
    if (!sent)
        ShowStandardError(kMailComposeFailed,
                          QStringLiteral("The mail composer (xdg-email) could not open the message."));
    return sent;
}

bool SendDiagnosis(ProcessTrace &trace, const QString &databaseKind)
{
    // Nothing to offer when the switch is off: skip the store read for the recipient.
    if (!diagnoseErrorsChecked())
        return false;
    return SendDiagnosis(trace, databaseKind, diagnosisRecipient());
}

} // namespace dv

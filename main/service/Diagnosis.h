// The "Diagnose Errors" switch and the mail that sends the process trace of a failed
// operation to the support mailbox through the user's mail composer.
#pragma once

#include "main/store/ProcessTrace.h"

#include <QString>

namespace dv {

// Used when the store holds no address of its own (Setup.BlankString1 empty or Null).
inline constexpr const char *kDefaultSupportMailbox = "support@dorvane.example";
inline constexpr const char *kDiagnosisSubject = "Dorvane ERROR LOG";
// Number shown when the composer was found but could not take the message.
inline constexpr long kMailComposeFailed = 32002;

// The check mark of "Diagnose Errors" (the main window's run state): off at start, read each
// time an error is reported.
bool diagnoseErrorsChecked();
void setDiagnoseErrorsChecked(bool on);

// Recipient of the diagnosis mail: Setup.BlankString1 (through the settings facade) when it holds an address, else the
// built-in default. A store that cannot be read gives the default (we are already
// reporting an error and must not raise another).
QString diagnosisRecipient();

// Offer to mail the failed operation's trace after its error box. Returns true when the mail
// was handed to the composer. Empties the trace when it was sent or when sending failed;
// keeps it on "No".
bool SendDiagnosis(ProcessTrace &trace, const QString &databaseKind, const QString &recipient);
// The same to diagnosisRecipient() (read only when the switch is on).
bool SendDiagnosis(ProcessTrace &trace, const QString &databaseKind);

} // namespace dv

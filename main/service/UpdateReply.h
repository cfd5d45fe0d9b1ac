// Reading the update service's reply and deciding what to offer. No network, no windows.
//
// The reply is a run of three-digit decimal groups, one group per character of the clear
// text: the group is the character's code (Unicode code point 000..999; in practice the
// printable ASCII range, "|" = 124, "=" = 061, "0" = 048). The clear text is a list of fields
// "|n=value", the last value closed by a final "|".
#pragma once

#include "main/update/UpdateSignature.h"   // versionIsLower, isVersionText

#include <QString>
#include <optional>

namespace dv {

// Removes every space, CR LF pair, "<html>" and "</html>" (tags matched ignoring case).
QString cleanReply(const QString &reply);

// The clear text of a cleaned reply, or nothing when the reply is not a whole run of
// three-digit groups.
std::optional<QString> decodeReply(const QString &cleaned);

// The inverse, for the service side and tests.
QString encodeReply(const QString &clear);

// Everything the exchange does with the raw reply: empty, "Error" anywhere (any case) or not
// a run of groups gives nothing.
std::optional<QString> readReply(const QString &raw);

// Value of field n: the text after the first "|n=" up to the next "|"; "" when the field is
// missing or has no closing bar.
QString replyField(const QString &clear, int n);


enum class UpdateDecision { Nothing, AlreadyLatest, FullInstallation, OfferUpgrade };

UpdateDecision decideUpdate(const QString &running, const QString &newest, const QString &lowestUpgradable,
                            bool fromMenu);

QString upgradeQuestion(const QString &newest, const QString &title);
QString fullInstallationNotice(const QString &newest, const QString &title);
QString alreadyLatestMessage(const QString &running, const QString &title);

// The file every download is stored in, whatever its address ends in: directory +
// "/TempDorvane", the one name Upgrade takes.
QString downloadTarget(const QString &programDirectory);

} // namespace dv

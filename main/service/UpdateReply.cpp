/*
 * Turns the update service's raw reply into clear text and fields, then turns a version comparison
 * into a decision and the texts shown for it. readReply is the entry point: it refuses empty or
 * error replies, strips formatting through cleanReply, then decodes the three-digit groups through
 * decodeReply. replyField picks values out of the clear text. decideUpdate compares versions with
 * versionIsLower, and the message builders and downloadTarget supply the text and path for each
 * outcome. No function keeps state between calls.
 */
#include "main/service/UpdateReply.h"

#include <QDir>

namespace dv {

QString cleanReply(const QString &reply)
{
    QString text = reply;
    text.remove(QLatin1Char(' '));
    text.remove(QStringLiteral("\r\n"));
    text.remove(QStringLiteral("</html>"), Qt::CaseInsensitive);
    text.remove(QStringLiteral("<html>"), Qt::CaseInsensitive);
    return text;
}

std::optional<QString> decodeReply(const QString &cleaned)
{
    // A length that is not a multiple of three cannot split into whole groups (8 digits leave two
    // over). Empty is refused so that a blank page never reads as an empty reply.
    if (cleaned.isEmpty() || cleaned.size() % 3 != 0)
        return std::nullopt;
    QString clear;
    clear.reserve(cleaned.size() / 3);
    for (qsizetype i = 0; i < cleaned.size(); i += 3) {
        int code = 0;
        for (qsizetype j = i; j < i + 3; ++j) {
            const QChar c = cleaned.at(j);
            // Every group is three digits; anything else is not a reply of the service.
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            // Worked example: "124" gives 1, then 12, then 124, the code of "|". Three digits cap
            // the value at 999, so every result fits in one UTF-16 unit.
            code = code * 10 + (c.unicode() - '0');
        }
        clear.append(QChar(char16_t(code)));
    }
    return clear;
}

QString encodeReply(const QString &clear)
{
    QString encoded;
    for (const QChar c : clear)
        encoded += QStringLiteral("%1").arg(int(c.unicode()) % 1000, 3, 10, QLatin1Char('0'));
    return encoded;
}

std::optional<QString> readReply(const QString &raw)
{
    // The "Error" test runs on the raw text before cleaning and decoding, so it matches the
    // wording of an error page, not the decoded content.
    if (raw.isEmpty() || raw.contains(QLatin1String("Error"), Qt::CaseInsensitive))
        return std::nullopt;
    return decodeReply(cleanReply(raw));
}

QString replyField(const QString &clear, int n)
{
    // For n = 3 the marker is "|3=". In "|1=a|3=2.1|" the value starts after the marker and ends
    // at the next bar, giving "2.1". "|13=" does not contain "|3=", so field 13 is never taken for
    // field 3.
    const QString marker = QStringLiteral("|%1=").arg(n);
    const qsizetype start = clear.indexOf(marker);
    if (start < 0)
        return QString();
    const qsizetype from = start + marker.size();
    // The search starts at from, so the bar that opened this field is not found again.
    const qsizetype end = clear.indexOf(QLatin1Char('|'), from);
    if (end < 0)
        return QString();
    return clear.mid(from, end - from);
}

UpdateDecision decideUpdate(const QString &running, const QString &newest, const QString &lowestUpgradable,
                            bool fromMenu)
{
    // An upgrade needs a known newest version above the running one. If the running version is
    // also below the lowest upgradable one, a full installation is required instead. Otherwise the
    // menu path reports the latest version and the automatic check stays silent.
    if (!newest.isEmpty() && versionIsLower(running, newest)) {
        if (!lowestUpgradable.isEmpty() && versionIsLower(running, lowestUpgradable))
            return UpdateDecision::FullInstallation;
        return UpdateDecision::OfferUpgrade;
    }
    return fromMenu ? UpdateDecision::AlreadyLatest : UpdateDecision::Nothing;
}

QString upgradeQuestion(const QString &newest, const QString &title)
{
    return QStringLiteral("Upgrade to Version ") + newest + QStringLiteral(" of ") + title + QStringLiteral("? ");
}

QString fullInstallationNotice(const QString &newest, const QString &title)
{
    return QStringLiteral("A new version of ") + title + QStringLiteral(" is now available. ")
        + QStringLiteral("This update to version ") + newest + QStringLiteral(" requires a full installation. ")
        + QStringLiteral("Please download the latest version from our website and install it as if it ")
        + QStringLiteral("were a new installation. ") + QStringLiteral("\r\n\r\n")
        + QStringLiteral("If you have any saved queries in ") + title
        + QStringLiteral("'s internal database, you may want to rename the old directory so ")
        + QStringLiteral("that the Dorvane.mdb file is not overwritten. At this time there is no ")
        + QStringLiteral("utility that transfers saved queries from the old Dorvane.mdb database ")
        + QStringLiteral("to the new one. However, you can easily do this yourself manually. Just copy the \"Queries\" ")
        + QStringLiteral("and \"FormField\" tables from the old database and paste them into the new database.");
}

QString alreadyLatestMessage(const QString &running, const QString &title)
{
    return QStringLiteral("You are already using the latest version of ") + title + QStringLiteral(". version ")
        + running;
}

QString downloadTarget(const QString &programDirectory)
{
    return QDir(programDirectory).filePath(QStringLiteral("TempDorvane"));
}

} // namespace dv

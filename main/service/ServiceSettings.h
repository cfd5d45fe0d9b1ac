// The settings the service features need, as plain values with every default in one place.
// The window layer fills them from the Setup row (an empty stored value keeps the default)
// and passes them to the feature; nothing here reads process-wide state.
#pragma once

#include <QString>

namespace dv {

// The maker's web site: product, support and contact pages, and the base of the update service.
inline QString defaultMakerSite() { return QStringLiteral("https://www.example.org"); }
inline QString defaultSearchSite() { return QStringLiteral("https://www.google.com"); }
inline QString defaultDeveloperLibrarySite() { return QStringLiteral("https://msdn.microsoft.com"); }
inline QString defaultKnowledgeBaseSite() { return QStringLiteral("https://support.microsoft.com"); }

// Environment passed from Dorvane to Upgrade at the hand-off, so the updater checks the
// download against the same key and names the same site as the settings of the run.
inline constexpr const char *kUpgradeKeyVariable = "DORVANE_UPDATE_PUBLIC_KEY";
inline constexpr const char *kUpgradeSiteVariable = "DORVANE_MAKER_SITE";

// The update service's reply is a few hundred bytes; anything past this is not a reply.
inline constexpr qint64 kMaximumReplyBytes = 64 * 1024;
inline constexpr qint64 kDefaultMaximumDownloadBytes = qint64(512) * 1024 * 1024;

struct UpdateSettings {
    // Base address of the update service; the request goes to base + "/reportin.asp?V=…".
    // Empty (the default until an update service is named in the settings): the check ends
    // at once without a word, as with an unreachable service.
    QString serviceBaseAddress;
    // Ed25519 public key (64 hex digits) that every downloaded update must be signed with.
    // Empty: no update can be verified, so none is installed.
    QString publicKey;
    // Named in Upgrade's failure message.
    QString makerSite = defaultMakerSite();
    // Where the executables live: the download and Upgrade go there.
    QString programDirectory;
    // The version of the running program, as GetAppVersion gives it.
    QString runningVersion;
    // Request time-out of the exchange and of each download.
    int timeoutSeconds = 10;
    // Downloads of this many bytes or fewer are error pages.
    int minimumDownloadBytes = 1000;
    // A download larger than this is stopped (Setup.BlankNumber1 in MiB when above 0).
    qint64 maximumDownloadBytes = kDefaultMaximumDownloadBytes;
};

struct WebLinkSettings {
    QString makerSite = defaultMakerSite();
    QString searchSite = defaultSearchSite();
    QString developerLibrarySite = defaultDeveloperLibrarySite();
    QString knowledgeBaseSite = defaultKnowledgeBaseSite();
};

} // namespace dv

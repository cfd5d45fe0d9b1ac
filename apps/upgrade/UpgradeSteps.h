// What Upgrade does to the files: check its argument, check the download's signature, put the
// new program in place of the old one in one step, start it.
#pragma once

#include <QString>
#include <QStringList>

namespace dv::upgrade {

inline QString mainProgramName() { return QStringLiteral("Dorvane"); }
inline QString downloadName() { return QStringLiteral("TempDorvane"); }

// Exactly one argument, the text "upgrade" (letter case counts).
bool argumentAccepted(const QStringList &arguments);

QString refusalText();
QString failureText(const QString &makerSite);

enum class ReplaceResult { Replaced, NoDownload, SignatureRefused, CopyFailed };

struct ReplaceOutcome {
    ReplaceResult result = ReplaceResult::NoDownload;
    QString message;   // what the user is told (empty when replaced)
};

// Checks <directory>/TempDorvane against the manifest and signature in TempDorvane.sig and the
// public key (signed manifest, a version above `runningVersion`, the bytes the manifest names),
// then replaces <directory>/Dorvane with it in one rename (a failure leaves the old program
// whole), keeps it executable and removes the download and its signature file. A download
// that fails the check is removed and nothing is replaced.
ReplaceOutcome replaceMainProgram(const QString &directory, const QString &publicKeyHex, const QString &makerSite,
                                  const QString &runningVersion);

// Starts <directory>/Dorvane detached in that directory.
bool startMainProgram(const QString &directory);

} // namespace dv::upgrade

// Ed25519 signatures of downloaded updates. The update service sends the detached signature
// of the executable (128 hex digits) in a reply field; Dorvane checks it before handing the
// download over and writes it beside the download, where Upgrade checks it again.
#pragma once

#include <QByteArray>
#include <QString>

namespace dv {

enum class SignatureCheck { Valid, NoKey, BadKey, Missing, Invalid };

// Verifies data against a hex signature and a hex public key (surrounding blanks ignored).
SignatureCheck verifyUpdateSignature(const QByteArray &data, const QString &signatureHex,
                                     const QString &publicKeyHex);

// What the user is told when the check fails ("" for Valid).
QString signatureFailureText(SignatureCheck result);

// The signature file beside a download: the download's path + ".sig".
QString signatureFileFor(const QString &downloadPath);

} // namespace dv

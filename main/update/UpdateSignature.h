// Signed updates. The update service signs (Ed25519) a small manifest: the version an update
// brings and the SHA-256 of its bytes. It sends the version, the digest and the signature in
// reply fields; Dorvane checks all three against the download before handing it over and
// writes the manifest and signature beside it, where Upgrade checks them again. Signing the
// version as well as the bytes means an old signed build replayed as "newer" is refused.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace dv {

enum class SignatureCheck {
    Valid,
    NoKey,            // no public key in the settings
    BadKey,           // the key is not 64 hex digits
    Missing,          // no signature came with the update
    Invalid,          // the signature does not match the manifest under the key
    BadVersion,       // the version is not made of digits and dots
    NotNewer,         // the signed version is not above the running one
    DigestMismatch,   // the bytes are not the ones the manifest names
};

// Versions compare as plain texts, character by character ("4.10.000" < "4.9.000"). This is
// what the update offer uses, and the service counts on it.
bool versionIsLower(const QString &running, const QString &other);

// Whether `candidate` is a strictly higher version than `running`, compared as numbers part by
// part ("4.10.000" > "4.9.000", "10.0.000" > "9.9.999"); a missing part counts as 0, so "4.2"
// equals "4.2.000". False when either is not a version text. A signed manifest must pass this:
// a text comparison would take an older build as newer once a part gains a digit.
bool versionIsHigher(const QString &candidate, const QString &running);

// A version as the service may send it: digits and dots, starting and ending with a digit.
bool isVersionText(const QString &version);

// The SHA-256 of the bytes as 64 lower-case hex digits.
QString sha256Hex(const QByteArray &data);

struct UpdateManifest {
    QString version;   // the version the update brings
    QString sha256;    // hex SHA-256 of the executable
};

// The exact bytes that are signed: "Dorvane update\nversion=<version>\nsha256=<hex>\n", the
// digest in lower case.
QByteArray manifestBytes(const UpdateManifest &manifest);

// Everything Dorvane and Upgrade check before an update is used: the key, the version's form,
// the signature over the manifest, that the version is above the running one (by number, see
// versionIsHigher) and that the bytes are the ones named.
SignatureCheck checkUpdate(const QByteArray &download, const UpdateManifest &manifest, const QString &signatureHex,
                           const QString &publicKeyHex, const QString &runningVersion);

// The file beside the download: the manifest followed by "signature=<hex>\n".
QByteArray signatureFileText(const UpdateManifest &manifest, const QString &signatureHex);
struct SignatureFile {
    UpdateManifest manifest;
    QString signature;
};
// Reads that file back; nothing when a line is missing or the file is larger than it can be.
std::optional<SignatureFile> parseSignatureFile(const QByteArray &text);

// Verifies data against a hex signature and a hex public key (surrounding blanks ignored).
// The building block of checkUpdate; it says nothing about versions.
SignatureCheck verifyUpdateSignature(const QByteArray &data, const QString &signatureHex,
                                     const QString &publicKeyHex);

// What the user is told when the check fails ("" for Valid).
QString signatureFailureText(SignatureCheck result);

// The signature file beside a download: the download's path + ".sig".
QString signatureFileFor(const QString &downloadPath);

} // namespace dv

/*
 * Checks signed updates with libsodium. A manifest of the version and the lower-case SHA-256 is
 * rebuilt byte for byte and verified under an Ed25519 public key, and then the version and the
 * download's digest are compared. checkUpdate drives the chain: the version's form, then
 * verifyUpdateSignature over manifestBytes, then versionIsHigher, then sha256Hex of the download.
 * The first failure is the result. signatureFileText and parseSignatureFile write and read the
 * same four-line layout, so a manifest read back rebuilds the identical signed bytes, and
 * signatureFailureText turns each result into the user's message.
 */
#include "main/update/UpdateSignature.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <sodium.h>

namespace dv {

namespace {

// Hex text to exactly `size` bytes; false for any other length or a non-hex digit.
bool hexToBytes(const QString &hex, unsigned char *out, size_t size)
{
    // Blanks around the text are dropped first, so a 32-byte key needs exactly 64 hex digits, and
    // that length is checked before decoding.
    const QByteArray text = hex.trimmed().toLatin1();
    if (size_t(text.size()) != size * 2)
        return false;
    size_t written = 0;
    const char *end = nullptr;
    // No ignore characters are passed, so decoding stops at the first non-hex digit; requiring
    // written == size and end at the text's end rejects that case, e.g. "12zz" for 2 bytes stops
    // with written 1 and end on the first 'z'.
    return sodium_hex2bin(out, size, text.constData(), size_t(text.size()), nullptr, &written, &end) == 0
        && written == size && end == text.constData() + text.size();
}

} // namespace

SignatureCheck verifyUpdateSignature(const QByteArray &data, const QString &signatureHex,
                                     const QString &publicKeyHex)
{
    // The library must initialise before any other call; a failure here is reported as Invalid,
    // not as a separate result.
    if (sodium_init() < 0)
        return SignatureCheck::Invalid;
    // The key is checked before the signature, so with neither present the result is NoKey, not
    // Missing.
    if (publicKeyHex.trimmed().isEmpty())
        return SignatureCheck::NoKey;
    unsigned char key[crypto_sign_PUBLICKEYBYTES];
    if (!hexToBytes(publicKeyHex, key, sizeof key))
        return SignatureCheck::BadKey;
    if (signatureHex.trimmed().isEmpty())
        return SignatureCheck::Missing;
    unsigned char signature[crypto_sign_BYTES];
    if (!hexToBytes(signatureHex, signature, sizeof signature))
        return SignatureCheck::Invalid;
    // Detached Ed25519 verification over the whole data; any change in the data, the signature or
    // the key gives Invalid.
    const int rc = crypto_sign_verify_detached(signature, reinterpret_cast<const unsigned char *>(data.constData()),
                                               size_t(data.size()), key);
    return rc == 0 ? SignatureCheck::Valid : SignatureCheck::Invalid;
}

bool versionIsLower(const QString &running, const QString &other)
{
    return QString::compare(running, other, Qt::CaseSensitive) < 0;
}

bool versionIsHigher(const QString &candidate, const QString &running)
{
    // Both texts must pass isVersionText, so an empty or malformed running version makes every
    // candidate count as not higher.
    if (!isVersionText(candidate) || !isVersionText(running))
        return false;
    const QStringList a = candidate.split(QLatin1Char('.'));
    const QStringList b = running.split(QLatin1Char('.'));
    // Digits only, so a part compares by its length without leading zeros, then by its text:
    // no part is ever too long for a number type.
    const auto number = [](const QStringList &parts, qsizetype i) {
        // A part past the end yields an empty text, the same as "0" or "000" after stripping, so
        // "4.2" and "4.2.000" tie.
        if (i >= parts.size())
            return QString();
        QString part = parts.at(i);
        qsizetype zeros = 0;
        while (zeros < part.size() && part.at(zeros) == QLatin1Char('0'))
            ++zeros;
        return part.mid(zeros);
    };
    // Walks the longer list: for "4.10" against "4.9.999", part 1 gives "10" against "9", and
    // length 2 beats 1, so the result is true without looking at part 2.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = number(a, i), y = number(b, i);
        if (x.size() != y.size())
            return x.size() > y.size();
        // Equal lengths of plain digits compare in text order exactly as numbers do: "42" against
        // "39" is decided by '4' > '3'.
        if (const int c = QString::compare(x, y, Qt::CaseSensitive); c != 0)
            return c > 0;
    }
    // Every part equal means the same version, which is not strictly higher.
    return false;
}

bool isVersionText(const QString &version)
{
    // The 64-character cap and the digit at each end are tested first, so ".4" and "4." fail here.
    if (version.isEmpty() || version.size() > 64 || !version.front().isDigit() || !version.back().isDigit())
        return false;
    QChar previous;
    for (const QChar c : version) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // Only ASCII digits and single dots pass: "4..2" fails at its second dot, and a non-ASCII
        // digit that front().isDigit() admits is refused here.
        if (!digit && (c != QLatin1Char('.') || previous == QLatin1Char('.')))
            return false;
        previous = c;
    }
    return true;
}

QString sha256Hex(const QByteArray &data)
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char *>(data.constData()),
                       static_cast<unsigned long long>(data.size()));
    // toHex writes lower-case digits, matching the lower-cased manifest digest that checkUpdate
    // compares against.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), sizeof digest).toHex());
}

QByteArray manifestBytes(const UpdateManifest &manifest)
{
    // The version goes in unchanged while the digest is trimmed and lower-cased, so a digest sent
    // in upper case or with blanks signs the same bytes as its lower-case form.
    return QByteArrayLiteral("Dorvane update\nversion=") + manifest.version.toLatin1() + QByteArrayLiteral("\nsha256=")
        + manifest.sha256.trimmed().toLower().toLatin1() + '\n';
}

SignatureCheck checkUpdate(const QByteArray &download, const UpdateManifest &manifest, const QString &signatureHex,
                           const QString &publicKeyHex, const QString &runningVersion)
{
    // The version's form is checked before anything cryptographic, and the signature next, so
    // NotNewer and DigestMismatch are only reported for a manifest the key has signed.
    if (!isVersionText(manifest.version))
        return SignatureCheck::BadVersion;
    const SignatureCheck signature = verifyUpdateSignature(manifestBytes(manifest), signatureHex, publicKeyHex);
    if (signature != SignatureCheck::Valid)
        return signature;
    if (!versionIsHigher(manifest.version, runningVersion))
        return SignatureCheck::NotNewer;
    // Compared last, once the manifest is signed and newer; both sides are lower-case hex without
    // blanks.
    if (sha256Hex(download) != manifest.sha256.trimmed().toLower())
        return SignatureCheck::DigestMismatch;
    return SignatureCheck::Valid;
}

QByteArray signatureFileText(const UpdateManifest &manifest, const QString &signatureHex)
{
    // The signature line follows the manifest bytes, so the file's first three lines are exactly
    // the signed text.
    return manifestBytes(manifest) + QByteArrayLiteral("signature=") + signatureHex.trimmed().toLatin1() + '\n';
}

std::optional<SignatureFile> parseSignatureFile(const QByteArray &text)
{
    // Anything over 1024 bytes is refused before splitting.
    if (text.size() > 1024)
        return std::nullopt;
    const QList<QByteArray> lines = text.split('\n');
    // The trailing newline leaves an empty fifth element, and any extra lines are ignored; the
    // header must match exactly, so a header line ending in a carriage return fails.
    if (lines.size() < 4 || lines.at(0) != "Dorvane update")
        return std::nullopt;
    const auto value = [&](int index, const QByteArray &key) -> std::optional<QString> {
        // Each value is whatever follows "key=" on its fixed line, read as Latin-1; keys in
        // another order give nothing.
        if (!lines.at(index).startsWith(key + '='))
            return std::nullopt;
        return QString::fromLatin1(lines.at(index).mid(key.size() + 1));
    };
    const auto version = value(1, "version"), digest = value(2, "sha256"), signature = value(3, "signature");
    if (!version || !digest || !signature)
        return std::nullopt;
    // The values are returned as read; nothing here checks their form.
    return SignatureFile{{*version, *digest}, *signature};
}

QString signatureFailureText(SignatureCheck result)
{
    switch (result) {
    case SignatureCheck::Valid:
        return QString();
    case SignatureCheck::BadVersion:
        return QStringLiteral("The update was not installed: the version it names is not a version number.");
    case SignatureCheck::NotNewer:
        return QStringLiteral("The update was not installed: the signed version it brings is not newer than the "
                              "version running now. The downloaded file has been removed.");
    case SignatureCheck::DigestMismatch:
        return QStringLiteral("The update was not installed: the downloaded file is not the one the signed "
                              "manifest names. The downloaded file has been removed.");
    case SignatureCheck::NoKey:
        return QStringLiteral("The update cannot be installed: no public key for checking updates is set.");
    case SignatureCheck::BadKey:
        return QStringLiteral("The update cannot be installed: the public key for checking updates is not a valid "
                              "Ed25519 key (64 hexadecimal digits).");
    case SignatureCheck::Missing:
        return QStringLiteral("The update was not installed: it came without a signature.");
    case SignatureCheck::Invalid:
        // Invalid shares the text below with any value outside the listed cases.
        break;
    }
    return QStringLiteral("The update was not installed: its signature does not match the update key. "
                          "The downloaded file has been removed.");
}

QString signatureFileFor(const QString &downloadPath)
{
    // Appends ".sig" to the whole path, so "update.bin" pairs with "update.bin.sig".
    return downloadPath + QStringLiteral(".sig");
}

} // namespace dv

/*
 * Checks a downloaded update against a detached Ed25519 signature with libsodium and maps each
 * outcome to the text the user sees. verifyUpdateSignature decodes the key and then the signature
 * from hex through hexToBytes. Because the key is checked first, a missing or malformed key is
 * reported even when the signature is also absent. signatureFailureText gives the message for each
 * outcome, and signatureFileFor gives the path of the signature kept beside the download.
 */
#include "main/service/UpdateSignature.h"

#include <sodium.h>

namespace dv {

namespace {

// Hex text to exactly `size` bytes; false for any other length or a non-hex digit.
bool hexToBytes(const QString &hex, unsigned char *out, size_t size)
{
    const QByteArray text = hex.trimmed().toLatin1();
    // The exact length is required: 64 hex digits for the 32-byte key, 128 for the 64-byte
    // signature. The later checks also require every byte to be written and every digit consumed,
    // so a stray non-hex character fails.
    if (size_t(text.size()) != size * 2)
        return false;
    size_t written = 0;
    const char *end = nullptr;
    return sodium_hex2bin(out, size, text.constData(), size_t(text.size()), nullptr, &written, &end) == 0
        && written == size && end == text.constData() + text.size();
}

} // namespace

SignatureCheck verifyUpdateSignature(const QByteArray &data, const QString &signatureHex,
                                     const QString &publicKeyHex)
{
    // sodium_init returns 1 when libsodium is already initialized, so only a negative value means
    // failure.
    if (sodium_init() < 0)
        return SignatureCheck::Invalid;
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
    const int rc = crypto_sign_verify_detached(signature, reinterpret_cast<const unsigned char *>(data.constData()),
                                               size_t(data.size()), key);
    return rc == 0 ? SignatureCheck::Valid : SignatureCheck::Invalid;
}

QString signatureFailureText(SignatureCheck result)
{
    switch (result) {
    case SignatureCheck::Valid:
        return QString();
    case SignatureCheck::NoKey:
        return QStringLiteral("The update cannot be installed: no public key for checking updates is set.");
    case SignatureCheck::BadKey:
        return QStringLiteral("The update cannot be installed: the public key for checking updates is not a valid "
                              "Ed25519 key (64 hexadecimal digits).");
    case SignatureCheck::Missing:
        return QStringLiteral("The update was not installed: it came without a signature.");
    case SignatureCheck::Invalid:
        // Invalid falls through to the text after the switch, which also covers any value outside
        // the enumerators.
        break;
    }
    return QStringLiteral("The update was not installed: its signature does not match the update key. "
                          "The downloaded file has been removed.");
}

QString signatureFileFor(const QString &downloadPath)
{
    return downloadPath + QStringLiteral(".sig");
}

} // namespace dv

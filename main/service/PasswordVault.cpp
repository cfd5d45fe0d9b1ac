/*
 * Reads and writes the password vault in both of its forms. openVault checks the file and the
 * password, then openVaultBytes sends bytes that begin with the marker to the current reader and
 * all other bytes to the legacy Blowfish reader. Every save goes through sealVault, which builds
 * the authenticated header and the Argon2id key, and saveVault writes the result through a
 * QSaveFile. The message functions turn open and save results into the text the user sees.
 */
#include "main/service/PasswordVault.h"

#include "main/service/Blowfish.h"
#include "main/store/Cp1252.h"
#include "main/store/ErrorReport.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <sodium.h>

namespace dv {

namespace {

constexpr char kMarker[] = "DVVAULT2";
constexpr qsizetype kMarkerSize = 8;
constexpr qsizetype kSaltSize = crypto_pwhash_SALTBYTES;
constexpr qsizetype kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
// Marker, three 64-bit fields, salt and nonce: with libsodium's 16-byte salt and 24-byte nonce
// this is 8 + 24 + 16 + 24 = 72 bytes.
constexpr qsizetype kHeaderSize = kMarkerSize + 3 * 8 + kSaltSize + kNonceSize;
constexpr qsizetype kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// The key-derivation settings a vault may name: the ones this program writes and the
// library's next level up. Anything else (a file asking for minutes of work or gigabytes of
// memory per attempt) is not a vault of ours.
struct KdfSettings {
    quint64 ops, mem;
};
constexpr KdfSettings kAcceptedKdf[] = {
    {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE},
    {crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE},
};

// Only an exact pair from the table passes; a mixed pair, such as interactive ops with moderate
// memory, is refused.
bool acceptedKdf(quint64 ops, quint64 mem)
{
    for (const KdfSettings &k : kAcceptedKdf)
        if (k.ops == ops && k.mem == mem)
            return true;
    return false;
}
constexpr long kPathFileAccessError = 75;
const QByteArray kCrLf("\r\n");

using Key = unsigned char[crypto_aead_xchacha20poly1305_ietf_KEYBYTES];

// Fills key from the UTF-8 password and salt with Argon2id; false when crypto_pwhash fails, which
// the callers report as running out of memory.
bool deriveKey(Key key, const QString &password, const unsigned char *salt, quint64 ops, quint64 mem)
{
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash(key, sizeof(Key), pw.constData(), size_t(pw.size()), salt, ops, size_t(mem),
                         crypto_pwhash_ALG_ARGON2ID13) == 0;
}

// Every result from here carries legacy = true, even on failure. The password counts as correct
// only when the decrypted first line equals it: with password "ab", lineEnd is 2 and the returned
// text starts at index 4.
VaultOpenResult openLegacy(const QByteArray &file, const QString &password)
{
    const QByteArray cipher = file.left(file.size() - 2);
    // The smallest accepted file is one 8-byte block plus CR LF, 10 bytes; a shorter file, a
    // missing CR LF or a partial block is Damaged.
    if (file.size() < 2 + 8 || !file.endsWith(kCrLf) || cipher.size() % 8 != 0)
        return {VaultStatus::Damaged, {}, true, {}};
    Blowfish blowfish;
    // A key the cipher refuses (over 56 bytes) cannot be the one the vault was written with.
    if (!blowfish.setKey(blowfishKeyFromPassword(password)))
        return {VaultStatus::IncorrectPassword, {}, true, {}};
    const QString clear = fromWindows1252(blowfish.decrypt(cipher));
    const qsizetype lineEnd = clear.indexOf(QLatin1String("\r\n"));
    if (lineEnd < 0 || clear.left(lineEnd) != password)
        return {VaultStatus::IncorrectPassword, {}, true, {}};
    return {VaultStatus::Opened, clear.mid(lineEnd + 2), true, {}};
}

// Reads ops at offset 8, mem at 16, length at 24, salt at 32 and nonce at 48. It then decrypts
// with the whole 72-byte header as associated data, so a change to any header byte fails
// authentication.
VaultOpenResult openCurrent(const QByteArray &file, const QString &password)
{
    if (file.size() < kHeaderSize + kTagSize)
        return {VaultStatus::Damaged, {}, false, {}};
    const auto *bytes = reinterpret_cast<const unsigned char *>(file.constData());
    const quint64 ops = qFromLittleEndian<quint64>(bytes + kMarkerSize);
    const quint64 mem = qFromLittleEndian<quint64>(bytes + kMarkerSize + 8);
    const quint64 length = qFromLittleEndian<quint64>(bytes + kMarkerSize + 16);
    // The length field must name exactly the bytes after the header: a 98-byte file needs 26,
    // which is 10 text bytes plus the 16-byte tag.
    if (!acceptedKdf(ops, mem) || length != quint64(file.size() - kHeaderSize))
        return {VaultStatus::Damaged, {}, false, {}};
    const unsigned char *salt = bytes + kMarkerSize + 24;
    const unsigned char *nonce = salt + kSaltSize;
    Key key;
    if (!deriveKey(key, password, salt, ops, mem))
        return {VaultStatus::ReadFailed, {}, false, QStringLiteral("Out of memory")};
    // Room for the plain text only; the size check above keeps length at least the tag size, so
    // this size is never negative.
    QByteArray clear(qsizetype(length) - kTagSize, Qt::Uninitialized);
    unsigned long long clearLength = 0;
    const int rc = crypto_aead_xchacha20poly1305_ietf_decrypt(
        reinterpret_cast<unsigned char *>(clear.data()), &clearLength, nullptr, bytes + kHeaderSize, length, bytes,
        kHeaderSize, nonce, key);
    sodium_memzero(key, sizeof key);
    // A wrong password and an altered file cannot be told apart: neither authenticates.
    if (rc != 0)
        return {VaultStatus::IncorrectPassword, {}, false, {}};
    return {VaultStatus::Opened, QString::fromUtf8(clear.constData(), qsizetype(clearLength)), false, {}};
}

} // namespace

// A missing file is NoFile before the password is looked at, so an empty password with no vault
// tells the user nothing.
VaultOpenResult openVault(const QString &path, const QString &password)
{
    QFile file(path);
    if (!file.exists())
        return {VaultStatus::NoFile, {}, false, {}};
    if (password.isEmpty())
        return {VaultStatus::EmptyPassword, {}, false, {}};
    if (!file.open(QIODevice::ReadOnly))
        return {VaultStatus::ReadFailed, {}, false, file.errorString()};
    return openVaultBytes(file.readAll(), password);
}

VaultOpenResult openVaultBytes(const QByteArray &bytes, const QString &password)
{
    // libsodium must be initialised before key derivation or random bytes are used; sodium_init
    // may be called again on each open.
    if (sodium_init() < 0)
        return {VaultStatus::ReadFailed, {}, false, QStringLiteral("The cryptography library did not start")};
    // Bytes without the marker, including a current file whose marker is damaged, end in the
    // legacy reader as Damaged or IncorrectPassword.
    if (bytes.startsWith(QByteArray(kMarker, kMarkerSize)))
        return openCurrent(bytes, password);
    return openLegacy(bytes, password);
}

// Each seal uses the interactive settings with a fresh random salt and nonce, so sealing the same
// text twice gives different bytes. The header is filled in before encryption because the tag
// covers it as associated data. Returns empty when the library or the key derivation fails.
QByteArray sealVault(const QString &password, const QString &text)
{
    if (sodium_init() < 0)
        return QByteArray();
    const QByteArray clear = text.toUtf8();
    const quint64 ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const quint64 mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    // Example: 10 bytes of UTF-8 text give 72 + 10 + 16 = 98 bytes, with 26 in the length field.
    QByteArray out(kHeaderSize + clear.size() + kTagSize, Qt::Uninitialized);
    auto *bytes = reinterpret_cast<unsigned char *>(out.data());
    memcpy(bytes, kMarker, kMarkerSize);
    qToLittleEndian<quint64>(ops, bytes + kMarkerSize);
    qToLittleEndian<quint64>(mem, bytes + kMarkerSize + 8);
    qToLittleEndian<quint64>(quint64(clear.size() + kTagSize), bytes + kMarkerSize + 16);
    unsigned char *salt = bytes + kMarkerSize + 24;
    unsigned char *nonce = salt + kSaltSize;
    randombytes_buf(salt, kSaltSize);
    randombytes_buf(nonce, kNonceSize);
    Key key;
    if (!deriveKey(key, password, salt, ops, mem))
        return QByteArray();
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(bytes + kHeaderSize, &written,
                                               reinterpret_cast<const unsigned char *>(clear.constData()),
                                               size_t(clear.size()), bytes, kHeaderSize, nullptr, nonce, key);
    sodium_memzero(key, sizeof key);
    return out;
}

// Empty when Blowfish refuses the key made from the password; otherwise the form openLegacy reads.
QByteArray legacyVaultBytes(const QString &password, const QString &text)
{
    Blowfish blowfish;
    if (!blowfish.setKey(blowfishKeyFromPassword(password)))
        return QByteArray();
    return blowfish.encrypt(toWindows1252(password + QStringLiteral("\r\n") + text)) + kCrLf;
}

// Empty text is checked first, so it gives NothingToSave even when the password is empty as well.
VaultSaveResult saveVault(const QString &path, const QString &password, const QString &text)
{
    if (text.isEmpty())
        return {VaultSaveStatus::NothingToSave, {}};
    if (password.isEmpty())
        return {VaultSaveStatus::EmptyPassword, {}};
    const QByteArray sealed = sealVault(password, text);
    if (sealed.isEmpty())
        return {VaultSaveStatus::WriteFailed, QStringLiteral("Out of memory")};
    // QSaveFile writes a temporary file and replaces the vault only on commit; cancelWriting after
    // a short write leaves the old vault as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) 
        return {VaultSaveStatus::WriteFailed, file.errorString()};
    // Owner read and write only, set before any vault bytes are written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(sealed) != sealed.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return {VaultSaveStatus::WriteFailed, error};
    }
    if (!file.commit())
        return {VaultSaveStatus::WriteFailed, file.errorString()};
    return {VaultSaveStatus::Saved, {}};
}

// An empty string means there is nothing to show. ReadFailed leaves the switch and becomes the
// standard error text: detail "Permission denied" and path "/v/PasswordVault.txt" give "Permission
// denied: /v/PasswordVault.txt".
QString vaultOpenMessage(const VaultOpenResult &result, const QString &path)
{
    switch (result.status) {
    case VaultStatus::Opened:
    case VaultStatus::NoFile:
        return QString();
    case VaultStatus::EmptyPassword:
        return QStringLiteral("Please enter the password of the vault.");
    case VaultStatus::IncorrectPassword:
        return QStringLiteral("Incorrect Password.");
    case VaultStatus::Damaged:
        return QStringLiteral("The password vault %1 is damaged or incomplete and cannot be opened. "
                              "The file has been left as it is.").arg(path);
    case VaultStatus::ReadFailed:
        break;
    }
    return StandardErrorText(kPathFileAccessError, result.detail + QStringLiteral(": ") + path);
}

QString vaultPasswordsDifferMessage()
{
    return QStringLiteral("The two passwords are not the same. The vault was not saved; please enter its "
                          "password again.");
}

// Same pattern as the open message: Saved and NothingToSave say nothing, and WriteFailed builds
// the standard text from the detail and the path.
QString vaultSaveMessage(const VaultSaveResult &result, const QString &path)
{
    switch (result.status) {
    case VaultSaveStatus::Saved:
    case VaultSaveStatus::NothingToSave:
        return QString();
    case VaultSaveStatus::EmptyPassword:
        return QStringLiteral("The vault was not saved: it needs a password.");
    case VaultSaveStatus::WriteFailed:
        break;
    }
    return StandardErrorText(kPathFileAccessError, result.detail + QStringLiteral(": ") + path);
}

} // namespace dv

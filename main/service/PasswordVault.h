// The password vault file: one free text kept encrypted under a password the user chooses.
//
// Two forms are read. The legacy form is the Blowfish cipher text (ECB, 1-8 pad bytes, key
// from the password's hex pairs) of password + CR LF + text in Windows-1252, followed by
// CR LF. The current form, which every save writes, starts with the marker "DVVAULT2":
//   marker(8) | opslimit(8, LE) | memlimit(8, LE) | cipher length(8, LE) | salt(16) | nonce(24)
//   | XChaCha20-Poly1305 cipher text of the UTF-8 text (the header is authenticated too)
// with the key derived from the password by Argon2id. Only the derivation settings this program
// writes (and the library's next level up) are accepted; any other header is "damaged".
#pragma once

#include <QByteArray>
#include <QString>

namespace dv {

inline QString vaultFileName() { return QStringLiteral("PasswordVault.txt"); }

enum class VaultStatus { Opened, NoFile, EmptyPassword, IncorrectPassword, Damaged, ReadFailed };

struct VaultOpenResult {
    VaultStatus status = VaultStatus::NoFile;
    QString text;          // the vault text when opened
    bool legacy = false;   // opened from the legacy form (the next save rewrites it)
    QString detail;        // system error text of a read failure
};

// Reads and decrypts the vault. Never writes.
VaultOpenResult openVault(const QString &path, const QString &password);
// The same on the file's bytes (either form; a non-empty password expected).
VaultOpenResult openVaultBytes(const QByteArray &bytes, const QString &password);

enum class VaultSaveStatus { Saved, NothingToSave, EmptyPassword, WriteFailed };

struct VaultSaveResult {
    VaultSaveStatus status = VaultSaveStatus::NothingToSave;
    QString detail;
};

// Writes the text in the current form through a temporary file that replaces the vault only
// when complete. An empty text writes nothing and leaves an existing vault as it is.
VaultSaveResult saveVault(const QString &path, const QString &password, const QString &text);

// What the user is told for a status other than Opened / NoFile.
QString vaultOpenMessage(const VaultOpenResult &result, const QString &path);
QString vaultSaveMessage(const VaultSaveResult &result, const QString &path);

// The file contents of each form (the legacy one for reading old vaults and in tests).
QByteArray legacyVaultBytes(const QString &password, const QString &text);
QByteArray sealVault(const QString &password, const QString &text);

// What the user is told when the two entries of a new vault's password differ.
QString vaultPasswordsDifferMessage();

} // namespace dv

// Encryption of saved DSN credentials: libsodium secret box under a per-user key kept in the
// data directory (created owner-only). Each value gets its own random nonce; the stored text is
// base64 of nonce + cipher text, so the column never holds the value itself.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace dv {

// Path of the key file in the data directory.
QString CredentialKeyPath();

// Throws db::Error when the key file cannot be read or created.
QString EncryptCredential(const QString &plain);
// std::nullopt when the text was not written with this user's key (or was altered).
std::optional<QString> DecryptCredential(const QString &stored);

// The same with an explicit 32-byte key (used by the two above and by tests).
QString EncryptCredential(const QString &plain, const QByteArray &key);
std::optional<QString> DecryptCredential(const QString &stored, const QByteArray &key);

// Reads the key, creating it with mode 0600 on first use. Throws db::Error.
QByteArray LoadOrCreateCredentialKey(const QString &path);

} // namespace dv

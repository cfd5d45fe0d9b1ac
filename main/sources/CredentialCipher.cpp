/*
 * Encrypts and decrypts saved credentials with libsodium's secretbox, under a key read from a key
 * file in the data directory or created there on first use. The one-argument functions load the
 * key on every call and pass it to the explicit-key versions. A stored value is the base64 of a
 * random nonce followed by secretbox's MAC and cipher text, so decryption splits the nonce off the
 * front.
 */
#include "main/sources/CredentialCipher.h"

#include "main/store/InternalDb.h"
#include "platform/dataaccess/Db.h"

#include <QDir>
#include <QFile>
#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace dv {

static void initSodium()
{
    // sodium_init runs once per process. A failed start is remembered, so every later call throws
    // error 5 without retrying.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw db::Error(5, QStringLiteral("The encryption library could not be started."));
}

QString CredentialKeyPath()
{
    return QDir(dataDirectory()).filePath(QStringLiteral("credentials.key"));
}

QByteArray LoadOrCreateCredentialKey(const QString &path)
{
    initSodium();
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL: two programs starting at once never both write a key.
    int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        QByteArray key(crypto_secretbox_KEYBYTES, '\0');
        randombytes_buf(key.data(), size_t(key.size()));
        // A short write or a failed close removes the partly written file, so a later call creates
        // a fresh key instead of finding a damaged one.
        const bool written = ::write(fd, key.constData(), size_t(key.size())) == key.size();
        const bool closed = ::close(fd) == 0;
        if (written && closed) return key;
        ::unlink(native.constData());
        throw db::Error(75, QStringLiteral("Could not write the key file ") + path);
    }
    if (errno != EEXIST)
        throw db::Error(75, QStringLiteral("Could not create the key file ") + path + QStringLiteral(": ")
                                + QString::fromLocal8Bit(std::strerror(errno)));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw db::Error(75, QStringLiteral("Could not read the key file ") + path);
    const QByteArray key = f.readAll();
    // A file of any other length, an empty one for example, is rejected as damaged and never used
    // as a key.
    if (key.size() != crypto_secretbox_KEYBYTES)
        throw db::Error(75, QStringLiteral("The key file ") + path + QStringLiteral(" is damaged."));
    return key;
}

QString EncryptCredential(const QString &plain, const QByteArray &key)
{
    initSodium();
    const QByteArray message = plain.toUtf8();
    // The buffer holds the nonce, then the MAC, then the cipher text: with libsodium's 24-byte
    // nonce and 16-byte MAC, a 5-byte value needs 45 bytes before base64.
    QByteArray out(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + message.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    // A fresh random nonce on each call makes the same value encrypt to different text every time.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()),
                          size_t(message.size()), nonce,
                          reinterpret_cast<const unsigned char *>(key.constData()));
    return QString::fromLatin1(out.toBase64());
}

std::optional<QString> DecryptCredential(const QString &stored, const QByteArray &key)
{
    initSodium();
    const auto decoded = QByteArray::fromBase64Encoding(stored.toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || key.size() != crypto_secretbox_KEYBYTES) return std::nullopt;
    const QByteArray &box = *decoded;
    const int header = int(crypto_secretbox_NONCEBYTES);
    // Text too short to hold both a nonce and a MAC cannot be a box.
    if (box.size() < header + int(crypto_secretbox_MACBYTES)) return std::nullopt;
    QByteArray message(box.size() - header - int(crypto_secretbox_MACBYTES), '\0');
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    // Authentication fails for a different key or altered bytes, and both give nullopt.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                   nonce + header, size_t(box.size() - header), nonce,
                                   reinterpret_cast<const unsigned char *>(key.constData())) != 0)
        return std::nullopt;
    return QString::fromUtf8(message);
}

QString EncryptCredential(const QString &plain)
{
    // The key file is read again on each call (and created on the first); nothing keeps the key in
    // memory.
    return EncryptCredential(plain, LoadOrCreateCredentialKey(CredentialKeyPath()));
}

std::optional<QString> DecryptCredential(const QString &stored)
{
    return DecryptCredential(stored, LoadOrCreateCredentialKey(CredentialKeyPath()));
}

} // namespace dv

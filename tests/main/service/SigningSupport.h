// An Ed25519 key pair made for a test, and signatures with it, in the hex form the update
// service and the settings use.
#pragma once

#include "main/update/UpdateSignature.h"

#include <QByteArray>
#include <QString>
#include <sodium.h>

struct TestSigningKey {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];

    TestSigningKey()
    {
        if (sodium_init() < 0)
            abort();
        crypto_sign_keypair(publicKey, secretKey);
    }
    static QString hex(const unsigned char *bytes, size_t size)
    {
        QByteArray out(qsizetype(size * 2 + 1), '\0');
        sodium_bin2hex(out.data(), size_t(out.size()), bytes, size);
        out.chop(1);
        return QString::fromLatin1(out);
    }
    QString publicHex() const { return hex(publicKey, sizeof publicKey); }
    QString sign(const QByteArray &data) const
    {
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char *>(data.constData()),
                             size_t(data.size()), secretKey);
        return hex(signature, sizeof signature);
    }
    // The signature the service sends for an update of `version` made of `bytes`.
    QString signUpdate(const QString &version, const QByteArray &bytes) const
    {
        return sign(dv::manifestBytes({version, dv::sha256Hex(bytes)}));
    }
};

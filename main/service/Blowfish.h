// The Blowfish block cipher (64-bit blocks, 16 rounds, big-endian words, the pi tables) with
// ECB mode and the 1-to-8-byte padding of legacy password vaults.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace dv {

class Blowfish {
public:
    // Keys of 1 to 56 bytes; false (and no key set) otherwise.
    bool setKey(const QByteArray &key);
    bool hasKey() const { return m_keyed; }

    void encryptBlock(std::uint32_t &left, std::uint32_t &right) const;
    void decryptBlock(std::uint32_t &left, std::uint32_t &right) const;
    // One 8-byte block in place.
    void encryptBlock(unsigned char *block) const;
    void decryptBlock(unsigned char *block) const;

    // ECB with 1 to 8 bytes of padding, each holding the number of bytes added.
    QByteArray encrypt(const QByteArray &clear) const;
    // ECB, then removes the padding when the last byte is 1 to 8. Empty when the length is
    // not a multiple of 8.
    QByteArray decrypt(const QByteArray &cipher) const;

private:
    std::uint32_t f(std::uint32_t x) const;

    std::array<std::uint32_t, 18> m_p{};
    std::array<std::array<std::uint32_t, 256>, 4> m_s{};
    bool m_keyed = false;
};

// The key of a vault password: the password read as hexadecimal byte pairs ("0" appended to an
// odd length). Two hex digits give their value, a hex digit followed by anything else gives
// that digit's value, a pair starting with a non-hex character gives 0.
QByteArray blowfishKeyFromPassword(const QString &password);

} // namespace dv

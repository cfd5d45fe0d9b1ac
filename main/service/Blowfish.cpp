#include "main/service/Blowfish.h"

#include "main/service/BlowfishTables.h"

#include <algorithm>

namespace dv {

namespace {

std::uint32_t readWord(const unsigned char *p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void writeWord(unsigned char *p, std::uint32_t w)
{
    p[0] = static_cast<unsigned char>(w >> 24);
    p[1] = static_cast<unsigned char>(w >> 16);
    p[2] = static_cast<unsigned char>(w >> 8);
    p[3] = static_cast<unsigned char>(w);
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

} // namespace

std::uint32_t Blowfish::f(std::uint32_t x) const
{
    return ((m_s[0][x >> 24] + m_s[1][(x >> 16) & 0xff]) ^ m_s[2][(x >> 8) & 0xff]) + m_s[3][x & 0xff];
}

void Blowfish::encryptBlock(std::uint32_t &left, std::uint32_t &right) const
{
    std::uint32_t l = left, r = right;
    for (int i = 0; i < 16; ++i) {
        l ^= m_p[i];
        r ^= f(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= m_p[16];
    l ^= m_p[17];
    left = l;
    right = r;
}

void Blowfish::decryptBlock(std::uint32_t &left, std::uint32_t &right) const
{
    std::uint32_t l = left, r = right;
    for (int i = 17; i > 1; --i) {
        l ^= m_p[i];
        r ^= f(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= m_p[1];
    l ^= m_p[0];
    left = l;
    right = r;
}

void Blowfish::encryptBlock(unsigned char *block) const
{
    std::uint32_t l = readWord(block), r = readWord(block + 4);
    encryptBlock(l, r);
    writeWord(block, l);
    writeWord(block + 4, r);
}

void Blowfish::decryptBlock(unsigned char *block) const
{
    std::uint32_t l = readWord(block), r = readWord(block + 4);
    decryptBlock(l, r);
    writeWord(block, l);
    writeWord(block + 4, r);
}

bool Blowfish::setKey(const QByteArray &key)
{
    if (key.isEmpty() || key.size() > 56)
        return false;
    std::copy(std::begin(blowfish_tables::kInitialP), std::end(blowfish_tables::kInitialP), m_p.begin());
    for (int b = 0; b < 4; ++b)
        std::copy(std::begin(blowfish_tables::kInitialS[b]), std::end(blowfish_tables::kInitialS[b]), m_s[b].begin());
    qsizetype k = 0;
    for (std::uint32_t &p : m_p) {
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i) {
            word = (word << 8) | static_cast<unsigned char>(key.at(k));
            k = (k + 1) % key.size();
        }
        p ^= word;
    }
    std::uint32_t l = 0, r = 0;
    for (size_t i = 0; i < m_p.size(); i += 2) {
        encryptBlock(l, r);
        m_p[i] = l;
        m_p[i + 1] = r;
    }
    for (auto &box : m_s) {
        for (size_t i = 0; i < box.size(); i += 2) {
            encryptBlock(l, r);
            box[i] = l;
            box[i + 1] = r;
        }
    }
    m_keyed = true;
    return true;
}

QByteArray Blowfish::encrypt(const QByteArray &clear) const
{
    const int pad = 8 - int(clear.size() % 8);
    QByteArray data = clear;
    data.append(pad, char(pad));
    auto *bytes = reinterpret_cast<unsigned char *>(data.data());
    for (qsizetype i = 0; i < data.size(); i += 8)
        encryptBlock(bytes + i);
    return data;
}

QByteArray Blowfish::decrypt(const QByteArray &cipher) const
{
    if (cipher.isEmpty() || cipher.size() % 8 != 0)
        return QByteArray();
    QByteArray data = cipher;
    auto *bytes = reinterpret_cast<unsigned char *>(data.data());
    for (qsizetype i = 0; i < data.size(); i += 8)
        decryptBlock(bytes + i);
    const int last = static_cast<unsigned char>(data.back());
    if (last >= 1 && last <= 8)
        data.chop(last);
    return data;
}

QByteArray blowfishKeyFromPassword(const QString &password)
{
    QString text = password;
    if (text.size() % 2 != 0)
        text.append(QLatin1Char('0'));
    QByteArray key;
    key.reserve(text.size() / 2);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const int high = hexValue(text.at(i));
        const int low = hexValue(text.at(i + 1));
        if (high < 0)
            key.append(char(0));
        else if (low < 0)
            key.append(char(high));
        else
            key.append(char(high * 16 + low));
    }
    return key;
}

} // namespace dv

#include "main/store/Cp1252.h"

#include <QList>

#include <algorithm>
#include <cstring>

namespace dv {

namespace {
// Unicode code points of the bytes 0x80..0x9F; 0 marks the undefined ones.
constexpr char16_t kHighTable[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char encodeOne(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return char(cp);
    if (cp <= 0x9F && kHighTable[cp - 0x80] == 0)
        return char(cp);   // the undefined bytes come back as themselves
    for (int i = 0; i < 32; ++i)
        if (kHighTable[i] != 0 && kHighTable[i] == cp)
            return char(0x80 + i);
    return '?';
}


// True when every character is ASCII, tested four at a time.
bool isAscii(const QString &text)
{
    const ushort *p = text.utf16();
    const qsizetype n = text.size();
    quint64 any = 0;
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 four;
        std::memcpy(&four, p + i, sizeof four);
        any |= four;
    }
    for (; i < n; ++i) any |= p[i];
    return (any & 0xFF80FF80FF80FF80ull) == 0;
}

// Latin-1 without the C1 controls has the same bytes in both encodings.
bool isLatin1Text(const QString &text)
{
    return isAscii(text) || std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x80 || (u >= 0xA0 && u <= 0xFF);
    });
}

} // namespace

// Generated text is nearly always Latin-1, which Qt converts in bulk; anything else goes through
// the character table.
QByteArray toWindows1252(const QString &text)
{
    if (isLatin1Text(text)) return text.toLatin1();
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t cp : text.toUcs4())
        out.append(encodeOne(cp));
    return out;
}

QString fromWindows1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F && kHighTable[b - 0x80] != 0)
            out.append(QChar(kHighTable[b - 0x80]));
        else
            out.append(QChar(b));
    }
    return out;
}

} // namespace dv

// Character widths of MS Sans Serif 8 pt at 96 dpi, the font of the generated forms, so that
// measuring the data needs neither a toolkit nor a display and gives the same widths anywhere.
#include "main/codegen/project/VbProject.h"

namespace dv::codegen {

namespace {

constexpr int kTwipsPerPixel = 15;

constexpr int pixelWidth(char16_t c)
{
    switch (c) {
    case u'i': case u'j': case u'l': case u'!': case u'|': case u'\'': case u'.': case u',': case u':': case u';':
        return 2;
    case u' ': case u'f': case u't': case u'r': case u'I': case u'(': case u')': case u'[': case u']': case u'-':
    case u'`':
        return 3;
    case u'"': case u'*': case u'/': case u'\\': case u'{': case u'}': case u'J':
        return 4;
    case u'm': case u'w': case u'M': case u'%': case u'&':
        return 8;
    case u'W': case u'@':
        return 10;
    default:
        break;
    }
    if ((c >= u'a' && c <= u'z') || c == u'?' || c == u'_' || c == u'L') return 5;
    if (c >= u'0' && c <= u'9') return 6;
    if (c >= u'A' && c <= u'Z') return 7;
    return 6;
}

// The widths of the ASCII characters looked up rather than worked out: the data of every
// measured column passes through here.
struct AsciiWidths {
    unsigned char width[128] = {};
    constexpr AsciiWidths()
    {
        for (int c = 0; c < 128; ++c) width[c] = static_cast<unsigned char>(pixelWidth(char16_t(c)));
    }
};
constexpr AsciiWidths kAscii;

} // namespace

TextWidth DesignTextWidth()
{
    return [](const QString &text) {
        int pixels = 0;
        for (const QChar ch : text) {
            const char16_t c = ch.unicode();
            pixels += c < 128 ? kAscii.width[c] : pixelWidth(c);
        }
        return pixels * kTwipsPerPixel;
    };
}

} // namespace dv::codegen

/*
 * Escapes outside text for three places of a generated page: HTML text and attributes, the inside
 * of a VBScript string literal, and a VBScript comment line. Each works on a copy of the text.
 */
#include "main/web/AspText.h"

namespace dv::web {

QString HtmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        case u'\'': out += QLatin1String("&#39;"); break;
        // A line break becomes one space rather than being dropped, so the words on either side
        // stay apart.
        case u'\r':
        case u'\n': out += QLatin1Char(' '); break;
        default: out += c;
        }
    }
    return out;
}

QString VbsComment(const QString &text)
{
    QString out = text;
    out.remove(u'\r').remove(u'\n');
    out.replace(QLatin1String("%>"), QLatin1String("% >"));
    return out;
}

QString VbsLiteral(const QString &text)
{
    QString out = text;
    out.remove(u'\r').remove(u'\n');
    // Quotes are doubled before the "%>" split, because the split inserts quotes of its own that
    // must stay single.
    out.replace(QLatin1String("\""), QLatin1String("\"\""));
    // The script section ends at the first "%>", even inside a string.
    out.replace(QLatin1String("%>"), QLatin1String("%\" & \">"));
    return out;
}

} // namespace dv::web

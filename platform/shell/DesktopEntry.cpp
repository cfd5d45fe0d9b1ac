/*
 * Reads freedesktop.org desktop entry files as text and turns their Exec line into an argument
 * list for one file or URL. desktopEntryValue finds a key in the [Desktop Entry] group and undoes
 * the escapes of the value level; expandDesktopExec then splits the result into tokens by the Exec
 * quoting rules and replaces field codes with the argument. escapeDesktopValue writes the
 * value-level escapes for a value. Two passes are needed because Exec has two escaping levels:
 * unescapeValue keeps unknown backslash pairs so that splitQuoted still sees them.
 */
#include "platform/shell/DesktopEntry.h"

#include <QStringView>

namespace dv::shell {

namespace {

QString unescapeValue(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar ch = value[i];
        // A backslash at the very end of the value has nothing to escape and is kept as it is.
        if (ch != QLatin1Char('\\') || i + 1 == value.size()) {
            out += ch;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case '\\': out += QLatin1Char('\\'); break;
        default:
            // For example, a backslash before a quote stays a backslash and a quote, so
            // splitQuoted can later read it as an escaped quote inside a quoted argument.
            out += QLatin1Char('\\');   // kept for the quoting level of Exec
            out += next;
        }
    }
    return out;
}

bool splitQuoted(const QString &exec, QStringList *tokens, QList<bool> *quoted)
{
    QString current;
    bool inToken = false, inQuotes = false, wasQuoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar ch = exec[i];
        if (inQuotes) {
            if (ch == QLatin1Char('"')) {
                inQuotes = false;
            } else if (ch == QLatin1Char('\\') && i + 1 < exec.size()
                       && QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                current += exec[++i];
            } else {
                current += ch;
            }
        } else if (ch == QLatin1Char('"')) {
            // A quoted part joins the current token, so a"b c" gives the one token "ab c". An
            // empty "" still makes a token, and wasQuoted marks the whole token so that no field
            // codes inside it are expanded.
            inQuotes = inToken = wasQuoted = true;
        } else if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t')) {
            if (inToken) {
                tokens->append(current);
                quoted->append(wasQuoted);
            }
            current.clear();
            inToken = wasQuoted = false;
        } else {
            current += ch;
            inToken = true;
        }
    }
    // An unclosed quote makes the whole line invalid, and expandDesktopExec then returns an empty
    // list.
    if (inQuotes)
        return false;
    if (inToken) {
        tokens->append(current);
        quoted->append(wasQuoted);
    }
    return true;
}

} // namespace

QString escapeDesktopValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar ch : value) {
        switch (ch.unicode()) {
        // Each escape here is one that unescapeValue turns back into exactly one character.
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += ch;
        }
    }
    return out;
}

QString desktopEntryValue(const QString &fileContents, const QString &key)
{
    bool inMainGroup = false;
    const QStringList lines = fileContents.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group header ends the main group, so keys in groups such as [Desktop
            // Action ...] are ignored; a later [Desktop Entry] header starts it again.
            inMainGroup = (line == QLatin1String("[Desktop Entry]"));
            continue;
        }
        // startsWith is only a quick filter. The exact key is then compared with the text before
        // '=', so "ExecX" or "Exec[de]" do not match "Exec".
        if (!inMainGroup || !line.startsWith(key))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || QStringView(line).left(eq).trimmed() != key)
            continue;
        // The first matching line wins; a missing key gives a null QString.
        return unescapeValue(QStringView(line).mid(eq + 1).trimmed());
    }
    return QString();
}

QString desktopEntryExec(const QString &fileContents)
{
    return desktopEntryValue(fileContents, QStringLiteral("Exec"));
}

QStringList expandDesktopExec(const QString &exec, const QString &argument)
{
    QStringList tokens;
    QList<bool> quoted;
    // An unbalanced quote or a blank Exec line gives an empty list, meaning there is nothing to
    // run.
    if (!splitQuoted(exec, &tokens, &quoted) || tokens.isEmpty())
        return {};
    QStringList out;
    bool placed = false;
    for (qsizetype t = 0; t < tokens.size(); ++t) {
        const QString &token = tokens[t];
        // A whole-token list code stands for the argument itself (even if it holds blanks).
        static const QStringList listCodes{QStringLiteral("%f"), QStringLiteral("%F"),
                                           QStringLiteral("%u"), QStringLiteral("%U")};
        if (!quoted[t] && listCodes.contains(token)) {
            // Only the first list code receives the argument; later ones are dropped, so the
            // argument is passed only once.
            if (!placed)
                out.append(argument);
            placed = true;
            continue;
        }
        QString expanded;
        bool dropToken = false;
        for (qsizetype i = 0; i < token.size(); ++i) {
            // A '%' at the end of a token is kept literally.
            if (token[i] != QLatin1Char('%') || i + 1 == token.size()) {
                expanded += token[i];
                continue;
            }
            // Inside quotes no field code is expanded, but "%%" is still a percent sign (a
            // literal one is written so everywhere in the value).
            if (quoted[t]) {
                expanded += token[i];
                if (token[i + 1] == QLatin1Char('%'))
                    ++i;
                continue;
            }
            const QChar code = token[++i];
            if (code == QLatin1Char('%')) {
                expanded += QLatin1Char('%');
            } else if (QStringLiteral("fFuU").contains(code)) {
                // A code inside a longer token is replaced in place: "--file=%f" with "/tmp/a b"
                // gives the one argument "--file=/tmp/a b".
                expanded += argument;
                placed = true;
            } else if (token.size() == 2) {
                dropToken = true;   // %i, %c, %k and deprecated codes: nothing to give
            }
        }
        if (!dropToken)
            out.append(expanded);
    }
    // A line made only of dropped codes leaves nothing to run.
    if (out.isEmpty())
        return {};
    // With no f, F, u or U code the argument is appended at the end, so "viewer" gives "viewer"
    // followed by the argument.
    if (!placed)
        out.append(argument);
    return out;
}

} // namespace dv::shell

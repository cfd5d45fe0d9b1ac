#include "main/workbench/SqlCompletion.h"

#include "main/sources/DatabaseKind.h"

#include <algorithm>

namespace dv::wb {

namespace {

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool IsOpenQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`'); }

QChar CloseOf(QChar open) { return open == QLatin1Char('[') ? QLatin1Char(']') : open; }

// Tokens of the statement: words, quoted names (whole, with their quotes) and single signs.
// String literals and comments are skipped.
QStringList Tokens(const QString &text)
{
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && text.mid(i, 2) == QLatin1String("--")) {
            while (i < n && text.at(i) != QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('\'')) {
            ++i;
            while (i < n) {
                if (text.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('\'')) { i += 2; continue; }
                    ++i;
                    break;
                }
                ++i;
            }
        } else if (IsOpenQuote(c)) {
            const QChar close = CloseOf(c);
            qsizetype j = i + 1;
            while (j < n) {
                if (text.at(j) == close) {
                    if (j + 1 < n && text.at(j + 1) == close) { j += 2; continue; }
                    ++j;
                    break;
                }
                ++j;
            }
            out << text.mid(i, j - i);
            i = j;
        } else if (IsWordChar(c)) {
            qsizetype j = i;
            while (j < n && IsWordChar(text.at(j))) ++j;
            out << text.mid(i, j - i);
            i = j;
        } else {
            out << QString(c);
            ++i;
        }
    }
    return out;
}

bool IsTableKeyword(const QString &word)
{
    static const QStringList words{QStringLiteral("FROM"), QStringLiteral("JOIN"), QStringLiteral("INTO"),
                                   QStringLiteral("UPDATE"), QStringLiteral("TABLE")};
    return words.contains(word, Qt::CaseInsensitive);
}

bool SameName(const QString &a, const QString &b)
{
    return UnquoteAnyKind(a).compare(UnquoteAnyKind(b), Qt::CaseInsensitive) == 0;
}

QString Listed(const QString &token, const QStringList &tables)
{
    for (const QString &t : tables)
        if (SameName(t, token)) return t;
    return {};
}

bool EndsClause(const QString &token)
{
    static const QStringList words{QStringLiteral("WHERE"), QStringLiteral("ON"),    QStringLiteral("GROUP"),
                                   QStringLiteral("ORDER"), QStringLiteral("JOIN"),  QStringLiteral("INNER"),
                                   QStringLiteral("LEFT"),  QStringLiteral("RIGHT"), QStringLiteral("FULL"),
                                   QStringLiteral("CROSS"), QStringLiteral("LIMIT"), QStringLiteral("HAVING"),
                                   QStringLiteral("SET"),   QStringLiteral("UNION"), QStringLiteral("VALUES"),
                                   QStringLiteral(";"),     QStringLiteral("("),     QStringLiteral(")")};
    return words.contains(token, Qt::CaseInsensitive);
}

} // namespace

CompletionContext CompletionAt(const QString &text, int caret, bool requested)
{
    CompletionContext c;
    caret = std::clamp(caret, 0, int(text.size()));
    int start = caret;
    while (start > 0 && IsWordChar(text.at(start - 1))) --start;
    if (start > 0 && IsOpenQuote(text.at(start - 1))) --start;   // a quoted name begun
    c.start = start;
    c.prefix = text.mid(start, caret - start);

    // A qualifier and a dot right before the word: its columns.
    if (start > 0 && text.at(start - 1) == QLatin1Char('.')) {
        int end = start - 1, q = end;
        if (q > 0 && (text.at(q - 1) == QLatin1Char('"') || text.at(q - 1) == QLatin1Char(']') ||
                      text.at(q - 1) == QLatin1Char('`'))) {
            const QChar close = text.at(q - 1);
            const QChar open = close == QLatin1Char(']') ? QLatin1Char('[') : close;
            q -= 1;
            while (q > 0 && text.at(q - 1) != open) --q;
            if (q > 0) --q;
        } else {
            while (q > 0 && IsWordChar(text.at(q - 1))) --q;
        }
        if (q < end) {
            c.kind = CompletionKind::Columns;
            c.qualifier = text.mid(q, end - q);
            return c;
        }
    }
    // The word before: FROM, JOIN and the like want a table.
    int e = start;
    while (e > 0 && text.at(e - 1).isSpace()) --e;
    int b = e;
    while (b > 0 && IsWordChar(text.at(b - 1))) --b;
    if (e < start && b < e && IsTableKeyword(text.mid(b, e - b))) {
        c.kind = CompletionKind::Tables;
        return c;
    }
    if (requested) c.kind = CompletionKind::Any;
    return c;
}

QString TableOfQualifier(const QString &text, const QString &qualifier, const QStringList &tables)
{
    const QStringList tokens = Tokens(text);
    // An alias given in the statement wins over a table of the same name.
    bool inFrom = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString &t = tokens.at(i);
        if (IsTableKeyword(t)) {
            inFrom = true;
        } else if (inFrom && EndsClause(t)) {
            inFrom = false;
            if (t.compare(QLatin1String("JOIN"), Qt::CaseInsensitive) == 0) inFrom = true;
            continue;
        }
        if (!inFrom || IsTableKeyword(t) || t == QLatin1String(",")) continue;
        // t is a table of the list; the alias, when any, follows (after AS).
        qsizetype a = i + 1;
        if (a < tokens.size() && tokens.at(a).compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0) ++a;
        if (a < tokens.size() && !EndsClause(tokens.at(a)) && tokens.at(a) != QLatin1String(",") &&
            !IsTableKeyword(tokens.at(a)) && SameName(tokens.at(a), qualifier)) {
            const QString table = Listed(t, tables);
            if (!table.isEmpty()) return table;
        }
    }
    return Listed(qualifier, tables);
}

QStringList TablesNamedIn(const QString &text, const QStringList &tables)
{
    QStringList out;
    const QStringList tokens = Tokens(text);
    bool inFrom = false;
    for (const QString &t : tokens) {
        if (IsTableKeyword(t)) { inFrom = true; continue; }
        if (inFrom && EndsClause(t)) { inFrom = false; continue; }
        if (!inFrom) continue;
        const QString table = Listed(t, tables);
        if (!table.isEmpty() && !out.contains(table)) out << table;
    }
    return out;
}

QStringList CompletionsFor(const QStringList &names, const QString &prefix)
{
    const QString bare = prefix.isEmpty() || !IsOpenQuote(prefix.at(0)) ? prefix : prefix.mid(1);
    QStringList out;
    for (const QString &name : names) {
        const QString nameBare = !name.isEmpty() && IsOpenQuote(name.at(0)) ? name.mid(1) : name;
        if (nameBare.startsWith(bare, Qt::CaseInsensitive) && !out.contains(name)) out << name;
    }
    return out;
}

} // namespace dv::wb

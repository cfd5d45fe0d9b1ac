#include "main/workbench/SqlHighlightRules.h"

#include <QSet>

namespace dv::wb {

bool IsSqlKeyword(const QString &word)
{
    static const QSet<QString> keywords = [] {
        QSet<QString> s;
        for (const char *k :
             {"ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AVG", "BEGIN", "BETWEEN", "BY", "CASE", "CAST",
              "CHAR", "CHECK", "COLUMN", "COMMIT", "CONSTRAINT", "COUNT", "CREATE", "CROSS", "DATABASE", "DATETIME",
              "DEFAULT", "DELETE", "DESC", "DISTINCT", "DROP", "ELSE", "END", "EXISTS", "FALSE", "FOREIGN", "FROM",
              "FULL", "GROUP", "HAVING", "IDENTITY_INSERT", "IN", "INDEX", "INNER", "INSERT", "INTEGER", "INTO",
              "IS", "JOIN", "KEY", "LEFT", "LIKE", "LIMIT", "MAX", "MEMO", "MIN", "NOT", "NULL", "NUMBER", "OFF",
              "OFFSET", "ON", "OR", "ORDER", "OUTER", "PRIMARY", "REFERENCES", "RIGHT", "ROLLBACK", "ROLLUP",
              "ROWCOUNT", "ROWNUM", "SELECT", "SET", "SUM", "TABLE", "THEN", "TOP", "TRUE", "TRUNCATE", "UNION",
              "UNIQUE", "UPDATE", "VALUES", "VARCHAR", "VIEW", "WHEN", "WHERE", "WITH"})
            s.insert(QString::fromLatin1(k));
        return s;
    }();
    return keywords.contains(word.toUpper());
}

bool HighlightingWanted(qsizetype textLength)
{
    return textLength <= kMaxHighlightedText;
}

namespace {

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// End (exclusive) of a quoted run that starts after its opening quote at `from`; a doubled
// quote stays inside. Returns -1 when the line ends inside.
qsizetype QuotedEnd(const QString &line, qsizetype from, QChar quote)
{
    for (qsizetype i = from; i < line.size(); ++i) {
        if (line.at(i) != quote) continue;
        if (i + 1 < line.size() && line.at(i + 1) == quote) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

} // namespace

QList<SqlSpan> SqlHighlightSpans(const QString &line, int &state)
{
    QList<SqlSpan> spans;
    if (line.size() > kMaxHighlightedLine)
        return spans;
    qsizetype i = 0;
    auto add = [&](qsizetype start, qsizetype end, SqlTokenKind kind) {
        if (end > start) spans << SqlSpan{int(start), int(end - start), kind};
    };
    // Continue what the previous line left open.
    if (state == kSqlInBlockComment) {
        const qsizetype close = line.indexOf(QLatin1String("*/"));
        add(0, close < 0 ? line.size() : close + 2, SqlTokenKind::Comment);
        if (close < 0) return spans;
        i = close + 2;
    } else if (state == kSqlInString || state == kSqlInQuotedName) {
        const qsizetype end = QuotedEnd(line, 0, state == kSqlInString ? QLatin1Char('\'') : QLatin1Char('"'));
        if (state == kSqlInString) add(0, end < 0 ? line.size() : end, SqlTokenKind::String);
        if (end < 0) return spans;
        i = end;
    }
    state = kSqlPlain;
    while (i < line.size()) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('-') && line.mid(i, 2) == QLatin1String("--")) {
            add(i, line.size(), SqlTokenKind::Comment);
            break;
        }
        if (c == QLatin1Char('/') && line.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype close = line.indexOf(QLatin1String("*/"), i + 2);
            add(i, close < 0 ? line.size() : close + 2, SqlTokenKind::Comment);
            if (close < 0) {
                state = kSqlInBlockComment;
                break;
            }
            i = close + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = QuotedEnd(line, i + 1, c);
            if (c == QLatin1Char('\'')) add(i, end < 0 ? line.size() : end, SqlTokenKind::String);
            if (end < 0) {
                state = c == QLatin1Char('\'') ? kSqlInString : kSqlInQuotedName;
                break;
            }
            i = end;
        } else if (IsWordChar(c)) {
            qsizetype end = i;
            while (end < line.size() && IsWordChar(line.at(end))) ++end;
            const QString word = line.mid(i, end - i);
            bool number = false;
            word.toDouble(&number);
            if (number)
                add(i, end, SqlTokenKind::Number);
            else if (IsSqlKeyword(word))
                add(i, end, SqlTokenKind::Keyword);
            i = end;
        } else {
            ++i;
        }
    }
    return spans;
}

} // namespace dv::wb

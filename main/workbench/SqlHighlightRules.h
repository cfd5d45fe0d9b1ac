// Which parts of SQL text to colour: keywords, string literals, comments and numbers, as spans
// of one line. A state carries strings and block comments that run over a line end, the way a
// syntax highlighter works line by line. The text itself is never changed.
#pragma once

#include <QList>
#include <QString>

namespace dv::wb {

enum class SqlTokenKind { Keyword, String, Comment, Number };

struct SqlSpan {
    int start = 0;
    int length = 0;
    SqlTokenKind kind = SqlTokenKind::Keyword;
    bool operator==(const SqlSpan &) const = default;
};

// State between lines: 0 plain, 1 inside /* */, 2 inside a '…' literal, 3 inside a "…" identifier.
enum SqlLineState { kSqlPlain = 0, kSqlInBlockComment = 1, kSqlInString = 2, kSqlInQuotedName = 3 };

// Spans of one line (no line breaks inside). `state` is the state at the line's start on entry
// and at its end on return.
QList<SqlSpan> SqlHighlightSpans(const QString &line, int &state);

bool IsSqlKeyword(const QString &word);

// Colouring is left off for a text longer than this (a pasted dump): colouring every line of
// it would hold the window up for seconds. Lines longer than kMaxHighlightedLine stay plain
// too, and carry the state at their start over to the next line.
inline constexpr qsizetype kMaxHighlightedText = 1'000'000;
inline constexpr qsizetype kMaxHighlightedLine = 20'000;
bool HighlightingWanted(qsizetype textLength);

} // namespace dv::wb

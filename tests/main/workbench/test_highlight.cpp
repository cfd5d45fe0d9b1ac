// Highlighting spans of SQL lines.
#include "main/workbench/SqlHighlightRules.h"
#include "TestText.h"

using namespace dv::wb;

namespace {
QStringList Describe(const QString &line, int &state)
{
    QStringList out;
    for (const SqlSpan &s : SqlHighlightSpans(line, state)) {
        // Keyword, string and comment spans get K, S and C; any other kind reads N, which the
        // cases meet only on numbers.
        const char *kind = s.kind == SqlTokenKind::Keyword ? "K" : s.kind == SqlTokenKind::String ? "S"
                           : s.kind == SqlTokenKind::Comment ? "C" : "N";
        // The span's text is cut from the line by start and length, so a wrong offset shows in the
        // expected strings.
        out << QString::fromLatin1(kind) + ":" + line.mid(s.start, s.length);
    }
    return out;
}
} // namespace

TEST(Highlight, SpansOfOneLine)
{
    struct Case {
        const char *line;
        QStringList spans;
    } cases[] = {
        {"SELECT a, b FROM T WHERE x = 'it''s' -- note", {"K:SELECT", "K:FROM", "K:WHERE", "S:'it''s'", "C:-- note"}},
        {"select count(*) from t limit 100", {"K:select", "K:count", "K:from", "K:limit", "N:100"}},
        {"SELECT \"from\" /* c */ FROM T2", {"K:SELECT", "C:/* c */", "K:FROM"}},
        {"SELECTED fromage", {}},
        {"", {}},
    };
    // Identifiers, quoted names such as "from" and words that merely begin with a keyword, as in
    // SELECTED, get no span; the doubled quote in 'it''s' stays inside one string.
    for (const Case &c : cases) {
        int state = kSqlPlain;
        EXPECT_EQ(Describe(c.line, state), c.spans) << c.line;
        // Every case ends plain: a "--" comment stops at the line's end and does not carry over.
        EXPECT_EQ(state, kSqlPlain);
    }
}

TEST(Highlight, StringsAndCommentsRunOverLineEnds)
{
    int state = kSqlPlain;
    EXPECT_EQ(Describe("SELECT 'first", state), (QStringList{"K:SELECT", "S:'first"}));
    // An unclosed quote leaves the state in a string, so the next line opens inside it until its
    // closing quote.
    EXPECT_EQ(state, kSqlInString);
    EXPECT_EQ(Describe("second' FROM T /* open", state), (QStringList{"S:second'", "K:FROM", "C:/* open"}));
    EXPECT_EQ(state, kSqlInBlockComment);
    // The block comment closes mid-line and the rest is read plain again, giving WHERE as a
    // keyword.
    EXPECT_EQ(Describe("still */ WHERE", state), (QStringList{"C:still */", "K:WHERE"}));
    EXPECT_EQ(state, kSqlPlain);
    EXPECT_EQ(Describe("SELECT \"odd name", state), (QStringList{"K:SELECT"}));
    EXPECT_EQ(state, kSqlInQuotedName);
    // Inside a quoted name nothing is spanned, but after its closing quote FROM is a keyword
    // again.
    EXPECT_EQ(Describe("here\" FROM", state), (QStringList{"K:FROM"}));
}

TEST(Highlight, HugeTextsAndLinesStayPlain)
{
    EXPECT_TRUE(HighlightingWanted(0));
    EXPECT_TRUE(HighlightingWanted(kMaxHighlightedText));
    // The limit is inclusive: kMaxHighlightedText characters still highlight, one more does not.
    EXPECT_FALSE(HighlightingWanted(kMaxHighlightedText + 1));
    EXPECT_FALSE(HighlightingWanted(10 * 1024 * 1024));

    // A line past the limit gets no spans and leaves the state as it found it.
    const QString longLine = QStringLiteral("SELECT '") + QString(kMaxHighlightedLine, QLatin1Char('x'));
    // The line would open a string, yet every starting state comes back unchanged.
    for (const int start : {int(kSqlPlain), int(kSqlInString), int(kSqlInBlockComment)}) {
        int state = start;
        EXPECT_TRUE(SqlHighlightSpans(longLine, state).isEmpty());
        EXPECT_EQ(state, start);
    }
    // Just under the limit it is coloured as usual.
    int state = kSqlPlain;
    // The 12 characters of "SELECT 1 -- " plus kMaxHighlightedLine - 12 make exactly
    // kMaxHighlightedLine, giving spans for SELECT, 1 and the comment.
    const QString fits = QStringLiteral("SELECT 1 -- ") + QString(kMaxHighlightedLine - 12, QLatin1Char('x'));
    EXPECT_EQ(SqlHighlightSpans(fits, state).size(), 3);
}

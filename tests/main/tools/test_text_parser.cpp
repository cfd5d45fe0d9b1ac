// Text parser rules and history, without the window. Texts are written with "|" for CR LF to
// keep the tables readable.
#include "main/tools/TextParser.h"

#include <gtest/gtest.h>
#include <limits>

using namespace dv::tools;

namespace {

// Turns every "|" into a CR LF pair, so "a|b|" becomes "a\r\nb\r\n"; a literal bar therefore
// cannot appear in a table text.
QString crlf(const char *bars)
{
    return QString::fromUtf8(bars).replace(QLatin1Char('|'), QStringLiteral("\r\n"));
}

// Reverses crlf for comparison: only full CR LF pairs become "|", while a lone CR or LF stays as
// it is. The string is taken by value, so replace changes only the copy.
std::string bars(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("|")).toStdString();
}

// One table row: marker goes into input.text, and extractTo is read only by Extract. Rows that
// need neither leave both empty.
struct LineCase {
    const char *what;
    LineOperation op;
    const char *marker;
    const char *extractTo;
    const char *in;
    const char *out;
};

} // namespace

TEST(TextParserLines, EveryOperationFollowsItsRule)
{
    using O = LineOperation;
    // The row labels state the rules. The second row shows the strip-to-left rule: with "x" at
    // index 2 of "abxdef" and only three characters after it, the line stays whole, while
    // "abxdefg" loses "abx". The last row shows that "tail", after the final break, is dropped and
    // not doubled.
    const LineCase cases[] = {
        {"from here to left keeps what follows", O::StripFromHereToLeft, "x", "", "abxdefg|", "defg|"},
        {"from here to left: three after the marker keeps the line", O::StripFromHereToLeft, "x", "", "abxdef|", "abxdef|"},
        {"from here to left at the first position", O::StripFromHereToLeft, "x", "", "xabcd|", "abcd|"},
        {"from here to left, marker ignores case", O::StripFromHereToLeft, "X", "", "abxdefg|", "defg|"},
        {"from here to left without the marker", O::StripFromHereToLeft, "q", "", "abxdefg|", "abxdefg|"},
        {"all left of keeps the marker", O::StripAllLeftOf, "=", "", "a = b|c|", "= b|c|"},
        {"all left of, first occurrence", O::StripAllLeftOf, "b", "", "abcabc|", "bcabc|"},
        {"all right of keeps the marker", O::StripAllRightOf, "=", "", "a = b|", "a =|"},
        {"all right of, longer marker, case", O::StripAllRightOf, "AS", "", "x as Long|", "x as|"},
        {"from here to right removes the marker", O::StripFromHereToRight, " '", "", "x = 1 ' note|y|", "x = 1|y|"},
        {"add to left", O::AddToLeft, "> ", "", "a||b|", "> a|> |> b|"},
        {"add to right", O::AddToRight, ";", "", "a|b|", "a;|b;|"},
        {"extract to the end when To is empty", O::Extract, "(", "", "f(a, b)|none|", "(a, b)|"},
        {"extract through the To text", O::Extract, "(", ")", "f(a) + g(b)|", "(a)|"},
        {"extract: To searched from the From position", O::Extract, "b", "a", "abca|", "bca|"},
        {"extract: To missing keeps to the end", O::Extract, "[", "]", "x[1|", "[1|"},
        {"double", O::Double, "", "", "ab||", "abab||"},
        {"trim removes blanks only", O::Trim, "", "", "  a b  |\t c \t|", "a b|\t c \t|"},
        {"line counter", O::LineCounter, "", "", "a|b|", "1: a|2: b|"},
        {"text after the last break is not a line", O::Double, "", "", "a|tail", "aa|"},
    };
    // Each row gets a fresh input, so counterFrom and counterIncrement keep their defaults. The
    // LineCounter row's "1: a|2: b|" relies on those defaults.
    for (const LineCase &c : cases) {
        LineOperationInput input;
        input.text = QString::fromUtf8(c.marker);
        input.extractTo = QString::fromUtf8(c.extractTo);
        EXPECT_EQ(bars(ApplyLineOperation(c.op, crlf(c.in), input).text), c.out) << c.what;
    }
}

// Besides the text, the result carries a position. For LineCounter it is the last number written.
// For AddToLeft it is checked against a fixed value.
TEST(TextParserLines, PositionIsWhereTheNextLineStartsOrTheLastNumber)
{
    LineOperationInput input;
    input.text = QStringLiteral("x");
    // "ab|cd|" with "x" on the left is "xab\r\nxcd\r\n", ten characters, and the expected position
    // is 9.
    EXPECT_EQ(ApplyLineOperation(LineOperation::AddToLeft, crlf("ab|cd|"), input).position, 9);
    input.counterFrom = 10;
    input.counterIncrement = 5;
    // From 10 in steps of 5 over three lines the numbers are 10, 15 and 20, so the position is 20.
    const LineOperationResult counted = ApplyLineOperation(LineOperation::LineCounter, crlf("a|b|c|"), input);
    EXPECT_EQ(bars(counted.text), "10: a|15: b|20: c|");
    EXPECT_EQ(counted.position, 20);
}

// Insert puts the combo text after every hit of the after-text. The tokens "vbCrLf" and "vbTab"
// stand for CR LF and tab; any other combo text is inserted as written.
TEST(TextParserInsert, InsertsAfterEveryHitOfTheWholeText)
{
    struct Case { const char *combo, *after, *in, *out; };
    const Case cases[] = {
        {"vbCrLf", ",", "a,b,c|", "a,|b,|c|"},              // each item on its own line, comma kept
        {"vbTab", "=", "x=1|y=2|", "x=\t1|y=\t2|"},
        {"--", "AB", "ab ab|", "ab-- ab--|"},              // found ignoring case
        {"x", "x", "xx|", "xxxx|"},                        // resumes after the inserted text
        {"!", "q", "abc|", "abc|"},                        // no hit: unchanged
    };
    for (const Case &c : cases) {
        TextParser p;
        p.setWorkText(crlf(c.in));
        // insert reports true even when nothing matches, as the "!" row shows with its unchanged
        // text.
        ASSERT_TRUE(p.insert(QString::fromUtf8(c.combo), QString::fromUtf8(c.after)));
        EXPECT_EQ(bars(p.workText()), c.out) << c.combo << " after " << c.after;
    }
}

// Replacements are not searched again: "a" to "aa" in "banana" gives "baanaanaa", not an endless
// growth. Replacing vbCrLf with ", " joins all lines into one.
TEST(TextParserReplace, ReplacesIgnoringCaseWithTheControlTokens)
{
    struct Case { const char *search, *replacement, *in, *out; };
    const Case cases[] = {
        {"vbCrLf", ", ", "a|b|c|", "a, b, c, "},
        {"vbTab", " ", "a\tb|", "a b|"},
        {"FOO", "bar", "foo Foo fOO|", "bar bar bar|"},
        {"a", "aa", "banana|", "baanaanaa|"},
        {"x", "", "axbx|", "ab|"},
    };
    for (const Case &c : cases) {
        TextParser p;
        p.setWorkText(crlf(c.in));
        ASSERT_TRUE(p.searchAndReplace(QString::fromUtf8(c.search), QString::fromUtf8(c.replacement)));
        // The result is recorded and stored through SaveCurrent, which ends it with a line break.
        QString expected = crlf(c.out);
        // The break is added only when the table text lacks it, so "a, b, c, " is compared as "a,
        // b, c, |" and "ab|" stays as written.
        if (!expected.endsWith(QStringLiteral("\r\n")))
            expected += QStringLiteral("\r\n");
        EXPECT_EQ(bars(p.workText()), bars(expected)) << c.search;
    }
}

// The rows show the rules. The blank after "=" moves to the front of the new line. A leading `"" &
// ` on the right side is dropped. "a=b" without spaces becomes "b = ". A blank line is carried
// over.
TEST(TextParserFlip, TurnsAssignmentsAround)
{
    struct Case { const char *in, *out; };
    const Case cases[] = {
        {"    a = b|", "     b = a|"},                                 // indent + the blank after "="
        {"txtName.Text = \"\" & X|", "X = txtName.Text|"},
        {"rs!Name = txtName.Text|rs!City = txtCity|", " txtName.Text = rs!Name| txtCity = rs!City|"},
        {"a = b||c = d|", " b = a|| d = c|"},                           // a blank line keeps the rest
        {"a=b|", "b = |"},
    };
    for (const Case &c : cases) {
        // The free function returns both the text and an error; ok() is checked first so that a
        // failure prints the message.
        const FlipResult r = FlipSidesOfEqualSign(crlf(c.in));
        ASSERT_TRUE(r.ok()) << c.in << ": " << r.error.toStdString();
        EXPECT_EQ(bars(r.text), c.out) << c.in;
    }
}

// One line without "=", or with nothing left of it, fails the whole flip. The parser then keeps
// its text and its single history entry, and the empty text fails as well.
TEST(TextParserFlip, ALineThatCannotBeTurnedLeavesTheTextAsItWas)
{
    for (const char *in : {"a = b|no equal sign|", "= b|"}) {
        TextParser p;
        p.setWorkText(crlf(in));
        QString error;
        EXPECT_FALSE(p.flipSidesOfEqualSign(&error)) << in;
        EXPECT_FALSE(error.isEmpty()) << in;
        EXPECT_EQ(bars(p.workText()), in);
        EXPECT_EQ(p.count(), 1) << "no history entry for a failed flip";
    }
    TextParser empty;
    empty.setWorkText(QString());
    EXPECT_FALSE(empty.flipSidesOfEqualSign());
    EXPECT_EQ(empty.workText(), QString());
}

// A new parser already holds one entry, a lone CR LF, at index 1. The label reads "index / count".
TEST(TextParserHistory, LoadStoresOneLineBreakAsEntryOne)
{
    TextParser p;
    EXPECT_EQ(p.index(), 1);
    EXPECT_EQ(p.count(), 1);
    EXPECT_EQ(p.entry(1), QStringLiteral("\r\n"));
    EXPECT_EQ(p.indexLabel(), QStringLiteral("1 / 1"));
    EXPECT_FALSE(p.undoEnabled());
    EXPECT_FALSE(p.redoEnabled());
}

// The empty work text is counted as one empty line, so the counter still writes "1: " and a break.
TEST(TextParserHistory, LineCounterOnAnEmptyTextGivesOneNumberedLine)
{
    TextParser p;
    p.setWorkText(QString());
    ASSERT_TRUE(p.runLineOperation(LineOperation::LineCounter, {}));
    EXPECT_EQ(bars(p.workText()), "1: |");
}

// A null out marks a row where a number would leave the long long range, so the overflow message
// is expected instead of text. "a step past it" fails on the third line, where 0 + 2 × kMax no
// longer fits. kMin + kMax = -1 shows that a wide step is fine while it stays inside.
TEST(TextParserLines, LineCounterNumbersStopAtTheTopOfTheRange)
{
    constexpr long long kMax = std::numeric_limits<long long>::max();
    constexpr long long kMin = std::numeric_limits<long long>::min();
    struct Case { const char *what; long long from, step; const char *in, *out; };
    const Case cases[] = {
        {"the largest number on one line", kMax, 1, "a|", "9223372036854775807: a|"},
        {"up to the largest number", kMax - 1, 1, "a|b|", "9223372036854775806: a|9223372036854775807: b|"},
        {"past the largest number", kMax, 1, "a|b|", nullptr},
        {"a step past it", 0, kMax, "a|b|c|", nullptr},
        {"below the smallest number", kMin, -1, "a|b|", nullptr},
        {"down to the smallest number", kMin + 1, -1, "a|b|", "-9223372036854775807: a|-9223372036854775808: b|"},
        {"a step as large as it gets", kMin, kMax, "a|b|", "-9223372036854775808: a|-1: b|"},
    };
    for (const Case &c : cases) {
        LineOperationInput input;
        input.counterFrom = c.from;
        input.counterIncrement = c.step;
        const LineOperationResult result = ApplyLineOperation(LineOperation::LineCounter, crlf(c.in), input);
        // out is null only for the overflow rows.
        if (c.out) {
            EXPECT_TRUE(result.error.isEmpty()) << c.what;
            EXPECT_EQ(bars(result.text), c.out) << c.what;
        } else {
            EXPECT_EQ(result.error, lineCounterOverflowMessage()) << c.what;
        }
    }

    // In the window's parser the overflow changes nothing and adds no history entry.
    TextParser p;
    p.setWorkText(crlf("a|b|"));
    // The label is kept to show later that no entry was added.
    const QString label = p.indexLabel();
    LineOperationInput input;
    input.counterFrom = kMax;
    QString error;
    EXPECT_FALSE(p.runLineOperation(LineOperation::LineCounter, input, &error));
    EXPECT_EQ(error, lineCounterOverflowMessage());
    EXPECT_TRUE(error.contains("too large"));
    EXPECT_EQ(bars(p.workText()), "a|b|");
    EXPECT_EQ(p.indexLabel(), label);
}

// "a|" becomes "xa|" after AddToLeft, "xax|" after AddToRight and "xaxxax|" after Double. Each
// step adds one entry, giving 4 / 4, and undo or redo only moves the index.
TEST(TextParserHistory, ThreeOperationsThenOneUndoReadThreeOfFour)
{
    TextParser p;
    p.setWorkText(crlf("a|"));
    LineOperationInput x;
    x.text = QStringLiteral("x");
    ASSERT_TRUE(p.runLineOperation(LineOperation::AddToLeft, x));
    EXPECT_TRUE(p.undoEnabled());
    EXPECT_FALSE(p.redoEnabled());
    ASSERT_TRUE(p.runLineOperation(LineOperation::AddToRight, x));
    ASSERT_TRUE(p.runLineOperation(LineOperation::Double, {}));
    EXPECT_EQ(p.indexLabel(), QStringLiteral("4 / 4"));
    EXPECT_EQ(bars(p.workText()), "xaxxax|");

    p.undo();
    EXPECT_EQ(p.indexLabel(), QStringLiteral("3 / 4"));
    EXPECT_EQ(bars(p.workText()), "xax|");
    EXPECT_TRUE(p.redoEnabled());
    p.undo();
    p.undo();
    EXPECT_EQ(p.indexLabel(), QStringLiteral("1 / 4"));
    EXPECT_EQ(bars(p.workText()), "a|");
    EXPECT_FALSE(p.undoEnabled());
    p.undo();   // at the first entry: nothing moves
    EXPECT_EQ(p.index(), 1);

    p.redo();
    p.redo();
    p.redo();
    EXPECT_EQ(p.indexLabel(), QStringLiteral("4 / 4"));
    EXPECT_EQ(bars(p.workText()), "xaxxax|");
    EXPECT_FALSE(p.redoEnabled());
    EXPECT_TRUE(p.undoEnabled());
}

// The hand edit made after the operation is stored at index 2 before undo moves away. Redo returns
// it ended with CR LF.
TEST(TextParserHistory, UndoKeepsManualEditsAtTheirIndex)
{
    TextParser p;
    p.setWorkText(crlf("a|"));
    ASSERT_TRUE(p.runLineOperation(LineOperation::Double, {}));
    p.setWorkText(QStringLiteral("edited by hand"));
    p.undo();
    EXPECT_EQ(bars(p.workText()), "a|");
    p.redo();
    EXPECT_EQ(bars(p.workText()), "edited by hand|");
}

// Undoing to 2 / 4 and running Trim writes entry 3 and moves to it. The count stays 4 and entry 4
// still holds the third Double, which redo brings back.
TEST(TextParserHistory, AnOperationAfterUndoOverwritesOnlyTheNextEntry)
{
    TextParser p;
    p.setWorkText(crlf("a|"));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(p.runLineOperation(LineOperation::Double, {}));
    const QString fourth = p.entry(4);
    p.undo();
    p.undo();   // 2 / 4
    ASSERT_TRUE(p.runLineOperation(LineOperation::Trim, {}));
    EXPECT_EQ(p.indexLabel(), QStringLiteral("3 / 4"));   // the count never decreases
    EXPECT_EQ(p.entry(3), p.workText());
    EXPECT_EQ(p.entry(4), fourth);                         // the entry above survives
    p.redo();
    EXPECT_EQ(p.workText(), fourth);
}

// Paste overwrites the current entry and keeps the label at 2 / 2, adding a trailing break. Clear
// appends a new entry holding only CR LF, and undo goes back to the pasted text.
TEST(TextParserHistory, PasteReplacesTheCurrentEntryAndClearAddsOne)
{
    TextParser p;
    p.setWorkText(crlf("a|"));
    ASSERT_TRUE(p.runLineOperation(LineOperation::Double, {}));
    p.paste(QStringLiteral("pasted"));
    EXPECT_EQ(p.indexLabel(), QStringLiteral("2 / 2"));
    EXPECT_EQ(bars(p.entry(2)), "pasted|");
    EXPECT_EQ(bars(p.workText()), "pasted|");

    p.clear();
    EXPECT_EQ(p.indexLabel(), QStringLiteral("3 / 3"));
    EXPECT_EQ(p.workText(), QStringLiteral("\r\n"));
    p.undo();
    EXPECT_EQ(bars(p.workText()), "pasted|");
}

// Each call lacks a required input and returns false before any saving. The text therefore keeps
// its missing break and the count stays 1.
TEST(TextParserHistory, EmptyRequiredInputDoesNothing)
{
    TextParser p;
    p.setWorkText(QStringLiteral("no break"));
    EXPECT_FALSE(p.runLineOperation(LineOperation::StripAllLeftOf, {}));
    EXPECT_FALSE(p.runLineOperation(LineOperation::Extract, {}));
    EXPECT_FALSE(p.insert(QStringLiteral("vbCrLf"), QString()));
    EXPECT_FALSE(p.insert(QString(), QStringLiteral(",")));
    EXPECT_FALSE(p.searchAndReplace(QString(), QStringLiteral("x")));
    EXPECT_EQ(p.workText(), QStringLiteral("no break"));   // not even SaveCurrent ran
    EXPECT_EQ(p.count(), 1);
}

// Each of the 100000 lines has " =" cut off together with what follows it. Every line break must
// survive, and the first and last lines are checked.
TEST(TextParserLines, LongTextKeepsEveryLine)
{
    QString text;
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("line %1 = value\r\n").arg(i);
    LineOperationInput input;
    input.text = QStringLiteral(" =");
    const QString out = ApplyLineOperation(LineOperation::StripFromHereToRight, text, input).text;
    EXPECT_EQ(out.count(QStringLiteral("\r\n")), 100000);
    EXPECT_TRUE(out.startsWith(QStringLiteral("line 0\r\nline 1\r\n")));
    EXPECT_TRUE(out.endsWith(QStringLiteral("line 99999\r\n")));
}

// For each case, the expected text is built independently, line by line, and compared with
// ApplyLineOperation's output.
TEST(TextParserLines, LengtheningOperationsGiveEveryLineWhateverTheyAdd)
{
    // Texts whose result is much longer than the text (a long addition to many short lines, wide
    // and negative numbers, lone CR and LF inside lines, text after the last line break), each
    // against the result built line by line.
    QString shortLines, odd;
    for (int i = 0; i < 5000; ++i)
        shortLines += QStringLiteral("%1\r\n").arg(i % 10);
    for (int i = 0; i < 3000; ++i)
        odd += QStringLiteral("a\rb\nc %1 \u00e9\U0001F600\r\n").arg(i);
    odd += QStringLiteral("after the last break");
    const QString longAddition(300, QLatin1Char('+'));
    struct Case {
        const char *what;
        LineOperation op;
        QString text;
        QString addition;
        long long from, step;
    };
    const QList<Case> cases = {
        {"long addition on the left", LineOperation::AddToLeft, shortLines, longAddition, 1, 1},
        {"long addition on the right", LineOperation::AddToRight, shortLines, longAddition, 1, 1},
        {"addition with CR and LF alone inside lines", LineOperation::AddToLeft, odd, QStringLiteral("' "), 1, 1},
        {"double", LineOperation::Double, odd, {}, 1, 1},
        {"numbers wider than the first", LineOperation::LineCounter, shortLines, {}, 7, 999999937},
        {"numbers going below zero", LineOperation::LineCounter, shortLines, {}, 10, -7},
        {"numbers at the end of 64 bits", LineOperation::LineCounter, shortLines, {}, 9223372036854770000LL, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString expected;
        long long number = c.from;
        // The text is split only on the CR LF pair, so a lone CR or LF stays inside its line.
        const QStringList lines = c.text.split(QStringLiteral("\r\n"));
        // The last piece of the split is skipped, whether it is empty or holds text after the
        // final break; such text is not a line.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QString &line = lines[i];
            switch (c.op) {
            case LineOperation::AddToLeft: expected += c.addition + line; break;
            case LineOperation::AddToRight: expected += line + c.addition; break;
            case LineOperation::Double: expected += line + line; break;
            // Only LineCounter reaches the default. Starting at 9223372036854770000, the 5000
            // lines end at 9223372036854774999, which stays below the long long maximum.
            default:
                expected += QString::number(number) + QStringLiteral(": ") + line;
                number += c.step;
                break;
            }
            expected += QStringLiteral("\r\n");
        }
        LineOperationInput input;
        input.text = c.addition;
        input.counterFrom = c.from;
        input.counterIncrement = c.step;
        const QString out = ApplyLineOperation(c.op, c.text, input).text;
        // Sizes are compared first, and the text with == inside EXPECT_TRUE, so a failure does not
        // print both long texts.
        ASSERT_EQ(out.size(), expected.size());
        EXPECT_TRUE(out == expected);
    }
}

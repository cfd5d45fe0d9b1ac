// Printing Jotwell's text: wrapping, pages and copies, on the recording surface.
#include "apps/jotwell/TextPrinter.h"

#include "platform/print/RecordingPrintSurface.h"
#include "tests/platform/print/PrintTestSupport.h"

#include <gtest/gtest.h>

using namespace dv::jotwell;
using dv::print::PrintOp;
using dv::print::RecordingPrintSurface;

// With a width of 10 per character and a limit of 100, a piece holds at most ten characters; the
// blank that ends a piece is dropped, and where no blank fits, the word is cut at the limit.
TEST(TextPrinter, WrapsAtTheLastBlankThatFits)
{
    const auto tenPerChar = [](const QString &s) { return s.size() * 10.0; };
    // Traced: in "hello world again", "hello world" is 110 wide, over 100, so the break falls at
    // the blank after "hello"; in "a verylongword" the break after "a" leaves twelve characters,
    // which are cut into ten and two.
    const struct {
        const char *line;
        QStringList pieces;
    } cases[] = {
        {"", {""}},
        {"short", {"short"}},
        {"exactly 10", {"exactly 10"}},
        {"hello world again", {"hello", "world", "again"}},
        {"0123456789 abc", {"0123456789", "abc"}},                    // the blank right at the edge
        {"word    spaced", {"word", "spaced"}},                        // a run of blanks is one break
        {"abcdefghijklmnopqrstuvwxy", {"abcdefghij", "klmnopqrst", "uvwxy"}},   // no blank: cut
        {"   indented longword", {"   indente", "d longword"}},        // an indent is no break
        {"a verylongword", {"a", "verylongwo", "rd"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(wrapLine(QString::fromLatin1(c.line), 100, tenPerChar), c.pieces);
    }
    // Nothing fits at all: one character per piece, never an endless loop.
    EXPECT_EQ(wrapLine(QStringLiteral("abc"), 5, tenPerChar), (QStringList{"a", "b", "c"}));
}

// Stops default to every eight columns: "a" ends at column 1, so the tab adds seven blanks to
// reach column 8.
TEST(TextPrinter, ExpandsTabsToColumnStops)
{
    EXPECT_EQ(expandTabs(QStringLiteral("a\tb")), QStringLiteral("a       b"));
    // Text that already ends on a stop still moves on to the next one, so a tab is never zero
    // blanks wide: eight characters are followed by eight blanks.
    EXPECT_EQ(expandTabs(QStringLiteral("12345678\tx")), QStringLiteral("12345678        x"));
    EXPECT_EQ(expandTabs(QStringLiteral("\t\t")), QString(16, QLatin1Char(' ')));
    // The second argument sets the stop width; with 4, "ab" is followed by two blanks.
    EXPECT_EQ(expandTabs(QStringLiteral("ab\tc"), 4), QStringLiteral("ab  c"));
}

TEST(TextPrinter, ThreeCopiesFollowEachOtherInOneJob)
{
    RecordingPrintSurface s;
    ASSERT_TRUE(printText(s, QStringLiteral("alpha\nbeta"), 3));
    EXPECT_EQ(s.printedTexts(), (QStringList{"alpha", "beta", "alpha", "beta", "alpha", "beta"}));
    EXPECT_EQ(s.count(PrintOp::Kind::JobStart), 1);
    EXPECT_EQ(s.count(PrintOp::Kind::EndDoc), 1);
    // The copies share one job and one page: each copy starts on the line after the previous
    // copy's last line.
    EXPECT_EQ(s.count(PrintOp::Kind::NewPage), 0);
    EXPECT_EQ(s.operations().last().kind, PrintOp::Kind::EndDoc);
    const QList<PrintOp> texts = s.textOperations();
    // Lines stack at multiples of the text height across all copies, so the third copy's "alpha",
    // the fifth text, sits at 4 × textHeight.
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_DOUBLE_EQ(texts[i].y, i * s.textHeight()) << i;   // no gap, no page break
}

TEST(TextPrinter, LongTextRunsOverPagesAndLongLinesWrap)
{
    RecordingPrintSurface s;   // 63 lines of 240 twips per page, 100 twips per character
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("line %1").arg(i);
    // Sixty four-letter words and 59 blanks give a 299-character line, wider than the page, which
    // must wrap into three pieces.
    const QString longLine = QStringList(QList<QString>(60, QStringLiteral("word"))).join(QLatin1Char(' '));
    lines << longLine;
    ASSERT_TRUE(printText(s, lines.join(QLatin1Char('\n')), 1));

    // 200 plain lines plus 3 wrapped pieces make 203 lines; at 63 per page that is 63, 63, 63 and
    // 14, so four pages and three page breaks.
    EXPECT_EQ(s.count(PrintOp::Kind::NewPage), 3);   // 200 + 3 wrapped lines on 4 pages
    const QList<PrintOp> texts = s.textOperations();
    for (const PrintOp &op : texts) {
        EXPECT_LE(op.y + s.textHeight(), s.pageHeight()) << op.text.toStdString();
        EXPECT_LE(s.textWidth(op.text), s.pageWidth()) << op.text.toStdString();
    }
    // Index 63 is the 64th line, the first that no longer fits on page 1, so it opens page 2 at
    // its top.
    EXPECT_EQ(texts[63].text, QStringLiteral("line 63"));
    EXPECT_EQ(texts[63].page, 2);
    EXPECT_EQ(texts[63].y, 0);
    QStringList wrapped;
    // Texts from index 200 on are the wrapped pieces of the long line; joining them with single
    // blanks restores it, so each break consumed exactly one blank and lost no characters.
    for (qsizetype i = 200; i < texts.size(); ++i)
        wrapped << texts[i].text;
    EXPECT_EQ(wrapped.size(), 3);
    EXPECT_EQ(wrapped.join(QLatin1Char(' ')), longLine);
}

TEST(TextPrinter, AFailingJobIsReported)
{
    RecordingPrintSurface s;
    // The failure armed here makes printText return false, while the surface keeps the message for
    // errorString.
    s.failNextJob(QStringLiteral("printer gone"));
    EXPECT_FALSE(printText(s, QStringLiteral("text"), 2));
    EXPECT_EQ(s.errorString(), QStringLiteral("printer gone"));
}

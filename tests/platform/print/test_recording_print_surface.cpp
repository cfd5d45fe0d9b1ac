// The surface's own rules (positions, line advance, automatic page break, one job per
// endDoc, errors) checked through the recording back end.
#include "platform/print/RecordingPrintSurface.h"
#include "tests/platform/print/PrintTestSupport.h"

#include <gtest/gtest.h>

using namespace dv::print;
using Kind = PrintOp::Kind;

namespace {

// Flattens the operation list to its kinds so that a whole sequence compares in one expectation.
QList<Kind> kinds(const RecordingPrintSurface &s)
{
    QList<Kind> result;
    for (const PrintOp &op : s.operations())
        result.append(op.kind);
    return result;
}

} // namespace

TEST(RecordingPrintSurface, MeasuresWithTheFixedMetric)
{
    RecordingPrintSurface s;
    s.setFontSize(8);
    EXPECT_DOUBLE_EQ(s.textWidth(QStringLiteral("abcde")), 5 * 80.0);
    EXPECT_DOUBLE_EQ(s.textWidth(QString()), 0.0);
    EXPECT_DOUBLE_EQ(s.textHeight(), 192.0);
    s.setFontSize(10);
    EXPECT_DOUBLE_EQ(s.textWidth(QStringLiteral("ab")), 200.0);
    EXPECT_DOUBLE_EQ(s.textHeight(), 240.0);

    // The width function replaces the fixed metric and receives the current font: 3 bold
    // characters × 30 = 90.
    s.setWidthFunction([](const QString &t, const PrintFont &f) { return t.size() * (f.bold ? 30.0 : 20.0); });
    s.setFontBold(true);
    EXPECT_DOUBLE_EQ(s.textWidth(QStringLiteral("abc")), 90.0);
}

TEST(RecordingPrintSurface, LinesAdvanceAndTextContinuesOnTheLine)
{
    RecordingPrintSurface s;   // 10 pt: lines of 240 twips, 100 twips per character
    s.printLine(QStringLiteral("first"));
    EXPECT_EQ(s.currentX(), 0);
    // printLine returns x to 0 and moves y down one line, 240 twips.
    EXPECT_EQ(s.currentY(), 240);
    s.setCurrentX(500);
    s.printText(QStringLiteral("ab"));
    // printText keeps y and advances x by the text width: 500 + 2 × 100 = 700.
    EXPECT_EQ(s.currentX(), 700);
    EXPECT_EQ(s.currentY(), 240);
    s.printText(QStringLiteral("c"));
    // After "c" x is 800; printLine with no text moves y to 480 and x back to 0.
    s.printLine();                       // empty line: only moves down
    s.printAt(1000, 2000, QStringLiteral("there"));
    // printAt sets the position, then advances x by the width of "there": 1000 + 5 × 100 = 1500,
    // with y left at 2000.
    EXPECT_EQ(s.currentX(), 1500);
    EXPECT_EQ(s.currentY(), 2000);

    const QList<PrintOp> texts = s.textOperations();
    ASSERT_EQ(texts.size(), 4);
    // Each operation records where its text starts, before the advance.
    const struct { double x, y; const char *text; } expected[] = {
        {0, 0, "first"}, {500, 240, "ab"}, {700, 240, "c"}, {1000, 2000, "there"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i].x, expected[i].x);
        EXPECT_EQ(texts[i].y, expected[i].y);
        EXPECT_EQ(texts[i].text, QLatin1String(expected[i].text));
        EXPECT_EQ(texts[i].page, 1);
    }
}

TEST(RecordingPrintSurface, LineBreaksInsideATextPrintOnSuccessiveLines)
{
    RecordingPrintSurface s;   // lines of 240 twips
    EXPECT_DOUBLE_EQ(s.textHeight(QStringLiteral("one")), 240.0);
    // Pieces are split at "\r\n", "\n" or "\r", each one a 240-twip line, so this text has four.
    EXPECT_DOUBLE_EQ(s.textHeight(QStringLiteral("a\r\nb\nc\rd")), 4 * 240.0);

    s.setCurrentX(300);
    // Only the first piece starts at column 300; later pieces start at 0. Pieces "a", "b", "" and
    // "c" take four lines at y 0, 240, 480 and 720, leaving y at 960. The empty piece records no
    // text.
    s.printLine(QStringLiteral("a\r\nb\n\nc"));      // an empty piece is an empty line
    EXPECT_EQ(s.currentY(), 4 * 240);
    s.printText(QStringLiteral("d\re"));               // the last piece stays open
    // "d" ends its line at 960; "e" starts at x 0 and y 1200 and stays open, so x is 100 and y is
    // 1200.
    EXPECT_EQ(s.currentX(), 100);
    EXPECT_EQ(s.currentY(), 5 * 240);

    const QList<PrintOp> texts = s.textOperations();
    QStringList seen;
    for (const PrintOp &op : texts)
        seen << QStringLiteral("%1@%2,%3").arg(op.text).arg(op.x).arg(op.y);
    EXPECT_EQ(seen, (QStringList{"a@300,0", "b@0,240", "c@0,720", "d@0,960", "e@0,1200"}));
}

TEST(RecordingPrintSurface, FontOfEachTextIsRecorded)
{
    RecordingPrintSurface s;
    s.setFontName(QStringLiteral("Times New Roman"));
    s.setFontSize(8);
    s.setFontBold(true);
    s.setFontUnderline(true);
    s.printLine(QStringLiteral("Heading"));
    s.setFontBold(false);
    s.setFontUnderline(false);
    s.setFontItalic(true);
    s.printLine(QStringLiteral("cell"));
    const QList<PrintOp> texts = s.textOperations();
    ASSERT_EQ(texts.size(), 2);
    // The fields follow the order name, size, bold, italic, underline.
    EXPECT_EQ(texts[0].font, (PrintFont{QStringLiteral("Times New Roman"), 8, true, false, true}));
    EXPECT_EQ(texts[1].font, (PrintFont{QStringLiteral("Times New Roman"), 8, false, true, false}));
}

TEST(RecordingPrintSurface, OneJobFromFirstOutputToEndDoc)
{
    RecordingPrintSurface s;
    // endDoc with no job running succeeds and records nothing.
    EXPECT_TRUE(s.endDoc());             // nothing running: nothing recorded
    EXPECT_TRUE(s.operations().isEmpty());
    EXPECT_FALSE(s.jobActive());

    // The first output starts a job: a JobStart is recorded before the text.
    s.printLine(QStringLiteral("a"));
    s.newPage();
    EXPECT_EQ(s.pageNumber(), 2);
    EXPECT_EQ(s.currentY(), 0);
    s.printLine(QStringLiteral("b"));
    EXPECT_TRUE(s.endDoc());
    // endDoc resets the position, and the next output starts a new job whose text is on page 1
    // again.
    EXPECT_EQ(s.currentY(), 0);
    s.printLine(QStringLiteral("c"));
    s.endDoc();

    EXPECT_EQ(kinds(s), (QList<Kind>{Kind::JobStart, Kind::Text, Kind::NewPage, Kind::Text, Kind::EndDoc,
                                     Kind::JobStart, Kind::Text, Kind::EndDoc}));
    EXPECT_EQ(s.textOperations()[1].page, 2);
    EXPECT_EQ(s.textOperations()[2].page, 1);
}

TEST(RecordingPrintSurface, TextThatWouldPassTheBottomGoesToANewPage)
{
    RecordingPrintSurface s;   // printable height 15120, lines of 240
    const double height = s.pageHeight();
    s.setCurrentX(300);
    // A text fits while y plus one line does not pass the printable height: 15120 - 240 = 14880
    // ends exactly at the bottom.
    s.setCurrentY(height - 240);         // exactly one line left: still fits
    s.printText(QStringLiteral("last"));
    EXPECT_EQ(s.count(Kind::NewPage), 0);

    s.setCurrentX(300);
    s.setCurrentY(height - 239);
    // At 15120 - 239 a line would overrun by one twip, yet an empty printLine only moves y, to
    // 15121, without a break.
    s.printLine();                       // an empty line never breaks the page
    EXPECT_EQ(s.count(Kind::NewPage), 0);
    EXPECT_GT(s.currentY(), height);

    s.setCurrentX(300);
    // Text now starts below the bottom, so it is moved to a new page: recorded at y 0 in column
    // 300, leaving y at 240.
    s.printLine(QStringLiteral("next"));
    ASSERT_EQ(s.count(Kind::NewPage), 1);
    const PrintOp moved = s.textOperations().last();
    EXPECT_EQ(moved.page, 2);
    EXPECT_EQ(moved.y, 0);               // callers see the break by the position moving up
    EXPECT_EQ(moved.x, 300);             // and the text keeps its column
    EXPECT_EQ(s.currentY(), 240);
}

TEST(RecordingPrintSurface, LandscapeSwapsTheSheet)
{
    RecordingPrintSurface s;
    const PageMetrics portrait = s.pageMetrics();
    // The default sheet is Letter in twips with 720-twip margins: 11520 printable wide and 15120
    // high.
    EXPECT_EQ(portrait.physicalWidth, 12240);
    EXPECT_EQ(portrait.physicalHeight, 15840);
    EXPECT_EQ(portrait.printableWidth, 11520);

    s.setOrientation(Orientation::Landscape);
    const PageMetrics landscape = s.pageMetrics();
    EXPECT_EQ(landscape.physicalWidth, portrait.physicalHeight);
    EXPECT_EQ(landscape.physicalHeight, portrait.physicalWidth);
    EXPECT_EQ(s.pageWidth(), portrait.printableHeight);
    EXPECT_EQ(s.pageHeight(), portrait.printableWidth);
    s.printLine(QStringLiteral("wide"));
    // Each operation records the orientation it was printed in.
    EXPECT_EQ(s.textOperations().first().orientation, Orientation::Landscape);
}

TEST(RecordingPrintSurface, AFailedStartIsReportedOnceAndTheNextJobIsFresh)
{
    RecordingPrintSurface s;
    // The failure hits the next job start. Every output up to endDoc is dropped, newPage included,
    // and not even JobStart is recorded.
    s.failNextJob(QStringLiteral("disk full"));
    s.printLine(QStringLiteral("lost"));
    s.newPage();
    s.printLine(QStringLiteral("lost too"));
    EXPECT_TRUE(s.hasError());
    EXPECT_FALSE(s.endDoc());
    EXPECT_EQ(s.errorString(), QStringLiteral("disk full"));
    EXPECT_TRUE(s.operations().isEmpty());

    // The failed endDoc clears the error, so the next output starts a fresh job that records
    // normally.
    s.printLine(QStringLiteral("kept"));
    EXPECT_TRUE(s.endDoc());
    EXPECT_FALSE(s.hasError());
    EXPECT_EQ(s.printedTexts(), QStringList{QStringLiteral("kept")});
}

TEST(RecordingPrintSurface, CopiesAreAtLeastOne)
{
    RecordingPrintSurface s;
    EXPECT_EQ(s.copies(), 1);
    s.setCopies(3);
    EXPECT_EQ(s.copies(), 3);
    // Counts below 1 are raised to 1.
    s.setCopies(0);
    EXPECT_EQ(s.copies(), 1);
}

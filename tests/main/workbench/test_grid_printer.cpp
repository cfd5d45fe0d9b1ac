// Grid printing on the recording surface. Unless a test says otherwise every character is
// 100 twips wide, so a text of n characters measures n x 100.
#include "main/workbench/GridPrinter.h"
#include "platform/print/RecordingPrintSurface.h"
#include "TestText.h"

#include <QMap>
#include <algorithm>

using namespace dv::wb;
using dv::print::Orientation;
using dv::print::PrintOp;
using dv::print::RecordingPrintSurface;

namespace {

// Each call makes a fresh recording surface, so each print job's operations and pages are read on
// their own.
std::unique_ptr<RecordingPrintSurface> Surface()
{
    auto s = std::make_unique<RecordingPrintSurface>();
    // The width ignores the font, so bold headings, titles and plain cells all measure 100 twips
    // per character and widths can be worked out by hand.
    s->setWidthFunction([](const QString &t, const dv::print::PrintFont &) { return double(t.size()) * 100; });
    return s;
}

// Column c is headed "H<c>" and every cell in it repeats one letter, 'a' for column 0 and 'b' for
// column 1, so a test can tell which column a printed text came from; with the default three
// characters each cell is 300 twips wide.
GridContent Grid(int columns, int rows, int cellChars = 3)
{
    GridContent g;
    for (int c = 0; c < columns; ++c) g.headings << QStringLiteral("H%1").arg(c);
    for (int r = 1; r <= rows; ++r) {
        QStringList row;
        // The letter wraps after 26 columns, so column 26 reuses 'a'.
        for (int c = 0; c < columns; ++c) row << QString(cellChars, QLatin1Char('a' + c % 26));
        g.rows << row;
    }
    return g;
}

// The bold texts (heading rows) printed on each page.
QMap<int, QStringList> HeadingsByPage(const RecordingPrintSurface &s)
{
    QMap<int, QStringList> out;
    // Bold without italic keeps only the heading rows: the "SQL Query" title is bold, italic and
    // underlined, as PrintsTitlesSqlAndTable checks, and so stays out.
    for (const PrintOp &op : s.textOperations())
        if (op.font.bold && !op.font.italic) out[op.page] << op.text;
    return out;
}

QList<PrintOp> TextsStartingWith(const RecordingPrintSurface &s, const QString &prefix)
{
    QList<PrintOp> out;
    for (const PrintOp &op : s.textOperations())
        if (op.text.startsWith(prefix)) out << op;
    return out;
}

} // namespace

TEST(GridPrinter, ColumnWidthRule)
{
    // The pairs pin the rule down piecewise: never under 300 (100 and 200 both give 300), times
    // 1.5 below 800 (799 gives 1198.5), times 1.25 from 800 (1000 gives 1250), plus 375 further up
    // (3000 gives 3375, 5625 gives 6000) and never over 6000 (5900 and 7000 both give 6000).
    const std::pair<double, double> cases[] = {{100, 300},  {200, 300},   {799, 1198.5}, {800, 1000},
                                               {1000, 1250}, {1499, 1873.75}, {1500, 1875},
                                               {3000, 3375}, {5625, 6000},  {5900, 6000},   {7000, 6000}};
    for (auto [text, width] : cases) EXPECT_DOUBLE_EQ(ColumnPrintWidth(text), width) << text;
}

TEST(GridPrinter, LayoutMeasuresEveryRowAndStopsAtColumn50)
{
    auto s = Surface();
    GridContent g;
    g.headings = {"a", "b", "c"};
    // Each column takes its widest text over every row: "b" meets 10 characters, 1000 twips, so
    // 1250; "c" meets its 70 characters only in the second row and is held to 6000; "a" sees only
    // one-character texts and gets the 300 floor. The lefts sum the widths before each column: 0,
    // 300 and 300 + 1250 = 1550.
    g.rows = {{"x", QString(10, 'y'), "z"}, {"", "", QString(70, 'w')}};
    const ColumnLayout layout = SetColumnWidths(*s, g);
    EXPECT_EQ(layout.width, (QList<double>{300, 1250, 6000}));
    EXPECT_EQ(layout.left, (QList<double>{0, 300, 1550}));
    EXPECT_DOUBLE_EQ(layout.total, 7550);
    // Sixty columns are cut to kMaxPrintColumns, the same limit ColumnsPastFiftyAreNotPrinted sees
    // as printed headings H0 to H50.
    EXPECT_EQ(SetColumnWidths(*s, Grid(60, 1)).count(), kMaxPrintColumns);
}

TEST(GridPrinter, AutomaticOrientationFollowsTheTableWidth)
{
    // 11 columns of 1000-twip text are 13,750 twips wide; 9 are 11,250.
    struct Case {
        int columns;
        OrientationMode mode;
        Orientation expected;
    } cases[] = {
        {11, OrientationMode::Automatic, Orientation::Landscape},
        {9, OrientationMode::Automatic, Orientation::Portrait},
        {11, OrientationMode::Portrait, Orientation::Portrait},
        {2, OrientationMode::Landscape, Orientation::Landscape},
    };
    // The 11-column table is wider than the 11,520 twips a portrait letter sheet prints on and
    // goes landscape, the 9-column one fits and stays portrait; a fixed mode keeps its orientation
    // whatever the width.
    for (const Case &c : cases) {
        auto s = Surface();
        PrintPreferences prefs;
        prefs.orientation = c.mode;
        // PrintQuery returns an empty string when the job succeeds and the error text when it
        // fails.
        ASSERT_EQ(PrintQuery(*s, "SELECT *", Grid(c.columns, 3, 10), prefs), "");
        // The orientation is recorded before anything else, so it is set before the first page is
        // drawn.
        EXPECT_EQ(s->operations().first().kind, PrintOp::Kind::Orientation);
        EXPECT_EQ(s->orientation(), c.expected) << c.columns;
    }
}

TEST(GridPrinter, PrintsTitlesSqlAndTable)
{
    auto s = Surface();
    GridContent g = Grid(2, 2);
    // Pre-filled so the test sees PrintQuery clear the list rather than add to it.
    QStringList leftOut{"stale"};
    ASSERT_EQ(PrintQuery(*s, "SELECT a\r\nFROM T", g, {}, &leftOut), "");
    EXPECT_TRUE(leftOut.isEmpty());
    EXPECT_EQ(ColumnsLeftOutMessage(leftOut), "");
    // The SQL is split at its line break into one text per line, and the cells follow row by row,
    // each row's columns left to right.
    EXPECT_EQ(s->printedTexts(),
              (QStringList{"SQL Query", "SELECT a", "FROM T", "Query Results", "H0", "H1", "aaa", "bbb", "aaa", "bbb"}));
    const QList<PrintOp> ops = s->textOperations();
    EXPECT_TRUE(ops[0].font.bold && ops[0].font.italic && ops[0].font.underline);
    EXPECT_EQ(ops[0].font.name, "Times New Roman");
    EXPECT_EQ(ops[1].x, 200);   // the SQL is indented
    EXPECT_EQ(ops[5].x, 450);   // column 0: widest "aaa", 300 twips x 1.5
    EXPECT_EQ(s->count(PrintOp::Kind::EndDoc), 1);
}

TEST(GridPrinter, ColumnsPastFiftyAreNotPrinted)
{
    // A sheet wide enough for all of them (a plotter roll): only the column limit applies.
    dv::print::PageMetrics roll = RecordingPrintSurface::letterPortrait();
    // 60 inches square at 1440 twips an inch, with 59 inches printable: 84,960 twips, room for
    // every one of the short columns.
    roll.physicalWidth = roll.physicalHeight = 60 * 1440;
    roll.printableWidth = roll.printableHeight = 59 * 1440;
    RecordingPrintSurface s(roll);
    s.setWidthFunction([](const QString &t, const dv::print::PrintFont &) { return double(t.size()) * 100; });
    QStringList leftOut;
    ASSERT_EQ(PrintQuery(s, "x", Grid(60, 1, 1), {}, &leftOut), "");
    const QStringList headings = HeadingsByPage(s).value(1);
    // H0 to H50 make 51 headings.
    EXPECT_EQ(headings.size(), 51);
    EXPECT_EQ(headings.last(), "H50");
    // Columns dropped by the limit are still named in leftOut, in order.
    EXPECT_EQ(leftOut, (QStringList{"H51", "H52", "H53", "H54", "H55", "H56", "H57", "H58", "H59"}));
}

TEST(GridPrinter, ColumnsPastThePaperEdgeAreLeftOutAndTheLastOneIsCutThere)
{
    // Ten columns of 3375 twips (3000-twip texts) on a landscape letter sheet (15,120 twips
    // printable): columns 0-3 fit, column 4 has 1620 twips on the sheet and is cut there,
    // column 5 starts past the edge and is left out.
    const GridContent g = Grid(10, 2, 30);
    // Both modes must cut and name the columns the same way.
    for (bool oneLine : {true, false}) {
        auto s = Surface();
        PrintPreferences prefs;
        prefs.oneLinePerRow = oneLine;
        QStringList leftOut;
        ASSERT_EQ(PrintQuery(*s, "x", g, prefs, &leftOut), "");
        EXPECT_EQ(HeadingsByPage(*s).value(1), (QStringList{"H0", "H1", "H2", "H3", "H4"}));
        // The user is told which columns the paper does not show whole.
        EXPECT_EQ(leftOut, (QStringList{"H4", "H5", "H6", "H7", "H8", "H9"}));
        EXPECT_EQ(ColumnsLeftOutMessage(leftOut),
                  "6 column(s) did not fit the page and were not printed whole: H4, H5, H6, H7, H8, H9");
        // No text may run past the printable edge, so the cut column's cells are shortened to the
        // 1620 twips left.
        for (const PrintOp &op : s->textOperations())
            EXPECT_LE(op.x + op.text.size() * 100, 15120) << op.text.toStdString();
    }
    // A column with more than 1000 twips on the sheet is printed and cut at the edge.
    GridContent wide;
    wide.headings = {"A", "B"};
    wide.rows = {{QString(100, 'a'), QString(100, 'b')}};   // 6000 + 6000 twips, portrait: 11,520 printable
    auto s = Surface();
    PrintPreferences portrait;
    portrait.orientation = OrientationMode::Portrait;
    QStringList leftOut{"stale"};
    ASSERT_EQ(PrintQuery(*s, "x", wide, portrait, &leftOut), "");
    // B is printed cut yet still named, and the stale entry is replaced, not kept.
    EXPECT_EQ(leftOut, QStringList{"B"});
    const QList<PrintOp> b = TextsStartingWith(*s, "bbb");
    // The one row gives exactly one piece of B's cell.
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0].x, 6000);
    EXPECT_EQ(b[0].text.size(), 54);   // 11,520 - 6000 twips less the gap, whole characters
}

TEST(GridPrinter, OneLineAndWrappedModes)
{
    GridContent g;
    g.headings = {"Note", "N"};
    // The cell's two lines are joined by "\r\n": one-line mode prints only the first, wrapped mode
    // both.
    g.rows = {{"first line\r\nsecond line", "1"}};
    for (bool oneLine : {true, false}) {
        auto s = Surface();
        PrintPreferences prefs;
        prefs.oneLinePerRow = oneLine;
        ASSERT_EQ(PrintQuery(*s, "x", g, prefs), "");
        EXPECT_EQ(TextsStartingWith(*s, "first line").size(), 1);
        EXPECT_EQ(TextsStartingWith(*s, "second line").size(), oneLine ? 0 : 1);
    }
    // A long single line in one-line mode is cut to the column; wrapped mode breaks it at blanks.
    GridContent wide;
    wide.headings = {"Text", "N"};
    // Thirty four-letter words with 29 blanks make 149 characters, 14,900 twips, so the column is
    // held to 6000.
    wide.rows = {{QString("word ").repeated(30).trimmed(), "1"}};
    auto cut = Surface();
    // Default preferences print one line per row, as the single 59-character text shows.
    ASSERT_EQ(PrintQuery(*cut, "x", wide, {}), "");
    const QString printed = TextsStartingWith(*cut, "word").first().text;
    EXPECT_EQ(printed.size(), 59);   // 6000 twips less the gap, of 100-twip characters
    auto wrapped = Surface();
    PrintPreferences prefs;
    prefs.oneLinePerRow = false;
    ASSERT_EQ(PrintQuery(*wrapped, "x", wide, prefs), "");
    const QList<PrintOp> pieces = TextsStartingWith(*wrapped, "word");
    // A piece may hold at most 59 characters; twelve words with their eleven blanks are exactly
    // 59, so the 30 words break 12, 12 and 6.
    ASSERT_EQ(pieces.size(), 3);
    for (const PrintOp &p : pieces) EXPECT_LE(p.text.size(), 60);
    // Wrapped pieces of one cell go down the page, one line under the other.
    EXPECT_LT(pieces[0].y, pieces[1].y);
}

TEST(GridPrinter, CellsNeverRunIntoTheNextColumn)
{
    // Widest texts of 1500, 3000 and 7000 twips (15, 30 and 70 characters): no text may come
    // closer than the gap to the start of the next column, in either mode.
    GridContent g;
    g.headings = {"A", "B", "C", "D"};
    for (int r = 0; r < 5; ++r)
        g.rows << QStringList{QString(15, 'a'), QString(30, 'b'), QString("c ").repeated(35).trimmed(), "d"};
    for (bool oneLine : {true, false}) {
        auto s = Surface();
        const ColumnLayout layout = SetColumnWidths(*s, g);
        ASSERT_EQ(layout.count(), 4);
        PrintPreferences prefs;
        prefs.oneLinePerRow = oneLine;
        ASSERT_EQ(PrintQuery(*s, "x", g, prefs), "");
        int checked = 0;
        for (const PrintOp &op : s->textOperations()) {
            for (int c = 0; c + 1 < layout.count(); ++c) {
                // Only texts starting at a column's left edge with that column's lowercase letter
                // count, which leaves out the headings "A" to "D" and the texts of other columns.
                if (op.x != layout.left[c] || op.text.isEmpty() || op.text.front() != QChar('a' + c)) continue;
                // Column A, for instance: its text starts at 0 and ends at 1500, and B starts at
                // 1875 (1500 x 1.25).
                EXPECT_LE(op.x + op.text.size() * 100, layout.left[c + 1] - 100) << op.text.toStdString() << " column " << c;
                ++checked;
            }
        }
        // Five rows times the three columns that have a next column make at least 15 texts
        // checked; wrapping C's cells adds more.
        EXPECT_GE(checked, 15) << oneLine;
    }
}

TEST(GridPrinter, SpaceBetweenRowsAddsOneLine)
{
    for (bool space : {false, true}) {
        auto s = Surface();
        PrintPreferences prefs;
        prefs.spaceBetweenRows = space;
        GridContent g = Grid(1, 2);
        // Grid repeats "aaa" in every row, so the second row is changed to tell the two rows
        // apart.
        g.rows[1][0] = "zzz";
        ASSERT_EQ(PrintQuery(*s, "x", g, prefs), "");
        const double step = TextsStartingWith(*s, "zzz").first().y - TextsStartingWith(*s, "aaa").first().y;
        // Rows step one text height apart, and two with spaceBetweenRows.
        EXPECT_DOUBLE_EQ(step, (space ? 2 : 1) * s->textHeight());
    }
}

TEST(GridPrinter, NewPagesRepeatTheHeadingRow)
{
    auto s = Surface();
    // The 200 rows run over at least three pages.
    ASSERT_EQ(PrintQuery(*s, "x", Grid(2, 200), {}), "");
    const QMap<int, QStringList> headings = HeadingsByPage(*s);
    ASSERT_GE(headings.size(), 3);
    for (auto it = headings.begin(); it != headings.end(); ++it) EXPECT_EQ(it.value(), (QStringList{"H0", "H1"})) << it.key();
    // Nothing is drawn whose line would reach below the page height.
    for (const PrintOp &op : s->textOperations()) EXPECT_LE(op.y + s->textHeight(), s->pageHeight()) << op.text.toStdString();
    // Each row is printed once, none lost or repeated at a page break.
    EXPECT_EQ(TextsStartingWith(*s, "aaa").size(), 200);
}

TEST(GridPrinter, ATallRowStartsANewPageWithHeadings)
{
    GridContent g = Grid(2, 60);
    QStringList tall;
    for (int i = 0; i < 20; ++i) tall << QStringLiteral("tall %1").arg(i);
    // The last row holds 20 lines in one cell, after 60 ordinary rows.
    g.rows << QStringList{tall.join("\r\n"), "x"};
    auto s = Surface();
    PrintPreferences prefs;
    prefs.oneLinePerRow = false;
    ASSERT_EQ(PrintQuery(*s, "x", g, prefs), "");
    const QList<PrintOp> tallLines = TextsStartingWith(*s, "tall ");
    ASSERT_EQ(tallLines.size(), 20);
    // The whole row moves to page 2 rather than being split across the break.
    EXPECT_EQ(tallLines.first().page, 2);
    EXPECT_EQ(tallLines.last().page, 2);
    EXPECT_EQ(HeadingsByPage(*s).value(2), (QStringList{"H0", "H1"}));
    // The headings come before the row on the new page.
    const QList<PrintOp> ops = s->textOperations();
    const auto firstOnPage2 = std::find_if(ops.begin(), ops.end(), [](const PrintOp &op) { return op.page == 2; });
    // The first text on page 2 is the heading row, so the tall row lands under it.
    EXPECT_EQ(firstOnPage2->text, "H0");
}

TEST(GridPrinter, WrapBreaksAtTheLastBlankOrTheCharacter)
{
    auto s = Surface();
    // "aaa bbb" is exactly 700 twips, so it fits, and the blank where the break falls is dropped.
    EXPECT_EQ(WrapToWidth(*s, "aaa bbb ccc", 700), (QStringList{"aaa bbb", "ccc"}));
    // With no blank the text breaks after the last whole character that fits: four of 100 twips in
    // 400.
    EXPECT_EQ(WrapToWidth(*s, "abcdefghij", 400), (QStringList{"abcd", "efgh", "ij"}));
    EXPECT_EQ(WrapToWidth(*s, "ab", 50), (QStringList{"a", "b"}));   // never stuck on a too-narrow column
    // Empty lines, including the one after the trailing "\n", are dropped.
    EXPECT_EQ(BuildPrintArrayFromString("a\n\nb\n", "\n"), (QStringList{"a", "b"}));
}

TEST(GridPrinter, AFailingJobGivesTheErrorMessage)
{
    auto s = Surface();
    s->failNextJob("no printer");
    // The returned text is a fixed "Error: " prefix with a number, then the surface's failure
    // text.
    EXPECT_EQ(PrintQuery(*s, "x", Grid(1, 1), {}), "Error: 482 no printer");
}

TEST(GridPrinter, SimpleGridPrintRepeatsHeadingsEveryPage)
{
    auto s = Surface();
    ASSERT_EQ(PrintSimpleGrid(*s, Grid(2, 200)), "");
    const QMap<int, QStringList> headings = HeadingsByPage(*s);
    ASSERT_GE(headings.size(), 3);
    for (const QStringList &h : headings) EXPECT_EQ(h, (QStringList{"H0", "H1"}));
    const QList<PrintOp> cells = TextsStartingWith(*s, "aaa");
    EXPECT_EQ(cells.size(), 200);
    // The simple print starts its first column 800 twips in, where PrintQuery's first column
    // starts at 0.
    EXPECT_EQ(cells.first().x, 800);
    QMap<int, int> perPage;
    for (const PrintOp &op : cells) ++perPage[op.page];
    // Pages break at kSimplePrintRowsPerPage rows or fewer.
    for (int n : perPage) EXPECT_LE(n, kSimplePrintRowsPerPage);
    for (const PrintOp &op : s->textOperations()) EXPECT_LE(op.y + s->textHeight(), s->pageHeight());
    EXPECT_EQ(s->printedTexts().first(), "SQL Query");
}

// The grid's sort order, the CSV and clipboard text of a result, the highlighting colours'
// contrast and the completion's reading of the SQL at the caret.
#include "main/workbench/CsvExport.h"
#include "main/workbench/GridSort.h"
#include "main/workbench/ResultStatus.h"
#include "main/workbench/SqlColours.h"
#include "main/workbench/SqlCompletion.h"
#include "TestText.h"

using namespace dv::wb;

namespace {
// Gathers cell c of every row; QStringList::value gives an empty string when a row is shorter than
// c + 1, so a short row reads as an empty cell instead of going out of range.
QStringList Column(const QList<QStringList> &rows, int c)
{
    QStringList out;
    for (const QStringList &r : rows) out << r.value(c);
    return out;
}
// Builds one two-cell row per input cell, with the cell's position as the second cell, e.g. {"b",
// "a"} gives {{"b", "0"}, {"a", "1"}}, so a sort that loses or duplicates a row would show.
QList<QStringList> Rows(const QStringList &cells)
{
    QList<QStringList> out;
    for (qsizetype i = 0; i < cells.size(); ++i) out << QStringList{cells.at(i), QString::number(i)};
    return out;
}
} // namespace

TEST(GridSort, NumbersDatesAndTextSortAsTheyReadWithEmptyCellsLast)
{
    // Each case gives a column's cells, the kind SortKindOf should detect for them, and the
    // expected order of column 0 in each direction; empty cells stay last in both directions
    // rather than flipping with the rest.
    const struct {
        QStringList cells;
        SortKind kind;
        QStringList ascending, descending;
    } cases[] = {
        {{"10", "9", "", "100", "-2.5", "2"}, SortKind::Number,
         {"-2.5", "2", "9", "10", "100", ""}, {"100", "10", "9", "2", "-2.5", ""}},
        {{"1e3", "999.99", "0"}, SortKind::Number, {"0", "999.99", "1e3"}, {"1e3", "999.99", "0"}},
        {{"2024-02-01", "", "2023-12-31 23:59:59", "2024-01-15 08:00:00.123456"}, SortKind::Date,
         {"2023-12-31 23:59:59", "2024-01-15 08:00:00.123456", "2024-02-01", ""},
         {"2024-02-01", "2024-01-15 08:00:00.123456", "2023-12-31 23:59:59", ""}},
        {{"12/1/2023", "2/3/2024", "1/20/2024"}, SortKind::Date, {"12/1/2023", "1/20/2024", "2/3/2024"},
         {"2/3/2024", "1/20/2024", "12/1/2023"}},
        {{"banana", "Apple", "", "cherry", "10"}, SortKind::Text, {"10", "Apple", "banana", "cherry", ""},
         {"cherry", "banana", "Apple", "10", ""}},
        {{"", ""}, SortKind::Text, {"", ""}, {"", ""}},
    };
    // Trace of the first case: the cells are compared as numbers, so ascending gives -2.5, 2, 9,
    // 10, 100 and then the empty cell, where text order would put "10" and "100" before "2" and
    // "9".
    for (const auto &c : cases) {
        // Labels any failure inside the loop with that case's cells joined by '|', so the failing
        // case can be told apart.
        SCOPED_TRACE(c.cells.join(QLatin1Char('|')).toStdString());
        // Kind detection is checked on its own; a column of only empty cells is expected to read
        // as Text.
        EXPECT_EQ(SortKindOf(Rows(c.cells), 0), c.kind);
        EXPECT_EQ(Column(SortedRows(Rows(c.cells), 0, true), 0), c.ascending);
        EXPECT_EQ(Column(SortedRows(Rows(c.cells), 0, false), 0), c.descending);
    }
}

// Equal keys keep their input order in both directions: ascending puts the "a" rows as 2, 4 before
// the "b" rows 1, 3, and descending gives 1, 3, 2, 4, not the mirror image 3, 1, 4, 2.
TEST(GridSort, IsStableAndAClickOnTheSameColumnReverses)
{
    const QList<QStringList> rows{{"b", "1"}, {"a", "2"}, {"b", "3"}, {"a", "4"}};
    EXPECT_EQ(Column(SortedRows(rows, 0, true), 1), (QStringList{"2", "4", "1", "3"}));
    EXPECT_EQ(Column(SortedRows(rows, 0, false), 1), (QStringList{"1", "3", "2", "4"}));
    // Short rows read as empty cells.
    EXPECT_EQ(Column(SortedRows({{"x"}, {}, {"y", "1"}}, 1, true), 0), (QStringList{"y", "x", ""}));
    // The first click on a column sorts it ascending, a second click on the same column flips to
    // descending, and a click on another column starts again at ascending.
    GridSortState s;
    s.clickOn(2);
    EXPECT_EQ(s.column, 2);
    EXPECT_TRUE(s.ascending);
    s.clickOn(2);
    EXPECT_FALSE(s.ascending);
    s.clickOn(0);
    EXPECT_TRUE(s.ascending);
}

TEST(ResultStatus, SaysHowManyRowsAndWhetherThereAreMore)
{
    // The arguments are the rows shown, whether more exist, and a total where -1 means unknown;
    // only a count of exactly 1 takes the singular, and 0 is plural.
    EXPECT_EQ(RowCountText(0, false, -1), "0 rows");
    EXPECT_EQ(RowCountText(1, false, -1), "1 row");
    EXPECT_EQ(RowCountText(42, false, -1), "42 rows");
    EXPECT_EQ(RowCountText(1000, true, -1), "1000 rows shown; more rows exist");
    // A known total different from the rows shown is written as "shown of total", e.g. 1000 of
    // 5000.
    EXPECT_EQ(RowCountText(1000, true, 5000), "1000 of 5000 rows shown; more rows exist");
    EXPECT_EQ(RowCountText(1000, true, 1000), "1000 rows shown; more rows exist");   // a count of one block
}

TEST(Csv, FieldsAreQuotedOnlyWhereAReaderNeedsIt)
{
    // Each case gives a cell's text, the separator, whether the cell is NULL, and the exact bytes
    // expected; quotes appear only for the current separator, a double quote, CR or LF, and an
    // empty cell that is not NULL is written as "" so it differs from a NULL cell, which is
    // written as nothing.
    const struct {
        const char *text;
        char16_t sep;
        bool isNull;
        const char *field;
    } cases[] = {
        {"plain", u',', false, "plain"},
        {"", u',', false, "\"\""},
        {"", u',', true, ""},
        {"a,b", u',', false, "\"a,b\""},
        {"a,b", u';', false, "a,b"},
        {"a;b", u';', false, "\"a;b\""},
        {"say \"hi\"", u',', false, "\"say \"\"hi\"\"\""},
        {"two\nlines", u',', false, "\"two\nlines\""},
        {"cr\rhere", u',', false, "\"cr\rhere\""},
        {"tab\there", u'\t', false, "\"tab\there\""},
        {"tab\there", u',', false, "tab\there"},
        {" spaced ", u',', false, " spaced "},
    };
    // A tab is quoted only when the tab is the separator, leading and trailing spaces are kept
    // bare, and inner double quotes are doubled.
    for (const auto &c : cases) {
        QByteArray out;
        // The field is appended to an existing byte array, so a record can be built field by field
        // into one buffer.
        AppendCsvField(out, QString::fromUtf8(c.text), QChar(c.sep), c.isNull);
        EXPECT_EQ(out, QByteArray(c.field)) << c.text;
    }
    QByteArray utf8;
    // Called without the NULL flag, the cell is treated as not NULL; non-ASCII text comes out as
    // UTF-8 and the comma inside still forces the quotes.
    AppendCsvField(utf8, QStringLiteral("Zoë, Ωmega"), QChar(u','));
    EXPECT_EQ(utf8, QStringLiteral("\"Zoë, Ωmega\"").toUtf8());
    // A record joins its fields with the separator and ends with CR LF; the empty third heading
    // becomes "" because it is not NULL.
    EXPECT_EQ(CsvRecord({"id", "Item Name", ""}, QChar(u',')), QByteArray("id,Item Name,\"\"\r\n"));
}

TEST(Csv, CopyWithHeadingsIsTabSeparatedUnderTheHeadings)
{
    // Unlike CSV, an empty cell is written as nothing, a cell holding a tab is quoted, and a row
    // shorter than the headings gets an empty cell for each missing column, e.g. {"4"} becomes
    // "4\t".
    const QString text = TabSeparatedWithHeadings({"ID", "Name"}, {{"1", "Ann"}, {"2", ""}, {"3", "a\tb"}, {"4"}});
    EXPECT_EQ(text, QStringLiteral("ID\tName\r\n1\tAnn\r\n2\t\r\n3\t\"a\tb\"\r\n4\t\r\n"));
}

// The ratio runs from 1 for two equal colours to 21 for black on white; colours are 0xRRGGBB
// integers, and the mid grey 0x777777 on white lands just under 4.5.
TEST(SqlColours, ContrastRatioMatchesTheKnownValues)
{
    EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 0.01);
    EXPECT_NEAR(ContrastRatio(0xFFFFFF, 0xFFFFFF), 1.0, 0.001);
    EXPECT_NEAR(ContrastRatio(0x777777, 0xFFFFFF), 4.48, 0.01);
    EXPECT_NEAR(ContrastRatio(0x0000FF, 0xFFFFFF), 8.59, 0.01);
}

// For each base and text colour pair, every token colour that SqlColoursFor returns must reach
// kReadableContrast against the base; the pairs cover white, near white, several dark bases, two
// tinted bases and a mid grey.
TEST(SqlColours, EveryTokenIsReadableOnLightAndDarkBases)
{
    const struct {
        Rgb base, text;
    } palettes[] = {
        {0xFFFFFF, 0x000000}, {0xF0F0F0, 0x101010}, {0x1E1E1E, 0xDCDCDC}, {0x2B2B2B, 0xFFFFFF},
        {0x000000, 0xFFFFFF}, {0x3C3F41, 0xBBBBBB}, {0x002B36, 0x839496}, {0xFDF6E3, 0x657B83},
        {0x808080, 0x000000},   // a mid grey: no hue reaches 4.5 without moving far
    };
    for (const auto &p : palettes) {
        // Both the base and the text colour are passed in, so the token colours can depend on
        // either.
        const SqlColours c = SqlColoursFor(p.base, p.text);
        for (const Rgb token : {c.keyword, c.string, c.comment, c.number})
            EXPECT_GE(ContrastRatio(token, p.base), kReadableContrast)
                << std::hex << "token " << token << " on " << p.base;
    }
    // The light palette keeps the familiar hues unchanged.
    const SqlColours light = SqlColoursFor(0xFFFFFF, 0x000000);
    // On white with black text the keyword and string colours are pinned exactly, so a change to
    // the light hues fails here.
    EXPECT_EQ(light.keyword, 0x0000A0u);
    EXPECT_EQ(light.string, 0xA00000u);
}

TEST(SqlCompletion, ReadsWhatTheCaretWants)
{
    // Quoted names keep their quotes in the list and are compared with them.
    const QStringList tables{"Customers", "\"Order Lines\"", "orders"};
    const struct {
        const char *text;   // | marks the caret
        bool requested;
        CompletionKind kind;
        const char *prefix;
        // After FROM, JOIN or INTO the caret wants a table; after "x." it wants columns of x, with
        // the qualifier kept in its quotes, backticks or brackets; a bare word in the select list
        // gives None unless completion was asked for, when it gives Any; an opening quote counts
        // as part of the prefix.
        const char *qualifier;
    } cases[] = {
        {"SELECT * FROM |", false, CompletionKind::Tables, "", ""},
        {"SELECT * FROM Cu|", false, CompletionKind::Tables, "Cu", ""},
        {"SELECT * FROM orders o JOIN \"Or|", false, CompletionKind::Tables, "\"Or", ""},
        {"select * from orders o where o.|", false, CompletionKind::Columns, "", "o"},
        {"select * from orders o where o.na|", false, CompletionKind::Columns, "na", "o"},
        {"SELECT \"Order Lines\".|", false, CompletionKind::Columns, "", "\"Order Lines\""},
        {"SELECT `Sales-2024`.q|", false, CompletionKind::Columns, "q", "`Sales-2024`"},
        {"SELECT [Order Details].|", false, CompletionKind::Columns, "", "[Order Details]"},
        {"SELECT na|", false, CompletionKind::None, "na", ""},
        {"SELECT na|", true, CompletionKind::Any, "na", ""},
        {"INSERT INTO |", false, CompletionKind::Tables, "", ""},
        {"SELECT 1.|", false, CompletionKind::Columns, "", "1"},
    };
    for (const auto &c : cases) {
        QString text = QString::fromUtf8(c.text);
        const int caret = int(text.indexOf(QLatin1Char('|')));
        // The caret is the marker's index; removing the marker leaves the caret just after the
        // typed text.
        text.remove(caret, 1);
        const CompletionContext ctx = CompletionAt(text, caret, c.requested);
        EXPECT_EQ(ctx.kind, c.kind) << c.text;
        EXPECT_EQ(ctx.prefix, QString::fromUtf8(c.prefix)) << c.text;
        EXPECT_EQ(ctx.qualifier, QString::fromUtf8(c.qualifier)) << c.text;
        // Trace: in "SELECT * FROM Cu" the caret is at 16 and the prefix "Cu" has 2 characters, so
        // the replacement starts at 14.
        EXPECT_EQ(ctx.start, caret - ctx.prefix.size()) << c.text;
    }
    // A number before a dot names no table.
    EXPECT_EQ(TableOfQualifier("SELECT 1.", "1", tables), "");
}

TEST(SqlCompletion, FindsTheTableOfAnAliasAndTheTablesOfTheStatement)
{
    // An alias can follow its table with or without AS, and a table named without an alias is its
    // own qualifier.
    const QStringList tables{"Customers", "\"Order Lines\"", "orders"};
    const QString sql = "SELECT * FROM Customers c, orders JOIN \"Order Lines\" AS ol ON ol.x = c.y "
                        "WHERE 'FROM Customers z' = z.a -- JOIN orders q\n";
    EXPECT_EQ(TableOfQualifier(sql, "c", tables), "Customers");
    // Qualifiers match case-insensitively, including a quoted name written in lower case, and the
    // listed spelling is returned.
    EXPECT_EQ(TableOfQualifier(sql, "OL", tables), "\"Order Lines\"");
    EXPECT_EQ(TableOfQualifier(sql, "orders", tables), "orders");
    EXPECT_EQ(TableOfQualifier(sql, "\"order lines\"", tables), "\"Order Lines\"");
    EXPECT_EQ(TableOfQualifier(sql, "z", tables), "");   // only inside a literal
    EXPECT_EQ(TableOfQualifier(sql, "q", tables), "");   // only inside a comment
    // Tables come back once each, in order of their first appearance in code outside literals and
    // comments.
    EXPECT_EQ(TablesNamedIn(sql, tables), (QStringList{"Customers", "orders", "\"Order Lines\""}));
    // A prefix matches while ignoring an opening quote or backtick and the letter case, so "or"
    // finds both quoted names and "orders" but not "Customers"; an empty prefix returns every name
    // in input order.
    EXPECT_EQ(CompletionsFor({"Customers", "\"Order Lines\"", "orders", "`ord`"}, "or"),
              (QStringList{"\"Order Lines\"", "orders", "`ord`"}));
    EXPECT_EQ(CompletionsFor({"Customers", "\"Order Lines\""}, "\"Ord"), (QStringList{"\"Order Lines\""}));
    EXPECT_EQ(CompletionsFor({"a", "b"}, ""), (QStringList{"a", "b"}));
}

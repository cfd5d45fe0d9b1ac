// The pure rules: ID names, the display-column choice, the defaults order, the width rule, the
// sample queries per kind, the naming check and its texts, and the preview layout.
#include "main/codegen/DatabaseRules.h"
#include "main/codegen/FormFieldRules.h"
#include "main/codegen/PreviewLayout.h"

#include <gtest/gtest.h>

#include <ostream>

// gtest picks up this PrintTo overload for QString, so failed comparisons print the text in quotes
// rather than as an opaque object.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using namespace dv;
using namespace dv::codegen;

namespace {

// Gives a column the same name and label. When no type name is given, the type is adBoolean for
// the Boolean category and adInteger otherwise, so col("Paid", "Number") gets adInteger.
ColumnInfo col(const QString &name, const QString &category, const QString &typeName = QString())
{
    ColumnInfo c;
    c.name = c.label = name;
    c.category = category;
    c.typeName = typeName.isEmpty() ? (category == u"Boolean" ? QStringLiteral("adBoolean") : QStringLiteral("adInteger"))
                                    : typeName;
    return c;
}

// Keeps count equal to the list size, because the rules under test may read count rather than the
// list.
ColumnDescription columns(const QList<ColumnInfo> &list)
{
    ColumnDescription d;
    d.columns = list;
    d.count = int(list.size());
    return d;
}

} // namespace

TEST(FormFieldRules, IdNames)
{
    // The first flag expects any case of "id" at the end of a name longer than two letters, so
    // "customerid" and "Paid" pass and a bare "ID" fails. The second flag needs upper-case "ID"
    // only, and a bare "ID" passes.
    const struct { const char *name; bool id, upperId; } cases[] = {
        {"CustomerID", true, true}, {"CustomerId", true, false}, {"customerid", true, false},
        {"ID", false, true}, {"id", false, false}, {"Id", false, false}, {"Name", false, false},
        {"Paid", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsIdColumnName(c.name), c.id);
        EXPECT_EQ(EndsInUpperCaseId(c.name), c.upperId);
    }
    // A Boolean column is not a foreign-key candidate even when its name ends in "id". The same
    // name as a Number column is.
    EXPECT_FALSE(IsForeignKeyCandidate(col("Paid", "Boolean")));
    EXPECT_TRUE(IsForeignKeyCandidate(col("Paid", "Number")));
}

TEST(FormFieldRules, DisplayColumnChoice)
{
    // The first column is never chosen. Per these cases, a Text column beats a Number column, a
    // Number column beats a Date column, names ending in upper-case "ID" are passed over, and
    // Boolean columns are never picked. An empty string means no column qualifies.
    const struct { QList<ColumnInfo> list; const char *expected; } cases[] = {
        // Text wins over an earlier number; the first column is never taken.
        {{col("OrderID", "Text"), col("Qty", "Number"), col("Label", "Text"), col("Other", "Text")}, "Label"},
        {{col("OrderID", "Number"), col("CustomerID", "Number"), col("Qty", "Number"), col("When", "Date")}, "Qty"},
        {{col("OrderID", "Number"), col("ParentID", "Number"), col("When", "Date")}, "When"},
        // Only upper-case "ID" is skipped.
        {{col("OrderID", "Number"), col("ParentId", "Number"), col("When", "Date")}, "ParentId"},
        {{col("OrderID", "Number"), col("ParentID", "Number"), col("Done", "Boolean")}, ""},
        {{col("OrderID", "Text")}, ""},
        {{}, ""},
    };
    for (const auto &c : cases) EXPECT_EQ(ChooseLookupField(columns(c.list)), c.expected);
}

TEST(FormFieldRules, DefaultsFirstMatchWins)
{
    // The order matters. Index 0 is the first column, 1 is an upper-case ID with a lookup, 2 is a
    // mixed-case Id, 3 is a bare "ID", then a Boolean and a Text column.
    const ColumnDescription d = columns({col("CustomerID", "Number"), col("RegionID", "Number"), col("AgentId", "Number"),
                                         col("ID", "Number"), col("Paid", "Boolean"), col("Notes", "Text")});
    const Lookup region{"Region", "RegionName"};
    // The first two values are the lookup table and field, the fourth is shown or hidden, and the
    // last is the control kind. A ComboBox appears only when the column is an ID candidate and the
    // lookup names a field. A lookup with an empty field, like Agent, falls back to a TextBox.
    const struct { int index; std::optional<Lookup> lookup; FormFieldValues expected; } cases[] = {
        {0, region, {"", "", "False", "False", "TextBox"}},   // the first column ignores any lookup
        {1, region, {"Region", "RegionName", "False", "True", "ComboBox"}},
        {2, std::nullopt, {"", "", "True", "True", "TextBox"}},
        {2, Lookup{"Agent", ""}, {"", "", "True", "True", "TextBox"}},
        {3, region, {"", "", "False", "True", "TextBox"}},
        {4, region, {"", "", "False", "True", "CheckBox"}},
        {5, std::nullopt, {"", "", "False", "True", "TextBox"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(DefaultFormField(d, c.index, c.lookup), c.expected);
    }
}

TEST(FormFieldRules, WidthRule)
{
    // Measured widths below 6000 grow by (1 - m/6000) x 700, rounded. 100 gives 100 + 688.3 = 788,
    // and 1 gives 700.9, which rounds to 701. From 6000 up nothing is added, results above 8000
    // are capped, and 0 or the useDefault flag yields the given default of 3000.
    const struct { int measured; bool useDefault; int expected; } cases[] = {
        {100, false, 788},    // 100 + (1 - 100/6000) x 700
        {9000, false, 8000},  // capped
        {8000, false, 8000}, {6000, false, 6000}, {5999, false, 5999}, {1, false, 701},
        {0, false, 3000},     // nothing measured: the default
        {100, true, 3000}, {9000, true, 3000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.measured);
        EXPECT_EQ(ApplyWidthRule(c.measured, {3000, c.useDefault}), c.expected);
    }
}

TEST(FormFieldRules, RowLimitPerKind)
{
    const struct { DbKind kind; const char *expected; } cases[] = {
        {DbKind::Access, "SELECT Top 100 [Ship To] FROM Orders"},
        {DbKind::SqlServer, "SELECT Top 100 [Ship To] FROM Orders"},
        {DbKind::MySql, "SELECT [Ship To] FROM Orders LIMIT 100"},
        {DbKind::PostgreSql, "SELECT [Ship To] FROM Orders LIMIT 100"},
        {DbKind::Sqlite, "SELECT [Ship To] FROM Orders LIMIT 100"},
        {DbKind::Oracle, "SELECT [Ship To] FROM Orders WHERE ROWNUM <= 100"},
        {DbKind::Other, "SELECT [Ship To] FROM Orders"},
    };
    // The column text is passed through untouched, brackets included. Only the row limit's place
    // and form change by kind, and Other gets no limit.
    for (const auto &c : cases) EXPECT_EQ(RowLimitedSelect(c.kind, 100, "[Ship To]", "Orders"), c.expected);
}

TEST(DatabaseRules, ReservedNames)
{
    // Reserved words match regardless of case.
    for (const char *name : {"Date", "TIME", "field", "Table", "Column", "password", "Zone", "band"})
        EXPECT_TRUE(IsReservedName(name)) << name;
    // Only whole names match, so plurals, longer words containing a keyword, and the empty string
    // are not reserved.
    for (const char *name : {"Language", "DateTimeCreated", "Zones", "Timed", ""})
        EXPECT_FALSE(IsReservedName(name)) << name;

    // Both "zone" and "Date" are reserved. The message names "zone", the earlier of the two, in
    // the column's own spelling.
    const ColumnDescription fifth = columns({col("ShiftID", "Number"), col("Language", "Text"), col("A", "Text"),
                                             col("B", "Text"), col("zone", "Text"), col("Date", "Date")});
    EXPECT_EQ(VerifyTable("Shift", fifth),
              QString("The column \"zone\" in table: \"Shift\" has an invalid name. This is a system Keyword and can "
                      "conflict with certain SQL commands like INSERT and UPDATE. Please change this column's name "
                      "and try again."));
    EXPECT_EQ(VerifyTable("Shift", columns({col("Language", "Text"), col("DateTimeCreated", "Date")})), std::nullopt);
    // A reserved table name is refused before any column is read (no database needed).
    dv::db::Connection unopened;
    UserSource none(unopened, DbKind::Other, QStringLiteral("x"), {});
    EXPECT_EQ(VerifyDb(none, {"Zone", "Customer"}), ReservedTableMessage("Zone"));
    EXPECT_EQ(ReservedTableMessage("Table"),
              "The table: \"Table\" has an invalid name. This is a system Keyword and can conflict with certain SQL "
              "commands like INSERT and UPDATE. Please change this column's name and try again.");
}

TEST(DatabaseRules, Texts)
{
    // Paragraphs are separated by blank lines. The list holds a heading-style rule and its example
    // as separate paragraphs, which gives six.
    const QStringList rules = DatabaseRulesText().split("\n\n");
    ASSERT_EQ(rules.size(), 6);
    EXPECT_EQ(rules.at(0), "1. The first field of a table must be the primary key and an \"ID\" field. In MS Access this "
                           "first field should be an \"AutoNumber\" field. The ID field must have a name that ends with "
                           "the last two letters \"ID\" and is more than two characters long.");
    EXPECT_EQ(rules.at(1), "Example: \"CustomerID\" is a valid first field, but \"ID\" by itself is not. ");
    EXPECT_TRUE(rules.at(4).contains("\"Password\", \"Language\", etc. will not work properly."));
    EXPECT_TRUE(rules.at(5).startsWith("5. Lookup ID fieldnames must be consistent thoughout the database."));

    const QStringList objects = ObjectsCreatedText().split("\n\n");
    ASSERT_EQ(objects.size(), 7);
    EXPECT_EQ(objects.at(0), "When generating edit screens...");
    EXPECT_TRUE(objects.at(5).contains("a multi-line one.and set the TextBox.Height property"));
    EXPECT_TRUE(objects.at(6).endsWith("And, of course, all objects can resized later in VB."));

    const QString help = FormFieldsHelpText();
    EXPECT_TRUE(help.startsWith("What are Form Fields?"));
    // Each point is checked without regard to case, so the wording around it may change.
    for (const char *point : {"VB or ASP", "first time code is generated", "Revert To Default", "combo box",
                              "CustomerID", "CustomerName", "check boxes", "0 or -1", "delete"})
        EXPECT_TRUE(help.contains(point, Qt::CaseInsensitive)) << point;
}

namespace {

// A table of `visible` shown text boxes after a hidden ID, plus a combo box and a check box.
TableDescription previewTable(int visible)
{
    // The leading ID column is a hidden TextBox. Only the first shown column gets "True" as its
    // third value.
    TableDescription t;
    t.table = "OrderLines";
    QList<ColumnInfo> list{col("OrderLineID", "Number")};
    t.fields.append(FormFieldValues{"", "", "False", "False", "TextBox"});
    for (int i = 0; i < visible; ++i) {
        list.append(col(QStringLiteral("Field%1").arg(i), "Text"));
        t.fields.append(FormFieldValues{"", "", i == 0 ? "True" : "False", "True", "TextBox"});
    }
    t.columns = columns(list);
    return t;
}

// n must count the hidden ID column too, so the width lists line up with the table's columns.
ControlWidths previewWidths(int n, int label, int box)
{
    ControlWidths w;
    w.labelWidths = QList<int>(n, label);
    w.textBoxWidths = QList<int>(n, box);
    w.maxLabelWidth = label;
    w.maxTextBoxWidth = box;
    return w;
}

} // namespace

TEST(PreviewLayout, RowSpacing)
{
    // Up to 8 shown rows are spaced 195 apart, 9 to 12 are 150, 13 to 15 are 120, and 16 or more
    // are 80.
    const struct { int n, sp; } cases[] = {{1, 195}, {8, 195}, {9, 150}, {12, 150}, {13, 120}, {15, 120}, {16, 80}, {40, 80}};
    for (const auto &c : cases) EXPECT_EQ(PreviewRowSpacing(c.n), c.sp) << c.n;
}

TEST(PreviewLayout, ControlsLabelsAndButtons)
{
    TableDescription t = previewTable(3);
    t.columns.columns[2].label = "CustomerName";   // a lookup column's label
    t.fields[2] = {"Customer", "CustomerName", "False", "True", "ComboBox"};
    t.fields[3] = {"", "", "False", "True", "CheckBox"};
    const ControlWidths w = previewWidths(4, 1000, 4000);
    // With 3 shown rows, rows start at 395 and step 285 + 195 = 480. The form is 8800 wide and
    // 3970 high, centred on a 19200 x 14400 screen at (5200, 5215).
    const PreviewLayout l = LayOutPreviewForm(t, w, 19200, 14400);
    // A space is expected before an inner capital, so "OrderLines" becomes "Order Lines" and the
    // label "CustomerName" becomes "Customer Name".
    EXPECT_EQ(l.caption, "Order Lines");
    EXPECT_EQ(l.rowSpacing, 195);
    // The CheckBox carries its own caption and gets no separate label. Only the row whose third
    // field value is "True" has the final flag set. The buttons are 1035 wide with 300 between
    // them.
    const QList<PreviewControl> expected = {
        {PreviewKind::TextBox, 1, "", 2000, 395, 4000, 285, true},
        {PreviewKind::Label, 1, "Field0", 400, 395, 1400, 285, false},
        {PreviewKind::ComboBox, 2, "", 2000, 875, 4000, 285, false},
        {PreviewKind::Label, 2, "Customer Name", 400, 875, 1400, 285, false},
        {PreviewKind::CheckBox, 3, "Field2", 780, 1355, 1400, 285, false},
        {PreviewKind::Button, -1, "&OK", 2547, 2225, 1035, 375, false},
        {PreviewKind::Button, -1, "&Cancel", 3882, 2225, 1035, 375, false},
        {PreviewKind::Button, -1, "&Print", 5217, 2225, 1035, 375, false},
    };
    EXPECT_EQ(l.controls, expected);
    EXPECT_EQ(l.width, 1600 + 4000 + 200 + 1000 + 2000);
    EXPECT_EQ(l.height, 2225 + 6 * 195 + 575);
    EXPECT_EQ(l.left, (19200 - 8800) / 2);
    EXPECT_EQ(l.top, (14400 - 3970) / 2);
}

TEST(PreviewLayout, CaptionIsTheTablesOwnNameInAnyKindsQuotes)
{
    const ControlWidths w = previewWidths(4, 1000, 4000);
    for (const char *listed : {"\"Order Lines\"", "[Order Lines]", "`Order Lines`", "Order Lines"}) {
        TableDescription t = previewTable(3);
        t.table = QString::fromLatin1(listed);
        // Each kind of quote is stripped. The space already in the name plus the one added before
        // the capital L gives two spaces.
        EXPECT_EQ(LayOutPreviewForm(t, w, 19200, 14400).caption, "Order  Lines") << listed;
    }
}

TEST(PreviewLayout, TwentyColumnsWrapOnASmallScreen)
{
    // With 20 rows the spacing is 80 and rows step 285 + 80 = 365 from a first top of 280.
    const TableDescription t = previewTable(20);
    const ControlWidths w = previewWidths(21, 1000, 4000);
    // sp = 80; the lowest top is (9000 - 2000) - (200 + 480 + 375) = 5945; rows start every 365.
    const PreviewLayout l = LayOutPreviewForm(t, w, 12000, 9000);
    EXPECT_EQ(l.rowSpacing, 80);
    QList<PreviewControl> boxes;
    for (const PreviewControl &c : l.controls)
        if (c.kind == PreviewKind::TextBox) boxes.append(c);
    ASSERT_EQ(boxes.size(), 20);
    EXPECT_EQ(boxes.at(15).top, 280 + 15 * 365);
    EXPECT_EQ(boxes.at(15).left, 2000);
    EXPECT_EQ(boxes.at(16).top, 280);   // 6120 would pass 5945: a second control column
    // The second control column starts one text box width plus 1200 to the right.
    EXPECT_EQ(boxes.at(16).left, 2000 + 4000 + 1200);
    EXPECT_EQ(boxes.at(19).top, 280 + 3 * 365);
    const PreviewControl ok = l.controls.at(l.controls.size() - 3);
    // The buttons sit 3 spacings below where the next row would have started in the first column.
    EXPECT_EQ(ok.top, 6120 + 3 * 80);
    EXPECT_EQ(l.width, 1600 + 4000 + 200 + 1000 + 7200) << "the window takes in the second control column";
    // 3705 is three 1035-wide buttons plus two gaps of 300. The 14000-wide form exceeds the
    // 12000-wide screen, so the buttons are centred on the screen instead.
    EXPECT_EQ(ok.left, (12000 - 3705) / 2) << "wider than the screen: buttons centred on the screen";
    EXPECT_EQ(l.height, 6360 + 480 + 575);
}

TEST(PreviewLayout, HiddenColumnsAndTinyScreens)
{
    TableDescription t = previewTable(3);
    // Both "False" and an empty visible value hide a column, leaving one text box and its label
    // plus three buttons.
    t.fields[2].visible = "False";
    t.fields[3].visible = "";   // a column without a form field is not shown
    const PreviewLayout l = LayOutPreviewForm(t, previewWidths(4, 500, 1000), 4000, 1000);
    ASSERT_EQ(l.controls.size(), 2 + 3);
    // The screen is only 1000 high, yet the first row still starts at 395 rather than being pulled
    // up.
    EXPECT_EQ(l.controls.at(0).top, 395) << "even a screen too small keeps the first row in place";
}

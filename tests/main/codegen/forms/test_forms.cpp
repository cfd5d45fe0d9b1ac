// The form generators on table descriptions built in code, against expected files checked
// against the form templates, and every generated form through the VB6 load checker.
#include "FormFixtures.h"

#include "main/codegen/forms/FieldForm.h"
#include "main/codegen/forms/VbForms.h"

#include <functional>

using namespace dv;
using namespace dv::codegen;
using namespace formtest;

namespace {

const FormOptions kMySql{{CasePreference::None, DbKind::MySql}};

FormOptions withExcel(FormOptions o)
{
    // Marks the spreadsheet library as present; SaveButtonOnlyWithTheSpreadsheetLibrary ties this
    // flag to cmdSave and to the Excel code of the grid form.
    o.excelPresent = true;
    return o;
}

FormOptions upperCase(FormOptions o)
{
    // Only the case preference of the routine options changes, and od_upper_edit.frm holds the
    // edit form this gives for Order Details.
    o.routine.casePreference = CasePreference::Upper;
    return o;
}

// A screen so short that twenty rows take three control columns.
FormOptions shortScreen(FormOptions o)
{
    o.screenHeight = 6000;
    return o;
}

// The designer part of a form file: everything before the first procedure.
QString designerPart(const QString &form)
{
    const QString last = QStringLiteral("Attribute VB_Exposed = False\r\n");
    // Keeps the text up to and including the last attribute line; if the marker is absent, indexOf
    // gives -1 and only the first 29 characters remain.
    return form.left(form.indexOf(last) + last.size());
}

// One expected file and the call that makes its text; each call runs inside the loop, under the
// trace that names the file.
struct FileCase {
    const char *file;
    std::function<QString()> generate;
};

} // namespace

TEST(Forms, MatchExpectedFiles)
{
    const TableDescription od = orderDetails();
    const ControlWidths odw = orderDetailsWidths();
    const FileCase cases[] = {
        {"od_grid.frm", [&] { return VBGridForm(od, odw, kMySql); }},
        {"od_grid_excel.frm", [&] { return VBGridForm(od, odw, withExcel(kMySql)); }},
        {"od_edit.frm", [&] { return VBEditForm(od, odw, kMySql); }},
        {"od_select.frm", [&] { return VBQueryForm(od, odw, kMySql); }},
        {"od_upper_edit.frm", [&] { return VBEditForm(od, odw, upperCase(kMySql)); }},
        {"kit_edit.frm", [&] { return VBEditForm(kit(), kitWidths(), {{CasePreference::None, DbKind::Access}}); }},
        {"survey_edit_designer.frm", [&] { return designerPart(VBEditForm(survey(), surveyWidths(), shortScreen(kMySql))); }},
    };
    for (const FileCase &c : cases) {
        SCOPED_TRACE(c.file);
        // expectLines, from the routine fixtures, compares the generated text line by line with
        // the expected file named here.
        expectLines(c.generate(), QString::fromLatin1(c.file));
    }
}

TEST(Forms, TextBoxHeightsFromLineBreaks)
{
    // Heights are 285 per line break, at least one line's worth and at most six: 0 and 1 give 285,
    // 3 gives 3 × 285 = 855, 6 gives 1710, and 10 is held at 1710.
    const struct { int lineBreaks, height; } cases[] = {{0, 285}, {1, 285}, {3, 855}, {5, 1425}, {6, 1710}, {10, 1710}};
    for (const auto &c : cases) EXPECT_EQ(frm::TextBoxHeight(c.lineBreaks), c.height) << c.lineBreaks;
    // One line break already makes the box multi-line (at one line's height).
    const QString kitForm = VBEditForm(kit(), kitWidths(), kMySql);
    // kitWidths gives a line break only to its last column; txtQty8 must be multi-line and txtQty7
    // not.
    const qsizetype qty8 = kitForm.indexOf("Begin VB.TextBox txtQty8 ");
    const qsizetype qty7 = kitForm.indexOf("Begin VB.TextBox txtQty7 ");
    ASSERT_GT(qty8, 0);
    // The 300 characters after the Begin line cover that control's own properties; -1 is VB's
    // True.
    EXPECT_TRUE(kitForm.mid(qty8, 300).contains("      Multiline       =  -1\r\n"));
    EXPECT_FALSE(kitForm.mid(qty7, 300).contains("Multiline"));
}

TEST(Forms, GridWidthStaysBetweenItsBounds)
{
    const TableDescription color = routinetest::color();
    // Narrow boxes give 4720 and wide ones 13885, the bounds the grid width is held between; 3000
    // each lands inside them at 6000.
    const struct { int idBox, colorBox, width; } cases[] = {{600, 600, 4720}, {3000, 3000, 6000}, {9000, 9000, 13885}};
    for (const auto &c : cases) {
        const QString form = VBGridForm(color, widthsOf({{500, c.idBox, 0}, {500, c.colorBox, 0}}), kMySql);
        // The client area must be 1000 wider than the grid, e.g. 6000 + 1000 = 7000.
        EXPECT_TRUE(form.contains(QStringLiteral("   ClientWidth     =   %1\r\n").arg(c.width + 1000))) << c.width;
        // Requiring _ExtentX right after the Width line picks out the grid control's width and not
        // another control's.
        EXPECT_TRUE(form.contains(QStringLiteral("      Width           =   %1\r\n      _ExtentX").arg(c.width))) << c.width;
    }
}

TEST(Forms, FileNamesUseTheIdentifierForm)
{
    const TableDescription od = orderDetails();
    // The blank of Order Details is dropped, and the three files differ only by their frm, frmEdit
    // and frmSelect prefixes.
    EXPECT_EQ(GridFormFileName(od, kMySql.routine), "frmOrderDetails.frm");
    EXPECT_EQ(EditFormFileName(od, kMySql.routine), "frmEditOrderDetails.frm");
    EXPECT_EQ(QueryFormFileName(od, kMySql.routine), "frmSelectOrderDetails.frm");
    // Square brackets around the table name leave the file name unchanged.
    const TableDescription bracketed = describe("[Order Details]", {{"DetailID", "Number", "TextBox", false}});
    EXPECT_EQ(GridFormFileName(bracketed, kMySql.routine), "frmOrderDetails.frm");
}

// What the OK handler of the query form stores at index i is what Form_Load restores from it.
TEST(Forms, QueryFormRestoresWhatItRemembers)
{
    // Every table is given the thirteen Order Details widths, whatever its column count; only
    // stored and restored values are compared.
    for (const TableDescription &t : {orderDetails(), kit(), survey()}) {
        const QString form = VBQueryForm(t, orderDetailsWidths(), kMySql);
        // Captures 1 the array element, 2 its index, 3 the control and 4 the property read from
        // it, such as .Text.
        const QRegularExpression stored(QStringLiteral(R"(    (garr\w+QueryFormFieldValues\((\d+)\)) = (\w+)(\.\w+)\r\n)"));
        int count = 0;
        for (auto it = stored.globalMatch(form); it.hasNext(); ++count) {
            const QRegularExpressionMatch m = it.next();
            // A .Text property gets the stored value back as it is; any other property gets Val of
            // it.
            const QString restore = m.captured(4) == ".Text" ? m.captured(1) : QStringLiteral("Val(%1)").arg(m.captured(1));
            // Form_Load must hold the reverse assignment, control and property on the left and the
            // restored value on the right.
            EXPECT_TRUE(form.contains(QStringLiteral("    %1%2 = %3\r\n").arg(m.captured(3), m.captured(4), restore)))
                << t.table.toStdString() << ": " << m.captured(0).toStdString();
            // cmdClear puts the same kind of empty value back.
            EXPECT_TRUE(form.contains(QStringLiteral("    %1%2 = ").arg(m.captured(3), m.captured(4))));
        }
        // At least one value per table is stored, so the checks in the loop ran.
        EXPECT_GT(count, 0);
        // count values were stored, and some line must end with the array sized by that same
        // count.
        EXPECT_TRUE(form.contains(QStringLiteral("QueryFormFieldValues(%1)\r\n").arg(count))) << "sized to the controls";
    }
}

// Column names that make no VB identifier, and lookups that would share a control name.
TEST(Forms, ControlNamesAreValidAndUnique)
{
    // A hyphen, a sign, two long names alike in their first 40 characters, and a column Name
    // beside two lookups showing a field Name, one as a combo box and one as a text box.
    TableDescription odd = describe("Odd", {
        {"OddID", "Number", "TextBox", false},
        {"Unit-Price", "Number", "TextBox", true},
        {"Qty#", "Number", "TextBox", true},
        {"AVeryLongColumnNameThatGoesOnAndOnForeverAndEver", "Text", "TextBox", true},
        {"AVeryLongColumnNameThatGoesOnAndOnForeverAndMore", "Text", "TextBox", true},
        {"Name", "Text", "TextBox", true},
        {"MediaTypeId", "Number", "ComboBox", true, "MediaType", "Name"},
        {"GenreId", "Number", "TextBox", true, "Genre", "Name"},
    });
    const ControlWidths w = widthsOf(QList<Width>(8, {500, 1000, 0}));
    const QString edit = VBEditForm(odd, w, kMySql);
    // The trailing blank makes each match end at the whole name; the first long name is cut to txt
    // plus 37 characters, 40 in all, and the second would repeat it, so its 37th character gives
    // way to 2.
    for (const char *name : {"txtUnit_Price ", "txtQty_ ", "txtAVeryLongColumnNameThatGoesOnAndOnFor ",
                             "txtAVeryLongColumnNameThatGoesOnAndOnFo2 ", "txtName ", "cboMediaTypeName ",
                             "txtGenreName ", "lblGenreName "})
        EXPECT_TRUE(edit.contains(QStringLiteral("Begin VB.") + (name[0] == 'c' ? "ComboBox " : name[0] == 'l' ? "Label " : "TextBox ") + name))
            << name;
    // The code names the same controls.
    EXPECT_TRUE(edit.contains("strUnit_Price = IIf(Trim(txtUnit_Price) = \"\""));
    // The combo box named on its Begin line is the one the code clears.
    EXPECT_TRUE(edit.contains("cboMediaTypeName.ListIndex = -1"));
    // The lookup shown as a text box is filled from the recordset field Name under its own control
    // name.
    EXPECT_TRUE(edit.contains("txtGenreName = \"\" & gRS(\"Name\")"));
    // The file names follow the frm, frmEdit and frmSelect pattern, so the checker reads each as a
    // form.
    expectLoads("frmEditOdd.frm", edit);
    expectLoads("frmSelectOdd.frm", VBQueryForm(odd, w, kMySql));
    expectLoads("frmOdd.frm", VBGridForm(odd, w, kMySql));
}

TEST(Forms, EveryGeneratedFormLoads)
{
    struct Table {
        TableDescription table;
        ControlWidths widths;
    };
    // color gets one width per column; Solo has only its hidden key.
    const Table tables[] = {{orderDetails(), orderDetailsWidths()}, {kit(), kitWidths()}, {survey(), surveyWidths()},
                            {routinetest::color(), widthsOf({{500, 600, 0}, {500, 600, 0}})},
                            // Nothing shown but the buttons.
                            {describe("Solo", {{"SoloID", "Number", "TextBox", false}}), widthsOf({{500, 4000, 0}})}};
    // Six option sets, two of them with other databases and case preferences.
    const FormOptions optionSets[] = {kMySql, withExcel(kMySql), upperCase(kMySql), shortScreen(kMySql),
                                      {{CasePreference::Lower, DbKind::SqlServer}}, {{CasePreference::None, DbKind::Oracle}}};
    // Five tables by six option sets by three forms: 90 files through the checker.
    for (const Table &t : tables) {
        for (const FormOptions &o : optionSets) {
            SCOPED_TRACE(t.table.table.toStdString());
            expectLoads(GridFormFileName(t.table, o.routine), VBGridForm(t.table, t.widths, o));
            expectLoads(EditFormFileName(t.table, o.routine), VBEditForm(t.table, t.widths, o));
            expectLoads(QueryFormFileName(t.table, o.routine), VBQueryForm(t.table, t.widths, o));
        }
    }
}

TEST(Forms, SaveButtonOnlyWithTheSpreadsheetLibrary)
{
    const QString without = VBGridForm(orderDetails(), orderDetailsWidths(), kMySql);
    const QString with = VBGridForm(orderDetails(), orderDetailsWidths(), withExcel(kMySql));
    // Each piece must appear only in the form made with the library.
    for (const char *piece : {"cmdSave", "Excel.", "xlApp"}) {
        EXPECT_FALSE(without.contains(piece)) << piece;
        EXPECT_TRUE(with.contains(piece)) << piece;
    }
}

namespace {

// A control's name and rectangle, held as doubles because the property pattern also accepts a
// decimal point; a property the block lacks stays 0.
struct Rect {
    QString name;
    double left = 0, top = 0, width = 0, height = 0;
};

// The controls of a form file other than labels, with their rectangles.
QList<Rect> controlRects(const QString &form)
{
    QList<Rect> out;
    // Matches only blocks opened at three spaces, the form's direct children, taking every
    // following line indented six or more as the body; captures 1 the class, 2 the name, 3 the
    // body.
    const QRegularExpression block(QStringLiteral(R"(   Begin VB\.(\w+) (\w+) \r\n((?:      .*\r\n)*)   End\r\n)"));
    // With the multiline option ^ and $ bind to each line of the body, and only these four
    // properties are read.
    const QRegularExpression property(QStringLiteral(R"(^\s+(Left|Top|Width|Height)\s*=\s*([\d.]+)\s*$)"),
                                      QRegularExpression::MultilineOption);
    for (auto it = block.globalMatch(form); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Labels are left out, so a label beside its text box never counts in the overlap check.
        if (m.captured(1) == QLatin1String("Label")) continue;
        Rect r{m.captured(2)};
        for (auto p = property.globalMatch(m.captured(3).remove(u'\r')); p.hasNext();) {
            const QRegularExpressionMatch v = p.next();
            // The pattern admits only the four names, so anything not Left, Top or Width is
            // Height.
            double &field = v.captured(1) == "Left" ? r.left : v.captured(1) == "Top" ? r.top : v.captured(1) == "Width" ? r.width : r.height;
            field = v.captured(2).toDouble();
        }
        out << r;
    }
    return out;
}

int formProperty(const QString &form, const char *name)
{
    // A form-level property at three spaces of indent with a whole-number value; a form without it
    // gives an empty capture, which toInt turns into 0.
    const QRegularExpression re(QStringLiteral(R"(^   %1\s*=\s*(\d+)\r$)").arg(QLatin1String(name)), QRegularExpression::MultilineOption);
    return re.match(form).captured(1).toInt();
}

} // namespace

// However the rows wrap, no two controls cover each other and all lie inside the client area.
TEST(Forms, FieldControlsNeitherOverlapNorLeaveTheForm)
{
    // Screen heights: 11520, then 5200 so Order Details wraps into three control columns, 6000 for
    // survey and 4000 for kit.
    struct Case {
        const char *what;
        TableDescription table;
        ControlWidths widths;
        int screenHeight;
    } cases[] = {
        {"order details", orderDetails(), orderDetailsWidths(), 11520},
        {"order details, three control columns", orderDetails(), orderDetailsWidths(), 5200},
        {"survey, the widest box placed first", survey(), surveyWidths(), 6000},
        {"kit", kit(), kitWidths(), 4000},
    };
    for (Case &c : cases) {
        FormOptions options = kMySql;
        options.screenHeight = c.screenHeight;
        for (const QString &form : {VBEditForm(c.table, c.widths, options), VBQueryForm(c.table, c.widths, options)}) {
            const QList<Rect> rects = controlRects(form);
            // More than four controls must be found, so a form the patterns cannot read does not
            // pass with nothing to compare.
            ASSERT_GT(rects.size(), 4) << c.what;
            const int clientWidth = formProperty(form, "ClientWidth");
            const int clientHeight = formProperty(form, "ClientHeight");
            for (qsizetype i = 0; i < rects.size(); ++i) {
                const Rect &a = rects.at(i);
                EXPECT_GE(a.left, 0) << c.what << " " << a.name.toStdString();
                EXPECT_LE(a.left + a.width, clientWidth) << c.what << " " << a.name.toStdString();
                EXPECT_LE(a.top + a.height, clientHeight) << c.what << " " << a.name.toStdString();
                for (qsizetype j = i + 1; j < rects.size(); ++j) {
                    const Rect &b = rects.at(j);
                    // Apart when one ends at or before the other's start on either axis: a box at
                    // left 100 with width 500 ends at 600, and one starting at 600 does not
                    // overlap it.
                    const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left ||
                                       a.top + a.height <= b.top || b.top + b.height <= a.top;
                    EXPECT_TRUE(apart) << c.what << ": " << a.name.toStdString() << " and " << b.name.toStdString();
                }
            }
        }
    }
}

// The query form's filter lines and OK handler against a hand-written expected file, and the
// columns that get no condition.
#include "RoutineFixtures.h"

#include "main/codegen/routines/VbQuery.h"

using namespace dv;
using namespace dv::codegen;
using namespace routinetest;

TEST(QueryRoutines, OkHandlerOfOrderDetailsMatchesExpectedFile)
{
    // Lookup combo, lookup text box (no condition), check box, date and number and text boxes,
    // a combo without lookup, a hidden column and a hidden audit column (no control: no condition).
    expectLines(VBQuery(orderDetails(), {CasePreference::None, DbKind::Access}), "od_query.txt");
}

TEST(QueryRoutines, WherePrepStartsWithTheConnectorAndSkipsColumnsWithoutControls)
{
    const TableDescription d = describe("Gadget", {
        {"GadgetID", "Number", "TextBox", true},   // the ID never filters
        {"Flag", "Boolean", "TextBox", true},
        {"Blob", "Binary", "TextBox", true},       // no value line, no condition
        {"Hidden", "Text", "TextBox", false},
        {"DateTimeCreated", "Date", "TextBox", false},
        {"Size Code", "Text", "TextBox", true},
    });
    const QString where = VBWherePrep(d, {CasePreference::None, DbKind::Sqlite});
    EXPECT_TRUE(where.startsWith("If optAND.Value = -1 Then \r\n    strConnector = \" AND \"\r\n"
                                 "Else optOR.Value = -1 \r\n    strConnector = \" OR \"\r\nEnd If\r\n"))
        << where.toStdString();
    // A Boolean text box filters on the single value only.
    EXPECT_TRUE(where.contains("If Trim(txtFlag) <> \"\" Then\r\n"
                               "    If strWhere <> \"\" Then strWhere = strWhere & strConnector\r\n"
                               "    strWhere = strWhere & \"a.Flag = \" & Str(Val(Trim(txtFlag)))\r\nEnd If\r\n"))
        << where.toStdString();
    for (const char *absent : {"GadgetID", "Blob", "Hidden", "DateTimeCreated"})
        EXPECT_FALSE(where.contains(QString::fromLatin1(absent))) << absent;
    // A name with a blank in SQLite's quotes, doubled inside the VB string.
    EXPECT_TRUE(where.contains("\"a.\"\"Size Code\"\" Like '%\" & Pad(Trim(txtSize_Code)) & \"%'\"")) << where.toStdString();
    // The connector block, Flag, and Size Code with its inner list-or-single block.
    EXPECT_EQ(where.count("End If\r\n"), 4);

    // The case setting reaches column, control and variable names.
    const QString upper = VBQuery(d, {CasePreference::Upper, DbKind::Sqlite});
    EXPECT_TRUE(upper.contains("\"a.\"\"SIZE CODE\"\" Like '%\" & Pad(Trim(txtSIZE_CODE)) & \"%'\"")) << upper.toStdString();
    EXPECT_TRUE(upper.contains("    garrGadgetQueryFormFieldValues(3) = txtSIZE_CODE.Text\r\n")) << upper.toStdString();
    EXPECT_TRUE(upper.endsWith("    Unload Me    \r\n    Set frmSelectGadget = Nothing\r\n"));
}

// The routine generators on table descriptions built in code, against expected files written
// from the line templates.
#include "RoutineFixtures.h"

#include "main/codegen/routines/VbRoutines.h"
#include "main/codegen/routines/VbSelect.h"

#include <functional>

using namespace dv;
using namespace dv::codegen;
using namespace routinetest;

namespace {

// Options shared by most cases: no change of case and the MySQL dialect, so the expected text
// keeps names as spelled and uses MySQL's row limit.
const RoutineOptions kMySql{CasePreference::None, DbKind::MySql};

// Appends CRLF after every line, the last one included, because the generators end each line that
// way; crlf({"a", "b"}) gives "a\r\nb\r\n" and an empty list gives an empty string.
QString crlf(std::initializer_list<const char *> lines)
{
    QString out;
    for (const char *l : lines) out += QString::fromLatin1(l) + QStringLiteral("\r\n");
    return out;
}

// A generator is held as a function rather than as text so that it runs inside the SCOPED_TRACE of
// its own file, and a failure names the file it was checked against.
struct FileCase {
    const char *file;
    std::function<QString()> generate;
};

} // namespace

// Each generator's output is compared line by line by expectLines with the file named in the same
// row, which covers the direct generators as well as RoutineText for several menu kinds.
TEST(Routines, MatchExpectedFiles)
{
    // The lambdas capture od by reference, so it must stay alive until the loop below has run
    // every generator.
    const TableDescription od = orderDetails();
    // Upper case and Access options are used by one or two rows each; every other row uses kMySql.
    const RoutineOptions upper{CasePreference::Upper, DbKind::MySql};
    const RoutineOptions access{CasePreference::None, DbKind::Access};
    const FileCase cases[] = {
        {"od_prep.txt", [&] { return VBPrep(od, kMySql); }},
        {"od_insert.txt", [&] { return VBInsert(od, kMySql); }},
        {"od_update.txt", [&] { return VBUpdate(od, kMySql); }},
        {"od_insertupdate_menu.txt", [&] { return RoutineText(RoutineKind::InsertUpdate, od, kMySql); }},
        {"od_select.txt", [&] { return VBSelect(od, kMySql, true); }},
        {"od_fillgrid.txt", [&] { return RoutineText(RoutineKind::FillGrid, od, kMySql); }},
        {"od_upper_insert_menu.txt", [&] { return RoutineText(RoutineKind::Insert, od, upper); }},
        {"kit_select_all_access.txt", [&] { return VBSelectSQLinVB(kit(), access, true); }},
        {"kit_insert.txt", [&] { return VBInsert(kit(), access); }},
        {"color_selectbydescription.txt", [&] { return RoutineText(RoutineKind::SelectByDescription, color(), kMySql); }},
    };
    // One SCOPED_TRACE per file, so a mismatch reports which expected file it came from.
    for (const FileCase &c : cases) {
        SCOPED_TRACE(c.file);
        expectLines(c.generate(), QString::fromLatin1(c.file));
    }
}

// Checks that menu texts are built from the direct generators and are not a separate template, so
// a change to a block carries over to every menu kind that uses it.
TEST(Routines, MenuTextsComposeTheirBlocks)
{
    const TableDescription od = orderDetails();
    // Update from the menu is the prep block and the update block, each indented one level, with a
    // blank line between them and the Execute line at the end.
    EXPECT_EQ(RoutineText(RoutineKind::Update, od, kMySql),
              Indent(VBPrep(od, kMySql), 1) + "\r\n" + Indent(VBUpdate(od, kMySql), 1) + "    gDb.Execute strSQL\r\n");
    // Select from the menu leaves the combo fills out.
    const QString select = RoutineText(RoutineKind::Select, od, kMySql);
    // The menu passes false as VBSelect's third argument, while od_select.txt above is written
    // with true; the two checks that follow confirm the false form has no AddItem lines and still
    // ends with the error-trap tail.
    EXPECT_EQ(select, VBSelect(od, kMySql, false));
    EXPECT_FALSE(select.contains("AddItem"));
    // Resume 0 followed by a line of four spaces is the last line of the error-trap block.
    EXPECT_TRUE(select.endsWith("    Resume 0\r\n    \r\n"));
}

// Each DbKind is run against the same two-column table to see how it limits rows: Access puts Top
// 500 in the SELECT, SQL Server opens with SET ROWCOUNT 500 so the SELECT becomes a continuation
// line, MySQL, PostgreSQL and SQLite add LIMIT 100 after any WHERE, Oracle uses ROWNUM, and Other
// gets no limit.
TEST(Routines, SelectHeadAndLimitPerKind)
{
    const TableDescription region = describe("Region", {{"RegionID", "Number", "TextBox", false},
                                                        {"Region", "Text", "TextBox", true}});
    const char *const from = "strSQL = strSQL & \"FROM Region a \"";
    // The one-record WHERE reads the key from the grid form: "frm" plus the table name, then
    // "mlng" plus the ID column.
    const char *const oneRecord = "strSQL = strSQL & \"WHERE RegionID = \" & frmRegion.mlngRegionID & \" \"";
    struct Case {
        DbKind kind;
        QString all, one;
    } cases[] = {
        {DbKind::Access, crlf({"strSQL = \"SELECT Top 500 a.RegionID, a.Region \"", from}),
         crlf({"strSQL = \"SELECT Top 500 a.RegionID, a.Region \"", from, oneRecord})},
        {DbKind::SqlServer, crlf({"strSQL = \"SET ROWCOUNT 500 \"", "strSQL = strSQL & \"SELECT a.RegionID, a.Region \"", from}),
         crlf({"strSQL = \"SET ROWCOUNT 500 \"", "strSQL = strSQL & \"SELECT a.RegionID, a.Region \"", from, oneRecord})},
        {DbKind::MySql, crlf({"strSQL = \"SELECT a.RegionID, a.Region \"", from, "strSQL = strSQL & \"LIMIT 100\""}),
         crlf({"strSQL = \"SELECT a.RegionID, a.Region \"", from, oneRecord, "strSQL = strSQL & \"LIMIT 100\""})},
        {DbKind::PostgreSql, crlf({"strSQL = \"SELECT a.RegionID, a.Region \"", from, "strSQL = strSQL & \"LIMIT 100\""}),
         crlf({"strSQL = \"SELECT a.RegionID, a.Region \"", from, oneRecord, "strSQL = strSQL & \"LIMIT 100\""})},
        {DbKind::Sqlite, crlf({"strSQL = \"SELECT a.RegionID, a.Region \"", from, "strSQL = strSQL & \"LIMIT 100\""}),
         crlf({"strSQL = \"SELECT a.RegionID, a.Region \"", from, oneRecord, "strSQL = strSQL & \"LIMIT 100\""})},
        // Without a WHERE clause the row limit opens one.
        {DbKind::Oracle, crlf({"strSQL = \"SELECT a.RegionID, a.Region \"", from, "strSQL = strSQL & \"WHERE ROWNUM <= 100\""}),
         crlf({"strSQL = \"SELECT a.RegionID, a.Region \"", from, oneRecord, "strSQL = strSQL & \"AND ROWNUM <= 100\""})},
        {DbKind::Other, crlf({"strSQL = \"SELECT a.RegionID, a.Region \"", from}),
         crlf({"strSQL = \"SELECT a.RegionID, a.Region \"", from, oneRecord})},
    };
    // For each kind the all-records form (true) and the one-record form (false) are checked
    // against the same head, so only the limit lines differ between kinds.
    for (const Case &c : cases) {
        SCOPED_TRACE(KindName(c.kind).toStdString());
        const RoutineOptions options{CasePreference::None, c.kind};
        // Mixed-case column names are plain only where unquoted names keep their case; PostgreSQL
        // and Oracle get them in double quotes (doubled inside the VB string).
        const bool quoted = c.kind == DbKind::PostgreSql || c.kind == DbKind::Oracle;
        // text is taken by value, so replace changes a copy and the case table is left as written.
        // The trailing space in "a.Region " stops it matching the start of "a.RegionID", and the
        // bare WHERE column is rewritten on its own because it has no alias.
        const auto inKind = [&](QString text) {
            if (!quoted) return text;
            return text.replace("a.RegionID", "a.\"\"RegionID\"\"")
                .replace("a.Region ", "a.\"\"Region\"\" ")
                .replace("WHERE RegionID", "WHERE \"\"RegionID\"\"");
        };
        EXPECT_EQ(VBSelectSQLinVB(region, options, true), inKind(c.all));
        EXPECT_EQ(VBSelectSQLinVB(region, options, false), inKind(c.one));
    }
    // With joins the Oracle limit continues the WHERE clause of the joins.
    const QString kitOracle = VBSelectSQLinVB(kit(), {CasePreference::None, DbKind::Oracle}, true);
    // kit() produces joins, so the WHERE clause already exists and Oracle's limit continues it
    // with AND and never opens a second WHERE.
    EXPECT_TRUE(kitOracle.endsWith("\"a.\"\"PartGammaID\"\" = d.\"\"PartGammaID\"\" \"\r\nstrSQL = strSQL & \"AND ROWNUM <= 100\"\r\n"))
        << kitOracle.toStdString();
}

// At run time the grid's filter may or may not add a WHERE, so the generated VB tests with InStr
// which word the Oracle limit needs. That test only works if the filter is appended first and the
// statement is opened last.
TEST(Routines, FillGridPutsTheFilterBeforeTheRowLimit)
{
    const QString oracle = VBFillGrid(describe("Region", {{"RegionID", "Number", "TextBox", false},
                                                          {"Region", "Text", "TextBox", true}}),
                                      {CasePreference::None, DbKind::Oracle});
    const qsizetype filter = oracle.indexOf("    If gstrRegionWhere <> \"\" Then\r\n");
    const qsizetype limit = oracle.indexOf("    If InStr(1, strSQL, \" WHERE \", vbTextCompare) > 0 Then\r\n"
                                           "        strSQL = strSQL & \"AND ROWNUM <= 100\"\r\n    Else\r\n"
                                           "        strSQL = strSQL & \"WHERE ROWNUM <= 100\"\r\n    End If\r\n");
    // indexOf returns -1 when the text is missing; both ASSERTs stop the test there, before the
    // ordering checks compare against -1.
    ASSERT_GE(filter, 0);
    ASSERT_GE(limit, 0);
    EXPECT_LT(filter, limit);
    EXPECT_LT(limit, oracle.indexOf("    gRS.Open strSQL, gDb\r\n"));
    // Only the ID is hidden when there is no lookup.
    EXPECT_EQ(oracle.count("ColWidth("), 3);   // ColWidth(CountStart), ColWidth(0) = 0 and the empty-grid width
}

// Tests a ShipperID text box whose lookup table is Shippers: it is left out of the prep, insert
// and update text, so only Weight gets a value.
TEST(Routines, LookupTextBoxesHoldNoValueOfTheirOwn)
{
    // The lookup text box comes last: the column before it closes the lists.
    const TableDescription shipment = describe("Shipment", {{"ShipmentID", "Number", "TextBox", false},
                                                            {"Weight", "Number", "TextBox", true},
                                                            {"ShipperID", "Number", "TextBox", true, "Shippers", "CompanyName"}});
    // A number column goes through Str(Val(...)), and an empty box becomes the word Null; the line
    // ends with a space before the CRLF.
    EXPECT_EQ(VBPrep(shipment, kMySql), crlf({"strWeight = IIf(Trim(txtWeight) = \"\", \"Null\", Str(Val(Trim(txtWeight)))) "}));
    EXPECT_EQ(VBInsert(shipment, kMySql), crlf({"strSQL = \"INSERT INTO Shipment (Weight) \"", "strSQL = strSQL & \"VALUES (\"",
                                                "strSQL = strSQL & strWeight & \")\" & \" \""}));
    EXPECT_EQ(VBUpdate(shipment, kMySql),
              crlf({"strSQL = \"UPDATE Shipment SET \"", "strSQL = strSQL & \"Weight = \" & strWeight & \" \"",
                    "strSQL = strSQL & \"WHERE ShipmentID = \" & frmShipment.mlngShipmentID & \" \""}));
    // Only visible column a lookup text box: no prep line, no value.
    const TableDescription only = describe("Shipment", {{"ShipmentID", "Number", "TextBox", false},
                                                        {"ShipperID", "Number", "TextBox", true, "Shippers", "CompanyName"}});
    // With no column left to prepare, the prep text is the empty string, not a lone line break.
    EXPECT_EQ(VBPrep(only, kMySql), QString());
    EXPECT_FALSE(VBInsert(only, kMySql).contains("strShipperID"));
    // Hidden columns that are not audit columns take no part.
    EXPECT_FALSE(VBPrep(orderDetails(), kMySql).contains("Internal"));
}

TEST(Routines, DeleteAndComboFill)
{
    // The delete reads the key from the form's own mlngDetailID, with no form-name prefix, and
    // wraps the statement in OpenDb and an Execute call.
    EXPECT_EQ(VBDelete(orderDetails(), kMySql),
              crlf({"OpenDb ", "    ", "strSQL = \"DELETE From Order Details WHERE DetailID = \" & mlngDetailID",
                    "gDb.Execute strSQL", "    "}));
    // The combo fill selects the ID and the text column from the lookup table, then selects the
    // entry whose ID equals the value in the matching ID text box. The fill ends by closing the
    // recordset and setting gRS to Nothing.
    const QString fill = VBFillComboBox("cboCarrierName", "Carriers", "ShipperID", "CarrierName");
    EXPECT_TRUE(fill.startsWith("    strSQL = \"SELECT ShipperID, CarrierName FROM Carriers\r\n"));
    EXPECT_TRUE(fill.contains("            If Val(txtShipperID) = gRS(\"ShipperID\") Then\r\n"
                              "                cboCarrierName.ListIndex = cboCarrierName.NewIndex\r\n"));
    EXPECT_TRUE(fill.endsWith("    gRS.Close\r\n    Set gRS = Nothing\r\n    \r\n"));
}

// Compares each error-trap variant exactly. The function form differs from the plain bottom only
// in Exit Function. The CloseDb forms close resources under On Error Resume Next, and they have an
// empty line after Exit Sub and no blank lines inside the trap.
TEST(Routines, ErrorTrapBlocks)
{
    const QString bottom = crlf({"ErrorResume:", "    ", "    Screen.MousePointer = 0", "    ", "    Exit Sub", "    ",
                                 "ErrorTrap:", "    ", "    MsgBox \"Error No: \" & Err & \" \" & Error", "    ",
                                 "    Resume ErrorResume", "    ", "    Resume 0", "    "});
    QString bottomFunction = bottom;
    bottomFunction.replace("Exit Sub", "Exit Function");
    struct Case {
        const char *name;
        QString actual, expected;
    } cases[] = {
        {"top", VBErrorTrapTop(), crlf({"    IF gErrorTrapOn Then", "        On Error GoTo ErrorTrap", "    End If"})},
        {"bottom", VBErrorTrapBottom(), bottom},
        {"function", VBErrorTrapBottomFunction(), bottomFunction},
        {"closeDb", VBErrorTrapBottomWithCloseDb(),
         crlf({"ErrorResume:", "    On Error Resume Next", "    CloseDb", "    ", "    Screen.MousePointer = 0", "    ",
               "    Exit Sub", "", "    ", "ErrorTrap:", "    MsgBox \"Error No: \" & Err & \" \" & Error",
               "    Resume ErrorResume", "    Resume 0"})},
        {"closeRsAndDb", VBErrorTrapBottomWithCloseRSandCloseDb(),
         crlf({"ErrorResume:", "    On Error Resume Next", "    gRS.Close", "    Set gRS = Nothing", "    CloseDb", "    ",
               "    Screen.MousePointer = 0", "    ", "    Exit Sub", "", "    ", "ErrorTrap:",
               "    MsgBox \"Error No: \" & Err & \" \" & Error", "    Resume ErrorResume", "    Resume 0"})},
    };
    for (const Case &c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// Indent keeps only complete CRLF-ended pieces and puts four spaces per level in front of each. An
// empty line still gets the indentation, level 0 leaves the text as it is, and a last piece with
// no line break, or text with no break at all, disappears.
TEST(Routines, IndentOnlyCompleteLines)
{
    struct Case {
        QString text;
        int levels;
        QString expected;
    } cases[] = {
        {"a\r\nb\r\n", 1, "    a\r\n    b\r\n"},
        {"a\r\n\r\n", 2, "        a\r\n        \r\n"},
        {"a\r\ntail", 1, "    a\r\n"},     // the last piece without a line break is dropped
        {"no break", 3, ""},
        {"", 1, ""},
        {"a\r\n", 0, "a\r\n"},
    };
    for (const Case &c : cases) EXPECT_EQ(Indent(c.text, c.levels), c.expected) << c.text.toStdString();
}

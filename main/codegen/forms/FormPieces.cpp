// The fixed and table-dependent code pieces the forms are assembled from: form and grid print,
// the spreadsheet export, and the grid row refresh after an edit or an addition.
#include "main/codegen/forms/FrmText.h"
#include "main/codegen/forms/VbForms.h"
#include "main/codegen/routines/VbRoutines.h"
#include "main/codegen/routines/VbSelect.h"

namespace dv::codegen {

using namespace frm;

QString VBPrintScreen()
{
    // Each value at its place on the form, scaled to the printable page, after its label's
    // caption; labels are found by name (lbl + the control's name without its prefix).
    return Lines({
        "    Dim ctl As Control",
        "    Dim ctlLabel As Control",
        "    Dim strCaption As String",
        "    Dim MarginLeft, MarginRight, MarginTop, MarginBottom, PrintHeight, PrintWidth",
        "    Dim PrinterToFormRatioX As Double",
        "    Dim PrinterToFormRatioY As Double",
        "    Dim TopY As Double",
        "    Dim LeftX As Double",
        "    On Error GoTo PrintError",
        "    Screen.MousePointer = vbHourglass",
        "    GetPrinterDeviceCaps MarginLeft, MarginRight, MarginTop, MarginBottom, PrintHeight, PrintWidth",
        "    Printer.CurrentY = 600",
        "    Printer.CurrentX = 700",
        "    Printer.FontSize = 14",
        "    Printer.FontUnderline = True",
        "    Printer.FontItalic = True",
        "    Printer.Print \"Company\"",
        "    Printer.FontUnderline = False",
        "    Printer.FontItalic = False",
        "    Printer.FontSize = 9",
        "    PrinterToFormRatioX = PrintWidth / Me.ScaleWidth",
        "    PrinterToFormRatioY = (PrintHeight - Printer.CurrentY) / Me.ScaleHeight",
        "    TopY = Printer.CurrentY",
        "    For Each ctl In Me.Controls",
        "        If TypeOf ctl Is TextBox Or TypeOf ctl Is ComboBox Or TypeOf ctl Is CheckBox Then",
        "            LeftX = 700 + ctl.Left * PrinterToFormRatioX",
        "            If TypeOf ctl Is CheckBox Then",
        "                strCaption = ctl.Caption",
        "            Else",
        "                strCaption = \"\"",
        "                For Each ctlLabel In Me.Controls",
        "                    If ctlLabel.Name = \"lbl\" & Mid(ctl.Name, 4) Then strCaption = ctlLabel.Caption",
        "                Next ctlLabel",
        "            End If",
        "            Printer.CurrentY = TopY + ctl.Top * PrinterToFormRatioY",
        "            Printer.CurrentX = LeftX - 200 - Printer.TextWidth(strCaption & \":\")",
        "            Printer.Print strCaption & \":\";",
        "            Printer.CurrentX = LeftX",
        "            If TypeOf ctl Is TextBox Then",
        "                PrintTextWrappedWithLineFeeds ctl.Text, True, LeftX, Printer.CurrentY, PrintWidth - LeftX - 800, PrintHeight, False",
        "            ElseIf TypeOf ctl Is ComboBox Then",
        "                Printer.Print ctl.Text",
        "            ElseIf ctl.Value = 1 Or ctl.Value = 2 Then",
        "                Printer.Print \"X\"",
        "            Else",
        "                Printer.Print \"\"",
        "            End If",
        "        End If",
        "    Next ctl",
        "    Printer.EndDoc",
        "    Screen.MousePointer = vbDefault",
        "    Exit Sub",
        "PrintError:",
        "    Screen.MousePointer = vbDefault",
        "    MsgBox \"Error: \" & Err & \" \" & Error",
        "    Printer.EndDoc",
    });
}

QString VBPrintButton()
{
    // Automatic orientation: landscape when the columns are wider than a portrait page. The
    // orientation goes by value, whatever type the print module gives that parameter.
    return Lines({
        "    Dim ColumnStart(50)",
        "    Dim ColumnWidths(50)",
        "    Dim AccumWidth",
        "    Dim PrinterOrientationX",
        "    PrinterOrientationX = 0",
        "    If PrinterOrientationX = 0 Then",
        "        SetColumnWidths MSFlexGrid1, ColumnStart(), ColumnWidths(), AccumWidth",
        "        If AccumWidth > 8.5 * 1440 - 800 Then",
        "            Printer.Orientation = vbPRORLandscape",
        "        Else",
        "            Printer.Orientation = vbPRORPortrait",
        "        End If",
        "    End If",
        "    Printer.FontName = \"Times New Roman\"",
        "    PrintTitle Me.Caption, 0, 12",
        "    PrintGrid MSFlexGrid1, True, (PrinterOrientationX), False",
    });
}

QString VBSaveGrid()
{
    // The heading row is coloured through Cells: a letter computed from the column count would
    // run past "Z" on wide grids.
    return Lines({
        "    MSFlexGrid1.Row = 0",
        "    MSFlexGrid1.Col = 0",
        "    MSFlexGrid1.RowSel = MSFlexGrid1.Rows - 1",
        "    MSFlexGrid1.ColSel = MSFlexGrid1.Cols - 1",
        "    Clipboard.Clear",
        "    Clipboard.SetText MSFlexGrid1.Clip",
        "    Set xlApp = New Excel.Application",
        "    xlApp.Visible = True",
        "    Set xlBook = xlApp.Workbooks.Add",
        "    xlApp.Range(\"A1\").Value = Me.Caption",
        "    xlApp.Range(\"A5\").Select",
        "    xlApp.ActiveSheet.Paste",
        "    SendKeys \"%{O}\", True",
        "    SendKeys \"A\", True",
        "    SendKeys \"{Enter}\", True",
        "    xlApp.Range(xlApp.Cells(5, 1), xlApp.Cells(5, MSFlexGrid1.Cols)).Select",
        "    xlApp.Selection.Interior.ColorIndex = 36",
        "    xlApp.Selection.Interior.Pattern = xlSolid",
        "    xlApp.Range(\"A1\").Select",
        "    With xlApp.Selection.Font",
        "        .Name = \"Times New Roman\"",
        "        .Size = 16",
        "        .Bold = True",
        "        .Italic = True",
        "        .Underline = xlUnderlineStyleNone",
        "    End With",
    });
}

QString VBSelectAndFillGridRow(const TableDescription &table, const RoutineOptions &options)
{
    return VBSelectAndFillGridRow(RoutineTableOf(table, options), options);
}

QString VBSelectAndFillGridRow(const RoutineTable &t, const RoutineOptions &options)
{
    QString body = VBErrorTrapTop();
    body += Lines({"    Dim strSQL As String", "    Dim intField As Integer", "    OpenDb"});
    body += Indent(VBSelectSQLinVB(t, options, false), 1);
    body += Lines({"    gRS.Open strSQL, gDb", "    If Not gRS.EOF Then", "        For intField = 1 To gRS.Fields.Count - 1",
                   "            MSFlexGrid1.TextMatrix(MSFlexGrid1.Row, intField) = \"\" & gRS(intField)",
                   "        Next intField", "    End If"});
    body += VBErrorTrapBottomWithCloseRSandCloseDb();
    return Procedure(QStringLiteral("Sub UpdateGridRow()"), body);
}

QString VBSelectAndAddGridRow(const TableDescription &table, const RoutineOptions &options)
{
    return VBSelectAndAddGridRow(RoutineTableOf(table, options), options);
}

QString VBSelectAndAddGridRow(const RoutineTable &t, const RoutineOptions &options)
{
    QString body = VBErrorTrapTop();
    body += Lines({"    Dim strSQL As String", "    Dim intField As Integer", "    OpenDb"});
    addLine(body, QStringLiteral("    strSQL = \"SELECT MAX(%1) FROM %2 \"").arg(t.IDq, t.T));
    body += Lines({"    gRS.Open strSQL, gDb"});
    addLine(body, QStringLiteral("    mlng%1 = gRS(0)").arg(t.IDv));
    body += Lines({"    gRS.Close", "    Set gRS = Nothing"});
    body += Indent(VBSelectSQLinVB(t, options, false), 1);
    body += Lines({
        "    gRS.Open strSQL, gDb",
        "    If Not gRS.EOF Then",
        "        MSFlexGrid1.Rows = MSFlexGrid1.Rows + 1",
        "        For intField = 0 To gRS.Fields.Count - 1",
        "            MSFlexGrid1.TextMatrix(MSFlexGrid1.Rows - 1, intField) = \"\" & gRS(intField)",
        "        Next intField",
        "        If MSFlexGrid1.Rows - (MSFlexGrid1.Height / MSFlexGrid1.RowHeight(0)) + 3 > 0 Then",
        "            MSFlexGrid1.TopRow = MSFlexGrid1.Rows - (MSFlexGrid1.Height / MSFlexGrid1.RowHeight(0)) + 3",
        "        ElseIf MSFlexGrid1.Rows > 1 Then",
        "            MSFlexGrid1.TopRow = 1",
        "        End If",
        "    End If",
    });
    body += VBErrorTrapBottomWithCloseRSandCloseDb();
    return Procedure(QStringLiteral("Sub AddGridRow()"), body);
}

} // namespace dv::codegen

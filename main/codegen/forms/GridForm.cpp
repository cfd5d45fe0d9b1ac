// The grid form frm{Tid}: the table's rows in an MSFlexGrid with Add / Delete / Select / (Save) /
// Print / Close, and the code that fills, sorts, edits and deletes through the other two forms.
#include "main/codegen/forms/FrmText.h"
#include "main/codegen/forms/VbForms.h"
#include "main/codegen/routines/VbRoutines.h"
#include "main/codegen/routines/VbSelect.h"
#include "main/store/Module1.h"

namespace dv::codegen {

using namespace frm;

namespace {

int gridWidth(const ControlWidths &widths)
{
    int sum = 0;
    for (int w : widths.textBoxWidths) sum += w;
    return qBound(4720, sum, 13885);
}

QString header(const QString &name, const QString &caption, int clientWidth)
{
    QString out = FormHead(name);
    addLine(out, FormProperty(QStringLiteral("Caption"), Quoted(caption)));
    addLine(out, FormProperty(QStringLiteral("ClientHeight"), QStringLiteral("8385")));
    addLine(out, FormProperty(QStringLiteral("ClientLeft"), QStringLiteral("165")));
    addLine(out, FormProperty(QStringLiteral("ClientTop"), QStringLiteral("855")));
    addLine(out, FormProperty(QStringLiteral("ClientWidth"), QString::number(clientWidth)));
    addLine(out, FormProperty(QStringLiteral("Icon"), QStringLiteral("\"frmMain.frx\":0000")));
    addLine(out, FormProperty(QStringLiteral("ScaleHeight"), QStringLiteral("8385")));
    addLine(out, FormProperty(QStringLiteral("ScaleWidth"), QStringLiteral("14280")));
    addLine(out, FormProperty(QStringLiteral("StartUpPosition"), QStringLiteral("3")));
    return out;
}

QString grid(int width)
{
    QString out;
    addLine(out, QStringLiteral("   Begin MSFlexGridLib.MSFlexGrid MSFlexGrid1"));
    addLine(out, Property(QStringLiteral("Height"), 6555));
    addLine(out, Property(QStringLiteral("Left"), 500));
    addLine(out, Property(QStringLiteral("TabIndex"), 26));
    addLine(out, Property(QStringLiteral("Top"), 780));
    addLine(out, Property(QStringLiteral("Width"), width));
    out += Lines({"      _ExtentX        =   23945", "      _ExtentY        =   11562", "      _Version        =   393216"});
    addLine(out, Property(QStringLiteral("FixedCols"), 0));
    addLine(out, Property(QStringLiteral("AllowUserResizing"), 1));
    out += Lines({"      Rows            =   1", "      FixedRows       =   1", "      Redraw       =     -1"});
    EndControl(out);
    return out;
}

QString loadBody()
{
    QString out = VBErrorTrapTop();
    out += Lines({"    CenterForm Me", "    FillGrid", "    If MSFlexGrid1.Rows = 1 Then", "        cmdAdd_Click",
                  "    End If"});
    out += VBErrorTrapBottom();
    return out;
}

QString deleteBody(const RoutineTable &t, const RoutineOptions &options)
{
    QString out = VBErrorTrapTop();
    out += Lines({"    Dim lngRow As Long", "    If MSFlexGrid1.Row = 0 Or MSFlexGrid1.Rows = 1 Then", "        Exit Sub",
                  "    End If"});
    addLine(out, QStringLiteral("    mlng%1 = MSFlexGrid1.TextMatrix(MSFlexGrid1.Row, 0)").arg(t.IDv));
    out += Indent(VBDelete(t, options), 1);
    // The row now at the deleted one's place (the new last row when the last was deleted).
    out += Lines({"    If MSFlexGrid1.Rows = 2 Then", "        MSFlexGrid1.Rows = 1", "    Else",
                  "        lngRow = MSFlexGrid1.Row", "        MSFlexGrid1.RemoveItem lngRow",
                  "        If lngRow > MSFlexGrid1.Rows - 1 Then lngRow = MSFlexGrid1.Rows - 1",
                  "        MSFlexGrid1.SetFocus", "        MSFlexGrid1.Row = lngRow", "        MSFlexGrid1.Col = 0",
                  "        MSFlexGrid1.ColSel = MSFlexGrid1.Cols - 1", "    End If"});
    out += VBErrorTrapBottomWithCloseDb();
    return out;
}

QString twoLines(const QString &a, const QString &b)
{
    QString out;
    addLine(out, a);
    addLine(out, b);
    return out;
}

QString dblClickBody(const RoutineTable &t)
{
    QString out = Lines({"    If MSFlexGrid1.Rows = 1 Or MSFlexGrid1.Row = 0 Then", "        Exit Sub", "    End If",
                         "    gAddMode = False"});
    addLine(out, QStringLiteral("    mlng%1 = MSFlexGrid1.TextMatrix(MSFlexGrid1.Row, 0)").arg(t.IDv));
    addLine(out, QStringLiteral("    frmEdit%1.Show vbModal").arg(t.Tid));
    return out;
}

// A click on the heading row sorts by the clicked column, ascending and descending in turn.
QString mouseDownBody()
{
    return Lines({"    Static blnDescending As Boolean", "    gLeftColX = MSFlexGrid1.LeftCol",
                  "    If MSFlexGrid1.MouseRow <= 1 Then", "        If Y <= 225 Then",
                  "            MSFlexGrid1.Col = MSFlexGrid1.MouseCol", "            MSFlexGrid1.ColSel = MSFlexGrid1.MouseCol",
                  "            If blnDescending Then", "                MSFlexGrid1.Sort = flexSortGenericDescending",
                  "            Else", "                MSFlexGrid1.Sort = flexSortGenericAscending", "            End If",
                  "            blnDescending = Not blnDescending", "        End If", "    End If"});
}

// Whole-row selection, keeping the horizontal scroll position; changing the selection here raises
// SelChange again, which the static flag lets pass.
QString selectRowBody(bool guarded)
{
    QString out;
    if (guarded) out += Lines({"    Static blnBusy As Boolean", "    If blnBusy Then Exit Sub", "    blnBusy = True"});
    out += Lines({"    If MSFlexGrid1.Rows > 1 Then", "        MSFlexGrid1.Col = 0",
                  "        MSFlexGrid1.ColSel = MSFlexGrid1.Cols - 1", "        MSFlexGrid1.LeftCol = gLeftColX",
                  "    End If"});
    if (guarded) addLine(out, QStringLiteral("    blnBusy = False"));
    return out;
}

QString resizeBody()
{
    return Lines({"    cMinHeight = 4000", "    cMinWidth = 6500", "    If Me.WindowState <> vbMinimized Then",
                  "        If Me.Width < cMinWidth Then Me.Width = cMinWidth",
                  "        If Me.Height < cMinHeight Then Me.Height = cMinHeight",
                  "        MSFlexGrid1.Width = Me.ScaleWidth - 2 * MSFlexGrid1.Left",
                  "        MSFlexGrid1.Height = Me.ScaleHeight - 1.5 * MSFlexGrid1.Top", "    End If"});
}

} // namespace

QString VBGridForm(const TableDescription &table, const ControlWidths &widths, const FormOptions &options)
{
    const RoutineTable t = RoutineTableOf(table, options.routine);
    const QString name = QStringLiteral("frm") + t.Tid;
    const int width = gridWidth(widths);

    QString out = header(name, PutSpacesInLabels(t.Tbare), width + 1000);
    struct Button {
        const char *name, *caption;
        int tabIndex;
    };
    QList<Button> buttons = {{"cmdAdd", "&Add", 1}, {"cmdDelete", "&Delete", 2}, {"cmdSelect", "&Select", 2}};
    if (options.excelPresent) buttons.append({"cmdSave", "&Save", 2});
    buttons.append({{"cmdPrintGrid", "&Print", 1}, {"cmdClose", "&Close", 2}});
    int left = 500;
    for (const Button &b : buttons) {
        CommandButton(out, QString::fromLatin1(b.name), QString::fromLatin1(b.caption), 375, left, b.tabIndex, 240,
                      1000);
        left += 1240;
    }
    out += grid(width);
    out += FormTail(name);

    QString declaration;
    addLine(declaration, QStringLiteral("Public mlng%1 as Double").arg(t.IDv));
    const QString mouseArgs = QStringLiteral("(Button As Integer, Shift As Integer, X As Single, Y As Single)");
    QStringList procedures = {
        declaration,
        Procedure(QStringLiteral("Private Sub Form_Load()"), loadBody()),
        Procedure(QStringLiteral("Sub ClearGrid()"),
                  Lines({"    Dim lngRow As Long", "    Dim lngCol As Long", "    For lngRow = 1 To MSFlexGrid1.Rows - 1",
                         "        For lngCol = 0 To MSFlexGrid1.Cols - 1",
                         "            MSFlexGrid1.TextMatrix(lngRow, lngCol) = \"\"", "        Next lngCol",
                         "    Next lngRow"})),
        Procedure(QStringLiteral("Private Sub cmdAdd_Click()"),
                  twoLines(QStringLiteral("    gAddMode = True"), QStringLiteral("    frmEdit%1.Show vbModal").arg(t.Tid))),
        Procedure(QStringLiteral("Private Sub cmdDelete_Click()"), deleteBody(t, options.routine)),
        Procedure(QStringLiteral("Private Sub cmdSelect_Click()"),
                  QStringLiteral("    frmSelect%1.Show vbModal").arg(t.Tid) + kCrLf),
        Procedure(QStringLiteral("Private Sub cmdPrintGrid_Click()"), VBPrintButton()),
        Procedure(QStringLiteral("Private Sub cmdClose_Click()"),
                  twoLines(QStringLiteral("    Unload Me"), QStringLiteral("    Set %1 = Nothing").arg(name))),
        Procedure(QStringLiteral("Private Sub MSFlexGrid1_DblClick()"), dblClickBody(t)),
        Procedure(QStringLiteral("Private Sub MSFlexGrid1_KeyDown(KeyCode As Integer, Shift As Integer)"),
                  Lines({"    If KeyCode = vbKeyDelete Then", "        cmdDelete_Click", "    End If"})),
        Procedure(QStringLiteral("Private Sub MSFlexGrid1_MouseDown") + mouseArgs, mouseDownBody()),
        Procedure(QStringLiteral("Private Sub MSFlexGrid1_MouseUp") + mouseArgs, selectRowBody(false)),
        Procedure(QStringLiteral("Private Sub MSFlexGrid1_SelChange()"), selectRowBody(true)),
        Procedure(QStringLiteral("Private Sub Form_Resize()"), resizeBody()),
        VBFillGrid(t, options.routine),
        VBSelectAndFillGridRow(t, options.routine),
        VBSelectAndAddGridRow(t, options.routine),
    };
    if (options.excelPresent) procedures << Procedure(QStringLiteral("Private Sub cmdSave_Click()"), VBSaveGrid());
    out += JoinProcedures(procedures);
    return out;
}

} // namespace dv::codegen

// The VB6 load checker on small samples, each broken in one way (and a few that must pass).
#include "VbLoadCheck.h"

#include <QStringList>
#include <gtest/gtest.h>

using vbcheck::CheckVbText;
using vbcheck::VbFileKind;

namespace {

// Joins with CRLF and ends with one, as VB's files do.
QString crlf(const QStringList &lines) { return lines.join("\r\n") + "\r\n"; }

// A form with a text box, a label, a button and the given code.
QString form(const QStringList &controls, const QStringList &code)
{
    QStringList lines = {"Version 5.00", "Begin VB.Form frmTest", "   Caption         =   \"Test\""};
    lines += controls;
    lines += {"End", "Attribute VB_Name = \"frmTest\"", "Attribute VB_Exposed = False"};
    lines += code;
    return crlf(lines);
}

// A text box, a label and a button, each a block of its own.
const QStringList kControls = {"   Begin VB.TextBox txtName ", "      Left            = 100", "   End",
                               "   Begin VB.Label lblName ", "      Caption         =   \"Name\"", "   End",
                               "   Begin VB.CommandButton cmdOK ", "   End"};

// The default head is the Click handler of cmdOK, a control kControls has.
QStringList sub(const QStringList &body, const QString &head = "Private Sub cmdOK_Click()")
{
    return QStringList{head} + body + QStringList{"End Sub"};
}

// One sample: how to read it, its text, and the rule and line of the first violation expected.
struct Case {
    const char *what;
    VbFileKind kind;
    QString text;
    const char *rule;   // "" : no violation at all
    int line;           // line of the first violation (when rule is set)
};

} // namespace

TEST(VbLoadCheck, FindsWhatVb6Refuses)
{
    // The fixed part, four blanks, txtName.Text = and the two quotes, is 21 characters, so the
    // line is exactly 1023 long; one x more makes 1024.
    const QString longLine = "    txtName.Text = \"" + QString(1023 - 21, 'x') + "\"";
    const Case cases[] = {
        {"a sound form", VbFileKind::Form,
         form(kControls, sub({"    If txtName.Text = \"\" Then", "        Exit Sub", "    ElseIf lblName.Caption = \"\" Then",
                              "        lblName.Caption = \"End If: For\"  ' End If", "    Else",
                              "        For i = 1 To 2: Next i", "    End If",
                              "    With txtName", "        .Text = \"\"", "    End With", "    Select Case 1", "    Case 1",
                              "    End Select", "    Do Until True", "    Loop", "    If True Then Exit Sub Else Exit Sub",
                              "    txtName.Text = \"a\" & _", "        \"b\"", "ErrorTrap:", "    Resume 0"})),
         "", 0},
        {"a control array", VbFileKind::Form,
         form({"   Begin VB.Label lblX ", "      Index           =   0", "   End", "   Begin VB.Label lblX ",
               "      Index           =   1", "   End"}, {}),
         "", 0},
        {"two controls of one name", VbFileKind::Form,
         form(kControls + QStringList{"   Begin VB.ComboBox TXTNAME ", "   End"}, {}), "duplicate-control", 12},
        {"a control array index used twice", VbFileKind::Form,
         form({"   Begin VB.Label lblX ", "      Index           =   3", "   End", "   Begin VB.Label lblX ",
               "      Index           =   3", "   End"}, {}),
         "duplicate-control", 7},
        {"a name with a sign", VbFileKind::Form, form({"   Begin VB.TextBox txtQty# ", "   End"}, {}), "control-name", 4},
        {"a name starting with a digit", VbFileKind::Form, form({"   Begin VB.TextBox 1txt ", "   End"}, {}), "control-name", 4},
        {"a name of 41 characters", VbFileKind::Form,
         form({"   Begin VB.TextBox txt" + QString(38, 'a') + " ", "   End"}, {}), "control-name", 4},
        {"a name of 40 characters", VbFileKind::Form, form({"   Begin VB.TextBox txt" + QString(37, 'a') + " ", "   End"}, {}), "", 0},
        {"a Begin never closed", VbFileKind::Form,
         crlf({"Version 5.00", "Begin VB.Form frmTest", "   Begin VB.TextBox txtName ", "End"}), "begin-end", 2},
        {"a line of 1024 characters", VbFileKind::Form, form(kControls, sub({longLine + "x"})), "line-length", 16},
        {"a line of 1023 characters", VbFileKind::Form, form(kControls, sub({longLine})), "", 0},
        {"a procedure twice", VbFileKind::Form, form(kControls, sub({}) + sub({}, "Private Sub CMDOK_Click()")),
         "duplicate-procedure", 17},
        {"a control the form lacks", VbFileKind::Form, form(kControls, sub({"    txtMissing.Text = \"\""})),
         "missing-control", 16},
        {"an event of a control the form lacks", VbFileKind::Form, form(kControls, sub({}, "Private Sub cmdGone_Click()")),
         "missing-control", 15},
        {"If without End If", VbFileKind::Form, form(kControls, sub({"    If True Then", "    x = 1"})), "block", 16},
        {"End If without If", VbFileKind::Form, form(kControls, sub({"    End If"})), "block", 16},
        {"Else outside If", VbFileKind::Form, form(kControls, sub({"    Else"})), "block", 16},
        {"For without Next", VbFileKind::Form, form(kControls, sub({"    For i = 1 To 2"})), "block", 16},
        {"Next without For", VbFileKind::Form, form(kControls, sub({"    Next i"})), "block", 16},
        {"With without End With", VbFileKind::Form, form(kControls, sub({"    With txtName"})), "block", 16},
        {"Select without End Select", VbFileKind::Form, form(kControls, sub({"    Select Case 1"})), "block", 16},
        {"Case outside Select", VbFileKind::Form, form(kControls, sub({"    Case 1"})), "block", 16},
        {"Do without Loop", VbFileKind::Form, form(kControls, sub({"    Do Until True"})), "block", 16},
        {"Sub without End Sub", VbFileKind::Form, form(kControls, {"Private Sub cmdOK_Click()", "    x = 1"}), "block", 15},
        {"End Sub without Sub", VbFileKind::Module, crlf({"Attribute VB_Name = \"basX\"", "End Sub"}), "block", 2},
        {"a statement outside a procedure", VbFileKind::Module, crlf({"Attribute VB_Name = \"basX\"", "x = 1"}), "block", 2},
        {"a sound module", VbFileKind::Module,
         crlf({"    Attribute VB_Name = basModule1", "    Global gAddMode As Boolean",
               "Public Declare Function X Lib \"y\" (ByVal a As Long) As Long", "Private Type T", "    a As Long",
               "End Type", "Function  GetColorID(strDescFieldValue)", "    GetColorID = 1", "End Function",
               "Property Get P()", "End Property", "Property Let P(v)", "End Property"}),
         "", 0},
        {"a name glued to a string literal", VbFileKind::Form,
         form(kControls, sub({"    strSQL = \"SELECT \"Order Details\"ID \""})), "literal", 16},
        {"a quote left undoubled in a field read", VbFileKind::Form,
         form(kControls, sub({"    txtName.Text = \"\" & gRS(\"say\"hi\")"})), "literal", 16},
        {"an apostrophe inside a variable", VbFileKind::Form, form(kControls, sub({"    mlngo'brienID = 1"})), "literal", 16},
        {"doubled quotes and a string the line's end closes", VbFileKind::Form,
         form(kControls, sub({"    x = \"say \"\"hi\"\"\" & \"\"", "    strSQL = \"SELECT a FROM t", "    y = 1 ' note"})), "", 0},
        {"a declared variable with a blank", VbFileKind::Module,
         crlf({"Attribute VB_Name = \"basX\"", "Public mlngOrder DetailsID as Double"}), "declaration", 2},
        {"a declared variable with a hyphen", VbFileKind::Module,
         crlf({"Attribute VB_Name = \"basX\"", "Dim a As Long, mlngmy-tableID as Double"}), "declaration", 2},
        {"sound declarations", VbFileKind::Module,
         crlf({"Attribute VB_Name = \"basX\"", "Public gRS As New Recordset", "Public garrX() ", "Dim a(50) As Single, b",
               "Global xlApp As Excel.Application", "Dim s As String * 10"}), "", 0},
        {"a function twice in a module", VbFileKind::Module,
         crlf({"Function F()", "End Function", "Public Function f()", "End Function"}), "duplicate-procedure", 3},
        {"a form listed twice", VbFileKind::Project,
         crlf({"Type=Exe", "Form=frmMain.frm", "Form=frmMain.frm", "", "[MS Transaction Server]", "AutoRefresh=1"}),
         "project", 3},
        {"an invalid module name", VbFileKind::Project, crlf({"Type=Exe", "Module=bas Module1;basModule1.bas"}), "project", 2},
        {"a sound project", VbFileKind::Project,
         crlf({"Type=Exe", "Module=basModule1;basModule1.bas", "Form=frmMain.frm", "Title=\"P\""}), "", 0},
    };
    for (const Case &c : cases) {
        const QList<vbcheck::Violation> found = CheckVbText(c.kind, c.text);
        // An empty rule marks a case that must pass with no violation at all.
        if (QString::fromLatin1(c.rule).isEmpty()) {
            EXPECT_TRUE(found.isEmpty()) << c.what << ":\n" << vbcheck::Describe(found);
            continue;
        }
        // The checks below read the first violation, so the test stops here if there is none.
        ASSERT_FALSE(found.isEmpty()) << c.what << ": nothing found";
        // Only the first violation is compared, its rule and its line; any others show only in the
        // message.
        EXPECT_EQ(found.first().rule.toStdString(), c.rule) << c.what << ":\n" << vbcheck::Describe(found);
        EXPECT_EQ(found.first().line, c.line) << c.what << ":\n" << vbcheck::Describe(found);
    }
}

TEST(VbLoadCheck, KindFollowsTheFileName)
{
    // The same sub twice, and no form block.
    const QString code = crlf({"Sub A()", "End Sub", "Sub A()", "End Sub"});
    // A .bas file is read as a module, where the repeated procedure is the one violation.
    EXPECT_EQ(vbcheck::CheckVbFile("basX.bas", code).size(), 1);
    // A .vbp file is read as a project, where the form listed twice is the one violation.
    EXPECT_EQ(vbcheck::CheckVbFile("x.vbp", "Type=Exe\r\nForm=a.frm\r\nForm=a.frm\r\n").size(), 1);
    // The upper-case extension still makes a form, and a form without its Begin VB.Form block
    // reports begin-end first.
    EXPECT_EQ(vbcheck::CheckVbFile("frmX.FRM", code).first().rule, "begin-end") << "a form needs its form block";
}

// The query form frmSelect{Tid}: the field controls as on the edit form, OK / Cancel / Print /
// Clear and the AND / OR options; its code builds the grid form's filter and remembers what was
// entered for the next opening in the run.
#include "main/codegen/forms/FieldForm.h"
#include "main/codegen/forms/FrmText.h"
#include "main/codegen/forms/VbForms.h"
#include "main/codegen/routines/VbQuery.h"
#include "main/codegen/routines/VbRoutines.h"
#include "main/store/Module1.h"

namespace dv::codegen {

using namespace frm;

namespace {

QString remembered(const RoutineTable &t, int index)
{
    return QStringLiteral("garr%1QueryFormFieldValues(%2)").arg(t.Tid).arg(index);
}

QString property(const RoutineColumn &c)
{
    return c.isTextBox() ? QStringLiteral(".Text") : c.isCheckBox() ? QStringLiteral(".Value") : QStringLiteral(".ListIndex");
}

QString clearedValue(const RoutineColumn &c)
{
    return c.isTextBox() ? QStringLiteral("\"\"") : c.isCheckBox() ? QStringLiteral("0") : QStringLiteral("-1");
}

// The controls' empty values, into the controls (toControls) or into the remembered values.
QString clearLines(const RoutineTable &t, bool toControls, const QString &indent)
{
    QString out;
    const QList<RoutineColumn> controls = FormControls(t);
    for (int i = 0; i < controls.size(); ++i) {
        const RoutineColumn &c = controls.at(i);
        addLine(out, indent + (toControls ? c.control() + property(c) : remembered(t, i)) + QStringLiteral(" = ") +
                         clearedValue(c));
    }
    return out;
}

QString loadBody(const RoutineTable &t)
{
    QString out;
    addLine(out, QStringLiteral("    Screen.MousePointer = vbHourglass"));
    out += VBErrorTrapTop();
    out += Lines({"    Dim strSQL As String", "    CenterForm Me", "    OpenDb"});
    for (const RoutineColumn &c : t.columns)
        if (c.shown && c.isComboBox() && c.lookup) out += VBFillComboBox(c.control(), c);
    const QList<RoutineColumn> controls = FormControls(t);
    // The first opening in a run starts from empty values, so that restoring them selects nothing.
    addLine(out, QStringLiteral("    If gbln%1QueryIsSet = False Then").arg(t.Tid));
    addLine(out, QStringLiteral("        ReDim garr%1QueryFormFieldValues(%2)").arg(t.Tid).arg(controls.size()));
    out += clearLines(t, false, QStringLiteral("        "));
    addLine(out, QStringLiteral("        gbln%1QueryIsSet = True").arg(t.Tid));
    addLine(out, QStringLiteral("    End If"));
    for (int i = 0; i < controls.size(); ++i) {
        const RoutineColumn &c = controls.at(i);
        const QString value = c.isTextBox() ? remembered(t, i) : QStringLiteral("Val(%1)").arg(remembered(t, i));
        addLine(out, QStringLiteral("    ") + c.control() + property(c) + QStringLiteral(" = ") + value);
    }
    addLine(out, QStringLiteral("    If gbln%1OR = True Then").arg(t.Tid));
    addLine(out, QStringLiteral("        optOR.Value = True"));
    addLine(out, QStringLiteral("    End If"));
    out += VBErrorTrapBottomWithCloseDb();
    addLine(out, QStringLiteral("    Screen.MousePointer = vbDefault"));
    return out;
}

void optionButton(QString &out, const QString &name, const QString &caption, double left, int tabIndex, int top,
                  bool preset)
{
    BeginControl(out, QStringLiteral("OptionButton"), name);
    addLine(out, Property(QStringLiteral("Caption"), Quoted(caption)));
    addLine(out, Property(QStringLiteral("Height"), 255));
    addLine(out, Property(QStringLiteral("Left"), left));
    addLine(out, Property(QStringLiteral("TabIndex"), tabIndex));
    addLine(out, Property(QStringLiteral("Top"), top));
    if (preset) addLine(out, QStringLiteral("      Value           =   -1  'True"));
    addLine(out, Property(QStringLiteral("Width"), 735));
    EndControl(out);
}

} // namespace

QString VBQueryForm(const TableDescription &table, const ControlWidths &widths, const FormOptions &options)
{
    const RoutineTable t = RoutineTableOf(table, options.routine);
    const QString name = QStringLiteral("frmSelect") + t.Tid;
    const FieldForm fields = LayOutFieldForm(table, t, widths, options, true);

    QString out = FieldFormTop(name, t, fields);
    // Four buttons; the options right of the fourth.
    const double firstLeft = FieldFormButtons(
        out, fields, {{"cmdOK", "&OK"}, {"cmdCancel", "&Cancel"}, {"cmdPrint", "&Print"}, {"cmdClear", "Clear"}});
    const double optionLeft = firstLeft + 3 * kButtonStep + 1335;
    optionButton(out, QStringLiteral("optAND"), QStringLiteral("AND"), optionLeft, 29, fields.buttonTop, true);
    optionButton(out, QStringLiteral("optOR"), QStringLiteral("OR"), optionLeft, 30, fields.buttonTop + 285, false);
    out += FormTail(name);

    QString ok = VBErrorTrapTop();
    ok += VBQuery(t, options.routine);
    ok += VBErrorTrapBottom();
    QString cancel;
    addLine(cancel, QStringLiteral("    Unload Me"));
    addLine(cancel, QStringLiteral("    Set %1 = Nothing").arg(name));
    out += JoinProcedures({
        Procedure(QStringLiteral("Private Sub Form_Load()"), loadBody(t)),
        Procedure(QStringLiteral("Private Sub Form_Activate()"), FocusLines(t, table)),
        Procedure(QStringLiteral("Private Sub cmdOK_Click()"), ok),
        Procedure(QStringLiteral("Private Sub cmdCancel_Click()"), cancel),
        Procedure(QStringLiteral("Private Sub cmdPrint_Click()"), VBPrintScreen()),
        Procedure(QStringLiteral("Private Sub cmdClear_Click()"),
                  clearLines(t, true, QStringLiteral("    ")) + clearLines(t, false, QStringLiteral("    "))),
    });
    return out;
}

} // namespace dv::codegen

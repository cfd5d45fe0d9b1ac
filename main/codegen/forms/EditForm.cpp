// The edit form frmEdit{Tid}: the field controls, OK / Cancel / Print, and the code that loads
// the grid form's record, checks the lookups and inserts or updates the row.
#include "main/codegen/forms/FieldForm.h"
#include "main/codegen/forms/FrmText.h"
#include "main/codegen/forms/VbForms.h"
#include "main/codegen/routines/VbRoutines.h"
#include "main/store/Module1.h"

namespace dv::codegen {

using namespace frm;

namespace {

// The OK handler: every lookup combo box must have a choice before the row is written.
QString okBody(const RoutineTable &t, const RoutineOptions &options)
{
    QString out = VBErrorTrapTop();
    addLine(out, QStringLiteral("    "));
    for (const RoutineColumn &c : t.columns) {
        if (!c.shown || !c.isComboBox() || !c.lookup) continue;
        addLine(out, QStringLiteral("    If %1.ListIndex = -1 Then").arg(c.control()));
        addLine(out, QStringLiteral("        Msgbox \"Select %1 first.\"").arg(c.LFr));
        addLine(out, QStringLiteral("        Exit Sub"));
        addLine(out, QStringLiteral("    End If"));
    }
    addLine(out, QStringLiteral("    "));
    out += VBInsertUpdate(t, options);
    return out;
}

} // namespace

QString VBEditForm(const TableDescription &table, const ControlWidths &widths, const FormOptions &options)
{
    const RoutineTable t = RoutineTableOf(table, options.routine);
    const QString name = QStringLiteral("frmEdit") + t.Tid;
    const FieldForm fields = LayOutFieldForm(table, t, widths, options, false);

    QString out = FieldFormTop(name, t, fields);
    FieldFormButtons(out, fields, {{"cmdOK", "&OK"}, {"cmdCancel", "&Cancel"}, {"cmdPrint", "&Print"}});
    out += FormTail(name);

    QString load;
    addLine(load, QStringLiteral("    Screen.MousePointer = vbHourglass"));
    load += VBSelect(t, options.routine, true);
    addLine(load, QStringLiteral("    Screen.MousePointer = vbDefault"));
    QString cancel;
    addLine(cancel, QStringLiteral("    Unload Me"));
    addLine(cancel, QStringLiteral("    Set %1 = Nothing").arg(name));
    out += JoinProcedures({
        Procedure(QStringLiteral("Private Sub Form_Load()"), load),
        Procedure(QStringLiteral("Private Sub Form_Activate()"), FocusLines(t, table)),
        Procedure(QStringLiteral("Private Sub cmdCancel_Click()"), cancel),
        Procedure(QStringLiteral("Private Sub cmdOK_Click()"), okBody(t, options.routine)),
        Procedure(QStringLiteral("Private Sub cmdPrint_Click()"), VBPrintScreen()),
    });
    return out;
}

} // namespace dv::codegen

#include "main/codegen/routines/VbQuery.h"

#include "main/codegen/routines/RoutineColumns.h"
#include "main/codegen/routines/VbRoutines.h"

namespace dv::codegen {

namespace {

const QString kAddConnector = QStringLiteral("    If strWhere <> \"\" Then strWhere = strWhere & strConnector");

// One condition: the guard, the connector, the condition lines (already indented), End If.
void addCondition(QString &out, const QString &guard, const QStringList &body)
{
    addLine(out, QStringLiteral("If %1 Then").arg(guard));
    addLine(out, kAddConnector);
    for (const QString &line : body) addLine(out, line);
    addLine(out, QStringLiteral("End If"));
}

QString append(const QString &expression) { return QStringLiteral("strWhere = strWhere & ") + expression; }

void textBoxCondition(QString &out, const RoutineColumn &c, DbKind kind)
{
    const QString txt = QStringLiteral("txt") + c.Cu;
    const QString trimmed = QStringLiteral("Trim(%1)").arg(txt);
    const bool number = c.category == QLatin1String("Number");
    const bool quoted = c.category == QLatin1String("Text") || c.category == QLatin1String("Date");
    // Numbers and Yes/No values enter the condition through Val and Str, a list of numbers
    // through NumberList: typed text cannot become SQL.
    const QString single = c.category == QLatin1String("Boolean")
                               ? append(QStringLiteral("\"a.%1 = \" & %2").arg(c.C, VBBooleanFromText(trimmed, kind)))
                           : number
                               ? append(QStringLiteral("\"a.%1 = \" & Str(Val(%2))").arg(c.C, trimmed))
                               : append(QStringLiteral("\"a.%1 Like '%\" & Pad(%2) & \"%'\"").arg(c.C, trimmed));
    if (!number && !quoted) {   // Boolean: a single value only
        addCondition(out, trimmed + QStringLiteral(" <> \"\""), {QStringLiteral("    ") + single});
        return;
    }
    const QString list = number ? append(QStringLiteral("\"a.%1 IN (\" & NumberList(%2) & \")\"").arg(c.C, trimmed))
                                : append(QStringLiteral("\"a.%1 IN (\" & PutTicksIn(Pad(%2)) & \")\"").arg(c.C, trimmed));
    addCondition(out, trimmed + QStringLiteral(" <> \"\""),
                 {QStringLiteral("    If InStr(1, %1, \",\", vbTextCompare) > 0 Then").arg(txt),
                  QStringLiteral("        ") + list, QStringLiteral("    Else"), QStringLiteral("        ") + single,
                  QStringLiteral("    End If")});
}

bool isQueryColumn(const RoutineColumn &c)
{
    // Only shown columns have a control on the query form; hidden audit columns get none.
    if (!c.shown) return false;
    if (c.isTextBox())
        return !c.lookup && (c.category == QLatin1String("Number") || c.category == QLatin1String("Boolean") ||
                             c.category == QLatin1String("Date") || c.category == QLatin1String("Text"));
    return c.isComboBox() || c.isCheckBox();
}

} // namespace

QString VBWherePrep(const TableDescription &table, const RoutineOptions &options)
{
    return VBWherePrep(RoutineTableOf(table, options), options);
}

QString VBWherePrep(const RoutineTable &t, const RoutineOptions &options)
{
    QString out;
    for (const char *line : {"If optAND.Value = -1 Then ", "    strConnector = \" AND \"", "Else optOR.Value = -1 ",
                             "    strConnector = \" OR \"", "End If"})
        addLine(out, QString::fromLatin1(line));
    for (qsizetype i = 1; i < t.columns.size(); ++i) {
        const RoutineColumn &c = t.columns.at(i);
        if (!isQueryColumn(c)) continue;
        if (c.isTextBox()) {
            textBoxCondition(out, c, options.kind);
        } else if (c.isComboBox() && c.lookup) {
            const QString cbo = QStringLiteral("cbo") + c.LFu;
            addCondition(out, cbo + QStringLiteral(".ListIndex <> -1"),
                         {QStringLiteral("    ") +
                          append(QStringLiteral("\"a.%1 = \" & %2.ItemData(%2.ListIndex)").arg(c.C, cbo))});
        } else if (c.isComboBox()) {
            const QString cbo = QStringLiteral("cbo") + c.Cu;
            addCondition(out, cbo + QStringLiteral(" <> \"\""),
                         {QStringLiteral("    ") +
                          append(QStringLiteral("\"a.%1 Like '%\" & Pad(Trim(%2)) & \"%'\"").arg(c.C, cbo))});
        } else {
            const QString chk = QStringLiteral("Trim(chk%1)").arg(c.Cu);
            addCondition(out, chk + QStringLiteral(" <> \"\""),
                         {QStringLiteral("    ") + append(QStringLiteral("\"a.%1 = \" & %2").arg(c.C, VBBooleanFromNumber(chk, options.kind)))});
        }
    }
    return out;
}

QString VBQuery(const TableDescription &table, const RoutineOptions &options)
{
    return VBQuery(RoutineTableOf(table, options), options);
}

QString VBQuery(const RoutineTable &t, const RoutineOptions &options)
{
    QString out;
    addLine(out, QStringLiteral("    OpenDb "));
    out += Indent(VBWherePrep(t, options), 1);
    addLine(out, QStringLiteral("    gstr%1Where = strWhere").arg(t.Tid));
    addLine(out, QStringLiteral("    frm%1.FillGrid").arg(t.Tid));
    addLine(out, QStringLiteral("    gbln%1OR = optOR.Value").arg(t.Tid));
    // The controls in form order, as Form_Load restores them.
    int index = 0;
    for (const RoutineColumn &c : t.columns) {
        if (!c.shown) continue;
        const QString control = c.control();
        if (control.isEmpty()) continue;
        const QString property = c.isTextBox()    ? QStringLiteral(".Text")
                                 : c.isCheckBox() ? QStringLiteral(".Value")
                                                  : QStringLiteral(".ListIndex");
        addLine(out, QStringLiteral("    garr%1QueryFormFieldValues(%2) = %3%4").arg(t.Tid).arg(index++).arg(control, property));
    }
    addLine(out, QStringLiteral("    Unload Me    "));
    addLine(out, QStringLiteral("    Set frmSelect%1 = Nothing").arg(t.Tid));
    return out;
}

} // namespace dv::codegen

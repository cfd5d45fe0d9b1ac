#include "main/codegen/routines/VbSelect.h"

#include "main/codegen/routines/RoutineColumns.h"
#include "main/codegen/routines/VbRoutines.h"

namespace dv::codegen {

namespace {

// Generated selects read as many rows as the kind's row says, all when it knows no limit.
RowLimitWords limitOf(DbKind kind)
{
    return RowLimitWordsOf(kind, RowLimitUse::GeneratedSelect, RulesOf(kind).generatedSelectRows);
}

struct SelectStatement {
    QString body;         // select, from and where lines
    QString limitLine;    // the row limit, "" for none
    bool hasWhere = false;
};

QString more(const QString &text) { return QStringLiteral("strSQL = strSQL & \"") + text + QStringLiteral(" \""); }

SelectStatement buildSelect(const RoutineTable &t, const RoutineOptions &options, bool allRecords)
{
    const RowLimitWords limit = limitOf(options.kind);
    SelectStatement s;
    int lookupsLeft = 0;
    for (const RoutineColumn &c : t.columns) lookupsLeft += c.lookup ? 1 : 0;

    QString from = t.T + QStringLiteral(" a");
    QString items, joins;
    QStringList joinLines;
    bool firstSelectLine = true;
    const auto writeItems = [&] {
        if (!firstSelectLine) {
            addLine(s.body, more(items));
        } else if (!limit.head.isEmpty()) {
            addLine(s.body, QStringLiteral("strSQL = \"SELECT ") + limit.head + QLatin1Char(' ') + items +
                                QStringLiteral(" \""));
        } else if (!limit.before.isEmpty()) {
            addLine(s.body, QStringLiteral("strSQL = \"") + limit.before + QStringLiteral(" \""));
            addLine(s.body, more(QStringLiteral("SELECT ") + items));
        } else {
            addLine(s.body, QStringLiteral("strSQL = \"SELECT ") + items + QStringLiteral(" \""));
        }
        firstSelectLine = false;
        items.clear();
    };
    QChar alias = QLatin1Char('b');
    for (qsizetype i = 0; i < t.columns.size(); ++i) {
        const RoutineColumn &c = t.columns.at(i);
        items += QStringLiteral("a.") + c.C;
        if (c.lookup) {
            items += QStringLiteral(", ") + alias + QLatin1Char('.') + c.LF;
            from += QStringLiteral(", ") + c.LT + QLatin1Char(' ') + alias;
            joins += QStringLiteral("a.") + c.C + QStringLiteral(" = ") + alias + QLatin1Char('.') + c.C;
            if (--lookupsLeft > 0) joins += QStringLiteral(" AND ");
            if (joins.size() > 60) {
                joinLines << joins;
                joins.clear();
            }
            alias = QChar(alias.unicode() + 1);
        }
        if (i + 1 < t.columns.size()) items += QStringLiteral(", ");
        if (items.size() > 60) writeItems();
    }
    if (!items.isEmpty() || firstSelectLine) writeItems();
    if (!joins.isEmpty()) joinLines << joins;

    addLine(s.body, more(QStringLiteral("FROM ") + from));
    if (allRecords) {
        for (qsizetype i = 0; i < joinLines.size(); ++i)
            addLine(s.body, more((i == 0 ? QStringLiteral("WHERE ") : QString()) + joinLines.at(i)));
    } else {
        const QString where = QStringLiteral("strSQL = strSQL & \"WHERE %1 = \" & frm%2.mlng%3 & ").arg(t.IDq, t.Tid, t.IDv);
        addLine(s.body, where + (joinLines.isEmpty() ? QStringLiteral("\" \"") : QStringLiteral("\" AND \"")));
        for (const QString &j : joinLines) addLine(s.body, more(j));
    }
    s.hasWhere = !allRecords || !joinLines.isEmpty();
    if (!limit.condition.isEmpty())
        // Without a WHERE clause the row limit has to open one; "AND" there would be rejected.
        s.limitLine = QStringLiteral("strSQL = strSQL & \"") + (s.hasWhere ? QStringLiteral("AND ") : QStringLiteral("WHERE ")) +
                      limit.condition + QLatin1Char('"');
    else if (!limit.tail.isEmpty())
        s.limitLine = QStringLiteral("strSQL = strSQL & \"") + limit.tail + QLatin1Char('"');
    return s;
}

QString linesOf(std::initializer_list<const char *> list)
{
    QString out;
    for (const char *l : list) addLine(out, QString::fromLatin1(l));
    return out;
}

// The query form's filter gstr{Tid}Where, added before the row limit so that LIMIT stays last.
QString filterLines(const QString &Tid)
{
    const QString var = QStringLiteral("gstr") + Tid + QStringLiteral("Where");
    QString out;
    addLine(out, QStringLiteral("    If ") + var + QStringLiteral(" <> \"\" Then"));
    addLine(out, QStringLiteral("        If InStr(1, strSQL, \" WHERE \", vbTextCompare) > 0 Then"));
    addLine(out, QStringLiteral("            strSQL = strSQL & \" AND (\" & ") + var + QStringLiteral(" & \") \""));
    addLine(out, QStringLiteral("        Else"));
    addLine(out, QStringLiteral("            strSQL = strSQL & \" WHERE \" & ") + var + QStringLiteral(" & \" \""));
    addLine(out, QStringLiteral("        End If"));
    addLine(out, QStringLiteral("    End If"));
    return out;
}

// A limit written as a condition, without joins: whether it continues or opens the WHERE clause
// depends on the filter, known only when the generated program runs.
QString conditionLimitAfterFilter(const QString &condition)
{
    QString out;
    addLine(out, QStringLiteral("    If InStr(1, strSQL, \" WHERE \", vbTextCompare) > 0 Then"));
    addLine(out, QStringLiteral("        strSQL = strSQL & \"AND ") + condition + QLatin1Char('"'));
    addLine(out, QStringLiteral("    Else"));
    addLine(out, QStringLiteral("        strSQL = strSQL & \"WHERE ") + condition + QLatin1Char('"'));
    addLine(out, QStringLiteral("    End If"));
    return out;
}

// Headings, one grid row per record, and the measured column widths.
QString fillGridRows()
{
    return linesOf({
        "    If Not gRS.EOF Then",
        "        NumOfCols = gRS.Fields.Count",
        "        MSFlexGrid1.Cols = NumOfCols",
        "        For CountStart = 0 To NumOfCols - 1",
        "            If gRS.Fields(CountStart).Name = \"\" Then",
        "                If InStr(1, strSQL, \"COUNT(\", vbTextCompare) > 0 Then",
        "                    MSFlexGrid1.TextMatrix(0, CountStart) = Mid(strSQL, InStr(1, strSQL, \"COUNT(\", vbTextCompare), "
        "InStr(InStr(1, strSQL, \"COUNT(\", vbTextCompare), strSQL, \")\") - InStr(1, strSQL, \"COUNT(\", vbTextCompare) + 1)",
        "                End If",
        "            ElseIf gRS.Fields(CountStart).Name Like \"Expr100*\" Then",
        "                MSFlexGrid1.TextMatrix(0, CountStart) = \"Count\"",
        "            Else",
        "                MSFlexGrid1.TextMatrix(0, CountStart) = PutSpacesInLabels(gRS.Fields(CountStart).Name)",
        "            End If",
        "        Next CountStart",
        "        Do Until gRS.EOF",
        "            MSFlexGrid1.Rows = MSFlexGrid1.Rows + 1",
        "            On Error Resume Next",
        "            For CountStart = 0 To NumOfCols - 1",
        "                MSFlexGrid1.TextMatrix(MSFlexGrid1.Rows - 1, CountStart) = \"\" & gRS(CountStart)",
        "            Next CountStart",
        "            If gErrorTrapOn Then",
        "                On Error GoTo ErrorTrap",
        "            Else",
        "                On Error GoTo 0",
        "            End If",
        "            gRS.MoveNext",
        "        Loop",
        "        Set frmMain.Font = MSFlexGrid1.Font",
        "        MinWidth = 600",
        "        For CountStart = 0 To NumOfCols - 1",
        "            MaxWidthX = 0",
        "            For RowNum = 0 To MSFlexGrid1.Rows - 1",
        "                If RowNum > 60 Then Exit For",
        "                If frmMain.TextWidth(MSFlexGrid1.TextMatrix(RowNum, CountStart)) > 8000 Then",
        "                    MaxWidthX = 8000",
        "                ElseIf frmMain.TextWidth(MSFlexGrid1.TextMatrix(RowNum, CountStart)) > MaxWidthX Then",
        "                    MaxWidthX = frmMain.TextWidth(MSFlexGrid1.TextMatrix(RowNum, CountStart))",
        "                End If",
        "            Next RowNum",
        "            If MaxWidthX < 6000 Then MaxWidthX = MaxWidthX + 500 * (1 - MaxWidthX / 6000)",
        "            If MaxWidthX < MinWidth Then MaxWidthX = MinWidth",
        "            MSFlexGrid1.ColWidth(CountStart) = MaxWidthX",
        "        Next CountStart",
    });
}

} // namespace

QString VBSelectSQLinVB(const TableDescription &table, const RoutineOptions &options, bool allRecords)
{
    return VBSelectSQLinVB(RoutineTableOf(table, options), options, allRecords);
}

QString VBSelectSQLinVB(const RoutineTable &t, const RoutineOptions &options, bool allRecords)
{
    const SelectStatement s = buildSelect(t, options, allRecords);
    QString out = s.body;
    if (!s.limitLine.isEmpty()) addLine(out, s.limitLine);
    return out;
}

QString VBFillGrid(const TableDescription &table, const RoutineOptions &options)
{
    return VBFillGrid(RoutineTableOf(table, options), options);
}

QString VBFillGrid(const RoutineTable &t, const RoutineOptions &options)
{
    const SelectStatement s = buildSelect(t, options, true);
    QString out;
    addLine(out, QStringLiteral("Public Sub FillGrid()"));
    out += VBErrorTrapTop();
    // RowNum walks the rows measured for the widths; widths are capped before they are stored,
    // so the Integer variables cannot overflow on long texts.
    out += linesOf({"    Dim NumOfCols as Integer", "    Dim CountStart as Integer", "    Dim MaxWidthX as Integer",
                    "    Dim MinWidth as Integer", "    Dim RowNum as Integer", "    Screen.MousePointer = 11",
                    "    MSFlexGrid1.Rows = 1", "    OpenDb"});
    out += Indent(s.body, 1);
    out += filterLines(t.Tid);
    if (const RowLimitWords limit = limitOf(options.kind); !limit.condition.isEmpty() && !s.hasWhere)
        out += conditionLimitAfterFilter(limit.condition);
    else if (!s.limitLine.isEmpty()) out += Indent(s.limitLine + kCrLf, 1);
    addLine(out, QStringLiteral("    gRS.Open strSQL, gDb"));
    out += fillGridRows();
    // Hidden: the ID and the ID half of every lookup pair (the lookup value is shown instead).
    int position = 0;
    for (const RoutineColumn &c : t.columns) {
        if (position == 0 || c.lookup)
            addLine(out, QStringLiteral("        MSFlexGrid1.ColWidth(%1) = 0").arg(position));
        position += c.lookup ? 2 : 1;
    }
    out += linesOf({"    Else", "        MSFlexGrid1.ColWidth(0) = 1000", "        MSFlexGrid1.TextMatrix(0, 0) = \"0 Records\"",
                    "    End If", "    MSFlexgrid1.AllowUserResizing = flexResizeColumns"});
    out += VBErrorTrapBottomWithCloseRSandCloseDb();
    addLine(out, QStringLiteral("End Sub"));
    return out;
}

} // namespace dv::codegen

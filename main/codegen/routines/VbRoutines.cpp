#include "main/codegen/routines/VbRoutines.h"

#include "main/codegen/DatabaseRules.h"
#include "main/codegen/FormFields.h"
#include "main/codegen/routines/RoutineColumns.h"
#include "main/codegen/routines/VbSelect.h"
#include "main/workbench/SqlVbConversion.h"

namespace dv::codegen {

namespace {

QString lines(std::initializer_list<const char *> list)
{
    QString out;
    for (const char *l : list) {
        out += QLatin1String(l);
        out += kCrLf;
    }
    return out;
}

QString q(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// The value-preparation line of one column, or "" when it gets none. What the user typed never
// reaches the statement as SQL: texts and dates go through Pad inside quotes, numbers and Yes/No
// values through Val (text in a number box gives 0, not a broken or altered statement) and Str
// (a point as decimal sign whatever the locale).
QString prepLine(const RoutineColumn &c, DbKind kind)
{
    const QString var = QStringLiteral("str") + c.Cu;
    if (c.isTextBox()) {
        if ((c.dateTimeCreated || c.dateTimeLastUpdated) && c.category == QLatin1String("Date"))
            return var + QStringLiteral(" = \"'\" & Now() & \"'\"");
        if (c.lookup) return QString();
        const QString txt = QStringLiteral("txt") + c.Cu;
        if (c.category == QLatin1String("Boolean"))
            return var + QStringLiteral(" = IIf(Trim(%1) = \"\", \"Null\", %2)").arg(txt, VBBooleanFromText(QStringLiteral("Trim(%1)").arg(txt), kind));
        if (c.category == QLatin1String("Number"))
            return var + QStringLiteral(" = IIf(Trim(%1) = \"\", \"Null\", Str(Val(Trim(%1))))").arg(txt);
        if (c.category == QLatin1String("Date"))
            return var + QStringLiteral(" = IIf(Trim(%1) = \"\", \"Null\", \"'\" & Pad(Trim(%1)) & \"'\")").arg(txt);
        if (c.category == QLatin1String("Text"))
            return var + QStringLiteral(" = IIf(Trim(%1) = \"\", \"Null\", \"'\" & Pad(Trim(%1)) & \"'\")").arg(txt);
        return QString();
    }
    if (c.isComboBox()) {
        if (c.lookup) {
            const QString item = QStringLiteral("Trim(cbo%1.ItemData(cbo%1.ListIndex))").arg(c.LFu);
            return var + QStringLiteral(" = IIf(%1 = \"\", \"Null\", %1)").arg(item);
        }
        return var + QStringLiteral(" = IIf(Trim(cbo%1) = \"\", \"Null\", \"'\" & Pad(Trim(cbo%1)) & \"'\")").arg(c.Cu);
    }
    if (c.isCheckBox())
        return var + QStringLiteral(" = IIf(Trim(chk%1) = \"\", \"Null\", %2)").arg(c.Cu, VBBooleanFromNumber(QStringLiteral("chk") + c.Cu, kind));
    return QString();
}

// Columns 2..n of an INSERT (audit = created) or an UPDATE (audit = last updated). Lookup
// columns shown as text boxes hold no value of their own and are left out.
QList<RoutineColumn> valueColumns(const RoutineTable &t, bool insert)
{
    QList<RoutineColumn> out;
    for (qsizetype i = 1; i < t.columns.size(); ++i) {
        const RoutineColumn &c = t.columns.at(i);
        const bool always = insert ? c.dateTimeCreated : c.dateTimeLastUpdated;
        const bool never = insert ? c.dateTimeLastUpdated : c.dateTimeCreated;
        if (!(always || (c.shown && !never)) || c.lookupTextBox()) continue;
        out << c;
    }
    return out;
}

QString fillComboBox(const QString &comboName, const QString &lookupTable, const QString &idColumn,
                     const QString &lookupField, const QString &idControl, const QString &idField,
                     const QString &lookupFieldName)
{
    QString out;
    // No closing quote: the VB editor closes a string at the end of its line.
    addLine(out, QStringLiteral("    strSQL = \"SELECT %1, %2 FROM %3").arg(idColumn, lookupField, lookupTable));
    out += lines({"    Set gRS = Nothing", "    gRS.Open strSQL, gDb", "    If Not gRS.EOF Then  'if no data",
                  "        Do Until gRS.EOF"});
    addLine(out, QStringLiteral("            %1.AddItem \"\" & gRS(\"%2\")").arg(comboName, lookupFieldName));
    addLine(out, QStringLiteral("            %1.ItemData(%1.NewIndex) = gRS(\"%2\")").arg(comboName, idField));
    addLine(out, QStringLiteral("            If Val(%1) = gRS(\"%2\") Then").arg(idControl, idField));
    addLine(out, QStringLiteral("                %1.ListIndex = %1.NewIndex").arg(comboName));
    out += lines({"            End If", "            gRS.MoveNext", "        Loop", "    End If", "    gRS.Close",
                  "    Set gRS = Nothing", "    "});
    return out;
}

} // namespace

QString VBBooleanFromNumber(const QString &number, DbKind kind)
{
    const KindRules &r = RulesOf(kind);
    if (!HasBooleanLiterals(kind)) return QStringLiteral("Str(Val(%1))").arg(number);
    return QStringLiteral("IIf(Val(%1) = 0, \"%2\", \"%3\")").arg(number, QLatin1String(r.booleanFalse), QLatin1String(r.booleanTrue));
}

QString VBBooleanFromText(const QString &text, DbKind kind)
{
    if (!HasBooleanLiterals(kind)) return QStringLiteral("Str(Val(%1))").arg(text);
    return QStringLiteral("SqlBoolean(%1)").arg(text);
}

QString SqlBooleanFunction(DbKind kind, const QString &head)
{
    if (!HasBooleanLiterals(kind)) return QString();
    const QString t = QLatin1String(RulesOf(kind).booleanTrue), f = QLatin1String(RulesOf(kind).booleanFalse);
    // A number (a check box's or a Yes/No column's value, 0 for No) or the words True and False
    // as a recordset shows them; anything else is no value.
    QString out;
    addLine(out, head + QStringLiteral("SqlBoolean(strValue)"));
    addLine(out, QStringLiteral("    SqlBoolean = \"Null\""));
    addLine(out, QStringLiteral("    If IsNumeric(strValue) Then"));
    addLine(out, QStringLiteral("        If CDbl(strValue) = 0 Then"));
    addLine(out, QStringLiteral("            SqlBoolean = \"%1\"").arg(f));
    addLine(out, QStringLiteral("        Else"));
    addLine(out, QStringLiteral("            SqlBoolean = \"%1\"").arg(t));
    addLine(out, QStringLiteral("        End If"));
    addLine(out, QStringLiteral("    ElseIf LCase(strValue) = \"true\" Then"));
    addLine(out, QStringLiteral("        SqlBoolean = \"%1\"").arg(t));
    addLine(out, QStringLiteral("    ElseIf LCase(strValue) = \"false\" Then"));
    addLine(out, QStringLiteral("        SqlBoolean = \"%1\"").arg(f));
    addLine(out, QStringLiteral("    End If"));
    addLine(out, QStringLiteral("End Function"));
    return out;
}

QString VBPadStatement(DbKind kind)
{
    // A kind that reads a backslash in a string literal as an escape gets it doubled as well:
    // a value ending in \ would otherwise swallow the closing quote.
    if (RulesOf(kind).backslashEscapes)
        return QStringLiteral("    Pad = StringReplace(StringReplace(strText, \"\\\", \"\\\\\"), \"'\", \"''\")");
    return QStringLiteral("    Pad = StringReplace(strText, \"'\", \"''\")");
}

QString VBPrep(const TableDescription &table, const RoutineOptions &options)
{
    return VBPrep(RoutineTableOf(table, options), options);
}

QString VBPrep(const RoutineTable &t, const RoutineOptions &options)
{
    QString out;
    for (qsizetype i = 1; i < t.columns.size(); ++i) {
        const RoutineColumn &c = t.columns.at(i);
        if (!c.shown && !c.dateTimeCreated && !c.dateTimeLastUpdated) continue;
        const QString line = prepLine(c, options.kind);
        if (!line.isEmpty()) addLine(out, line + QLatin1Char(' '));
    }
    return out;
}

QString VBInsert(const TableDescription &table, const RoutineOptions &options)
{
    return VBInsert(RoutineTableOf(table, options), options);
}

QString VBInsert(const RoutineTable &t, const RoutineOptions &options)
{
    const QList<RoutineColumn> cols = valueColumns(t, true);
    QString out;
    QString piece = QStringLiteral("INSERT INTO ") + t.T + QStringLiteral(" (");
    bool first = true;
    const auto flush = [&] {
        addLine(out, (first ? QStringLiteral("strSQL = ") : QStringLiteral("strSQL = strSQL & ")) + q(piece));
        first = false;
        piece.clear();
    };
    for (qsizetype i = 0; i < cols.size(); ++i) {
        piece += cols.at(i).C + (i + 1 < cols.size() ? QStringLiteral(", ") : QStringLiteral(") "));
        if (piece.size() > 60) flush();
    }
    if (!piece.isEmpty()) flush();
    addLine(out, QStringLiteral("strSQL = strSQL & \"VALUES (\""));
    for (qsizetype i = 0; i < cols.size(); ++i) {
        const QString var = QStringLiteral("str") + cols.at(i).Cu;
        addLine(out, i + 1 < cols.size() ? QStringLiteral("strSQL = strSQL & %1 & \", \" & \" \"").arg(var)
                                         : QStringLiteral("strSQL = strSQL & %1 & \")\" & \" \"").arg(var));
    }
    return out;
}

QString VBUpdate(const TableDescription &table, const RoutineOptions &options)
{
    return VBUpdate(RoutineTableOf(table, options), options);
}

QString VBUpdate(const RoutineTable &t, const RoutineOptions &options)
{
    const QList<RoutineColumn> cols = valueColumns(t, false);
    QString out;
    addLine(out, QStringLiteral("strSQL = \"UPDATE %1 SET \"").arg(t.T));
    for (qsizetype i = 0; i < cols.size(); ++i) {
        const RoutineColumn &c = cols.at(i);
        addLine(out, QStringLiteral("strSQL = strSQL & \"%1 = \" & str%2").arg(c.C, c.Cu) +
                         (i + 1 < cols.size() ? QStringLiteral(" & \", \" & \" \"") : QStringLiteral(" & \" \"")));
    }
    addLine(out, QStringLiteral("strSQL = strSQL & \"WHERE %1 = \" & frm%2.mlng%3 & \" \"").arg(t.IDq, t.Tid, t.IDv));
    return out;
}

QString VBInsertUpdate(const TableDescription &table, const RoutineOptions &options)
{
    return VBInsertUpdate(RoutineTableOf(table, options), options);
}

QString VBInsertUpdate(const RoutineTable &t, const RoutineOptions &options)
{
    const QString frm = QStringLiteral("frm") + t.Tid;
    QString out;
    addLine(out, QStringLiteral("    OpenDb "));
    addLine(out, QStringLiteral("    "));
    out += Indent(VBPrep(t, options), 1);
    addLine(out, QStringLiteral("    "));
    addLine(out, QStringLiteral("    If gAddMode = True Then"));
    out += Indent(VBInsert(t, options), 2);
    addLine(out, QStringLiteral("        gDb.Execute strSQL, RowsAffected"));
    addLine(out, QStringLiteral("        If ") + frm + QStringLiteral(".MSFlexGrid1.Rows = 1 Then"));
    addLine(out, QStringLiteral("            ") + frm + QStringLiteral(".FillGrid"));
    addLine(out, QStringLiteral("        Else"));
    addLine(out, QStringLiteral("            ") + frm + QStringLiteral(".AddGridRow"));
    addLine(out, QStringLiteral("        End If"));
    addLine(out, QStringLiteral("    Else"));
    out += Indent(VBUpdate(t, options), 2);
    addLine(out, QStringLiteral("        gDb.Execute strSQL, RowsAffected"));
    addLine(out, QStringLiteral("        ") + frm + QStringLiteral(".UpdateGridRow"));
    addLine(out, QStringLiteral("    End If"));
    addLine(out, QStringLiteral("    "));
    addLine(out, QStringLiteral("    Unload Me"));
    addLine(out, QStringLiteral("    Set frmEdit") + t.Tid + QStringLiteral(" = Nothing"));
    addLine(out, QStringLiteral("    "));
    out += VBErrorTrapBottomWithCloseDb();
    return out;
}

QString VBDelete(const TableDescription &table, const RoutineOptions &options)
{
    return VBDelete(RoutineTableOf(table, options), options);
}

QString VBDelete(const RoutineTable &t, const RoutineOptions &options)
{
    QString out;
    addLine(out, QStringLiteral("OpenDb "));
    addLine(out, QStringLiteral("    "));
    addLine(out, QStringLiteral("strSQL = \"DELETE From %1 WHERE %2 = \" & mlng%3").arg(t.T, t.IDq, t.IDv));
    addLine(out, QStringLiteral("gDb.Execute strSQL"));
    addLine(out, QStringLiteral("    "));
    return out;
}

QString VBSelect(const TableDescription &table, const RoutineOptions &options, bool includeComboFills)
{
    return VBSelect(RoutineTableOf(table, options), options, includeComboFills);
}

QString VBSelect(const RoutineTable &t, const RoutineOptions &options, bool includeComboFills)
{
    QString out = VBErrorTrapTop();
    out += lines({"    ", "    Dim strSQL As String", "    ", "    CenterForm Me", "    ", "    OpenDb", "    ",
                  "    If gAddMode = True Then", "    Else"});
    out += Indent(VBSelectSQLinVB(t, options, false), 2);
    out += lines({"        gRS.Open strSQL, gDb ", "        If Not gRS.EOF Then", "            gRS.MoveFirst"});
    const QString at12 = QStringLiteral("            ");
    for (const RoutineColumn &c : t.columns) {
        const QString own = at12 + QStringLiteral("txt%1 = \"\" & gRS(\"%2\")").arg(c.Cu, c.Cr);
        if (c.isTextBox()) {
            addLine(out, own);
            if (c.lookup) addLine(out, at12 + QStringLiteral("txt%1 = \"\" & gRS(\"%2\")").arg(c.LFu, c.LFr));
        } else if (c.isComboBox()) {
            if (c.lookup) addLine(out, own);
        } else if (c.isCheckBox()) {
            addLine(out, at12 + QStringLiteral("chk%1 = \"\" & IIf(gRS(\"%2\") = True, 1, 0)").arg(c.Cu, c.Cr));
        }
    }
    out += lines({"        End If", "        gRS.Close", "        Set gRS = Nothing", "    End If", "    "});
    if (includeComboFills) {
        for (const RoutineColumn &c : t.columns) {
            // A combo box without a lookup has no table to be filled from: "SELECT col,  FROM "
            // would fail every time the form loads.
            if (!c.shown || !c.isComboBox() || !c.lookup) continue;
            out += VBFillComboBox(QStringLiteral("cbo") + c.LFu, c);
        }
    }
    out += VBErrorTrapBottomWithCloseDb();
    addLine(out, QStringLiteral("    "));
    return out;
}

QString VBFillComboBox(const QString &comboName, const QString &lookupTable, const QString &idColumn,
                       const QString &lookupField)
{
    return fillComboBox(comboName, lookupTable, idColumn, lookupField, QStringLiteral("txt") + idColumn, idColumn,
                        lookupField);
}

QString VBFillComboBox(const QString &comboName, const RoutineColumn &c)
{
    // SQL takes the quoted forms; the recordset names its fields bare; the ID's text box is
    // named by the identifier form.
    return fillComboBox(comboName, c.LT, c.C, c.LF, QStringLiteral("txt") + c.Cu, c.Cn, c.LFn);
}

namespace {

// SELECT {T}ID FROM {T} WHERE {T} = value, read into str{Tid}ID, at the given indentation. The
// value passes through Pad so that a quote in a description cannot change the statement; the
// names are each quoted whole for the kind, inside VB string literals.
struct DescriptionNames {
    QString table, id, description;   // SQL
    QString idField;                  // the ID as the recordset names it
    QString Tid;
};

QString descriptionLookup(const DescriptionNames &n, const QString &indent)
{
    QString out;
    addLine(out, indent + QStringLiteral("strSQL = \"SELECT %1 \"").arg(n.id));
    addLine(out, indent + QStringLiteral("strSQL = strSQL & \"FROM %1 \"").arg(n.table));
    addLine(out, indent + QStringLiteral("strSQL = strSQL & \"WHERE %1 = '\" & Pad(strDescFieldValue) & \"'\"").arg(n.description));
    addLine(out, indent + QStringLiteral("gRS.Open strSQL, gDb "));
    addLine(out, indent + QStringLiteral("If Not gRS.EOF Then"));
    addLine(out, indent + QStringLiteral("    gRS.MoveFirst"));
    addLine(out, indent + QStringLiteral("    str%1ID = gRS(\"%2\") ").arg(n.Tid, n.idField));
    return out;
}

} // namespace

QString VBSelectByDescription(const TableDescription &table, const RoutineOptions &options)
{
    const QString bare = UnquoteName(table.table, options.kind);
    DescriptionNames n;
    n.table = wb::InVbString(table.table);
    n.id = wb::InVbString(QuoteName(bare + QStringLiteral("ID"), options.kind));
    n.description = wb::InVbString(QuoteName(bare, options.kind));
    n.idField = wb::InVbString(bare + QStringLiteral("ID"));
    n.Tid = RoutineTableId(table);
    const QString &Tid = n.Tid;
    QString out;
    addLine(out, QStringLiteral("Function  Get%1ID(strDescFieldValue)").arg(Tid));
    addLine(out, QStringLiteral("    "));
    out += descriptionLookup(n, QStringLiteral("    "));
    out += lines({"        gRS.Close", "        Set gRS = Nothing", "    Else", "        gRS.Close", "        Set gRS = Nothing"});
    addLine(out, QStringLiteral("        strSQL = \"INSERT INTO %1(%2) \"").arg(n.table, n.description));
    addLine(out, QStringLiteral("        strSQL = strSQL & \"VALUES('\" & Pad(strDescFieldValue) & \"') \""));
    addLine(out, QStringLiteral("        gDb.Execute strSQL"));
    out += descriptionLookup(n, QStringLiteral("        "));
    out += lines({"        End If", "        gRS.Close", "        Set gRS = Nothing", "    End If"});
    addLine(out, QStringLiteral("    Get%1ID = str%1ID").arg(Tid));
    out += lines({"    ", "End Function", ""});
    return out;
}

QString VBErrorTrapTop()
{
    return lines({"    IF gErrorTrapOn Then", "        On Error GoTo ErrorTrap", "    End If"});
}

namespace {
QString errorTrapBottom(const char *exitLine)
{
    return lines({"ErrorResume:", "    ", "    Screen.MousePointer = 0", "    ", exitLine, "    ", "ErrorTrap:", "    ",
                  "    MsgBox \"Error No: \" & Err & \" \" & Error", "    ", "    Resume ErrorResume", "    ",
                  "    Resume 0", "    "});
}
} // namespace

QString VBErrorTrapBottom() { return errorTrapBottom("    Exit Sub"); }
QString VBErrorTrapBottomFunction() { return errorTrapBottom("    Exit Function"); }

QString VBErrorTrapBottomWithCloseDb()
{
    return lines({"ErrorResume:", "    On Error Resume Next", "    CloseDb", "    ", "    Screen.MousePointer = 0", "    ",
                  "    Exit Sub", "", "    ", "ErrorTrap:", "    MsgBox \"Error No: \" & Err & \" \" & Error",
                  "    Resume ErrorResume", "    Resume 0"});
}

QString VBErrorTrapBottomWithCloseRSandCloseDb()
{
    return lines({"ErrorResume:", "    On Error Resume Next", "    gRS.Close", "    Set gRS = Nothing", "    CloseDb",
                  "    ", "    Screen.MousePointer = 0", "    ", "    Exit Sub", "", "    ", "ErrorTrap:",
                  "    MsgBox \"Error No: \" & Err & \" \" & Error", "    Resume ErrorResume", "    Resume 0"});
}

namespace {
// text.indexOf(kCrLf, from), by the single-character search, which is much quicker.
qsizetype nextCrLf(const QString &text, qsizetype from)
{
    for (qsizetype r = text.indexOf(u'\r', from); r >= 0; r = text.indexOf(u'\r', r + 1))
        if (r + 1 < text.size() && text.at(r + 1) == u'\n') return r;
    return -1;
}
} // namespace

QString Indent(const QString &text, int levels)
{
    const QString blanks(4 * qMax(0, levels), QLatin1Char(' '));
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype start = 0;
    for (qsizetype end = nextCrLf(text, 0); end >= 0; end = nextCrLf(text, start)) {
        out += blanks;
        out += QStringView(text).mid(start, end - start);
        out += kCrLf;
        start = end + kCrLf.size();
    }
    return out;
}

QString RoutineText(RoutineKind kind, const TableDescription &table, const RoutineOptions &options)
{
    switch (kind) {
    case RoutineKind::Select: return VBSelect(table, options, false);
    case RoutineKind::Insert: return Indent(VBPrep(table, options), 1) + kCrLf + Indent(VBInsert(table, options), 1);
    case RoutineKind::Update:
        return Indent(VBPrep(table, options), 1) + kCrLf + Indent(VBUpdate(table, options), 1) +
               QStringLiteral("    gDb.Execute strSQL") + kCrLf;
    case RoutineKind::InsertUpdate: return VBErrorTrapTop() + QStringLiteral("    ") + kCrLf + VBInsertUpdate(table, options);
    case RoutineKind::FillGrid: return VBFillGrid(table, options);
    case RoutineKind::SelectByDescription: return VBSelectByDescription(table, options);
    }
    return QString();
}

std::optional<QString> PrepareTableForRoutine(UserSource &source, const QString &table, RoutineKind kind)
{
    if (kind == RoutineKind::SelectByDescription) return std::nullopt;
    if (std::optional<QString> refused = VerifyTable(source, table)) return refused;
    RefreshFormFields(source, table);
    return std::nullopt;
}

} // namespace dv::codegen

/*
 * Generates classic ASP pages in VBScript for one table: a listing page, an edit page and a save
 * page, plus a main page and the helper blocks the pages paste in. pageTable works a table out
 * once, and every fragment (listing Sub, list query, form rows, value preparation, duplicate
 * check, UPDATE) reads its names from that PageTable; the page builders join the fragments around
 * ASPCodeHead's connection code. The pages pass the operation in query key mlng (a, e or d) and
 * the row's ID in mlng{IDu}: the listing links to the edit and save pages, edit posts to save, and
 * save's Continue posts back to the listing.
 */
#include "main/web/AspPages.h"

#include "main/codegen/routines/RoutineColumns.h"
#include "main/codegen/routines/VbRoutines.h"
#include "main/store/Module1.h"
#include "main/web/AspText.h"
#include "main/workbench/CannedStatements.h"
#include "platform/dataaccess/ConnectionStrings.h"

namespace dv::web {

using codegen::addLine;
using codegen::RoutineColumn;
using codegen::RoutineTable;
using codegen::TableDescription;

namespace {

// Appends each literal as Latin-1 followed by kCrLf; an empty literal yields a blank line.
void lines(QString &out, std::initializer_list<const char *> list)
{
    for (const char *l : list) {
        out += QLatin1String(l);
        out += codegen::kCrLf;
    }
}

// Any column whose name contains "password" in any letter case, such as "UserPassword", is masked
// on the listing, left blank on forms and kept on save when left empty.
bool isPasswordColumn(const QString &name) { return name.contains(QLatin1String("password"), Qt::CaseInsensitive); }

// One table worked out once for every page: the names in each form a page needs.
struct PageTable {
    // Indexes in walk and elsewhere are used both in rt.columns and in table->column or
    // table->field, so both must list the columns in one order.
    RoutineTable rt;
    QString T;        // as listed, for HTML
    QString Tsql;     // in SQL
    QString TF;       // file stem
    QString ID;       // first column as listed
    QString IDsql;
    QString IDu;      // the ID's identifier form: mlng{IDu} variable and query key
    QList<int> walk;  // columns 2..n without the audit columns (indexes into rt.columns)
    // Points at the table handed to pageTable; a PageTable must not outlive it.
    const TableDescription *table = nullptr;
    codegen::RoutineOptions routine;

    const RoutineColumn &col(int i) const { return rt.columns.at(i); }
    // A name in SQL, inside a VBScript string literal.
    QString sql(const QString &name) const { return VbsLiteral(AspSqlName(name, routine)); }
    QString sqlColumn(int i) const { return sql(name(i)); }
    // Names come from the table description, while the Cu identifier forms come from rt.
    QString name(int i) const { return table->column(i).name; }
    // The column's label: its name, or for a lookup column the lookup field's name, as on every form.
    QString label(int i) const
    {
        // Uses the column's own label text when it is set, otherwise its name, then spaces it and
        // escapes it for HTML.
        const QString l = table->column(i).label;
        return HtmlText(PutSpacesInLabels(l.isEmpty() ? name(i) : l));
    }
};

// Fills every name once. For example, columns ID, Name, a column flagged dateTimeCreated and Price
// give walk = {1, 3}. With no columns the three ID names stay empty.
PageTable pageTable(const TableDescription &table, const AspOptions &options)
{
    PageTable p;
    p.table = &table;
    p.routine = options.routine;
    p.rt = codegen::RoutineTableOf(table, options.routine);
    p.T = table.table;
    p.Tsql = AspSqlName(table.table, options.routine);
    p.TF = AspFileStem(table.table);
    if (table.count() > 0) {
        p.ID = table.column(0).name;
        p.IDsql = AspSqlName(p.ID, options.routine);
        p.IDu = p.rt.columns.at(0).Cu;
    }
    for (int i = 1; i < p.rt.columns.size(); ++i) {
        const RoutineColumn &c = p.rt.columns.at(i);
        // Index 0, the ID, never enters walk; the audit columns are left off the forms, and
        // prepLine handles them on save.
        if (!c.dateTimeCreated && !c.dateTimeLastUpdated) p.walk << i;
    }
    return p;
}

// Removes whichever quoting the listed name carries, for captions, links and file stems.
QString plainTableName(const QString &listed) { return UnquoteAnyKind(listed); }

// Writes the HTML head and the blue caption shared by the edit and save pages; the title and the
// caption carry the same spaced, escaped table name.
void commonPageHead(QString &out, const PageTable &p)
{
    // The table's own name by the label rule, as the listing page's caption shows it.
    const QString t = HtmlText(PutSpacesInLabels(plainTableName(p.T)));
    lines(out, {"<html>", "", "<head>", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"});
    addLine(out, QStringLiteral("<title>") + t + QStringLiteral("</title>"));
    lines(out, {"</head>", "", "<body>", "", "", "<BR>", "<BR><BR>", "<BR>", "", "<STRONG><CENTER>", "<FONT face=Arial> "});
    addLine(out, QStringLiteral("<font size=\"5\" color=#0000ff>") + t + QStringLiteral("</FONT>"));
    lines(out, {"</STRONG></CENTER>", "<BR>", "<BR>"});
}

// The value-preparation line of one column (without the leading blanks), or "".
QString prepLine(const RoutineColumn &c, DbKind kind)
{
    // A column not shown on the form produces nothing unless it is an audit column, which is
    // filled on save without an input.
    if (!c.shown && !c.dateTimeCreated && !c.dateTimeLastUpdated) return QString();
    // A lookup column gets a line only when it is shown as a combo box.
    if (c.lookup && !c.isComboBox()) return QString();
    const QString var = QStringLiteral("str") + c.Cu;
    const QString txt = QStringLiteral("txt") + c.Cu;
    // Yes/No values come from the edit page's text input like every other column.
    const QString number = var + QStringLiteral(" = IIf(Trim(%1) = \"\", \"Null\", SqlNumber(Trim(%1))) ").arg(txt);
    // Check boxes and Boolean columns use SqlBoolean only when the kind has boolean words;
    // otherwise they are treated as numbers.
    if (c.isCheckBox() || c.category == QLatin1String("Boolean")) {
        if (!HasBooleanLiterals(kind)) return number;
        return var + QStringLiteral(" = IIf(Trim(%1) = \"\", \"Null\", SqlBoolean(Trim(%1))) ").arg(txt);
    }
    // Past this point only text boxes and combo boxes yield a line; any other control gives none
    // and is left out of the UPDATE.
    if (!c.isTextBox() && !c.isComboBox()) return QString();
    if (c.category == QLatin1String("Number")) return number;
    // An audit date column is set to the server's Now() in quotes on every save, whatever was
    // typed.
    if (c.category == QLatin1String("Date") && (c.dateTimeCreated || c.dateTimeLastUpdated))
        return var + QStringLiteral(" = \"'\" & Now() & \"'\" ");
    // Date and Text values are wrapped in single quotes around Pad(Trim(...)); an empty input
    // again becomes Null.
    if (c.category == QLatin1String("Date") || c.category == QLatin1String("Text"))
        return var + QStringLiteral(" = IIf(Trim(%1) = \"\", \"Null\", \"'\" & Pad(Trim(%1)) & \"'\") ").arg(txt);
    // Any other category gives no line.
    return QString();
}

// Starts with "%>" to leave the script block, then opens a form posting to the listing page; the
// caller must be inside a script block and reopen one later.
QString continueForm(const PageTable &p, const QString &indent)
{
    return indent + QStringLiteral("%><form action=\"") + AspListPageName(p.T) +
           QStringLiteral("\" method=\"post\" id=form1 name=form1>");
}

// Shared by the delete, add and edit outcomes of the save page.
const char *const kContinueButton =
    "<INPUT type=\"submit\" value=\"Continue\" id=submit1 name=Continue style=\"WIDTH: 82px; HEIGHT: 24px\" size=35>";

// Response.write of "{F2}:  " & str{F2} & what.
QString descriptionMessage(const PageTable &p, const QString &what)
{
    // Names the second column (the first after the ID), or the ID when it is the only column, and
    // shows its str variable, which holds the value as prepLine prepared it for SQL.
    const int f2 = p.rt.columns.size() > 1 ? 1 : 0;
    return QStringLiteral("            Response.write(\"%1:  \" & Server.HTMLEncode(str%2) & \" %3\")%><BR><BR><%")
        .arg(VbsLiteral(HtmlText(p.name(f2))), p.col(f2).Cu, what);
}

// Emits VBScript that reads the lookup table's column and lookup field, builds the option list
// into s, and marks as selected the row whose value equals the current record's gRS value. It
// therefore belongs inside the edit-mode block, where gRS is open. Each option's text is the
// value, a dash and the lookup field, all HTML-encoded.
void comboCode(QString &out, const PageTable &p, int i)
{
    const codegen::FormFieldValues &ff = p.table->field(i);
    const QString n = VbsLiteral(p.name(i));
    // The lookup field's recordset key is its name without brackets.
    const QString lf = VbsLiteral(RemoveBrackets(ff.lookupField));
    lines(out, {"<%", "        s = \"\""});
    addLine(out, QStringLiteral("        strSQL = \"SELECT %1, %2 FROM %3\"")
                     .arg(p.sqlColumn(i), p.sql(ff.lookupField), p.sql(ff.lookupTable)));
    lines(out, {"        Set gRS2 = Nothing", "        Set gRS2 = gDb.Execute(strSQL) ",
                "        If Not gRS2.EOF Then  'if no data", "            Do Until gRS2.EOF"});
    addLine(out, QStringLiteral("                If gRS2(\"%1\") =  gRS(\"%1\") Then").arg(n));
    const QString option = QStringLiteral(
        "Server.HTMLEncode(\"\" & gRS2(\"%1\")) & \"\"\">\" & Server.HTMLEncode(\"\" & gRS2(\"%1\")) & \" - \" & "
        "Server.HTMLEncode(\"\" & gRS2(\"%2\"))").arg(n, lf);
    addLine(out, QStringLiteral("                    s = s & \"<option selected value=\"\"\" & ") + option);
    addLine(out, QStringLiteral("                Else"));
    addLine(out, QStringLiteral("                    s = s & \"<option value=\"\"\" & ") + option);
    lines(out, {"                End If", "                gRS2.MoveNext", "           Loop", "        End If",
                "        gRS2.Close", "        Set gRS2 = Nothing", "        ", "%>"});
    // No line break follows the SELECT, because the caller appends the closing cell on the same
    // line. The select is named txt plus the column name, as the save page reads it.
    out += QStringLiteral("        <SELECT NAME=\"txt%1\"><%=s%></SELECT>").arg(HtmlText(p.name(i)));
}

} // namespace

QString AspSqlName(const QString &name, const codegen::RoutineOptions &options)
{
    // Quoted for the kind where it needs it, never twice, in the case preference.
    return CaseAndBrackets(name, options.casePreference, options.kind);
}

// Drops blanks, brackets, double quotes and backticks, keeps ASCII letters, digits, '_' and '-',
// and turns anything else into '_': "Order Details" gives "OrderDetails", and "Prix€" gives
// "Prix_". A name with nothing left becomes "_".
QString AspFileStem(const QString &listedTable)
{
    // Where generated names that would collide get told apart, it happens here: every page
    // name and link of a table comes from this one stem.
    QString stem;
    for (const QChar c : plainTableName(listedTable)) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'[' || u == u']' || u == u'"' || u == u'`') continue;
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                           u == u'_' || u == u'-';
        stem += plain ? c : QLatin1Char('_');
    }
    return stem.isEmpty() ? QStringLiteral("_") : stem;
}

// The three page names share the stem: "Order Details" gives OrderDetails.asp,
// OrderDetailsEdit.asp and OrderDetailsSave.asp.
QString AspListPageName(const QString &listedTable) { return AspFileStem(listedTable) + QStringLiteral(".asp"); }
QString AspEditPageName(const QString &listedTable) { return AspFileStem(listedTable) + QStringLiteral("Edit.asp"); }
QString AspSavePageName(const QString &listedTable) { return AspFileStem(listedTable) + QStringLiteral("Save.asp"); }

// Whether the pages include the login file depends only on the database kind's rules.
bool AspUsesLogin(const AspConnection &connection)
{
    return RulesOf(connection.kind).aspUsesLogin;
}

// Sets gDbUID and gDbPWD, each value quoted by quoteValue and then escaped for a VBScript string
// literal; ASPCodeHead includes this file ahead of the connection code when AspUsesLogin holds.
QString AspLoginFile(const AspConnection &connection)
{
    QString out;
    addLine(out, QStringLiteral("<%"));
    addLine(out, QStringLiteral("' The login the pages' connection code uses. Keep this file private."));
    addLine(out, QStringLiteral("gDbUID = \"") + VbsLiteral(db::detail::quoteValue(connection.user)) + u'"');
    addLine(out, QStringLiteral("gDbPWD = \"") + VbsLiteral(db::detail::quoteValue(connection.password)) + u'"');
    addLine(out, QStringLiteral("%>"));
    return out;
}

QString ASPConnectionCode(const AspConnection &connection)
{
    // A login comes from the login file included above the code.
    return AspOpenStatement(connection.kind, connection.isFile, VbsLiteral(connection.dataSource),
                            VbsLiteral(connection.databaseInAsp));
}

// Opens the script block that each page's code starts with. The include must come before "<%"
// because it is a server-side include, not script. APPL_PHYSICAL_PATH is assigned before the
// connection code because a database path in ASP code can refer to it. The listing gets its
// referer variables, the save page one recordset RS, and the edit page gRS and gRS2, which
// rowSection and comboCode use.
QString ASPCodeHead(AspPage page, const AspConnection &connection)
{
    QString out;
    if (AspUsesLogin(connection)) addLine(out, QStringLiteral("<!--#include file=\"") + kAspLoginFileName + QStringLiteral("\"-->"));
    lines(out, {"<%   'beginning of code"});
    if (page == AspPage::List)
        lines(out, {"Dim HTTPRef", "Dim HTTPURL", "Dim SessionID       'only used as a variable to make SQL easier"});
    lines(out, {"Dim strSQL "});
    if (page == AspPage::List)
        lines(out, {"HTTPRef = Lcase(Request.ServerVariables(\"HTTP_REFERER\"))",
                    "HTTPURL = Lcase(Request.ServerVariables(\"URL\"))"});
    lines(out, {"APPL_PHYSICAL_PATH = Lcase(Request.ServerVariables(\"APPL_PHYSICAL_PATH\"))"});
    if (page == AspPage::List) lines(out, {" "});
    lines(out, {"Dim gDb    ", "Set gDb = Server.CreateObject(\"ADODB.Connection\")"});
    out += ASPConnectionCode(connection);
    lines(out, {" "});
    if (page == AspPage::Save) lines(out, {"Dim RS", "Set RS = Server.CreateObject(\"ADODB.Recordset\")", " "});
    if (page == AspPage::Edit)
        lines(out, {"Dim gRS", "Set gRS = Server.CreateObject(\"ADODB.Recordset\")", "Dim gRS2",
                    "Set gRS2 = Server.CreateObject(\"ADODB.Recordset\")", " "});
    return out;
}

// VBScript has no built-in IIf, so the save page defines one; as with any function call, both
// branch values are evaluated before it chooses.
QString ASPIIfBlock()
{
    QString out;
    lines(out, {"<%", "Function IIf(psdStr, trueStr, falseStr)", "  If psdStr Then", "    IIf = trueStr", "  Else ",
                "    IIf = falseStr", "  End If", "End Function", "%>"});
    return out;
}

// StringReplace replaces every match ignoring case and moves X past each inserted text, so the new
// text is never matched again; an empty strOld returns the text unchanged. Pad's body is the
// kind's own statement.
QString ASPStringReplaceBlock(DbKind kind)
{
    QString out;
    lines(out, {"<%",
                "Function StringReplace(strText, strOld, strNew)  ",
                "    Dim strWorkText, X, iLenOld",
                "    strWorkText = \"\" & strText",
                "    iLenOld = Len(strOld)",
                "    X = InStr(1, strWorkText, strOld, vbTextCompare)",
                "    If X = 0 Or iLenOld = 0 Then",
                "        StringReplace = strWorkText",
                "    Else",
                "        Do While X > 0",
                "            strWorkText = Mid(strWorkText, 1, X - 1) & strNew & Mid(strWorkText, X + iLenOld, Len(strWorkText) - (X + iLenOld) + 1)",
                "            X = X + Len(strNew)",
                "            X = InStr(X, strWorkText, strOld, vbTextCompare)",
                "        Loop",
                "        StringReplace = strWorkText",
                "    End If",
                "End Function",
                "Function Pad(strText)"});
    addLine(out, codegen::VBPadStatement(kind));
    lines(out, {"End Function", "%>"});
    return out;
}

// The VBScript form of the label rule: from the second character on, a space goes before any
// character with code 65 to 96 whose predecessor is outside that range, so "FirstName" becomes
// "First Name" while "IDNumber" stays "IDNumber".
QString ASPPutSpacesInLabelsBlock()
{
    QString out;
    lines(out, {"<%",
                "Function PutSpacesInLabels(strLabelCaption)",
                "    Dim Z, strLetter, strPrevious, strOut",
                "    strOut = \"\"",
                "    strPrevious = \"\"",
                "    For Z = 1 To Len(strLabelCaption)",
                "        strLetter = Mid(strLabelCaption, Z, 1)",
                "        If Z > 1 And ((Asc(strLetter) >= 65 And Asc(strLetter) <= 96)) Then",
                "            If Not (Asc(strPrevious) >= 65 And Asc(strPrevious) <= 96) Then strOut = strOut & \" \"",
                "        End If",
                "        strOut = strOut & strLetter",
                "        strPrevious = strLetter",
                "    Next",
                "    PutSpacesInLabels = strOut",
                "End Function",
                "%>",
                "    "});
    return out;
}

QString ASPCoercionBlock(DbKind kind)
{
    // The base block ends with "%>" and kCrLf, and the chop below removes exactly those characters
    // so SqlBoolean lands inside the block; a kind without such a function keeps the base block
    // unchanged.
    QString out = ASPCoercionBlock();
    // A kind with words for Yes/No values gets the routine that writes them.
    if (const QString sqlBoolean = codegen::SqlBooleanFunction(kind, QStringLiteral("Function ")); !sqlBoolean.isEmpty()) {
        out.chop(codegen::kCrLf.size() + 2);   // before the closing "%>"
        out += sqlBoolean;
        lines(out, {"%>"});
    }
    return out;
}

QString ASPCoercionBlock()
{
    QString out;
    // ToID returns 0 for anything not numeric or of magnitude 2147483648 or more, so CLng never
    // overflows: "12" gives 12, while "abc" and "3000000000" give 0. SqlNumber passes a number
    // through CDbl and CStr and turns a comma into a dot, so a decimal comma from the server's
    // locale still reads as SQL; anything else becomes the text Null.
    lines(out, {"<%",
                "Function ToID(strValue)",
                "    ToID = 0",
                "    If IsNumeric(strValue) Then",
                "        If Abs(CDbl(strValue)) < 2147483648 Then ToID = CLng(strValue)",
                "    End If",
                "End Function",
                "Function SqlNumber(strValue)",
                "    If IsNumeric(strValue) Then",
                "        SqlNumber = Replace(CStr(CDbl(strValue)), \",\", \".\")",
                "    Else",
                "        SqlNumber = \"Null\"",
                "    End If",
                "End Function",
                "%>"});
    return out;
}

// One row per listed table, linking to its listing page by file stem and showing the unquoted,
// escaped name.
QString ASPMainPage(const QString &title, const QString &dataSourceText, const QStringList &tables)
{
    QString out;
    lines(out, {"<HTML>", "<HEAD>", "<META NAME=\"GENERATOR\" Content=\"Microsoft Visual Studio 6.0\">"});
    addLine(out, QStringLiteral("<TITLE>") + HtmlText(title) + QStringLiteral("</TITLE>"));
    lines(out, {"</HEAD>", "<BODY>", " ", "<CENTER>", "<FONT Size=6><B>"});
    addLine(out, HtmlText(dataSourceText));
    lines(out, {"</B></FONT>", "</CENTER>", " ", "<BR>", "<BR>", "<CENTER>", "<TABLE >", ""});
    for (const QString &t : tables)
        addLine(out, QStringLiteral("<tr><td><a href=\"%1\">%2</a></td></tr>").arg(AspListPageName(t), HtmlText(plainTableName(t))));
    lines(out, {"", "</TABLE>", "</CENTER>", "", "</BODY>", "</HTML>", ""});
    return out;
}

// Emits Sub FillHTMLTable. It runs the query, writes a header row of spaced field names when there
// is at least one row, then writes one row per record with password-named fields masked. The Edit
// and Delete links carry the first field's value, URL-encoded, as the ID, which needs SELECT * to
// put the ID column first; Add always passes 0.
static QString fillHtmlTable(const PageTable &p, [[maybe_unused]] const AspOptions &options)
{
    QString out;
    lines(out, {"<%", "Sub FillHTMLTable(strSQL)", "", "Dim objRS", "'Response.write(strSQL)%><BR><BR><%",
                "Set objRS = gDb.Execute(strSQL)", "", "%>", "<TABLE BORDER=\"1\"> ", "<%", "IF Not objRS.EOF Then",
                "%>", "<tr bgcolor=pink>", "<%  For N = 0 to objRS.Fields.Count - 1  %>", "",
                "     <td><%=Server.HTMLEncode(PutSpacesInLabels(objRS.Fields(N).Name))%></td>", "",
                "<%  Next  %>", "</tr></bgcolor>", "<% ", "End if ", "", "Do While Not objRS.EOF", "%>", "<tr>",
                "<%  For N = 0 to objRS.Fields.Count - 1  %>", "",
                // Stored passwords are not shown.
                "     <td><%If InStr(1, objRS.Fields(N).Name, \"password\", vbTextCompare) > 0 Then Response.write(\"********\") "
                "Else Response.write(Server.HTMLEncode(\"\" & objRS.Fields(N).Value))%></td>",
                "", "<%  Next  %>"});
    const QString id = QStringLiteral("<%=Server.URLEncode(\"\" & objRS.Fields(0).Value)%>");
    // mlng=e opens the edit page on the row, mlng=d goes straight to the save page's delete, and
    // mlng=a opens an empty edit form.
    addLine(out, QStringLiteral("<td><a href=\"%1?mlng=e&mlng%2=%3\">Edit</a></td>").arg(AspEditPageName(p.T), p.IDu, id));
    addLine(out, QStringLiteral("<td><a href=\"%1?mlng=d&mlng%2=%3\">Delete</a></td>").arg(AspSavePageName(p.T), p.IDu, id));
    addLine(out, QStringLiteral("<td><a href=\"%1?mlng=a&mlng%2=0\">Add</a></td>").arg(AspEditPageName(p.T), p.IDu));
    lines(out, {"</tr>", "", "<%", "objRS.MoveNext", "Loop", "%>", "</table>", "<%", "End Sub  ", "%>", ""});
    return out;
}

// Builds the listing's SELECT with the kind's row-limit words for a cap of 300 rows: before goes
// ahead of SELECT, head after it, condition becomes a WHERE, and tail follows ORDER BY. With only
// a head H the query reads "SELECT H * FROM T ORDER BY ID"; with only a tail L it reads "SELECT *
// FROM T ORDER BY ID L".
static QString listQuery(const PageTable &p, [[maybe_unused]] const AspOptions &options)
{
    const QString t = VbsLiteral(p.Tsql), id = VbsLiteral(p.IDsql);
    QString out;
    const RowLimitWords limit = RowLimitWordsOf(options.routine.kind, RowLimitUse::WebList, 300);
    QString select = QStringLiteral("SELECT ");
    if (!limit.head.isEmpty()) select += limit.head + QLatin1Char(' ');
    const QString before = limit.before.isEmpty() ? QString() : limit.before + QLatin1Char(' ');
    addLine(out, QStringLiteral("    strSQL = \"%1%2* FROM %3 \"").arg(before, select, t));
    QString order = QStringLiteral("ORDER BY ") + id;
    if (!limit.condition.isEmpty()) order = QStringLiteral("WHERE ") + limit.condition + QLatin1Char(' ') + order;
    if (!limit.tail.isEmpty()) order += QLatin1Char(' ') + limit.tail;
    addLine(out, QStringLiteral("    strSQL = strSQL & \"%1\"").arg(order));
    return out;
}

// Emits the form rows between the edit page's opening form and its Save button. In edit mode it
// reads the row by mlng{IDu}, which ToID made a number, and fills each input from it; in add mode
// the inputs start empty. Hidden inputs keep the mode and the ID. Both modes walk the same columns
// and skip any column with a lookup field but no lookup table.
static QString rowSection(const PageTable &p, [[maybe_unused]] const AspOptions &options)
{
    const QString mlng = QStringLiteral("mlng") + p.IDu;
    QString out;
    lines(out, {"%><center><table>", "<%", "If OpMode = \"e\" Then       'edit mode"});
    addLine(out, QStringLiteral("    strSQL = \"SELECT * FROM %1 \"").arg(VbsLiteral(p.Tsql)));
    addLine(out, QStringLiteral("    strSQL = strSQL & \"WHERE %1 = \" & %2 & \" \"").arg(VbsLiteral(p.IDsql), mlng));
    lines(out, {"   Set gRS = gDb.Execute(strSQL) ", "    If Not gRS.EOF Then%>",
                "        <tr><td align=right></td> <td><input type=hidden name=\"mlng\" value=\"e\" size=2> </td></tr> "});
    addLine(out, QStringLiteral("        <tr><td align=right></td> <td><input type=hidden name=\"%1\" value=\"<%=(%1)%>\" size=2> </td></tr> ")
                     .arg(mlng));
    for (const int i : p.walk) {
        const codegen::FormFieldValues &ff = p.table->field(i);
        if (!ff.lookupField.isEmpty() && ff.lookupTable.isEmpty()) continue;
        const QString row = QStringLiteral("        <tr><td align=right>") + p.label(i) + QStringLiteral(":</td> <td>");
        // A lookup becomes a drop-down that comboCode's script builds at request time.
        if (ff.hasLookup()) {
            out += row + QStringLiteral("        ") + codegen::kCrLf;
            comboCode(out, p, i);
            addLine(out, QStringLiteral("</td></tr> "));
        } else if (isPasswordColumn(p.name(i))) {
            // A stored password is never sent to the browser; left empty, it is kept on save.
            addLine(out, row + QStringLiteral("<input type=password name=\"txt%1\" value=\"\" size=48> </td></tr> ")
                                   .arg(HtmlText(p.name(i))));
        } else {
            // The value is prefixed with "" so a Null field becomes empty text before encoding.
            addLine(out, row + QStringLiteral("<input name=\"txt%1\" value=\"<%=Server.HTMLEncode(\"\" & gRS(\"%2\").Value)%>\" size=48> </td></tr> ")
                                   .arg(HtmlText(p.name(i)), VbsLiteral(p.name(i))));
        }
    }
    lines(out, {"    <% ", "    End if ", "    gRS.Close", "    Set gRS = Nothing", "ElseIf OpMode = \"a\" Then    'add mode %>",
                "    <tr><td align=right></td> <td><input type=hidden name=\"mlng\" value=\"a\" size=2> </td></tr> "});
    for (const int i : p.walk) {
        const codegen::FormFieldValues &ff = p.table->field(i);
        if (!ff.lookupField.isEmpty() && ff.lookupTable.isEmpty()) continue;
        // Add mode writes no value, and lookup columns appear as plain text inputs here too.
        addLine(out, QStringLiteral("    <tr><td align=right>%1:</td> <td><input %2name=\"txt%3\" value=\"\" size=48> </td></tr> ")
                         .arg(p.label(i), isPasswordColumn(p.name(i)) ? QStringLiteral("type=password ") : QString(),
                              HtmlText(p.name(i))));
    }
    lines(out, {"<%End if", "%></table></center>"});
    return out;
}

// Walks every column after the ID, not just walk, so audit columns get their lines while columns
// prepLine skips give none.
static QString savePrep(const PageTable &p, [[maybe_unused]] const AspOptions &options)
{
    QString out;
    for (int i = 1; i < p.rt.columns.size(); ++i)
        if (const QString line = prepLine(p.col(i), p.routine.kind); !line.isEmpty()) addLine(out, line);
    return out;
}

// Before an insert, looks for a row whose second column equals the prepared str value, already
// quoted or Null; this is the same column that descriptionMessage names.
static QString duplicateCheck(const PageTable &p, [[maybe_unused]] const AspOptions &options)
{
    const int f2 = p.rt.columns.size() > 1 ? 1 : 0;
    QString out;
    addLine(out, QStringLiteral("\tstrSQL = \"SELECT * FROM %1 \"").arg(VbsLiteral(p.Tsql)));
    addLine(out, QStringLiteral("\tstrSQL = strSQL & \"WHERE %1 = \" & str%2").arg(p.sqlColumn(f2), p.col(f2).Cu));
    return out;
}

// Leaves out the ID, the created-time column (kept as first saved) and every column for which
// prepLine gives no line. With two columns A and C it emits "A = " & strA & ", " & " ", then "C =
// " & strC & " ", then the WHERE on mlng{IDu}.
static QString updateStatement(const PageTable &p, [[maybe_unused]] const AspOptions &options)
{
    // The columns that got a value: a column without one would leave "Column = ," behind.
    QList<int> set;
    for (int i = 1; i < p.rt.columns.size(); ++i)
        if (!p.col(i).dateTimeCreated && !prepLine(p.col(i), p.routine.kind).isEmpty()) set << i;
    QString out;
    addLine(out, QStringLiteral("strSQL = \"UPDATE %1 SET \"").arg(VbsLiteral(p.Tsql)));
    for (qsizetype k = 0; k < set.size(); ++k) {
        const RoutineColumn &c = p.col(set.at(k));
        const QString c1 = p.sqlColumn(set.at(k));
        // An empty password input keeps the stored password.
        const QString value = isPasswordColumn(p.name(set.at(k)))
                                  ? QStringLiteral("IIf(txt%1 = \"\", \"%2\", str%1)").arg(c.Cu, c1)
                                  : QStringLiteral("str") + c.Cu;
        // Every assignment except the last is followed by a comma.
        addLine(out, QStringLiteral("strSQL = strSQL & \"%1 = \" & %2").arg(c1, value) +
                         (k + 1 < set.size() ? QStringLiteral(" & \", \" & \" \"") : QStringLiteral(" & \" \"")));
    }
    addLine(out, QStringLiteral("strSQL = strSQL & \"WHERE %1 = \" & mlng%2 & \" \"").arg(VbsLiteral(p.IDsql), p.IDu));
    return out;
}

// The fragments on their own, for callers that want one piece; the pages build the table's
// analysis once and hand it to every fragment.
template <QString (*Fragment)(const PageTable &, const AspOptions &)>
QString fragmentOf(const TableDescription &table, const AspOptions &options)
{
    // Each wrapper call builds its own PageTable, so calling several wrappers repeats the
    // analysis.
    return Fragment(pageTable(table, options), options);
}
QString ASPFillHTMLTable(const TableDescription &t, const AspOptions &o) { return fragmentOf<fillHtmlTable>(t, o); }
QString ASPListQuery(const TableDescription &t, const AspOptions &o) { return fragmentOf<listQuery>(t, o); }
QString ASPRowSection(const TableDescription &t, const AspOptions &o) { return fragmentOf<rowSection>(t, o); }
QString ASPSavePrep(const TableDescription &t, const AspOptions &o) { return fragmentOf<savePrep>(t, o); }
QString ASPDuplicateCheck(const TableDescription &t, const AspOptions &o) { return fragmentOf<duplicateCheck>(t, o); }
QString ASPUpdateStatement(const TableDescription &t, const AspOptions &o) { return fragmentOf<updateStatement>(t, o); }

// Writes the link back to Main.html and the caption, then the label function and the FillHTMLTable
// Sub, then the connection, the list query and the call, and closes the connection at the end.
QString ASPListPage(const TableDescription &table, const AspOptions &options)
{
    const PageTable p = pageTable(table, options);
    QString out;
    lines(out, {"<HTML>", "", "<HEAD>", "<META NAME=\"GENERATOR\" Content=\"Microsoft Visual Studio 6.0\">", "<TITLE></TITLE>",
                "</HEAD>", "<BODY>", " ", "<A HREF=\"Main.html\">Main.html</A>", "<CENTER>", "<FONT Size=6><B>"});
    addLine(out, HtmlText(PutSpacesInLabels(plainTableName(p.T))));
    lines(out, {"</B></FONT>", "</CENTER>", " ", "<BR>", "<BR>", "<CENTER>", ""});
    out += ASPPutSpacesInLabelsBlock();
    addLine(out, QString());
    out += fillHtmlTable(p, options);
    addLine(out, QString());
    out += ASPCodeHead(AspPage::List, options.connection);
    out += listQuery(p, options);
    lines(out, {"", "FillHTMLTable(strSQL)", "gDb.Close", "Set gDb = Nothing", "%>", "", "</CENTER>", "", "</BODY>",
                "</HTML>", ""});
    return out;
}

QString ASPEditPage(const TableDescription &table, const AspOptions &options)
{
    const PageTable p = pageTable(table, options);
    const QString mlng = QStringLiteral("mlng") + p.IDu;
    QString out;
    commonPageHead(out, p);
    lines(out, {" ", "<%"});
    // ToID turns a missing or non-numeric ID into 0, so the SQL that concatenates it stays
    // numeric.
    addLine(out, QStringLiteral("%1 = ToID(Request.QueryString(\"%1\"))").arg(mlng));
    lines(out, {"OpMode = Request.QueryString(\"mlng\")", "%>"});
    // The form posts to the save page with the mode and the ID in its query string, the mode
    // URL-encoded; the helper blocks and the code head follow inside the form, ahead of
    // rowSection's rows.
    addLine(out, QStringLiteral("<form action=\"%1?mlng=<%=Server.URLEncode(OpMode)%>&%2=<%=%2%>\" method=\"post\" id=form1 name=form1>")
                     .arg(AspSavePageName(p.T), mlng));
    addLine(out, QString());
    out += ASPPutSpacesInLabelsBlock();
    out += ASPStringReplaceBlock(options.routine.kind);
    out += ASPCoercionBlock(options.routine.kind);
    out += ASPCodeHead(AspPage::Edit, options.connection);
    out += rowSection(p, options);
    lines(out, {"<P align=center>",
                "<INPUT type=\"submit\" value=\"Save\" id=submit1 name=Save style=\"WIDTH: 82px; HEIGHT: 24px\" size=35>",
                "</P><%", "", "gDb.Close", "Set gDb = Nothing", "%> ", "", "</form>", "</html>", ""});
    return out;
}

// Branches on the mode. With d it deletes the row and offers Continue. Otherwise it reads the form
// values, requires the first walk column, prepares the values, then inserts after a duplicate
// check for a or updates for e. Every path closes the connection.
QString ASPSavePage(const TableDescription &table, const AspOptions &options)
{
    const PageTable p = pageTable(table, options);
    const QString mlng = QStringLiteral("mlng") + p.IDu;
    QString out;
    commonPageHead(out, p);
    lines(out, {"", " "});
    out += ASPIIfBlock();
    out += ASPStringReplaceBlock(options.routine.kind);
    out += ASPCoercionBlock(options.routine.kind);
    out += ASPCodeHead(AspPage::Save, options.connection);
    lines(out, {"Dim OpMode"});
    addLine(out, QStringLiteral("Dim ") + mlng);
    lines(out, {"OpMode = Request.QueryString(\"mlng\")"});
    addLine(out, QStringLiteral("%1 = ToID(Trim(Request.QueryString(\"%1\")))").arg(mlng));

    // Delete.
    lines(out, {"If OpMode = \"d\" Then"});
    // The kind decides the words of the delete statement, which reads "<deleteFrom> T WHERE ID =
    // 5" when mlng{IDu} is 5.
    const QString del = QString::fromLatin1(RulesOf(options.routine.kind).deleteFrom);
    addLine(out, QStringLiteral("    strSQL = \"%1 %2 WHERE %3 = \" & %4 ").arg(del, VbsLiteral(p.Tsql), VbsLiteral(p.IDsql), mlng));
    lines(out, {"    'Response.write(strSQL)%><BR><BR><%", "    gDb.Execute(strSQL)  ", "    Response.write(\"<CENTER><B>\")"});
    addLine(out, QStringLiteral("    Response.write(\"%1:  \" & %2 & \" Deleted Successfully\")%><BR><BR><%")
                     .arg(VbsLiteral(HtmlText(p.ID)), mlng));
    lines(out, {"    Response.write(\"</B></CENTER>\")", "    Response.write(\"<BR><BR><BR>\")"});
    addLine(out, continueForm(p, QStringLiteral("    ")));
    addLine(out, QStringLiteral("    <P align=center>"));
    addLine(out, QStringLiteral("    ") + QLatin1String(kContinueButton));
    lines(out, {"    </P></form <%", "", "    gDb.Close", "    Set gDb = Nothing", "Else", ""});

    // The form's values.
    for (const int i : p.walk) addLine(out, QStringLiteral("Dim txt") + p.col(i).Cu);
    addLine(out, QString());
    // Each input is read by txt plus the column name, the name rowSection gave it, and trimmed.
    for (const int i : p.walk)
        addLine(out, QStringLiteral("txt%1 = Trim(Request.Form(\"txt%2\"))").arg(p.col(i).Cu, VbsLiteral(p.name(i))));
    addLine(out, QString());

    // Only the first data column is required; the checks of the others are kept as comments.
    const QString error = QStringLiteral("<CENTER><B><FONT color=red>Error:</FONT><FONT color=black> No %1 was entered.  "
                                         "Hit the back button and try again</FONT></B><BR>");
    // With no walk columns, an always-false If keeps the If/Else/End If shape, so the Else branch
    // runs.
    if (p.walk.isEmpty()) addLine(out, QStringLiteral("IF False Then"));
    for (qsizetype k = 0; k < p.walk.size(); ++k) {
        const int i = p.walk.at(k);
        const QString message = error.arg(HtmlText(VbsComment(p.name(i))));
        // Only the first walk column gets a live check; the later ones are written behind a
        // comment mark.
        if (k == 0) {
            addLine(out, QStringLiteral("IF txt%1 = \"\" Then").arg(p.col(i).Cu));
            addLine(out, QStringLiteral("   %>") + message + QStringLiteral("<%"));
        } else {
            addLine(out, QStringLiteral("'ElseIF txt%1 = \"\" Then").arg(p.col(i).Cu));
            addLine(out, QStringLiteral("'    ") + message + QLatin1Char(' '));
        }
    }
    addLine(out, QStringLiteral("Else"));
    // Preparation runs once for both add and edit, before the mode is tested.
    out += codegen::Indent(savePrep(p, options), 1);

    // Add.
    addLine(out, QStringLiteral("    If OpMode = \"a\" Then"));
    out += codegen::Indent(duplicateCheck(p, options), 1);
    lines(out, {"        Set RS = gDb.Execute(strSQL)", "        If RS.EOF Then   ", ""});
    // The INSERT lines with the names already in their VBScript-literal form.
    RoutineTable insert = p.rt;
    insert.T = VbsLiteral(p.Tsql);
    for (int i = 0; i < insert.columns.size(); ++i) insert.columns[i].C = p.sqlColumn(i);
    // Indented three levels to sit inside If RS.EOF.
    out += codegen::Indent(codegen::VBInsert(insert, options.routine), 3);
    lines(out, {"           'Response.write(strSQL)%><BR><BR><%", "            gDb.Execute(strSQL)  ",
                "            Response.write(\"<CENTER><B>\")"});
    addLine(out, descriptionMessage(p, QStringLiteral("Added Successfully")));
    lines(out, {"            Response.write(\"</B></CENTER>\")", "            Response.write(\"<BR><BR><BR>\")"});
    addLine(out, continueForm(p, QStringLiteral("            ")));
    addLine(out, QStringLiteral("            <P align=center>"));
    addLine(out, QStringLiteral("            ") + QLatin1String(kContinueButton));
    lines(out, {"</P></form <%", "", "        Else", "            Response.write(\"<CENTER><B>\")"});
    // Shown when the duplicate check found a row; the Back button returns to the filled form.
    addLine(out, descriptionMessage(p, QStringLiteral("Already on File")));
    lines(out, {"            Response.write(\"</B></CENTER>\")", "            Response.write(\"<BR><BR><BR>\")",
                "            %><P align=center>", "            <INPUT TYPE=\"button\" VALUE=\"Back\" onClick=\"history.go(-1)\">",
                "            </P><%", "        End If", ""});

    // Edit.
    addLine(out, QStringLiteral("    ElseIf OpMode = \"e\" Then"));
    out += codegen::Indent(updateStatement(p, options), 2);
    lines(out, {"            gDb.Execute(strSQL)  ", "", "            Response.write(\"<CENTER><B>\")"});
    addLine(out, descriptionMessage(p, QStringLiteral("Updated Successfully")));
    lines(out, {"            Response.write(\"</B></CENTER>\")", "            Response.write(\"<BR><BR><BR>\")"});
    addLine(out, continueForm(p, QStringLiteral("            ")));
    addLine(out, QStringLiteral("            <P align=center>"));
    addLine(out, QStringLiteral("            ") + QLatin1String(kContinueButton) + QStringLiteral("<%"));
    // These End Ifs close the mode test and the required-field test, the connection closes once
    // for add and edit, and the last End If closes the delete branch, which closed its own
    // connection.
    lines(out, {"    End If", "End If", "gDb.Close", "Set gDb = Nothing", "End If", "%> ", "", "</body>", "</html>", ""});
    return out;
}

// Writes a static form without script: inputs are named by the bare column name, column 0 and the
// audit columns (recognised by name in any letter case) are skipped, and both buttons submit to
// the listing page.
QString HTMLFormPage(const TableDescription &table)
{
    QString out;
    lines(out, {"<HTML>", "<HEAD>", "<META NAME=\"GENERATOR\" Content=\"Microsoft Visual Studio 6.0\">", "<TITLE></TITLE>",
                "</HEAD>", "<BODY>", " ", "<CENTER>", "<FONT Size=6><B>"});
    addLine(out, HtmlText(PutSpacesInLabels(plainTableName(table.table))));
    lines(out, {"</B></FONT>", "</CENTER>", " ", "<BR>", "<BR>", "<CENTER>"});
    addLine(out, QStringLiteral("<form action=\"%1\" method=\"post\" id=form1 name=form1>").arg(AspListPageName(table.table)));
    lines(out, {"<TABLE >", ""});
    for (int i = 1; i < table.count(); ++i) {
        const QString name = table.column(i).name;
        if (name.compare(QLatin1String("DateTimeCreated"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("DateTimeLastUpdated"), Qt::CaseInsensitive) == 0)
            continue;
        addLine(out, QStringLiteral("<tr><td align=right>%1:</td> <td><input %2name=\"%3\" size=48> </td></tr> ")
                         .arg(HtmlText(PutSpacesInLabels(name)),
                              isPasswordColumn(name) ? QStringLiteral("type=password ") : QString(), HtmlText(name)));
    }
    lines(out, {"", "</TABLE>", "</CENTER>", "", "<P align=center>",
                "<INPUT type=\"submit\" value=\"Save\" id=submit1 name=Save style=\"WIDTH: 82px; HEIGHT: 24px\" size=35>",
                "<INPUT type=\"submit\" value=\"Cancel\" id=submit1 name=Cancel style=\"WIDTH: 82px; HEIGHT: 24px\" size=35>",
                "</P>", "</FORM>", "<CENTER></CENTER>", "", "</BODY>", "</HTML>", ""});
    return out;
}

} // namespace dv::web

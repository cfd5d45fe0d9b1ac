// basModule1.bas of a generated project: its globals, the connection routines and the text
// helpers the generated forms call; and the settings file that carries the login.
#include "main/codegen/project/VbProject.h"
#include "main/codegen/project/VbText.h"

#include "main/codegen/routines/VbRoutines.h"

#include <QDir>

namespace dv::codegen {

namespace {

QString declarations(const VbProjectSettings &settings, const QList<TableDescription> &tables)
{
    QString out;
    addLine(out, QStringLiteral("    Attribute VB_Name = basModule1"));
    for (const char *line : {"    Global gErrorTrapOn As Boolean", "    Public gDb As ADODB.Connection",
                             "    Public gRS As New Recordset", "    Global gAddMode As Boolean",
                             "    Global gLeftColX As Double"})
        addLine(out, QString::fromLatin1(line));
    for (const TableDescription &t : tables) {
        const QString tid = RoutineTableId(t);
        addLine(out, QStringLiteral("    Public gbln") + tid + QStringLiteral("OR as Boolean"));
        addLine(out, QStringLiteral("    Public gstr") + tid + QStringLiteral("Where as String"));
        addLine(out, QStringLiteral("    Public gbln") + tid + QStringLiteral("QueryIsSet as Boolean "));
        addLine(out, QStringLiteral("    Public garr") + tid + QStringLiteral("QueryFormFieldValues() "));
    }
    if (settings.forms.excelPresent) {
        addLine(out, QStringLiteral("    Global xlApp As Excel.Application"));
        addLine(out, QStringLiteral("    Global xlBook As Excel.Workbook"));
    }
    out += CrLf(QStringLiteral(
        R"(    Declare Function FindExecutable Lib "shell32.dll" Alias "FindExecutableA" (ByVal lpFile As String, ByVal lpDirectory As String, ByVal lpResult As String) As Long
    Declare Function ShellExecute Lib "shell32.dll" Alias "ShellExecuteA" (ByVal hwnd As Long, ByVal lpOperation As String, ByVal lpFile As String, ByVal lpParameters As String, ByVal lpDirectory As String, ByVal nShowCmd As Long) As Long
    Private Declare Function GetPrivateProfileString Lib "kernel32" Alias "GetPrivateProfileStringA" (ByVal lpApplicationName As String, ByVal lpKeyName As String, ByVal lpDefault As String, ByVal lpReturnedString As String, ByVal nSize As Long, ByVal lpFileName As String) As Long
    Global Const SW_SHOWNORMAL = 1 ' Restores Window if Minimized or   Maximized
)"));
    return out;
}

const char *const kFileRoutines = R"(
Public Sub CloseDb()
    On Error Resume Next
    gDb.Close
    Set gDb = Nothing
End Sub

Public Sub CenterForm(frmX As Form)
    frmX.Top = (Screen.Height - frmX.Height) \ 2
    frmX.Left = (Screen.Width - frmX.Width) \ 2
End Sub

Public Function SendDataToFile(strString, strFileSpec)
    Dim FileNumber As Integer
    FileNumber = FreeFile
    Open strFileSpec For Output As #FileNumber
    Print #FileNumber, strString
    Close #FileNumber
    SendDataToFile = True
End Function

Public Function OpenFile(strFileSpec)
    Dim FileNumber As Integer
    FileNumber = FreeFile
    Open strFileSpec For Binary Access Read As #FileNumber
    OpenFile = Input(LOF(FileNumber), #FileNumber)
    Close #FileNumber
End Function
)";

// OpenDb. The login of a data source name is read from the settings file beside the program,
// never written here; values holding ; { or } go into the connection string in braces.
QString openDb(const VbProjectSettings &settings, const VbConnectionInfo &connection)
{
    QString fileSpecLine;
    if (!connection.accessFile.isEmpty()) {
        const bool inProject = QDir::cleanPath(GetPath(connection.accessFile)) == QDir::cleanPath(settings.directory);
        fileSpecLine = inProject ? QStringLiteral("    strFileSpec = App.Path & \"\\\" &  ") +
                                       VbString(GetFileName(connection.accessFile))
                                 : QStringLiteral("    strFileSpec = ") + VbString(connection.accessFile);
    }
    QString out = CrLf(QStringLiteral(R"(
Public Sub OpenDb()
    Dim strFileSpec As String
    Dim strDSN As String

    Set gDb = Nothing
    Set gDb = New ADODB.Connection
)"));
    if (!fileSpecLine.isEmpty()) addLine(out, fileSpecLine);
    addLine(out, QStringLiteral("    strDSN = ") + VbString(connection.dataSourceEntry));
    out += CrLf(QStringLiteral(R"(    With gDb
        If strFileSpec <> "" Then
            .ConnectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" & strFileSpec
        Else
            .ConnectionString = "Provider=MSDASQL; DSN=" & strDSN & "; UID=" & OdbcValue(ConnectionSetting("UID")) & "; PWD=" & OdbcValue(ConnectionSetting("PWD")) & ";"
        End If
        .CursorLocation = adUseClient
        .Open
    End With
End Sub

Private Function ConnectionSetting(strKey As String) As String
    Dim strValue As String
    Dim lngLength As Long
    strValue = String$(1024, Chr$(0))
)"));
    addLine(out, QStringLiteral("    lngLength = GetPrivateProfileString(\"Connection\", strKey, \"\", strValue, Len(strValue), "
                                "App.Path & \"\\") + VBSettingsFileName(settings) + QStringLiteral("\")"));
    out += CrLf(QStringLiteral(R"(    ConnectionSetting = Left$(strValue, lngLength)
End Function

Private Function OdbcValue(strValue As String) As String
    If InStr(strValue, ";") > 0 Or InStr(strValue, "{") > 0 Or InStr(strValue, "}") > 0 Then
        OdbcValue = "{" & Replace(strValue, "}", "}}") & "}"
    Else
        OdbcValue = strValue
    End If
End Function
)"));
    return out;
}

const char *const kLaunchBrowser = R"(
Public Sub LaunchBrowser(urlX As String, hwnd)
    Dim strFileName As String
    Dim strDummy As String
    Dim strBrowserExec As String * 255
    Dim lngResult As Long
    Dim FileNumber As Integer

    strBrowserExec = Space(255)
    strFileName = App.Path & "\test.htm"
    FileNumber = FreeFile
    Open strFileName For Output As #FileNumber
    Print #FileNumber, "<HTML></HTML>"
    Close #FileNumber
    lngResult = FindExecutable(strFileName, strDummy, strBrowserExec)
    If lngResult <= 32 Or Trim$(Replace(strBrowserExec, Chr$(0), "")) = "" Then
        MsgBox "Could not find associated Browser", vbExclamation, "Browser Not Found"
    Else
        lngResult = ShellExecute(hwnd, "open", urlX, vbNullString, vbNullString, SW_SHOWNORMAL)
        If lngResult <= 32 Then
            MsgBox "Unable to open Web Page.", vbExclamation
        End If
    End If
    On Error Resume Next
    Kill strFileName
End Sub
)";

// The helpers with their error traps: the body of each, between the trap head and tail.
struct Helper {
    const char *head;
    const char *body;
};
const Helper kHelpers[] = {
    {"Public Function StringReplace(strText, strOld, strNew)", R"(    Dim strResult As String
    Dim lngPos As Long
    If IsNull(strText) Then
        StringReplace = ""
        Exit Function
    End If
    strResult = strText & ""
    If strOld <> "" Then
        lngPos = InStr(1, strResult, strOld, vbTextCompare)
        Do While lngPos > 0
            strResult = Left$(strResult, lngPos - 1) & strNew & Mid$(strResult, lngPos + Len(strOld))
            lngPos = InStr(lngPos + Len(strNew), strResult, strOld, vbTextCompare)
        Loop
    End If
    StringReplace = strResult
)"},
    {"Public Function Pad(strText)", nullptr},   // the kind's own: VBPadStatement
    {"Public Function PutTicksIn(strText)", R"(    Dim strResult As String
    strResult = StringReplace(strText, ",", ", ")
    Do While InStr(strResult, "  ") > 0
        strResult = StringReplace(strResult, "  ", " ")
    Loop
    strResult = StringReplace(strResult, ", ", "', '")
    PutTicksIn = "'" & strResult & "'"
)"},
    {"Public Function NumberList(strText)", R"(    Dim arrItems() As String
    Dim i As Long
    arrItems = Split(strText, ",")
    For i = 0 To UBound(arrItems)
        arrItems(i) = Trim(Str(Val(Trim(arrItems(i)))))
    Next i
    NumberList = Join(arrItems, ", ")
)"},
    {"Public Function PutSpacesInLabels(strLabelCaption)", R"(    Dim strResult As String
    Dim i As Long
    Dim intCode As Integer
    Dim intPrevious As Integer
    strResult = Left$(strLabelCaption, 1)
    For i = 2 To Len(strLabelCaption)
        intCode = AscW(Mid$(strLabelCaption, i, 1))
        intPrevious = AscW(Mid$(strLabelCaption, i - 1, 1))
        If intCode >= 65 And intCode <= 96 And (intPrevious < 65 Or intPrevious > 96) Then
            strResult = strResult & " "
        End If
        strResult = strResult & Mid$(strLabelCaption, i, 1)
    Next i
    PutSpacesInLabels = strResult
)"},
};

const char *const kPrintWrapText = R"(
Public Sub PrintWrapText(strText, TextLeft)
    Dim arrLines() As String
    Dim strLine As String
    Dim lngBlank As Long
    Dim i As Long
    arrLines = Split(Replace(strText & "", vbCrLf, vbLf), vbLf)
    For i = 0 To UBound(arrLines)
        strLine = arrLines(i)
        Do While Printer.TextWidth(strLine) > Printer.ScaleWidth * 0.65
            lngBlank = Len(strLine)
            Do While lngBlank > 1 And (Mid$(strLine, lngBlank, 1) <> " " Or Printer.TextWidth(Left$(strLine, lngBlank - 1)) > Printer.ScaleWidth * 0.65)
                lngBlank = lngBlank - 1
            Loop
            If lngBlank <= 1 Then Exit Do
            Printer.CurrentX = TextLeft
            Printer.Print Left$(strLine, lngBlank - 1)
            strLine = Mid$(strLine, lngBlank + 1)
        Loop
        Printer.CurrentX = TextLeft
        Printer.Print strLine
    Next i
End Sub
)";

} // namespace

QString VBSettingsFileName(const VbProjectSettings &settings) { return settings.projectName + QStringLiteral(".ini"); }

bool WritesSettingsFile(const VbConnectionInfo &connection) { return connection.accessFile.isEmpty(); }

QString VBSettingsFile(const VbConnectionInfo &connection)
{
    // Quoted so that blanks at either end survive; the reader strips the quotes.
    auto quoted = [](const QString &v) { return u'"' + QString(v).remove(u'\r').remove(u'\n') + u'"'; };
    QString out;
    addLine(out, QStringLiteral("; The login the program's OpenDb uses. Keep this file private."));
    addLine(out, QStringLiteral("[Connection]"));
    addLine(out, QStringLiteral("DSN=") + quoted(connection.dataSourceEntry));
    addLine(out, QStringLiteral("UID=") + quoted(connection.user));
    addLine(out, QStringLiteral("PWD=") + quoted(connection.password));
    return out;
}

QString VBModule1(const VbProjectSettings &settings, const QList<TableDescription> &tables,
                  const VbConnectionInfo &connection)
{
    QString out = declarations(settings, tables);
    out += CrLf(QString::fromLatin1(kFileRoutines));
    out += openDb(settings, connection);
    out += CrLf(QString::fromLatin1(kLaunchBrowser));
    for (const Helper &h : kHelpers) {
        addLine(out, QString());
        addLine(out, QString::fromLatin1(h.head));
        out += VBErrorTrapTop();
        if (h.body) out += CrLf(QString::fromLatin1(h.body));
        else addLine(out, VBPadStatement(settings.forms.routine.kind));
        out += VBErrorTrapBottomFunction();
        addLine(out, QStringLiteral("End Function"));
    }
    if (const QString sqlBoolean = SqlBooleanFunction(settings.forms.routine.kind, QStringLiteral("Public Function "));
        !sqlBoolean.isEmpty()) {
        addLine(out, QString());
        out += sqlBoolean;
    }
    out += CrLf(QString::fromLatin1(kPrintWrapText));
    return out;
}

} // namespace dv::codegen

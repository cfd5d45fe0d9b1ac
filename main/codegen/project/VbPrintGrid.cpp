// basPrintGrid.bas of a generated project: the grid-printing routines of the workbench
// (main/workbench/GridPrinter) as VB source, with the same layout rules, constants and messages,
// printing on VB's Printer object.
#include "main/codegen/project/VbProject.h"
#include "main/codegen/project/VbText.h"

namespace dv::codegen {

namespace {

const char *const kDeclarations = R"(    Attribute VB_Name = basPrintGrid
Private Declare Function GetDeviceCaps Lib "gdi32" (ByVal hdc As Long, ByVal nIndex As Long) As Long
Private Const HORZRES = 8
Private Const VERTRES = 10
Private Const LOGPIXELSX = 88
Private Const LOGPIXELSY = 90
Private Const PHYSICALWIDTH = 110
Private Const PHYSICALHEIGHT = 111
Private Const PHYSICALOFFSETX = 112
Private Const PHYSICALOFFSETY = 113
)";

const char *const kDeviceCaps = R"(
Public Sub GetPrinterDeviceCaps(MarginLeft, MarginRight, MarginTop, MarginBottom, PrintHeight, PrintWidth)
    Dim lngOffsetX As Long
    Dim lngOffsetY As Long
    lngOffsetX = GetDeviceCaps(Printer.hdc, PHYSICALOFFSETX)
    lngOffsetY = GetDeviceCaps(Printer.hdc, PHYSICALOFFSETY)
    MarginLeft = lngOffsetX * Printer.TwipsPerPixelX
    MarginTop = lngOffsetY * Printer.TwipsPerPixelY
    MarginRight = (GetDeviceCaps(Printer.hdc, PHYSICALWIDTH) - GetDeviceCaps(Printer.hdc, HORZRES) - lngOffsetX) * Printer.TwipsPerPixelX
    MarginBottom = (GetDeviceCaps(Printer.hdc, PHYSICALHEIGHT) - GetDeviceCaps(Printer.hdc, VERTRES) - lngOffsetY) * Printer.TwipsPerPixelY
    PrintHeight = Printer.Height - MarginTop - MarginBottom
    PrintWidth = Printer.Width - MarginLeft - MarginRight
End Sub

Public Sub GetPrinterDeviceCapsInfo()
    Dim lngDpiX As Long
    Dim lngDpiY As Long
    Dim lngLeft As Long
    Dim lngTop As Long
    Dim lngRight As Long
    Dim lngBottom As Long
    Dim lngWidth As Long
    Dim lngHeight As Long
    Dim lngTotalWidth As Long
    Dim lngTotalHeight As Long
    Dim strMsg As String
    lngDpiX = GetDeviceCaps(Printer.hdc, LOGPIXELSX)
    lngDpiY = GetDeviceCaps(Printer.hdc, LOGPIXELSY)
    lngWidth = GetDeviceCaps(Printer.hdc, HORZRES)
    lngHeight = GetDeviceCaps(Printer.hdc, VERTRES)
    lngTotalWidth = GetDeviceCaps(Printer.hdc, PHYSICALWIDTH)
    lngTotalHeight = GetDeviceCaps(Printer.hdc, PHYSICALHEIGHT)
    lngLeft = GetDeviceCaps(Printer.hdc, PHYSICALOFFSETX)
    lngTop = GetDeviceCaps(Printer.hdc, PHYSICALOFFSETY)
    lngRight = lngTotalWidth - lngWidth - lngLeft
    lngBottom = lngTotalHeight - lngHeight - lngTop
    strMsg = "Resolution: " & lngDpiX & " x " & lngDpiY & " pixels per inch" & vbCrLf & vbCrLf
    strMsg = strMsg & "Unprintable Left Margin: " & InchText(lngLeft, lngDpiX) & vbCrLf
    strMsg = strMsg & "Unprintable Right Margin: " & InchText(lngRight, lngDpiX) & vbCrLf
    strMsg = strMsg & "Unprintable Top Margin: " & InchText(lngTop, lngDpiY) & vbCrLf
    strMsg = strMsg & "Unprintable Bottom Margin: " & InchText(lngBottom, lngDpiY) & vbCrLf & vbCrLf
    strMsg = strMsg & "Printable Width: " & InchText(lngWidth, lngDpiX) & vbCrLf
    strMsg = strMsg & "Printable Height: " & InchText(lngHeight, lngDpiY) & vbCrLf
    strMsg = strMsg & "Total Width: " & InchText(lngTotalWidth, lngDpiX) & vbCrLf
    strMsg = strMsg & "Total Height: " & InchText(lngTotalHeight, lngDpiY)
    MsgBox strMsg, vbInformation, "GetDeviceCaps Returned the Following:"
End Sub
)";

// The column arrays are Variant arrays of 51 entries (Dim ColumnStart(50)), as the grid forms'
// Print handlers declare them. PrintGrid: the heading block is reached by GoSub; a row that runs onto a new page inside a
// cell starts a fresh page with the headings and the rest of that row is left out.
const char *const kPrintGrid = R"(
Public Sub PrintGrid(MSFlexGrid1 As MSFlexGrid, PrintOneLinePerGridRow, PrinterOrientationX, PrintASpaceBetweenEachRow As Boolean)
    Dim ColumnStart(50)
    Dim ColumnWidths(50)
    Dim AccumWidth
    Dim MarginLeft, MarginRight, MarginTop, MarginBottom, PrintHeight, PrintWidth
    Dim LineHeight As Single
    Dim RowHeight As Single
    Dim RowTop As Single
    Dim LowestY As Single
    Dim WidthX As Single
    Dim GridRow As Long
    Dim GridCol As Long
    Dim LastCol As Long
    Dim PageBefore As Long

    On Error GoTo ErrorTrap
    Screen.MousePointer = vbHourglass
    Printer.FontSize = 8
    SetColumnWidths MSFlexGrid1, ColumnStart(), ColumnWidths(), AccumWidth
    GetPrinterDeviceCaps MarginLeft, MarginRight, MarginTop, MarginBottom, PrintHeight, PrintWidth
    RowTop = Printer.CurrentY
    Printer.Print ""
    LineHeight = Printer.CurrentY - RowTop
    Printer.CurrentY = RowTop
    LastCol = MSFlexGrid1.Cols - 1
    If LastCol > 50 Then LastCol = 50

    GoSub PrintHeadingRow
    For GridRow = 1 To MSFlexGrid1.Rows - 1
        RowHeight = GetRowPrintHeight(MSFlexGrid1, GridRow, ColumnWidths(), PrintHeight, PrintASpaceBetweenEachRow)
        If RowHeight > (PrintHeight - Printer.CurrentY - LineHeight) Then
            Printer.NewPage
            Printer.Print ""
            Printer.Print ""
            GoSub PrintHeadingRow
            Printer.Print ""
            Printer.Print ""
        End If
        RowTop = Printer.CurrentY
        LowestY = RowTop
        For GridCol = 0 To LastCol
            If GridCol < LastCol Then
                WidthX = ColumnStart(GridCol + 1) - ColumnStart(GridCol)
            Else
                WidthX = PrintWidth - ColumnStart(GridCol)
                If WidthX < 3000 Then WidthX = 3000
            End If
            PageBefore = Printer.Page
            PrintColumn MSFlexGrid1.TextMatrix(GridRow, GridCol), PrintOneLinePerGridRow, False, ColumnStart(GridCol), RowTop, WidthX, PrintHeight, PrintASpaceBetweenEachRow
            If Printer.Page <> PageBefore Or Printer.CurrentY < RowTop Then
                Printer.NewPage
                Printer.Print ""
                Printer.Print ""
                GoSub PrintHeadingRow
                Printer.Print ""
                GoTo NextGridRow
            End If
            If Printer.CurrentY > LowestY Then LowestY = Printer.CurrentY
            Printer.CurrentY = RowTop
        Next GridCol
        Printer.CurrentX = 0
        Printer.CurrentY = LowestY
NextGridRow:
    Next GridRow
    Printer.EndDoc
    Screen.MousePointer = vbDefault
    Exit Sub

PrintHeadingRow:
    RowTop = Printer.CurrentY
    Printer.FontBold = True
    Printer.FontUnderline = True
    For GridCol = 0 To LastCol
        Printer.CurrentX = ColumnStart(GridCol)
        Printer.CurrentY = RowTop
        Printer.Print FirstLine(MSFlexGrid1.TextMatrix(0, GridCol));
    Next GridCol
    Printer.FontBold = False
    Printer.FontUnderline = False
    Printer.CurrentX = 0
    Printer.CurrentY = RowTop + Printer.TextHeight("X")
    Return

ErrorTrap:
    Screen.MousePointer = vbDefault
    MsgBox "Error: " & Err.Number & " " & Err.Description
    On Error Resume Next
    Printer.EndDoc
End Sub

Public Sub PrintTitle(ByVal strText, IndentX, fontsizeX)
    Printer.FontSize = fontsizeX
    Printer.FontBold = True
    Printer.FontUnderline = True
    Printer.FontItalic = True
    Printer.CurrentX = IndentX
    Printer.Print strText
    Printer.Print ""
    Printer.FontBold = False
    Printer.FontUnderline = False
    Printer.FontItalic = False
End Sub

Public Sub PrintText(strText, IndentX, fontsizeX, PrintASpaceBetweenEachRow As Boolean)
    Dim MarginLeft, MarginRight, MarginTop, MarginBottom, PrintHeight, PrintWidth
    GetPrinterDeviceCaps MarginLeft, MarginRight, MarginTop, MarginBottom, PrintHeight, PrintWidth
    Printer.FontBold = False
    Printer.FontUnderline = False
    Printer.FontItalic = False
    Printer.FontSize = fontsizeX
    PrintTextWrappedWithLineFeeds strText, True, IndentX, Printer.CurrentY, PrintWidth - IndentX - 800, PrintHeight, PrintASpaceBetweenEachRow
    Printer.Print ""
End Sub
)";

const char *const kWrapping = R"(
Public Sub PrintTextWrappedWithLineFeeds(strTextToPrint, WrapText, LeftX, BegY, WidthX, PrintHeight, PrintASpaceBetweenEachRow As Boolean)
    Dim strText As String
    Dim arrLine() As String
    Dim PieceCount
    Dim strRest As String
    Dim lngCut As Long
    Dim i As Long

    If Trim$(strTextToPrint & "") = "" Then Exit Sub
    strText = UnifyLineBreaks(strTextToPrint)
    Printer.CurrentY = BegY
    If InStr(strText, vbLf) = 0 And Printer.TextWidth(strText) <= WidthX Then
        PrintLineAt strText, LeftX, PrintHeight
    ElseIf BuildPrintArrayFromStringWithCount(strText, arrLine, vbLf, PieceCount) Then
        For i = 1 To PieceCount
            strRest = arrLine(i)
            Do While strRest <> "" And Printer.TextWidth(strRest) > WidthX
                lngCut = WrapPoint(strRest, WidthX)
                If Not PrintLineAt(Left$(strRest, lngCut), LeftX, PrintHeight) Then GoTo TextDone
                If Mid$(strRest, lngCut + 1, 1) = " " Then lngCut = lngCut + 1
                strRest = Mid$(strRest, lngCut + 1)
            Loop
            If strRest <> "" Then
                If Not PrintLineAt(strRest, LeftX, PrintHeight) Then GoTo TextDone
            End If
        Next i
    End If
TextDone:
    If PrintASpaceBetweenEachRow Then Printer.Print ""
End Sub

Public Function GetRowPrintHeight(MSFlexGrid1 As MSFlexGrid, GridRow, ColumnWidth(), PrintHeight, PrintASpaceBetweenEachRow As Boolean) As Single
    Dim MarginLeft, MarginRight, MarginTop, MarginBottom, PageHeight, PrintWidth
    Dim strText As String
    Dim arrLine() As String
    Dim PieceCount
    Dim GridCol As Long
    Dim LastCol As Long
    Dim LineCount As Long
    Dim MaxLines As Long
    Dim i As Long
    Dim LeftX As Single
    Dim WidthX As Single
    Dim SavedY As Single

    GetPrinterDeviceCaps MarginLeft, MarginRight, MarginTop, MarginBottom, PageHeight, PrintWidth
    LastCol = MSFlexGrid1.Cols - 1
    If LastCol > 50 Then LastCol = 50
    MaxLines = 1
    LeftX = 0
    For GridCol = 0 To LastCol
        WidthX = ColumnWidth(GridCol)
        If GridCol = LastCol Then
            WidthX = PrintWidth - LeftX
            If WidthX < 3000 Then WidthX = 3000
        End If
        strText = PrepareCellText(MSFlexGrid1.TextMatrix(GridRow, GridCol))
        If InStr(strText, vbLf) = 0 And Printer.TextWidth(strText) <= WidthX Then
            LineCount = 1
        Else
            LineCount = 0
            If BuildPrintArrayFromStringWithCount(strText, arrLine, vbLf, PieceCount) Then
                For i = 1 To PieceCount
                    LineCount = LineCount + WrappedLineCount(arrLine(i), WidthX - 200)
                Next i
            End If
            If LineCount < 1 Then LineCount = 1
        End If
        If LineCount > MaxLines Then MaxLines = LineCount
        LeftX = LeftX + ColumnWidth(GridCol)
    Next GridCol
    If PrintASpaceBetweenEachRow Then MaxLines = MaxLines + 1
    SavedY = Printer.CurrentY
    Printer.CurrentY = 1
    For i = 1 To MaxLines
        Printer.Print ""
    Next i
    GetRowPrintHeight = Printer.CurrentY - 1
    Printer.CurrentY = SavedY
End Function

Public Sub PrintColumn(strTextToPrint, SingleLine, WrapLines, LeftX, BegY, WidthX, PrintHeight, PrintASpaceBetweenEachRow As Boolean)
    Dim strText As String
    Dim strFirst As String
    strText = PrepareCellText(strTextToPrint)
    If InStr(strText, vbLf) = 0 And Printer.TextWidth(strText) <= WidthX Then
        Printer.CurrentY = BegY
        Printer.CurrentX = LeftX
        Printer.Print strText
        If PrintASpaceBetweenEachRow Then Printer.Print ""
        Exit Sub
    End If
    If SingleLine Then
        strFirst = FirstLine(strText)
        Printer.CurrentY = BegY
        Printer.CurrentX = LeftX
        Printer.Print Left$(strFirst, FittingLength(strFirst, WidthX))
        If PrintASpaceBetweenEachRow Then Printer.Print ""
        Exit Sub
    End If
    PrintTextWrappedWithLineFeeds strText, True, LeftX, BegY, WidthX, PrintHeight, PrintASpaceBetweenEachRow
    If Trim$(strText) = "" Then Printer.CurrentY = BegY + Printer.TextHeight("X")
End Sub

Public Sub SetColumnWidths(MSFlexGrid1 As MSFlexGrid, ColumnStart(), ColumnWidths(), AccumWidth)
    Dim GridRow As Long
    Dim GridCol As Long
    Dim LastCol As Long
    Dim W As Single
    Dim WidestX As Single
    AccumWidth = 0
    LastCol = MSFlexGrid1.Cols - 1
    If LastCol > 50 Then LastCol = 50
    For GridCol = 0 To LastCol
        WidestX = 0
        For GridRow = 0 To MSFlexGrid1.Rows - 1
            W = WidestLineWidth(MSFlexGrid1.TextMatrix(GridRow, GridCol))
            If W > WidestX Then WidestX = W
        Next GridRow
        W = WidestX
        If W > 6000 Then W = 6000
        If W < 200 Then W = 200
        If W < 800 Then
            W = W * 1.5
        ElseIf W < 1500 Then
            W = W * 1.25
        End If
        ColumnStart(GridCol) = AccumWidth
        ColumnWidths(GridCol) = W
        AccumWidth = AccumWidth + W
    Next GridCol
End Sub

Public Function BuildPrintArrayFromStringWithCount(strString, arrLine() As String, strDelimter, LineCount) As Boolean
    Dim arrPieces() As String
    Dim i As Long
    LineCount = 0
    If strString & "" = "" Then Exit Function
    arrPieces = Split(strString, strDelimter)
    ReDim arrLine(1 To UBound(arrPieces) + 1)
    For i = 0 To UBound(arrPieces)
        If arrPieces(i) <> "" Then
            LineCount = LineCount + 1
            arrLine(LineCount) = arrPieces(i)
        End If
    Next i
    BuildPrintArrayFromStringWithCount = LineCount > 0
End Function
)";

// Helpers of the routines above, private to the module.
const char *const kHelpers = R"(
Private Function InchText(lngPixels As Long, lngDpi As Long) As String
    If lngDpi > 0 Then
        InchText = lngPixels & " pixels, " & Format$(lngPixels / lngDpi, "0.00") & " inches"
    Else
        InchText = lngPixels & " pixels"
    End If
End Function

Private Function UnifyLineBreaks(strText) As String
    UnifyLineBreaks = Replace(Replace(strText & "", vbCrLf, vbLf), vbCr, vbLf)
End Function

Private Function PrepareCellText(strText) As String
    Dim strResult As String
    strResult = UnifyLineBreaks(strText)
    Do While InStr(strResult, vbLf & vbLf & vbLf) > 0
        strResult = Replace(strResult, vbLf & vbLf & vbLf, vbLf & vbLf)
    Loop
    PrepareCellText = strResult
End Function

Private Function FirstLine(strText) As String
    Dim strResult As String
    Dim lngPos As Long
    strResult = UnifyLineBreaks(strText)
    lngPos = InStr(strResult, vbLf)
    If lngPos > 0 Then strResult = Left$(strResult, lngPos - 1)
    FirstLine = strResult
End Function

Private Function WidestLineWidth(strText) As Single
    Dim arrLines() As String
    Dim i As Long
    Dim W As Single
    arrLines = Split(UnifyLineBreaks(strText), vbLf)
    For i = 0 To UBound(arrLines)
        If Printer.TextWidth(arrLines(i)) > W Then W = Printer.TextWidth(arrLines(i))
    Next i
    WidestLineWidth = W
End Function

Private Function FittingLength(strText As String, WidthX) As Long
    Dim lngLow As Long
    Dim lngHigh As Long
    Dim lngMid As Long
    lngLow = 0
    lngHigh = Len(strText)
    Do While lngLow < lngHigh
        lngMid = (lngLow + lngHigh + 1) \ 2
        If Printer.TextWidth(Left$(strText, lngMid)) <= WidthX Then
            lngLow = lngMid
        Else
            lngHigh = lngMid - 1
        End If
    Loop
    FittingLength = lngLow
End Function

Private Function WrapPoint(strText As String, WidthX) As Long
    Dim lngFits As Long
    Dim lngBlank As Long
    lngFits = FittingLength(strText, WidthX)
    If lngFits < 1 Then lngFits = 1
    lngBlank = InStrRev(Left$(strText, lngFits + 1), " ")
    If lngBlank > 1 Then
        WrapPoint = lngBlank - 1
    Else
        WrapPoint = lngFits
    End If
End Function

Private Function WrappedLineCount(strText As String, WidthX) As Long
    Dim strRest As String
    Dim lngCut As Long
    Dim lngCount As Long
    strRest = strText
    Do While strRest <> "" And Printer.TextWidth(strRest) > WidthX
        lngCut = WrapPoint(strRest, WidthX)
        lngCount = lngCount + 1
        If Mid$(strRest, lngCut + 1, 1) = " " Then lngCut = lngCut + 1
        strRest = Mid$(strRest, lngCut + 1)
    Loop
    If strRest <> "" Then lngCount = lngCount + 1
    WrappedLineCount = lngCount
End Function

Private Function PrintLineAt(strText As String, LeftX, PrintHeight) As Boolean
    If Printer.CurrentY >= PrintHeight - 400 Then Exit Function
    Printer.CurrentX = LeftX
    Printer.Print strText
    PrintLineAt = True
End Function
)";

} // namespace

QString VBPrintGridModule()
{
    return CrLf(QString::fromLatin1(kDeclarations) + QString::fromLatin1(kDeviceCaps) + QString::fromLatin1(kPrintGrid) +
                QString::fromLatin1(kWrapping) + QString::fromLatin1(kHelpers));
}

} // namespace dv::codegen

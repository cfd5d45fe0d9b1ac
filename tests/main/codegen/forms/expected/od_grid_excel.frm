Version 5.00
Begin VB.Form frmOrderDetails
   Caption         =   "Order  Details"
   ClientHeight    =   8385
   ClientLeft      =   165
   ClientTop       =   855
   ClientWidth     =   14885
   Icon            =   "frmMain.frx":0000
   ScaleHeight     =   8385
   ScaleWidth      =   14280
   StartUpPosition =   3
   Begin VB.CommandButton cmdAdd 
      Caption         =   "&Add"
      Height          =   375
      Left            =   500
      TabIndex        =   1
      Top             =   240
      Width           =   1000
   End
   Begin VB.CommandButton cmdDelete 
      Caption         =   "&Delete"
      Height          =   375
      Left            =   1740
      TabIndex        =   2
      Top             =   240
      Width           =   1000
   End
   Begin VB.CommandButton cmdSelect 
      Caption         =   "&Select"
      Height          =   375
      Left            =   2980
      TabIndex        =   2
      Top             =   240
      Width           =   1000
   End
   Begin VB.CommandButton cmdSave 
      Caption         =   "&Save"
      Height          =   375
      Left            =   4220
      TabIndex        =   2
      Top             =   240
      Width           =   1000
   End
   Begin VB.CommandButton cmdPrintGrid 
      Caption         =   "&Print"
      Height          =   375
      Left            =   5460
      TabIndex        =   1
      Top             =   240
      Width           =   1000
   End
   Begin VB.CommandButton cmdClose 
      Caption         =   "&Close"
      Height          =   375
      Left            =   6700
      TabIndex        =   2
      Top             =   240
      Width           =   1000
   End
   Begin MSFlexGridLib.MSFlexGrid MSFlexGrid1
      Height          =   6555
      Left            =   500
      TabIndex        =   26
      Top             =   780
      Width           =   13885
      _ExtentX        =   23945
      _ExtentY        =   11562
      _Version        =   393216
      FixedCols       =   0
      AllowUserResizing=   1
      Rows            =   1
      FixedRows       =   1
      Redraw       =     -1
   End
End
Attribute VB_Name = "frmOrderDetails"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Public mlngDetailID as Double

Private Sub Form_Load()
    IF gErrorTrapOn Then
        On Error GoTo ErrorTrap
    End If
    CenterForm Me
    FillGrid
    If MSFlexGrid1.Rows = 1 Then
        cmdAdd_Click
    End If
ErrorResume:
    
    Screen.MousePointer = 0
    
    Exit Sub
    
ErrorTrap:
    
    MsgBox "Error No: " & Err & " " & Error
    
    Resume ErrorResume
    
    Resume 0
    
End Sub

Sub ClearGrid()
    Dim lngRow As Long
    Dim lngCol As Long
    For lngRow = 1 To MSFlexGrid1.Rows - 1
        For lngCol = 0 To MSFlexGrid1.Cols - 1
            MSFlexGrid1.TextMatrix(lngRow, lngCol) = ""
        Next lngCol
    Next lngRow
End Sub

Private Sub cmdAdd_Click()
    gAddMode = True
    frmEditOrderDetails.Show vbModal
End Sub

Private Sub cmdDelete_Click()
    IF gErrorTrapOn Then
        On Error GoTo ErrorTrap
    End If
    Dim lngRow As Long
    If MSFlexGrid1.Row = 0 Or MSFlexGrid1.Rows = 1 Then
        Exit Sub
    End If
    mlngDetailID = MSFlexGrid1.TextMatrix(MSFlexGrid1.Row, 0)
    OpenDb 
        
    strSQL = "DELETE From Order Details WHERE DetailID = " & mlngDetailID
    gDb.Execute strSQL
        
    If MSFlexGrid1.Rows = 2 Then
        MSFlexGrid1.Rows = 1
    Else
        lngRow = MSFlexGrid1.Row
        MSFlexGrid1.RemoveItem lngRow
        If lngRow > MSFlexGrid1.Rows - 1 Then lngRow = MSFlexGrid1.Rows - 1
        MSFlexGrid1.SetFocus
        MSFlexGrid1.Row = lngRow
        MSFlexGrid1.Col = 0
        MSFlexGrid1.ColSel = MSFlexGrid1.Cols - 1
    End If
ErrorResume:
    On Error Resume Next
    CloseDb
    
    Screen.MousePointer = 0
    
    Exit Sub

    
ErrorTrap:
    MsgBox "Error No: " & Err & " " & Error
    Resume ErrorResume
    Resume 0
End Sub

Private Sub cmdSelect_Click()
    frmSelectOrderDetails.Show vbModal
End Sub

Private Sub cmdPrintGrid_Click()
    Dim ColumnStart(50)
    Dim ColumnWidths(50)
    Dim AccumWidth
    Dim PrinterOrientationX
    PrinterOrientationX = 0
    If PrinterOrientationX = 0 Then
        SetColumnWidths MSFlexGrid1, ColumnStart(), ColumnWidths(), AccumWidth
        If AccumWidth > 8.5 * 1440 - 800 Then
            Printer.Orientation = vbPRORLandscape
        Else
            Printer.Orientation = vbPRORPortrait
        End If
    End If
    Printer.FontName = "Times New Roman"
    PrintTitle Me.Caption, 0, 12
    PrintGrid MSFlexGrid1, True, (PrinterOrientationX), False
End Sub

Private Sub cmdClose_Click()
    Unload Me
    Set frmOrderDetails = Nothing
End Sub

Private Sub MSFlexGrid1_DblClick()
    If MSFlexGrid1.Rows = 1 Or MSFlexGrid1.Row = 0 Then
        Exit Sub
    End If
    gAddMode = False
    mlngDetailID = MSFlexGrid1.TextMatrix(MSFlexGrid1.Row, 0)
    frmEditOrderDetails.Show vbModal
End Sub

Private Sub MSFlexGrid1_KeyDown(KeyCode As Integer, Shift As Integer)
    If KeyCode = vbKeyDelete Then
        cmdDelete_Click
    End If
End Sub

Private Sub MSFlexGrid1_MouseDown(Button As Integer, Shift As Integer, X As Single, Y As Single)
    Static blnDescending As Boolean
    gLeftColX = MSFlexGrid1.LeftCol
    If MSFlexGrid1.MouseRow <= 1 Then
        If Y <= 225 Then
            MSFlexGrid1.Col = MSFlexGrid1.MouseCol
            MSFlexGrid1.ColSel = MSFlexGrid1.MouseCol
            If blnDescending Then
                MSFlexGrid1.Sort = flexSortGenericDescending
            Else
                MSFlexGrid1.Sort = flexSortGenericAscending
            End If
            blnDescending = Not blnDescending
        End If
    End If
End Sub

Private Sub MSFlexGrid1_MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single)
    If MSFlexGrid1.Rows > 1 Then
        MSFlexGrid1.Col = 0
        MSFlexGrid1.ColSel = MSFlexGrid1.Cols - 1
        MSFlexGrid1.LeftCol = gLeftColX
    End If
End Sub

Private Sub MSFlexGrid1_SelChange()
    Static blnBusy As Boolean
    If blnBusy Then Exit Sub
    blnBusy = True
    If MSFlexGrid1.Rows > 1 Then
        MSFlexGrid1.Col = 0
        MSFlexGrid1.ColSel = MSFlexGrid1.Cols - 1
        MSFlexGrid1.LeftCol = gLeftColX
    End If
    blnBusy = False
End Sub

Private Sub Form_Resize()
    cMinHeight = 4000
    cMinWidth = 6500
    If Me.WindowState <> vbMinimized Then
        If Me.Width < cMinWidth Then Me.Width = cMinWidth
        If Me.Height < cMinHeight Then Me.Height = cMinHeight
        MSFlexGrid1.Width = Me.ScaleWidth - 2 * MSFlexGrid1.Left
        MSFlexGrid1.Height = Me.ScaleHeight - 1.5 * MSFlexGrid1.Top
    End If
End Sub

Public Sub FillGrid()
    IF gErrorTrapOn Then
        On Error GoTo ErrorTrap
    End If
    Dim NumOfCols as Integer
    Dim CountStart as Integer
    Dim MaxWidthX as Integer
    Dim MinWidth as Integer
    Dim RowNum as Integer
    Screen.MousePointer = 11
    MSFlexGrid1.Rows = 1
    OpenDb
    strSQL = "SELECT a.DetailID, a.CustomerID, b.CustomerName, a.ShipperID, c.CompanyName,  "
    strSQL = strSQL & "a.Paid, a.`Order Date`, a.Quantity, a.UserPassword, a.Status,  "
    strSQL = strSQL & "a.Notes, a.Remarks, a.Internal, a.DateTimeCreated, a.DateTimeLastUpdated "
    strSQL = strSQL & "FROM Order Details a, Customer b, Shippers c "
    strSQL = strSQL & "WHERE a.CustomerID = b.CustomerID AND a.ShipperID = c.ShipperID "
    If gstrOrderDetailsWhere <> "" Then
        If InStr(1, strSQL, " WHERE ", vbTextCompare) > 0 Then
            strSQL = strSQL & " AND (" & gstrOrderDetailsWhere & ") "
        Else
            strSQL = strSQL & " WHERE " & gstrOrderDetailsWhere & " "
        End If
    End If
    strSQL = strSQL & "LIMIT 100"
    gRS.Open strSQL, gDb
    If Not gRS.EOF Then
        NumOfCols = gRS.Fields.Count
        MSFlexGrid1.Cols = NumOfCols
        For CountStart = 0 To NumOfCols - 1
            If gRS.Fields(CountStart).Name = "" Then
                If InStr(1, strSQL, "COUNT(", vbTextCompare) > 0 Then
                    MSFlexGrid1.TextMatrix(0, CountStart) = Mid(strSQL, InStr(1, strSQL, "COUNT(", vbTextCompare), InStr(InStr(1, strSQL, "COUNT(", vbTextCompare), strSQL, ")") - InStr(1, strSQL, "COUNT(", vbTextCompare) + 1)
                End If
            ElseIf gRS.Fields(CountStart).Name Like "Expr100*" Then
                MSFlexGrid1.TextMatrix(0, CountStart) = "Count"
            Else
                MSFlexGrid1.TextMatrix(0, CountStart) = PutSpacesInLabels(gRS.Fields(CountStart).Name)
            End If
        Next CountStart
        Do Until gRS.EOF
            MSFlexGrid1.Rows = MSFlexGrid1.Rows + 1
            On Error Resume Next
            For CountStart = 0 To NumOfCols - 1
                MSFlexGrid1.TextMatrix(MSFlexGrid1.Rows - 1, CountStart) = "" & gRS(CountStart)
            Next CountStart
            If gErrorTrapOn Then
                On Error GoTo ErrorTrap
            Else
                On Error GoTo 0
            End If
            gRS.MoveNext
        Loop
        Set frmMain.Font = MSFlexGrid1.Font
        MinWidth = 600
        For CountStart = 0 To NumOfCols - 1
            MaxWidthX = 0
            For RowNum = 0 To MSFlexGrid1.Rows - 1
                If RowNum > 60 Then Exit For
                If frmMain.TextWidth(MSFlexGrid1.TextMatrix(RowNum, CountStart)) > 8000 Then
                    MaxWidthX = 8000
                ElseIf frmMain.TextWidth(MSFlexGrid1.TextMatrix(RowNum, CountStart)) > MaxWidthX Then
                    MaxWidthX = frmMain.TextWidth(MSFlexGrid1.TextMatrix(RowNum, CountStart))
                End If
            Next RowNum
            If MaxWidthX < 6000 Then MaxWidthX = MaxWidthX + 500 * (1 - MaxWidthX / 6000)
            If MaxWidthX < MinWidth Then MaxWidthX = MinWidth
            MSFlexGrid1.ColWidth(CountStart) = MaxWidthX
        Next CountStart
        MSFlexGrid1.ColWidth(0) = 0
        MSFlexGrid1.ColWidth(1) = 0
        MSFlexGrid1.ColWidth(3) = 0
    Else
        MSFlexGrid1.ColWidth(0) = 1000
        MSFlexGrid1.TextMatrix(0, 0) = "0 Records"
    End If
    MSFlexgrid1.AllowUserResizing = flexResizeColumns
ErrorResume:
    On Error Resume Next
    gRS.Close
    Set gRS = Nothing
    CloseDb
    
    Screen.MousePointer = 0
    
    Exit Sub

    
ErrorTrap:
    MsgBox "Error No: " & Err & " " & Error
    Resume ErrorResume
    Resume 0
End Sub

Sub UpdateGridRow()
    IF gErrorTrapOn Then
        On Error GoTo ErrorTrap
    End If
    Dim strSQL As String
    Dim intField As Integer
    OpenDb
    strSQL = "SELECT a.DetailID, a.CustomerID, b.CustomerName, a.ShipperID, c.CompanyName,  "
    strSQL = strSQL & "a.Paid, a.`Order Date`, a.Quantity, a.UserPassword, a.Status,  "
    strSQL = strSQL & "a.Notes, a.Remarks, a.Internal, a.DateTimeCreated, a.DateTimeLastUpdated "
    strSQL = strSQL & "FROM Order Details a, Customer b, Shippers c "
    strSQL = strSQL & "WHERE DetailID = " & frmOrderDetails.mlngDetailID & " AND "
    strSQL = strSQL & "a.CustomerID = b.CustomerID AND a.ShipperID = c.ShipperID "
    strSQL = strSQL & "LIMIT 100"
    gRS.Open strSQL, gDb
    If Not gRS.EOF Then
        For intField = 1 To gRS.Fields.Count - 1
            MSFlexGrid1.TextMatrix(MSFlexGrid1.Row, intField) = "" & gRS(intField)
        Next intField
    End If
ErrorResume:
    On Error Resume Next
    gRS.Close
    Set gRS = Nothing
    CloseDb
    
    Screen.MousePointer = 0
    
    Exit Sub

    
ErrorTrap:
    MsgBox "Error No: " & Err & " " & Error
    Resume ErrorResume
    Resume 0
End Sub

Sub AddGridRow()
    IF gErrorTrapOn Then
        On Error GoTo ErrorTrap
    End If
    Dim strSQL As String
    Dim intField As Integer
    OpenDb
    strSQL = "SELECT MAX(DetailID) FROM Order Details "
    gRS.Open strSQL, gDb
    mlngDetailID = gRS(0)
    gRS.Close
    Set gRS = Nothing
    strSQL = "SELECT a.DetailID, a.CustomerID, b.CustomerName, a.ShipperID, c.CompanyName,  "
    strSQL = strSQL & "a.Paid, a.`Order Date`, a.Quantity, a.UserPassword, a.Status,  "
    strSQL = strSQL & "a.Notes, a.Remarks, a.Internal, a.DateTimeCreated, a.DateTimeLastUpdated "
    strSQL = strSQL & "FROM Order Details a, Customer b, Shippers c "
    strSQL = strSQL & "WHERE DetailID = " & frmOrderDetails.mlngDetailID & " AND "
    strSQL = strSQL & "a.CustomerID = b.CustomerID AND a.ShipperID = c.ShipperID "
    strSQL = strSQL & "LIMIT 100"
    gRS.Open strSQL, gDb
    If Not gRS.EOF Then
        MSFlexGrid1.Rows = MSFlexGrid1.Rows + 1
        For intField = 0 To gRS.Fields.Count - 1
            MSFlexGrid1.TextMatrix(MSFlexGrid1.Rows - 1, intField) = "" & gRS(intField)
        Next intField
        If MSFlexGrid1.Rows - (MSFlexGrid1.Height / MSFlexGrid1.RowHeight(0)) + 3 > 0 Then
            MSFlexGrid1.TopRow = MSFlexGrid1.Rows - (MSFlexGrid1.Height / MSFlexGrid1.RowHeight(0)) + 3
        ElseIf MSFlexGrid1.Rows > 1 Then
            MSFlexGrid1.TopRow = 1
        End If
    End If
ErrorResume:
    On Error Resume Next
    gRS.Close
    Set gRS = Nothing
    CloseDb
    
    Screen.MousePointer = 0
    
    Exit Sub

    
ErrorTrap:
    MsgBox "Error No: " & Err & " " & Error
    Resume ErrorResume
    Resume 0
End Sub

Private Sub cmdSave_Click()
    MSFlexGrid1.Row = 0
    MSFlexGrid1.Col = 0
    MSFlexGrid1.RowSel = MSFlexGrid1.Rows - 1
    MSFlexGrid1.ColSel = MSFlexGrid1.Cols - 1
    Clipboard.Clear
    Clipboard.SetText MSFlexGrid1.Clip
    Set xlApp = New Excel.Application
    xlApp.Visible = True
    Set xlBook = xlApp.Workbooks.Add
    xlApp.Range("A1").Value = Me.Caption
    xlApp.Range("A5").Select
    xlApp.ActiveSheet.Paste
    SendKeys "%{O}", True
    SendKeys "A", True
    SendKeys "{Enter}", True
    xlApp.Range(xlApp.Cells(5, 1), xlApp.Cells(5, MSFlexGrid1.Cols)).Select
    xlApp.Selection.Interior.ColorIndex = 36
    xlApp.Selection.Interior.Pattern = xlSolid
    xlApp.Range("A1").Select
    With xlApp.Selection.Font
        .Name = "Times New Roman"
        .Size = 16
        .Bold = True
        .Italic = True
        .Underline = xlUnderlineStyleNone
    End With
End Sub

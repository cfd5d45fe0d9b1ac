Version 5.00
Begin VB.Form frmEditOrderDetails
   Caption         =   "Order  Details"
   ClientHeight    =   7825
   ClientLeft      =   100
   ClientTop       =   100
   ClientWidth     =   11600
   Icon            =   "frmMain.frx":0000
   ScaleHeight     =   10000
   ScaleWidth      =   10000
   StartUpPosition =   3
   Begin VB.ComboBox cboCustomerName 
      Left            =   2800
      Top             =   320
      Width           =   3000
      Height          =   285
      TabIndex        =   1
   End
   Begin VB.Label lblCustomerName 
      Alignment       =   1  'Right Justify
      Caption         =   "Customer Name"
      Height          =   285
      Top            =   350
      Left            =   1400
      TabIndex        =   9
      Width           =   1200
   End
   Begin VB.TextBox txtCompanyName 
      IMEMode         =   3  'DISABLE
      Left            = 2800
      Top             =   725
      Width           =   3500
      Locked          =  -1  'True
      Height          =   285
      TabIndex        =   2
   End
   Begin VB.Label lblCompanyName 
      Alignment       =   1  'Right Justify
      Caption         =   "Company Name"
      Height          =   285
      Top            =   755
      Left            =   1500
      TabIndex        =   9
      Width           =   1100
   End
   Begin VB.CheckBox chkPaid 
      Alignment       = 1
      Caption         =   "Paid"
      Left            =   2180
      Top             =   1130
      Width           =   800
      Height          =   285
      TabIndex        =   3
   End
   Begin VB.TextBox txtOrder_Date 
      IMEMode         =   3  'DISABLE
      Left            = 2800
      Top             =   1535
      Width           =   1500
      Height          =   285
      TabIndex        =   4
   End
   Begin VB.Label lblOrder_Date 
      Alignment       =   1  'Right Justify
      Caption         =   "Order  Date"
      Height          =   285
      Top            =   1565
      Left            =   1700
      TabIndex        =   9
      Width           =   900
   End
   Begin VB.TextBox txtQuantity 
      IMEMode         =   3  'DISABLE
      Left            = 2800
      Top             =   1940
      Width           =   800
      Height          =   285
      TabIndex        =   5
   End
   Begin VB.Label lblQuantity 
      Alignment       =   1  'Right Justify
      Caption         =   "Quantity"
      Height          =   285
      Top            =   1970
      Left            =   1900
      TabIndex        =   9
      Width           =   700
   End
   Begin VB.TextBox txtUserPassword 
      IMEMode         =   3  'DISABLE
      Left            = 2800
      PasswordChar    =   "*"
      Top             =   2345
      Width           =   2000
      Height          =   285
      TabIndex        =   6
   End
   Begin VB.Label lblUserPassword 
      Alignment       =   1  'Right Justify
      Caption         =   "User Password"
      Height          =   285
      Top            =   2375
      Left            =   1500
      TabIndex        =   9
      Width           =   1100
   End
   Begin VB.ComboBox cboStatus 
      Left            =   2800
      Top             =   2750
      Width           =   1200
      Height          =   285
      TabIndex        =   7
   End
   Begin VB.Label lblStatus 
      Alignment       =   1  'Right Justify
      Caption         =   "Status"
      Height          =   285
      Top            =   2780
      Left            =   2000
      TabIndex        =   9
      Width           =   600
   End
   Begin VB.TextBox txtNotes 
      IMEMode         =   3  'DISABLE
      Left            = 2800
      Top             =   3155
      Multiline       =  -1
      Width           =   5000
      Height          =   855
      TabIndex        =   8
   End
   Begin VB.Label lblNotes 
      Alignment       =   1  'Right Justify
      Caption         =   "Notes"
      Height          =   855
      Top            =   3185
      Left            =   2100
      TabIndex        =   9
      Width           =   500
   End
   Begin VB.TextBox txtRemarks 
      IMEMode         =   3  'DISABLE
      Left            = 2800
      Top             =   4130
      Multiline       =  -1
      Width           =   6000
      Height          =   1710
      TabIndex        =   9
   End
   Begin VB.Label lblRemarks 
      Alignment       =   1  'Right Justify
      Caption         =   "Remarks"
      Height          =   1710
      Top            =   4160
      Left            =   1900
      TabIndex        =   9
      Width           =   700
   End
   Begin VB.TextBox txtDateTimeCreated 
      IMEMode         =   3  'DISABLE
      Left            = 2800
      Top             =   5960
      Width           =   2200
      Locked          =  -1  'True
      Height          =   285
      TabIndex        =   11
   End
   Begin VB.Label lblDateTimeCreated 
      Alignment       =   1  'Right Justify
      Caption         =   "Date Time Created"
      Height          =   285
      Top            =   5990
      Left            =   1100
      TabIndex        =   9
      Width           =   1500
   End
   Begin VB.TextBox txtDateTimeLastUpdated 
      IMEMode         =   3  'DISABLE
      Left            = 2800
      Top             =   6365
      Width           =   2200
      Locked          =  -1  'True
      Height          =   285
      TabIndex        =   12
   End
   Begin VB.Label lblDateTimeLastUpdated 
      Alignment       =   1  'Right Justify
      Caption         =   "Date Time Last Updated"
      Height          =   285
      Top            =   6395
      Left            =   800
      TabIndex        =   9
      Width           =   1800
   End
   Begin VB.CommandButton cmdOK 
      Caption         =   "&OK"
      Height          =   375
      Left            =   3947.5
      TabIndex        =   13
      Top             =   7010
      Width           =   1035
   End
   Begin VB.CommandButton cmdCancel 
      Caption         =   "&Cancel"
      Height          =   375
      Left            =   5282.5
      TabIndex        =   14
      Top             =   7010
      Width           =   1035
   End
   Begin VB.CommandButton cmdPrint 
      Caption         =   "&Print"
      Height          =   375
      Left            =   6617.5
      TabIndex        =   15
      Top             =   7010
      Width           =   1035
   End
End
Attribute VB_Name = "frmEditOrderDetails"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Private Sub Form_Load()
    Screen.MousePointer = vbHourglass
    IF gErrorTrapOn Then
        On Error GoTo ErrorTrap
    End If
    
    Dim strSQL As String
    
    CenterForm Me
    
    OpenDb
    
    If gAddMode = True Then
    Else
        strSQL = "SELECT a.DetailID, a.CustomerID, b.CustomerName, a.ShipperID, c.CompanyName,  "
        strSQL = strSQL & "a.Paid, a.`Order Date`, a.Quantity, a.UserPassword, a.Status,  "
        strSQL = strSQL & "a.Notes, a.Remarks, a.Internal, a.DateTimeCreated, a.DateTimeLastUpdated "
        strSQL = strSQL & "FROM Order Details a, Customer b, Shippers c "
        strSQL = strSQL & "WHERE DetailID = " & frmOrderDetails.mlngDetailID & " AND "
        strSQL = strSQL & "a.CustomerID = b.CustomerID AND a.ShipperID = c.ShipperID "
        strSQL = strSQL & "LIMIT 100"
        gRS.Open strSQL, gDb 
        If Not gRS.EOF Then
            gRS.MoveFirst
            txtDetailID = "" & gRS("DetailID")
            txtCustomerID = "" & gRS("CustomerID")
            txtShipperID = "" & gRS("ShipperID")
            txtCompanyName = "" & gRS("CompanyName")
            chkPaid = "" & IIf(gRS("Paid") = True, 1, 0)
            txtOrder_Date = "" & gRS("Order Date")
            txtQuantity = "" & gRS("Quantity")
            txtUserPassword = "" & gRS("UserPassword")
            txtNotes = "" & gRS("Notes")
            txtRemarks = "" & gRS("Remarks")
            txtInternal = "" & gRS("Internal")
            txtDateTimeCreated = "" & gRS("DateTimeCreated")
            txtDateTimeLastUpdated = "" & gRS("DateTimeLastUpdated")
        End If
        gRS.Close
        Set gRS = Nothing
    End If
    
    strSQL = "SELECT CustomerID, CustomerName FROM Customer
    Set gRS = Nothing
    gRS.Open strSQL, gDb
    If Not gRS.EOF Then  'if no data
        Do Until gRS.EOF
            cboCustomerName.AddItem "" & gRS("CustomerName")
            cboCustomerName.ItemData(cboCustomerName.NewIndex) = gRS("CustomerID")
            If Val(txtCustomerID) = gRS("CustomerID") Then
                cboCustomerName.ListIndex = cboCustomerName.NewIndex
            End If
            gRS.MoveNext
        Loop
    End If
    gRS.Close
    Set gRS = Nothing
    
ErrorResume:
    On Error Resume Next
    CloseDb
    
    Screen.MousePointer = 0
    
    Exit Sub

    
ErrorTrap:
    MsgBox "Error No: " & Err & " " & Error
    Resume ErrorResume
    Resume 0
    
    Screen.MousePointer = vbDefault
End Sub

Private Sub Form_Activate()
    cboCustomerName.SetFocus
    SendKeys "{End}"
    cboCustomerName.SetFocus
    SendKeys "{End}"
End Sub

Private Sub cmdCancel_Click()
    Unload Me
    Set frmEditOrderDetails = Nothing
End Sub

Private Sub cmdOK_Click()
    IF gErrorTrapOn Then
        On Error GoTo ErrorTrap
    End If
    
    If cboCustomerName.ListIndex = -1 Then
        Msgbox "Select CustomerName first."
        Exit Sub
    End If
    
    OpenDb 
    
    strCustomerID = IIf(Trim(cboCustomerName.ItemData(cboCustomerName.ListIndex)) = "", "Null", Trim(cboCustomerName.ItemData(cboCustomerName.ListIndex))) 
    strPaid = IIf(Trim(chkPaid) = "", "Null", Str(Val(chkPaid))) 
    strOrder_Date = IIf(Trim(txtOrder_Date) = "", "Null", "'" & Pad(Trim(txtOrder_Date)) & "'") 
    strQuantity = IIf(Trim(txtQuantity) = "", "Null", Str(Val(Trim(txtQuantity)))) 
    strUserPassword = IIf(Trim(txtUserPassword) = "", "Null", "'" & Pad(Trim(txtUserPassword)) & "'") 
    strStatus = IIf(Trim(cboStatus) = "", "Null", "'" & Pad(Trim(cboStatus)) & "'") 
    strNotes = IIf(Trim(txtNotes) = "", "Null", "'" & Pad(Trim(txtNotes)) & "'") 
    strRemarks = IIf(Trim(txtRemarks) = "", "Null", "'" & Pad(Trim(txtRemarks)) & "'") 
    strDateTimeCreated = "'" & Now() & "'" 
    strDateTimeLastUpdated = "'" & Now() & "'" 
    
    If gAddMode = True Then
        strSQL = "INSERT INTO Order Details (CustomerID, Paid, `Order Date`, Quantity, "
        strSQL = strSQL & "UserPassword, Status, Notes, Remarks, DateTimeCreated) "
        strSQL = strSQL & "VALUES ("
        strSQL = strSQL & strCustomerID & ", " & " "
        strSQL = strSQL & strPaid & ", " & " "
        strSQL = strSQL & strOrder_Date & ", " & " "
        strSQL = strSQL & strQuantity & ", " & " "
        strSQL = strSQL & strUserPassword & ", " & " "
        strSQL = strSQL & strStatus & ", " & " "
        strSQL = strSQL & strNotes & ", " & " "
        strSQL = strSQL & strRemarks & ", " & " "
        strSQL = strSQL & strDateTimeCreated & ")" & " "
        gDb.Execute strSQL, RowsAffected
        If frmOrderDetails.MSFlexGrid1.Rows = 1 Then
            frmOrderDetails.FillGrid
        Else
            frmOrderDetails.AddGridRow
        End If
    Else
        strSQL = "UPDATE Order Details SET "
        strSQL = strSQL & "CustomerID = " & strCustomerID & ", " & " "
        strSQL = strSQL & "Paid = " & strPaid & ", " & " "
        strSQL = strSQL & "`Order Date` = " & strOrder_Date & ", " & " "
        strSQL = strSQL & "Quantity = " & strQuantity & ", " & " "
        strSQL = strSQL & "UserPassword = " & strUserPassword & ", " & " "
        strSQL = strSQL & "Status = " & strStatus & ", " & " "
        strSQL = strSQL & "Notes = " & strNotes & ", " & " "
        strSQL = strSQL & "Remarks = " & strRemarks & ", " & " "
        strSQL = strSQL & "DateTimeLastUpdated = " & strDateTimeLastUpdated & " "
        strSQL = strSQL & "WHERE DetailID = " & frmOrderDetails.mlngDetailID & " "
        gDb.Execute strSQL, RowsAffected
        frmOrderDetails.UpdateGridRow
    End If
    
    Unload Me
    Set frmEditOrderDetails = Nothing
    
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

Private Sub cmdPrint_Click()
    Dim ctl As Control
    Dim ctlLabel As Control
    Dim strCaption As String
    Dim MarginLeft, MarginRight, MarginTop, MarginBottom, PrintHeight, PrintWidth
    Dim PrinterToFormRatioX As Double
    Dim PrinterToFormRatioY As Double
    Dim TopY As Double
    Dim LeftX As Double
    On Error GoTo PrintError
    Screen.MousePointer = vbHourglass
    GetPrinterDeviceCaps MarginLeft, MarginRight, MarginTop, MarginBottom, PrintHeight, PrintWidth
    Printer.CurrentY = 600
    Printer.CurrentX = 700
    Printer.FontSize = 14
    Printer.FontUnderline = True
    Printer.FontItalic = True
    Printer.Print "Company"
    Printer.FontUnderline = False
    Printer.FontItalic = False
    Printer.FontSize = 9
    PrinterToFormRatioX = PrintWidth / Me.ScaleWidth
    PrinterToFormRatioY = (PrintHeight - Printer.CurrentY) / Me.ScaleHeight
    TopY = Printer.CurrentY
    For Each ctl In Me.Controls
        If TypeOf ctl Is TextBox Or TypeOf ctl Is ComboBox Or TypeOf ctl Is CheckBox Then
            LeftX = 700 + ctl.Left * PrinterToFormRatioX
            If TypeOf ctl Is CheckBox Then
                strCaption = ctl.Caption
            Else
                strCaption = ""
                For Each ctlLabel In Me.Controls
                    If ctlLabel.Name = "lbl" & Mid(ctl.Name, 4) Then strCaption = ctlLabel.Caption
                Next ctlLabel
            End If
            Printer.CurrentY = TopY + ctl.Top * PrinterToFormRatioY
            Printer.CurrentX = LeftX - 200 - Printer.TextWidth(strCaption & ":")
            Printer.Print strCaption & ":";
            Printer.CurrentX = LeftX
            If TypeOf ctl Is TextBox Then
                PrintTextWrappedWithLineFeeds ctl.Text, True, LeftX, Printer.CurrentY, PrintWidth - LeftX - 800, PrintHeight, False
            ElseIf TypeOf ctl Is ComboBox Then
                Printer.Print ctl.Text
            ElseIf ctl.Value = 1 Or ctl.Value = 2 Then
                Printer.Print "X"
            Else
                Printer.Print ""
            End If
        End If
    Next ctl
    Printer.EndDoc
    Screen.MousePointer = vbDefault
    Exit Sub
PrintError:
    Screen.MousePointer = vbDefault
    MsgBox "Error: " & Err & " " & Error
    Printer.EndDoc
End Sub

Version 5.00
Begin VB.Form frmSelectOrderDetails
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
      Index           =   3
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
      Index           =   3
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
      Index           =   3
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
      Index           =   3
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
      Index           =   3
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
      Index           =   3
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
      Index           =   3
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
      Index           =   3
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
      Index           =   3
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
      Index           =   3
      Top            =   6395
      Left            =   800
      TabIndex        =   9
      Width           =   1800
   End
   Begin VB.CommandButton cmdOK 
      Caption         =   "&OK"
      Height          =   375
      Left            =   3280
      TabIndex        =   13
      Top             =   7010
      Width           =   1035
   End
   Begin VB.CommandButton cmdCancel 
      Caption         =   "&Cancel"
      Height          =   375
      Left            =   4615
      TabIndex        =   14
      Top             =   7010
      Width           =   1035
   End
   Begin VB.CommandButton cmdPrint 
      Caption         =   "&Print"
      Height          =   375
      Left            =   5950
      TabIndex        =   15
      Top             =   7010
      Width           =   1035
   End
   Begin VB.CommandButton cmdClear 
      Caption         =   "Clear"
      Height          =   375
      Left            =   7285
      TabIndex        =   16
      Top             =   7010
      Width           =   1035
   End
   Begin VB.OptionButton optAND 
      Caption         =   "AND"
      Height          =   255
      Left            =   8620
      TabIndex        =   29
      Top             =   7010
      Value           =   -1  'True
      Width           =   735
   End
   Begin VB.OptionButton optOR 
      Caption         =   "OR"
      Height          =   255
      Left            =   8620
      TabIndex        =   30
      Top             =   7295
      Width           =   735
   End
End
Attribute VB_Name = "frmSelectOrderDetails"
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
    
    If gblnOrderDetailsQueryIsSet = False Then
        ReDim garrOrderDetailsQueryFormFieldValues(11)
        garrOrderDetailsQueryFormFieldValues(0) = -1
        garrOrderDetailsQueryFormFieldValues(1) = ""
        garrOrderDetailsQueryFormFieldValues(2) = 0
        garrOrderDetailsQueryFormFieldValues(3) = ""
        garrOrderDetailsQueryFormFieldValues(4) = ""
        garrOrderDetailsQueryFormFieldValues(5) = ""
        garrOrderDetailsQueryFormFieldValues(6) = -1
        garrOrderDetailsQueryFormFieldValues(7) = ""
        garrOrderDetailsQueryFormFieldValues(8) = ""
        garrOrderDetailsQueryFormFieldValues(9) = ""
        garrOrderDetailsQueryFormFieldValues(10) = ""
        gblnOrderDetailsQueryIsSet = True
    End If
    cboCustomerName.ListIndex = Val(garrOrderDetailsQueryFormFieldValues(0))
    txtCompanyName.Text = garrOrderDetailsQueryFormFieldValues(1)
    chkPaid.Value = Val(garrOrderDetailsQueryFormFieldValues(2))
    txtOrder_Date.Text = garrOrderDetailsQueryFormFieldValues(3)
    txtQuantity.Text = garrOrderDetailsQueryFormFieldValues(4)
    txtUserPassword.Text = garrOrderDetailsQueryFormFieldValues(5)
    cboStatus.ListIndex = Val(garrOrderDetailsQueryFormFieldValues(6))
    txtNotes.Text = garrOrderDetailsQueryFormFieldValues(7)
    txtRemarks.Text = garrOrderDetailsQueryFormFieldValues(8)
    txtDateTimeCreated.Text = garrOrderDetailsQueryFormFieldValues(9)
    txtDateTimeLastUpdated.Text = garrOrderDetailsQueryFormFieldValues(10)
    If gblnOrderDetailsOR = True Then
        optOR.Value = True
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
    Screen.MousePointer = vbDefault
End Sub

Private Sub Form_Activate()
    cboCustomerName.SetFocus
    SendKeys "{End}"
    cboCustomerName.SetFocus
    SendKeys "{End}"
End Sub

Private Sub cmdOK_Click()
    IF gErrorTrapOn Then
        On Error GoTo ErrorTrap
    End If
    OpenDb 
    If optAND.Value = -1 Then 
        strConnector = " AND "
    Else optOR.Value = -1 
        strConnector = " OR "
    End If
    If cboCustomerName.ListIndex <> -1 Then
        If strWhere <> "" Then strWhere = strWhere & strConnector
        strWhere = strWhere & "a.CustomerID = " & cboCustomerName.ItemData(cboCustomerName.ListIndex)
    End If
    If Trim(chkPaid) <> "" Then
        If strWhere <> "" Then strWhere = strWhere & strConnector
        strWhere = strWhere & "a.Paid = " & Str(Val(Trim(chkPaid)))
    End If
    If Trim(txtOrder_Date) <> "" Then
        If strWhere <> "" Then strWhere = strWhere & strConnector
        If InStr(1, txtOrder_Date, ",", vbTextCompare) > 0 Then
            strWhere = strWhere & "a.`Order Date` IN (" & PutTicksIn(Pad(Trim(txtOrder_Date))) & ")"
        Else
            strWhere = strWhere & "a.`Order Date` Like '%" & Pad(Trim(txtOrder_Date)) & "%'"
        End If
    End If
    If Trim(txtQuantity) <> "" Then
        If strWhere <> "" Then strWhere = strWhere & strConnector
        If InStr(1, txtQuantity, ",", vbTextCompare) > 0 Then
            strWhere = strWhere & "a.Quantity IN (" & NumberList(Trim(txtQuantity)) & ")"
        Else
            strWhere = strWhere & "a.Quantity = " & Str(Val(Trim(txtQuantity)))
        End If
    End If
    If Trim(txtUserPassword) <> "" Then
        If strWhere <> "" Then strWhere = strWhere & strConnector
        If InStr(1, txtUserPassword, ",", vbTextCompare) > 0 Then
            strWhere = strWhere & "a.UserPassword IN (" & PutTicksIn(Pad(Trim(txtUserPassword))) & ")"
        Else
            strWhere = strWhere & "a.UserPassword Like '%" & Pad(Trim(txtUserPassword)) & "%'"
        End If
    End If
    If cboStatus <> "" Then
        If strWhere <> "" Then strWhere = strWhere & strConnector
        strWhere = strWhere & "a.Status Like '%" & Pad(Trim(cboStatus)) & "%'"
    End If
    If Trim(txtNotes) <> "" Then
        If strWhere <> "" Then strWhere = strWhere & strConnector
        If InStr(1, txtNotes, ",", vbTextCompare) > 0 Then
            strWhere = strWhere & "a.Notes IN (" & PutTicksIn(Pad(Trim(txtNotes))) & ")"
        Else
            strWhere = strWhere & "a.Notes Like '%" & Pad(Trim(txtNotes)) & "%'"
        End If
    End If
    If Trim(txtRemarks) <> "" Then
        If strWhere <> "" Then strWhere = strWhere & strConnector
        If InStr(1, txtRemarks, ",", vbTextCompare) > 0 Then
            strWhere = strWhere & "a.Remarks IN (" & PutTicksIn(Pad(Trim(txtRemarks))) & ")"
        Else
            strWhere = strWhere & "a.Remarks Like '%" & Pad(Trim(txtRemarks)) & "%'"
        End If
    End If
    If Trim(txtDateTimeCreated) <> "" Then
        If strWhere <> "" Then strWhere = strWhere & strConnector
        If InStr(1, txtDateTimeCreated, ",", vbTextCompare) > 0 Then
            strWhere = strWhere & "a.DateTimeCreated IN (" & PutTicksIn(Pad(Trim(txtDateTimeCreated))) & ")"
        Else
            strWhere = strWhere & "a.DateTimeCreated Like '%" & Pad(Trim(txtDateTimeCreated)) & "%'"
        End If
    End If
    If Trim(txtDateTimeLastUpdated) <> "" Then
        If strWhere <> "" Then strWhere = strWhere & strConnector
        If InStr(1, txtDateTimeLastUpdated, ",", vbTextCompare) > 0 Then
            strWhere = strWhere & "a.DateTimeLastUpdated IN (" & PutTicksIn(Pad(Trim(txtDateTimeLastUpdated))) & ")"
        Else
            strWhere = strWhere & "a.DateTimeLastUpdated Like '%" & Pad(Trim(txtDateTimeLastUpdated)) & "%'"
        End If
    End If
    gstrOrderDetailsWhere = strWhere
    frmOrderDetails.FillGrid
    gblnOrderDetailsOR = optOR.Value
    garrOrderDetailsQueryFormFieldValues(0) = cboCustomerName.ListIndex
    garrOrderDetailsQueryFormFieldValues(1) = txtCompanyName.Text
    garrOrderDetailsQueryFormFieldValues(2) = chkPaid.Value
    garrOrderDetailsQueryFormFieldValues(3) = txtOrder_Date.Text
    garrOrderDetailsQueryFormFieldValues(4) = txtQuantity.Text
    garrOrderDetailsQueryFormFieldValues(5) = txtUserPassword.Text
    garrOrderDetailsQueryFormFieldValues(6) = cboStatus.ListIndex
    garrOrderDetailsQueryFormFieldValues(7) = txtNotes.Text
    garrOrderDetailsQueryFormFieldValues(8) = txtRemarks.Text
    garrOrderDetailsQueryFormFieldValues(9) = txtDateTimeCreated.Text
    garrOrderDetailsQueryFormFieldValues(10) = txtDateTimeLastUpdated.Text
    Unload Me    
    Set frmSelectOrderDetails = Nothing
ErrorResume:
    
    Screen.MousePointer = 0
    
    Exit Sub
    
ErrorTrap:
    
    MsgBox "Error No: " & Err & " " & Error
    
    Resume ErrorResume
    
    Resume 0
    
End Sub

Private Sub cmdCancel_Click()
    Unload Me
    Set frmSelectOrderDetails = Nothing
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

Private Sub cmdClear_Click()
    cboCustomerName.ListIndex = -1
    txtCompanyName.Text = ""
    chkPaid.Value = 0
    txtOrder_Date.Text = ""
    txtQuantity.Text = ""
    txtUserPassword.Text = ""
    cboStatus.ListIndex = -1
    txtNotes.Text = ""
    txtRemarks.Text = ""
    txtDateTimeCreated.Text = ""
    txtDateTimeLastUpdated.Text = ""
    garrOrderDetailsQueryFormFieldValues(0) = -1
    garrOrderDetailsQueryFormFieldValues(1) = ""
    garrOrderDetailsQueryFormFieldValues(2) = 0
    garrOrderDetailsQueryFormFieldValues(3) = ""
    garrOrderDetailsQueryFormFieldValues(4) = ""
    garrOrderDetailsQueryFormFieldValues(5) = ""
    garrOrderDetailsQueryFormFieldValues(6) = -1
    garrOrderDetailsQueryFormFieldValues(7) = ""
    garrOrderDetailsQueryFormFieldValues(8) = ""
    garrOrderDetailsQueryFormFieldValues(9) = ""
    garrOrderDetailsQueryFormFieldValues(10) = ""
End Sub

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
   Begin VB.ComboBox cboCUSTOMERNAME 
      Left            =   2800
      Top             =   320
      Width           =   3000
      Height          =   285
      TabIndex        =   1
   End
   Begin VB.Label lblCUSTOMERNAME 
      Alignment       =   1  'Right Justify
      Caption         =   "Customer Name"
      Height          =   285
      Top            =   350
      Left            =   1400
      TabIndex        =   9
      Width           =   1200
   End
   Begin VB.TextBox txtCOMPANYNAME 
      IMEMode         =   3  'DISABLE
      Left            = 2800
      Top             =   725
      Width           =   3500
      Locked          =  -1  'True
      Height          =   285
      TabIndex        =   2
   End
   Begin VB.Label lblCOMPANYNAME 
      Alignment       =   1  'Right Justify
      Caption         =   "Company Name"
      Height          =   285
      Top            =   755
      Left            =   1500
      TabIndex        =   9
      Width           =   1100
   End
   Begin VB.CheckBox chkPAID 
      Alignment       = 1
      Caption         =   "Paid"
      Left            =   2180
      Top             =   1130
      Width           =   800
      Height          =   285
      TabIndex        =   3
   End
   Begin VB.TextBox txtORDER_DATE 
      IMEMode         =   3  'DISABLE
      Left            = 2800
      Top             =   1535
      Width           =   1500
      Height          =   285
      TabIndex        =   4
   End
   Begin VB.Label lblORDER_DATE 
      Alignment       =   1  'Right Justify
      Caption         =   "Order  Date"
      Height          =   285
      Top            =   1565
      Left            =   1700
      TabIndex        =   9
      Width           =   900
   End
   Begin VB.TextBox txtQUANTITY 
      IMEMode         =   3  'DISABLE
      Left            = 2800
      Top             =   1940
      Width           =   800
      Height          =   285
      TabIndex        =   5
   End
   Begin VB.Label lblQUANTITY 
      Alignment       =   1  'Right Justify
      Caption         =   "Quantity"
      Height          =   285
      Top            =   1970
      Left            =   1900
      TabIndex        =   9
      Width           =   700
   End
   Begin VB.TextBox txtUSERPASSWORD 
      IMEMode         =   3  'DISABLE
      Left            = 2800
      PasswordChar    =   "*"
      Top             =   2345
      Width           =   2000
      Height          =   285
      TabIndex        =   6
   End
   Begin VB.Label lblUSERPASSWORD 
      Alignment       =   1  'Right Justify
      Caption         =   "User Password"
      Height          =   285
      Top            =   2375
      Left            =   1500
      TabIndex        =   9
      Width           =   1100
   End
   Begin VB.ComboBox cboSTATUS 
      Left            =   2800
      Top             =   2750
      Width           =   1200
      Height          =   285
      TabIndex        =   7
   End
   Begin VB.Label lblSTATUS 
      Alignment       =   1  'Right Justify
      Caption         =   "Status"
      Height          =   285
      Top            =   2780
      Left            =   2000
      TabIndex        =   9
      Width           =   600
   End
   Begin VB.TextBox txtNOTES 
      IMEMode         =   3  'DISABLE
      Left            = 2800
      Top             =   3155
      Multiline       =  -1
      Width           =   5000
      Height          =   855
      TabIndex        =   8
   End
   Begin VB.Label lblNOTES 
      Alignment       =   1  'Right Justify
      Caption         =   "Notes"
      Height          =   855
      Top            =   3185
      Left            =   2100
      TabIndex        =   9
      Width           =   500
   End
   Begin VB.TextBox txtREMARKS 
      IMEMode         =   3  'DISABLE
      Left            = 2800
      Top             =   4130
      Multiline       =  -1
      Width           =   6000
      Height          =   1710
      TabIndex        =   9
   End
   Begin VB.Label lblREMARKS 
      Alignment       =   1  'Right Justify
      Caption         =   "Remarks"
      Height          =   1710
      Top            =   4160
      Left            =   1900
      TabIndex        =   9
      Width           =   700
   End
   Begin VB.TextBox txtDATETIMECREATED 
      IMEMode         =   3  'DISABLE
      Left            = 2800
      Top             =   5960
      Width           =   2200
      Locked          =  -1  'True
      Height          =   285
      TabIndex        =   11
   End
   Begin VB.Label lblDATETIMECREATED 
      Alignment       =   1  'Right Justify
      Caption         =   "Date Time Created"
      Height          =   285
      Top            =   5990
      Left            =   1100
      TabIndex        =   9
      Width           =   1500
   End
   Begin VB.TextBox txtDATETIMELASTUPDATED 
      IMEMode         =   3  'DISABLE
      Left            = 2800
      Top             =   6365
      Width           =   2200
      Locked          =  -1  'True
      Height          =   285
      TabIndex        =   12
   End
   Begin VB.Label lblDATETIMELASTUPDATED 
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
        strSQL = "SELECT a.DETAILID, a.CUSTOMERID, b.CUSTOMERNAME, a.SHIPPERID, c.COMPANYNAME,  "
        strSQL = strSQL & "a.PAID, a.`ORDER DATE`, a.QUANTITY, a.USERPASSWORD, a.STATUS,  "
        strSQL = strSQL & "a.NOTES, a.REMARKS, a.INTERNAL, a.DATETIMECREATED, a.DATETIMELASTUPDATED "
        strSQL = strSQL & "FROM Order Details a, Customer b, Shippers c "
        strSQL = strSQL & "WHERE DetailID = " & frmOrderDetails.mlngDetailID & " AND "
        strSQL = strSQL & "a.CUSTOMERID = b.CUSTOMERID AND a.SHIPPERID = c.SHIPPERID "
        strSQL = strSQL & "LIMIT 100"
        gRS.Open strSQL, gDb 
        If Not gRS.EOF Then
            gRS.MoveFirst
            txtDETAILID = "" & gRS("DetailID")
            txtCUSTOMERID = "" & gRS("CustomerID")
            txtSHIPPERID = "" & gRS("ShipperID")
            txtCOMPANYNAME = "" & gRS("CompanyName")
            chkPAID = "" & IIf(gRS("Paid") = True, 1, 0)
            txtORDER_DATE = "" & gRS("Order Date")
            txtQUANTITY = "" & gRS("Quantity")
            txtUSERPASSWORD = "" & gRS("UserPassword")
            txtNOTES = "" & gRS("Notes")
            txtREMARKS = "" & gRS("Remarks")
            txtINTERNAL = "" & gRS("Internal")
            txtDATETIMECREATED = "" & gRS("DateTimeCreated")
            txtDATETIMELASTUPDATED = "" & gRS("DateTimeLastUpdated")
        End If
        gRS.Close
        Set gRS = Nothing
    End If
    
    strSQL = "SELECT CUSTOMERID, CUSTOMERNAME FROM Customer
    Set gRS = Nothing
    gRS.Open strSQL, gDb
    If Not gRS.EOF Then  'if no data
        Do Until gRS.EOF
            cboCUSTOMERNAME.AddItem "" & gRS("CUSTOMERNAME")
            cboCUSTOMERNAME.ItemData(cboCUSTOMERNAME.NewIndex) = gRS("CUSTOMERID")
            If Val(txtCUSTOMERID) = gRS("CUSTOMERID") Then
                cboCUSTOMERNAME.ListIndex = cboCUSTOMERNAME.NewIndex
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
    cboCUSTOMERNAME.SetFocus
    SendKeys "{End}"
    cboCUSTOMERNAME.SetFocus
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
    
    If cboCUSTOMERNAME.ListIndex = -1 Then
        Msgbox "Select CustomerName first."
        Exit Sub
    End If
    
    OpenDb 
    
    strCUSTOMERID = IIf(Trim(cboCUSTOMERNAME.ItemData(cboCUSTOMERNAME.ListIndex)) = "", "Null", Trim(cboCUSTOMERNAME.ItemData(cboCUSTOMERNAME.ListIndex))) 
    strPAID = IIf(Trim(chkPAID) = "", "Null", Str(Val(chkPAID))) 
    strORDER_DATE = IIf(Trim(txtORDER_DATE) = "", "Null", "'" & Pad(Trim(txtORDER_DATE)) & "'") 
    strQUANTITY = IIf(Trim(txtQUANTITY) = "", "Null", Str(Val(Trim(txtQUANTITY)))) 
    strUSERPASSWORD = IIf(Trim(txtUSERPASSWORD) = "", "Null", "'" & Pad(Trim(txtUSERPASSWORD)) & "'") 
    strSTATUS = IIf(Trim(cboSTATUS) = "", "Null", "'" & Pad(Trim(cboSTATUS)) & "'") 
    strNOTES = IIf(Trim(txtNOTES) = "", "Null", "'" & Pad(Trim(txtNOTES)) & "'") 
    strREMARKS = IIf(Trim(txtREMARKS) = "", "Null", "'" & Pad(Trim(txtREMARKS)) & "'") 
    strDATETIMECREATED = "'" & Now() & "'" 
    strDATETIMELASTUPDATED = "'" & Now() & "'" 
    
    If gAddMode = True Then
        strSQL = "INSERT INTO Order Details (CUSTOMERID, PAID, `ORDER DATE`, QUANTITY, "
        strSQL = strSQL & "USERPASSWORD, STATUS, NOTES, REMARKS, DATETIMECREATED) "
        strSQL = strSQL & "VALUES ("
        strSQL = strSQL & strCUSTOMERID & ", " & " "
        strSQL = strSQL & strPAID & ", " & " "
        strSQL = strSQL & strORDER_DATE & ", " & " "
        strSQL = strSQL & strQUANTITY & ", " & " "
        strSQL = strSQL & strUSERPASSWORD & ", " & " "
        strSQL = strSQL & strSTATUS & ", " & " "
        strSQL = strSQL & strNOTES & ", " & " "
        strSQL = strSQL & strREMARKS & ", " & " "
        strSQL = strSQL & strDATETIMECREATED & ")" & " "
        gDb.Execute strSQL, RowsAffected
        If frmOrderDetails.MSFlexGrid1.Rows = 1 Then
            frmOrderDetails.FillGrid
        Else
            frmOrderDetails.AddGridRow
        End If
    Else
        strSQL = "UPDATE Order Details SET "
        strSQL = strSQL & "CUSTOMERID = " & strCUSTOMERID & ", " & " "
        strSQL = strSQL & "PAID = " & strPAID & ", " & " "
        strSQL = strSQL & "`ORDER DATE` = " & strORDER_DATE & ", " & " "
        strSQL = strSQL & "QUANTITY = " & strQUANTITY & ", " & " "
        strSQL = strSQL & "USERPASSWORD = " & strUSERPASSWORD & ", " & " "
        strSQL = strSQL & "STATUS = " & strSTATUS & ", " & " "
        strSQL = strSQL & "NOTES = " & strNOTES & ", " & " "
        strSQL = strSQL & "REMARKS = " & strREMARKS & ", " & " "
        strSQL = strSQL & "DATETIMELASTUPDATED = " & strDATETIMELASTUPDATED & " "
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

Version 5.00
Begin VB.Form frmEditKit
   Caption         =   "Kit"
   ClientHeight    =   6310
   ClientLeft      =   100
   ClientTop       =   100
   ClientWidth     =   7000
   Icon            =   "frmMain.frx":0000
   ScaleHeight     =   10000
   ScaleWidth      =   10000
   StartUpPosition =   3
   Begin VB.ComboBox cboName 
      Left            =   1500
      Top             =   350
      Width           =   2500
      Height          =   285
      TabIndex        =   1
   End
   Begin VB.Label lblName 
      Alignment       =   1  'Right Justify
      Caption         =   "Name"
      Height          =   285
      Top            =   380
      Left            =   800
      TabIndex        =   9
      Width           =   500
   End
   Begin VB.ComboBox cboPartBetaName 
      Left            =   1500
      Top             =   785
      Width           =   2500
      Height          =   285
      TabIndex        =   2
   End
   Begin VB.Label lblPartBetaName 
      Alignment       =   1  'Right Justify
      Caption         =   "Name"
      Height          =   285
      Top            =   815
      Left            =   800
      TabIndex        =   9
      Width           =   500
   End
   Begin VB.ComboBox cboPartGammaName 
      Left            =   1500
      Top             =   1220
      Width           =   2500
      Height          =   285
      TabIndex        =   3
   End
   Begin VB.Label lblPartGammaName 
      Alignment       =   1  'Right Justify
      Caption         =   "Name"
      Height          =   285
      Top            =   1250
      Left            =   800
      TabIndex        =   9
      Width           =   500
   End
   Begin VB.TextBox txtQty1 
      IMEMode         =   3  'DISABLE
      Left            = 1500
      Top             =   1655
      Width           =   900
      Height          =   285
      TabIndex        =   4
   End
   Begin VB.Label lblQty1 
      Alignment       =   1  'Right Justify
      Caption         =   "Qty1"
      Height          =   285
      Top            =   1685
      Left            =   900
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQty2 
      IMEMode         =   3  'DISABLE
      Left            = 1500
      Top             =   2090
      Width           =   900
      Height          =   285
      TabIndex        =   5
   End
   Begin VB.Label lblQty2 
      Alignment       =   1  'Right Justify
      Caption         =   "Qty2"
      Height          =   285
      Top            =   2120
      Left            =   900
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQty3 
      IMEMode         =   3  'DISABLE
      Left            = 1500
      Top             =   2525
      Width           =   900
      Height          =   285
      TabIndex        =   6
   End
   Begin VB.Label lblQty3 
      Alignment       =   1  'Right Justify
      Caption         =   "Qty3"
      Height          =   285
      Top            =   2555
      Left            =   900
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQty4 
      IMEMode         =   3  'DISABLE
      Left            = 1500
      Top             =   2960
      Width           =   900
      Height          =   285
      TabIndex        =   7
   End
   Begin VB.Label lblQty4 
      Alignment       =   1  'Right Justify
      Caption         =   "Qty4"
      Height          =   285
      Top            =   2990
      Left            =   900
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQty5 
      IMEMode         =   3  'DISABLE
      Left            = 1500
      Top             =   3395
      Width           =   900
      Height          =   285
      TabIndex        =   8
   End
   Begin VB.Label lblQty5 
      Alignment       =   1  'Right Justify
      Caption         =   "Qty5"
      Height          =   285
      Top            =   3425
      Left            =   900
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQty6 
      IMEMode         =   3  'DISABLE
      Left            = 1500
      Top             =   3830
      Width           =   900
      Height          =   285
      TabIndex        =   9
   End
   Begin VB.Label lblQty6 
      Alignment       =   1  'Right Justify
      Caption         =   "Qty6"
      Height          =   285
      Top            =   3860
      Left            =   900
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQty7 
      IMEMode         =   3  'DISABLE
      Left            = 1500
      Top             =   4265
      Width           =   900
      Height          =   285
      TabIndex        =   10
   End
   Begin VB.Label lblQty7 
      Alignment       =   1  'Right Justify
      Caption         =   "Qty7"
      Height          =   285
      Top            =   4295
      Left            =   900
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQty8 
      IMEMode         =   3  'DISABLE
      Left            = 1500
      Top             =   4700
      Multiline       =  -1
      Width           =   900
      Height          =   285
      TabIndex        =   11
   End
   Begin VB.Label lblQty8 
      Alignment       =   1  'Right Justify
      Caption         =   "Qty8"
      Height          =   285
      Top            =   4730
      Left            =   900
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.CommandButton cmdOK 
      Caption         =   "&OK"
      Height          =   375
      Left            =   1647.5
      TabIndex        =   12
      Top             =   5435
      Width           =   1035
   End
   Begin VB.CommandButton cmdCancel 
      Caption         =   "&Cancel"
      Height          =   375
      Left            =   2982.5
      TabIndex        =   13
      Top             =   5435
      Width           =   1035
   End
   Begin VB.CommandButton cmdPrint 
      Caption         =   "&Print"
      Height          =   375
      Left            =   4317.5
      TabIndex        =   14
      Top             =   5435
      Width           =   1035
   End
End
Attribute VB_Name = "frmEditKit"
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
        strSQL = "SELECT Top 500 a.KitID, a.PartAlphaID, b.Name, a.PartBetaID, c.Name, a.PartGammaID, d.Name,  "
        strSQL = strSQL & "a.Qty1, a.Qty2, a.Qty3, a.Qty4, a.Qty5, a.Qty6, a.Qty7, a.Qty8 "
        strSQL = strSQL & "FROM Kit a, PartAlpha b, PartBeta c, PartGamma d "
        strSQL = strSQL & "WHERE KitID = " & frmKit.mlngKitID & " AND "
        strSQL = strSQL & "a.PartAlphaID = b.PartAlphaID AND a.PartBetaID = c.PartBetaID AND  "
        strSQL = strSQL & "a.PartGammaID = d.PartGammaID "
        gRS.Open strSQL, gDb 
        If Not gRS.EOF Then
            gRS.MoveFirst
            txtKitID = "" & gRS("KitID")
            txtPartAlphaID = "" & gRS("PartAlphaID")
            txtPartBetaID = "" & gRS("PartBetaID")
            txtPartGammaID = "" & gRS("PartGammaID")
            txtQty1 = "" & gRS("Qty1")
            txtQty2 = "" & gRS("Qty2")
            txtQty3 = "" & gRS("Qty3")
            txtQty4 = "" & gRS("Qty4")
            txtQty5 = "" & gRS("Qty5")
            txtQty6 = "" & gRS("Qty6")
            txtQty7 = "" & gRS("Qty7")
            txtQty8 = "" & gRS("Qty8")
        End If
        gRS.Close
        Set gRS = Nothing
    End If
    
    strSQL = "SELECT PartAlphaID, Name FROM PartAlpha
    Set gRS = Nothing
    gRS.Open strSQL, gDb
    If Not gRS.EOF Then  'if no data
        Do Until gRS.EOF
            cboName.AddItem "" & gRS("Name")
            cboName.ItemData(cboName.NewIndex) = gRS("PartAlphaID")
            If Val(txtPartAlphaID) = gRS("PartAlphaID") Then
                cboName.ListIndex = cboName.NewIndex
            End If
            gRS.MoveNext
        Loop
    End If
    gRS.Close
    Set gRS = Nothing
    
    strSQL = "SELECT PartBetaID, Name FROM PartBeta
    Set gRS = Nothing
    gRS.Open strSQL, gDb
    If Not gRS.EOF Then  'if no data
        Do Until gRS.EOF
            cboPartBetaName.AddItem "" & gRS("Name")
            cboPartBetaName.ItemData(cboPartBetaName.NewIndex) = gRS("PartBetaID")
            If Val(txtPartBetaID) = gRS("PartBetaID") Then
                cboPartBetaName.ListIndex = cboPartBetaName.NewIndex
            End If
            gRS.MoveNext
        Loop
    End If
    gRS.Close
    Set gRS = Nothing
    
    strSQL = "SELECT PartGammaID, Name FROM PartGamma
    Set gRS = Nothing
    gRS.Open strSQL, gDb
    If Not gRS.EOF Then  'if no data
        Do Until gRS.EOF
            cboPartGammaName.AddItem "" & gRS("Name")
            cboPartGammaName.ItemData(cboPartGammaName.NewIndex) = gRS("PartGammaID")
            If Val(txtPartGammaID) = gRS("PartGammaID") Then
                cboPartGammaName.ListIndex = cboPartGammaName.NewIndex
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
    cboName.SetFocus
    SendKeys "{End}"
    cboPartBetaName.SetFocus
    SendKeys "{End}"
    cboPartGammaName.SetFocus
    SendKeys "{End}"
    cboName.SetFocus
    SendKeys "{End}"
End Sub

Private Sub cmdCancel_Click()
    Unload Me
    Set frmEditKit = Nothing
End Sub

Private Sub cmdOK_Click()
    IF gErrorTrapOn Then
        On Error GoTo ErrorTrap
    End If
    
    If cboName.ListIndex = -1 Then
        Msgbox "Select Name first."
        Exit Sub
    End If
    If cboPartBetaName.ListIndex = -1 Then
        Msgbox "Select Name first."
        Exit Sub
    End If
    If cboPartGammaName.ListIndex = -1 Then
        Msgbox "Select Name first."
        Exit Sub
    End If
    
    OpenDb 
    
    strPartAlphaID = IIf(Trim(cboName.ItemData(cboName.ListIndex)) = "", "Null", Trim(cboName.ItemData(cboName.ListIndex))) 
    strPartBetaID = IIf(Trim(cboPartBetaName.ItemData(cboPartBetaName.ListIndex)) = "", "Null", Trim(cboPartBetaName.ItemData(cboPartBetaName.ListIndex))) 
    strPartGammaID = IIf(Trim(cboPartGammaName.ItemData(cboPartGammaName.ListIndex)) = "", "Null", Trim(cboPartGammaName.ItemData(cboPartGammaName.ListIndex))) 
    strQty1 = IIf(Trim(txtQty1) = "", "Null", Str(Val(Trim(txtQty1)))) 
    strQty2 = IIf(Trim(txtQty2) = "", "Null", Str(Val(Trim(txtQty2)))) 
    strQty3 = IIf(Trim(txtQty3) = "", "Null", Str(Val(Trim(txtQty3)))) 
    strQty4 = IIf(Trim(txtQty4) = "", "Null", Str(Val(Trim(txtQty4)))) 
    strQty5 = IIf(Trim(txtQty5) = "", "Null", Str(Val(Trim(txtQty5)))) 
    strQty6 = IIf(Trim(txtQty6) = "", "Null", Str(Val(Trim(txtQty6)))) 
    strQty7 = IIf(Trim(txtQty7) = "", "Null", Str(Val(Trim(txtQty7)))) 
    strQty8 = IIf(Trim(txtQty8) = "", "Null", Str(Val(Trim(txtQty8)))) 
    
    If gAddMode = True Then
        strSQL = "INSERT INTO Kit (PartAlphaID, PartBetaID, PartGammaID, Qty1, "
        strSQL = strSQL & "Qty2, Qty3, Qty4, Qty5, Qty6, Qty7, Qty8) "
        strSQL = strSQL & "VALUES ("
        strSQL = strSQL & strPartAlphaID & ", " & " "
        strSQL = strSQL & strPartBetaID & ", " & " "
        strSQL = strSQL & strPartGammaID & ", " & " "
        strSQL = strSQL & strQty1 & ", " & " "
        strSQL = strSQL & strQty2 & ", " & " "
        strSQL = strSQL & strQty3 & ", " & " "
        strSQL = strSQL & strQty4 & ", " & " "
        strSQL = strSQL & strQty5 & ", " & " "
        strSQL = strSQL & strQty6 & ", " & " "
        strSQL = strSQL & strQty7 & ", " & " "
        strSQL = strSQL & strQty8 & ")" & " "
        gDb.Execute strSQL, RowsAffected
        If frmKit.MSFlexGrid1.Rows = 1 Then
            frmKit.FillGrid
        Else
            frmKit.AddGridRow
        End If
    Else
        strSQL = "UPDATE Kit SET "
        strSQL = strSQL & "PartAlphaID = " & strPartAlphaID & ", " & " "
        strSQL = strSQL & "PartBetaID = " & strPartBetaID & ", " & " "
        strSQL = strSQL & "PartGammaID = " & strPartGammaID & ", " & " "
        strSQL = strSQL & "Qty1 = " & strQty1 & ", " & " "
        strSQL = strSQL & "Qty2 = " & strQty2 & ", " & " "
        strSQL = strSQL & "Qty3 = " & strQty3 & ", " & " "
        strSQL = strSQL & "Qty4 = " & strQty4 & ", " & " "
        strSQL = strSQL & "Qty5 = " & strQty5 & ", " & " "
        strSQL = strSQL & "Qty6 = " & strQty6 & ", " & " "
        strSQL = strSQL & "Qty7 = " & strQty7 & ", " & " "
        strSQL = strSQL & "Qty8 = " & strQty8 & " "
        strSQL = strSQL & "WHERE KitID = " & frmKit.mlngKitID & " "
        gDb.Execute strSQL, RowsAffected
        frmKit.UpdateGridRow
    End If
    
    Unload Me
    Set frmEditKit = Nothing
    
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

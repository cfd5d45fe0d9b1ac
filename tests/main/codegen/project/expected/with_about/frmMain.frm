Version 5.00
Begin VB.Form frmMain
   Caption = "MyApp"
   ClientHeight = 3890
   ClientLeft = 165
   ClientTop = 855
   ClientWidth = 5680
   Icon = "frmMain.frx":0000
   ScaleHeight = 3090
   ScaleWidth = 4680
   StartUpPosition = 3
   Begin VB.Menu mnuFile
      Caption = "&File"
      Begin VB.Menu mnuExit
         Caption = "&Exit"
      End
   End
   Begin VB.Menu mnuTables
      Caption = "&Tables"
      Begin VB.Menu mnuCustomer
         Caption = "Customer"
      End
      Begin VB.Menu mnuOrderDetails
         Caption = "Order Details"
      End
   End
   Begin VB.Menu mnuHelp
      Caption = "&Help"
      Begin VB.Menu mnuAbout
         Caption = "&About"
      End
   End
End
Attribute VB_Name = "frmMain"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Private Sub Form_Load()
    CenterForm Me
End Sub

Private Sub mnuExit_Click()
   Unload Me
End Sub

Private Sub mnuAbout_Click()
   frmAbout.Show vbModal
End Sub

Private Sub mnuCustomer_Click()
   frmCustomer.show vbModal
End Sub

Private Sub mnuOrderDetails_Click()
   frmOrderDetails.show vbModal
End Sub


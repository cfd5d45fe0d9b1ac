Version 5.00
Begin VB.Form frmEditSurvey
   Caption         =   "Survey"
   ClientHeight    =   4175
   ClientLeft      =   100
   ClientTop       =   100
   ClientWidth     =   18700
   Icon            =   "frmMain.frx":0000
   ScaleHeight     =   10000
   ScaleWidth      =   10000
   StartUpPosition =   3
   Begin VB.TextBox txtQ1 
      IMEMode         =   3  'DISABLE
      Left            = 1400
      Top             =   280
      Width           =   5000
      Height          =   285
      TabIndex        =   1
   End
   Begin VB.Label lblQ1 
      Alignment       =   1  'Right Justify
      Caption         =   "Q1"
      Height          =   285
      Top            =   310
      Left            =   800
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQ2 
      IMEMode         =   3  'DISABLE
      Left            = 1400
      Top             =   645
      Width           =   3000
      Height          =   285
      TabIndex        =   2
   End
   Begin VB.Label lblQ2 
      Alignment       =   1  'Right Justify
      Caption         =   "Q2"
      Height          =   285
      Top            =   675
      Left            =   800
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQ3 
      IMEMode         =   3  'DISABLE
      Left            = 1400
      Top             =   1010
      Width           =   3000
      Height          =   285
      TabIndex        =   3
   End
   Begin VB.Label lblQ3 
      Alignment       =   1  'Right Justify
      Caption         =   "Q3"
      Height          =   285
      Top            =   1040
      Left            =   800
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQ4 
      IMEMode         =   3  'DISABLE
      Left            = 1400
      Top             =   1375
      Width           =   3000
      Height          =   285
      TabIndex        =   4
   End
   Begin VB.Label lblQ4 
      Alignment       =   1  'Right Justify
      Caption         =   "Q4"
      Height          =   285
      Top            =   1405
      Left            =   800
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQ5 
      IMEMode         =   3  'DISABLE
      Left            = 1400
      Top             =   1740
      Width           =   3000
      Height          =   285
      TabIndex        =   5
   End
   Begin VB.Label lblQ5 
      Alignment       =   1  'Right Justify
      Caption         =   "Q5"
      Height          =   285
      Top            =   1770
      Left            =   800
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQ6 
      IMEMode         =   3  'DISABLE
      Left            = 1400
      Top             =   2105
      Width           =   3000
      Height          =   285
      TabIndex        =   6
   End
   Begin VB.Label lblQ6 
      Alignment       =   1  'Right Justify
      Caption         =   "Q6"
      Height          =   285
      Top            =   2135
      Left            =   800
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQ7 
      IMEMode         =   3  'DISABLE
      Left            = 1400
      Top             =   2470
      Width           =   3000
      Height          =   285
      TabIndex        =   7
   End
   Begin VB.Label lblQ7 
      Alignment       =   1  'Right Justify
      Caption         =   "Q7"
      Height          =   285
      Top            =   2500
      Left            =   800
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQ8 
      IMEMode         =   3  'DISABLE
      Left            = 1400
      Top             =   2835
      Width           =   3000
      Height          =   285
      TabIndex        =   8
   End
   Begin VB.Label lblQ8 
      Alignment       =   1  'Right Justify
      Caption         =   "Q8"
      Height          =   285
      Top            =   2865
      Left            =   800
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQ9 
      IMEMode         =   3  'DISABLE
      Left            = 7600
      Top             =   280
      Width           =   1000
      Height          =   285
      TabIndex        =   9
   End
   Begin VB.Label lblQ9 
      Alignment       =   1  'Right Justify
      Caption         =   "Q9"
      Height          =   285
      Top            =   310
      Left            =   7000
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQ10 
      IMEMode         =   3  'DISABLE
      Left            = 7600
      Top             =   645
      Width           =   1000
      Height          =   285
      TabIndex        =   10
   End
   Begin VB.Label lblQ10 
      Alignment       =   1  'Right Justify
      Caption         =   "Q10"
      Height          =   285
      Top            =   675
      Left            =   7000
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQ11 
      IMEMode         =   3  'DISABLE
      Left            = 7600
      Top             =   1010
      Width           =   1000
      Height          =   285
      TabIndex        =   11
   End
   Begin VB.Label lblQ11 
      Alignment       =   1  'Right Justify
      Caption         =   "Q11"
      Height          =   285
      Top            =   1040
      Left            =   7000
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQ12 
      IMEMode         =   3  'DISABLE
      Left            = 7600
      Top             =   1375
      Width           =   2500
      Height          =   285
      TabIndex        =   12
   End
   Begin VB.Label lblQ12 
      Alignment       =   1  'Right Justify
      Caption         =   "Q12"
      Height          =   285
      Top            =   1405
      Left            =   7000
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQ13 
      IMEMode         =   3  'DISABLE
      Left            = 7600
      Top             =   1740
      Width           =   1000
      Height          =   285
      TabIndex        =   13
   End
   Begin VB.Label lblQ13 
      Alignment       =   1  'Right Justify
      Caption         =   "Q13"
      Height          =   285
      Top            =   1770
      Left            =   7000
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQ14 
      IMEMode         =   3  'DISABLE
      Left            = 7600
      Top             =   2105
      Width           =   1000
      Height          =   285
      TabIndex        =   14
   End
   Begin VB.Label lblQ14 
      Alignment       =   1  'Right Justify
      Caption         =   "Q14"
      Height          =   285
      Top            =   2135
      Left            =   7000
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQ15 
      IMEMode         =   3  'DISABLE
      Left            = 7600
      Top             =   2470
      Width           =   1000
      Height          =   285
      TabIndex        =   15
   End
   Begin VB.Label lblQ15 
      Alignment       =   1  'Right Justify
      Caption         =   "Q15"
      Height          =   285
      Top            =   2500
      Left            =   7000
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQ16 
      IMEMode         =   3  'DISABLE
      Left            = 7600
      Top             =   2835
      Width           =   1000
      Height          =   285
      TabIndex        =   16
   End
   Begin VB.Label lblQ16 
      Alignment       =   1  'Right Justify
      Caption         =   "Q16"
      Height          =   285
      Top            =   2865
      Left            =   7000
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQ17 
      IMEMode         =   3  'DISABLE
      Left            = 12300
      Top             =   280
      Width           =   3500
      Height          =   285
      TabIndex        =   17
   End
   Begin VB.Label lblQ17 
      Alignment       =   1  'Right Justify
      Caption         =   "Q17"
      Height          =   285
      Top            =   310
      Left            =   11700
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQ18 
      IMEMode         =   3  'DISABLE
      Left            = 12300
      Top             =   645
      Width           =   800
      Height          =   285
      TabIndex        =   18
   End
   Begin VB.Label lblQ18 
      Alignment       =   1  'Right Justify
      Caption         =   "Q18"
      Height          =   285
      Top            =   675
      Left            =   11700
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQ19 
      IMEMode         =   3  'DISABLE
      Left            = 12300
      Top             =   1010
      Width           =   800
      Height          =   285
      TabIndex        =   19
   End
   Begin VB.Label lblQ19 
      Alignment       =   1  'Right Justify
      Caption         =   "Q19"
      Height          =   285
      Top            =   1040
      Left            =   11700
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.TextBox txtQ20 
      IMEMode         =   3  'DISABLE
      Left            = 12300
      Top             =   1375
      Width           =   800
      Height          =   285
      TabIndex        =   20
   End
   Begin VB.Label lblQ20 
      Alignment       =   1  'Right Justify
      Caption         =   "Q20"
      Height          =   285
      Top            =   1405
      Left            =   11700
      TabIndex        =   9
      Width           =   400
   End
   Begin VB.CommandButton cmdOK 
      Caption         =   "&OK"
      Height          =   375
      Left            =   7497.5
      TabIndex        =   21
      Top             =   3440
      Width           =   1035
   End
   Begin VB.CommandButton cmdCancel 
      Caption         =   "&Cancel"
      Height          =   375
      Left            =   8832.5
      TabIndex        =   22
      Top             =   3440
      Width           =   1035
   End
   Begin VB.CommandButton cmdPrint 
      Caption         =   "&Print"
      Height          =   375
      Left            =   10167.5
      TabIndex        =   23
      Top             =   3440
      Width           =   1035
   End
End
Attribute VB_Name = "frmEditSurvey"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False

// The project file, the workspace file, the main form and the About form of a generated project.
#include "main/codegen/project/VbProject.h"
#include "main/codegen/project/VbText.h"

#include "main/service/WebLinks.h"
#include "main/store/InternalDb.h"

namespace dv::codegen {

namespace {

QString tableId(const TableDescription &table) { return RoutineTableId(table); }

// The table's own name, for captions.
QString plainTableName(const TableDescription &table, DbKind kind) { return UnquoteName(table.table, kind); }

// One menu level: "Begin VB.Menu name", its caption, nested items, "End", at the given indent.
void addMenu(QString &out, const QString &indent, const QString &name, const QString &caption)
{
    addLine(out, indent + QStringLiteral("Begin VB.Menu ") + name);
    addLine(out, indent + QStringLiteral("   Caption = ") + VbString(caption));
}

} // namespace

QString VbProjectResourceDir() { return assetsDirectory() + QStringLiteral("/vbproject"); }

namespace {

// What each table's stem becomes in the project: its three forms, its menu item and the globals
// of its query form.
const QStringList kTablePatterns = {
    QStringLiteral("frm%1"),          QStringLiteral("frmEdit%1"),        QStringLiteral("frmSelect%1"),
    QStringLiteral("mnu%1"),          QStringLiteral("gbln%1OR"),         QStringLiteral("gstr%1Where"),
    QStringLiteral("gbln%1QueryIsSet"), QStringLiteral("garr%1QueryFormFieldValues"),
};

const QStringList kModulesAndForms = {QStringLiteral("basModule1"), QStringLiteral("basPrintGrid"),
                                      QStringLiteral("frmMain"), QStringLiteral("frmAbout")};

// The project's own names a table may not take: its modules and forms (frmAbout even when the
// About form is left out, so a table's names do not depend on that choice), the main form's menu
// items and the module's globals.
QStringList fixedNames()
{
    QStringList names = kModulesAndForms;
    names << QStringLiteral("mnuFile") << QStringLiteral("mnuExit") << QStringLiteral("mnuTables")
          << QStringLiteral("mnuHelp") << QStringLiteral("mnuAbout") << QStringLiteral("gErrorTrapOn")
          << QStringLiteral("gDb") << QStringLiteral("gRS") << QStringLiteral("gAddMode") << QStringLiteral("gLeftColX")
          << QStringLiteral("xlApp") << QStringLiteral("xlBook");
    return names;
}

} // namespace

QList<TableStem> VbTableStems(const QStringList &tables)
{
    return UniqueTableStems(tables, kTablePatterns, fixedNames(), kMaxTableStem);
}

QStringList VbModuleAndFormNames(const QList<TableStem> &stems)
{
    QStringList names = kModulesAndForms;
    for (const TableStem &s : stems)
        names << QStringLiteral("frm") + s.stem << QStringLiteral("frmEdit") + s.stem
              << QStringLiteral("frmSelect") + s.stem;
    return names;
}

OwnFiles VbOwnFiles(const QString &projectName)
{
    OwnFiles own;
    own.endings = {QStringLiteral(".frm"), QStringLiteral(".frx"), QStringLiteral(".bas"), QStringLiteral(".vbp"),
                   QStringLiteral(".vbw")};
    own.names = {QStringLiteral("POINT06.ICO")};
    if (!projectName.isEmpty()) own.names << projectName + QStringLiteral(".ini");
    return own;
}

QString VBProjectFile(const VbProjectSettings &settings, const QList<TableDescription> &tables)
{
    const QString &p = settings.projectName;
    QString out;
    addLine(out, QStringLiteral("Type=Exe"));
    addLine(out, QStringLiteral(R"(Reference=*\G{00000205-0000-0010-8000-00AA006D2EA4}#2.5#0#..\..\..\..\Program Files\Common Files\System\ADO\msado25.tlb#Microsoft ActiveX Data Objects 2.5 Library)"));
    if (settings.forms.excelPresent)
        addLine(out, QStringLiteral(R"(Reference=*\G{00020813-0000-0000-C000-000000000046}#1.3#0#..\Program Files\Microsoft Office\Office\EXCEL9.OLB#Microsoft Excel 9.0 Object Library)"));
    addLine(out, QStringLiteral("Object={5E9E78A0-531B-11CF-91F6-C2863C385E30}#1.0#0; MSFLXGRD.OCX"));
    addLine(out, QStringLiteral("Module=basModule1;basModule1.bas"));
    addLine(out, QStringLiteral("Module=basPrintGrid;basPrintGrid.bas"));
    addLine(out, QStringLiteral("Form=frmMain.frm"));
    if (settings.addAbout) addLine(out, QStringLiteral("Form=frmAbout.frm"));
    for (const TableDescription &t : tables) {
        const QString tid = tableId(t);
        addLine(out, QStringLiteral("Form=frm") + tid + QStringLiteral(".frm"));
        addLine(out, QStringLiteral("Form=frmEdit") + tid + QStringLiteral(".frm"));
        addLine(out, QStringLiteral("Form=frmSelect") + tid + QStringLiteral(".frm"));
    }
    addLine(out, QStringLiteral("IconForm=\"frmMain\""));
    addLine(out, QStringLiteral("Startup=\"frmMain\""));
    addLine(out, QStringLiteral("Title=\"") + p + u'"');
    addLine(out, QStringLiteral("Command32=\"\""));
    addLine(out, QStringLiteral("Name=\"") + p + u'"');
    for (const char *line : {"HelpContextID=\"0\"", "CompatibleMode=\"0\"", "MajorVer=1", "MinorVer=0", "RevisionVer=0",
                             "AutoIncrementVer=0", "ServerSupportFiles=0", "CompilationType=0", "OptimizationType=0",
                             "FavorPentiumPro(tm)=0", "CodeViewDebugInfo=0", "NoAliasing=0", "BoundsCheck=0",
                             "OverflowCheck=0", "FlPointCheck=0", "FDIVCheck=0", "UnroundedFP=0", "StartMode=0",
                             "Unattended=0", "Retained=0", "ThreadPerObject=0", "MaxNumberOfThreads=1", "",
                             "[MS Transaction Server]", "AutoRefresh=1"})
        addLine(out, QString::fromLatin1(line));
    return out;
}

QString VBWorkspaceFile(const VbProjectSettings &settings, const QList<TableDescription> &tables)
{
    const QString module = QStringLiteral(" = 59, 50, 993, 568,");
    const QString form = QStringLiteral(" = 0, 0, 0, 0, C, 69, 29, 935, 451, C");
    QString out;
    addLine(out, QStringLiteral("basModule1") + module);
    addLine(out, QStringLiteral("basPrintGrid") + module);
    addLine(out, QStringLiteral("frmMain") + form);
    if (settings.addAbout) addLine(out, QStringLiteral("frmAbout") + form);
    for (const TableDescription &t : tables) {
        const QString tid = tableId(t);
        addLine(out, QStringLiteral("frm") + tid + form);
        addLine(out, QStringLiteral("frmEdit") + tid + form);
        addLine(out, QStringLiteral("frmSelect") + tid + form);
    }
    return out;
}

QString VBMainForm(const VbProjectSettings &settings, const QList<TableDescription> &tables)
{
    QString out;
    addLine(out, QStringLiteral("Version 5.00"));
    addLine(out, QStringLiteral("Begin VB.Form frmMain"));
    addLine(out, QStringLiteral("   Caption = ") + VbString(settings.projectName));
    for (const char *line : {"   ClientHeight = 3890", "   ClientLeft = 165", "   ClientTop = 855", "   ClientWidth = 5680",
                             "   Icon = \"frmMain.frx\":0000", "   ScaleHeight = 3090", "   ScaleWidth = 4680",
                             "   StartUpPosition = 3"})
        addLine(out, QString::fromLatin1(line));
    addMenu(out, QStringLiteral("   "), QStringLiteral("mnuFile"), QStringLiteral("&File"));
    addMenu(out, QStringLiteral("      "), QStringLiteral("mnuExit"), QStringLiteral("&Exit"));
    addLine(out, QStringLiteral("      End"));
    addLine(out, QStringLiteral("   End"));
    addMenu(out, QStringLiteral("   "), QStringLiteral("mnuTables"), QStringLiteral("&Tables"));
    for (const TableDescription &t : tables) {
        addMenu(out, QStringLiteral("      "), QStringLiteral("mnu") + tableId(t), plainTableName(t, settings.forms.routine.kind));
        addLine(out, QStringLiteral("      End"));
    }
    addLine(out, QStringLiteral("   End"));
    if (settings.addAbout) {
        addMenu(out, QStringLiteral("   "), QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
        addMenu(out, QStringLiteral("      "), QStringLiteral("mnuAbout"), QStringLiteral("&About"));
        addLine(out, QStringLiteral("      End"));
        addLine(out, QStringLiteral("   End"));
    }
    addLine(out, QStringLiteral("End"));
    out += FormAttributes(QStringLiteral("frmMain"));
    addLine(out, QStringLiteral("Private Sub Form_Load()"));
    addLine(out, QStringLiteral("    CenterForm Me"));
    addLine(out, QStringLiteral("End Sub"));
    addLine(out, QString());
    addLine(out, QStringLiteral("Private Sub mnuExit_Click()"));
    addLine(out, QStringLiteral("   Unload Me"));
    addLine(out, QStringLiteral("End Sub"));
    if (settings.addAbout) {
        addLine(out, QString());
        addLine(out, QStringLiteral("Private Sub mnuAbout_Click()"));
        addLine(out, QStringLiteral("   frmAbout.Show vbModal"));
        addLine(out, QStringLiteral("End Sub"));
    }
    for (const TableDescription &t : tables) {
        const QString tid = tableId(t);
        addLine(out, QString());
        addLine(out, QStringLiteral("Private Sub mnu") + tid + QStringLiteral("_Click()"));
        addLine(out, QStringLiteral("   frm") + tid + QStringLiteral(".show vbModal"));
        addLine(out, QStringLiteral("End Sub"));
    }
    return out;
}

QString MakerProductPage(const VbProjectSettings &settings)
{
    if (!settings.productPage.trimmed().isEmpty()) return settings.productPage.trimmed();
    return webAddress(WebLinkSettings{}, WebPage::ProductPage);
}

namespace {

void addAboutHeader(QString &out)
{
    addLine(out, QStringLiteral("VERSION 5.00"));
    addLine(out, QStringLiteral("Begin VB.Form frmAbout "));
    addLine(out, QStringLiteral("   BorderStyle     =   3  'Fixed Dialog"));
    addLine(out, QStringLiteral("   Caption         =   \"About MyApp\""));
    const QString i = QStringLiteral("   ");
    addLine(out, VbProperty(i, "ClientHeight", "5220"));
    addLine(out, VbProperty(i, "ClientLeft", "2970"));
    addLine(out, VbProperty(i, "ClientTop", "1755"));
    addLine(out, VbProperty(i, "ClientWidth", "7770"));
    addLine(out, VbProperty(i, "ClipControls", "0   'False"));
    addLine(out, VbProperty(i, "Icon", "\"frmMain.frx\":0000"));
    addLine(out, VbProperty(i, "LinkTopic", "\"Form2\""));
    addLine(out, VbProperty(i, "MaxButton", "0   'False"));
    addLine(out, VbProperty(i, "MinButton", "0   'False"));
    addLine(out, VbProperty(i, "ScaleHeight", "3602.936"));
    addLine(out, VbProperty(i, "ScaleWidth", "7296.433"));
    addLine(out, VbProperty(i, "ShowInTaskbar", "0   'False"));
}

// A control block: "Begin VB.Kind name ", its properties, "End", at the indent of its container.
void addControl(QString &out, const QString &indent, const QString &kind, const QString &name,
                const QList<QPair<const char *, QString>> &properties, const QString &children = {})
{
    addLine(out, indent + QStringLiteral("Begin VB.") + kind + u' ' + name + u' ');
    for (const auto &p : properties) {
        if (QLatin1String(p.first) == QLatin1String("#font")) {
            out += p.second;
            continue;
        }
        addLine(out, VbProperty(indent + QStringLiteral("   "), p.first, p.second));
    }
    out += children;
    addLine(out, indent + QStringLiteral("End"));
}

QString boldTitleFont(const QString &indent)
{
    QString f;
    addLine(f, indent + QStringLiteral("BeginProperty Font "));
    const QString in = indent + QStringLiteral("   ");
    addLine(f, VbProperty(in, "Name", "\"MS Sans Serif\""));
    addLine(f, VbProperty(in, "Size", "9.75"));
    addLine(f, VbProperty(in, "Charset", "0"));
    addLine(f, VbProperty(in, "Weight", "700"));
    addLine(f, VbProperty(in, "Underline", "0   'False"));
    addLine(f, VbProperty(in, "Italic", "0   'False"));
    addLine(f, VbProperty(in, "Strikethrough", "0   'False"));
    addLine(f, indent + QStringLiteral("EndProperty"));
    return f;
}

} // namespace

QString VBAboutForm(const VbProjectSettings &settings)
{
    const QString productPage = MakerProductPage(settings);
    const QString c = QStringLiteral("   ");      // controls on the form
    const QString cc = QStringLiteral("      ");  // controls in the frame
    QString out;
    addAboutHeader(out);

    QString inFrame;
    addControl(inFrame, cc, QStringLiteral("TextBox"), QStringLiteral("txtBranticWebPage"),
               {{"Height", "315"}, {"Left", "240"}, {"Locked", "-1  'True"}, {"TabIndex", "8"},
                {"Text", VbString(productPage)}, {"Top", "720"}, {"Width", "5175"}});
    addControl(inFrame, cc, QStringLiteral("CommandButton"), QStringLiteral("cmdGotoBranticWebPage"),
               {{"Caption", "\"Go To WebPage\""}, {"Height", "375"}, {"Left", "5520"}, {"TabIndex", "9"},
                {"Top", "690"}, {"Width", "1455"}});
    addControl(inFrame, cc, QStringLiteral("Label"), QStringLiteral("Label1"),
               {{"Caption", "\"This program was generated by Dorvane by Brantic, Inc. \""}, {"Height", "255"},
                {"Left", "240"}, {"TabIndex", "10"}, {"Top", "300"}, {"Width", "6735"}});
    addControl(out, c, QStringLiteral("Frame"), QStringLiteral("fraBrantic"),
               {{"Caption", "\"Brantic, Inc.\""}, {"Height", "1455"}, {"Left", "240"}, {"TabIndex", "7"},
                {"Top", "2760"}, {"Width", "7215"}},
               inFrame);
    addControl(out, c, QStringLiteral("CommandButton"), QStringLiteral("cmdGoToWebPage"),
               {{"Caption", "\"Go To WebPage\""}, {"Height", "375"}, {"Left", "5880"}, {"TabIndex", "6"},
                {"Top", "1920"}, {"Width", "1455"}});
    addControl(out, c, QStringLiteral("TextBox"), QStringLiteral("txtWebPage"),
               {{"Height", "315"}, {"Left", "2280"}, {"Locked", "-1  'True"}, {"TabIndex", "5"},
                {"Text", VbString(settings.homePage)}, {"Top", "1950"}, {"Width", "3480"}});
    addControl(out, c, QStringLiteral("PictureBox"), QStringLiteral("picIcon"),
               {{"AutoSize", "-1  'True"}, {"BorderStyle", "0  'None"}, {"ClipControls", "0   'False"},
                {"Height", "540"}, {"Left", "360"}, {"Picture", "\"frmMain.frx\":0000"}, {"ScaleHeight", "540"},
                {"ScaleWidth", "540"}, {"TabIndex", "1"}, {"Top", "240"}, {"Width", "540"}});
    addControl(out, c, QStringLiteral("CommandButton"), QStringLiteral("cmdOK"),
               {{"Cancel", "-1  'True"}, {"Caption", "\"OK\""}, {"Default", "-1  'True"}, {"Height", "435"},
                {"Left", "3360"}, {"TabIndex", "0"}, {"Top", "4440"}, {"Width", "1260"}});
    addControl(out, c, QStringLiteral("Label"), QStringLiteral("Label2"),
               {{"Caption", "\"More Info Available At:\""}, {"Height", "255"}, {"Left", "360"}, {"TabIndex", "4"},
                {"Top", "1980"}, {"Width", "1815"}});
    addControl(out, c, QStringLiteral("Label"), QStringLiteral("lblCopyrightNotice"),
               {{"Caption", VbString(settings.copyrightNotice)}, {"Height", "615"}, {"Left", "1320"},
                {"TabIndex", "3"}, {"Top", "1140"}, {"Width", "5895"}});
    addControl(out, c, QStringLiteral("Label"), QStringLiteral("lblTitle"),
               {{"Caption", "\"Application Title\""}, {"#font", boldTitleFont(cc)}, {"Height", "480"},
                {"Left", "1320"}, {"TabIndex", "2"}, {"Top", "240"}, {"Width", "5895"}});
    addControl(out, c, QStringLiteral("Label"), QStringLiteral("lblVersion"),
               {{"Caption", "\"Version\""}, {"Height", "225"}, {"Left", "1320"}, {"TabIndex", "11"}, {"Top", "780"},
                {"Width", "5895"}});
    addLine(out, QStringLiteral("End"));
    out += FormAttributes(QStringLiteral("frmAbout"));
    for (const QString &line : {
             QStringLiteral("Private Sub cmdGotoBranticWebPage_Click()"),
             QStringLiteral("    LaunchBrowser ") + VbString(productPage) + QStringLiteral(", Me.hwnd"),
             QStringLiteral("End Sub"), QString(),
             QStringLiteral("Private Sub cmdGoToWebPage_Click()"),
             QStringLiteral("    LaunchBrowser txtWebPage, Me.hwnd"),
             QStringLiteral("End Sub"), QString(),
             QStringLiteral("Private Sub cmdOK_Click()"),
             QStringLiteral("    Unload Me"),
             QStringLiteral("End Sub"), QString(),
             QStringLiteral("Private Sub Form_Load()"),
             QStringLiteral("    CenterForm Me"),
             QStringLiteral("    Me.Caption = \"About \" & App.Title"),
             QStringLiteral("    lblVersion.Caption = \"Version \" & App.Major & \".\" & App.Minor & \".\" & App.Revision"),
             QStringLiteral("    lblTitle.Caption = App.Title"),
             QStringLiteral("End Sub"),
         })
        addLine(out, line);
    return out;
}

} // namespace dv::codegen

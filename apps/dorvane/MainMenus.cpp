/*
 * Builds the main window's menu bar and fills a MainMenus record with a pointer to each menu and
 * item. Small helpers add a menu to the bar or to a parent menu and add plain or checkable items.
 * They give every menu, menu action and item an object name, so each can be found by name. One
 * builder per group of menus runs in a fixed order, which is the order of the menus on the bar.
 * BuildMainMenus then disables the items listed as not yet available, adds shortcut keys and hands
 * out Alt letters.
 */
#include "apps/dorvane/MainMenus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QKeySequence>

#include "platform/widgets/AltLetters.h"

namespace dv {
namespace {

// The parent is either the menu bar or a menu; anything that is not a QMenuBar is cast to QMenu
// unchecked, so only those two may be passed.
QMenu *menu(QWidget *parent, const char *name, const QString &caption)
{
    QMenu *m = nullptr;
    if (auto *bar = qobject_cast<QMenuBar *>(parent))
        m = bar->addMenu(caption);
    else
        m = static_cast<QMenu *>(parent)->addMenu(caption);
    m->setObjectName(QLatin1String(name));
    // The menu's own action takes the name plus "Action", so "mnuFile" gives "mnuFileAction",
    // keeping it apart from the menu object.
    m->menuAction()->setObjectName(QLatin1String(name) + QLatin1String("Action"));
    return m;
}

QAction *item(QMenu *m, const char *name, const QString &caption)
{
    // Items are appended, so the order of calls is the order in the menu.
    QAction *a = m->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

// A checkable item with its starting state. No action group is made, so this alone does not make a
// set of choices exclusive.
QAction *check(QMenu *m, const char *name, const QString &caption, bool checked)
{
    QAction *a = item(m, name, caption);
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
}

void buildFile(MainMenus &x, QMenuBar *bar)
{
    // A caption marks its Alt letter with &; a caption without one gets a letter from
    // GiveAltLetters at the end.
    x.mnuFile = menu(bar, "mnuFile", QStringLiteral("&File"));
    x.mnuAddAccessDatabase = item(x.mnuFile, "mnuAddAccessDatabase", QStringLiteral("Add Access Database"));
    // The user's own ODBC data sources (not one of the original items).
    x.mnuODBCDataSources = item(x.mnuFile, "mnuODBCDataSources", QStringLiteral("&ODBC Data Sources..."));
    x.mnuDSNPasswords = item(x.mnuFile, "mnuDSNPasswords", QStringLiteral("&DSN Passwords"));
    x.mnuTableFilters = item(x.mnuFile, "mnuTableFilters", QStringLiteral("&Table Filters"));
    // My Queries is a submenu inside File, holding the save and load items.
    x.mnuMyQueries = menu(x.mnuFile, "mnuMyQueries", QStringLiteral("&My Queries"));
    x.mnuSaveQueries = item(x.mnuMyQueries, "mnuSaveQueries", QStringLiteral("&Save Queries"));
    x.mnuLoadQueries = item(x.mnuMyQueries, "mnuLoadQueries", QStringLiteral("&Load Queries"));
    x.mnuPrint = item(x.mnuFile, "mnuPrint", QStringLiteral("&Print"));
    x.mnuExportCsv = item(x.mnuFile, "mnuExportCsv", QStringLiteral("Export Result To CSV..."));
    x.mnuPrintingPreferences = menu(x.mnuFile, "mnuPrintingPreferences", QStringLiteral("P&rinting Preferences"));
    x.mnuPageOrientation = menu(x.mnuPrintingPreferences, "mnuPageOrientation", QStringLiteral("Page Orientation..."));
    // Of the three orientation items only Automatic starts checked.
    x.mnuOrientationAutomatic = check(x.mnuPageOrientation, "mnuOrientationAutomatic", QStringLiteral("Automatic"), true);
    x.mnuOrientationPortrait = check(x.mnuPageOrientation, "mnuOrientationPortrait", QStringLiteral("Portrait"), false);
    x.mnuOrientationLandscape = check(x.mnuPageOrientation, "mnuOrientationLandscape", QStringLiteral("Landscape"), false);
    x.mnuLimitPrintingTo = menu(x.mnuPrintingPreferences, "mnuLimitPrintingTo", QStringLiteral("Limit Printing To..."));
    // One line per grid row starts checked, and multiple wrapped lines unchecked.
    x.mnuPrintOneLinePerGridRow = check(x.mnuLimitPrintingTo, "mnuPrintOneLinePerGridRow",
                                        QStringLiteral("Print One Line Per Grid Row"), true);
    x.mnuPrintMultipleLinesPerGridRow = check(x.mnuLimitPrintingTo, "mnuPrintMultipleLinesPerGridRow",
                                              QStringLiteral("Print Multiple Lines Of Wrapped Text Per Grid Row"), false);
    x.mnuPrintSpaceBetweenRows = check(x.mnuPrintingPreferences, "mnuPrintSpaceBetweenRows",
                                       QStringLiteral("Print A Space Between Each Row"), false);
    x.mnuFile->addSeparator();
    x.mnuExit = item(x.mnuFile, "mnuExit", QStringLiteral("E&xit"));
}

void buildEditAndPreferences(MainMenus &x, QMenuBar *bar)
{
    x.mnuEdit = menu(bar, "mnuEdit", QStringLiteral("&Edit"));
    // The caption points the user to right-clicking the lists for undo.
    x.mnuUndo = item(x.mnuEdit, "mnuUndo", QStringLiteral("Undo (Right-Click Listboxes)"));
    x.mnuCopySQLToVBCode = item(x.mnuEdit, "mnuCopySQLToVBCode", QStringLiteral("Copy SQL To VB Code"));
    x.mnuPasteFromVBCode = item(x.mnuEdit, "mnuPasteFromVBCode", QStringLiteral("Paste From VB Code To SQL"));
    x.mnuCopyGrid = item(x.mnuEdit, "mnuCopyGrid", QStringLiteral("Copy Grid "));
    x.mnuCopyGridToText = item(x.mnuEdit, "mnuCopyGridToText", QStringLiteral("Copy Grid To Text"));
    x.mnuCopyWithHeadings = item(x.mnuEdit, "mnuCopyWithHeadings", QStringLiteral("Copy Grid With Headings"));
    x.mnuSortByColumn = item(x.mnuEdit, "mnuSortByColumn", QStringLiteral("Sort Grid By Current Column"));

    x.mnuPreferences = menu(bar, "mnuPreferences", QStringLiteral("&Preferences"));
    x.mnuSetup = item(x.mnuPreferences, "mnuSetup", QStringLiteral("Setup"));
    x.mnuFontName = menu(x.mnuPreferences, "mnuFontName", QStringLiteral("Font Name"));
    x.mnuFontArial = check(x.mnuFontName, "mnuFontArial", QStringLiteral("Arial"), false);
    // Courier starts as the checked font name and Arial unchecked.
    x.mnuFontCourier = check(x.mnuFontName, "mnuFontCourier", QStringLiteral("Courier"), true);
    x.mnuFontSize = menu(x.mnuPreferences, "mnuFontSize", QStringLiteral("Font Size"));
    // Makes five size items, 8 to 12 point, named "mnuFontSize8" to "mnuFontSize12" and appended
    // in order to mnuFontSizes. Only 12 starts checked, so index 4 of the list is the checked one.
    for (int points = 8; points <= 12; ++points) {
        const QByteArray name = "mnuFontSize" + QByteArray::number(points);
        x.mnuFontSizes << check(x.mnuFontSize, name.constData(), QString::number(points) + QStringLiteral(" point"),
                                points == 12);
    }
    x.mnuCase = menu(x.mnuPreferences, "mnuCase", QStringLiteral("&Case"));
    // None of the three case items starts checked.
    x.mnuNormalCase = check(x.mnuCase, "mnuNormalCase", QStringLiteral("&Normal Case"), false);
    x.mnuUpperCase = check(x.mnuCase, "mnuUpperCase", QStringLiteral("&Upper Case"), false);
    x.mnuLowerCase = check(x.mnuCase, "mnuLowerCase", QStringLiteral("&Lower Case"), false);
}

void buildDatabaseAndSQL(MainMenus &x, QMenuBar *bar)
{
    x.mnuDatabase = menu(bar, "mnuDatabase", QStringLiteral("&Database"));
    // The revert and help items sit together in the Database Has Changed submenu.
    x.mnuDatabaseHasChanged = menu(x.mnuDatabase, "mnuDatabaseHasChanged", QStringLiteral("Database Has Changed"));
    x.mnuRevertTable = item(x.mnuDatabaseHasChanged, "mnuRevertTable",
                            QStringLiteral("Revert To Default Form Field Settings For Selected Table"));
    x.mnuRevertDatabase = item(x.mnuDatabaseHasChanged, "mnuRevertDatabase",
                               QStringLiteral("Revert To Default Form Field Settings For Entrire Database"));
    x.mnuWhatAreFormFields = item(x.mnuDatabaseHasChanged, "mnuWhatAreFormFields", QStringLiteral("What Are Form Fields?"));

    x.mnuSQL = menu(bar, "mnuSQL", QStringLiteral("&SQL"));
    x.mnuListRecords = item(x.mnuSQL, "mnuListRecords", QStringLiteral("List Records"));
    x.mnuLast100Records = item(x.mnuSQL, "mnuLast100Records", QStringLiteral("Last 100 Records"));
    x.mnuSelectAllFields = item(x.mnuSQL, "mnuSelectAllFields", QStringLiteral("Select All Fields"));
    x.mnuMultiTableJoin = item(x.mnuSQL, "mnuMultiTableJoin", QStringLiteral("Multi-Table Joined Select"));
    x.mnuCountSQL = item(x.mnuSQL, "mnuCountSQL", QStringLiteral("Count  (SELECT COUNT(*) FROM [Table])"));
    x.mnuCountBySQL = item(x.mnuSQL, "mnuCountBySQL",
                           QStringLiteral("Count By   (SELECT COUNT(*) FROM [Table] GROUP BY [Table] ORDER BY [Field])"));
    x.mnuCountByDescSQL = item(x.mnuSQL, "mnuCountByDescSQL",
                               QStringLiteral("Count By Desc  (SELECT COUNT(*) FROM [Table] GROUP BY [Table] ORDER BY [Field] DESC)"));
    x.mnuCopyTable = item(x.mnuSQL, "mnuCopyTable", QStringLiteral("Copy Table  (SELECT * INTO [Table2] FROM [Table])"));
    x.mnuAddColumn = item(x.mnuSQL, "mnuAddColumn", QStringLiteral("Add Column  (ALTER TABLE [Table] ADD COLUMN ______ )"));
    x.mnuDropColumn = item(x.mnuSQL, "mnuDropColumn", QStringLiteral("Drop Column  (ALTER TABLE [Table] DROP COLUMN [Field])"));
    // Of the separators in the SQL menu, only this one gets an object name.
    x.mnuSQL->addSeparator()->setObjectName(QStringLiteral("mnuSQLSeparator"));
    x.mnuCopyTables = item(x.mnuSQL, "mnuCopyTables", QStringLiteral("Copy Tables (INSERT INTO TABLE1 SELECT FROM TABLE2)"));
    x.mnuExtractSQL = item(x.mnuSQL, "mnuExtractSQL",
                           QStringLiteral("Extract SQL: CreateTable [Table] {field1 type, field2 type, ....}  (not supported by Access)"));
    x.mnuSQL->addSeparator();
    x.mnuExecuteSQL = item(x.mnuSQL, "mnuExecuteSQL", QStringLiteral("Execute SQL"));
    // Execute SQL answers to F5 and to Ctrl with either Return or keypad Enter. Under
    // WindowShortcut, the keys act anywhere in the window, not only while the menu is open.
    x.mnuExecuteSQL->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return),
                                   QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    x.mnuExecuteSQL->setShortcutContext(Qt::WindowShortcut);
}

void buildGenerators(MainMenus &x, QMenuBar *bar)
{
    x.mnuVB = menu(bar, "mnuVB", QStringLiteral("&VB"));
    x.mnuGenerateVBCodeFunctions = menu(x.mnuVB, "mnuGenerateVBCodeFunctions", QStringLiteral("Generate VB Code Functions"));
    // One item per kRoutineKinds row, stored at the index of its kind's numeric value, so
    // mnuVBRoutines needs a slot for every kind value; the caption is decoded as UTF-8.
    for (const codegen::RoutineKindRow &row : codegen::kRoutineKinds)
        x.mnuVBRoutines[std::size_t(row.kind)] =
            item(x.mnuGenerateVBCodeFunctions, row.objectName, QString::fromUtf8(row.caption));
    x.mnuViewEditFormDesign = item(x.mnuVB, "mnuViewEditFormDesign", QStringLiteral("View/Edit Form Design"));
    x.mnuGenerateVBForms = item(x.mnuVB, "mnuGenerateVBForms", QStringLiteral("Generate VB Forms"));
    x.mnuGenerateVBApplication = item(x.mnuVB, "mnuGenerateVBApplication", QStringLiteral("Generate VB Application"));
    x.mnuRunApplication = item(x.mnuVB, "mnuRunApplication", QStringLiteral("Run Application"));

    x.mnuASP = menu(bar, "mnuASP", QStringLiteral("&ASP"));
    x.mnuGenerateASPApp = item(x.mnuASP, "mnuGenerateASPApp", QStringLiteral("Generate ASP App"));
    x.mnuASPEditForm = item(x.mnuASP, "mnuASPEditForm", QStringLiteral("ASP Edit Form"));
    x.mnuRunASPApp = item(x.mnuASP, "mnuRunASPApp", QStringLiteral("Run ASP App"));
    x.mnuASPViewRecords = item(x.mnuASP, "mnuASPViewRecords", QStringLiteral("ASP View Records in Table"));

    x.mnuHTML = menu(bar, "mnuHTML", QStringLiteral("&HTML"));
    x.mnuHTMLForm = item(x.mnuHTML, "mnuHTMLForm", QStringLiteral("HTML Form"));
}

void buildToolsAndLibrary(MainMenus &x, QMenuBar *bar)
{
    x.mnuTools = menu(bar, "mnuTools", QStringLiteral("&Tools"));
    x.mnuDTS = item(x.mnuTools, "mnuDTS", QStringLiteral("DTS"));
    x.mnuTextParserTool = item(x.mnuTools, "mnuTextParserTool", QStringLiteral("Text Parser Tool"));
    x.mnuFileReNamer = item(x.mnuTools, "mnuFileReNamer", QStringLiteral("File ReNamer"));
    x.mnuJotwell = item(x.mnuTools, "mnuJotwell", QStringLiteral("Jotwell"));
    x.mnuCalculator = item(x.mnuTools, "mnuCalculator", QStringLiteral("Calculator"));
    // The Tools separator is kept in MainMenus and named, unlike the other separators.
    x.mnuToolsSeparator = x.mnuTools->addSeparator();
    x.mnuToolsSeparator->setObjectName(QStringLiteral("mnuToolsSeparator"));
    x.mnuConvertVBSourceCode = item(x.mnuTools, "mnuConvertVBSourceCode",
                                    QStringLiteral("Convert VB Source Code To VB Source Code Generator "));
    x.mnuImportVBSourceCode = item(x.mnuTools, "mnuImportVBSourceCode",
                                   QStringLiteral("Import VB Source Code Files And Export As VB Source Code Generator Text Files"));
    x.mnuFillTableWithTestData = item(x.mnuTools, "mnuFillTableWithTestData", QStringLiteral("Fill Table With Test Data"));

    x.mnuLibrary = menu(bar, "mnuLibrary", QStringLiteral("Li&brary"));
    x.mnuMyVBCodeLibrary = item(x.mnuLibrary, "mnuMyVBCodeLibrary", QStringLiteral("My VB Code Library"));
    x.mnuVBCodeLibrary = item(x.mnuLibrary, "mnuVBCodeLibrary", QStringLiteral("VB Code Library"));
    x.mnuWin32API = item(x.mnuLibrary, "mnuWin32API", QStringLiteral("Win32 API"));

    x.mnuReference = menu(bar, "mnuReference", QStringLiteral("&Reference"));
    x.mnuSearchGoogle = item(x.mnuReference, "mnuSearchGoogle", QStringLiteral("Search Google"));
    x.mnuSearchMSDN = item(x.mnuReference, "mnuSearchMSDN", QStringLiteral("Search MSDN"));
    x.mnuSearchKnowledgeBase = item(x.mnuReference, "mnuSearchKnowledgeBase", QStringLiteral("Search Knowledge Base"));
    // SQL Syntax sits under Reference, although it opens a snippet list like the Library items.
    x.mnuSQLSyntax = item(x.mnuReference, "mnuSQLSyntax", QStringLiteral("SQL Syntax"));
}

void buildSupport(MainMenus &x, QMenuBar *bar)
{
    x.mnuSupport = menu(bar, "mnuSupport", QStringLiteral("S&upport"));
    x.mnuCheckForUpdates = item(x.mnuSupport, "mnuCheckForUpdates", QStringLiteral("Check For Updates"));
    x.mnuQuickTips = item(x.mnuSupport, "mnuQuickTips", QStringLiteral("Quick Tips"));
    x.mnuDatabaseDesignRequirements = item(x.mnuSupport, "mnuDatabaseDesignRequirements",
                                           QStringLiteral("Database Design Requirements For Proper VB and ASP Code Generation"));
    // Diagnose Errors starts unchecked; Trap Errors under Admin starts checked.
    x.mnuDiagnoseErrors = check(x.mnuSupport, "mnuDiagnoseErrors", QStringLiteral("Diagnose Errors"), false);
    x.mnuSupport->addSeparator();
    x.mnuHomePage = item(x.mnuSupport, "mnuHomePage", QStringLiteral("Home Page"));
    x.mnuSupportPage = item(x.mnuSupport, "mnuSupportPage", QStringLiteral("Support Page"));
    x.mnuContactUs = item(x.mnuSupport, "mnuContactUs", QStringLiteral("Contact Us"));
    x.mnuTellAFriend = item(x.mnuSupport, "mnuTellAFriend", QStringLiteral("Tell A Friend"));
    x.mnuAboutDorvane = item(x.mnuSupport, "mnuAboutDorvane", QStringLiteral("About Dorvane"));

    x.mnuExtras = menu(bar, "mnuExtras", QStringLiteral("E&xtras"));
    x.mnuPasswordVault = item(x.mnuExtras, "mnuPasswordVault", QStringLiteral("Password Vault"));
    x.mnuOrvella = item(x.mnuExtras, "mnuOrvella", QStringLiteral("Orvella"));

    x.mnuAdmin = menu(bar, "mnuAdmin", QStringLiteral("Admin"));
    x.mnuTrapErrors = check(x.mnuAdmin, "mnuTrapErrors", QStringLiteral("Trap Errors"), true);
}

} // namespace

MainMenus BuildMainMenus(QMenuBar *bar)
{
    // Value-initialized, so any pointer no builder sets stays null.
    MainMenus x{};
    // The builders run in this order, which is the left-to-right order of the menus on the bar.
    buildFile(x, bar);
    buildEditAndPreferences(x, bar);
    buildDatabaseAndSQL(x, bar);
    buildGenerators(x, bar);
    buildToolsAndLibrary(x, bar);
    buildSupport(x, bar);
    // Each action listed in notYetAvailable stays visible but greyed out.
    for (QAction *a : x.notYetAvailable)
        a->setEnabled(false);
    // Keys shown beside their items. They act while the window has the focus; a text box keeps
    // its own keys (Ctrl+Z, Ctrl+C) because it claims them first.
    x.mnuPrint->setShortcut(QKeySequence::Print);
    // Ctrl+S and Ctrl+O save and load queries, and Ctrl+Q exits.
    x.mnuSaveQueries->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    x.mnuLoadQueries->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    x.mnuExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The menu bar's letters are set above so that the main window's buttons can keep clear of
    // them; every other entry takes the first free letter of its caption.
    widgets::GiveAltLetters(bar);
    // Letters are handed out only after every caption and shortcut is in place.
    return x;
}

} // namespace dv

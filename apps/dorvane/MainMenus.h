// The menu bar of the main window. Every item carries its mnu… object name; the window
// wires the handlers.
#pragma once

#include "main/codegen/routines/RoutineKinds.h"

#include <QList>

#include <array>

class QAction;
class QMenu;
class QMenuBar;

namespace dv {

struct MainMenus {
    QMenu *mnuFile, *mnuMyQueries, *mnuPrintingPreferences, *mnuPageOrientation, *mnuLimitPrintingTo;
    QAction *mnuAddAccessDatabase, *mnuODBCDataSources, *mnuDSNPasswords, *mnuTableFilters, *mnuSaveQueries, *mnuLoadQueries,
        *mnuPrint, *mnuOrientationAutomatic, *mnuOrientationPortrait, *mnuOrientationLandscape,
        *mnuPrintOneLinePerGridRow, *mnuPrintMultipleLinesPerGridRow, *mnuPrintSpaceBetweenRows, *mnuExit;
    QAction *mnuExportCsv;

    QMenu *mnuEdit;
    QAction *mnuUndo, *mnuCopySQLToVBCode, *mnuPasteFromVBCode, *mnuCopyGrid, *mnuCopyGridToText;
    QAction *mnuCopyWithHeadings, *mnuSortByColumn;

    QMenu *mnuPreferences, *mnuFontName, *mnuFontSize, *mnuCase;
    QAction *mnuSetup, *mnuFontArial, *mnuFontCourier, *mnuNormalCase, *mnuUpperCase, *mnuLowerCase;
    QList<QAction *> mnuFontSizes;   // 8, 9, 10, 11, 12 point

    QMenu *mnuDatabase, *mnuDatabaseHasChanged;
    QAction *mnuRevertTable, *mnuRevertDatabase, *mnuWhatAreFormFields;

    QMenu *mnuSQL;
    QAction *mnuListRecords, *mnuLast100Records, *mnuSelectAllFields, *mnuMultiTableJoin, *mnuCountSQL,
        *mnuCountBySQL, *mnuCountByDescSQL, *mnuCopyTable, *mnuAddColumn, *mnuDropColumn, *mnuCopyTables,
        *mnuExtractSQL;
    // Execute SQL from the keyboard: F5 and Ctrl+Enter (Ctrl+E is the window's own shortcut).
    QAction *mnuExecuteSQL;

    QMenu *mnuVB, *mnuGenerateVBCodeFunctions;
    // The "Generate VB Code Functions" items, one per row of kRoutineKinds and in its order.
    std::array<QAction *, codegen::kRoutineKindCount> mnuVBRoutines;
    QAction *vbRoutine(codegen::RoutineKind kind) const { return mnuVBRoutines[std::size_t(kind)]; }
    QAction *mnuViewEditFormDesign, *mnuGenerateVBForms, *mnuGenerateVBApplication, *mnuRunApplication;

    QMenu *mnuASP;
    QAction *mnuGenerateASPApp, *mnuASPEditForm, *mnuRunASPApp, *mnuASPViewRecords;

    QMenu *mnuHTML;
    QAction *mnuHTMLForm;

    QMenu *mnuTools;
    QAction *mnuDTS, *mnuTextParserTool, *mnuFileReNamer, *mnuJotwell, *mnuCalculator, *mnuToolsSeparator,
        *mnuConvertVBSourceCode, *mnuImportVBSourceCode, *mnuFillTableWithTestData;

    QMenu *mnuLibrary;
    QAction *mnuMyVBCodeLibrary, *mnuVBCodeLibrary, *mnuWin32API;

    QMenu *mnuReference;
    QAction *mnuSearchGoogle, *mnuSearchMSDN, *mnuSearchKnowledgeBase, *mnuSQLSyntax;

    QMenu *mnuSupport;
    QAction *mnuCheckForUpdates, *mnuQuickTips, *mnuDatabaseDesignRequirements, *mnuDiagnoseErrors,
        *mnuHomePage, *mnuSupportPage, *mnuContactUs, *mnuTellAFriend, *mnuAboutDorvane;

    QMenu *mnuExtras;
    QAction *mnuPasswordVault, *mnuOrvella;

    // Maker-internal; only "Trap Errors" is used, and the whole menu is hidden for users.
    QMenu *mnuAdmin;
    QAction *mnuTrapErrors;

    // Items whose feature is not in this build: shown, but disabled and left alone by
    // EnableButtons.
    QList<QAction *> notYetAvailable;
};

MainMenus BuildMainMenus(QMenuBar *bar);

} // namespace dv

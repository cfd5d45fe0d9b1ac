/*
 * Builds the main window, then runs its start-up and closing work. The constructor builds the
 * menus first, then the layout. The sources controller comes next, because it needs the lists,
 * grid and SQL box. Last comes a WorkbenchController, which is handed the controls, the menu items
 * and m_sources. Form_Load takes a store read that may already be running, shows the window and
 * applies each part of the read under RunTrapped, so each failure is reported once. Closing the
 * start-up connection and the update check wait for finishStartup, one second later. Form_Unload
 * runs only once: it saves the window's place and counts the run's queries, but only when the
 * store opened at start-up.
 */
#include "apps/dorvane/frmMain.h"

#include "main/service/ErrorTrap.h"
#include "main/service/Messages.h"
#include "main/store/InternalDb.h"
#include "main/store/RunState.h"
#include "apps/dorvane/FeatureMenus.h"
#include "apps/dorvane/Lifecycle.h"
#include "apps/dorvane/WindowRestore.h"
#include "platform/widgets/SpinButton.h"
#include "main/workbench/ui/WorkbenchController.h"
#include "apps/dorvane/frmEditSetup.h"
#include "platform/widgets/CenterForm.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"

#include "main/sources/ui/Sources.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QSplitter>
#include <QTimer>

#include <exception>
#include <future>

namespace dv {

using widgets::twipsToPixels;

QString GetAppTitleForfrmMainCaption()
{
    // An empty application version gives the bare name, so the caption never ends in a space.
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("Dorvane") : QStringLiteral("Dorvane ") + version;
}

frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(GetAppTitleForfrmMainCaption());
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // Menus are built first because wireMenus, the workbench view and switchedMenuItems all read
    // the actions held in m_menus.
    m_menus = BuildMainMenus(menuBar());
    buildLayout();
    // Must follow buildLayout, whose lists, grid and SQL box it is given, and must precede the
    // workbench, which receives m_sources.get().
    buildSourcesController();
    wireMenus();
    m_features = new FeatureMenus(*this);
    wireControls();
    const MainMenus &m = m_menus;
    // The workbench gets pointers to every control and menu item it drives, plus callbacks for
    // font changes, so the Arial/Courier and size ticks stay in step with txtSQL's font.
    m_workbench = std::make_unique<WorkbenchController>(WorkbenchView{
        .window = this, .txtSQL = txtSQL,
        .lstDataSources = lstDataSources, .lstTables = lstTables, .lstFields = lstFields,
        .lstCommands = lstCommands, .lstConnectors = lstConnectors, .lstOperators = lstOperators,
        .MSFlexGrid1 = MSFlexGrid1, .lblTimeDiff = lblTimeDiff, .lblQueryNumber = lblQueryNumber,
        .lblRowCount = lblRowCount,
        .cmdExecuteSQL = cmdExecuteSQL, .cmdStop = cmdStop, .cmdListRecords = cmdListRecords,
        .cmdListDesc = cmdListDesc, .cmdCount = cmdCount, .cmdGetCount = cmdGetCount,
        .cmdGetCountDesc = cmdGetCountDesc, .cmdNew = cmdNew, .cmdCopyNew = cmdCopyNew, .cmdClear = cmdClear,
        .cmdCopySQLToVBCode = cmdCopySQLToVBCode, .cmdCopy = cmdCopy, .cmdView = cmdView,
        .SpinButton1 = SpinButton1, .Slider1 = Slider1,
        .workbenchMenus = {m.mnuListRecords, m.mnuLast100Records, m.mnuSelectAllFields, m.mnuCountSQL,
                           m.mnuCountBySQL, m.mnuCountByDescSQL, m.mnuCopyTable, m.mnuDropColumn, m.mnuExtractSQL,
                           m.mnuAddColumn, m.mnuCopyTables, m.mnuMultiTableJoin, m.mnuSaveQueries,
                           m.mnuLoadQueries, m.mnuUndo, m.mnuCopySQLToVBCode, m.mnuPasteFromVBCode,
                           m.mnuCopyGrid, m.mnuCopyGridToText, m.mnuPrint, m.mnuOrientationAutomatic,
                           m.mnuOrientationPortrait, m.mnuOrientationLandscape, m.mnuPrintOneLinePerGridRow,
                           m.mnuPrintMultipleLinesPerGridRow, m.mnuPrintSpaceBetweenRows, m.mnuExportCsv,
                           m.mnuCopyWithHeadings, m.mnuSortByColumn},
        .sourcesController = m_sources.get(),
        .SetFontName = [this](const QString &name) { SetFontName(name); },
        .SetFontSize = [this](int points) { SetFontSize(points); }});
    // The button, Ctrl+E and the Execute SQL menu item all reach the workbench through this
    // handler, by way of ExecuteSQL.
    executeSqlHandler = [this] { m_workbench->executeSql(); };
}

frmMain::~frmMain()
{
    // The workbench waits for its workers before the controls it reports to go.
    m_workbench.reset();
}

void frmMain::Form_Load()
{
    // Starts the store read here when no caller started it earlier, then runs the same start-up as
    // the overload.
    Form_Load(StartReadingStore());
}

void frmMain::Form_Load(std::future<StartupRead> reading)
{
    // The wait cursor covers the whole start-up and is restored just before the timer starts.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Items that are never offered.
    for (QAction *a : {m_menus.mnuViewEditFormDesign, m_menus.mnuGenerateVBForms, m_menus.mnuRunApplication,
                       m_menus.mnuASPEditForm, m_menus.mnuRunASPApp, m_menus.mnuASPViewRecords})
        a->setVisible(false);

    // 1024 x 768 pixels, or the whole available screen when it is smaller.
    const QRect avail = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // With no screen the fallback is 1024 x 768. For example, an available area of 1280 x 1024
    // gives 1024 x 768, while one of 1000 x 700 gives 984 x 660.
    resize(std::min(1024, avail.width() - 16), std::min(768, avail.height() - 40));
    widgets::CenterForm(this);
    // Where the user left it last time, kept on a screen that still exists.
    const RememberedWindow remembered = ReadWindowMemory();
    // Restored after centring, so a remembered place wins over the centred one. Panes are restored
    // only at the end, after any stored list widths have been applied.
    RestorePlace(*this, remembered);
    // Buttons and the switched menus stay off until the sources controller calls back through
    // enableButtons.
    DisableButtons();

    fraDownloadingNewVersion->hide();

    // Error trapping starts on, with the menu tick set to match. The toggled handler keeps
    // runState in step with later changes.
    runState().gErrorTrapOn = true;
    m_menus.mnuTrapErrors->setChecked(true);
    m_menus.mnuAdmin->menuAction()->setVisible(false);
    for (QAction *a : {m_menus.mnuToolsSeparator, m_menus.mnuConvertVBSourceCode, m_menus.mnuImportVBSourceCode,
                       m_menus.mnuFillTableWithTestData})
        a->setVisible(false);

    setWindowTitle(GetAppTitleForfrmMainCaption());
    fillVocabularies();

    // The window is shown before the download frame is centred and the grid is prepared. Both use
    // the central widget's real size, which exists only once the layout has been activated.
    show();
    centralWidget()->layout()->activate();
    fraDownloadingNewVersion->move((centralWidget()->width() - fraDownloadingNewVersion->width()) / 2,
                                   (centralWidget()->height() - fraDownloadingNewVersion->height()) / 2);
    prepareGrid();

    // A store that cannot be opened, or has a damaged page, is reported once: the list then shows
    // the DSNs alone, and neither the Setup row nor the counters are touched, so no second box
    // repeats the failure. The window paints once, with its list filled.
    StartupRead read = reading.get();
    // get() blocks until the read is done. RunTrapped returns false when it reports the rethrown
    // failure, and that marks the store unusable, so Form_Unload skips the closing count.
    m_storeUsable = RunTrapped([&] {
        if (read.storeFailure) std::rethrow_exception(read.storeFailure);
    });
    m_startupStore = std::move(read.store);
    // Trapped apart from the store failure, so the DSN list is still shown from the registry when
    // only the store failed. A registry failure leaves the list unfilled.
    RunTrapped([&] {
        if (read.registryFailure) std::rethrow_exception(read.registryFailure);
        m_sources->showDatasourceRegistry(read.registry);
    });
    // The Case menu's tick at this point decides whether the freshly listed names are re-cased.
    if (m_menus.mnuUpperCase->isChecked())
        convertListCase(true);
    else if (m_menus.mnuLowerCase->isChecked())
        convertListCase(false);

    txtSQL->clear();
    // Query numbering restarts at 1 on each run.
    runState().queryNumber = 1;
    runState().highestQueryNumber = 1;
    lblQueryNumber->setText(QStringLiteral("1"));
    txtQueryTimeOut->setText(QStringLiteral("60"));

    // Re-applies the current family through SetFontName so the font ticks and the enabled sizes
    // match. Any family other than Arial counts as Courier.
    SetFontName(txtSQL->font().family() == QLatin1String("Arial") ? QStringLiteral("Arial") : QStringLiteral("Courier"));

    // Settings are applied only when the read handed over a connection.
    if (m_startupStore)
        applyStartupSettings(read);
    RestorePanes(*this, remembered);
    QGuiApplication::restoreOverrideCursor();
    // finishStartup runs when this single-shot timer fires, one second later.
    tmrAutoStartAfterOneSecond->start();
}

void frmMain::applyStartupSettings(const StartupRead &read)
{
    // A failed Setup read is reported once and leaves the default options, list widths and update
    // check as they are.
    if (!RunTrapped([&] {
            if (read.setupFailure) std::rethrow_exception(read.setupFailure);
        }))
        return;
    const StartupSettings &settings = read.settings;
    // A store without a Setup row gets a message and keeps the defaults. The list widths and the
    // update check are left alone too.
    if (!settings.setupFound) {
        MsgBox(QString::fromLatin1(kSetupMissingMessage));
        return;
    }
    runState().DisplaySystemTables = settings.displaySystemTables;
    m_options = settings.generatorOptions;
    applyStoredListWidths(settings.dbListboxWidth, settings.tableListboxWidth, settings.fieldListboxWidth);
    // Whether this run is due an update check is decided from the run count. The check itself
    // waits for finishStartup.
    m_updateCheckDue = IsUpdateCheckRun(settings.numberOfTimesRan);
}

// A second after the load, once the window is on the screen.
void frmMain::finishStartup()
{
    // Closed here, a second after load, and also in Form_Unload, for when the window closes before
    // the timer fires.
    CloseInternalDb(m_startupStore);
    if (m_updateCheckDue) {
        // Cleared first, so a second call cannot start another check.
        m_updateCheckDue = false;
        m_features->checkForUpdates(false);
    }
}

void frmMain::applyStoredListWidths(const QString &db, const QString &table, const QString &field)
{
    // The lists' button rows may just have gone onto more lines: settle the layout first, so the
    // widths are shared out of the room the lists really have.
    centralWidget()->layout()->activate();
    // Only the three-pane list splitter is handled; any other count leaves the sizes untouched.
    QList<int> sizes = splLists->sizes();
    if (sizes.size() != 3)
        return;
    const int total = sizes[0] + sizes[1] + sizes[2];
    const QString stored[3] = {db, table, field};
    int absorber = -1;   // a list without a stored width takes up what the others leave
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
        // A negative result means there is no usable stored width for that list.
        const int twips = StoredListWidthTwips(stored[i]);
        if (twips >= 0) {
            // Each stored width is floored at the minimum pane width.
            sizes[i] = std::max(twipsToPixels(twips), twipsToPixels(kMinimumPaneTwips));
            changed = true;
        } else if (absorber < 0) {
            absorber = i;
        }
    }
    if (!changed)
        return;
    if (absorber >= 0) {
        // Example: panes of 160, 240 and 250 (650 in total), with stored widths of 300 for tables
        // and 200 for fields. Then others = 500, so data sources get 150, unless that is below the
        // minimum. With no absorber, setSizes shares any gap by the sizes' weights.
        const int others = sizes[0] + sizes[1] + sizes[2] - sizes[absorber];
        sizes[absorber] = std::max(total - others, twipsToPixels(kMinimumPaneTwips));
    }
    splLists->setSizes(sizes);
}

void frmMain::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

void frmMain::Form_Unload()
{
    // closeEvent calls this, and the guard keeps a repeated close from saving or counting twice.
    if (m_closingDone)
        return;
    m_closingDone = true;
    // The window's place is saved even when the store is unusable.
    SaveWindowMemory(CaptureWindow(*this));
    if (setupDialog)
        setupDialog->close();
    CloseInternalDb(m_startupStore);
    // A store that failed at start-up was already reported, so skipping the count avoids a second
    // error box at exit.
    if (!m_storeUsable)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // A fresh connection is opened for the closing count, because the start-up one was closed just
    // above.
    RunTrapped([] {
        auto db = OpenInternalDb();
        CountClosing(*db, runState().queriesExecutedThisRun, QDateTime::currentDateTime());
        CloseInternalDb(db);
    });
    QGuiApplication::restoreOverrideCursor();
}

QList<QWidget *> frmMain::switchedControls() const
{
    // cmdGetTables and lstDataSources are not in this list, so a data source can be picked while
    // the rest is switched off.
    return {cmdExecuteSQL, cmdStop,     cmdNew,  cmdCopyNew, cmdClear,      cmdGetFields,  cmdGetCount,
            cmdGetCountDesc, cmdListRecords, cmdCopySQLToVBCode, cmdView, cmdCopy, cmdCount, lstTables,
            lstFields,     lstCommands, lstConnectors, lstOperators, SpinButton1};
}

QList<QAction *> frmMain::switchedMenuItems() const
{
    const MainMenus &m = m_menus;
    // Whole menus are switched through their menuAction, which greys the menu-bar entry itself.
    return {m.mnuTableFilters, m.mnuSaveQueries, m.mnuLoadQueries, m.mnuPrint,
            m.mnuPrintingPreferences->menuAction(), m.mnuEdit->menuAction(), m.mnuPreferences->menuAction(),
            m.mnuDatabase->menuAction(), m.mnuSQL->menuAction(), m.mnuVB->menuAction(), m.mnuASP->menuAction(),
            m.mnuHTML->menuAction()};
}

void frmMain::EnableButtons()
{
    for (QWidget *w : switchedControls())
        w->setEnabled(true);
    // Enabling skips any item in notYetAvailable, so those items stay greyed. Disabling greys all
    // of them.
    for (QAction *a : switchedMenuItems())
        a->setEnabled(!m_menus.notYetAvailable.contains(a));
}

void frmMain::DisableButtons()
{
    for (QWidget *w : switchedControls())
        w->setEnabled(false);
    for (QAction *a : switchedMenuItems())
        a->setEnabled(false);
}

void frmMain::SetFontName(const QString &name)
{
    QFont f = txtSQL->font();
    f.setFamily(name);
    // The style hint lets Qt fall back to a monospace or sans-serif face when the named family is
    // absent.
    f.setStyleHint(name == QLatin1String("Courier") ? QFont::TypeWriter : QFont::SansSerif);
    txtSQL->setFont(f);
    const bool arial = name == QLatin1String("Arial");
    m_menus.mnuFontArial->setChecked(arial);
    // Any name other than Arial ticks Courier.
    m_menus.mnuFontCourier->setChecked(!arial);
    // Size item i stands for 8 + i points and is enabled only when FontSizeOffered allows that
    // size for this family.
    for (int i = 0; i < m_menus.mnuFontSizes.size(); ++i)
        m_menus.mnuFontSizes[i]->setEnabled(FontSizeOffered(name, 8 + i));
}

void frmMain::SetFontSize(int points)
{
    QFont f = txtSQL->font();
    f.setPointSize(points);
    txtSQL->setFont(f);
    // Only the item equal to points is ticked; a size outside the items' range ticks none.
    for (int i = 0; i < m_menus.mnuFontSizes.size(); ++i)
        m_menus.mnuFontSizes[i]->setChecked(8 + i == points);
}

void frmMain::ExecuteSQL()
{
    // Does nothing while no handler is set.
    if (executeSqlHandler)
        executeSqlHandler();
}

void frmMain::getTables()
{
    m_sources->getTables();
}

void frmMain::getFields()
{
    m_sources->getFields();
}

GeneratorOptions frmMain::generatorOptions() const
{
    GeneratorOptions options = m_options;
    // The stored options are copied and the current Case menu choice is laid over them, so each
    // call reflects the latest case.
    options.letterCase = runState().casePreference;
    return options;
}

void frmMain::applySavedSetup(const SetupDialogValues &values)
{
    m_options.createVBAboutBox = values.createVBAboutBox;
    // Texts are trimmed before they reach the generator options.
    m_options.licensedToName = values.licensedToName.trimmed();
    m_options.copyrightNotice = values.copyrightNotice.trimmed();
    m_options.homePage = values.homePage.trimmed();
}

void frmMain::applyCase(int preference)
{
    // The int is cast straight back to CasePreference. The callers in wireMenus pass the enum's
    // own values.
    const auto pref = static_cast<CasePreference>(preference);
    m_menus.mnuNormalCase->setChecked(pref == CasePreference::Normal);
    m_menus.mnuUpperCase->setChecked(pref == CasePreference::Upper);
    m_menus.mnuLowerCase->setChecked(pref == CasePreference::Lower);
    runState().casePreference = pref;
    // Normal changes only the ticks and the run state; names already re-cased keep their case.
    if (pref == CasePreference::Upper || pref == CasePreference::Lower)
        convertListCase(pref == CasePreference::Upper);
}

void frmMain::convertListCase(bool upper)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const CasePreference pref = upper ? CasePreference::Upper : CasePreference::Lower;
    // Data source names are only shown; tables and fields are re-cased only where the kind (and
    // its server) still reads the re-cased name as the same object.
    for (int i = 0; i < lstDataSources->count(); ++i) {
        QListWidgetItem *it = lstDataSources->item(i);
        it->setText(ApplyCase(it->text(), pref));
    }
    // With no current source, kind falls back to Other and table case counts as significant.
    const std::optional<CurrentSource> &source = m_sources->currentSource();
    const DbKind kind = source ? source->kind : DbKind::Other;
    const bool tableCaseIgnored = source && source->tableCaseIgnored;
    // Tables and fields are walked with their role, so RecasedListedName can treat columns apart
    // from tables.
    for (auto [list, role] : {std::pair{lstTables, NameRole::Table}, std::pair{lstFields, NameRole::Column}})
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *it = list->item(i);
            it->setText(RecasedListedName(it->text(), kind, role, pref, tableCaseIgnored));
        }
    QGuiApplication::restoreOverrideCursor();
}

void frmMain::showGridPopup(const QPoint &globalPos)
{
    // The grid's pop-up offers only the grid items of the Edit menu.
    const QList<QAction *> hidden{m_menus.mnuCopySQLToVBCode, m_menus.mnuPasteFromVBCode, m_menus.mnuUndo};
    for (QAction *a : hidden)
        a->setVisible(false);
    // The connection lives in a shared pointer that the lambda also holds, so the handler can
    // disconnect itself after one run. The items reappear whenever the pop-up closes.
    auto restore = std::make_shared<QMetaObject::Connection>();
    *restore = connect(m_menus.mnuEdit, &QMenu::aboutToHide, this, [hidden, restore] {
        for (QAction *a : hidden)
            a->setVisible(true);
        QObject::disconnect(*restore);
    });
    // popup returns at once; the hidden items come back only when the menu hides.
    m_menus.mnuEdit->popup(globalPos);
}

void frmMain::showSetupDialog()
{
    if (setupDialog && setupDialog->isVisible()) {
        // Already open: bring it forward without rereading what the user is editing.
        setupDialog->raise();
        setupDialog->activateWindow();
        return;
    }
    if (!setupDialog) {
        // Made on demand with WA_DeleteOnClose, so closing deletes it and the QPointer turns null.
        // The next call then builds a fresh dialog.
        setupDialog = new frmEditSetup(this);
        setupDialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(setupDialog, &frmEditSetup::saved, this, &frmMain::applySavedSetup);
    }
    // A failed load has already shown its error, so closing then deletes the dialog unshown.
    if (setupDialog->Form_Load())
        setupDialog->show();
    else
        setupDialog->close();
}

} // namespace dv

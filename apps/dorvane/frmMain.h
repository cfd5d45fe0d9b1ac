// The main window: data sources, tables and fields, the SQL vocabulary, the SQL box and the
// result grid, and the menu every feature is reached from. Its load is the program's start-up
// and its close the program's closing work; the rules of both live in Lifecycle.
#pragma once

#include "main/store/GeneratorOptions.h"
#include "apps/dorvane/MainMenus.h"
#include "apps/dorvane/SetupData.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <future>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSplitter;
class QTimer;

namespace dv {
namespace widgets {
class FlexGrid;
}
class InternalDb;
struct StartupRead;
class SpinButton;
class SourcesController;
class FeatureMenus;
class frmEditSetup;
class WorkbenchController;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The start-up sequence. Separate from the constructor so callers can install hooks first.
    // The store's read (StartReadingStore) may have been started before the window was built;
    // without it, the read starts here.
    void Form_Load();
    void Form_Load(std::future<StartupRead> reading);

    void EnableButtons();
    void DisableButtons();
    void SetFontName(const QString &name);
    void SetFontSize(int points);
    // Execute SQL, as cmdExecuteSQL and Ctrl+E run it.
    void ExecuteSQL();

    // Filled by the query-execution feature; empty until then.
    std::function<void()> executeSqlHandler;

    const MainMenus &menus() const { return m_menus; }
    // The generator options of the run, read once from the settings at start-up (and after the
    // Setup dialog saved), with the letter case of the Case menu. Features take them by value.
    GeneratorOptions generatorOptions() const;
    SourcesController *sources() const { return m_sources.get(); }
    // The items leading to the feature windows and functions (update check among them).
    FeatureMenus *features() const { return m_features; }
    WorkbenchController *workbench() const { return m_workbench.get(); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // What EnableButtons and DisableButtons switch together.
    QList<QWidget *> switchedControls() const;
    QList<QAction *> switchedMenuItems() const;
    void buildLayout();
    QWidget *buildListArea();
    QWidget *buildCommandRow();
    void buildSourcesController();
    void wireMenus();
    void wireControls();
    void fillVocabularies();
    void prepareGrid();
    void applyCase(int preference);
    void convertListCase(bool upper);
    void applyStartupSettings(const StartupRead &read);
    void finishStartup();
    void applyStoredListWidths(const QString &db, const QString &table, const QString &field);
    void Form_Unload();
    void showGridPopup(const QPoint &globalPos);
    void showSetupDialog();
    void getTables();
    void getFields();
    void applySavedSetup(const SetupDialogValues &values);

    MainMenus m_menus{};
    GeneratorOptions m_options;
    std::unique_ptr<SourcesController> m_sources;
    FeatureMenus *m_features = nullptr;   // child of the window
    std::unique_ptr<WorkbenchController> m_workbench;
    bool m_closingDone = false;
    bool m_storeUsable = true;   // false when the store could not be opened at start-up
    // Start-up reads the store through one connection; closing it writes the store's journal
    // back to disk, which is left until the window has shown (finishStartup), as is the
    // update check.
    std::unique_ptr<InternalDb> m_startupStore;
    bool m_updateCheckDue = false;

public:
    // Controls, named as the rest of the program knows them.
    QPushButton *cmdGetTables = nullptr, *cmdGetFields = nullptr, *cmdListRecords = nullptr,
                *cmdListDesc = nullptr, *cmdCount = nullptr, *cmdGetCount = nullptr,
                *cmdGetCountDesc = nullptr, *cmdExecuteSQL = nullptr, *cmdStop = nullptr, *cmdNew = nullptr,
                *cmdCopyNew = nullptr, *cmdClear = nullptr, *cmdCopySQLToVBCode = nullptr, *cmdCopy = nullptr,
                *cmdView = nullptr;
    QListWidget *lstDataSources = nullptr, *lstTables = nullptr, *lstFields = nullptr, *lstCommands = nullptr,
                *lstConnectors = nullptr, *lstOperators = nullptr;
    QLineEdit *txtQueryTimeOut = nullptr;
    QLabel *lblTime = nullptr, *lblTimeDiff = nullptr, *lblQuery = nullptr, *lblQueryNumber = nullptr,
           *lblFontSize = nullptr, *lblMessage = nullptr;
    QLabel *lblRowCount = nullptr;   // the status line: rows shown, and whether the result has more
    QSlider *Slider1 = nullptr;
    SpinButton *SpinButton1 = nullptr;
    QPlainTextEdit *txtSQL = nullptr;
    widgets::FlexGrid *MSFlexGrid1 = nullptr;
    QSplitter *splLists = nullptr;     // its two handles are cmdListBoxSizer(0) and (1)
    QSplitter *splSQLGrid = nullptr;   // its handle is lblGridSizer
    QFrame *fraDownloadingNewVersion = nullptr;
    QTimer *tmrAutoStartAfterOneSecond = nullptr, *tmrWait = nullptr;
    // Cleared by Qt when the dialog is deleted, also while frmMain itself is being destroyed.
    QPointer<frmEditSetup> setupDialog;
};

// Caption of the main window: the program's name and version.
QString GetAppTitleForfrmMainCaption();

} // namespace dv

// The main window's SQL workbench: composing by clicks, Execute SQL on a worker with a real
// Stop, the numbered history and saved sets, the clipboard conversions, the view window and
// printing. The rules live in main/workbench; this class only moves values between them and
// the window's controls.
#pragma once

#include "main/workbench/CannedStatements.h"
#include "main/workbench/Composer.h"
#include "main/workbench/CsvExport.h"
#include "main/workbench/GridSort.h"
#include "main/workbench/GridPrinter.h"
#include "main/workbench/QueryHistory.h"
#include "main/workbench/SqlRunner.h"

#include "platform/print/PrintSurface.h"

#include <QObject>
#include <QString>
#include <QHash>
#include <functional>
#include <optional>
#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QSlider;

namespace dv {

namespace widgets { class FlexGrid; }
class CsvExportRun;
class SqlCompleter;
class SourcesController;
class SpinButton;

// The menu items of the workbench's own commands.
struct WorkbenchMenus {
    QAction *mnuListRecords, *mnuLast100Records, *mnuSelectAllFields, *mnuCountSQL, *mnuCountBySQL,
        *mnuCountByDescSQL, *mnuCopyTable, *mnuDropColumn, *mnuExtractSQL, *mnuAddColumn, *mnuCopyTables,
        *mnuMultiTableJoin;
    QAction *mnuSaveQueries, *mnuLoadQueries, *mnuUndo, *mnuCopySQLToVBCode, *mnuPasteFromVBCode, *mnuCopyGrid,
        *mnuCopyGridToText, *mnuPrint;
    QAction *mnuOrientationAutomatic, *mnuOrientationPortrait, *mnuOrientationLandscape,
        *mnuPrintOneLinePerGridRow, *mnuPrintMultipleLinesPerGridRow, *mnuPrintSpaceBetweenRows;
    QAction *mnuExportCsv, *mnuCopyWithHeadings, *mnuSortByColumn;
};

// What the workbench drives of the window it lives in: the controls, its menu items, the
// data-source lists' controller and the window's font setters. The window fills it once; the
// controls are the window's and outlive the controller.
struct WorkbenchView {
    QWidget *window;   // parent of the workbench's dialogs
    QPlainTextEdit *txtSQL;
    QListWidget *lstDataSources, *lstTables, *lstFields, *lstCommands, *lstConnectors, *lstOperators;
    widgets::FlexGrid *MSFlexGrid1;
    QLabel *lblTimeDiff, *lblQueryNumber;
    QLabel *lblRowCount;   // the status line's count of rows shown
    QPushButton *cmdExecuteSQL, *cmdStop, *cmdListRecords, *cmdListDesc, *cmdCount, *cmdGetCount, *cmdGetCountDesc,
        *cmdNew, *cmdCopyNew, *cmdClear, *cmdCopySQLToVBCode, *cmdCopy, *cmdView;
    SpinButton *SpinButton1;
    QSlider *Slider1;
    WorkbenchMenus workbenchMenus;
    SourcesController *sourcesController;
    std::function<void(const QString &name)> SetFontName;
    std::function<void(int points)> SetFontSize;

    SourcesController *sources() const { return sourcesController; }
    const WorkbenchMenus &menus() const { return workbenchMenus; }
};

// What a grid on screen holds, as a value: headings, widths and the rows up to the last row
// with any text.
wb::GridContent GridContentOf(const widgets::FlexGrid &grid);

class WorkbenchController : public QObject {
    Q_OBJECT
public:
    // Owned by the window, which deletes it before its controls.
    explicit WorkbenchController(WorkbenchView view);
    ~WorkbenchController() override;

    // Execute SQL on the text of txtSQL and the current data source. `done` runs once the run
    // is over: true when the grid holds a result, false when nothing ran, it failed, it was an
    // action statement or it was stopped.
    void executeSql(std::function<void(bool gridFilled)> done = {});
    void stop();
    bool isExecuting() const { return m_runner.isRunning(); }
    wb::SqlRunner &runner() { return m_runner; }

    // Get Fields asks that the next click on lstTables only selects.
    void ignoreNextTableClick() { m_composer.ignoreNextTableClick = true; }

    // The history buttons.
    bool newQuery();
    void copyNew();
    void clear();
    void stepUp();
    void stepDown();
    const wb::QueryHistory &history() const { return m_history; }

    // What the Save and Load dialogs run. saveQueries returns true when the set was written
    // (the dialog closes); false after a message (the dialog stays open).
    bool saveQueries(const QString &description);
    bool loadQueries(const QString &description);

    // File > Print onto a prepared printer; "" or the message shown.
    // `columnsLeftOut`, when given, receives the headings of the columns that did not fit.
    QString printTo(QPrinter &printer, QStringList *columnsLeftOut = nullptr);
    wb::PrintPreferences printPreferences() const { return m_printPreferences; }
    // Where the Databases dialog's Print goes: a surface for one job, null when cancelled.
    // Default: the system printer (a PDF in Documents when none is set up).
    using PrintSurfaceFactory = std::function<std::unique_ptr<print::PrintSurface>(QWidget *parent, const QString &job)>;
    void setPrintSurfaceFactory(PrintSurfaceFactory factory) { m_printSurface = std::move(factory); }
    // The Databases dialog's Print: the simple grid print of `grid`.
    void printSimpleGrid(const widgets::FlexGrid &grid);

    // Export To CSV: the statement of the result shown runs again on a connection of its own and
    // every row goes to the file. Where the rows go is asked through the chooser (default: a file
    // dialog and the separator's choice); `done`, when given, hears how it ended.
    struct ExportTarget {
        QString path;
        QChar separator = u',';
    };
    using ExportChooser = std::function<std::optional<ExportTarget>(QWidget *parent)>;
    void setExportChooser(ExportChooser chooser) { m_exportChooser = std::move(chooser); }
    void exportCsv(std::function<void(const wb::CsvExportResult &)> done = {});
    bool isExporting() const;
    CsvExportRun *exportRun() const { return m_exportRun.get(); }
    // The statement whose result the grid shows ("" when none).
    const QString &resultStatement() const { return m_resultStatement; }

    // Sorting the shown rows by a column: a second time on the same column reverses it.
    void sortByColumn(int column);
    const wb::GridSortState &sortState() const { return m_sort; }
    // Copy With Headings: the selected cells under their headings, tab-separated.
    void copyWithHeadings();
    SqlCompleter *completer() const { return m_completer; }

    // The grid as a value, and a value shown in the grid.
    wb::GridContent gridContent() const;
    void showGrid(const wb::GridContent &grid);
    void clearGrid();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void wire();
    void wireMenus();
    void listPressed(QListWidget *list, Qt::MouseButton button, const QPoint &pos);
    // A click on a word, a table or a field: the composer puts it into the SQL text.
    bool compose(QListWidget *list, const QListWidgetItem *item);
    wb::EditorState editorState() const;
    void applyEditor(const wb::EditorState &editor);
    void finished(const wb::ExecutionResult &result);
    void runOver(bool gridFilled);
    void restoreButtons();
    void canned(wb::CannedKind kind);
    QString addColumnText(const QString &table);
    QString copyTablesText(DbKind dbKind);
    QString multiTableJoinedText(const QString &table);
    QStringList listedTables() const;
    QString displayedSourceName() const;
    QString cannedText(wb::CannedKind kind, DbKind dbKind, const QString &table, const QString &field);
    void saveCurrent();
    void showEntry(int number);
    void showNumber();
    void copySqlToVb();
    void pasteFromVb();
    void copyGrid(bool aligned);
    void showView();
    void print();
    void showSaveDialog();
    void showLoadDialog();
    void setFontFromSlider(int position);

    void showRowCount(const QString &text);
    void forgetResult();
    QString textToRun() const;
    QStringList completionTables() const;
    QStringList completionColumns(const QString &table);

    const WorkbenchView w;
    wb::SqlRunner m_runner;
    wb::ComposerState m_composer;
    wb::QueryHistory m_history;
    wb::PrintPreferences m_printPreferences;
    QString m_statement;    // the statement of the run in progress
    QString m_kind;         // the database kind of that run, by name (for the diagnosis mail)
    bool m_busyCursor = false;
    std::function<void(bool)> m_afterRun;   // the caller's continuation of the run in progress
    PrintSurfaceFactory m_printSurface;
    QString m_resultStatement;   // the statement of the result shown, for Export To CSV
    wb::GridSortState m_sort;
    ExportChooser m_exportChooser;
    std::unique_ptr<CsvExportRun> m_exportRun;
    SqlCompleter *m_completer = nullptr;
    QString m_columnsSource;                   // whose columns the cache holds
    QHash<QString, QStringList> m_columnCache; // table as listed -> its columns as SQL names them
};

} // namespace dv

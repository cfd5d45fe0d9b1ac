/*
 * Ties the workbench window's widgets to the query workflow: composing SQL from the word lists,
 * canned statements, running SQL, the result grid, a numbered history, saved query sets, VB
 * conversions, CSV export, completion and printing. A run starts in executeSql, which normalises
 * the text, asks for confirmations, opens the connection and hands it to m_runner. The runner's
 * finished or stopped signal comes back to finished() or the stopped handler, which restore the
 * buttons and pass the continuation held in m_afterRun whether the grid was filled; std::exchange
 * lets that continuation be called at most once. While m_runner runs, canned statements and
 * sorting do nothing. The grid, history entries and printing all exchange wb::GridContent with
 * MSFlexGrid1.
 */
#include "main/workbench/ui/WorkbenchController.h"

#include "main/codegen/ui/FormFieldWindows.h"
#include "main/service/Diagnosis.h"
#include "main/service/ErrorTrap.h"
#include "main/store/ErrorReport.h"
#include "main/store/Module1.h"
#include "main/store/RunState.h"
#include "main/sources/ui/Sources.h"
#include "main/sources/ui/SourcesUi.h"
#include "platform/widgets/SpinButton.h"
#include "main/workbench/ui/WorkbenchDialogs.h"
#include "main/workbench/ExecuteRules.h"
#include "main/codegen/routines/MultiTableJoin.h"
#include "main/workbench/ui/ResultGridView.h"
#include "main/workbench/ui/CsvExportRun.h"
#include "main/workbench/ui/SqlCompleter.h"
#include "main/workbench/ResultStatus.h"
#include "main/sources/DatabaseKind.h"
#include "main/workbench/SavedQueries.h"
#include "main/workbench/SqlVbConversion.h"
#include "platform/print/QtPrintSurface.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ListTexts.h"

#include "platform/widgets/KeyActivation.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QProgressDialog>
#include <QTableView>
#include <QGuiApplication>
#include <QDir>
#include <QStandardPaths>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSlider>
#include <QTextCursor>

namespace dv {

namespace {

// Line break passed to the composer, matching the LF line ends the box holds.
const QString kLf = QStringLiteral("\n");


} // namespace

WorkbenchController::WorkbenchController(WorkbenchView view) : w(std::move(view))
{
    // Registering the type lets ExecutionResult travel through queued signal connections.
    qRegisterMetaType<wb::ExecutionResult>();
    // The highlighter is parented to the box, which owns it, so no pointer to it is kept.
    new SqlHighlighter(w.txtSQL->document(), w.txtSQL);
    m_completer = new SqlCompleter(
        w.txtSQL, [this] { return completionTables(); }, [this](const QString &t) { return completionColumns(t); });
    // An empty text hides the row count label until a result is shown.
    showRowCount(QString());
    // A status label is heard by the text it shows (the elapsed time), so it gets no fixed name.
    w.lblTimeDiff->setAccessibleDescription(QStringLiteral("Elapsed time of the last execution"));
    // Room for a whole "HH:MM:SS" in a crowded button row.
    w.lblTimeDiff->setMinimumWidth(w.lblTimeDiff->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 4);
    wire();
    wireMenus();
    // The default print surface factory, used later by printSimpleGrid.
    m_printSurface = codegen::ui::WithDefaults({}).printSurface;
    // Get Fields on Oracle reads the dictionary through Execute SQL.
    // The text is in txtSQL already, where Execute SQL takes it from.
    w.sources()->setExecuteSql(
        [this](const QString &, MainWidgets::ExecuteDone done) { executeSql(std::move(done)); });
    // Sources prints its grids through this controller's simple grid printing; other widgets are
    // ignored.
    sourcesUi().printGrid = [this](QWidget *grid) {
        if (auto *g = qobject_cast<widgets::FlexGrid *>(grid)) printSimpleGrid(*g);
    };
}

WorkbenchController::~WorkbenchController()
{
    // The export is destroyed first, so its worker is stopped and joined while the controller is
    // still whole.
    m_exportRun.reset();
    // Both hooks are cleared so that Sources never calls into a destroyed controller.
    sourcesUi().printGrid = nullptr;
    w.sources()->setExecuteSql(nullptr);
}

void WorkbenchController::wire()
{
    connect(&m_runner, &wb::SqlRunner::finished, this, &WorkbenchController::finished);
    // A stopped run leaves an empty grid and tells the continuation that no grid was filled.
    connect(&m_runner, &wb::SqlRunner::stopped, this, [this] {
        clearGrid();
        restoreButtons();
        runOver(false);
    });
    connect(w.cmdStop, &QPushButton::clicked, this, &WorkbenchController::stop);
    // Mouse presses reach a list's viewport rather than the list, so the filter goes on the
    // viewports.
    for (QListWidget *list : {w.lstCommands, w.lstConnectors, w.lstOperators, w.lstTables, w.lstFields})
        list->viewport()->installEventFilter(this);
    // From the keyboard: Enter or Space on a word or a field, and Space on a table, compose as a
    // click does (Enter on a table lists its fields: the main window's key). The focus stays in
    // the list, so several words can be taken in a row.
    for (QListWidget *list : {w.lstCommands, w.lstConnectors, w.lstOperators, w.lstFields})
        widgets::ActOnKeys(list, widgets::ActivationKeys::EnterAndSpace,
                           [this, list] { compose(list, list->currentItem()); });
    // On the table list only Space composes; Enter is left to the main window.
    widgets::ActOnKeys(w.lstTables, widgets::ActivationKeys::Space,
                       [this] { compose(w.lstTables, w.lstTables->currentItem()); });

    connect(w.cmdListRecords, &QPushButton::clicked, this, [this] { canned(wb::CannedKind::List); });
    connect(w.cmdListDesc, &QPushButton::clicked, this, [this] { canned(wb::CannedKind::ListDesc); });
    connect(w.cmdCount, &QPushButton::clicked, this, [this] { canned(wb::CannedKind::Count); });
    connect(w.cmdGetCount, &QPushButton::clicked, this, [this] { canned(wb::CannedKind::CountBy); });
    connect(w.cmdGetCountDesc, &QPushButton::clicked, this, [this] { canned(wb::CannedKind::CountByDesc); });

    connect(w.cmdNew, &QPushButton::clicked, this, &WorkbenchController::newQuery);
    connect(w.cmdCopyNew, &QPushButton::clicked, this, &WorkbenchController::copyNew);
    connect(w.cmdClear, &QPushButton::clicked, this, &WorkbenchController::clear);
    connect(w.SpinButton1, &SpinButton::spinUp, this, &WorkbenchController::stepUp);
    connect(w.SpinButton1, &SpinButton::spinDown, this, &WorkbenchController::stepDown);

    connect(w.cmdCopySQLToVBCode, &QPushButton::clicked, this, &WorkbenchController::copySqlToVb);
    // The clipboard gets CR LF line ends; the box itself keeps LF.
    connect(w.cmdCopy, &QPushButton::clicked, this, [this] {
        QGuiApplication::clipboard()->clear();
        QGuiApplication::clipboard()->setText(wb::ToCrLf(w.txtSQL->toPlainText()));
    });
    connect(w.cmdView, &QPushButton::clicked, this, &WorkbenchController::showView);
    connect(w.Slider1, &QSlider::valueChanged, this, &WorkbenchController::setFontFromSlider);

    // A click on a heading sorts the rows shown by that column; the arrow shows the direction.
    if (auto *view = w.MSFlexGrid1->findChild<QTableView *>()) {
        QHeaderView *header = view->horizontalHeader();
        header->setSectionsClickable(true);
        header->setSortIndicatorShown(false);
        connect(header, &QHeaderView::sectionClicked, this, &WorkbenchController::sortByColumn);
    }
}

void WorkbenchController::wireMenus()
{
    const WorkbenchMenus &m = w.menus();
    // Each menu item runs a canned statement of the kind paired with it, as the buttons do;
    // mnuLast100Records maps to ListDesc.
    const std::pair<QAction *, wb::CannedKind> cannedItems[] = {
        {m.mnuListRecords, wb::CannedKind::List},          {m.mnuLast100Records, wb::CannedKind::ListDesc},
        {m.mnuSelectAllFields, wb::CannedKind::SelectAllFields}, {m.mnuCountSQL, wb::CannedKind::Count},
        {m.mnuCountBySQL, wb::CannedKind::CountBy},        {m.mnuCountByDescSQL, wb::CannedKind::CountByDesc},
        {m.mnuCopyTable, wb::CannedKind::CopyTable},       {m.mnuDropColumn, wb::CannedKind::DropColumn},
        {m.mnuExtractSQL, wb::CannedKind::ExtractSql},
        {m.mnuAddColumn, wb::CannedKind::AddColumn},       {m.mnuCopyTables, wb::CannedKind::CopyTables},
        {m.mnuMultiTableJoin, wb::CannedKind::MultiTableJoin}};
    for (const auto &[action, kind] : cannedItems)
        connect(action, &QAction::triggered, this, [this, kind = kind] { canned(kind); });

    connect(m.mnuSaveQueries, &QAction::triggered, this, &WorkbenchController::showSaveDialog);
    connect(m.mnuLoadQueries, &QAction::triggered, this, &WorkbenchController::showLoadDialog);
    // Unlike a right-click in a list, which goes through UndoInsertion and places the caret, this
    // only replaces the text.
    connect(m.mnuUndo, &QAction::triggered, this, [this] {
        // The menu item restores the text only; the caret and focus stay where they are.
        w.txtSQL->setPlainText(wb::ToLf(m_composer.undoText));
    });
    connect(m.mnuCopySQLToVBCode, &QAction::triggered, this, &WorkbenchController::copySqlToVb);
    connect(m.mnuPasteFromVBCode, &QAction::triggered, this, &WorkbenchController::pasteFromVb);
    connect(m.mnuCopyGrid, &QAction::triggered, this, [this] { copyGrid(false); });
    connect(m.mnuCopyGridToText, &QAction::triggered, this, [this] { copyGrid(true); });
    connect(m.mnuPrint, &QAction::triggered, this, &WorkbenchController::print);
    connect(m.mnuExportCsv, &QAction::triggered, this, [this] { exportCsv(); });
    connect(m.mnuCopyWithHeadings, &QAction::triggered, this, &WorkbenchController::copyWithHeadings);
    connect(m.mnuSortByColumn, &QAction::triggered, this, [this] { sortByColumn(w.MSFlexGrid1->col()); });
    // Export stays disabled until a query has produced a result.
    m.mnuExportCsv->setEnabled(false);

    auto *orientation = new QActionGroup(this);
    for (QAction *a : {m.mnuOrientationAutomatic, m.mnuOrientationPortrait, m.mnuOrientationLandscape})
        orientation->addAction(a);
    connect(orientation, &QActionGroup::triggered, this, [this, m](QAction *a) {
        // Any action other than Portrait or Landscape in the group means Automatic.
        m_printPreferences.orientation = a == m.mnuOrientationPortrait    ? wb::OrientationMode::Portrait
                                         : a == m.mnuOrientationLandscape ? wb::OrientationMode::Landscape
                                                                          : wb::OrientationMode::Automatic;
    });
    auto *lines = new QActionGroup(this);
    lines->addAction(m.mnuPrintOneLinePerGridRow);
    lines->addAction(m.mnuPrintMultipleLinesPerGridRow);
    connect(lines, &QActionGroup::triggered, this,
            [this, m](QAction *a) { m_printPreferences.oneLinePerRow = a == m.mnuPrintOneLinePerGridRow; });
    connect(m.mnuPrintSpaceBetweenRows, &QAction::toggled, this,
            [this](bool on) { m_printPreferences.spaceBetweenRows = on; });
}

// --- Composer -------------------------------------------------------------------------------

bool WorkbenchController::eventFilter(QObject *watched, QEvent *event)
{
    // Only presses on the list viewports are handled, and the event is still passed on, so the
    // list selects the item as usual.
    if (event->type() == QEvent::MouseButtonPress) {
        for (QListWidget *list : {w.lstCommands, w.lstConnectors, w.lstOperators, w.lstTables, w.lstFields}) {
            if (list->viewport() == watched) {
                auto *me = static_cast<QMouseEvent *>(event);
                listPressed(list, me->button(), me->position().toPoint());
                break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void WorkbenchController::listPressed(QListWidget *list, Qt::MouseButton button, const QPoint &pos)
{
    // A right-click on any of the lists undoes the last insertion and returns the focus to the
    // box.
    if (button == Qt::RightButton) {
        wb::EditorState editor = editorState();
        wb::UndoInsertion(editor, m_composer);
        applyEditor(editor);
        w.txtSQL->setFocus();
        return;
    }
    if (button != Qt::LeftButton)
        return;
    const QListWidgetItem *item = list->itemAt(pos);
    // A press on empty space does nothing; the focus moves to the box only when composing changed
    // the text.
    if (item && compose(list, item))
        w.txtSQL->setFocus();
}

bool WorkbenchController::compose(QListWidget *list, const QListWidgetItem *item)
{
    // Any list not matched above is treated as the field list.
    const wb::ComposerList kind = list == w.lstCommands      ? wb::ComposerList::Commands
                                  : list == w.lstConnectors  ? wb::ComposerList::Connectors
                                  : list == w.lstOperators   ? wb::ComposerList::Operators
                                  : list == w.lstTables      ? wb::ComposerList::Tables
                                                             : wb::ComposerList::Fields;
    wb::EditorState editor = editorState();
    // ListClicked edits the editor state in place; false means the box is left untouched.
    if (!wb::ListClicked(kind, item->text(), editor, m_composer, kLf))
        return false;
    applyEditor(editor);
    return true;
}

wb::EditorState WorkbenchController::editorState() const
{
    const QTextCursor c = w.txtSQL->textCursor();
    wb::EditorState e;
    e.text = w.txtSQL->toPlainText();
    // The caret is the selection's start and the length is its size, so the composer can replace a
    // selection.
    e.caret = c.selectionStart();
    e.selectionLength = c.selectionEnd() - c.selectionStart();
    return e;
}

void WorkbenchController::applyEditor(const wb::EditorState &editor)
{
    // The whole text is set again, then the caret is clamped to it: a caret of 50 in a
    // 30-character text lands at 30.
    w.txtSQL->setPlainText(editor.text);
    QTextCursor c = w.txtSQL->textCursor();
    c.setPosition(std::clamp(editor.caret, 0, int(editor.text.size())));
    w.txtSQL->setTextCursor(c);
}

// --- Canned statements ----------------------------------------------------------------------

QStringList WorkbenchController::listedTables() const
{
    return widgets::ListTexts(w.lstTables);
}

QString WorkbenchController::cannedText(wb::CannedKind kind, DbKind dbKind, const QString &table,
                                        const QString &field)
{
    // The lookup fills out and returns false when Sources cannot describe the table; the kinds
    // that need it then give no text.
    auto columns = [&](ColumnDescription &out) { return w.sources()->getColumns(table, out); };
    ColumnDescription d;
    switch (kind) {
    case wb::CannedKind::List: return wb::ListSql(dbKind, table);
    case wb::CannedKind::ListDesc:
        if (!columns(d)) return {};
        // ListDesc orders by the first column; a table with no columns gives an empty name.
        return wb::ListDescSql(dbKind, table, d.columns.isEmpty() ? QString() : d.columns.first().name);
    case wb::CannedKind::Count: return wb::CountSql(table);
    case wb::CannedKind::CountBy: return wb::CountBySql(table, field);
    case wb::CannedKind::CountByDesc: return wb::CountByDescSql(dbKind, table, field);
    case wb::CannedKind::SelectAllFields: {
        if (!columns(d)) return {};
        QStringList names;
        for (const ColumnInfo &c : d.columns) names << c.name;
        return wb::SelectAllFieldsSql(dbKind, table, names, runState().casePreference);
    }
    case wb::CannedKind::CopyTable: return wb::CopyTableSql(table, listedTables(), dbKind);
    case wb::CannedKind::DropColumn: return wb::DropColumnSql(table, field);
    case wb::CannedKind::ExtractSql: {
        if (!columns(d)) return {};
        QList<wb::ColumnType> types;
        for (const ColumnInfo &c : d.columns) types << wb::ColumnType{c.name, c.typeName};
        return wb::ExtractSql(table, listedTables(), types, dbKind);
    }
    case wb::CannedKind::AddColumn: return addColumnText(table);
    case wb::CannedKind::CopyTables: return copyTablesText(dbKind);
    case wb::CannedKind::MultiTableJoin: return multiTableJoinedText(table);
    }
    // Reached only for a kind value outside the cases above; the empty text makes canned do
    // nothing.
    return {};
}

QString WorkbenchController::addColumnText(const QString &table)
{
    frmAddColumn dialog(w.window, table);
    // A cancelled dialog gives empty text, which canned treats as nothing to do.
    return dialog.exec() == QDialog::Accepted ? dialog.sql() : QString();
}

QString WorkbenchController::copyTablesText(DbKind dbKind)
{
    frmSelectTables dialog(w.window, listedTables());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QList<wb::TableColumns> tables;
    for (const QString &table : dialog.chosen()) {
        ColumnDescription d;
        if (!w.sources()->getColumns(table, d))
            return {};   // reported
        wb::TableColumns t{table, {}};
        for (const ColumnInfo &c : d.columns) t.columns << c.name;
        tables << t;
    }
    return wb::CopyTablesSql(tables, runState().casePreference, dbKind);
}

QString WorkbenchController::displayedSourceName() const
{
    // Form fields are filed under the name the list shows for the current source.
    const int index = w.sources()->currentIndex();
    for (int i = 0; i < w.lstDataSources->count(); ++i) {
        const QListWidgetItem *item = w.lstDataSources->item(i);
        // Only an index above 0 can match an item's stored index; otherwise the current source's
        // own name is used, or empty text when there is none.
        if (index > 0 && item->data(Qt::UserRole).toInt() == index)
            return item->text();
    }
    const auto &current = w.sources()->currentSource();
    return current ? current->name : QString();
}

QString WorkbenchController::multiTableJoinedText(const QString &table)
{
    SourcesController &sources = *w.sources();
    const std::optional<CurrentSource> current = sources.currentSource();
    // The join reads the dictionary on a connection of its own, which is closed through closeDb
    // once the text is built.
    std::unique_ptr<db::Connection> connection = sources.openDb();
    if (!current || !connection)
        return {};   // reported
    codegen::UserSource source(*connection, current->kind, displayedSourceName(), listedTables());
    QString text;
    // The wait cursor covers only the generation, and it is restored after RunTrapped returns.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    RunTrapped([&] { text = codegen::MultiTableJoinedSelect(source, table, runState().casePreference); });
    QGuiApplication::restoreOverrideCursor();
    SourcesController::closeDb(connection);
    return text;
}

void WorkbenchController::canned(wb::CannedKind kind)
{
    using K = wb::CannedKind;
    if (m_runner.isRunning())
        return;   // the box and the grid belong to the run in progress
    const QListWidgetItem *tableItem = w.lstTables->currentItem();
    const QListWidgetItem *fieldItem = w.lstFields->currentItem();
    // For these four kinds a missing table is reported with wb::kSelectATableFirstLower instead of
    // wb::kSelectATableFirst.
    const bool lowerMessage = kind == K::CopyTable || kind == K::AddColumn || kind == K::DropColumn ||
                              kind == K::ExtractSql;
    // The table must be both current and selected; a current item that is not selected counts as
    // none.
    if (!tableItem || !tableItem->isSelected()) {
        ShowUserMessage(lowerMessage ? wb::kSelectATableFirstLower : wb::kSelectATableFirst);
        return;
    }
    const bool needsField = kind == K::CountBy || kind == K::CountByDesc || kind == K::ExtractSql;
    if (needsField && (!fieldItem || !fieldItem->isSelected())) {
        ShowUserMessage(wb::kSelectAFieldFirst);
        return;
    }
    const auto &source = w.sources()->currentSource();
    const DbKind dbKind = source ? source->kind : DbKind::Other;
    const QString text = cannedText(kind, dbKind, tableItem->text(),
                                    fieldItem && fieldItem->isSelected() ? fieldItem->text() : QString());
    if (text.isEmpty())
        return;
    // A non-empty box is first saved to history and a new query opened; when the history is full
    // the box keeps its text and nothing runs.
    if (!w.txtSQL->toPlainText().isEmpty() && !newQuery())
        return;
    w.txtSQL->setPlainText(wb::ToLf(text));
    const wb::CannedAction action = wb::ActionOf(kind);
    // The flag tells the composer to skip the next table click.
    if (action.setIgnoreTableClick)
        m_composer.ignoreNextTableClick = true;
    // CopyTables also shows its text in the View window before any run.
    if (kind == K::CopyTables)
        showView();
    if (action.runAtOnce)
        executeSql();
}

// --- Execute SQL ----------------------------------------------------------------------------

void WorkbenchController::executeSql(std::function<void(bool gridFilled)> done)
{
    if (m_runner.isRunning()) {
        if (done) done(false);
        return;
    }
    // Whatever way this returns before the worker starts, the caller hears that nothing ran.
    m_afterRun = std::move(done);
    struct NotStarted {
        WorkbenchController *c;
        // NotStarted runs at every return below; if m_runner has not started, the continuation
        // hears false. Empty text, for example, returns at once and gives done(false).
        ~NotStarted() { if (!c->m_runner.isRunning()) c->runOver(false); }
    } notStarted{this};
    SourcesController &sources = *w.sources();
    sources.resetSelectedDSNToTheOneThatIsCurrentlyOpen();
    sources.trace().start(QStringLiteral("cmdExecuteSQL_Click-1"));
    // With text selected in the box, only the selection runs, and the box is left as it is.
    const bool selectionOnly = w.txtSQL->textCursor().hasSelection();
    const QString source = textToRun();
    if (source.trimmed().isEmpty())
        return;

    // The box's own line breaks (LF) are kept: inside a literal they are data.
    const wb::QuoteForms quotes =
        wb::QuoteFormsOf(sources.currentSource() ? sources.currentSource()->kind : DbKind::Other);
    const QString display = wb::NormaliseForDisplay(source, quotes);
    const QString statement = wb::StatementToSend(display, quotes);
    // The box is rewritten only when the whole text runs and normalising changed it; the caret
    // keeps its position, capped at the new length.
    if (!selectionOnly && w.txtSQL->toPlainText() != display) {
        const int caret = w.txtSQL->textCursor().position();
        w.txtSQL->setPlainText(display);
        QTextCursor c = w.txtSQL->textCursor();
        c.setPosition(std::min(caret, int(w.txtSQL->toPlainText().size())));
        w.txtSQL->setTextCursor(c);
    }
    // Each question must be answered yes; a single no ends the call before the grid is touched.
    for (const QString &question : wb::ConfirmationsFor(statement))
        if (!AskUser(question))
            return;

    const bool isAction = wb::IsActionStatement(statement);
    sources.trace().add(isAction ? QStringLiteral("cmdExecuteSQL_Click-2 ActionQuery")
                                 : QStringLiteral("cmdExecuteSQL_Click-4 Non-ActionQuery"));
    // The grid and the last result are cleared before the connection opens, so a failed open
    // leaves an empty grid and disabled export.
    clearGrid();
    forgetResult();
    w.cmdExecuteSQL->setEnabled(false);
    w.cmdStop->setEnabled(true);
    // Only non-action statements are counted as queries executed.
    if (!isAction)
        ++runState().queriesExecutedThisRun;
    // The connection is opened here, where a login dialog may be shown; the worker only runs.
    std::unique_ptr<db::Connection> connection = sources.openDb();
    // The buttons are restored here, and NotStarted then reports false to the continuation.
    if (!connection) {
        restoreButtons();
        return;
    }
    m_statement = statement;
    // The kind is kept as a name; finished turns it back with KindFromName for the quoting rules.
    m_kind = sources.currentSource() ? KindName(sources.currentSource()->kind) : QString();
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    // m_busyCursor makes restoreButtons undo the override cursor only once per run.
    m_busyCursor = true;
    m_runner.start(std::shared_ptr<db::Connection>(std::move(connection)), statement, isAction);
}

void WorkbenchController::stop()
{
    if (m_runner.isRunning())
        m_runner.stop();   // stopped() clears the grid and restores the buttons
    else
        restoreButtons();
}

void WorkbenchController::restoreButtons()
{
    if (m_busyCursor)
        QGuiApplication::restoreOverrideCursor();
    m_busyCursor = false;
    w.cmdExecuteSQL->setEnabled(true);
    w.cmdStop->setEnabled(false);
}

void WorkbenchController::runOver(bool gridFilled)
{
    // The continuation is cleared before it is called, so a continuation that starts another run
    // can store a new one.
    if (std::function<void(bool)> done = std::exchange(m_afterRun, nullptr))
        done(gridFilled);
}

void WorkbenchController::finished(const wb::ExecutionResult &result)
{
    // Taken first: a refresh below may start a run of its own with its own continuation.
    const std::function<void(bool)> done = std::exchange(m_afterRun, nullptr);
    const auto over = [&done](bool gridFilled) {
        if (done) done(gridFilled);
    };
    restoreButtons();
    w.lblTimeDiff->setText(wb::FormatElapsed(result.elapsedMs));
    SourcesController &sources = *w.sources();
    sources.trace().add(QStringLiteral("cmdExecuteSQL_Click-5 "));
    // On failure the error and a diagnosis with the trace are sent; the grid stays as cleared and
    // nothing counts as a result.
    if (!result.ok()) {
        ShowStandardError(result.errorNumber, result.errorText);
        SendDiagnosis(sources.trace(), m_kind);
        over(false);
        return;
    }
    if (result.isAction) {
        // The outcome uses the quoting of the kind recorded when the run started, not of whatever
        // source is current now.
        const wb::ActionOutcome outcome = wb::OutcomeOfAction(m_statement, result.rowsAffected, wb::QuoteFormsOf(KindFromName(m_kind)));
        if (!outcome.message.isEmpty())
            ShowUserMessage(outcome.message);
        // A table refresh takes precedence; fields are refreshed only when no table refresh is
        // called for.
        if (outcome.refreshTables)
            sources.getTables();
        else if (outcome.refreshFields)
            sources.getFields();
        over(false);
        return;
    }
    widgets::FlexGrid *grid = w.MSFlexGrid1;
    // Column widths are measured with the grid's own text width, plus CellMarginTwips so that each
    // text fits whole.
    const wb::GridContent content =
        wb::ResultGrid(result.headings, result.rows, [grid](const QString &text) { return grid->textWidth(text); },
                       wb::CellMarginTwips(*grid));
    showGrid(content);
    const QString count = wb::RowCountText(result.rows.size(), result.moreRows, result.totalRows);
    w.lblTimeDiff->setAccessibleDescription(QStringLiteral("Elapsed time of the last execution; ") + count);
    showRowCount(count);
    // The export reruns this statement, so it is set only when a query's rows are shown.
    m_resultStatement = m_statement;
    w.menus().mnuExportCsv->setEnabled(true);
    over(true);
}

// --- Grid -----------------------------------------------------------------------------------

wb::GridContent WorkbenchController::gridContent() const
{
    return GridContentOf(*w.MSFlexGrid1);
}

wb::GridContent GridContentOf(const widgets::FlexGrid &grid)
{
    const widgets::FlexGrid *g = &grid;
    wb::GridContent c;
    for (int col = 0; col < g->cols(); ++col) {
        c.headings << g->textMatrix(0, col);
        c.widths << g->colWidth(col);
    }
    // Rows empty in every column are dropped from the end; with data in rows 1 to 3 of 101, last
    // is 3. Empty rows between data rows are kept.
    int last = g->rows() - 1;   // the empty rows after the data are not part of the result
    for (; last >= 1; --last) {
        bool empty = true;
        for (int col = 0; col < g->cols() && empty; ++col)
            empty = g->textMatrix(last, col).isEmpty();
        if (!empty) break;
    }
    for (int row = 1; row <= last; ++row) {
        QStringList cells;
        for (int col = 0; col < g->cols(); ++col)
            cells << g->textMatrix(row, col);
        c.rows << cells;
    }
    return c;
}

void WorkbenchController::showGrid(const wb::GridContent &content)
{
    wb::ShowResultGrid(*w.MSFlexGrid1, content);
    // New content resets the sort state and hides the arrow.
    m_sort = {};
    if (auto *view = w.MSFlexGrid1->findChild<QTableView *>())
        view->horizontalHeader()->setSortIndicatorShown(false);
}

void WorkbenchController::clearGrid()
{
    wb::ClearResultGrid(*w.MSFlexGrid1);
    m_sort = {};
    if (auto *view = w.MSFlexGrid1->findChild<QTableView *>())
        view->horizontalHeader()->setSortIndicatorShown(false);
    showRowCount(QString());
}

void WorkbenchController::showRowCount(const QString &text)
{
    w.lblRowCount->setText(text);
    w.lblRowCount->setVisible(!text.isEmpty());
}

void WorkbenchController::forgetResult()
{
    m_resultStatement.clear();
    showRowCount(QString());
    w.menus().mnuExportCsv->setEnabled(false);
}

QString WorkbenchController::textToRun() const
{
    const QTextCursor c = w.txtSQL->textCursor();
    if (!c.hasSelection())
        return w.txtSQL->toPlainText();
    QString text = c.selectedText();
    // A selection spells its line breaks as paragraph separators.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void WorkbenchController::sortByColumn(int column)
{
    widgets::FlexGrid *g = w.MSFlexGrid1;
    // The sort needs a heading row, a column in range and no run in progress.
    if (m_runner.isRunning() || column < 0 || column >= g->cols() || g->fixedRows() < 1)
        return;
    wb::GridContent content = gridContent();
    // value() gives empty text for a column past the headings, so such a click is ignored too.
    if (content.rows.isEmpty() || content.headings.value(column).isEmpty())
        return;   // no result, or the empty grid between runs
    m_sort.clickOn(column);
    const wb::GridSortState kept = m_sort;
    // Only the data rows are reordered; the headings stay in row 0.
    content.rows = wb::SortedRows(content.rows, column, m_sort.ascending);
    wb::ShowResultGrid(*g, content);
    m_sort = kept;
    if (auto *view = g->findChild<QTableView *>()) {
        QHeaderView *header = view->horizontalHeader();
        header->setSortIndicatorShown(true);
        header->setSortIndicator(column, m_sort.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        header->setAccessibleDescription(QStringLiteral("Sorted by %1, %2")
                                             .arg(content.headings.value(column),
                                                  m_sort.ascending ? QStringLiteral("ascending")
                                                                   : QStringLiteral("descending")));
    }
    // The current column moves to the sorted one.
    g->setCol(column);
}

void WorkbenchController::copyWithHeadings()
{
    const widgets::FlexGrid *g = w.MSFlexGrid1;
    const wb::GridContent content = gridContent();
    if (content.columnCount() == 0)
        return;
    // The selected block; a single cell selected copies the whole result.
    const widgets::FlexGrid::Range r = g->selectionRange();
    // For example, a selection of grid rows 0 to 5 and columns 1 to 2 copies the headings of
    // columns 1 and 2 with data rows 1 to 5, since row 0 is the heading row.
    const bool single = r.top == r.bottom && r.left == r.right;
    const int c0 = single ? 0 : r.left, c1 = single ? content.columnCount() - 1 : r.right;
    const int r0 = single ? 1 : std::max(1, r.top), r1 = single ? int(content.rows.size()) : r.bottom;
    QStringList headings;
    for (int c = c0; c <= c1; ++c) headings << content.headings.value(c);
    QList<QStringList> rows;
    // Grid row n is content row n - 1; rows past the data are skipped.
    for (int row = r0; row <= r1 && row - 1 < content.rows.size(); ++row)
        rows << content.rows.at(row - 1).mid(c0, c1 - c0 + 1);
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(wb::TabSeparatedWithHeadings(headings, rows));
}

// --- Export ---------------------------------------------------------------------------------

bool WorkbenchController::isExporting() const { return m_exportRun && m_exportRun->isRunning(); }

void WorkbenchController::exportCsv(std::function<void(const wb::CsvExportResult &)> done)
{
    // fail reports to done with only errorText set, leaving rows, the error number and the
    // cancelled flag at their defaults.
    const auto fail = [&done](const QString &text) {
        wb::CsvExportResult r;
        r.errorText = text;
        if (done) done(r);
    };
    if (isExporting())
        return fail(QStringLiteral("An export is running."));
    if (m_resultStatement.isEmpty()) {
        ShowUserMessage(QStringLiteral("Execute a query first: the export writes the whole result of the query shown."));
        return fail(QStringLiteral("No result."));
    }
    // m_exportChooser can replace the dialogs; the default asks for a path and then a separator,
    // and either one cancelled stops the export.
    ExportChooser choose = m_exportChooser ? m_exportChooser : [](QWidget *parent) -> std::optional<ExportTarget> {
        const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Export To CSV"), QString(),
                                                          QStringLiteral("CSV files (*.csv);;All files (*)"));
        if (path.isEmpty()) return std::nullopt;
        QStringList captions;
        for (const wb::CsvSeparator &s : wb::kCsvSeparators) captions << QString::fromLatin1(s.caption);
        bool ok = false;
        const QString chosen = QInputDialog::getItem(parent, QStringLiteral("Export To CSV"),
                                                     QStringLiteral("Separator:"), captions, 0, false, &ok);
        if (!ok) return std::nullopt;
        // The item list cannot be edited, so the chosen caption is always one of the captions, and
        // its index matches kCsvSeparators.
        return ExportTarget{path, QChar(wb::kCsvSeparators[captions.indexOf(chosen)].character)};
    };
    const std::optional<ExportTarget> target = choose(w.window);
    if (!target)
        return fail(QStringLiteral("Cancelled."));
    std::unique_ptr<db::Connection> connection = w.sources()->openDb();
    if (!connection)
        return fail(QStringLiteral("The data source could not be opened."));   // reported
    // The export reruns m_resultStatement on a connection of its own instead of copying the grid,
    // so it writes the whole result.
    m_exportRun = std::make_unique<CsvExportRun>(w.window, std::shared_ptr<db::Connection>(std::move(connection)),
                                                 m_resultStatement, target->path, target->separator);
    const QString path = target->path;
    connect(m_exportRun.get(), &CsvExportRun::finished, this,
            [this, path, done = std::move(done)](const wb::CsvExportResult &r) {
                // Messages are checked in order: cancelled, a driver error number, a write error
                // text, and otherwise the count of rows exported.
                if (r.cancelled)
                    ShowUserMessage(QStringLiteral("Export cancelled; no file was written."));
                else if (r.errorNumber != 0)
                    ShowStandardError(r.errorNumber, r.errorText);
                else if (!r.errorText.isEmpty())
                    ShowUserMessage(QStringLiteral("Cannot write %1: %2").arg(path, r.errorText));
                else
                    ShowUserMessage(QStringLiteral("%1 rows exported to %2").arg(r.rows).arg(path));
                if (done) done(r);
            });
    m_exportRun->start();
}

// --- Completion -----------------------------------------------------------------------------

QStringList WorkbenchController::completionTables() const
{
    return listedTables();
}

QStringList WorkbenchController::completionColumns(const QString &table)
{
    const auto &current = w.sources()->currentSource();
    if (!current)
        return {};
    // The cache holds one source's columns; a different current source name empties it.
    if (m_columnsSource != current->name) {
        m_columnCache.clear();
        m_columnsSource = current->name;
    }
    // A failed lookup is never cached, so the next completion asks Sources again.
    if (const auto it = m_columnCache.constFind(table); it != m_columnCache.cend())
        return *it;
    ColumnDescription d;
    if (!w.sources()->getColumns(table, d))
        return {};
    QStringList names;
    // Each column as SQL of the source's kind takes it: its row decides the quoting.
    for (const ColumnInfo &c : d.columns)
        names << SqlNameOfBare(c.name, current->kind, runState().casePreference);
    m_columnCache.insert(table, names);
    return names;
}

// --- History --------------------------------------------------------------------------------

void WorkbenchController::saveCurrent()
{
    // The entry keeps the text with CR LF line ends, the grid and the elapsed label.
    m_history.saveCurrent(
        wb::EntryFrom(wb::ToCrLf(w.txtSQL->toPlainText()), gridContent(), w.lblTimeDiff->text()));
}

void WorkbenchController::showNumber()
{
    runState().queryNumber = m_history.current();
    runState().highestQueryNumber = m_history.highest();
    w.lblQueryNumber->setText(QString::number(m_history.current()));
}

bool WorkbenchController::newQuery()
{
    saveCurrent();
    // The current query is saved before openNew, so it is kept even when the history is full.
    if (!m_history.openNew()) {
        ShowUserMessage(wb::kHistoryFull);
        return false;
    }
    clearGrid();
    forgetResult();
    showNumber();
    w.lblTimeDiff->clear();
    w.txtSQL->clear();
    w.txtSQL->setFocus();
    return true;
}

void WorkbenchController::copyNew()
{
    const QString kept = w.txtSQL->toPlainText();
    // The kept text is put into the new query, leaving the previous one in history.
    if (newQuery())
        w.txtSQL->setPlainText(kept);
}

void WorkbenchController::clear()
{
    // ClearActionFor chooses between clearing the text and clearing the grid; one press never does
    // both.
    if (wb::ClearActionFor(w.txtSQL->toPlainText()) == wb::ClearAction::ClearText)
        w.txtSQL->clear();
    else
        clearGrid();
}

void WorkbenchController::showEntry(int number)
{
    const wb::HistoryEntry entry = m_history.entry(number);
    w.txtSQL->setPlainText(wb::ToLf(entry.sql));
    showNumber();
    w.lblTimeDiff->setText(entry.elapsed);
    forgetResult();
    // An entry without columns shows the empty grid.
    if (entry.columnCount <= 0) {
        clearGrid();
        return;
    }
    showGrid(wb::GridOf(entry));
}

void WorkbenchController::stepUp()
{
    // The shown query is saved before stepping so that its edits are kept.
    if (!m_history.canStepUp()) return;
    saveCurrent();
    m_history.stepUp();
    showEntry(m_history.current());
}

void WorkbenchController::stepDown()
{
    if (!m_history.canStepDown()) return;
    saveCurrent();
    m_history.stepDown();
    showEntry(m_history.current());
}

bool WorkbenchController::saveQueries(const QString &description)
{
    // An empty description saves nothing and still returns true.
    if (description.isEmpty())
        return true;
    saveCurrent();
    try {
        const wb::SavedQueries store;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const bool saved = store.save(description, m_history, QDateTime::currentDateTime());
        QGuiApplication::restoreOverrideCursor();
        if (!saved) {
            ShowUserMessage(wb::kDescriptionAlreadyOnFile);
            // An existing description is reported, and false is returned.
            return false;
        }
    } catch (const db::Error &e) {
        QGuiApplication::restoreOverrideCursor();
        ShowStandardError(e.number(), e.description());
    }
    return true;
}

bool WorkbenchController::loadQueries(const QString &description)
{
    try {
        const QMap<int, wb::HistoryEntry> entries = wb::SavedQueries().load(description);
        // An empty load leaves the history as it was and returns false.
        if (entries.isEmpty())
            return false;
        m_history.replace(entries);
    } catch (const db::Error &e) {
        ShowStandardError(e.number(), e.description());
        return false;
    }
    showEntry(m_history.current());
    return true;
}

void WorkbenchController::showSaveDialog()
{
    frmSaveQueries dialog(w.window, [this](const QString &d) { return saveQueries(d); });
    dialog.exec();
}

void WorkbenchController::showLoadDialog()
{
    frmLoadQueries dialog(w.window, [this](const QString &d) { return loadQueries(d); });
    dialog.exec();
}

// --- Conversions, clipboard, view, font -----------------------------------------------------

void WorkbenchController::copySqlToVb()
{
    // The clipboard gets the CR LF form; the box gets LF in a new query, and when the history is
    // full only the clipboard changes.
    const QString converted = wb::ConvertSQLToVB(wb::ToCrLf(w.txtSQL->toPlainText()));
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(converted);
    if (newQuery())
        w.txtSQL->setPlainText(wb::ToLf(converted));
}

void WorkbenchController::pasteFromVb()
{
    const QString code = QGuiApplication::clipboard()->text();
    // As with canned statements, a non-empty box first needs a new query.
    if (!w.txtSQL->toPlainText().isEmpty() && !newQuery())
        return;
    w.txtSQL->setPlainText(wb::ToLf(wb::ConvertVBCodeToSQL(wb::ToCrLf(code))));
}

void WorkbenchController::copyGrid(bool aligned)
{
    const widgets::FlexGrid *g = w.MSFlexGrid1;
    QString text;
    if (!aligned) {
        // The plain copy takes the grid's own clip() text.
        text = g->clip();
    } else {
        QList<QStringList> cells;
        // row/rowSel and col/colSel may come in either order; min and max make an inclusive block,
        // which includes row 0 when the headings are selected.
        const int r0 = std::min(g->row(), g->rowSel()), r1 = std::max(g->row(), g->rowSel());
        const int c0 = std::min(g->col(), g->colSel()), c1 = std::max(g->col(), g->colSel());
        for (int r = r0; r <= r1; ++r) {
            QStringList row;
            for (int c = c0; c <= c1; ++c)
                row << g->textMatrix(r, c);
            cells << row;
        }
        text = wb::GridToAlignedText(cells);
    }
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(text);
}

void WorkbenchController::showView()
{
    frmView view(w.window, w.txtSQL->toPlainText());
    view.exec();
}

void WorkbenchController::setFontFromSlider(int position)
{
    const wb::SliderFont font = wb::FontForSliderPosition(position);
    w.SetFontName(font.name);
    w.SetFontSize(font.size);
}

// --- Printing -------------------------------------------------------------------------------

QString WorkbenchController::printTo(QPrinter &printer, QStringList *columnsLeftOut)
{
    print::QtPrintSurface surface(&printer);
    // columnsLeftOut receives the columns that did not fit, as PrintQuery reports them.
    return wb::PrintQuery(surface, wb::ToCrLf(w.txtSQL->toPlainText()), gridContent(), m_printPreferences,
                          columnsLeftOut);
}

// Without a printer the printout becomes a PDF; the user says where (the Documents folder by
// default). "" when cancelled.
static QString askPdfPath(QWidget *parent)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The folder is created first so that the dialog can open in it.
    QDir().mkpath(documents);
    QFileDialog dialog(parent, QStringLiteral("No printer is set up: save the printout as PDF"),
                       documents + QStringLiteral("/Dorvane Query.pdf"), QStringLiteral("PDF files (*.pdf)"));
    dialog.setObjectName(QStringLiteral("dlgSavePdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(documents + QStringLiteral("/Dorvane Query.pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void WorkbenchController::print()
{
    if (wb::NothingToPrint(gridContent())) {
        ShowUserMessage(QString::fromLatin1(wb::kNothingToPrintMessage));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // A configured printer gets the print dialog; otherwise the printout goes to a PDF file the
    // user names.
    if (print::QtPrintSurface::printerConfigured()) {
        QPrintDialog dialog(&printer, w.window);
        if (dialog.exec() != QDialog::Accepted)
            return;
    } else {
        const QString pdf = askPdfPath(w.window);
        if (pdf.isEmpty())
            return;
        print::QtPrintSurface::preparePrinter(printer, pdf, QStringLiteral("Dorvane Query"));
    }
    QStringList leftOut;
    // A message from PrintQuery is shown on its own, and any left-out columns are then not
    // reported.
    const QString message = printTo(printer, &leftOut);
    if (!message.isEmpty()) {
        ShowUserMessage(message);
        return;
    }
    // The PDF's place was chosen in the save dialog; only columns that did not fit are told.
    if (!leftOut.isEmpty())
        ShowUserMessage(wb::ColumnsLeftOutMessage(leftOut));
}

void WorkbenchController::printSimpleGrid(const widgets::FlexGrid &grid)
{
    QWidget *parent = grid.window();
    // A null surface means the choice was cancelled.
    const std::unique_ptr<print::PrintSurface> surface = m_printSurface(parent, QStringLiteral("Dorvane Databases"));
    if (!surface)
        return;   // cancelled
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Any FlexGrid passed by Sources is printed from its own content, not from the workbench grid.
    const QString message = wb::PrintSimpleGrid(*surface, GridContentOf(grid));
    QGuiApplication::restoreOverrideCursor();
    if (!message.isEmpty())
        ShowUserMessage(message);
}

} // namespace dv

/*
 * Wires the main window's feature menu items to the update check, the web pages, the tool windows
 * and snippet lists, the form-field reverts, and the routine, application and HTML-form
 * generators. The handlers that touch data follow one path. They check that a source, and where
 * needed a table and field, is selected. They open the current source's connection through the
 * sources controller and wrap it, with the listed tables, in a codegen::UserSource. They run the
 * work or a modal dialog, then close the connection with SourcesController::closeDb. State kept
 * across calls is the current update check, the vault password and the widths left by the last
 * application dialog.
 */
#include "apps/dorvane/FeatureMenus.h"

#include "main/codegen/FormFields.h"
#include "main/codegen/ui/HelpWindows.h"
#include "main/codegen/project/VbProject.h"
#include "main/codegen/ui/frmGenVBApp.h"
#include "main/web/AspRun.h"
#include "main/web/GenASPAppRules.h"
#include "main/web/ui/frmGenASPApp.h"
#include "platform/shell/Shell.h"
#include "main/sources/Connections.h"
#include "main/update/AppVersion.h"
#include "main/service/ErrorTrap.h"
#include "main/service/Launchers.h"
#include "main/service/ui/ServiceUi.h"
#include "main/service/UpdateCheck.h"
#include "main/service/WebLinks.h"
#include "main/service/ui/frmPasswordVault.h"
#include "main/store/ErrorReport.h"
#include "main/store/SetupSettings.h"
#include "main/sources/ui/LoginDialog.h"
#include "main/sources/ui/SourcesUi.h"
#include "main/sources/ui/Sources.h"
#include "main/store/RunState.h"
#include "apps/dorvane/MainMenus.h"
#include "apps/dorvane/frmMain.h"
#include "main/codegen/DatabaseRules.h"
#include "main/codegen/project/VbProject.h"
#include "main/codegen/routines/VbRoutines.h"
#include "main/workbench/ui/WorkbenchController.h"
#include "main/tools/ui/frmDTS.h"
#include "main/workbench/LineBreaks.h"
#include "main/tools/ui/frmFileReNamer.h"
#include "main/tools/ui/frmSnippetList.h"
#include "main/tools/ui/frmTextParserTool.h"
#include "platform/paths/DataPaths.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ListTexts.h"

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <algorithm>
#include <memory>

namespace dv {

// Takes the service address and key from the stored settings, and the directory and version as
// given. The download cap is set only from a positive stored limit in MiB, clamped to 1 << 20 MiB.
// A limit of 50 gives 50 × 1024 × 1024 = 52,428,800 bytes. A limit of 0 or less leaves
// maximumDownloadBytes at the UpdateSettings default.
UpdateSettings UpdateSettingsFrom(const SetupSettings &setup, const QString &programDirectory,
                                  const QString &runningVersion)
{
    UpdateSettings s;
    s.serviceBaseAddress = setup.updateServiceAddress();
    s.publicKey = setup.updatePublicKey();
    s.programDirectory = programDirectory;
    s.runningVersion = runningVersion;
    // At most 1 TiB, so the count of bytes cannot overflow.
    if (const long long mib = std::min(setup.updateDownloadLimitMiB(), 1LL << 20); mib > 0)
        s.maximumDownloadBytes = qint64(mib) * 1024 * 1024;
    return s;
}

FeatureMenus::FeatureMenus(frmMain &window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("featureMenus"));
    // The menu item passes fromMenu = true, so the user is told when no service is set up; a check
    // started elsewhere with false stays silent in that case.
    connect(window.menus().mnuCheckForUpdates, &QAction::triggered, this, [this] { checkForUpdates(true); });
    connectReferenceAndSupport();
    connectToolsAndLibrary();
    connectDatabase();
    connectVbRoutines();
    connectWeb();
}

void FeatureMenus::checkForUpdates(bool fromMenu)
{
    if (m_update && m_update->isBusy())
        return;   // the running check answers for both
    SetupSettings setup;
    try {
        setup = SetupSettings::load();
    } catch (const db::Error &) {
        // An unreadable store was reported at start-up; the defaults name no service.
    }
    UpdateSettings settings = UpdateSettingsFrom(setup, programDirectory(), GetAppVersion());
    // A blank or whitespace-only address ends the check before anything is created, so an earlier
    // check object is kept.
    if (settings.serviceBaseAddress.trimmed().isEmpty()) {
        if (fromMenu)
            ShowUserMessage(noUpdateServiceText());
        return;
    }
    // The frame is held through a QPointer so the visibility hook, if called after the frame is
    // gone, does nothing instead of touching a deleted widget.
    QPointer<QFrame> frame = m_window.fraDownloadingNewVersion;
    UpdateHooks hooks = messageBoxUpdateHooks(&m_window, [frame](bool visible) {
        if (!frame)
            return;
        frame->setVisible(visible);
        if (visible)
            frame->raise();
    });
    // Only an idle check reaches here, because of the busy test above; m_update is a QPointer, so
    // a check deleted elsewhere leaves it null and the delete does nothing.
    delete m_update;
    // The new check is a child of this object and takes the settings and hooks by move;
    // GetServerData starts it with the same fromMenu flag.
    m_update = new UpdateCheck(std::move(settings), std::move(hooks), this);
    m_update->GetServerData(fromMenu);
}

void FeatureMenus::connectReferenceAndSupport()
{
    const MainMenus &m = m_window.menus();
    connect(m.mnuSearchGoogle, &QAction::triggered, this, [this] {
        // The term is cut from the SQL box's text at the selection's start, with its length; with
        // no selection the length passed is 0.
        const QTextCursor c = m_window.txtSQL->textCursor();
        searchWeb(m_links, selectedSearchTerm(m_window.txtSQL->toPlainText(), c.selectionStart(),
                                              c.selectionEnd() - c.selectionStart()));
    });
    // Each pair binds an item to the page it opens; a new page item only needs a row here.
    const std::pair<QAction *, WebPage> pages[] = {{m.mnuSearchMSDN, WebPage::DeveloperLibrary},
                                                   {m.mnuSearchKnowledgeBase, WebPage::KnowledgeBase},
                                                   {m.mnuHomePage, WebPage::HomePage},
                                                   {m.mnuSupportPage, WebPage::SupportPage},
                                                   {m.mnuContactUs, WebPage::ContactUs}};
    for (const auto &[action, page] : pages)
        connect(action, &QAction::triggered, this, [this, page = page] { openWebPage(m_links, page); });
    connect(m.mnuTellAFriend, &QAction::triggered, this,
            [this] { TellAFriend(m_links, [](const QString &text) { ShowUserMessage(text); }); });
    connect(m.mnuQuickTips, &QAction::triggered, this, [this] { showQuickTips(&m_window); });
    connect(m.mnuAboutDorvane, &QAction::triggered, this, [this] { showAbout(&m_window, m_links, GetAppVersion()); });
    connect(m.mnuDatabaseDesignRequirements, &QAction::triggered, this, [this] {
        // The rules dialog is a stack object shown modally and destroyed when the handler returns.
        codegen::ui::frmDatabaseRules rules(&m_window);
        rules.exec();
    });
    connect(m.mnuPasswordVault, &QAction::triggered, this, [this] {
        RunTrapped([this] {
            // The vault file is PasswordVault.txt in the data directory, and m_vaultPassword is
            // handed over on every opening.
            frmPasswordVault::openFromMenu(&m_window, QDir(dataDirectory()).filePath(QStringLiteral("PasswordVault.txt")),
                                           m_vaultPassword, dialogVaultPrompts(&m_window));
        });
    });
}

void FeatureMenus::connectToolsAndLibrary()
{
    const MainMenus &m = m_window.menus();
    connect(m.mnuTextParserTool, &QAction::triggered, this,
            [this] { RunTrapped([this] { tools::frmTextParserTool::showModal(&m_window); }); });
    connect(m.mnuFileReNamer, &QAction::triggered, this,
            [this] { RunTrapped([this] { tools::frmFileReNamer::showModal(&m_window); }); });
    // The transfer offers the main window's listed tables as its first source tables.
    connect(m.mnuDTS, &QAction::triggered, this, [this] {
        RunTrapped([this] {
            // toolContext() is built afresh each time the transfer window opens.
            tools::frmDTS::showModal(&m_window, toolContext(), widgets::ListTexts(m_window.lstTables));
        });
    });
    const std::pair<QAction *, tools::SnippetKind> libraries[] = {
        {m.mnuMyVBCodeLibrary, tools::SnippetKind::MyVBRoutine},
        {m.mnuVBCodeLibrary, tools::SnippetKind::VBLibraryRoutine},
        {m.mnuWin32API, tools::SnippetKind::WinAPIDeclare},
        {m.mnuSQLSyntax, tools::SnippetKind::SQLSyntax}};
    for (const auto &[action, kind] : libraries)
        connect(action, &QAction::triggered, this,
                [this, kind = kind] { RunTrapped([&] { tools::frmSnippetList::showModal(&m_window, kind); }); });
}

tools::ToolContext FeatureMenus::toolContext() const
{
    tools::ToolContext tool;
    // Read afresh: a source registered since the list was filled is offered too.
    const RegistryLoad loaded = LoadDataSourceRegistry();
    // A store error is shown but does not stop the tool: whatever entries were loaded are still
    // offered.
    if (loaded.storeError) ShowDbError(*loaded.storeError);
    tool.registry = loaded.entries;
    const RunState &rs = runState();
    tool.displaySystemTables = rs.DisplaySystemTables;
    tool.letterCase = m_window.generatorOptions().letterCase;
    try {
        // Time-out text that ParseTimeout rejects falls back to 60 seconds instead of stopping the
        // tool.
        tool.timeoutSeconds = ParseTimeout(rs.queryTimeOutText);
    } catch (const db::Error &) {
        tool.timeoutSeconds = 60;
    }
    tool.login = LoginDialogHook(&m_window);
    return tool;
}

void FeatureMenus::connectDatabase()
{
    const MainMenus &m = m_window.menus();
    connect(m.mnuRevertTable, &QAction::triggered, this, [this] { revertFormFields(false); });
    connect(m.mnuRevertDatabase, &QAction::triggered, this, [this] { revertFormFields(true); });
    connect(m.mnuWhatAreFormFields, &QAction::triggered, this, [this] {
        // The help dialog is owned by the unique_ptr and deleted when the handler returns.
        std::unique_ptr<QDialog> help(codegen::ui::CreateFormFieldsHelp(&m_window));
        help->exec();
    });
}

QString FeatureMenus::displayedSourceName() const
{
    // Form fields are filed under the name the list shows for the current source.
    const int index = m_window.sources()->currentIndex();
    // Looks for the item whose Qt::UserRole value equals the current index; an index of 0 or less
    // never matches. With current index 3 and an item holding 3 whose text is "Sales", the result
    // is "Sales".
    for (int i = 0; i < m_window.lstDataSources->count(); ++i) {
        const QListWidgetItem *item = m_window.lstDataSources->item(i);
        if (index > 0 && item->data(Qt::UserRole).toInt() == index)
            return item->text();
    }
    // Without a matching item, the current source's own name is used, or an empty string when no
    // source is current.
    const auto &current = m_window.sources()->currentSource();
    return current ? current->name : QString();
}

void FeatureMenus::revertFormFields(bool wholeDatabase)
{
    SourcesController *sources = m_window.sources();
    const std::optional<CurrentSource> current = sources->currentSource();
    if (!current) {
        ShowUserMessage(codegen::kSelectDataSourceFirst);
        return;
    }
    const QListWidgetItem *selected = m_window.lstTables->currentItem();
    // A table counts only when the current item is also selected, since a list can have a current
    // item with nothing selected.
    const QString table = selected && selected->isSelected() ? selected->text() : QString();
    if (!wholeDatabase && table.isEmpty()) {
        ShowUserMessage(codegen::kSelectTableFirst);
        return;
    }
    std::unique_ptr<db::Connection> connection = sources->openDb();
    if (!connection)
        return;   // reported
    // All listed table names go into the source, so the whole-database revert works over what the
    // list shows.
    const QStringList tables = widgets::ListTexts(m_window.lstTables);
    codegen::UserSource source(*connection, current->kind, displayedSourceName(), tables);

    // The range starts at the table count, or 1 for one table; the step callback resets the
    // maximum to whatever total the revert reports.
    QProgressDialog progress(QStringLiteral("Reverting form fields..."), QStringLiteral("Cancel"), 0,
                             wholeDatabase ? int(tables.size()) : 1, &m_window);
    progress.setObjectName(QStringLiteral("prgRevertFormFields"));
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only once the work has lasted a second, so a quick single-table revert
    // shows none.
    progress.setMinimumDuration(1000);
    // Called with done and total after each step; returning false after Cancel asks the revert to
    // stop. For example, done 3 of total 10 puts the bar at 30%.
    const codegen::Progress step = [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        return !progress.wasCanceled();
    };
    // Every early return comes before the wait cursor is pushed, so the push and the restore below
    // stay paired.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    RunTrapped([&] {
        if (wholeDatabase)
            codegen::RevertToDefaultFormFieldSettingsForEntireDatabase(source, step);
        else
            codegen::RevertToDefaultFormFieldSettings(source, {table}, step);
    });
    QGuiApplication::restoreOverrideCursor();
    // The connection closes only after the revert has finished with the source built on it.
    SourcesController::closeDb(connection);
}

void FeatureMenus::connectVbRoutines()
{
    const MainMenus &m = m_window.menus();
    for (const codegen::RoutineKindRow &row : codegen::kRoutineKinds)
        connect(m.vbRoutine(row.kind), &QAction::triggered, this, [this, kind = row.kind] {
            RunTrapped([&] { generateRoutine(kind); });
        });
    connect(m.mnuGenerateVBApplication, &QAction::triggered, this,
            [this] { RunTrapped([this] { generateVbApplication(); }); });
}

namespace {
// The login a generated project gets: the one entered in this run, else the saved one.
std::optional<Credentials> runOrSavedLogin(const QString &dsn)
{
    // A login entered in this run wins; the saved one is read only when none was entered.
    if (std::optional<Credentials> login = credentialCache().find(dsn)) return login;
    try {
        return ReadSavedCredentials(dsn);
    } catch (const db::Error &) {
        return std::nullopt;   // no saved login readable: the generated settings file gets none
    }
}
} // namespace

void FeatureMenus::generateVbApplication()
{
    SourcesController *sources = m_window.sources();
    const std::optional<CurrentSource> current = sources->currentSource();
    if (!current) {
        ShowUserMessage(codegen::kSelectDataSourceFirst);
        return;
    }
    QListWidget *list = m_window.lstTables;
    // When the list has tables but none is selected, row 0 is made current and selected before the
    // list is read; an empty list is left alone.
    if (list->count() > 0 && list->selectedItems().isEmpty()) {
        list->setCurrentRow(0);
        list->item(0)->setSelected(true);
    }
    std::unique_ptr<db::Connection> connection = sources->openDb();
    if (!connection)
        return;   // reported
    const QStringList tables = widgets::ListTexts(list);
    codegen::UserSource source(*connection, current->kind, displayedSourceName(), tables);

    const GeneratorOptions options = m_window.generatorOptions();
    codegen::ui::GenVBAppInputs inputs;
    inputs.tables = tables;
    // The login comes through runOrSavedLogin, so one typed in this run is preferred to the saved
    // one.
    inputs.connection = codegen::VbConnectionInfoOf(*current, displayedSourceName(), runOrSavedLogin);
    inputs.options.casePreference = options.letterCase;
    // Widths left by an earlier dialog of this run win; before the first dialog they come from the
    // generator options.
    inputs.options.widths = m_runWidths.value_or(
        codegen::WidthOptions{options.defaultTextBoxWidth, options.useDefaultTextBoxWidth});
    // The grid's font is passed for measuring text widths.
    inputs.options.measureFont = m_window.MSFlexGrid1->font();
    inputs.resourceDir = codegen::VbProjectResourceDir();
    inputs.homePage = options.homePage;
    inputs.copyrightNotice = options.copyrightNotice;
    inputs.configuredVb6Command = codegen::ui::ConfiguredVb6Command();
    {
        // The dialog lives in its own block, so it is destroyed, with its use of source and the
        // connection under it, before closeDb runs.
        codegen::ui::frmGenVBApp dialog(source, std::move(inputs), {}, &m_window);
        dialog.exec();
        // The dialog's final widths are kept for the next application generated in this run.
        m_runWidths = dialog.widthOptions();
    }
    SourcesController::closeDb(connection);
}

void FeatureMenus::generateRoutine(codegen::RoutineKind kind)
{
    SourcesController *sources = m_window.sources();
    const std::optional<CurrentSource> current = sources->currentSource();
    const QListWidgetItem *selectedTable = m_window.lstTables->currentItem();
    // The same message covers a missing source and a table that is current but not selected;
    // nothing has been opened yet.
    if (!current || !selectedTable || !selectedTable->isSelected()) {
        ShowUserMessage(QStringLiteral("Select a table first"));
        return;
    }
    const QListWidgetItem *selectedField = m_window.lstFields->currentItem();
    if (!selectedField || !selectedField->isSelected()) {
        ShowUserMessage(QStringLiteral("Select a field first"));
        return;
    }
    // Text already in the SQL box is first handed to the workbench's newQuery; when that refuses,
    // nothing is generated and the box keeps its text.
    if (!m_window.txtSQL->toPlainText().isEmpty() && !m_window.workbench()->newQuery())
        return;   // the history is full: said
    std::unique_ptr<db::Connection> connection = sources->openDb();
    if (!connection)
        return;   // reported
    const QString table = selectedTable->text();
    codegen::UserSource source(*connection, current->kind, displayedSourceName(), widgets::ListTexts(m_window.lstTables));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString text;
    RunTrapped([&] {
        // A returned message means the table cannot take this routine; it is shown and text stays
        // empty.
        if (const std::optional<QString> refused = codegen::PrepareTableForRoutine(source, table, kind)) {
            ShowUserMessage(*refused);
            return;
        }
        const codegen::TableDescription description = codegen::LoadTableDescription(source, table);
        text = codegen::RoutineText(kind, description,
                                        codegen::RoutineOptions{m_window.generatorOptions().letterCase, current->kind});
    });
    QGuiApplication::restoreOverrideCursor();
    // Empty text follows a refusal or a trapped failure, so the SQL box and clipboard are left as
    // they were.
    if (text.isEmpty())
        return;
    // The box gets the text with its line breaks turned into LF by ToLf, while the clipboard
    // receives the text unchanged.
    m_window.txtSQL->setPlainText(wb::ToLf(text));
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(text);
}

void FeatureMenus::connectWeb()
{
    const MainMenus &m = m_window.menus();
    connect(m.mnuGenerateASPApp, &QAction::triggered, this, [this] { RunTrapped([this] { generateAspApplication(); }); });
    connect(m.mnuHTMLForm, &QAction::triggered, this, [this] { RunTrapped([this] { htmlForm(); }); });
}

void FeatureMenus::generateAspApplication()
{
    SourcesController *sources = m_window.sources();
    const std::optional<CurrentSource> current = sources->currentSource();
    if (!current) {
        ShowUserMessage(codegen::kSelectDataSourceFirst);
        return;
    }
    std::unique_ptr<db::Connection> connection = sources->openDb();
    if (!connection) return;   // reported
    const QStringList tables = widgets::ListTexts(m_window.lstTables);
    codegen::UserSource source(*connection, current->kind, displayedSourceName(), tables);

    web::ui::GenASPAppInputs inputs;
    inputs.tables = tables;
    inputs.dataSourceText = displayedSourceName();
    // The login of a data source name goes only into the generated login file.
    const codegen::VbConnectionInfo info = codegen::VbConnectionInfoOf(*current, displayedSourceName(), runOrSavedLogin);
    inputs.connection.kind = current->kind;
    // A source that is not a DSN is a file, and only then is its path passed as databaseFile.
    inputs.connection.isFile = !current->isDsn;
    // The user and password come from the connection info built through runOrSavedLogin.
    inputs.connection.user = info.user;
    inputs.connection.password = info.password;
    if (!current->isDsn) inputs.databaseFile = current->dsnOrFile;
    inputs.options.casePreference = m_window.generatorOptions().letterCase;
    inputs.options.measureFont = m_window.MSFlexGrid1->font();
    {
        // Scoped so the dialog is gone before the connection closes.
        web::ui::frmGenASPApp dialog(source, std::move(inputs), {}, &m_window);
        dialog.exec();
    }
    QGuiApplication::restoreOverrideCursor();
    SourcesController::closeDb(connection);
}

void FeatureMenus::htmlForm()
{
    const QListWidgetItem *table = m_window.lstTables->currentItem();
    // The table and field checks come before the stored location is read, so the user hears about
    // them first.
    if (!table || !table->isSelected()) {
        ShowUserMessage(QStringLiteral("Select a table first"));
        return;
    }
    if (m_window.lstFields->selectedItems().isEmpty()) {
        ShowUserMessage(QStringLiteral("Select a field first"));
        return;
    }
    const web::AspLocations stored = web::ReadAspLocations();
    // With no output directory stored in the web locations, nothing is opened or written.
    if (stored.directory.isEmpty()) {
        ShowUserMessage(web::kHtmlFormNeedsDirectory);
        return;
    }
    SourcesController *sources = m_window.sources();
    const std::optional<CurrentSource> current = sources->currentSource();
    if (!current) return;
    std::unique_ptr<db::Connection> connection = sources->openDb();
    if (!connection) return;   // reported
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString path, error;
    RunTrapped([&] {
        // The source gets no table list, since only the chosen table's columns are read.
        codegen::UserSource source(*connection, current->kind, displayedSourceName(), {});
        codegen::TableDescription description;
        description.table = table->text();
        description.columns = source.columns(table->text());
        // WriteHtmlForm returns the written path and fills error when it fails. Both start empty,
        // so a trapped failure leaves both empty and nothing is shown or opened.
        path = web::WriteHtmlForm(description, stored.directory, codegen::InstallationDirectories(), &error);
    });
    QGuiApplication::restoreOverrideCursor();
    // The cursor is restored and the connection closed before any message box, so neither waits on
    // the user.
    SourcesController::closeDb(connection);
    if (!error.isEmpty()) ShowUserMessage(error);
    // The browser opens whenever a path came back, after any error text has been shown.
    if (!path.isEmpty()) shell::LaunchBrowser(path);
}

} // namespace dv

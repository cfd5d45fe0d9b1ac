/*
 * The Generate ASP Application dialog has four tabs: choosing tables, designing a table's edit
 * page, setting the project locations, and running the generation. Locations are read from and
 * saved to the Setup row. The directory boxes are read-only and are filled through the chooser
 * hook, and the database path in ASP code is recomputed whenever the root changes. generate checks
 * the directories, saves the locations, and calls WriteAspApplication with an Events object. That
 * object forwards each step and summary line into the GenASPAppState and repaints the dialog. At
 * the end, generate either opens the main page in the browser or reports the outcome's message.
 */
#include "main/web/ui/frmGenASPApp.h"

#include "platform/widgets/AccessibleNames.h"
#include "main/codegen/DatabaseRules.h"
#include "main/codegen/FormFields.h"
#include "main/codegen/project/VbProject.h"
#include "main/codegen/ui/HelpWindows.h"
#include "main/codegen/ui/frmFormField.h"
#include "main/store/ErrorReport.h"
#include "main/web/AspLocations.h"
#include "main/web/ui/frmSetDir.h"
#include "platform/shell/Shell.h"
#include "platform/widgets/CenterForm.h"
#include "platform/widgets/ListTexts.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dv::web::ui {

using codegen::ui::ButtonColumn;
using codegen::ui::MakeButton;
using codegen::ui::MakeLabel;
using codegen::ui::NameControl;
using codegen::ui::WaitCursor;

namespace {

// Kept in step order; both the Generate tab and showState walk this array, so each picture lines
// up with its caption.
const AspStep kSteps[] = {AspStep::VerifyDatabase, AspStep::AnalyzeData, AspStep::GenerateSourceCode,
                          AspStep::RunApplication};

// Names the box for accessibility with NameControl; a read-only box is filled by code only.
QLineEdit *makeBox(QWidget *parent, const QString &name, const QString &description, bool readOnly)
{
    auto *box = new QLineEdit(parent);
    NameControl(box, name, description);
    box->setReadOnly(readOnly);
    return box;
}

} // namespace

// Fills each hook left empty. The default directory chooser captures the input and message hooks
// after they have been defaulted, so it uses any replacements the caller gave. A chooser that is
// not accepted, or is cancelled, yields no choice.
GenASPAppHooks WithDefaults(GenASPAppHooks hooks)
{
    hooks.base = codegen::ui::WithDefaults(std::move(hooks.base));
    if (!hooks.inputText) hooks.inputText = codegen::ui::AskLine;
    if (!hooks.openBrowser) hooks.openBrowser = [](const QString &address) { return shell::LaunchBrowser(address); };
    if (!hooks.chooseDirectory) {
        auto ask = hooks.inputText;
        auto message = hooks.base.message;
        hooks.chooseDirectory = [ask, message](QWidget *parent, const QString &start,
                                               const QString &heading) -> std::optional<GenASPAppHooks::Choice> {
            frmSetDir chooser(start, heading, ask, message, parent);
            if (chooser.exec() != QDialog::Accepted || chooser.cancelled()) return std::nullopt;
            return GenASPAppHooks::Choice{chooser.directory(), chooser.drive()};
        };
    }
    return hooks;
}

// The run's reports land here on this window's thread; each one repaints and lets pending
// events through, which is how Cancel gets clicked during a run.
class frmGenASPApp::Events : public AspRunEvents {
public:
    // Holds a reference to the window, so it must not outlive it; generate keeps it on the stack
    // for the length of the run.
    explicit Events(frmGenASPApp &window) : m_window(window) {}
    void stepFinished(AspStep step, bool passed) override
    {
        m_window.m_state.stepFinished(step, passed);
        update();
    }
    void summary(const QString &line) override
    {
        m_window.m_state.addSummary(line);
        update();
    }
    // Pending events are processed before the flag is read, so a Cancel click waiting in the queue
    // is seen at this check.
    bool cancelRequested() override
    {
        QCoreApplication::processEvents();
        return m_window.m_state.takeCancelRequest();
    }

private:
    void update()
    {
        m_window.showState();
        QCoreApplication::processEvents();
    }
    frmGenASPApp &m_window;
};

frmGenASPApp::frmGenASPApp(codegen::UserSource &source, GenASPAppInputs inputs, GenASPAppHooks hooks, QWidget *parent)
    : GeneratorDialog(QStringLiteral("frmGenASPApp"), kGenASPAppCaption, inputs.resourceDir, hooks.base, parent),
      m_source(source), m_inputs(std::move(inputs)), m_hooks(WithDefaults(std::move(hooks)))
{
    // The Form Fields dialog opened from here offers the ASP preview.
    m_inputs.options.target = codegen::ui::PreviewTarget::ASP;
    // Selects the named table in the design list when it is listed, then previews; for a name that
    // is not listed, the selection is left as it was.
    m_inputs.options.previewAsp = [this](const QString &table) {
        const QList<QListWidgetItem *> found = m_designTables->findItems(table, Qt::MatchExactly);
        if (!found.isEmpty()) m_designTables->setCurrentItem(found.first());
        previewPage();
    };
    // The tabs must exist before loadLocations and showState, because both fill and read the tabs'
    // widgets.
    setUpTabs(buildSelectTablesTab(m_inputs.tables), buildFormDesignTab(), buildSetDirectoryTab(), buildGenerateTab());
    loadLocations();
    showState();
    resize(760, 560);
    widgets::CenterForm(this);
}

frmGenASPApp::~frmGenASPApp() = default;

QWidget *frmGenASPApp::buildFormDesignTab()
{
    auto *page = new QWidget(this);
    makeDesignList(page);
    auto *preview = MakeButton(page, QStringLiteral("Preview ASP Page >>"), QStringLiteral("cmdPreviewASPPage"));
    auto *edit = MakeButton(page, QStringLiteral("Edit ASP Page Design >>"), QStringLiteral("cmdEditASPPageDesign"));
    auto *help = makeHelpButton(page, QStringLiteral("cmdQuickStart"), QStringLiteral("Quick Start Up Guide"));
    connect(preview, &QPushButton::clicked, this, [this] { previewPage(); });
    connect(edit, &QPushButton::clicked, this, &frmGenASPApp::editPageDesign);
    // A double click on a table opens the same design dialog as the Edit button.
    connect(m_designTables, &QListWidget::itemDoubleClicked, this, &frmGenASPApp::editPageDesign);

    layOutDesignPage(page, help, ButtonColumn({preview, edit}))
        ->addWidget(MakeLabel(page, kFormDesignNote, QStringLiteral("lblRefreshNote"), true));
    return page;
}

QWidget *frmGenASPApp::buildSetDirectoryTab()
{
    auto *page = new QWidget(this);
    auto *fields = new QGroupBox(QStringLiteral("Set These Fields"), page);
    fields->setObjectName(QStringLiteral("fraSetFields"));
    m_projectName = makeBox(fields, QStringLiteral("txtASPProjectName"), QStringLiteral("ASP project name"), false);
    // The root and project directory boxes are read-only, so only the Browse buttons change them,
    // and each browse also records the chosen drive.
    m_root = makeBox(fields, QStringLiteral("txtLocalHostDir"), QStringLiteral("Localhost root web directory"), true);
    m_projectDir = makeBox(fields, QStringLiteral("txtASPProjectDir"), QStringLiteral("Directory of the generated ASP files"), true);
    m_browseRoot = MakeButton(fields, QStringLiteral("&Browse >>"), QStringLiteral("cmdBrowseRoot"));
    // Two buttons read "Browse >>": each is heard with the directory it chooses.
    dv::widgets::NameForPeople(m_browseRoot, QStringLiteral("Browse for the localhost root web directory"));
    m_browseDir = MakeButton(fields, QStringLiteral("&Browse >>"), QStringLiteral("cmdBrowseProjectDir"));
    dv::widgets::NameForPeople(m_browseDir, QStringLiteral("Browse for the directory of the generated ASP files"));
    auto *save = MakeButton(fields, QStringLiteral("Save Locations"), QStringLiteral("cmdSaveLocations"));
    connect(m_browseRoot, &QPushButton::clicked, this, [this] { browseRoot(); });
    connect(m_browseDir, &QPushButton::clicked, this, [this] { browseProjectDirectory(); });
    connect(save, &QPushButton::clicked, this, [this] { saveLocations(); });

    auto *grid = new QGridLayout(fields);
    grid->addWidget(MakeLabel(fields, QStringLiteral("ASP Project Name"), QStringLiteral("lblASPProjectName")), 0, 0);
    grid->addWidget(m_projectName, 0, 1);
    grid->addWidget(MakeLabel(fields, QStringLiteral("(only used as title of main ASP page.)"), QStringLiteral("lblNameNote")), 1, 1);
    grid->addWidget(MakeLabel(fields, QStringLiteral("Localhost Root Web Directory"), QStringLiteral("lblLocalHostDir")), 2, 0);
    grid->addWidget(m_root, 2, 1);
    grid->addWidget(m_browseRoot, 2, 2);
    grid->addWidget(MakeLabel(fields, QStringLiteral("Local Root Web Directory.   Example: C:\\www"), QStringLiteral("lblRootNote")), 3, 1);
    grid->addWidget(MakeLabel(fields, QStringLiteral("Save Generated ASP Files in this Directory"), QStringLiteral("lblASPProjectDir")), 4, 0);
    grid->addWidget(m_projectDir, 4, 1);
    grid->addWidget(m_browseDir, 4, 2);
    grid->addWidget(MakeLabel(fields,
                              QStringLiteral("Set as a Subdirectory of the Localhost Root Web directory above so that your "
                                             "browser can automatically pop up running your new ASP app when running IIS on "
                                             "your local machine.   Example: C:\\www\\MyProject"),
                              QStringLiteral("lblDirNote"), true),
                    5, 1);
    grid->addWidget(save, 6, 2);
    grid->setColumnStretch(1, 1);

    auto *database = new QGroupBox(QStringLiteral("Access Database Location"), page);
    database->setObjectName(QStringLiteral("fraDatabase"));
    m_dbSpec = makeBox(database, QStringLiteral("txtDatabaseFileSpec"), QStringLiteral("Database file spec"), true);
    m_dbFromRoot = makeBox(database, QStringLiteral("txtFileSpecFromRoot"), QStringLiteral("Database file spec from root web"), true);
    m_dbInAsp = makeBox(database, QStringLiteral("txtFileSpecInASPCode"), QStringLiteral("Database file spec in ASP code"), true);
    auto *dbGrid = new QGridLayout(database);
    const struct {
        const char *caption, *name, *example;
        QLineEdit *box;
    } rows[] = {
        {"Database File Spec:", "lblDatabaseFileSpec", "Example: C:\\db\\MyProject.mdb", m_dbSpec},
        {"Database File Spec from root web", "lblFileSpecFromRoot", "Example: C:\\www\\..\\db\\MyProject.mdb", m_dbFromRoot},
        {"Database File Spec in ASP Code", "lblFileSpecInASPCode", "Example: APPL_PHYSICAL_PATH & \"\\..\\db\\MyProject.mdb\"", m_dbInAsp},
    };
    // Each entry takes two grid rows: the label and box, then an example under the box, hence row
    // += 2.
    int row = 0;
    for (const auto &r : rows) {
        dbGrid->addWidget(MakeLabel(database, QString::fromLatin1(r.caption), QString::fromLatin1(r.name)), row, 0);
        dbGrid->addWidget(r.box, row, 1);
        dbGrid->addWidget(MakeLabel(database, QString::fromLatin1(r.example), QString::fromLatin1(r.name) + "Example"), row + 1, 1);
        row += 2;
    }
    dbGrid->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(fields);
    layout->addWidget(database);
    layout->addStretch();
    m_idleOnlyPages << page;
    return page;
}

QWidget *frmGenASPApp::buildGenerateTab()
{
    auto *page = new QWidget(this);
    auto *steps = new QVBoxLayout;
    QFont bold = font();
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    // One picture and one bold caption per step, numbered from the enum value, for example
    // lblStep3 for GenerateSourceCode.
    for (const AspStep step : kSteps) {
        const int n = int(step);
        auto *picture = makeStepPicture(page, n, AspStepCaption(step));
        auto *caption = MakeLabel(page, AspStepCaption(step), QStringLiteral("lblStep%1").arg(n));
        caption->setFont(bold);
        auto *line = new QHBoxLayout;
        line->addWidget(picture);
        line->addWidget(caption, 1);
        steps->addLayout(line);
    }
    m_summary = new QPlainTextEdit(page);
    NameControl(m_summary, QStringLiteral("txtSummary"), QStringLiteral("Files created"));
    m_summary->setReadOnly(true);
    auto *rules = MakeButton(page, QStringLiteral("Database Rules..."), QStringLiteral("cmdDatabaseRules"));
    makeRunButtons(page, QStringLiteral("Generate ASP App Source Code"));
    // The rules window lives on the stack and is shown through the runModal hook.
    connect(rules, &QPushButton::clicked, this, [this] {
        codegen::ui::frmDatabaseRules window(this);
        m_hooks.base.runModal(window);
    });
    connect(m_generate, &QPushButton::clicked, this, [this] { generate(); });
    connect(m_cancel, &QPushButton::clicked, this, &frmGenASPApp::cancel);
    connect(m_run, &QPushButton::clicked, this, [this] { runApplication(); });

    layOutGeneratePage(page, steps, m_summary, {rules, m_generate, m_cancel, m_run});
    return page;
}

void frmGenASPApp::loadLocations()
{
    AspLocations stored;
    // A read error is reported, and the boxes are then filled from an empty set of locations.
    try {
        stored = ReadAspLocations();
    } catch (const db::Error &e) {
        m_hooks.base.standardError(this, e);
    }
    // With no stored name, the data source text is offered as the project name.
    m_projectName->setText(stored.name.isEmpty() ? m_inputs.dataSourceText : stored.name);
    m_root->setText(TrimRootDirectory(stored.root));
    m_projectDir->setText(stored.directory);
    m_drive = stored.drive;
    // The derived database path depends on the root set just above, so it is computed last.
    m_dbSpec->setText(m_inputs.databaseFile);
    recomputeDatabasePath();
}

void frmGenASPApp::recomputeDatabasePath()
{
    // With no database file, or when DatabasePathInAspCode gives no value for this root, the two
    // boxes and the connection's path keep their previous values.
    if (m_inputs.databaseFile.isEmpty()) return;
    const std::optional<DatabasePathInAsp> path = DatabasePathInAspCode(m_inputs.databaseFile, m_root->text());
    if (!path) return;
    m_dbFromRoot->setText(path->fromRoot);
    m_dbInAsp->setText(path->inAspCode);
    // aspOptions copies the connection, so later runs and previews use this path.
    m_inputs.connection.databaseInAsp = path->db;
}

void frmGenASPApp::setRootDirectory(const QString &root)
{
    // Every change of root goes through here, so the derived database path follows it.
    m_root->setText(TrimRootDirectory(root));
    recomputeDatabasePath();
}

void frmGenASPApp::setProjectDirectory(const QString &directory) { m_projectDir->setText(directory); }

AspOptions frmGenASPApp::aspOptions() const
{
    // Built fresh for each run and each preview from the inputs, with the connection's data source
    // replaced by the data source text.
    AspOptions o;
    o.routine.casePreference = m_inputs.options.casePreference;
    o.routine.kind = m_inputs.connection.kind;
    o.connection = m_inputs.connection;
    o.connection.dataSource = m_inputs.dataSourceText;
    return o;
}

AspLocations frmGenASPApp::boxLocations() const
{
    return AspLocations{m_projectName->text(), m_projectDir->text(), m_drive, m_root->text()};
}

bool frmGenASPApp::saveLocations()
{
    // Returns true only when the row was written; an empty name or a database error is reported
    // and gives false.
    try {
        const QString refusal = SaveAspLocations(boxLocations());
        if (refusal.isEmpty()) return true;
        report(refusal);
    } catch (const db::Error &e) {
        m_hooks.base.standardError(this, e);
    }
    return false;
}

bool frmGenASPApp::browseRoot()
{
    const auto choice = m_hooks.chooseDirectory(this, m_root->text(), QStringLiteral("Localhost Root Web Directory"));
    if (!choice) return false;
    // The chosen drive replaces the stored one whichever box was browsed, and boxLocations saves
    // the last drive chosen.
    m_drive = choice->drive;
    setRootDirectory(choice->directory);
    return true;
}

bool frmGenASPApp::browseProjectDirectory()
{
    // Starts in the project directory, or at the root when the project directory box is empty.
    const QString start = m_projectDir->text().isEmpty() ? m_root->text() : m_projectDir->text();
    const auto choice = m_hooks.chooseDirectory(this, start, QStringLiteral("Save Generated ASP Files in this Directory"));
    if (!choice) return false;
    m_drive = choice->drive;
    setProjectDirectory(choice->directory);
    return true;
}

bool frmGenASPApp::generate()
{
    // Returns at once while busy, because processEvents inside the run can deliver another click.
    if (m_state.busy()) return false;
    if (AspDirectoryMissing(m_projectDir->text())) {
        report(kSelectAspDirectoryFirst);
        return false;
    }
    // The project directory must lie under the root, so the generated app can be reached through
    // localhost.
    if (!WebSubdirectory(m_root->text(), m_projectDir->text())) {
        report(kNotASubdirectory);
        return false;
    }
    saveLocations();   // an empty name is reported and the run goes on
    AspRunSettings settings;
    settings.projectName = m_projectName->text().trimmed();
    settings.rootDirectory = m_root->text();
    settings.projectDirectory = m_projectDir->text();
    settings.tables = selectedTables();
    settings.allTables = m_inputs.tables;
    settings.options = aspOptions();
    // The installation directories are passed so the writer can refuse them as targets.
    settings.protectedDirs = codegen::InstallationDirectories();

    // beginRun clears the summary and pictures; switching to the Generate tab lets the steps be
    // watched as they finish.
    m_state.beginRun();
    m_tabs->setCurrentIndex(GenerateApplication);
    showState();
    bool written = false;
    try {
        // Counted before the run, so failures and cancels still count as attempts; an error from
        // the counter skips the run entirely.
        CountAspAppAttempted();
        WaitCursor wait;
        Events events(*this);
        m_lastResult = WriteAspApplication(m_source, settings, events);
        written = m_lastResult.outcome == AspOutcome::Written;
        if (written) {
            CountAspAppGenerated();
            // Step 4 is marked here, after the writer's own steps, because the app is opened right
            // after the run.
            m_state.stepFinished(AspStep::RunApplication, true);
        }
    } catch (const db::Error &e) {
        m_hooks.base.standardError(this, e);
    }
    // Reached on every path, including a database error, so the dialog always returns to idle.
    m_state.endRun();
    showState();
    // On success, opens the main page under the subdirectory the writer reported. A cancel is not
    // reported here, since its line is already in the summary.
    if (written) m_hooks.openBrowser(LocalhostAddress(m_lastResult.subdirectory, kAspMainPageName));
    else if (m_lastResult.outcome != AspOutcome::Cancelled && !m_lastResult.message.isEmpty()) report(m_lastResult.message);
    return written;
}

bool frmGenASPApp::runApplication()
{
    // Opens the main page without generating; the subdirectory is worked out from the boxes, not
    // from the last run.
    const std::optional<QString> sub = WebSubdirectory(m_root->text(), m_projectDir->text());
    if (!sub) {
        report(kNotASubdirectory);
        return false;
    }
    return m_hooks.openBrowser(LocalhostAddress(*sub, kAspMainPageName));
}

void frmGenASPApp::cancel()
{
    // Only records the request; the run stops at its next cancelRequested check.
    m_state.requestCancel();
    showState();
}

bool frmGenASPApp::previewPage()
{
    const QString table = designTable();
    if (table.isEmpty()) return false;
    // A refusal from VerifyTable is reported and nothing is written. Otherwise the form fields are
    // refreshed and the table is reloaded before the preview page is written.
    try {
        WaitCursor wait;
        if (const std::optional<QString> refused = codegen::VerifyTable(m_source, table)) {
            report(*refused);
            return false;
        }
        codegen::RefreshFormFields(m_source, table);
        const codegen::TableDescription description = codegen::LoadTableDescription(m_source, table);
        const PreviewResult r = WriteAspPreview(description, aspOptions(), m_root->text(), m_projectDir->text(),
                                                  codegen::InstallationDirectories());
        if (!r.written) {
            report(r.message);
            return false;
        }
        return m_hooks.openBrowser(r.address);
    } catch (const db::Error &e) {
        m_hooks.base.standardError(this, e);
    }
    return false;
}

void frmGenASPApp::editPageDesign()
{
    const QString table = designTable();
    if (table.isEmpty()) return;
    try {
        {
            WaitCursor wait;
            if (const std::optional<QString> refused = codegen::VerifyTable(m_source, table)) {
                report(*refused);
                return;
            }
            codegen::RefreshFormFields(m_source, table);
        }
        // The dialog gets m_inputs.options, whose previewAsp callback leads back to this window's
        // preview.
        codegen::ui::frmFormField dialog(m_source, table, m_inputs.options, m_hooks.base, this);
        m_hooks.base.runModal(dialog);
    } catch (const db::Error &e) {
        m_hooks.base.standardError(this, e);
    }
}

void frmGenASPApp::showState()
{
    // Repaints from m_state alone. The summary box is rewritten only when its text differs, so it
    // is not reset on every report.
    QList<AspPicture> pictures;
    for (const AspStep step : kSteps) pictures << m_state.picture(step);
    showRun(m_state.buttons(), {m_browseRoot, m_browseDir}, pictures, m_state.busy());
    if (m_summary->toPlainText() != m_state.summaryText()) m_summary->setPlainText(m_state.summaryText());
}

} // namespace dv::web::ui

#include "main/web/ui/frmGenASPApp.h"

#include "main/codegen/DatabaseRules.h"
#include "main/codegen/FormFields.h"
#include "main/codegen/project/VbProject.h"
#include "main/codegen/ui/HelpWindows.h"
#include "main/codegen/ui/frmFormField.h"
#include "main/startup/core/ErrorReport.h"
#include "main/web/AspLocations.h"
#include "main/web/ui/frmSetDir.h"
#include "platform/shell/Shell.h"
#include "platform/widgets/CenterForm.h"
#include "platform/widgets/ListTexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dv::web::ui {

using codegen::ui::NameControl;

namespace {

constexpr int kPictureSize = 16;
const AspStep kSteps[] = {AspStep::VerifyDatabase, AspStep::AnalyzeData, AspStep::GenerateSourceCode,
                          AspStep::RunApplication};

QPushButton *makeButton(QWidget *parent, const QString &caption, const QString &name)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLabel *makeLabel(QWidget *parent, const QString &text, const QString &name, bool wrap = false)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(wrap);
    return l;
}

QLineEdit *makeBox(QWidget *parent, const QString &name, const QString &description, bool readOnly)
{
    auto *box = new QLineEdit(parent);
    NameControl(box, name, description);
    box->setReadOnly(readOnly);
    return box;
}

struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

GenASPAppHooks WithDefaults(GenASPAppHooks hooks)
{
    hooks.base = codegen::ui::WithDefaults(std::move(hooks.base));
    if (!hooks.inputText)
        hooks.inputText = [](QWidget *parent, const QString &prompt) -> std::optional<QString> {
            bool ok = false;
            const QString text =
                QInputDialog::getText(parent, QStringLiteral("Dorvane"), prompt, QLineEdit::Normal, QString(), &ok);
            if (!ok) return std::nullopt;
            return text;
        };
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
    : QDialog(parent), m_source(source), m_inputs(std::move(inputs)), m_hooks(WithDefaults(std::move(hooks)))
{
    setObjectName(QStringLiteral("frmGenASPApp"));
    setWindowTitle(kGenASPAppCaption);
    setModal(true);
    // The Form Fields dialog opened from here offers the ASP preview.
    m_inputs.options.target = codegen::ui::PreviewTarget::ASP;
    m_inputs.options.previewAsp = [this](const QString &table) {
        const QList<QListWidgetItem *> found = m_designTables->findItems(table, Qt::MatchExactly);
        if (!found.isEmpty()) m_designTables->setCurrentItem(found.first());
        previewPage();
    };

    m_tabs = new QTabWidget(this);
    NameControl(m_tabs, QStringLiteral("SSTab1"), QStringLiteral("Generator steps"));
    m_tabs->addTab(buildSelectTablesTab(), QStringLiteral("Select Tables"));
    m_tabs->addTab(buildFormDesignTab(), QStringLiteral("Form Design"));
    m_tabs->addTab(buildSetDirectoryTab(), QStringLiteral("Set Directory"));
    m_tabs->addTab(buildGenerateTab(), QStringLiteral("Generate Application"));
    auto *top = new QVBoxLayout(this);
    top->addWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, &frmGenASPApp::tabChanged);

    loadLocations();
    m_tables->selectAll();
    m_tabs->setCurrentIndex(SelectTables);
    showState();
    resize(760, 560);
    widgets::CenterForm(this);
}

frmGenASPApp::~frmGenASPApp() = default;

QWidget *frmGenASPApp::buildSelectTablesTab()
{
    auto *page = new QWidget(this);
    m_tables = new QListWidget(page);
    NameControl(m_tables, QStringLiteral("lstTables"), QStringLiteral("Tables to generate"));
    m_tables->setSelectionMode(QAbstractItemView::MultiSelection);
    m_tables->addItems(m_inputs.tables);
    auto *selectAll = makeButton(page, QStringLiteral("&Select All"), QStringLiteral("cmdSelectAll"));
    auto *deselectAll = makeButton(page, QStringLiteral("&De-Select All"), QStringLiteral("cmdDeSelectAll"));
    connect(selectAll, &QPushButton::clicked, m_tables, &QListWidget::selectAll);
    connect(deselectAll, &QPushButton::clicked, m_tables, &QListWidget::clearSelection);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(selectAll);
    buttons->addWidget(deselectAll);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(m_tables, 1);
    layout->addLayout(buttons);
    m_idleOnlyPages << page;
    return page;
}

QWidget *frmGenASPApp::buildFormDesignTab()
{
    auto *page = new QWidget(this);
    m_designTables = new QListWidget(page);
    NameControl(m_designTables, QStringLiteral("lstFormDesign"), QStringLiteral("Tables to view or edit"));
    auto *preview = makeButton(page, QStringLiteral("Preview ASP Page >>"), QStringLiteral("cmdPreviewASPPage"));
    auto *edit = makeButton(page, QStringLiteral("Edit ASP Page Design >>"), QStringLiteral("cmdEditASPPageDesign"));
    auto *help = makeButton(page, QStringLiteral("?"), QStringLiteral("cmdQuickStart"));
    help->setAccessibleName(QStringLiteral("Quick Start Up Guide"));
    help->setToolTip(QStringLiteral("Quick Start Up Guide"));
    help->setStyleSheet(QStringLiteral("color: white; background-color: #1f4fd8; font-weight: bold;"));
    help->setFixedWidth(32);
    connect(preview, &QPushButton::clicked, this, [this] { previewPage(); });
    connect(edit, &QPushButton::clicked, this, &frmGenASPApp::editPageDesign);
    connect(m_designTables, &QListWidget::itemDoubleClicked, this, &frmGenASPApp::editPageDesign);
    connect(help, &QPushButton::clicked, this, [this] {
        std::unique_ptr<QDialog> window(codegen::ui::CreateFormFieldsHelp(this));
        m_hooks.base.runModal(*window);
    });

    auto *heading = new QHBoxLayout;
    heading->addWidget(makeLabel(page, QStringLiteral("Select a Table to View/Edit Form Design"),
                                 QStringLiteral("lblSelectTable")), 1);
    heading->addWidget(help);
    auto *actions = new QVBoxLayout;
    actions->addWidget(preview);
    actions->addWidget(edit);
    actions->addStretch();
    auto *body = new QHBoxLayout;
    body->addWidget(m_designTables, 1);
    body->addLayout(actions);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(heading);
    layout->addLayout(body, 1);
    layout->addWidget(makeLabel(page, kFormDesignNote, QStringLiteral("lblRefreshNote"), true));
    m_idleOnlyPages << page;
    return page;
}

QWidget *frmGenASPApp::buildSetDirectoryTab()
{
    auto *page = new QWidget(this);
    auto *fields = new QGroupBox(QStringLiteral("Set These Fields"), page);
    fields->setObjectName(QStringLiteral("fraSetFields"));
    m_projectName = makeBox(fields, QStringLiteral("txtASPProjectName"), QStringLiteral("ASP project name"), false);
    m_root = makeBox(fields, QStringLiteral("txtLocalHostDir"), QStringLiteral("Localhost root web directory"), true);
    m_projectDir = makeBox(fields, QStringLiteral("txtASPProjectDir"), QStringLiteral("Directory of the generated ASP files"), true);
    m_browseRoot = makeButton(fields, QStringLiteral("&Browse >>"), QStringLiteral("cmdBrowseRoot"));
    m_browseRoot->setAccessibleDescription(QStringLiteral("Choose the localhost root web directory"));
    m_browseDir = makeButton(fields, QStringLiteral("&Browse >>"), QStringLiteral("cmdBrowseProjectDir"));
    m_browseDir->setAccessibleDescription(QStringLiteral("Choose the directory of the generated ASP files"));
    auto *save = makeButton(fields, QStringLiteral("Save Locations"), QStringLiteral("cmdSaveLocations"));
    connect(m_browseRoot, &QPushButton::clicked, this, [this] { browseRoot(); });
    connect(m_browseDir, &QPushButton::clicked, this, [this] { browseProjectDirectory(); });
    connect(save, &QPushButton::clicked, this, [this] { saveLocations(); });

    auto *grid = new QGridLayout(fields);
    grid->addWidget(makeLabel(fields, QStringLiteral("ASP Project Name"), QStringLiteral("lblASPProjectName")), 0, 0);
    grid->addWidget(m_projectName, 0, 1);
    grid->addWidget(makeLabel(fields, QStringLiteral("(only used as title of main ASP page.)"), QStringLiteral("lblNameNote")), 1, 1);
    grid->addWidget(makeLabel(fields, QStringLiteral("Localhost Root Web Directory"), QStringLiteral("lblLocalHostDir")), 2, 0);
    grid->addWidget(m_root, 2, 1);
    grid->addWidget(m_browseRoot, 2, 2);
    grid->addWidget(makeLabel(fields, QStringLiteral("Local Root Web Directory.   Example: C:\\www"), QStringLiteral("lblRootNote")), 3, 1);
    grid->addWidget(makeLabel(fields, QStringLiteral("Save Generated ASP Files in this Directory"), QStringLiteral("lblASPProjectDir")), 4, 0);
    grid->addWidget(m_projectDir, 4, 1);
    grid->addWidget(m_browseDir, 4, 2);
    grid->addWidget(makeLabel(fields,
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
    int row = 0;
    for (const auto &r : rows) {
        dbGrid->addWidget(makeLabel(database, QString::fromLatin1(r.caption), QString::fromLatin1(r.name)), row, 0);
        dbGrid->addWidget(r.box, row, 1);
        dbGrid->addWidget(makeLabel(database, QString::fromLatin1(r.example), QString::fromLatin1(r.name) + "Example"), row + 1, 1);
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
    for (const AspStep step : kSteps) {
        const int n = int(step);
        auto *picture = makeLabel(page, QString(), QStringLiteral("imgStep%1").arg(n));
        picture->setFixedSize(kPictureSize + 4, kPictureSize + 4);
        picture->setAccessibleName(AspStepCaption(step));
        auto *caption = makeLabel(page, AspStepCaption(step), QStringLiteral("lblStep%1").arg(n));
        caption->setFont(bold);
        auto *line = new QHBoxLayout;
        line->addWidget(picture);
        line->addWidget(caption, 1);
        steps->addLayout(line);
        m_stepPictures << picture;
    }
    m_summary = new QPlainTextEdit(page);
    NameControl(m_summary, QStringLiteral("txtSummary"), QStringLiteral("Files created"));
    m_summary->setReadOnly(true);
    auto *rules = makeButton(page, QStringLiteral("Database Rules..."), QStringLiteral("cmdDatabaseRules"));
    m_generate = makeButton(page, QStringLiteral("Generate ASP App Source Code"), QStringLiteral("cmdGenerate"));
    m_cancel = makeButton(page, QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"));
    m_run = makeButton(page, QStringLiteral("&Run Application"), QStringLiteral("cmdRunApplication"));
    m_close = makeButton(page, QStringLiteral("Close"), QStringLiteral("cmdClose"));
    connect(rules, &QPushButton::clicked, this, [this] {
        codegen::ui::frmDatabaseRules window(this);
        m_hooks.base.runModal(window);
    });
    connect(m_generate, &QPushButton::clicked, this, [this] { generate(); });
    connect(m_cancel, &QPushButton::clicked, this, &frmGenASPApp::cancel);
    connect(m_run, &QPushButton::clicked, this, [this] { runApplication(); });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {rules, m_generate, m_cancel, m_run}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(steps);
    layout->addWidget(makeLabel(page, QStringLiteral("Files Created:"), QStringLiteral("lblFilesCreated")));
    layout->addWidget(m_summary, 1);
    layout->addLayout(buttons);
    return page;
}

void frmGenASPApp::loadLocations()
{
    AspLocations stored;
    try {
        stored = ReadAspLocations();
    } catch (const db::Error &e) {
        m_hooks.base.standardError(this, e);
    }
    m_projectName->setText(stored.name.isEmpty() ? m_inputs.dataSourceText : stored.name);
    m_root->setText(TrimRootDirectory(stored.root));
    m_projectDir->setText(stored.directory);
    m_drive = stored.drive;
    m_dbSpec->setText(m_inputs.databaseFile);
    recomputeDatabasePath();
}

void frmGenASPApp::recomputeDatabasePath()
{
    if (m_inputs.databaseFile.isEmpty()) return;
    const std::optional<DatabasePathInAsp> path = DatabasePathInAspCode(m_inputs.databaseFile, m_root->text());
    if (!path) return;
    m_dbFromRoot->setText(path->fromRoot);
    m_dbInAsp->setText(path->inAspCode);
    m_inputs.connection.databaseInAsp = path->db;
}

void frmGenASPApp::setRootDirectory(const QString &root)
{
    m_root->setText(TrimRootDirectory(root));
    recomputeDatabasePath();
}

void frmGenASPApp::setProjectDirectory(const QString &directory) { m_projectDir->setText(directory); }

void frmGenASPApp::report(const QString &text) { m_hooks.base.message(this, text); }

void frmGenASPApp::tabChanged(int index)
{
    const int previous = m_previousTab;
    m_previousTab = index;
    if (previous != SelectTables || index == SelectTables) return;
    m_designTables->clear();
    m_designTables->addItems(widgets::ListTexts(m_tables, widgets::ListItems::Selected));
    if (m_designTables->count() > 0) {
        m_designTables->setCurrentRow(0);
        return;
    }
    report(kSelectAtLeastOneTableAsp);
    m_tabs->setCurrentIndex(SelectTables);
}

QString frmGenASPApp::designTable()
{
    const QListWidgetItem *item = m_designTables->currentItem();
    if (item && item->isSelected()) return item->text();
    report(codegen::kSelectTableFirst);
    return QString();
}

AspOptions frmGenASPApp::aspOptions() const
{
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
    m_drive = choice->drive;
    setRootDirectory(choice->directory);
    return true;
}

bool frmGenASPApp::browseProjectDirectory()
{
    const QString start = m_projectDir->text().isEmpty() ? m_root->text() : m_projectDir->text();
    const auto choice = m_hooks.chooseDirectory(this, start, QStringLiteral("Save Generated ASP Files in this Directory"));
    if (!choice) return false;
    m_drive = choice->drive;
    setProjectDirectory(choice->directory);
    return true;
}

bool frmGenASPApp::generate()
{
    if (m_state.busy()) return false;
    if (AspDirectoryMissing(m_projectDir->text())) {
        report(kSelectAspDirectoryFirst);
        return false;
    }
    if (!WebSubdirectory(m_root->text(), m_projectDir->text())) {
        report(kNotASubdirectory);
        return false;
    }
    saveLocations();   // an empty name is reported and the run goes on
    AspRunSettings settings;
    settings.projectName = m_projectName->text().trimmed();
    settings.rootDirectory = m_root->text();
    settings.projectDirectory = m_projectDir->text();
    settings.tables = widgets::ListTexts(m_tables, widgets::ListItems::Selected);
    settings.allTables = m_inputs.tables;
    settings.options = aspOptions();

    m_state.beginRun();
    for (QWidget *page : m_idleOnlyPages) page->setEnabled(false);
    m_tabs->setCurrentIndex(GenerateApplication);
    showState();
    bool written = false;
    try {
        CountAspAppAttempted();
        WaitCursor wait;
        Events events(*this);
        m_lastResult = WriteAspApplication(m_source, settings, events);
        written = m_lastResult.outcome == AspOutcome::Written;
        if (written) {
            CountAspAppGenerated();
            m_state.stepFinished(AspStep::RunApplication, true);
        }
    } catch (const db::Error &e) {
        m_hooks.base.standardError(this, e);
    }
    m_state.endRun();
    for (QWidget *page : m_idleOnlyPages) page->setEnabled(true);
    showState();
    if (written) m_hooks.openBrowser(LocalhostAddress(m_lastResult.subdirectory, kAspMainPageName));
    else if (m_lastResult.outcome != AspOutcome::Cancelled && !m_lastResult.message.isEmpty()) report(m_lastResult.message);
    return written;
}

bool frmGenASPApp::runApplication()
{
    const std::optional<QString> sub = WebSubdirectory(m_root->text(), m_projectDir->text());
    if (!sub) {
        report(kNotASubdirectory);
        return false;
    }
    return m_hooks.openBrowser(LocalhostAddress(*sub, kAspMainPageName));
}

void frmGenASPApp::cancel()
{
    m_state.requestCancel();
    showState();
}

bool frmGenASPApp::previewPage()
{
    const QString table = designTable();
    if (table.isEmpty()) return false;
    try {
        WaitCursor wait;
        if (const std::optional<QString> refused = codegen::VerifyTable(m_source, table)) {
            report(*refused);
            return false;
        }
        codegen::RefreshFormFields(m_source, table);
        const codegen::TableDescription description = codegen::LoadTableDescription(m_source, table);
        const PreviewResult r = WriteAspPreview(description, aspOptions(), m_root->text(), m_projectDir->text());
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
        codegen::ui::frmFormField dialog(m_source, table, m_inputs.options, m_hooks.base, this);
        m_hooks.base.runModal(dialog);
    } catch (const db::Error &e) {
        m_hooks.base.standardError(this, e);
    }
}

void frmGenASPApp::closeEvent(QCloseEvent *event)
{
    if (const std::optional<QString> refusal = m_state.closeRefusal()) {
        event->ignore();
        report(*refusal);
        return;
    }
    QDialog::closeEvent(event);
}

void frmGenASPApp::reject()
{
    if (const std::optional<QString> refusal = m_state.closeRefusal()) {
        report(*refusal);
        return;
    }
    QDialog::reject();
}

QPixmap frmGenASPApp::stepPixmap(AspPicture picture) const
{
    const QString dir = m_inputs.resourceDir.isEmpty() ? codegen::VbProjectResourceDir() : m_inputs.resourceDir;
    QPixmap shipped(QDir(dir).filePath(QStringLiteral("Graphics/") + AspPictureFile(picture)));
    if (!shipped.isNull()) return shipped.scaled(kPictureSize, kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap drawn(kPictureSize, kPictureSize);
    drawn.fill(Qt::white);
    QPainter p(&drawn);
    p.drawRect(0, 0, kPictureSize - 1, kPictureSize - 1);
    return drawn;
}

void frmGenASPApp::showState()
{
    const AspButtons b = m_state.buttons();
    m_run->setEnabled(b.run);
    m_generate->setEnabled(b.generate);
    m_close->setEnabled(b.close);
    m_browseRoot->setEnabled(b.browse);
    m_browseDir->setEnabled(b.browse);
    m_cancel->setEnabled(b.cancel);
    for (int i = 0; i < m_stepPictures.size(); ++i) {
        const AspPicture picture = m_state.picture(kSteps[i]);
        m_stepPictures.at(i)->setPixmap(stepPixmap(picture));
        m_stepPictures.at(i)->setAccessibleDescription(picture == AspPicture::Pass   ? QStringLiteral("Passed")
                                                       : picture == AspPicture::Fail ? QStringLiteral("Failed")
                                                                                     : QStringLiteral("Not run"));
    }
    if (m_summary->toPlainText() != m_state.summaryText()) m_summary->setPlainText(m_state.summaryText());
}

} // namespace dv::web::ui

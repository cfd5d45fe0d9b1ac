/*
 * Runs the VB application generator dialog across four tabs: choosing tables, designing form
 * fields, setting the project directory and generating. The Form Design and Set Directory handlers
 * call store routines to verify, refresh or revert form fields and to read or store the VB
 * project. Each sends a db::Error to the base hooks' standardError. generate checks every input,
 * brackets the run with m_state.beginRun and endRun, and calls GenVBApp. GenVBApp drives
 * WriteVbProject with an Events object that feeds the engine's reports into m_state. showState is
 * the one place that turns m_state into step captions, pictures, buttons, the summary list and the
 * animation, so each state change is followed by a call to it.
 */
#include "main/codegen/ui/frmGenVBApp.h"

#include "platform/widgets/AccessibleNames.h"
#include "main/codegen/DatabaseRules.h"
#include "main/codegen/FormFields.h"
#include "main/codegen/ui/HelpWindows.h"
#include "main/codegen/ui/frmDesignVBEditForm.h"
#include "main/codegen/ui/frmFormField.h"
#include "main/codegen/ui/frmSetVBProjectDir.h"
#include "platform/shell/Shell.h"
#include "platform/widgets/CenterForm.h"
#include "platform/widgets/ListTexts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMovie>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dv::codegen::ui {

namespace {

// Backgrounds for the animation area: white while an animation file is shown, silver when the
// state names none.
const QString kWhitePage = QStringLiteral("background-color: white;");
const QString kSilverPage = QStringLiteral("background-color: #c0c0c0;");

QCheckBox *makeCheck(QWidget *parent, const QString &caption, const QString &name, bool checked)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    c->setChecked(checked);
    return c;
}

// Maps each step to its fixed caption; a step the switch does not name gets an empty caption.
QString stepCaption(GenerationStep step)
{
    switch (step) {
    case GenerationStep::VerifyDatabase: return QStringLiteral("Step 1: Verify Database");
    case GenerationStep::AnalyzeData: return QStringLiteral("Step 2: Analyze Data");
    case GenerationStep::GenerateSourceCode: return QStringLiteral("Step 3: Generate Source Code");
    case GenerationStep::RunApplication: return QStringLiteral("Step 7: Run Application");
    }
    return QString();
}

} // namespace

// Fills in only the hooks that are unset, the base set and inputText, so hooks supplied by the
// caller are kept.
GenVBAppHooks WithDefaults(GenVBAppHooks hooks)
{
    hooks.base = WithDefaults(std::move(hooks.base));
    if (!hooks.inputText) hooks.inputText = AskLine;
    return hooks;
}

// The engine's reports land here on this window's thread; each one repaints and lets pending
// events through, which is how Cancel gets clicked during a run.
class frmGenVBApp::Events : public GenerationEvents {
public:
    explicit Events(frmGenVBApp &window) : m_window(window) {}
    void stepStarted(GenerationStep step) override
    {
        m_window.m_state.stepStarted(step);
        update();
    }
    void stepFinished(GenerationStep step, bool passed) override
    {
        m_window.m_state.stepFinished(step, passed);
        update();
    }
    void summary(const QString &line, bool atEnd) override
    {
        m_window.m_state.addSummary(line, atEnd);
        update();
    }
    bool cancelRequested() override
    {
        // Pending events are handled first, so a Cancel click queued since the last report runs
        // cancel(), which sets the request, before the request is read.
        QCoreApplication::processEvents();
        return m_window.m_state.takeCancelRequest();
    }
    void standardError(const QString &text) override { m_window.report(text); }

private:
    void update()
    {
        m_window.showState();
        QCoreApplication::processEvents();
    }
    frmGenVBApp &m_window;
};

frmGenVBApp::frmGenVBApp(UserSource &source, GenVBAppInputs inputs, GenVBAppHooks hooks, QWidget *parent)
    : GeneratorDialog(QStringLiteral("frmGenVBApp"), kGenVBAppCaption, inputs.resourceDir, hooks.base, parent),
      m_source(source), m_inputs(std::move(inputs)), m_hooks(WithDefaults(std::move(hooks)))
{
    // The Form Fields dialog opened from here offers the VB preview.
    m_inputs.options.target = PreviewTarget::VB;
    // setUpTabs must come before connectControls, because the builders create the widgets it
    // connects, m_generate among them. loadStoredProject then fills the directory and name, and
    // showState paints the initial state.
    setUpTabs(buildSelectTablesTab(m_inputs.tables), buildFormDesignTab(), buildSetDirectoryTab(), buildGenerateTab());
    connectControls();
    loadStoredProject();
    showState();
    resize(720, 520);
    widgets::CenterForm(this);
}

frmGenVBApp::~frmGenVBApp() = default;

QWidget *frmGenVBApp::buildFormDesignTab()
{
    auto *page = new QWidget(this);
    // Extended selection lets Revert For Selected Tables act on several tables at once, while
    // preview and edit work on the one table designTable returns.
    makeDesignList(page)->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *preview = MakeButton(page, QStringLiteral("Preview VB Form >>"), QStringLiteral("cmdPreviewVBForm"));
    auto *edit = MakeButton(page, QStringLiteral("Edit Form Design >>"), QStringLiteral("cmdEditFormDesign"));
    auto *revertSelectedButton = MakeButton(page, QStringLiteral("&Revert To Default Form Field Settings For Selected Tables"),
                                            QStringLiteral("cmdRevertSelected"));
    auto *revertAllButton = MakeButton(page, QStringLiteral("&Revert To Default Form Field Settings For All Tables"),
                                       QStringLiteral("cmdRevertAll"));
    auto *help = makeHelpButton(page, QStringLiteral("cmdFormFieldsHelp"), QStringLiteral("What Are Form Fields?"));
    help->setAccessibleDescription(QStringLiteral("Explains form fields"));
    m_useDefaultWidth = makeCheck(page, QStringLiteral("Use Default TextBox Width"),
                                  QStringLiteral("chkUseDefaultTextBoxWidth"),
                                  m_inputs.options.widths.useDefaultTextBoxWidth);
    // The typed width is parsed only when used. widthOptions falls back to the stored default on
    // bad text, but generate refuses to run with it.
    m_defaultWidth = new QLineEdit(QString::number(m_inputs.options.widths.defaultTextBoxWidth), page);
    NameControl(m_defaultWidth, QStringLiteral("txtDefaultTextBoxWidth"), QStringLiteral("Default text box width in twips"));

    connect(preview, &QPushButton::clicked, this, &frmGenVBApp::previewForm);
    connect(edit, &QPushButton::clicked, this, &frmGenVBApp::editFormDesign);
    connect(revertSelectedButton, &QPushButton::clicked, this, &frmGenVBApp::revertSelected);
    connect(revertAllButton, &QPushButton::clicked, this, &frmGenVBApp::revertAll);
    connect(m_designTables, &QListWidget::itemDoubleClicked, this, &frmGenVBApp::editFormDesign);

    auto *widthRow = new QHBoxLayout;
    widthRow->addWidget(MakeLabel(page, QStringLiteral("Default TextBox Width"), QStringLiteral("lblDefaultTextBoxWidth")));
    widthRow->addWidget(m_defaultWidth);
    auto *actions = new QVBoxLayout;
    actions->addWidget(preview);
    actions->addWidget(edit);
    actions->addSpacing(16);
    actions->addWidget(m_useDefaultWidth);
    actions->addLayout(widthRow);
    actions->addSpacing(16);
    actions->addWidget(revertSelectedButton);
    actions->addWidget(revertAllButton);
    actions->addStretch();
    layOutDesignPage(page, help, actions);
    return page;
}

QWidget *frmGenVBApp::buildSetDirectoryTab()
{
    auto *page = new QWidget(this);
    m_projectName = new QLineEdit(page);
    NameControl(m_projectName, QStringLiteral("txtProjectName"), QStringLiteral("VB project name"));
    m_projectDirBox = new QLineEdit(page);
    NameControl(m_projectDirBox, QStringLiteral("txtProjectDir"), QStringLiteral("VB project generation directory"));
    m_projectDirBox->setReadOnly(true);
    m_browse = MakeButton(page, QStringLiteral("&Browse >>"), QStringLiteral("cmdBrowse"));
    m_deleteAll = makeCheck(page,
                            QStringLiteral("Delete All Existing Files In VB Project Directory (except .mdb files) Before "
                                           "Generating VB Application"),
                            QStringLiteral("chkDeleteAllFiles"), true);
    m_deleteAll->setToolTip(QStringLiteral("Only the files an earlier generation wrote go: forms (.frm, .frx), "
                                           "modules (.bas), project files (.vbp, .vbw), the project's .ini and "
                                           "POINT06.ICO. Databases and every other file stay."));
    m_deleteAll->setAccessibleDescription(m_deleteAll->toolTip());
    m_overwrite = makeCheck(page, QStringLiteral("Overwrite Files In VB Project Directory"),
                            QStringLiteral("chkOverwriteFiles"), true);
    m_addAbout = makeCheck(page, QStringLiteral("Add \"About\" Form"), QStringLiteral("chkAddAbout"), true);

    auto *grid = new QGridLayout(page);
    grid->addWidget(MakeLabel(page, QStringLiteral("VB Project Name"), QStringLiteral("lblProjectName")), 0, 0);
    grid->addWidget(m_projectName, 0, 1);
    grid->addWidget(MakeLabel(page, QStringLiteral("VB Project Generation Directory"), QStringLiteral("lblProjectDir")), 1, 0);
    grid->addWidget(m_projectDirBox, 1, 1);
    grid->addWidget(m_browse, 1, 2);
    grid->addWidget(m_deleteAll, 2, 0, 1, 3);
    grid->addWidget(m_overwrite, 3, 0, 1, 3);
    grid->addWidget(m_addAbout, 4, 0, 1, 3);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    m_idleOnlyPages << page;
    return page;
}

QWidget *frmGenVBApp::buildStepRow(GenerationStep step, const QString &caption)
{
    auto *row = new QWidget(this);
    const int n = int(step);
    auto *picture = makeStepPicture(row, n, caption);
    auto *label = MakeLabel(row, caption, QStringLiteral("lblStep%1").arg(n));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    layout->addWidget(label, 1);
    // m_stepCaptions is filled in the order of GenVBAppState::steps(), and showState matches
    // captions to steps by that index.
    m_stepCaptions << label;
    return row;
}

QWidget *frmGenVBApp::buildGenerateTab()
{
    auto *page = new QWidget(this);
    auto *steps = new QVBoxLayout;
    for (GenerationStep step : GenVBAppState::steps()) steps->addWidget(buildStepRow(step, stepCaption(step)));
    auto *mode = new QHBoxLayout;
    mode->addWidget(MakeLabel(page, QStringLiteral("VB Generation Mode:"), QStringLiteral("lblGenerationModeCaption")));
    mode->addWidget(MakeLabel(page, kGenerationModeText, QStringLiteral("lblGenerationMode")), 1);
    steps->addLayout(mode);

    m_animationArea = MakeLabel(page, QString(), QStringLiteral("WebBrowser1"));
    dv::widgets::NameForPeople(m_animationArea, QStringLiteral("Animation of the running step"));
    m_animationArea->setFixedSize(220, 160);
    m_animationArea->setAlignment(Qt::AlignCenter);
    m_animationArea->setFrameShape(QFrame::Panel);
    m_animationArea->setFrameShadow(QFrame::Sunken);

    auto *upper = new QHBoxLayout;
    upper->addLayout(steps, 1);
    upper->addWidget(m_animationArea);

    m_summary = new QListWidget(page);
    NameControl(m_summary, QStringLiteral("lstSummary"), QStringLiteral("Files created"));
    makeRunButtons(page, QStringLiteral("Generate VB App Source Code"));
    auto *rules = MakeButton(page, QStringLiteral("Database Rules..."), QStringLiteral("cmdDatabaseRules"));
    m_hideAnimation = MakeButton(page, QStringLiteral("Hide Animation"), QStringLiteral("cmdHideAnimation"));
    // The Database Rules window runs modally through the base hooks and keeps no state in this
    // dialog.
    connect(rules, &QPushButton::clicked, this, [this] {
        frmDatabaseRules window(this);
        m_hooks.base.runModal(window);
    });

    layOutGeneratePage(page, upper, m_summary, {m_generate, m_cancel, m_run, rules, m_hideAnimation});
    // Tab follows the row as it is seen, left to right.
    QWidget *previous = m_summary;
    // Chains the tab order from the summary list through the run buttons and ends on Close.
    for (QPushButton *b : {m_generate, m_cancel, m_run, rules, m_hideAnimation, m_close}) {
        setTabOrder(previous, b);
        previous = b;
    }
    return page;
}

void frmGenVBApp::connectControls()
{
    // The checkbox writes straight into m_inputs.options, so the copies made by preview, edit and
    // generation pick up the current choice.
    connect(m_useDefaultWidth, &QCheckBox::toggled, this,
            [this](bool on) { m_inputs.options.widths.useDefaultTextBoxWidth = on; });
    // The project name is a file name and an identifier: blanks go when the box is left.
    connect(m_projectName, &QLineEdit::editingFinished, this, [this] {
        const QString cleaned = RemoveBlanks(m_projectName->text());
        // The text is replaced only when RemoveBlanks changed it, which leaves an unchanged box
        // untouched.
        if (cleaned != m_projectName->text()) m_projectName->setText(cleaned);
    });
    // Files are always rewritten: the box only tells the user so.
    connect(m_overwrite, &QCheckBox::clicked, this, [this] { m_overwrite->setChecked(true); });
    connect(m_browse, &QPushButton::clicked, this, [this] { browse(); });
    connect(m_generate, &QPushButton::clicked, this, [this] { generate(); });
    connect(m_cancel, &QPushButton::clicked, this, &frmGenVBApp::cancel);
    connect(m_run, &QPushButton::clicked, this, [this] { runApplication(); });
    connect(m_hideAnimation, &QPushButton::clicked, this, [this] {
        // Toggles the area, and the caption names what the next click will do.
        const bool hide = m_animationArea->isVisible();
        m_animationArea->setVisible(!hide);
        m_hideAnimation->setText(hide ? QStringLiteral("View Animation") : QStringLiteral("Hide Animation"));
    });
}

void frmGenVBApp::loadStoredProject()
{
    try {
        const StoredVbProject stored = ReadStoredVbProject();
        // m_projectDir keeps the path as stored, while the read-only box shows it with native
        // separators. generate checks the box but creates and uses m_projectDir.
        m_projectDir = stored.directory;
        m_projectDirBox->setText(QDir::toNativeSeparators(stored.directory));
        m_projectName->setText(stored.name);
    } catch (const db::Error &e) {
        m_hooks.base.standardError(this, e);
    }
}

WidthOptions frmGenVBApp::widthOptions() const
{
    WidthOptions widths = m_inputs.options.widths;
    // A typed width replaces the stored default only when it parses. With text such as "abc",
    // defaultTextBoxWidth keeps its earlier value.
    if (const std::optional<int> typed = ParseTextBoxWidth(m_defaultWidth->text())) widths.defaultTextBoxWidth = *typed;
    return widths;
}

void frmGenVBApp::previewForm()
{
    const QString table = designTable();
    // An empty name means no design table is chosen, and the method returns without a message.
    if (table.isEmpty()) return;
    Options options = m_inputs.options;
    options.widths = widthOptions();
    try {
        std::optional<QString> refused;
        {
            // The inner scope ends the wait cursor before either the refusal message or the
            // preview appears. RefreshFormFields runs only when VerifyTable raised no objection.
            WaitCursor wait;
            refused = VerifyTable(m_source, table);
            if (!refused) RefreshFormFields(m_source, table);
        }
        if (refused) {
            report(*refused);
            return;
        }
        GenPreviewForm(m_source, table, options, m_hooks.base, this);
    } catch (const db::Error &e) {
        m_hooks.base.standardError(this, e);
    }
}

void frmGenVBApp::editFormDesign()
{
    const QString table = designTable();
    if (table.isEmpty()) return;
    Options options = m_inputs.options;
    options.widths = widthOptions();
    try {
        {
            // A table no generator has seen yet shows its default rows, not an empty grid.
            WaitCursor wait;
            CreateFormFieldsIfNoneExist(m_source, table);
        }
        // The dialog gets a copy of the options carrying the widths as typed now.
        frmFormField dialog(m_source, table, options, m_hooks.base, this);
        m_hooks.base.runModal(dialog);
    } catch (const db::Error &e) {
        m_hooks.base.standardError(this, e);
    }
}

void frmGenVBApp::revertSelected()
{
    const QStringList tables = widgets::ListTexts(m_designTables, widgets::ListItems::Selected);
    // Nothing selected gives a message instead of a revert of zero tables.
    if (tables.isEmpty()) {
        report(kSelectTableFirst);
        return;
    }
    try {
        // The WaitCursor lives inside the try block, so it is destroyed before the catch handler
        // shows the error.
        WaitCursor wait;
        RevertToDefaultFormFieldSettings(m_source, tables);
    } catch (const db::Error &e) {
        m_hooks.base.standardError(this, e);
    }
}

void frmGenVBApp::revertAll()
{
    try {
        WaitCursor wait;
        RevertToDefaultFormFieldSettingsForEntireDatabase(m_source);
    } catch (const db::Error &e) {
        m_hooks.base.standardError(this, e);
    }
}

bool frmGenVBApp::browse()
{
    const QString start = m_projectDir.isEmpty() ? QString() : m_projectDir;
    frmSetVBProjectDir dialog(start, m_hooks.inputText, m_hooks.base.message, this);
    if (m_hooks.base.runModal(dialog) != QDialog::Accepted) return false;
    // The stored directory is shown; a project name typed but not yet stored is kept.
    try {
        // After the dialog is accepted the directory is read back from the store. If that read
        // fails, the directory the dialog chose is used instead.
        m_projectDir = ReadStoredVbProject().directory;
    } catch (const db::Error &e) {
        m_hooks.base.standardError(this, e);
        m_projectDir = dialog.directory();
    }
    m_projectDirBox->setText(QDir::toNativeSeparators(m_projectDir));
    return true;
}

VbProjectSettings frmGenVBApp::projectSettings() const
{
    VbProjectSettings s;
    // Blanks are removed again here, because the name box may not yet have lost focus.
    s.projectName = RemoveBlanks(m_projectName->text());
    s.directory = m_projectDir;
    s.tables = selectedTables();
    s.addAbout = m_addAbout->isChecked();
    s.deleteExisting = m_deleteAll->isChecked();
    s.protectedDirs = InstallationDirectories();
    s.widths = widthOptions();
    s.forms.routine = RoutineOptions{m_inputs.options.casePreference, m_source.kind()};
    s.homePage = m_inputs.homePage;
    s.copyrightNotice = m_inputs.copyrightNotice;
    s.resourceDir = m_inputs.resourceDir;
    return s;
}

bool frmGenVBApp::generate()
{
    // Guards against re-entry, since the processEvents calls during a run can deliver another
    // Generate click.
    if (m_state.busy()) return false;
    // Each check reports its message and stops before anything is stored, counted or written. The
    // width check uses the same parser as widthOptions.
    if (m_projectDirBox->text().trimmed().isEmpty()) {
        report(kSelectDirectoryFirst);
        return false;
    }
    if (m_tables->selectedItems().isEmpty()) {
        report(kSelectAtLeastOneTable);
        return false;
    }
    if (!ParseTextBoxWidth(m_defaultWidth->text())) {
        report(QStringLiteral("The Default TextBox Width must be a whole number of twips greater than 0."));
        return false;
    }
    const QString name = RemoveBlanks(m_projectName->text());
    // The cleaned name is written back into the box before its emptiness and validity are checked.
    m_projectName->setText(name);
    if (name.isEmpty()) {
        report(QStringLiteral("Enter a VB Project Name first."));
        return false;
    }
    if (const QString problem = ProjectNameProblem(name); !problem.isEmpty()) {
        report(problem);
        return false;
    }
    // mkpath also succeeds when the directory already exists, and it creates any missing parent
    // directories.
    if (!QDir().mkpath(m_projectDir)) {
        report(QStringLiteral("Unable to create the directory ") + QDir::toNativeSeparators(m_projectDir));
        return false;
    }
    // endRun and showState below run whether generation returned or threw, because the catch
    // handler does not return.
    m_state.beginRun();
    showState();
    bool generated = false;
    try {
        // Counts an attempt before generating, and a success only when GenVBApp returned true.
        CountVbAppAttempted();
        StoreVbProjectName(name);
        // The widths are stored in m_inputs, so later previews and edits start from the values
        // used for this run.
        m_inputs.options.widths = widthOptions();
        generated = GenVBApp();
        if (generated) CountVbAppGenerated();
    } catch (const db::Error &e) {
        m_hooks.base.standardError(this, e);
    }
    m_state.endRun();
    showState();
    // The buttons disabled during the run lost the focus to "Database Rules...": it goes back to
    // Generate, so a reflex Enter or Space does not open the rules.
    if (m_generate->isEnabled() && m_tabs->currentIndex() == GenerateApplication) m_generate->setFocus();
    return generated;
}

bool frmGenVBApp::GenVBApp()
{
    // DirectoryDialogFirst decides from the stored and current directories whether the directory
    // dialog opens first. Cancelling it ends the run without generating. A store error from
    // ReadStoredVbProject reaches generate's catch handler.
    if (DirectoryDialogFirst(ReadStoredVbProject().directory, m_projectDir) && !browse()) return false;
    // Settings are built after the possible browse, so they carry the directory chosen there.
    const VbProjectSettings settings = projectSettings();
    Events events(*this);
    // The cursor is optional so it can be reset before a failure message; on success it lasts
    // until the method returns.
    std::optional<WaitCursor> wait(std::in_place);
    // Sized in the generated forms' own font, not this display's, so dorvane-gen writes the
    // same files for the same choice.
    m_lastResult = WriteVbProject(m_source, settings, m_inputs.connection, DesignTextWidth(), events);
    // On any outcome other than Written, the animation stops and a message is reported unless the
    // run was cancelled or the message is empty. The method then returns false.
    if (m_lastResult.outcome != GenerationOutcome::Written) {
        m_state.stopAnimation();
        showState();
        wait.reset();
        if (m_lastResult.outcome != GenerationOutcome::Cancelled && !m_lastResult.message.isEmpty())
            report(m_lastResult.message);
        return false;
    }
    // Without the environment the project still stands; the run step says what is missing.
    RunGeneratedProject(
        ProjectFilePath(settings.directory, settings.projectName), m_inputs.configuredVb6Command,
        AssociatedVbCommand, [](const Command &c) { return shell::startDetached(c.program, c.arguments); }, events);
    // The animation is stopped after the run step whether or not the environment could start the
    // project.
    m_state.stopAnimation();
    showState();
    return true;
}

bool frmGenVBApp::runApplication()
{
    StoredVbProject stored;
    try {
        stored = ReadStoredVbProject();
    } catch (const db::Error &e) {
        m_hooks.base.standardError(this, e);
        return false;
    }
    // Runs the stored project, not the one typed in the boxes. When the outcome asks for it, the
    // Run button is disabled through the state.
    const RunOutcome outcome =
        RunApplication(stored, m_inputs.configuredVb6Command, AssociatedVbCommand,
                       [](const Command &c) { return shell::startDetached(c.program, c.arguments); });
    if (outcome.disableRun) {
        m_state.disableRun();
        showState();
    }
    if (!outcome.message.isEmpty()) report(outcome.message);
    return outcome.started;
}

void frmGenVBApp::cancel()
{
    // A request outside a run is ignored. During a run it waits in m_state until
    // Events::cancelRequested reads it.
    if (!m_state.busy()) return;
    m_state.requestCancel();
    showState();
}

void frmGenVBApp::showAnimation()
{
    const QString file = m_state.animation();
    // Each movie is tagged with its animation file, so the same file keeps playing without a
    // restart. A movie that fails to load is still kept and tagged, but is never shown.
    const QString shown = m_movie ? m_movie->property("animationFile").toString() : QString();
    if (m_movie && shown == file) return;
    if (m_movie) {
        // The old movie is stopped and detached from the label before it is deleted, so the label
        // never holds a deleted movie.
        m_movie->stop();
        m_animationArea->setMovie(nullptr);
        delete m_movie;
    }
    m_animationArea->clear();
    if (file.isEmpty()) {
        m_animationArea->setStyleSheet(kSilverPage);
        return;
    }
    m_animationArea->setStyleSheet(kWhitePage);
    auto *movie = new QMovie(graphicsFile(file), QByteArray(), this);
    movie->setProperty("animationFile", file);
    m_movie = movie;
    if (movie->isValid()) {
        m_animationArea->setMovie(movie);
        movie->start();
    }
}

void frmGenVBApp::showState()
{
    const QList<GenerationStep> &steps = GenVBAppState::steps();
    QList<StepPicture> pictures;
    for (int i = 0; i < steps.size(); ++i) {
        // Captions the state marks Blue are painted blue, and all others black.
        const bool blue = m_state.captionColour(steps.at(i)) == CaptionColour::Blue;
        m_stepCaptions.at(i)->setStyleSheet(blue ? QStringLiteral("color: blue;") : QStringLiteral("color: black;"));
        pictures << m_state.picture(steps.at(i));
    }
    showRun(m_state.buttons(), {m_browse}, pictures, m_state.busy());
    // The list is rebuilt only when the line count changed or the list is empty. Otherwise the
    // existing items get their texts replaced in place, which keeps the current item and the
    // scroll position.
    if (m_summary->count() != m_state.summary().size() || m_state.summary().isEmpty()) {
        m_summary->clear();
        m_summary->addItems(m_state.summary());
    } else {
        for (int i = 0; i < m_summary->count(); ++i) m_summary->item(i)->setText(m_state.summary().at(i));
    }
    showAnimation();
}

} // namespace dv::codegen::ui

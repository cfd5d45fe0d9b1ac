// The Generate Visual Basic Application dialog driven as a user would, offscreen, on the sample
// database of a private store: a whole project for three tables, the environment started (a
// recording stand-in) or missing, Run Application without a project, the close refusal while a
// run is busy, the project name without blanks, the empty-directory message, the Form Design tab
// and the project directory dialog. Modal boxes go through hooks that record and answer.
#include "tests/main/codegen/CodegenTestSupport.h"
#include "tests/main/codegen/ui/WindowTestSupport.h"

#include "main/codegen/ui/frmFormField.h"
#include "main/codegen/ui/frmGenVBApp.h"
#include "main/codegen/ui/frmSetVBProjectDir.h"
#include "main/store/SetupSettings.h"
#include "main/sources/Schema.h"
#include "main/sources/TableRules.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

using namespace dv;
using namespace dv::codegen;
using namespace dv::codegen::ui;
using namespace codegentest;

namespace {

// These are table names as the list shows them. A name with a blank appears in double quotes, so
// the selection must match that quoted text.
const QStringList kChosen = {"Customers", "Orders", "\"Order Details\""};

// Each test gets a private store through home and a connection to its sample database. Hooks
// record every message, error, modal dialog and prompt instead of showing them, and answer and
// typed decide what those dialogs and prompts return.
class GenVBAppWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto store = InternalDb::open();   // builds Sample.db beside the store
        store->close();
        // The store is closed before a separate connection is opened on the sample database file.
        conn = openConnection(db::fileConnectionString(sampleDbPath()));
        // As the main window lists them ("\"Order Details\"").
        tables = VisibleTables(ReadTableNames(*conn, DbKind::Sqlite), TableFilter({}, {}), false, DbKind::Sqlite, false,
                               false);
        source = std::make_unique<UserSource>(*conn, DbKind::Sqlite, "Sample", tables);
        // Message boxes and error boxes are replaced by recorders. TearDown fails the test if any
        // error was recorded.
        hooks.base.message = [this](QWidget *, const QString &text) { messages << text; };
        hooks.base.standardError = [this](QWidget *, const db::Error &e) { errors << e.description(); };
        // Each modal dialog is recorded by object name and answered by answer when it is set;
        // otherwise it is rejected as if cancelled.
        hooks.base.runModal = [this](QDialog &d) {
            modals << d.objectName();
            return answer ? answer(d) : int(QDialog::Rejected);
        };
        // The prompt returns typed, so an empty optional acts as a cancelled prompt.
        hooks.inputText = [this](QWidget *, const QString &prompt) -> std::optional<QString> {
            prompts << prompt;
            return typed;
        };
        inputs.tables = tables;
        inputs.connection.dataSourceEntry = "Sample";
        inputs.options.widths = {4000, true};
    }
    void TearDown() override { EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString(); }

    // Looks up a widget by type and object name. A missing one records a failure that names it.
    template <typename T> static T *child(const QWidget &w, const char *name)
    {
        T *found = w.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void choose(frmGenVBApp &dialog, const QStringList &wanted)
    {
        auto *list = child<QListWidget>(dialog, "lstTables");
        // Selects exactly the wanted items and clears every other one, so an empty list leaves no
        // table chosen.
        for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(wanted.contains(list->item(i)->text()));
    }
    // A stand-in environment that writes down its arguments.
    QString recordingEnvironment()
    {
        const QString script = home.file("vb6");
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        // The script writes to a temporary name and then renames it onto environmentLog, so a poll
        // never sees a partial file.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                    .arg(environmentLog())
                    .toUtf8());
        f.close();
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    }
    QString environmentLog() const { return home.file("vb6-args.txt"); }
    QString projectDir() const { return home.file("projects/shop"); }

    Home home;
    std::unique_ptr<db::Connection> conn;
    QStringList tables;
    std::unique_ptr<UserSource> source;
    GenVBAppHooks hooks;
    GenVBAppInputs inputs;
    QStringList messages, errors, modals, prompts;
    std::optional<QString> typed;
    std::function<int(QDialog &)> answer;
};

} // namespace

TEST_F(GenVBAppWindow, OpensOnTheFirstTabWithEveryTableSelectedAndNamedControls)
{
    // The stored name and directory fill their boxes when the dialog opens.
    StoreVbProjectName("Shop");
    StoreVbProjectDirectory(projectDir(), "/");
    frmGenVBApp dialog(*source, inputs, hooks);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Generate Visual Basic Application");
    auto *tabs = child<QTabWidget>(dialog, "SSTab1");
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), "Select Tables");
    EXPECT_EQ(tabs->tabText(1), "Form Design");
    EXPECT_EQ(tabs->tabText(2), "Set Directory");
    EXPECT_EQ(tabs->tabText(3), "Generate Application");
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(child<QListWidget>(dialog, "lstTables")->selectedItems().size(), tables.size());
    EXPECT_EQ(child<QLineEdit>(dialog, "txtProjectName")->text(), "Shop");
    EXPECT_EQ(child<QLineEdit>(dialog, "txtProjectDir")->text(), projectDir());
    EXPECT_TRUE(child<QLineEdit>(dialog, "txtProjectDir")->isReadOnly());
    EXPECT_EQ(child<QLabel>(dialog, "lblGenerationMode")->text(), "VB Project Files with Source Code");
    EXPECT_FALSE(child<QPushButton>(dialog, "cmdCancel")->isEnabled());
    // Every control must carry an object name, since these tests reach them only by name.
    EXPECT_EQ(unnamedControls(dialog), QStringList());
    EXPECT_EQ(child<QLabel>(dialog, "imgStep1")->accessibleDescription(), "Not run");
    const char *names[] = {"SelectTables", "FormDesign", "SetDirectory", "GenerateApplication"};
    // Each tab is shown in turn and kept as a screenshot named after it.
    for (int i = 0; i < 4; ++i) {
        tabs->setCurrentIndex(i);
        keepScreenshot(dialog, QStringLiteral("frmGenVBApp_") + names[i]);
    }
}

TEST_F(GenVBAppWindow, GeneratesThreeTablesAndStartsTheEnvironment)
{
    // The configured command is the recording script, so the last generation step starts it.
    inputs.configuredVb6Command = recordingEnvironment();
    frmGenVBApp dialog(*source, inputs, hooks);
    dialog.show();
    choose(dialog, kChosen);
    // The directory through Browse: two missing levels are created before generation.
    answer = [this](QDialog &d) {
        auto &dir = dynamic_cast<frmSetVBProjectDir &>(d);
        QDir().mkpath(home.file("projects"));
        EXPECT_TRUE(dir.setDirectory(home.file("projects")));
        typed = "  shop  ";
        EXPECT_TRUE(dir.newFolder());
        dir.accept();
        // The dialog's own result is returned, as runModal would return it.
        return d.result();
    };
    ASSERT_TRUE(dialog.browse());
    EXPECT_EQ(prompts, QStringList{"Enter New Folder Name: "});
    EXPECT_EQ(child<QLineEdit>(dialog, "txtProjectDir")->text(), projectDir());
    auto *name = child<QLineEdit>(dialog, "txtProjectName");
    name->setText("My App");
    // editingFinished is what strips the blanks; setText alone does not emit it.
    emit name->editingFinished();
    EXPECT_EQ(name->text(), "MyApp");

    // The click runs the whole generation before returning, and lastResult then holds its outcome.
    child<QPushButton>(dialog, "cmdGenerate")->click();
    EXPECT_EQ(dialog.lastResult().outcome, GenerationOutcome::Written) << dialog.lastResult().message.toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    for (const char *file : {"MyApp.vbp", "MyApp.vbw", "frmMain.frm", "frmAbout.frm", "basModule1.bas",
                             "basPrintGrid.bas", "frmCustomers.frm", "frmEditOrders.frm", "frmSelectOrderDetails.frm",
                             "frmOrderDetails.frm", "POINT06.ICO", "frmMain.frx"})
        EXPECT_TRUE(QFileInfo(QDir(projectDir()).filePath(file)).isFile()) << file;
    // The blank in Order Details is dropped from the form names, as the project file's Form= line
    // shows.
    EXPECT_TRUE(readText(QDir(projectDir()).filePath("MyApp.vbp")).contains("Form=frmEditOrderDetails.frm"));

    const QStringList summary = dialog.state().summary();
    ASSERT_FALSE(summary.isEmpty());
    // Either of these two files is accepted at the top of the summary.
    EXPECT_TRUE(summary.first().endsWith("frmMain.frx") || summary.first().endsWith("POINT06.ICO"))
        << "newest first: " << summary.first().toStdString();
    EXPECT_TRUE(summary.last().startsWith("Refresh Fields for: ")) << summary.last().toStdString();
    for (GenerationStep step : GenVBAppState::steps()) EXPECT_EQ(dialog.state().picture(step), StepPicture::Pass);
    EXPECT_EQ(dialog.state().animation(), "");
    EXPECT_EQ(child<QLabel>(dialog, "imgStep7")->accessibleDescription(), "Passed");
    EXPECT_TRUE(child<QPushButton>(dialog, "cmdClose")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog, "cmdCancel")->isEnabled());
    EXPECT_EQ(child<QListWidget>(dialog, "lstSummary")->count(), summary.size());
    child<QTabWidget>(dialog, "SSTab1")->setCurrentIndex(frmGenVBApp::GenerateApplication);
    keepScreenshot(dialog, "frmGenVBApp_Generated");

    // One run from the dialog counts once as attempted and once as generated, and stores the name
    // and directory chosen in the dialog.
    const SetupSettings setup = SetupSettings::load();
    EXPECT_EQ(setup.text("VBProjectName"), "MyApp");
    EXPECT_EQ(setup.text("VBProjectDir"), projectDir());
    EXPECT_EQ(setup.counter(SetupCounter::VBAppsAttempted), 1);
    EXPECT_EQ(setup.counter(SetupCounter::VBAppsGenerated), 1);

    // Generation starts the environment detached, so the test polls about five seconds for the
    // argument file.
    for (int i = 0; i < 200 && !QFile::exists(environmentLog()); ++i) QThread::msleep(25);
    EXPECT_EQ(readText(environmentLog()), "/runexit\n" + QDir(projectDir()).filePath("MyApp.vbp") + "\n");

    // dorvane-gen writes the same files for the same choice.
    const QString again = home.file("projects/again");
    // The command-line generator runs on the same source, tables and project name into a second
    // directory. Its file names and each file's bytes must equal what the dialog wrote. Here Order
    // Details is passed unquoted.
    QProcess gen;
    gen.start(QStringLiteral(DORVANE_BIN_DIR "/dorvane-gen"),
              {"vb", "--source", "Sample", "--tables", "Customers,Orders,Order Details", "--project", "MyApp",
               "--dir", again});
    // The wait is up to 60 seconds. A timeout or a non-zero exit stops the test and shows the
    // generator's error output.
    ASSERT_TRUE(gen.waitForFinished(60000));
    ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();
    const QStringList written = QDir(projectDir()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(QDir(again).entryList(QDir::Files, QDir::Name), written);
    for (const QString &file : written) {
        QFile a(QDir(projectDir()).filePath(file)), b(QDir(again).filePath(file));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_TRUE(a.readAll() == b.readAll()) << file.toStdString() << " differs";
    }

    // Run Application starts the stored project.
    QFile::remove(environmentLog());
    EXPECT_TRUE(dialog.runApplication());
    for (int i = 0; i < 200 && !QFile::exists(environmentLog()); ++i) QThread::msleep(25);
    // Run Application passes the upper-case switch, unlike the run step after generation.
    EXPECT_EQ(readText(environmentLog()), "/RUNEXIT\n" + QDir(projectDir()).filePath("MyApp.vbp") + "\n");
}

TEST_F(GenVBAppWindow, WithoutTheEnvironmentTheProjectIsStillWritten)
{
    StoreVbProjectName("Shop");
    StoreVbProjectDirectory(projectDir(), "/");
    frmGenVBApp dialog(*source, inputs, hooks);
    // Only Region is chosen, with the About box off, and no command is configured. The run step
    // therefore fails, yet generate returns true, writes Shop.vbp without frmAbout.frm, and counts
    // a generated application.
    choose(dialog, {"Region"});
    child<QCheckBox>(dialog, "chkAddAbout")->setChecked(false);
    EXPECT_TRUE(dialog.generate());
    EXPECT_TRUE(QFileInfo::exists(QDir(projectDir()).filePath("Shop.vbp")));
    EXPECT_FALSE(QFileInfo::exists(QDir(projectDir()).filePath("frmAbout.frm")));
    EXPECT_EQ(dialog.state().picture(GenerationStep::GenerateSourceCode), StepPicture::Pass);
    EXPECT_EQ(dialog.state().picture(GenerationStep::RunApplication), StepPicture::Fail);
    EXPECT_TRUE(dialog.state().summary().first().startsWith(kVb6NotFound));
    EXPECT_EQ(SetupSettings::load().counter(SetupCounter::VBAppsGenerated), 1);
}

TEST_F(GenVBAppWindow, RunApplicationWithoutAProjectSaysNotFoundAndDisablesTheButton)
{
    StoreVbProjectName("MyApp");
    StoreVbProjectDirectory(projectDir(), "/");
    // The stored project is never written here, so Run Application reports the missing .vbp and
    // turns itself off.
    frmGenVBApp dialog(*source, inputs, hooks);
    auto *run = child<QPushButton>(dialog, "cmdRunApplication");
    EXPECT_TRUE(run->isEnabled());
    run->click();
    EXPECT_EQ(messages, QStringList{QDir(projectDir()).filePath("MyApp.vbp") + "  Not Found"});
    EXPECT_FALSE(run->isEnabled());
}

TEST_F(GenVBAppWindow, AnEmptyDirectoryIsRefusedBeforeAnythingIsCounted)
{
    // No directory is stored on this private store. generate refuses with kSelectDirectoryFirst
    // before counting an attempt and leaves Generate enabled.
    frmGenVBApp dialog(*source, inputs, hooks);
    child<QLineEdit>(dialog, "txtProjectName")->setText("MyApp");
    EXPECT_FALSE(dialog.generate());
    EXPECT_EQ(messages, QStringList{kSelectDirectoryFirst});
    EXPECT_EQ(SetupSettings::load().counter(SetupCounter::VBAppsAttempted), 0);
    EXPECT_TRUE(child<QPushButton>(dialog, "cmdGenerate")->isEnabled());
}

TEST_F(GenVBAppWindow, ClosingWhileBusyIsRefusedAndCancelStopsBetweenFiles)
{
    StoreVbProjectName("MyApp");
    StoreVbProjectDirectory(projectDir(), "/");
    frmGenVBApp dialog(*source, inputs, hooks);
    dialog.show();
    choose(dialog, kChosen);
    // The starting values are the opposite of what the run should show, so a timer that never
    // fires fails these checks.
    bool closeEnabled = true, cancelEnabled = false, visibleAfterClose = false, animating = false;
    // Fires inside the run, while the window lets events through between files.
    QTimer::singleShot(0, &dialog, [&] {
        closeEnabled = child<QPushButton>(dialog, "cmdClose")->isEnabled();
        cancelEnabled = child<QPushButton>(dialog, "cmdCancel")->isEnabled();
        animating = child<QLabel>(dialog, "WebBrowser1")->movie() != nullptr;
        child<QTabWidget>(dialog, "SSTab1")->setCurrentIndex(frmGenVBApp::GenerateApplication);
        keepScreenshot(dialog, "frmGenVBApp_Busy");
        // close and reject each get the still-generating message and leave the dialog shown, which
        // accounts for the two messages checked below.
        dialog.close();
        dialog.reject();
        visibleAfterClose = dialog.isVisible();
        // The cancel is taken between files, so generation stops before basPrintGrid.bas is
        // written.
        child<QPushButton>(dialog, "cmdCancel")->click();
    });
    EXPECT_FALSE(dialog.generate());
    EXPECT_FALSE(closeEnabled);
    EXPECT_TRUE(cancelEnabled);
    EXPECT_TRUE(animating) << "the step's animation plays while the run lasts";
    EXPECT_EQ(child<QLabel>(dialog, "WebBrowser1")->movie(), nullptr) << "stopped at the end";
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_EQ(messages, (QStringList{kStillGenerating, kStillGenerating}));
    EXPECT_EQ(dialog.lastResult().outcome, GenerationOutcome::Cancelled);
    EXPECT_TRUE(dialog.state().summary().contains(kProcessCancelled));
    EXPECT_FALSE(QFileInfo::exists(QDir(projectDir()).filePath("basPrintGrid.bas"))) << "stopped before the end";
    // A cancelled run counts as attempted but not as generated.
    EXPECT_EQ(SetupSettings::load().counter(SetupCounter::VBAppsGenerated), 0);
    EXPECT_EQ(SetupSettings::load().counter(SetupCounter::VBAppsAttempted), 1);
    // Idle again: it closes.
    messages.clear();
    EXPECT_TRUE(dialog.close());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(GenVBAppWindow, FormDesignTabFollowsTheSelection)
{
    frmGenVBApp dialog(*source, inputs, hooks);
    dialog.show();
    auto *tabs = child<QTabWidget>(dialog, "SSTab1");
    // With nothing chosen, moving to Form Design shows kSelectAtLeastOneTable and switches back to
    // Select Tables.
    choose(dialog, {});
    tabs->setCurrentIndex(frmGenVBApp::FormDesign);
    EXPECT_EQ(messages, QStringList{kSelectAtLeastOneTable});
    EXPECT_EQ(tabs->currentIndex(), frmGenVBApp::SelectTables);

    messages.clear();
    choose(dialog, kChosen);
    tabs->setCurrentIndex(frmGenVBApp::FormDesign);
    auto *design = child<QListWidget>(dialog, "lstFormDesign");
    // The design list holds one row per chosen table, with the first row current.
    ASSERT_EQ(design->count(), 3);
    EXPECT_EQ(design->currentItem()->text(), "Customers");

    // Edit Form Design opens the Form Fields dialog on the table's rows, offering the VB preview.
    design->setCurrentRow(1);
    int rows = 0;
    QString previewCaption, title;
    answer = [&](QDialog &d) {
        if (auto *fields = qobject_cast<frmFormField *>(&d)) {
            rows = fields->grid()->rows() - 1;
            title = d.windowTitle();
            previewCaption = d.findChild<QPushButton *>("cmdPreview")->text();
        }
        // Every modal dialog is accepted here, whatever its type.
        return int(QDialog::Accepted);
    };
    child<QPushButton>(dialog, "cmdEditFormDesign")->click();
    EXPECT_EQ(modals, QStringList{"frmFormField"});
    EXPECT_EQ(title, "Form Design for Table: Orders");
    EXPECT_EQ(rows, source->columns("Orders").count);
    EXPECT_EQ(previewCaption, "Preview VB Form");

    // Preview VB Form verifies, refreshes and shows the edit-form preview.
    modals.clear();
    child<QPushButton>(dialog, "cmdPreviewVBForm")->click();
    EXPECT_EQ(modals, QStringList{"frmDesignVBEditForm"});

    // Without a chosen table both say so.
    modals.clear();
    // Clearing the selection leaves no chosen table, so both buttons show kSelectTableFirst and
    // open nothing.
    design->clearSelection();
    child<QPushButton>(dialog, "cmdPreviewVBForm")->click();
    child<QPushButton>(dialog, "cmdEditFormDesign")->click();
    EXPECT_TRUE(modals.isEmpty());
    EXPECT_EQ(messages, (QStringList{kSelectTableFirst, kSelectTableFirst}));

    // The width switch follows its box at once; the width is read from its box.
    child<QCheckBox>(dialog, "chkUseDefaultTextBoxWidth")->setChecked(false);
    child<QLineEdit>(dialog, "txtDefaultTextBoxWidth")->setText("3000");
    // widthOptions reflects both changes without focus having left either box.
    EXPECT_FALSE(dialog.widthOptions().useDefaultTextBoxWidth);
    EXPECT_EQ(dialog.widthOptions().defaultTextBoxWidth, 3000);
}

TEST_F(GenVBAppWindow, OverwriteStaysTickedAndAnimationCanBeHidden)
{
    frmGenVBApp dialog(*source, inputs, hooks);
    dialog.show();
    auto *overwrite = child<QCheckBox>(dialog, "chkOverwriteFiles");
    // A click on the overwrite box does not clear it.
    overwrite->click();
    EXPECT_TRUE(overwrite->isChecked());
    child<QTabWidget>(dialog, "SSTab1")->setCurrentIndex(frmGenVBApp::GenerateApplication);
    auto *hide = child<QPushButton>(dialog, "cmdHideAnimation");
    // The button switches its caption between Hide Animation and View Animation and hides or shows
    // the animation label to match.
    hide->click();
    EXPECT_EQ(hide->text(), "View Animation");
    EXPECT_FALSE(child<QLabel>(dialog, "WebBrowser1")->isVisible());
    hide->click();
    EXPECT_EQ(hide->text(), "Hide Animation");
    EXPECT_TRUE(child<QLabel>(dialog, "WebBrowser1")->isVisible());
}

TEST_F(GenVBAppWindow, ProjectDirectoryDialog)
{
    QDir().mkpath(home.file("work/old"));
    // The dialog takes the prompt and message hooks directly rather than the whole hooks set.
    frmSetVBProjectDir dialog(home.file("work/old"), hooks.inputText, hooks.base.message);
    dialog.show();
    keepScreenshot(dialog, "frmSetVBProjectDir");
    EXPECT_EQ(dialog.windowTitle(), "Set VB Project Generation Directory");
    EXPECT_EQ(dialog.directory(), home.file("work/old"));
    EXPECT_EQ(unnamedControls(dialog), QStringList());
    EXPECT_EQ(child<QLabel>(dialog, "lblWarning")->text(), kDirectoryWarning);

    // A name with a slash is refused with one message and no folder is made. An empty optional
    // from the prompt counts as a cancel.
    typed = "a/b";
    EXPECT_FALSE(dialog.newFolder());
    EXPECT_EQ(messages.size(), 1);
    typed = std::nullopt;
    EXPECT_FALSE(dialog.newFolder()) << "cancelled prompt";
    // The blanks are trimmed, and the folder is made inside the current directory and becomes the
    // new directory.
    typed = " New Project ";
    EXPECT_TRUE(dialog.newFolder());
    EXPECT_TRUE(QFileInfo(home.file("work/old/New Project")).isDir());
    EXPECT_EQ(dialog.directory(), home.file("work/old/New Project"));

    // Accepting stores the directory and a non-empty drive in Setup.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const StoredVbProject stored = ReadStoredVbProject();
    EXPECT_EQ(stored.directory, home.file("work/old/New Project"));
    EXPECT_FALSE(stored.drive.isEmpty());

    // A stored directory that is gone opens on the home folder; Cancel sets the cancel flag.
    frmSetVBProjectDir gone(home.file("nowhere"), hooks.inputText, hooks.base.message);
    EXPECT_EQ(gone.directory(), QDir::homePath());
    child<QPushButton>(gone, "cmdCancel")->click();
    EXPECT_TRUE(gone.cancelled());
}

// Tab walks the button row as it is seen; after a run the focus is back on Generate, not on
// "Database Rules...", which took it while the other buttons were disabled.
TEST_F(GenVBAppWindow, TabFollowsTheButtonRowAndARunLeavesTheFocusOnGenerate)
{
    StoreVbProjectName("MyApp");
    StoreVbProjectDirectory(projectDir(), "/");
    frmGenVBApp dialog(*source, inputs, hooks);
    dialog.show();
    child<QTabWidget>(dialog, "SSTab1")->setCurrentIndex(frmGenVBApp::GenerateApplication);
    QStringList order;
    QWidget *w = child<QPushButton>(dialog, "cmdGenerate");
    // nextInFocusChain follows the Tab order, so the six names are read in sequence starting from
    // Generate.
    for (int i = 0; i < 6; ++i, w = w->nextInFocusChain()) order << w->objectName();
    EXPECT_EQ(order, QStringList({"cmdGenerate", "cmdCancel", "cmdRunApplication", "cmdDatabaseRules",
                                  "cmdHideAnimation", "cmdClose"}));
    choose(dialog, {"Region"});
    // Focus is put on Generate before the run. While the other buttons are disabled, focus moves
    // elsewhere, and after the run it must be back on Generate.
    child<QPushButton>(dialog, "cmdGenerate")->setFocus();
    EXPECT_TRUE(dialog.generate());
    EXPECT_EQ(dialog.focusWidget(), child<QPushButton>(dialog, "cmdGenerate"));
}

// The user's own files in the chosen directory stay, the run names each file it removed, and
// the data directory is refused with a message before anything happens.
TEST_F(GenVBAppWindow, UsersFilesStayAndTheDataDirectoryIsRefused)
{
    StoreVbProjectName("MyApp");
    StoreVbProjectDirectory(projectDir(), "/");
    ASSERT_TRUE(QDir().mkpath(projectDir()));
    for (const char *name : {"notes.txt", "frmOld.frm"}) {
        QFile f(QDir(projectDir()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    // An empty string is expected back. The list marks frmOld.frm as written by a generation, so
    // the delete step may remove it, while notes.txt is not on the list and stays.
    ASSERT_EQ(WriteGeneratedFileList(projectDir(), {"frmOld.frm"}), "");   // an earlier generation's form
    {
        frmGenVBApp dialog(*source, inputs, hooks);
        choose(dialog, {"Region"});
        // Delete-all is ticked by default, yet only the listed file is removed.
        ASSERT_TRUE(child<QCheckBox>(dialog, "chkDeleteAllFiles")->isChecked());
        EXPECT_TRUE(dialog.generate());
        EXPECT_EQ(readText(QDir(projectDir()).filePath("notes.txt")), "mine");
        EXPECT_FALSE(QFileInfo::exists(QDir(projectDir()).filePath("frmOld.frm")));
        // The removed path is reported with native separators.
        EXPECT_TRUE(dialog.state().summary().contains(
            "Removed old file: " + QDir::toNativeSeparators(QDir(projectDir()).filePath("frmOld.frm"))));
    }
    // The data directory is the folder that holds the store's database inside home.
    const QString dataDir = QFileInfo(home.file("Dorvane.mdb")).absolutePath();
    const QStringList before = QDir(dataDir).entryList(QDir::Files, QDir::Name);
    ASSERT_TRUE(before.contains("Dorvane.mdb"));
    // Storing the data directory as the project directory makes the next generate refuse with one
    // message and leave the directory's files as they were.
    StoreVbProjectDirectory(dataDir, "/");
    frmGenVBApp dialog(*source, inputs, hooks);
    choose(dialog, {"Region"});
    EXPECT_FALSE(dialog.generate());
    EXPECT_EQ(dialog.lastResult().outcome, GenerationOutcome::Refused);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains("is Dorvane's data directory")) << messages.first().toStdString();
    EXPECT_EQ(QDir(dataDir).entryList(QDir::Files, QDir::Name), before);
}

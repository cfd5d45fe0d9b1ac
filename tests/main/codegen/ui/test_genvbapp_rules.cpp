// The rules of the VB application dialog without a window: names, summary order, buttons, the
// step display, cancel and close, the Setup updates on a private store, and how the Visual Basic
// environment is found and started (real files, a real process for the start).
#include "tests/main/codegen/CodegenTestSupport.h"

#include "main/codegen/GenVBAppRules.h"
#include "main/store/InternalDb.h"
#include "main/store/SetupSettings.h"
#include "platform/shell/Shell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

using namespace dv;
using namespace dv::codegen;
using namespace dv::codegen::ui;

namespace {

// Each table row pairs an input with its expected result, and the input is streamed on failure so
// a failing case names itself. RemoveBlanks drops inner blanks as well as outer ones, so " A B  C
// " becomes "ABC" and empty text stays empty.
TEST(GenVBAppRules, TextsThatTakeInput)
{
    const struct {
        QString typed, name;
    } names[] = {{"My App", "MyApp"}, {" A B  C ", "ABC"}, {"Sales", "Sales"}, {"", ""}};
    for (const auto &c : names) EXPECT_EQ(RemoveBlanks(c.typed), c.name) << c.typed.toStdString();

    EXPECT_EQ(NotFoundMessage("/tmp/x/MyApp.vbp"), "/tmp/x/MyApp.vbp  Not Found");

    // Only a whole positive number counts as a width. Surrounding blanks are accepted, so " 1200 "
    // gives 1200. Zero, a negative, trailing letters and empty text all give no value.
    const struct {
        QString text;
        std::optional<int> width;
    } widths[] = {{"4000", 4000}, {" 1200 ", 1200}, {"0", std::nullopt}, {"-5", std::nullopt},
                  {"12a", std::nullopt}, {"", std::nullopt}};
    for (const auto &c : widths) EXPECT_EQ(ParseTextBoxWidth(c.text), c.width) << c.text.toStdString();

    // The folder name is trimmed before it is checked, so "  Shop  " becomes "Shop", and inner
    // blanks are kept. A name that is empty after trimming, holds a slash, or is "." or ".." is
    // refused with a non-empty refusal, while the trimmed name is still reported.
    const struct {
        QString typed, name;
        bool refused;
    } folders[] = {{"  Shop  ", "Shop", false}, {"My Project", "My Project", false}, {"   ", "", true},
                   {"a/b", "a/b", true}, {"..", "..", true}, {".", ".", true}};
    for (const auto &c : folders) {
        const FolderNameCheck check = CheckNewFolderName(c.typed);
        EXPECT_EQ(check.name, c.name);
        EXPECT_EQ(!check.refusal.isEmpty(), c.refused) << c.typed.toStdString();
    }
}

// In the expected list, plain paths read newest first. The two Refresh Fields lines keep their
// arrival order beneath them. Once a cancel has been requested, the list ends with the cancel text
// and then the line passed with true.
TEST(GenVBAppRules, SummaryIsNewestFirstExceptRefreshAndCancelLines)
{
    GenVBAppState state;
    state.beginRun();
    state.addSummary("Refresh Fields for: Orders");
    state.addSummary("/p/MyApp.vbw");
    state.addSummary("Refresh Fields for: Customers");
    state.addSummary("/p/MyApp.vbp");
    state.requestCancel();
    state.addSummary("/p/frmMain.frm");
    state.addSummary("Generation stopped", true);
    EXPECT_EQ(state.summary(), (QStringList{"/p/frmMain.frm", "/p/MyApp.vbp", "/p/MyApp.vbw",
                                            "Refresh Fields for: Orders", "Refresh Fields for: Customers",
                                            "Process Cancelled By User.", "Generation stopped"}));
    // Each run starts from an empty summary.
    state.endRun();
    state.beginRun();
    EXPECT_TRUE(state.summary().isEmpty());
}

TEST(GenVBAppRules, ButtonsFollowTheRun)
{
    GenVBAppState state;
    // The first four flags are on when idle and off during a run. The fifth is the reverse: on
    // only while a run lasts.
    const ButtonStates idle{true, true, true, true, false};
    const ButtonStates busy{false, false, false, false, true};
    EXPECT_EQ(state.buttons(), idle);
    // disableRun clears only the run flag. The later endRun sets that flag again instead of
    // keeping it cleared.
    state.disableRun();
    EXPECT_FALSE(state.buttons().run);
    state.beginRun();
    EXPECT_EQ(state.buttons(), busy);
    // While busy, closeRefusal gives the still-generating text, which the window shows instead of
    // closing. Once idle it gives no value and closing may go ahead.
    EXPECT_EQ(state.closeRefusal(), kStillGenerating);
    state.endRun();
    EXPECT_EQ(state.buttons(), idle) << "a run may have written a project: Run Application is offered again";
    EXPECT_EQ(state.closeRefusal(), std::nullopt);
}

// takeCancelRequest reads and clears the request in one call, so a single request is seen only by
// the first check. endRun followed by beginRun drops a request left over from the finished run.
TEST(GenVBAppRules, CancelIsHonouredOnceAndNotCarriedIntoTheNextRun)
{
    GenVBAppState state;
    state.beginRun();
    EXPECT_FALSE(state.takeCancelRequest());
    state.requestCancel();
    EXPECT_TRUE(state.takeCancelRequest());
    EXPECT_FALSE(state.takeCancelRequest()) << "reset when honoured";
    state.requestCancel();
    state.endRun();
    state.beginRun();
    EXPECT_FALSE(state.takeCancelRequest());
}

TEST(GenVBAppRules, StepDisplay)
{
    using S = GenerationStep;
    GenVBAppState state;
    state.beginRun();
    // Right after beginRun, every step shows the empty box with a black caption and no animation
    // plays.
    for (S s : GenVBAppState::steps()) {
        EXPECT_EQ(state.picture(s), StepPicture::Empty);
        EXPECT_EQ(state.captionColour(s), CaptionColour::Black);
    }
    EXPECT_EQ(state.animation(), "");
    const struct {
        S step;
        QString gif;
    } steps[] = {{S::VerifyDatabase, "analyzing_computer_tv_head_md_wht.gif"}, {S::AnalyzeData, "gear3_w.gif"},
                 {S::GenerateSourceCode, "tn_comp10.gif"}, {S::RunApplication, "Dragon-04.gif"}};
    // previous and first remember the step before, so from the second step on the test checks that
    // starting a step turns the earlier caption back to black.
    S previous = S::VerifyDatabase;
    bool first = true;
    for (const auto &c : steps) {
        state.stepStarted(c.step);
        EXPECT_EQ(state.captionColour(c.step), CaptionColour::Blue);
        if (!first) {
            EXPECT_EQ(state.captionColour(previous), CaptionColour::Black);
        }
        EXPECT_EQ(state.animation(), c.gif);
        EXPECT_EQ(AnimationFile(c.step), c.gif);
        // Every step except RunApplication is finished as passed, which is why AnalyzeData later
        // shows Pass and RunApplication shows Fail.
        state.stepFinished(c.step, c.step != S::RunApplication);
        previous = c.step;
        first = false;
    }
    EXPECT_EQ(state.picture(S::AnalyzeData), StepPicture::Pass);
    EXPECT_EQ(state.picture(S::RunApplication), StepPicture::Fail);
    EXPECT_EQ(PictureFile(StepPicture::Pass), "Pass.bmp");
    EXPECT_EQ(PictureFile(StepPicture::Fail), "Fail.bmp");
    EXPECT_EQ(PictureFile(StepPicture::Empty), "EmptyCheckBox.bmp");
    state.endRun();
    EXPECT_EQ(state.animation(), "") << "stopping shows the empty page";
    EXPECT_EQ(state.picture(S::AnalyzeData), StepPicture::Pass) << "results stay shown after the run";
    // Clearing the pictures is a separate call from endRun. After it, AnalyzeData's Pass is back
    // to the empty box.
    state.resetSteps();
    EXPECT_EQ(state.picture(S::AnalyzeData), StepPicture::Empty);
}

TEST(GenVBAppRules, SetupUpdatesGoThroughTheSettings)
{
    // Home gives the test a private store, so the counters start at zero. Two attempted calls and
    // one generated call read back as 2 and 1.
    codegentest::Home home;
    CountVbAppAttempted();
    CountVbAppAttempted();
    CountVbAppGenerated();
    StoreVbProjectName("MyApp");
    // The directory and drive are written as a pair and read back with the name through
    // ReadStoredVbProject.
    StoreVbProjectDirectory("/work/projects/shop", "/");
    SetupSettings setup = SetupSettings::load();
    EXPECT_EQ(setup.counter(SetupCounter::VBAppsAttempted), 2);
    EXPECT_EQ(setup.counter(SetupCounter::VBAppsGenerated), 1);
    const StoredVbProject stored = ReadStoredVbProject();
    EXPECT_EQ(stored.name, "MyApp");
    EXPECT_EQ(stored.directory, "/work/projects/shop");
    EXPECT_EQ(stored.drive, "/");
    // An empty directory is stored as Null.
    StoreVbProjectDirectory("", "");
    // setup is loaded again to see the values written by the second store call.
    setup = SetupSettings::load();
    EXPECT_TRUE(setup.isNull("VBProjectDir"));
    EXPECT_TRUE(setup.isNull("VBProjectDrive"));
}

TEST(GenVBAppRules, DirectoryDialogComesFirstOnlyForAnotherExistingStoredDirectory)
{
    // QTemporaryDir makes a real directory, while "other" is only a path inside it that is never
    // created.
    QTemporaryDir dir;
    const QString other = dir.filePath("other");
    const struct {
        QString stored, box;
        bool dialog;
    } cases[] = {{dir.path(), dir.path(), false}, {dir.path(), dir.path() + "/", false}, {dir.path(), "", true},
                 {dir.path(), other, true}, {other, dir.path(), false} /* stored one is gone */, {"", "", false}};
    // The dialog comes first only when the stored directory exists and differs from the box. A
    // trailing slash in the box still counts as the same directory, and an empty box or another
    // path asks. A stored path that is gone or empty never asks.
    for (const auto &c : cases)
        EXPECT_EQ(DirectoryDialogFirst(c.stored, c.box), c.dialog) << c.stored.toStdString() << " / " << c.box.toStdString();
}

TEST(GenVBAppRules, EnvironmentCommand)
{
    const QString file = "/p/My Shop/MyApp.vbp";
    // A default Command is the result when nothing can start the environment, as the first two
    // cases expect.
    const Command none;
    const Command association{"/usr/bin/wine", {"start", "/unix", file}};
    const Command appended{"/usr/local/bin/vb6", {}};
    const struct {
        QString configured;
        Command associated;
        Command expected;
    } cases[] = {
        {"", none, none},
        {"   ", none, none},
        {"vb6run", none, {"vb6run", {"/runexit", file}}},
        {"wine \"/opt/VB 98/VB6.EXE\"", association, {"wine", {"/opt/VB 98/VB6.EXE", "/runexit", file}}},
        {"", association, {"/usr/bin/wine", {"start", "/unix", "/runexit", file}}},
        {"", appended, {"/usr/local/bin/vb6", {"/runexit", file}}},
    };
    for (const auto &c : cases) {
        const Command got = VbEnvironmentCommand(c.configured, c.associated, "/runexit", file);
        EXPECT_EQ(got.program, c.expected.program) << c.configured.toStdString();
        EXPECT_EQ(got.arguments, c.expected.arguments) << c.configured.toStdString();
    }
}

// Records what the environment is told.
class Recorder : public GenerationEvents {
public:
    // Steps are logged by their integer value, so "start 7" below is the value RunGeneratedProject
    // reports for its step.
    void stepStarted(GenerationStep s) override { log << QStringLiteral("start %1").arg(int(s)); }
    void stepFinished(GenerationStep s, bool passed) override
    {
        log << QStringLiteral("%1 %2").arg(passed ? "pass" : "fail").arg(int(s));
    }
    // The flag passed with a summary line is ignored; only the text is kept.
    void summary(const QString &line, bool) override { log << line; }
    // It never asks to cancel, so the run step always goes through to its end.
    bool cancelRequested() override { return false; }
    QStringList log;
};

TEST(GenVBAppRules, RunApplicationNeedsTheProjectAndStartsTheEnvironment)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("MyApp.vbp");
    QList<Command> started;
    // start records each command and reports success without starting anything. noAssociation
    // returns an empty Command, so only the configured command can be used.
    const auto start = [&](const Command &c) { started << c; return true; };
    const auto noAssociation = [](const QString &) { return Command{}; };

    // The stored project is directory, name and drive, and the checked file is directory/name.vbp.
    // With no such file, the outcome asks to disable Run Application and names the missing path.
    RunOutcome out = RunApplication({dir.path(), "MyApp", "/"}, "vb6run", noAssociation, start);
    EXPECT_FALSE(out.started);
    EXPECT_TRUE(out.disableRun);
    EXPECT_EQ(out.message, file + "  Not Found");
    // An empty stored project also disables the button, and neither call reached start.
    out = RunApplication({"", "", ""}, "vb6run", noAssociation, start);
    EXPECT_TRUE(out.disableRun) << "nothing stored yet";
    EXPECT_TRUE(started.isEmpty());

    // Creating an empty .vbp is enough to pass the file check. With the file present but nothing
    // configured and no association, Run stays enabled and kVb6NotFound is reported.
    QFile(file).open(QIODevice::WriteOnly);
    out = RunApplication({dir.path(), "MyApp", "/"}, "", noAssociation, start);
    EXPECT_FALSE(out.started);
    EXPECT_FALSE(out.disableRun);
    EXPECT_EQ(out.message, kVb6NotFound);

    out = RunApplication({dir.path(), "MyApp", "/"}, "vb6run", noAssociation, start);
    EXPECT_TRUE(out.started);
    ASSERT_EQ(started.size(), 1);
    // Run Application passes the upper-case switch, unlike the "/runexit" used by the run step
    // after generation in the next test.
    EXPECT_EQ(started[0].arguments, (QStringList{"/RUNEXIT", file}));

    // When the start function fails, the message is "Could not start" followed by the configured
    // program.
    out = RunApplication({dir.path(), "MyApp", "/"}, "vb6run", noAssociation, [](const Command &) { return false; });
    EXPECT_FALSE(out.started);
    EXPECT_EQ(out.message, "Could not start vb6run");
}

TEST(GenVBAppRules, RunStepReportsAMissingEnvironmentAndStartsARealOne)
{
    const auto noAssociation = [](const QString &) { return Command{}; };
    Recorder missing;
    // With no environment, RunGeneratedProject returns false and reports a start, then one summary
    // line made of the not-found text joined with the files-written text, then a failed step.
    EXPECT_FALSE(RunGeneratedProject("/p/MyApp.vbp", "", noAssociation, [](const Command &) { return true; }, missing));
    EXPECT_EQ(missing.log, (QStringList{"start 7", kVb6NotFound + kVb6NotFoundFilesWritten, "fail 7"}));

    // A stand-in environment that writes down its arguments, started for real and not waited for.
    QTemporaryDir dir;
    const QString script = dir.filePath("vb6");
    const QString out = dir.filePath("args.txt");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes its arguments one per line to a temporary name and then renames it, so
        // the polling loop below never reads a half-written file.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(out).toUtf8());
    }
    // Owner execute permission lets the script itself be the program that is started.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Recorder found;
    // The project path holds a blank and must arrive as a single argument.
    EXPECT_TRUE(RunGeneratedProject(dir.filePath("My App.vbp"), script, noAssociation,
                                    [](const Command &c) { return shell::startDetached(c.program, c.arguments); }, found));
    EXPECT_EQ(found.log, (QStringList{"start 7", "pass 7"}));
    // The process is started detached and is not waited for, so the test polls up to 200 times 25
    // ms, about five seconds, for the file to appear.
    for (int i = 0; i < 200 && !QFile::exists(out); ++i) QThread::msleep(25);
    EXPECT_EQ(codegentest::readText(out), "/runexit\n" + dir.filePath("My App.vbp") + "\n");
}

} // namespace

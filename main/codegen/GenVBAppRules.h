// Rules of the Generate Visual Basic Application dialog that need no toolkit: its messages, the
// button states while idle and busy, the summary box order, the step display (caption colours,
// pictures, animations), the cancel request, the project-name clean-up, the Setup updates, and
// finding and starting the Visual Basic 6 environment. The window only shows what this says.
#pragma once

#include "main/codegen/project/VbProject.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace dv::codegen::ui {

inline const QString kGenVBAppCaption = QStringLiteral("Generate Visual Basic Application");
inline const QString kSetVBProjectDirCaption = QStringLiteral("Set VB Project Generation Directory");
inline const QString kSelectAtLeastOneTable = QStringLiteral("You must select at least one table");
inline const QString kSelectDirectoryFirst =
    QStringLiteral("A VB Project Directory where files will be written to must be selected first.  "
                   "Click on the Browse button to select a VB Project Directory");
inline const QString kProcessCancelled = QStringLiteral("Process Cancelled By User.");
inline const QString kRefreshFieldsPrefix = QStringLiteral("Refresh Fields for: ");
inline const QString kStillGenerating = QStringLiteral(
    "Program appears to be in the middle of trying to generate code. You must hit the cancel button to first "
    "stop the code generation process. When it stops, the \"Close\" button will become enabled for closing "
    "this window.");
inline const QString kVb6NotFound = QStringLiteral(
    "Cannot Find your Visual Basic program file \"VB6.EXE\".  This file is required to generate code, run and "
    "compile code. ");
// Generation no longer stops without the environment; the run step says what was still done.
inline const QString kVb6NotFoundFilesWritten =
    QStringLiteral("The project files were written; set the VB6 command or associate .vbp files with "
                   "Visual Basic 6 to run them.");
inline const QString kGenerationModeText = QStringLiteral("VB Project Files with Source Code");
inline const QString kNewFolderPrompt = QStringLiteral("Enter New Folder Name: ");
inline const QString kDirectoryWarning =
    QStringLiteral("WARNING: All files in this directory may be deleted.  Do not assign this directory to an "
                   "existing VB Project directory");

// Project names are used as file and VB identifiers: blanks go ("My App" -> "MyApp").
QString RemoveBlanks(const QString &name);

// "{path}  Not Found".
QString NotFoundMessage(const QString &path);

// The text of the default text-box width box as a width; nullopt when it is not a positive
// whole number.
std::optional<int> ParseTextBoxWidth(const QString &text);

// A new folder name as typed (trimmed); nullopt with the reason when it cannot be one folder.
struct FolderNameCheck {
    QString name;
    QString refusal;   // empty when the name can be used
};
FolderNameCheck CheckNewFolderName(const QString &typed);

enum class StepPicture { Empty, Pass, Fail };
enum class CaptionColour { Black, Blue };

// The picture and animation files of the Graphics folder.
QString PictureFile(StepPicture picture);   // "EmptyCheckBox.bmp", "Pass.bmp", "Fail.bmp"
QString AnimationFile(GenerationStep step); // e.g. "gear3_w.gif" for step 2

struct ButtonStates {
    bool run = true, generate = true, close = true, browse = true, cancel = false;
    bool operator==(const ButtonStates &) const = default;
};

// The state of one dialog: busy or idle, the steps as shown, the summary box, the cancel
// request. GenerationEvents calls land here through the window.
class GenVBAppState {
public:
    static const QList<GenerationStep> &steps();

    bool busy() const { return m_busy; }
    ButtonStates buttons() const;

    // Generate pressed (after the directory check): busy, fresh summary, every step empty.
    void beginRun();
    // The run ended (any outcome): idle, animation stopped, no cancel request left over.
    void endRun();
    // Run Application found no project: its button stays off until a project is written.
    void disableRun() { m_runEnabled = false; }

    // "&Cancel": the line goes to the end of the summary and the request waits for the next check.
    void requestCancel();
    // The engine's check: true once per request (the request is reset when honoured).
    bool takeCancelRequest();

    // A summary line: at the top (newest first), except the "Refresh Fields for: " lines and
    // the cancel line, which go to the end. atEnd also sends a line to the end.
    void addSummary(const QString &line, bool atEnd = false);
    const QStringList &summary() const { return m_summary; }

    void resetSteps();
    void stepStarted(GenerationStep step);
    void stepFinished(GenerationStep step, bool passed);
    void stopAnimation() { m_animation.clear(); }
    StepPicture picture(GenerationStep step) const;
    CaptionColour captionColour(GenerationStep step) const;
    // The animation playing, "" for the empty silver page.
    const QString &animation() const { return m_animation; }

    // The message when the dialog may not close now (busy).
    std::optional<QString> closeRefusal() const;

private:
    static int index(GenerationStep step);

    bool m_busy = false;
    bool m_runEnabled = true;
    bool m_cancelRequested = false;
    QStringList m_summary;
    StepPicture m_pictures[4] = {StepPicture::Empty, StepPicture::Empty, StepPicture::Empty, StepPicture::Empty};
    int m_current = -1;   // index of the step whose caption is blue
    QString m_animation;
};

// Setup row updates through the settings facade (each opens and closes the store; throw db::Error).
void CountVbAppAttempted();
void CountVbAppGenerated();
void StoreVbProjectName(const QString &name);
void StoreVbProjectDirectory(const QString &directory, const QString &drive);

// The stored project directory, name and drive ("" when Null).
struct StoredVbProject {
    QString directory, name, drive;
};
StoredVbProject ReadStoredVbProject();

// "When the stored project directory exists but the box is empty or names another directory",
// the directory dialog comes first.
bool DirectoryDialogFirst(const QString &storedDirectory, const QString &boxDirectory);

// {dir}/{P}.vbp
QString ProjectFilePath(const QString &directory, const QString &projectName);

// A program and its arguments, started without a shell.
struct Command {
    QString program;
    QStringList arguments;
    bool isValid() const { return !program.isEmpty(); }
};

// The Visual Basic 6 environment to run a project with the given switch ("/runexit" after a
// generation, "/RUNEXIT" from Run Application): the configured command line when one is set
// (program and its own arguments, then the switch and the project), else the program associated
// with .vbp files (the switch placed before the project where its entry takes the file).
// associated: the association for the project file, looked up by the caller.
Command VbEnvironmentCommand(const QString &configuredCommand, const Command &associated, const QString &runSwitch,
                             const QString &projectFile);

// Where the configured command comes from: DORVANE_VB6_COMMAND, else the "VB6Command" entry of
// the program's settings file. Read by the window and passed on as a value.
QString ConfiguredVb6Command();
// The association of .vbp files with the project file as argument (xdg-mime).
Command AssociatedVbCommand(const QString &projectFile);

struct RunOutcome {
    bool started = false;
    QString message;          // for the user; empty when started
    bool disableRun = false;  // the project file is missing
};
// Run Application: the project file must exist; then the environment is started, not waited for.
RunOutcome RunApplication(const StoredVbProject &project, const QString &configuredCommand,
                          const std::function<Command(const QString &projectFile)> &associated,
                          const std::function<bool(const Command &)> &start);

// Step 7 of a generation: starts the environment on the written project and reports the step.
// True when the environment was started.
bool RunGeneratedProject(const QString &projectFile, const QString &configuredCommand,
                         const std::function<Command(const QString &projectFile)> &associated,
                         const std::function<bool(const Command &)> &start, GenerationEvents &events);

} // namespace dv::codegen::ui

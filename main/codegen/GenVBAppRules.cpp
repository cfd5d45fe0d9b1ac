/*
 * Rules and state of the generate-application window, kept apart from any widgets: name and width
 * parsing, folder-name checks, step pictures and animations, and a state object that tracks
 * buttons, step marks, cancel requests and summary lines. It also handles the counters and project
 * settings in the internal store, and building and starting the command that opens the generated
 * project. GenVBAppState expects beginRun, then stepStarted and stepFinished per step while
 * takeCancelRequest is polled, then endRun. The two run functions take the association lookup and
 * the process start as callables.
 */
#include "main/codegen/GenVBAppRules.h"

#include "main/store/InternalDb.h"
#include "main/store/SetupSettings.h"
#include "platform/shell/Shell.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

namespace dv::codegen::ui {

QString RemoveBlanks(const QString &name)
{
    QString out = name;
    // Only spaces are removed; tabs and other whitespace stay.
    out.remove(u' ');
    return out;
}

QString NotFoundMessage(const QString &path)
{
    return path + QStringLiteral("  Not Found");
}

std::optional<int> ParseTextBoxWidth(const QString &text)
{
    bool ok = false;
    const int width = text.trimmed().toInt(&ok);
    // Text that is not a number, or is zero or negative, gives no value; " 4000 " gives 4000.
    if (!ok || width <= 0) return std::nullopt;
    return width;
}

FolderNameCheck CheckNewFolderName(const QString &typed)
{
    FolderNameCheck check{typed.trimmed(), QString()};
    // The name is checked after trimming, and an empty refusal means the name is accepted.
    if (check.name.isEmpty())
        check.refusal = QStringLiteral("Enter a folder name.");
    else if (check.name.contains(u'/') || check.name == u"." || check.name == u"..")
        check.refusal = QStringLiteral("A folder name cannot contain \"/\" or be \".\" or \"..\": ") + check.name;
    return check;
}

QString PictureFile(StepPicture picture)
{
    switch (picture) {
    case StepPicture::Pass: return QStringLiteral("Pass.bmp");
    case StepPicture::Fail: return QStringLiteral("Fail.bmp");
    case StepPicture::Empty: break;
    }
    // Empty and any value outside the enum both give the empty check-box picture.
    return QStringLiteral("EmptyCheckBox.bmp");
}

QString AnimationFile(GenerationStep step)
{
    switch (step) {
    case GenerationStep::VerifyDatabase: return QStringLiteral("analyzing_computer_tv_head_md_wht.gif");
    case GenerationStep::AnalyzeData: return QStringLiteral("gear3_w.gif");
    case GenerationStep::GenerateSourceCode: return QStringLiteral("tn_comp10.gif");
    case GenerationStep::RunApplication: return QStringLiteral("Dragon-04.gif");
    }
    return QString();
}

const QList<GenerationStep> &GenVBAppState::steps()
{
    // This order fixes each step's index, which indexes m_pictures.
    static const QList<GenerationStep> all = {GenerationStep::VerifyDatabase, GenerationStep::AnalyzeData,
                                              GenerationStep::GenerateSourceCode, GenerationStep::RunApplication};
    return all;
}

int GenVBAppState::index(GenerationStep step)
{
    // Gives -1 for a value that is not in the list.
    return int(steps().indexOf(step));
}

ButtonStates GenVBAppState::buttons() const
{
    // While busy, only the last flag is true.
    if (m_busy) return ButtonStates{false, false, false, false, true};
    return ButtonStates{m_runEnabled, true, true, true, false};
}

void GenVBAppState::beginRun()
{
    m_busy = true;
    // Clearing the flag here keeps a request left over from an earlier run from stopping this one.
    m_cancelRequested = false;
    m_summary.clear();
    resetSteps();
}

void GenVBAppState::endRun()
{
    m_busy = false;
    m_cancelRequested = false;
    stopAnimation();
    // A new project may now exist: Run Application is offered again and checks for it.
    m_runEnabled = true;
}

void GenVBAppState::requestCancel()
{
    // The cancellation line is always appended at the end of the summary.
    addSummary(kProcessCancelled, true);
    m_cancelRequested = true;
}

bool GenVBAppState::takeCancelRequest()
{
    // Read and cleared together, so each request is seen once.
    const bool requested = m_cancelRequested;
    m_cancelRequested = false;
    return requested;
}

void GenVBAppState::addSummary(const QString &line, bool atEnd)
{
    // Ordinary lines go to the front, so adding A and then B gives B, A; forced, refresh and
    // cancellation lines go to the end in the order they arrive.
    if (atEnd || line.startsWith(kRefreshFieldsPrefix) || line == kProcessCancelled)
        m_summary.append(line);
    else
        m_summary.prepend(line);
}

void GenVBAppState::resetSteps()
{
    for (StepPicture &p : m_pictures) p = StepPicture::Empty;
    // -1 matches no step, so every caption goes black.
    m_current = -1;
    m_animation.clear();
}

void GenVBAppState::stepStarted(GenerationStep step)
{
    m_current = index(step);
    m_animation = AnimationFile(step);
}

void GenVBAppState::stepFinished(GenerationStep step, bool passed)
{
    m_pictures[index(step)] = passed ? StepPicture::Pass : StepPicture::Fail;
}

StepPicture GenVBAppState::picture(GenerationStep step) const
{
    return m_pictures[index(step)];
}

CaptionColour GenVBAppState::captionColour(GenerationStep step) const
{
    // Only the step last started is blue; it stays blue after it finishes, until another step
    // starts or the steps are reset.
    return index(step) == m_current ? CaptionColour::Blue : CaptionColour::Black;
}

std::optional<QString> GenVBAppState::closeRefusal() const
{
    if (m_busy) return kStillGenerating;
    return std::nullopt;
}

namespace {
void addToCounter(SetupCounter counter)
{
    auto db = OpenInternalDb();
    // Each call opens its own connection and adds 1, stamped with the current time.
    SetupSettings::addToCounter(*db, counter, 1, QDateTime::currentDateTime());
    CloseInternalDb(db);
}
void updateSetup(const QList<QPair<QString, QVariant>> &values)
{
    auto db = OpenInternalDb();
    SetupSettings::update(*db, values);
    CloseInternalDb(db);
}
} // namespace

void CountVbAppAttempted() { addToCounter(SetupCounter::VBAppsAttempted); }
void CountVbAppGenerated() { addToCounter(SetupCounter::VBAppsGenerated); }

void StoreVbProjectName(const QString &name)
{
    updateSetup({{QStringLiteral("VBProjectName"), name}});
}

void StoreVbProjectDirectory(const QString &directory, const QString &drive)
{
    // An empty directory or drive is stored as Null.
    updateSetup({{QStringLiteral("VBProjectDir"), textOrNull(directory)},
                 {QStringLiteral("VBProjectDrive"), textOrNull(drive)}});
}

StoredVbProject ReadStoredVbProject()
{
    const SetupSettings setup = SetupSettings::load();
    return StoredVbProject{setup.text(QStringLiteral("VBProjectDir")), setup.text(QStringLiteral("VBProjectName")),
                           setup.text(QStringLiteral("VBProjectDrive"))};
}

bool DirectoryDialogFirst(const QString &storedDirectory, const QString &boxDirectory)
{
    // Offered only when the stored directory exists; it is offered if the box is empty or names a
    // different path after cleaning, so "C:/a/" and "C:/a" count as the same.
    if (storedDirectory.isEmpty() || !QFileInfo(storedDirectory).isDir()) return false;
    return boxDirectory.isEmpty() || QDir::cleanPath(boxDirectory) != QDir::cleanPath(storedDirectory);
}

QString ProjectFilePath(const QString &directory, const QString &projectName)
{
    // "C:/Proj" with "App" gives "C:/Proj/App.vbp".
    return QDir(directory).filePath(projectName + QStringLiteral(".vbp"));
}

Command VbEnvironmentCommand(const QString &configuredCommand, const Command &associated, const QString &runSwitch,
                             const QString &projectFile)
{
    // A non-blank configured command wins: its split words, then the run switch, then the project
    // file.
    const QStringList configured = QProcess::splitCommand(configuredCommand.trimmed());
    if (!configured.isEmpty())
        return Command{configured.first(), configured.mid(1) << runSwitch << projectFile};
    if (!associated.isValid()) return {};
    Command command = associated;
    // When the associated arguments already name the project file, the switch goes just before it;
    // otherwise both are appended.
    const qsizetype at = command.arguments.indexOf(projectFile);
    if (at >= 0)
        command.arguments.insert(at, runSwitch);
    else
        command.arguments << runSwitch << projectFile;
    return command;
}

QString ConfiguredVb6Command()
{
    const QString fromEnv = qEnvironmentVariable("DORVANE_VB6_COMMAND");
    // The environment variable wins when it is not blank and is returned untrimmed; otherwise the
    // settings entry is used, which may be empty.
    if (!fromEnv.trimmed().isEmpty()) return fromEnv;
    return QSettings(QStringLiteral("Dorvane"), QStringLiteral("Dorvane")).value(QStringLiteral("VB6Command")).toString();
}

Command AssociatedVbCommand(const QString &projectFile)
{
    // Asks the platform shell for the program associated with the .vbp extension, given this
    // project file.
    const shell::AssociatedCommand found = shell::associatedCommandForExtension(QStringLiteral(".vbp"), projectFile);
    return Command{found.program, found.arguments};
}

RunOutcome RunApplication(const StoredVbProject &project, const QString &configuredCommand,
                          const std::function<Command(const QString &)> &associated,
                          const std::function<bool(const Command &)> &start)
{
    const QString file = ProjectFilePath(project.directory, project.name);
    // The third flag of the outcome is set only on this not-found path.
    if (project.directory.isEmpty() || project.name.isEmpty() || !QFileInfo(file).isFile())
        return RunOutcome{false, NotFoundMessage(file), true};
    const Command command =
        VbEnvironmentCommand(configuredCommand, associated(file), QStringLiteral("/RUNEXIT"), file);
    // No configured command and no association: the not-found message, without starting anything.
    if (!command.isValid()) return RunOutcome{false, kVb6NotFound, false};
    if (!start(command))
        return RunOutcome{false, QStringLiteral("Could not start ") + command.program, false};
    return RunOutcome{true, QString(), false};
}

bool RunGeneratedProject(const QString &projectFile, const QString &configuredCommand,
                         const std::function<Command(const QString &)> &associated,
                         const std::function<bool(const Command &)> &start, GenerationEvents &events)
{
    events.stepStarted(GenerationStep::RunApplication);
    const Command command =
        VbEnvironmentCommand(configuredCommand, associated(projectFile), QStringLiteral("/runexit"), projectFile);
    if (!command.isValid()) {
        // Summary lines go to the front (atEnd false), and the step is marked failed before
        // returning.
        events.summary(kVb6NotFound + kVb6NotFoundFilesWritten, false);
        events.stepFinished(GenerationStep::RunApplication, false);
        return false;
    }
    if (!start(command)) {
        events.summary(QStringLiteral("Could not start ") + command.program, false);
        events.stepFinished(GenerationStep::RunApplication, false);
        return false;
    }
    // A started process counts as a pass; its exit is not awaited here.
    events.stepFinished(GenerationStep::RunApplication, true);
    return true;
}

} // namespace dv::codegen::ui

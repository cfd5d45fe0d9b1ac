// A whole Visual Basic 6 project for the selected tables of a data source: the project and
// workspace files, the main form, the optional About form, the general and grid-printing modules,
// the three forms of every table (VbForms.h) and the icon resources, written into one working
// directory step by step. The file texts are pure functions; WriteVbProject does the steps and
// reports them through GenerationEvents, so the dialog and dorvane-gen share one sequence.
#pragma once

#include "main/codegen/ControlWidths.h"
#include "main/codegen/ProjectDirectory.h"
#include "main/codegen/UniqueNames.h"
#include "main/codegen/TableDescription.h"
#include "main/codegen/UserSource.h"
#include "main/codegen/forms/VbForms.h"
#include "main/sources/Connections.h"
#include "main/sources/CurrentSource.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace dv::codegen {

struct VbProjectSettings {
    QString projectName;       // blanks already removed
    QString directory;         // absolute; created level by level when missing
    QStringList tables;        // as listed, in list order
    bool addAbout = true;      // "Add \"About\" Form"
    bool deleteExisting = true;   // "Delete All Existing Files …": only those an earlier generation listed
    ProtectedDirectories protectedDirs;   // refused as the project directory
    WidthOptions widths;       // "Use Default TextBox Width" and its width
    FormOptions forms;         // case, database kind, design screen, spreadsheet library present
    QString homePage;          // About form
    QString copyrightNotice;   // About form
    QString resourceDir;       // where POINT06.ICO, frmMain.frx and Graphics/ ship; empty: VbProjectResourceDir()
    QString productPage;       // the maker's product page on the About form; empty: the program's own
};

// What the generated OpenDb needs to know about the open data source.
struct VbConnectionInfo {
    QString dataSourceEntry;   // the entry as the data-source list shows it
    QString accessFile;        // full path when the source is an Access file, else empty
    QString user;              // written to the generated settings file, never into the source
    QString password;
};

// The login of a DSN as the caller keeps it (the run's logins, the saved ones); nullopt for none.
using DsnLoginLookup = std::function<std::optional<Credentials>(const QString &dsn)>;

// The connection facts of a source for its generated project: the entry under its displayed
// name, the file of an Access source, and for a DSN the login `login` finds (asked only then).
VbConnectionInfo VbConnectionInfoOf(const CurrentSource &source, const QString &displayedName,
                                    const DsnLoginLookup &login);

// Why a project name (blanks already removed) cannot be used, or empty when it can: it names
// files in the project directory and is the project's name inside Visual Basic, so it must be
// an identifier (a letter first, then letters, digits or "_", at most 40), not a word of the
// language (Sub, End, ...) and not the name of one of the project's own modules or forms.
QString ProjectNameProblem(const QString &name);
// The same, knowing the tables: the project name may not repeat a table's form names either.
QString ProjectNameProblem(const QString &name, const QList<TableStem> &stems);

// The directories of this installation that no project may be written into (data, program and
// home directory), for the dialog and dorvane-gen to pass in with the settings.
ProtectedDirectories InstallationDirectories();

// The stems of the tables' generated names (frm{stem}, frmEdit{stem}, frmSelect{stem},
// mnu{stem} and the query globals): unique against each other and against the project's own
// forms, modules and menu items (a table Main gets Main2, as frmMain is the main form).
QList<TableStem> VbTableStems(const QStringList &tables);
// The names of the project's own modules and forms and those of its tables, in project order.
QStringList VbModuleAndFormNames(const QList<TableStem> &stems);
// The kinds of file the VB generator writes: forms and their binary parts, modules, project and
// workspace files, its settings file and the icon. It removes only those an earlier generation
// listed (kGeneratedFileList); the others of these kinds it reports as kept.
OwnFiles VbOwnFiles(const QString &projectName);

// The shipped resources of generated projects (POINT06.ICO, frmMain.frx, Graphics/ with the step
// pictures and animations): the "vbproject" folder of the program's assets.
QString VbProjectResourceDir();

// Text widths in the generated forms' own font (MS Sans Serif 8 pt at 96 dpi, in twips), from a
// fixed table of character widths: measuring needs no toolkit and no display, so the dialog and
// dorvane-gen size the controls of the same data alike.
TextWidth DesignTextWidth();

// {P}.ini: the login of a data source name, beside the project, read by the generated OpenDb
// (the source code itself never holds it). Not written for an Access file.
QString VBSettingsFileName(const VbProjectSettings &settings);
QString VBSettingsFile(const VbConnectionInfo &connection);
bool WritesSettingsFile(const VbConnectionInfo &connection);

// The file texts (CR LF line ends).
QString VBProjectFile(const VbProjectSettings &settings, const QList<TableDescription> &tables);
QString VBWorkspaceFile(const VbProjectSettings &settings, const QList<TableDescription> &tables);
QString VBMainForm(const VbProjectSettings &settings, const QList<TableDescription> &tables);
QString VBAboutForm(const VbProjectSettings &settings);
QString VBModule1(const VbProjectSettings &settings, const QList<TableDescription> &tables,
                  const VbConnectionInfo &connection);
QString VBPrintGridModule();

// The generation steps as the dialog shows them.
enum class GenerationStep { VerifyDatabase = 1, AnalyzeData = 2, GenerateSourceCode = 3, RunApplication = 7 };

class GenerationEvents {
public:
    virtual ~GenerationEvents() = default;
    virtual void stepStarted(GenerationStep step) = 0;
    virtual void stepFinished(GenerationStep step, bool passed) = 0;
    // A summary line: newest first, except the lines that belong at the end.
    virtual void summary(const QString &line, bool atEnd) = 0;
    // Read at the fixed points between files; true stops the run there.
    virtual bool cancelRequested() = 0;
    // The standard error message of a failure the run goes on after (a table whose data could
    // not be read keeps the default widths). The summary names it too.
    virtual void standardError(const QString &text) { (void)text; }
};

// Refused: a setting cannot be used (project name, directory); nothing was written.
enum class GenerationOutcome { Written, Cancelled, RulesCheckFailed, Unwritable, Failed, Refused };

struct GenerationResult {
    GenerationOutcome outcome = GenerationOutcome::Failed;
    QString message;           // the user message for every outcome but Written
    QStringList written;       // every file written, in order
    QStringList removed;       // every old file removed before writing, in order
    QStringList kept;          // files named like generated ones that stayed, each with the reason
};

// Steps 1 to 3: checks that every file can be written, verifies each table and creates its
// missing form fields, clears the directory when asked, writes every file and copies the
// resources. Starting the environment (step 7) is the caller's.
GenerationResult WriteVbProject(UserSource &source, const VbProjectSettings &settings,
                                const VbConnectionInfo &connection, const TextWidth &textWidth,
                                GenerationEvents &events);

} // namespace dv::codegen

// A whole Visual Basic 6 project for the selected tables of a data source: the project and
// workspace files, the main form, the optional About form, the general and grid-printing modules,
// the three forms of every table (VbForms.h) and the icon resources, written into one working
// directory step by step. The file texts are pure functions; WriteVbProject does the steps and
// reports them through GenerationEvents, so the dialog and dorvane-gen share one sequence.
#pragma once

#include "main/codegen/ControlWidths.h"
#include "main/codegen/TableDescription.h"
#include "main/codegen/UserSource.h"
#include "main/codegen/forms/VbForms.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dv::codegen {

struct VbProjectSettings {
    QString projectName;       // blanks already removed
    QString directory;         // absolute; created level by level when missing
    QStringList tables;        // as listed, in list order
    bool addAbout = true;      // "Add \"About\" Form"
    bool deleteExisting = true;   // "Delete All Existing Files …" (keeps .mdb and MSSCCPRJ.SCC)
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

// Why a project name (blanks already removed) cannot be used, or empty when it can: it names
// files in the project directory, so separators and reserved characters are refused.
QString ProjectNameProblem(const QString &name);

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
};

enum class GenerationOutcome { Written, Cancelled, RulesCheckFailed, Unwritable, Failed };

struct GenerationResult {
    GenerationOutcome outcome = GenerationOutcome::Failed;
    QString message;           // the user message for every outcome but Written
    QStringList written;       // every file written, in order
};

// Steps 1 to 3: checks that every file can be written, verifies each table and creates its
// missing form fields, clears the directory when asked, writes every file and copies the
// resources. Starting the environment (step 7) is the caller's.
GenerationResult WriteVbProject(UserSource &source, const VbProjectSettings &settings,
                                const VbConnectionInfo &connection, const TextWidth &textWidth,
                                GenerationEvents &events);

} // namespace dv::codegen

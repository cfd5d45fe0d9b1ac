// The writing sequence of a generated ASP application, shared by the generation dialog and
// dorvane-gen: the directory checks, the rules check, the form fields, then main.html and the
// listing, edit and save pages of every selected table, reported step by step. Also the single
// writes of the edit-page preview and of the HTML form.
#pragma once

#include "main/codegen/ProjectDirectory.h"
#include "main/codegen/UserSource.h"
#include "main/web/AspPages.h"

#include <QString>
#include <optional>
#include <QStringList>

namespace dv::web {

inline const QString kSelectAspDirectoryFirst = QStringLiteral("Select an ASP Project Directory first.");
inline const QString kRulesCheckFailedText =
    QStringLiteral("For Help, please refer to the list of rules that a database must adhere to before it can be "
                   "processed for code generation.\n\nPlease make corrections to database and try again. ");
inline const QString kCreatingFormFieldsFor = QStringLiteral("Creating Form Fields for: ");
inline const QString kAspProcessCancelled = QStringLiteral("Process Cancelled By User.");

struct AspRunSettings {
    QString projectName;        // {P}: the main page's title
    QString rootDirectory;      // the local web server's root
    QString projectDirectory;   // receives the files; at or below the root
    QStringList tables;         // the selected tables as listed, in list order
    QStringList allTables;      // every table of the main window's list, for the main page
    AspOptions options;
    codegen::ProtectedDirectories protectedDirs;   // the data and program directories are refused
};

enum class AspStep { VerifyDatabase = 1, AnalyzeData = 2, GenerateSourceCode = 3, RunApplication = 4 };

class AspRunEvents {
public:
    virtual ~AspRunEvents() = default;
    virtual void stepFinished(AspStep step, bool passed) = 0;
    // A line for the summary, in order.
    virtual void summary(const QString &line) = 0;
    // Read after each table's form fields and after each page; true stops the run there.
    virtual bool cancelRequested() = 0;
};

enum class AspOutcome { Written, Cancelled, RulesCheckFailed, Refused, Unwritable, Failed };

struct AspRunResult {
    AspOutcome outcome = AspOutcome::Failed;
    QString message;          // for every outcome but Written
    QStringList written;      // full paths, in order
    QString subdirectory;     // {SUB}
};

// The target checks of generated files, in one place: the directory must not be a symbolic
// link, nor the program's data or program directory. Returns the refusal, or "" when the
// directory may receive files.
QString AspTargetRefusal(const QString &projectDirectory, const codegen::ProtectedDirectories &protectedDirs);

AspRunResult WriteAspApplication(codegen::UserSource &source, const AspRunSettings &settings, AspRunEvents &events);

// Writes one page (Windows-1252, one line break after the text) into the directory, never
// through a symbolic link. Returns "" or the error message.
QString WriteWebFile(const QString &directory, const QString &name, const QString &text, bool privateFile = false);

// The preview: the table's edit page as TempEdit.asp in the project directory. On success the
// address to open; otherwise the message.
struct PreviewResult {
    bool written = false;
    QString address;   // http://localhost/{SUB}/TempEdit.asp?mlng=e&mlng{ID}=1
    QString message;
};
inline const QString kPreviewDirectoriesMissing = QStringLiteral(
    "Project Directory and LocalHost Directories must be completed first, on Set Director Tab.");
PreviewResult WriteAspPreview(const codegen::TableDescription &table, const AspOptions &options, const QString &root,
                              const QString &projectDirectory, const codegen::ProtectedDirectories &protectedDirs);

// The HTML form: {T}.html in the project directory, created when missing. Returns the file's
// path, or "" with *error set.
// A table whose name or a column's name does not fit Windows-1252 is refused with the rules
// message before anything is written, as the ASP generator refuses it.
QString WriteHtmlForm(const codegen::TableDescription &table, const QString &projectDirectory,
                      const codegen::ProtectedDirectories &protectedDirs, QString *error);
// That refusal on its own: the rules message, or no value when the form can be written.
std::optional<QString> HtmlFormRefusal(const codegen::TableDescription &table);
QString HtmlFormFileName(const QString &listedTable);

} // namespace dv::web

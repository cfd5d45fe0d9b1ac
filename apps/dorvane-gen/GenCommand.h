// The commands of dorvane-gen as functions of their arguments: parsing, and the routine command
// that opens a registered data source by name and returns what the VB menu would produce.
// Output goes back as text with an exit status; main() only writes it out.
#pragma once

#include "main/codegen/routines/VbRoutines.h"
#include "main/store/GeneratorOptions.h"

#include <QString>
#include <QStringList>
#include <variant>

namespace dv::codegen::cli {

enum ExitStatus {
    kSucceeded = 0,
    kRulesCheckFailed = 1,
    kBadUsage = 2,
    kSourceUnavailable = 3,
    kWriteFailed = 4,   // vb: a project file could not be written
};

struct CommandResult {
    int status = kSucceeded;
    QString out;   // for stdout, as generated (CR LF line ends)
    QString err;   // for stderr; ends in a line break when not empty
};

QString UsageText();

struct RoutineRequest {
    RoutineKind kind = RoutineKind::Select;
    QString source;   // as the data-source list shows it
    QString table;    // plain or bracketed, any letter case
    CasePreference casePreference = CasePreference::None;
};

// The routine kind of a command-line word (the words of kRoutineKinds); false for any other word.
bool ParseRoutineKind(const QString &word, RoutineKind *kind);

// Parses the arguments after "routine". On error the text says what is wrong.
std::variant<RoutineRequest, QString> ParseRoutineArguments(const QStringList &args);

// Opens the source with its saved credentials (no login dialog: a refusal is an error), finds
// the table, checks and refreshes its form fields as the menu does, and generates the text.
CommandResult RunRoutine(const RoutineRequest &request);

struct VbRequest {
    QString source;        // as the data-source list shows it
    QStringList tables;    // plain or bracketed, any letter case; in project order
    QString project;       // blanks are removed
    QString directory;     // relative to the working directory, or absolute
    bool addAbout = true;
    bool keepExisting = false;   // true: the files already in the directory are not deleted first
    CasePreference casePreference = CasePreference::None;
    bool measureWidths = false;  // size text boxes from the data instead of the default width
    int defaultWidth = 4000;     // twips
};

// Parses the arguments after "vb". On error the text says what is wrong.
std::variant<VbRequest, QString> ParseVbArguments(const QStringList &args);

// Writes the whole VB project as the generator dialog does (verification and form fields,
// project files, forms, modules, resources), with the same store, form fields and widths.
// The summary lines go to the output, one per line.
CommandResult RunVb(const VbRequest &request);

struct AspRequest {
    QString source;        // as the data-source list shows it
    QStringList tables;    // plain or bracketed, any letter case; in list order
    QString project;       // the main page's title
    QString root;          // the local web server's root directory
    QString directory;     // at or below the root; relative to the working directory, or absolute
    CasePreference casePreference = CasePreference::None;
};

// Parses the arguments after "asp". On error the text says what is wrong.
std::variant<AspRequest, QString> ParseAspArguments(const QStringList &args);

// Writes the ASP application's pages as the generation dialog does (rules check, form fields,
// main.html, the listing, edit and save pages); no browser is opened. A directory outside the
// root is bad usage. The summary lines go to the output.
CommandResult RunAsp(const AspRequest &request);

struct HtmlRequest {
    QString source;
    QString table;
    QString directory;
};

// Parses the arguments after "html". On error the text says what is wrong.
std::variant<HtmlRequest, QString> ParseHtmlArguments(const QStringList &args);

// Writes the table's HTML form into the directory (created when missing); its path goes to the
// output.
CommandResult RunHtml(const HtmlRequest &request);

// The whole command line after the program name.
CommandResult RunCommand(const QStringList &args);

} // namespace dv::codegen::cli

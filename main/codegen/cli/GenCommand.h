// The commands of dorvane-gen as functions of their arguments: parsing, and the routine command
// that opens a registered data source by name and returns what the VB menu would produce.
// Output goes back as text with an exit status; main() only writes it out.
#pragma once

#include "main/codegen/routines/VbRoutines.h"
#include "main/startup/core/GeneratorOptions.h"

#include <QString>
#include <QStringList>
#include <variant>

namespace dv::codegen::cli {

enum ExitStatus {
    kSucceeded = 0,
    kRulesCheckFailed = 1,
    kBadUsage = 2,
    kSourceUnavailable = 3,
};

struct CommandResult {
    int status = kSucceeded;
    QString out;   // for stdout, as generated (CR LF line ends)
    QString err;   // for stderr; ends in a line break when not empty
};

QString UsageText();

struct RoutineRequest {
    RoutineMenuItem item = RoutineMenuItem::Select;
    QString source;   // as the data-source list shows it
    QString table;    // plain or bracketed, any letter case
    CasePreference casePreference = CasePreference::None;
};

// The routine kind of a command-line word (select, insert, update, insertupdate, fillgrid,
// selectbydescription); false for any other word.
bool ParseRoutineKind(const QString &word, RoutineMenuItem *item);

// Parses the arguments after "routine". On error the text says what is wrong.
std::variant<RoutineRequest, QString> ParseRoutineArguments(const QStringList &args);

// Opens the source with its saved credentials (no login dialog: a refusal is an error), finds
// the table, checks and refreshes its form fields as the menu does, and generates the text.
CommandResult RunRoutine(const RoutineRequest &request);

// The whole command line after the program name.
CommandResult RunCommand(const QStringList &args);

} // namespace dv::codegen::cli

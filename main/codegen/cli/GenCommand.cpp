/*
 * Runs the dorvane-gen commands and returns text and an exit status instead of throwing.
 * RunCommand dispatches on the first word, and ParseRoutineArguments turns the rest into a
 * RoutineRequest. RunRoutine looks the data source up in the registry and opens it with hooks that
 * collect messages instead of asking the user. It then calls generate and closes the connection
 * whether generate returns or throws db::Error. generate resolves the table name ignoring case and
 * rebuilds the table list as the main window shows it. It checks and refreshes the table's form
 * fields except for SelectByDescription, then generates the routine text.
 */
#include "main/codegen/cli/GenCommand.h"

#include "main/codegen/DatabaseRules.h"
#include "main/codegen/FormFields.h"
#include "main/codegen/UserSource.h"
#include "main/startup/core/ErrorReport.h"
#include "main/startup/core/SetupSettings.h"
#include "main/startup/sources/Connections.h"
#include "main/startup/sources/CurrentSource.h"
#include "main/startup/sources/Schema.h"
#include "main/startup/sources/TableRules.h"

namespace dv::codegen::cli {

namespace {

const QString kNewLine = QStringLiteral("\n");

struct KindWord {
    const char *word;
    RoutineMenuItem item;
};
// Command-line words for each routine kind; ParseRoutineKind matches them exactly, so "Select" is
// rejected.
constexpr KindWord kKinds[] = {
    {"select", RoutineMenuItem::Select},
    {"insert", RoutineMenuItem::Insert},
    {"update", RoutineMenuItem::Update},
    {"insertupdate", RoutineMenuItem::InsertUpdate},
    {"fillgrid", RoutineMenuItem::FillGrid},
    {"selectbydescription", RoutineMenuItem::SelectByDescription},
};

CommandResult usageError(const QString &what)
{
    CommandResult r;
    r.status = kBadUsage;
    // Bad usage always repeats the full usage text after the one-line reason.
    r.err = QStringLiteral("dorvane-gen: ") + what + kNewLine + UsageText();
    return r;
}

CommandResult failure(int status, const QString &message)
{
    CommandResult r;
    r.status = status;
    // Adds the final line break that CommandResult::err promises, without doubling one that is
    // already there.
    r.err = message.endsWith(u'\n') ? message : message + kNewLine;
    return r;
}

// "[Order Details]" and "order details" both name the table Order Details.
QString plainTableName(const QString &name)
{
    QString plain = name.trimmed();
    // Only a bracket pair around the whole trimmed name is removed: " [Order Details] " gives
    // "Order Details". Letter case is left for generate to compare.
    if (plain.startsWith(u'[') && plain.endsWith(u']')) plain = plain.mid(1, plain.size() - 2);
    return plain;
}

// Messages of the open go to stderr; a login would need a window, so a refusal ends the run.
OpenDbHooks stderrHooks(QStringList *messages)
{
    OpenDbHooks hooks;
    hooks.message = [messages](const QString &text) { messages->append(text); };
    // The second argument of the hook is not used; every standard error just becomes one more
    // message line.
    hooks.standardError = [messages](const db::Error &e, bool) {
        messages->append(StandardErrorText(e.number(), e.description()));
    };
    // Returning no credentials makes the open fail. The message tells the user where to save a
    // login instead.
    hooks.login = [messages](const QString &dsn) -> std::optional<Credentials> {
        messages->append(QStringLiteral("The login to %1 was refused and dorvane-gen cannot ask for another. "
                                        "Save a working user and password for it in Dorvane.")
                             .arg(dsn));
        return std::nullopt;
    };
    return hooks;
}

// The generation on an open connection. db::Error passes through to the caller.
CommandResult generate(const RoutineRequest &request, const CurrentSource &source, db::Connection &connection)
{
    const QStringList names = ReadTableNames(connection, source.kind);
    const QString wanted = plainTableName(request.table);
    QString table;
    // The first name that matches ignoring case wins, and the name keeps the data source's own
    // spelling.
    for (const QString &name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) {
            table = name;
            break;
        }
    // A table that is not found counts as bad usage (exit 2), not as an unavailable source.
    if (table.isEmpty())
        return failure(kBadUsage, QStringLiteral("dorvane-gen: the data source %1 has no table named %2")
                                      .arg(source.name, request.table));

    // Both flags stay false for Normal and None, so the list and the name keep their case.
    const bool upper = request.casePreference == CasePreference::Upper;
    const bool lower = request.casePreference == CasePreference::Lower;
    // The lookup search walks the table list as the main window shows it for this source.
    const SetupSettings settings = SetupSettings::load();
    const TableFilterLists filters = LoadTableFilters(source.name);
    const QStringList listed = VisibleTables(names, TableFilter(filters.include, filters.exclude),
                                             settings.displaySystemTables(), upper, lower);
    // The form-field rows and rule checks use the name as the list shows it under the case
    // preference, not the data source's spelling.
    const QString listedTable = ListedTableName(table, upper, lower);

    UserSource user(connection, source.kind, source.name, listed);
    // SelectByDescription skips the rule check and the refresh and uses the form fields as already
    // stored.
    if (request.item != RoutineMenuItem::SelectByDescription) {
        // A refusal text from VerifyTable ends the run with exit status 1 and that text on stderr.
        if (const std::optional<QString> refusal = VerifyTable(user, listedTable))
            return failure(kRulesCheckFailed, *refusal);
        RefreshFormFields(user, listedTable);
    }
    const TableDescription description = LoadTableDescription(user, listedTable);
    CommandResult r;
    r.out = RoutineMenuText(request.item, description, RoutineOptions{request.casePreference, source.kind});
    return r;
}

} // namespace

QString UsageText()
{
    return QStringLiteral(
        "Usage: dorvane-gen routine KIND --source NAME --table TABLE [--case normal|upper|lower]\n"
        "  Prints the VB routine the VB menu's \"Generate VB Code Functions\" item makes for TABLE.\n"
        "  KIND: select, insert, update, insertupdate, fillgrid or selectbydescription.\n"
        "  NAME: a data source as Dorvane's data-source list shows it.\n"
        "Exit status: 0 done, 1 the table breaks a database rule, 2 bad usage,\n"
        "             3 the data source cannot be opened or read.\n");
}

bool ParseRoutineKind(const QString &word, RoutineMenuItem *item)
{
    for (const KindWord &k : kKinds)
        if (word == QLatin1String(k.word)) {
            *item = k.item;
            return true;
        }
    return false;
}

std::variant<RoutineRequest, QString> ParseRoutineArguments(const QStringList &args)
{
    RoutineRequest request;
    bool haveKind = false, haveSource = false, haveTable = false, haveCase = false;
    for (int i = 0; i < args.size(); ++i) {
        QString arg = args[i];
        QString value;
        bool inlineValue = false;
        // "--table=a=b" is split at its first "=", so the value is "a=b". Words without a leading
        // "--" are never split.
        if (arg.startsWith(QStringLiteral("--")) && arg.contains(u'=')) {
            value = arg.section(u'=', 1);
            arg = arg.section(u'=', 0, 0);
            inlineValue = true;
        }
        const bool takesValue = arg == QStringLiteral("--source") || arg == QStringLiteral("--table") ||
                                arg == QStringLiteral("--case");
        // In the spaced form the next argument is always taken as the value, even one that starts
        // with "-".
        if (takesValue && !inlineValue) {
            if (i + 1 >= args.size()) return QStringLiteral("%1 needs a value").arg(arg);
            value = args[++i];
        }
        if (arg == QStringLiteral("--source")) {
            if (haveSource) return QStringLiteral("--source is given twice");
            request.source = value;
            haveSource = true;
        } else if (arg == QStringLiteral("--table")) {
            if (haveTable) return QStringLiteral("--table is given twice");
            request.table = value;
            haveTable = true;
        } else if (arg == QStringLiteral("--case")) {
            if (haveCase) return QStringLiteral("--case is given twice");
            if (value == QStringLiteral("normal")) request.casePreference = CasePreference::Normal;
            else if (value == QStringLiteral("upper")) request.casePreference = CasePreference::Upper;
            else if (value == QStringLiteral("lower")) request.casePreference = CasePreference::Lower;
            else return QStringLiteral("--case must be normal, upper or lower, not \"%1\"").arg(value);
            haveCase = true;
        } else if (arg.startsWith(u'-') || inlineValue) {
            return QStringLiteral("unknown option %1").arg(args[i]);
        } else if (!haveKind) {
            if (!ParseRoutineKind(arg, &request.item))
                return QStringLiteral("unknown routine kind \"%1\"").arg(arg);
            haveKind = true;
        } else {
            return QStringLiteral("unexpected argument \"%1\"").arg(arg);
        }
    }
    // The required parts are checked after the loop, so their order on the line does not matter.
    // "--table []" fails here because it strips to nothing.
    if (!haveKind) return QStringLiteral("the routine kind is missing");
    if (!haveSource || request.source.trimmed().isEmpty()) return QStringLiteral("--source NAME is missing");
    if (!haveTable || plainTableName(request.table).isEmpty()) return QStringLiteral("--table TABLE is missing");
    return request;
}

CommandResult RunRoutine(const RoutineRequest &request)
{
    // A registry that cannot be read ends the run with status 3 before any name is looked up.
    const RegistryLoad registry = LoadDataSourceRegistry();
    if (registry.storeError)
        return failure(kSourceUnavailable,
                       QStringLiteral("dorvane-gen: the internal database could not be read: ") +
                           StandardErrorText(registry.storeError->number(), registry.storeError->description()));
    const std::optional<CurrentSource> source = FindDataSource(registry.entries, request.source);
    if (!source)
        return failure(kSourceUnavailable,
                       QStringLiteral("dorvane-gen: there is no data source named \"%1\"").arg(request.source));

    QStringList messages;
    // The hooks fill messages during the open; they become the error text when the open fails.
    std::unique_ptr<db::Connection> connection = OpenDataSource(*source, stderrHooks(&messages));
    if (!connection) {
        // Used only when the open failed without a single message from the hooks.
        if (messages.isEmpty()) messages << QStringLiteral("The data source %1 could not be opened.").arg(source->name);
        return failure(kSourceUnavailable, messages.join(kNewLine));
    }
    CommandResult result;
    try {
        result = generate(request, *source, *connection);
    } catch (const db::Error &e) {
        result = failure(kSourceUnavailable, StandardErrorText(e.number(), e.description()));
    }
    CloseDb(connection);
    return result;
}

CommandResult RunCommand(const QStringList &args)
{
    // An empty command line is bad usage (status 2); help goes to stdout with status 0.
    if (args.isEmpty()) return usageError(QStringLiteral("a command is missing"));
    const QString command = args.first();
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h") || command == QStringLiteral("help")) {
        CommandResult r;
        r.out = UsageText();
        return r;
    }
    if (command == QStringLiteral("routine")) {
        const auto parsed = ParseRoutineArguments(args.mid(1));
        if (const QString *error = std::get_if<QString>(&parsed)) return usageError(*error);
        return RunRoutine(std::get<RoutineRequest>(parsed));
    }
    // "vb" is known as a word but always rejected as bad usage.
    if (command == QStringLiteral("vb"))
        return usageError(QStringLiteral("the vb command is not available in this version"));
    return usageError(QStringLiteral("unknown command \"%1\"").arg(command));
}

} // namespace dv::codegen::cli

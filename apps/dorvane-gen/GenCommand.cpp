/*
 * Turns the dorvane-gen command line into a CommandResult holding stdout text, stderr text and an
 * exit status; nothing is printed here. RunCommand picks the command from the first word. A
 * Parse…Arguments function turns the remaining words into a request or an error text, which
 * becomes a usage error with status 2. The matching Run… function then works through
 * withOpenSource, which finds the registered data source, opens it with saved credentials only,
 * hands the connection to a generator and closes it. The generators resolve the requested table
 * names with catalogName, map them to the names the main window lists, and turn each generator
 * outcome into one of the header's exit statuses.
 */
#include "apps/dorvane-gen/GenCommand.h"

#include "main/codegen/DatabaseRules.h"
#include "main/codegen/FormFields.h"
#include "main/codegen/UserSource.h"
#include "main/codegen/project/VbProject.h"
#include "main/store/ErrorReport.h"
#include "main/store/SetupSettings.h"
#include "main/sources/Connections.h"
#include "main/sources/CurrentSource.h"
#include "main/sources/Schema.h"
#include "main/sources/TableRules.h"

#include "main/web/AspLocations.h"
#include "main/web/AspRun.h"

#include <QDir>
#include <QHash>

namespace dv::codegen::cli {

namespace {

const QString kNewLine = QStringLiteral("\n");

// Builds a bad-usage result (status 2): the complaint is prefixed with the program name and
// followed by the whole usage text, so every parse error also shows how to call the command.
CommandResult usageError(const QString &what)
{
    CommandResult r;
    r.status = kBadUsage;
    r.err = QStringLiteral("dorvane-gen: ") + what + kNewLine + UsageText();
    return r;
}

// Wraps a message as a failed result with the given status. Only a missing final line break is
// added, so a message that already ends in one is not doubled, and an empty message becomes a bare
// line break.
CommandResult failure(int status, const QString &message)
{
    CommandResult r;
    r.status = status;
    r.err = message.endsWith(u'\n') ? message : message + kNewLine;
    return r;
}

// "[Order Details]" and "order details" both name the table Order Details.
// True for a table name that names nothing: blank, or empty quotes of any kind.
bool emptyTableName(const QString &name)
{
    // The name is trimmed both before and after unquoting, so "  [ ]  " and "" count as empty
    // while "[ x ]" does not.
    return UnquoteAnyKind(name.trimmed()).trimmed().isEmpty();
}

// The catalog's name of a table asked for bare, as listed (quoted for the kind) or in any kind's
// quotes ("t", [t], `t` all name t whatever the source); an exact match wins over one that
// differs in case. "" when there is none.
QString catalogName(const QStringList &names, const QString &requested, DbKind kind)
{
    // The search runs in two full passes: the case-sensitive pass tries every candidate against
    // every name before the case-insensitive pass begins, and within a pass candidate order
    // outranks catalog order. Example: with names {"Orders", "orders"} and "ORDERS" requested, the
    // first pass finds nothing and the second returns "Orders", the first of the catalog names to
    // match.
    const QString trimmed = requested.trimmed();
    QStringList candidates = BareNameCandidates(trimmed, kind);
    // One rule for every kind: a name in another kind's quotes is unquoted too, before the name
    // as given is tried.
    if (const QString any = UnquoteAnyKind(trimmed); !candidates.contains(any)) candidates.insert(candidates.size() - 1, any);
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (const QString &c : candidates)
            for (const QString &n : names)
                if (n.compare(c, cs) == 0) return n;
    return QString();
}

// Messages of the open go to stderr; a login would need a window, so a refusal ends the run.
OpenDbHooks stderrHooks(QStringList *messages)
{
    OpenDbHooks hooks;
    // Every hook only appends to the caller's list; withOpenSource joins that list into the error
    // text when the open fails.
    hooks.message = [messages](const QString &text) { messages->append(text); };
    hooks.standardError = [messages](const db::Error &e, bool) {
        messages->append(StandardErrorText(e.number(), e.description()));
    };
    // The login hook always answers with no credentials, so a login request during the open
    // becomes a refusal plus an explanatory message instead of a prompt.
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
    // The requested name is resolved against the raw catalog names; the listed form is derived
    // from that result afterwards, so a table hidden by the filters can still be found here.
    const QStringList names = ReadTableNames(connection, source.kind);
    const QString table = catalogName(names, request.table, source.kind);
    if (table.isEmpty())
        return failure(kSourceUnavailable, QStringLiteral("dorvane-gen: the data source %1 has no table named %2")
                                      .arg(source.name, request.table));

    const bool upper = request.casePreference == CasePreference::Upper;
    const bool lower = request.casePreference == CasePreference::Lower;
    // The lookup search walks the table list as the main window shows it for this source.
    const SetupSettings settings = SetupSettings::load();
    const TableFilterLists filters = LoadTableFilters(source.name);
    // The list that UserSource searches is filtered and cased exactly as the main window shows it
    // for this source, and the table is converted to that same listed form, so both use one
    // naming.
    const QStringList listed = VisibleTables(names, TableFilter(filters.include, filters.exclude),
                                             settings.displaySystemTables(), source.kind, upper, lower);
    const QString listedTable = ListedTableName(table, source.kind, upper, lower);

    UserSource user(connection, source.kind, source.name, listed);
    // A refusal from the rules check ends the run with status 1 before any description is loaded
    // or text generated.
    if (const std::optional<QString> refusal = PrepareTableForRoutine(user, listedTable, request.kind))
        return failure(kRulesCheckFailed, *refusal);
    const TableDescription description = LoadTableDescription(user, listedTable);
    CommandResult r;
    // On success only the generated text is set, so the status stays 0 and err stays empty.
    r.out = RoutineText(request.kind, description, RoutineOptions{request.casePreference, source.kind});
    return r;
}


// The tables of the source as the main window lists them (filters, case), for the lookup search,
// and the settings, both read on one store connection.
struct ListedTables {
    QStringList all;        // the table list
    QStringList wanted;     // the requested tables, as listed
    QString missing;        // a requested table the source does not have
    // Loaded from the same store connection as the filters, before that connection is closed.
    SetupSettings setup;
};

// Resolves each requested name in order and stops at the first one the catalog lacks; in that case
// `missing` is set and `wanted` holds only the names resolved before it, so callers must check
// `missing` before using `wanted`.
ListedTables listTables(const CurrentSource &source, db::Connection &connection, const QStringList &requested,
                        CasePreference casePreference)
{
    const QStringList names = ReadTableNames(connection, source.kind);
    const bool upper = casePreference == CasePreference::Upper;
    const bool lower = casePreference == CasePreference::Lower;
    // The internal store is opened once for both the settings and the filter lists and is closed
    // before any table list is built.
    auto store = OpenInternalDb();
    ListedTables out{{}, {}, {}, SetupSettings::load(*store)};
    const TableFilterLists filters = LoadTableFilters(*store, source.name);
    CloseInternalDb(store);
    out.all = VisibleTables(names, TableFilter(filters.include, filters.exclude), out.setup.displaySystemTables(),
                            source.kind, upper, lower);
    for (const QString &request : requested) {
        const QString found = catalogName(names, request, source.kind);
        if (found.isEmpty()) {
            out.missing = request;
            return out;
        }
        const QString listed = ListedTableName(found, source.kind, upper, lower);
        // Duplicates are dropped after conversion to the listed form, so "Orders,[orders]" yields
        // one entry when both resolve to the same catalog table; the first occurrence keeps its
        // place in the order.
        if (!out.wanted.contains(listed)) out.wanted << listed;
    }
    return out;
}

// Summary lines go to the output as they come; nothing asks to cancel.
class PrintedEvents : public GenerationEvents {
public:
    void stepStarted(GenerationStep) override {}
    void stepFinished(GenerationStep, bool) override {}
    // Each summary line is collected with a line break; whether the line reports success is
    // ignored, and the caller returns the lines as stdout even when generation fails.
    void summary(const QString &line, bool) override { lines += line + kNewLine; }
    // Never asks to cancel, so generation runs to its end or to its own failure.
    bool cancelRequested() override { return false; }
    QString lines;
};

CommandResult generateProject(const VbRequest &request, const CurrentSource &source, db::Connection &connection)
{
    const ListedTables tables = listTables(source, connection, request.tables, request.casePreference);
    const SetupSettings &setup = tables.setup;
    if (!tables.missing.isEmpty())
        return failure(kSourceUnavailable, QStringLiteral("dorvane-gen: the data source %1 has no table named %2")
                                      .arg(source.name, tables.missing));
    VbProjectSettings settings;
    // Blanks are removed here exactly as ParseVbArguments removed them when it checked the name,
    // so the checked name and the written name are the same.
    settings.projectName = QString(request.project).remove(u' ');
    // A relative directory is resolved against the process's working directory and normalised, so
    // "out/../proj" becomes "<cwd>/proj".
    settings.directory = QDir::cleanPath(QDir::current().absoluteFilePath(request.directory));
    settings.tables = tables.wanted;
    settings.addAbout = request.addAbout;
    // Earlier generated files are deleted unless --keep-existing was given.
    settings.deleteExisting = !request.keepExisting;
    settings.protectedDirs = InstallationDirectories();
    // The second field receives the negation of --measure-widths, so the default width applies
    // only when measuring was not asked for.
    settings.widths = WidthOptions{request.defaultWidth, !request.measureWidths};
    settings.forms.routine = RoutineOptions{request.casePreference, source.kind};
    settings.homePage = setup.homePage();
    settings.copyrightNotice = setup.copyrightNotice();

    // No login dialog here: only a saved login goes into the project.
    const VbConnectionInfo info = VbConnectionInfoOf(source, source.name,
                                                     [](const QString &dsn) { return ReadSavedCredentials(dsn); });

    UserSource user(connection, source.kind, source.name, tables.all);
    PrintedEvents events;
    // WriteVbProject receives the full listed table list through UserSource, so the lookup search
    // can reach tables beyond the ones being generated.
    const GenerationResult result = WriteVbProject(user, settings, info, DesignTextWidth(), events);
    CommandResult r;
    r.out = events.lines;
    switch (result.outcome) {
    // Only Written returns without error text; every other outcome below sets a status and falls
    // through to the message.
    case GenerationOutcome::Written: return r;
    case GenerationOutcome::RulesCheckFailed: r.status = kRulesCheckFailed; break;
    case GenerationOutcome::Unwritable: r.status = kWriteFailed; break;
    case GenerationOutcome::Failed: r.status = kSourceUnavailable; break;
    case GenerationOutcome::Refused: r.status = kBadUsage; break;
    // Cancelled maps to the same status as an unwritable file (4), although PrintedEvents never
    // requests cancelling.
    case GenerationOutcome::Cancelled: r.status = kWriteFailed; break;
    }
    // The message is normalised to end in exactly one added line break, the same way failure()
    // does it.
    r.err = result.message.endsWith(u'\n') ? result.message : result.message + kNewLine;
    return r;
}

// Finds the source by name, opens it with its saved login (a refusal is an error) and runs `work`
// on the connection; a failure of the database ends the run with exit status 3.
template <typename Work>
CommandResult withOpenSource(const QString &name, Work work)
{
    // The checks run in a fixed order, and each one ends the run with status 3: an unreadable
    // store, then an unknown source name, then a failed open.
    const RegistryLoad registry = LoadDataSourceRegistry();
    if (registry.storeError)
        return failure(kSourceUnavailable,
                       QStringLiteral("dorvane-gen: the internal database could not be read: ") +
                           StandardErrorText(registry.storeError->number(), registry.storeError->description()));
    const std::optional<CurrentSource> source = FindDataSource(registry.entries, name);
    if (!source)
        return failure(kSourceUnavailable, QStringLiteral("dorvane-gen: there is no data source named \"%1\"").arg(name));

    QStringList messages;
    // `messages` lives on this frame and collects whatever the open reports through the hooks.
    std::unique_ptr<db::Connection> connection = OpenDataSource(*source, stderrHooks(&messages));
    if (!connection) {
        // A failed open that reported nothing still gets a one-line message naming the source, so
        // err is never empty.
        if (messages.isEmpty()) messages << QStringLiteral("The data source %1 could not be opened.").arg(source->name);
        return failure(kSourceUnavailable, messages.join(kNewLine));
    }
    CommandResult result;
    try {
        // Only db::Error is converted here (to status 3 with the standard error text); results
        // that `work` returns itself pass through unchanged.
        result = work(*source, *connection);
    } catch (const db::Error &e) {
        result = failure(kSourceUnavailable, StandardErrorText(e.number(), e.description()));
    }
    // The connection is closed after the work returns a result or throws db::Error, before the
    // result goes back to the caller.
    CloseDb(connection);
    return result;
}

// One command-line word: "--name=value" carries its value inline; otherwise a valued option
// takes the next word.
struct OptionWord {
    QString name;
    QString value;
    // True only for a word that starts with "--" and contains '='.
    bool inlineValue = false;
};

OptionWord splitOption(const QString &arg)
{
    // Only the first '=' splits the word: "--dir=a=b" gives name "--dir" and value "a=b", and
    // "--case=" gives an empty inline value. A single-dash word such as "-x=1" is returned whole
    // as the name, with no value.
    if (arg.startsWith(QStringLiteral("--")) && arg.contains(u'='))
        return {arg.section(u'=', 0, 0), arg.section(u'=', 1), true};
    return {arg, QString(), false};
}

// The --case value, or the message for a wrong one.
std::variant<CasePreference, QString> parseCase(const QString &value)
{
    // The words are compared case-sensitively, so "Upper" is rejected.
    if (value == u"normal") return CasePreference::Normal;
    if (value == u"upper") return CasePreference::Upper;
    if (value == u"lower") return CasePreference::Lower;
    return QStringLiteral("--case must be normal, upper or lower, not \"%1\"").arg(value);
}

// Options that each take one value, each given once; no other words. The values by option name.
std::variant<QHash<QString, QString>, QString> parseValuedOptions(const QStringList &args, const QStringList &valued)
{
    // Every word must be a listed valued option or that option's value. A value taken from the
    // next word is never checked as an option, so in "--dir --case" the directory is "--case".
    QHash<QString, QString> values;
    for (int i = 0; i < args.size(); ++i) {
        auto [arg, value, inlineValue] = splitOption(args[i]);
        if (!valued.contains(arg))
            return arg.startsWith(u'-') || inlineValue ? QStringLiteral("unknown option %1").arg(args[i])
                                                       : QStringLiteral("unexpected argument \"%1\"").arg(arg);
        // Repeats are rejected whether the earlier occurrence used "--x=v" or "--x v".
        if (values.contains(arg)) return QStringLiteral("%1 is given twice").arg(arg);
        if (!inlineValue) {
            if (i + 1 >= args.size()) return QStringLiteral("%1 needs a value").arg(arg);
            value = args[++i];
        }
        values.insert(arg, value);
    }
    return values;
}

// Messages of the web writing sequence go to the output as they come; nothing asks to cancel.
class PrintedAspEvents : public web::AspRunEvents {
public:
    void stepFinished(web::AspStep, bool) override {}
    // Collects each step's summary line; as with PrintedEvents, the lines reach stdout even on
    // failure.
    void summary(const QString &line) override { lines += line + kNewLine; }
    bool cancelRequested() override { return false; }
    QString lines;
};

web::AspConnection aspConnectionOf(const CurrentSource &source, const QString &root)
{
    web::AspConnection c;
    c.kind = source.kind;
    c.dataSource = source.name;
    // A source that is not a DSN is treated as a database file.
    c.isFile = !source.isDsn;
    if (c.isFile) {
        // For a file source, the database path that the ASP code will use is derived relative to
        // the web root; when no such path is found, databaseInAsp keeps its default.
        if (const auto path = web::DatabasePathInAspCode(source.dsnOrFile, root)) c.databaseInAsp = path->db;
    } else if (web::AspUsesLogin(c)) {
        if (const std::optional<Credentials> saved = ReadSavedCredentials(source.dsnOrFile)) {
            c.user = saved->user;
            c.password = saved->password;
        }
    }
    return c;
}

CommandResult generateAsp(const AspRequest &request, const CurrentSource &source, db::Connection &connection)
{
    const ListedTables tables = listTables(source, connection, request.tables, request.casePreference);
    if (!tables.missing.isEmpty())
        return failure(kSourceUnavailable, QStringLiteral("dorvane-gen: the data source %1 has no table named %2")
                                      .arg(source.name, tables.missing));
    web::AspRunSettings settings;
    // The title is trimmed but keeps inner blanks, unlike the VB project name.
    settings.projectName = request.project.trimmed();
    // The root is resolved against the working directory, normalised and then passed through
    // TrimRootDirectory. The trimmed root is the one used for the database path in
    // aspConnectionOf.
    settings.rootDirectory = web::TrimRootDirectory(QDir::cleanPath(QDir::current().absoluteFilePath(request.root)));
    settings.projectDirectory = QDir::cleanPath(QDir::current().absoluteFilePath(request.directory));
    settings.tables = tables.wanted;
    // The generator receives both the requested tables and the whole listed set.
    settings.allTables = tables.all;
    settings.options.routine = RoutineOptions{request.casePreference, source.kind};
    settings.options.connection = aspConnectionOf(source, settings.rootDirectory);
    settings.protectedDirs = InstallationDirectories();

    UserSource user(connection, source.kind, source.name, tables.all);
    PrintedAspEvents events;
    const web::AspRunResult result = web::WriteAspApplication(user, settings, events);
    CommandResult r;
    r.out = events.lines;
    switch (result.outcome) {
    case web::AspOutcome::Written: return r;
    case web::AspOutcome::RulesCheckFailed: r.status = kRulesCheckFailed; break;
    case web::AspOutcome::Refused: r.status = kBadUsage; break;
    case web::AspOutcome::Unwritable: r.status = kWriteFailed; break;
    // Cancelled is reported as status 4, the same as an unwritable page, although PrintedAspEvents
    // never requests cancelling.
    case web::AspOutcome::Cancelled: r.status = kWriteFailed; break;
    case web::AspOutcome::Failed: r.status = kSourceUnavailable; break;
    }
    r.err = result.message.endsWith(u'\n') ? result.message : result.message + kNewLine;
    return r;
}

CommandResult generateHtml(const HtmlRequest &request, const CurrentSource &source, db::Connection &connection)
{
    // One table is requested with no case preference, so it is looked up in its listed form
    // unchanged.
    const ListedTables tables = listTables(source, connection, {request.table}, CasePreference::None);
    if (!tables.missing.isEmpty())
        return failure(kSourceUnavailable, QStringLiteral("dorvane-gen: the data source %1 has no table named %2")
                                      .arg(source.name, tables.missing));
    UserSource user(connection, source.kind, source.name, tables.all);
    TableDescription table;
    // Safe because exactly one name was requested and `missing` is empty, so `wanted` holds
    // exactly one entry.
    table.table = tables.wanted.first();
    // Only the columns are filled in; the rest of the description keeps its defaults.
    table.columns = user.columns(table.table);
    const QString directory = QDir::cleanPath(QDir::current().absoluteFilePath(request.directory));
    const ProtectedDirectories protectedDirs = InstallationDirectories();
    // A directory that may not receive pages is a wrong choice (status 2), not a failed write.
    if (const QString refusal = web::AspTargetRefusal(directory, protectedDirs); !refusal.isEmpty())
        return failure(kBadUsage, refusal);
    if (const std::optional<QString> refusal = web::HtmlFormRefusal(table)) return failure(kRulesCheckFailed, *refusal);
    QString error;
    // An empty returned path signals failure, and `error` then carries the reason.
    const QString path = web::WriteHtmlForm(table, directory, protectedDirs, &error);
    if (path.isEmpty()) return failure(kWriteFailed, error);
    CommandResult r;
    // The written file's path is printed with the platform's separators.
    r.out = QDir::toNativeSeparators(path) + kNewLine;
    return r;
}

} // namespace

QString UsageText()
{
    // The list of routine kinds is spliced in from RoutineKindWords, so the usage text follows the
    // kinds the parser accepts.
    return QStringLiteral(
        "Usage: dorvane-gen routine KIND --source NAME --table TABLE [--case normal|upper|lower]\n"
        "  Prints the VB routine the VB menu's \"Generate VB Code Functions\" item makes for TABLE.\n"
        "  KIND: ") + RoutineKindWords() + QStringLiteral(".\n"
        "Usage: dorvane-gen vb --source NAME --tables T1,T2,... --project P --dir DIR [--no-about]\n"
        "                      [--case normal|upper|lower] [--measure-widths] [--default-width N]\n"
        "                      [--keep-existing]\n"
        "  Writes a whole VB6 project for the tables into DIR, as Generate VB Application does.\n"
        "  The files an earlier generation left in DIR (.frm, .frx, .bas, .vbp, .vbw, P.ini,\n"
        "  POINT06.ICO) are deleted first unless --keep-existing is given; no other file is\n"
        "  touched. DIR may not be Dorvane's data directory, its program directory or your\n"
        "  home directory itself. Text boxes are N twips wide (4000) unless --measure-widths\n"
        "  sizes them from the data.\n"
        "Usage: dorvane-gen asp --source NAME --tables T1,T2,... --project P --root ROOT --dir DIR\n"
        "                       [--case normal|upper|lower]\n"
        "  Writes the ASP application of the tables into DIR, a directory at or below the web\n"
        "  server's root directory ROOT, as Generate ASP App does; P is the main page's title.\n"
        "Usage: dorvane-gen html --source NAME --table TABLE --dir DIR\n"
        "  Writes the HTML entry form of TABLE into DIR, as the HTML Form menu item does.\n"
        "  NAME: a data source as Dorvane's data-source list shows it.\n"
        "Exit status: 0 done, 1 a table breaks a database rule, 2 bad usage (also a project\n"
        "             name or directory that cannot be used), 3 the data source cannot be\n"
        "             opened or read or has no table of a name given (any command), 4 a\n"
        "             project file cannot be written.\n"
        "  TABLE: bare, as Dorvane lists it, or in any database's quotes (\"t\", [t], `t`).\n");
}

bool ParseRoutineKind(const QString &word, RoutineKind *kind)
{
    // `kind` is written only when the word is recognised; on false the caller's value is left
    // unchanged.
    const std::optional<RoutineKind> found = RoutineKindOfWord(word);
    if (found) *kind = *found;
    return found.has_value();
}

std::variant<RoutineRequest, QString> ParseRoutineArguments(const QStringList &args)
{
    RoutineRequest request;
    bool haveKind = false, haveSource = false, haveTable = false, haveCase = false;
    for (int i = 0; i < args.size(); ++i) {
        auto [arg, value, inlineValue] = splitOption(args[i]);
        // Whether a word takes a value is decided before the option is handled, so the following
        // word is consumed as the value even if it begins with '-'. Example: "--source --table"
        // makes the source "--table".
        const bool takesValue = arg == QStringLiteral("--source") || arg == QStringLiteral("--table") ||
                                arg == QStringLiteral("--case");
        if (takesValue && !inlineValue) {
            if (i + 1 >= args.size()) return QStringLiteral("%1 needs a value").arg(arg);
            value = args[++i];
        }
        if (arg == QStringLiteral("--source")) {
            // Repeats are detected after the value has been consumed, so the message names the
            // option rather than its value.
            if (haveSource) return QStringLiteral("--source is given twice");
            request.source = value;
            haveSource = true;
        } else if (arg == QStringLiteral("--table")) {
            if (haveTable) return QStringLiteral("--table is given twice");
            request.table = value;
            haveTable = true;
        } else if (arg == QStringLiteral("--case")) {
            if (haveCase) return QStringLiteral("--case is given twice");
            const auto parsed = parseCase(value);
            if (const QString *error = std::get_if<QString>(&parsed)) return *error;
            request.casePreference = std::get<CasePreference>(parsed);
            haveCase = true;
        } else if (arg.startsWith(u'-') || inlineValue) {
            return QStringLiteral("unknown option %1").arg(args[i]);
        } else if (!haveKind) {
            if (!ParseRoutineKind(arg, &request.kind))
                return QStringLiteral("unknown routine kind \"%1\"").arg(arg);
            haveKind = true;
        } else {
            return QStringLiteral("unexpected argument \"%1\"").arg(arg);
        }
    }
    // The missing-part checks run in a fixed order, so only the first gap is reported. A source
    // given as blanks counts as missing, and so does a table made only of empty quotes.
    if (!haveKind) return QStringLiteral("the routine kind is missing");
    if (!haveSource || request.source.trimmed().isEmpty()) return QStringLiteral("--source NAME is missing");
    if (!haveTable || emptyTableName(request.table)) return QStringLiteral("--table TABLE is missing");
    return request;
}

CommandResult RunRoutine(const RoutineRequest &request)
{
    return withOpenSource(request.source, [&](const CurrentSource &source, db::Connection &connection) {
        return generate(request, source, connection);
    });
}

std::variant<VbRequest, QString> ParseVbArguments(const QStringList &args)
{
    VbRequest request;
    // Records every option already handled, valued or flag, to catch repeats.
    QStringList seen;
    const QStringList valued = {"--source", "--tables", "--project", "--dir", "--case", "--default-width"};
    const QStringList flags = {"--no-about", "--measure-widths", "--keep-existing"};
    for (int i = 0; i < args.size(); ++i) {
        auto [arg, value, inlineValue] = splitOption(args[i]);
        // A flag written with an inline value, such as "--no-about=yes", is rejected as an unknown
        // option because flags take no value.
        if (!valued.contains(arg) && !(flags.contains(arg) && !inlineValue))
            return arg.startsWith(u'-') || inlineValue ? QStringLiteral("unknown option %1").arg(args[i])
                                                       : QStringLiteral("unexpected argument \"%1\"").arg(arg);
        if (seen.contains(arg)) return QStringLiteral("%1 is given twice").arg(arg);
        seen << arg;
        if (valued.contains(arg) && !inlineValue) {
            if (i + 1 >= args.size()) return QStringLiteral("%1 needs a value").arg(arg);
            value = args[++i];
        }
        if (arg == u"--source") request.source = value;
        else if (arg == u"--project") request.project = value;
        else if (arg == u"--dir") request.directory = value;
        else if (arg == u"--no-about") request.addAbout = false;
        else if (arg == u"--measure-widths") request.measureWidths = true;
        else if (arg == u"--keep-existing") request.keepExisting = true;
        else if (arg == u"--tables") {
            // Commas split the list and each name is trimmed. A blank or empty-quoted entry fails
            // the whole command, so "A,,B" and "A,[]" are both errors, while a repeated table is
            // kept and merged later by listTables.
            for (const QString &t : value.split(u',')) {
                if (emptyTableName(t)) return QStringLiteral("--tables holds an empty table name");
                request.tables << t.trimmed();
            }
        } else if (arg == u"--case") {
            const auto parsed = parseCase(value);
            if (const QString *error = std::get_if<QString>(&parsed)) return *error;
            request.casePreference = std::get<CasePreference>(parsed);
        } else if (arg == u"--default-width") {
            bool ok = false;
            // Non-numeric text makes toInt fail. The accepted range is 100 to 30000 inclusive, so
            // "99" and "abc" are both refused with the same message.
            request.defaultWidth = value.toInt(&ok);
            if (!ok || request.defaultWidth < 100 || request.defaultWidth > 30000)
                return QStringLiteral("--default-width must be a number of twips from 100 to 30000, not \"%1\"").arg(value);
        }
    }
    // A valued option given as an empty inline value (for example "--source=") is caught here as
    // missing rather than by the parser.
    if (request.source.trimmed().isEmpty()) return QStringLiteral("--source NAME is missing");
    if (request.tables.isEmpty()) return QStringLiteral("--tables T1,T2,... is missing");
    // The name is checked after blanks are removed, matching what generateProject writes, so "My
    // App" is checked and used as "MyApp".
    if (QString(request.project).remove(u' ').isEmpty()) return QStringLiteral("--project P is missing");
    if (const QString problem = ProjectNameProblem(QString(request.project).remove(u' ')); !problem.isEmpty())
        return QStringLiteral("--project: ") + problem;
    if (request.directory.trimmed().isEmpty()) return QStringLiteral("--dir DIR is missing");
    return request;
}

CommandResult RunVb(const VbRequest &request)
{
    return withOpenSource(request.source, [&](const CurrentSource &source, db::Connection &connection) {
        return generateProject(request, source, connection);
    });
}

std::variant<AspRequest, QString> ParseAspArguments(const QStringList &args)
{
    // parseValuedOptions has already rejected repeats and unknown words, so only the values remain
    // to be checked here.
    const auto parsed = parseValuedOptions(args, {"--source", "--tables", "--project", "--root", "--dir", "--case"});
    if (const QString *error = std::get_if<QString>(&parsed)) return *error;
    const QHash<QString, QString> &v = std::get<QHash<QString, QString>>(parsed);
    AspRequest request;
    request.source = v.value("--source");
    request.project = v.value("--project");
    request.root = v.value("--root");
    request.directory = v.value("--dir");
    // Tables are split and checked the same way as in the vb command.
    if (v.contains("--tables"))
        for (const QString &t : v.value("--tables").split(u',')) {
            if (emptyTableName(t)) return QStringLiteral("--tables holds an empty table name");
            request.tables << t.trimmed();
        }
    if (v.contains("--case")) {
        const auto c = parseCase(v.value("--case"));
        if (const QString *error = std::get_if<QString>(&c)) return *error;
        request.casePreference = std::get<CasePreference>(c);
    }
    if (request.source.trimmed().isEmpty()) return QStringLiteral("--source NAME is missing");
    if (request.tables.isEmpty()) return QStringLiteral("--tables T1,T2,... is missing");
    if (request.project.trimmed().isEmpty()) return QStringLiteral("--project P is missing");
    if (request.root.trimmed().isEmpty()) return QStringLiteral("--root ROOT is missing");
    if (request.directory.trimmed().isEmpty()) return QStringLiteral("--dir DIR is missing");
    return request;
}

CommandResult RunAsp(const AspRequest &request)
{
    // The directory rule needs no database: a directory outside the root is refused first.
    const QString root = QDir::cleanPath(QDir::current().absoluteFilePath(request.root));
    const QString dir = QDir::cleanPath(QDir::current().absoluteFilePath(request.directory));
    // The directory check runs before withOpenSource, so a directory outside the root gives status
    // 2 without reading the registry or opening the source.
    if (!web::WebSubdirectory(root, dir)) return failure(kBadUsage, web::kNotASubdirectory);
    return withOpenSource(request.source, [&](const CurrentSource &source, db::Connection &connection) {
        return generateAsp(request, source, connection);
    });
}

std::variant<HtmlRequest, QString> ParseHtmlArguments(const QStringList &args)
{
    const auto parsed = parseValuedOptions(args, {"--source", "--table", "--dir"});
    if (const QString *error = std::get_if<QString>(&parsed)) return *error;
    const QHash<QString, QString> &v = std::get<QHash<QString, QString>>(parsed);
    // Aggregate initialisation fills the fields in declaration order: source, table, directory.
    HtmlRequest request{v.value("--source"), v.value("--table"), v.value("--dir")};
    if (request.source.trimmed().isEmpty()) return QStringLiteral("--source NAME is missing");
    // No "have" flag is needed: a missing --table yields an empty value, which emptyTableName also
    // treats as missing.
    if (emptyTableName(request.table)) return QStringLiteral("--table TABLE is missing");
    if (request.directory.trimmed().isEmpty()) return QStringLiteral("--dir DIR is missing");
    return request;
}

CommandResult RunHtml(const HtmlRequest &request)
{
    return withOpenSource(request.source, [&](const CurrentSource &source, db::Connection &connection) {
        return generateHtml(request, source, connection);
    });
}

CommandResult RunCommand(const QStringList &args)
{
    // An empty command line is a usage error, not a request for help.
    if (args.isEmpty()) return usageError(QStringLiteral("a command is missing"));
    const QString command = args.first();
    // Help is recognised only as the first word, and it returns the usage text on stdout with
    // status 0.
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h") || command == QStringLiteral("help")) {
        CommandResult r;
        r.out = UsageText();
        return r;
    }
    if (command == QStringLiteral("routine")) {
        // The command word is dropped before parsing, so each parser sees only its own options.
        const auto parsed = ParseRoutineArguments(args.mid(1));
        if (const QString *error = std::get_if<QString>(&parsed)) return usageError(*error);
        return RunRoutine(std::get<RoutineRequest>(parsed));
    }
    if (command == QStringLiteral("vb")) {
        const auto parsed = ParseVbArguments(args.mid(1));
        if (const QString *error = std::get_if<QString>(&parsed)) return usageError(*error);
        return RunVb(std::get<VbRequest>(parsed));
    }
    if (command == QStringLiteral("asp")) {
        const auto parsed = ParseAspArguments(args.mid(1));
        if (const QString *error = std::get_if<QString>(&parsed)) return usageError(*error);
        return RunAsp(std::get<AspRequest>(parsed));
    }
    if (command == QStringLiteral("html")) {
        const auto parsed = ParseHtmlArguments(args.mid(1));
        if (const QString *error = std::get_if<QString>(&parsed)) return usageError(*error);
        return RunHtml(std::get<HtmlRequest>(parsed));
    }
    // Any other first word, including an option such as "--source", is reported as an unknown
    // command with status 2.
    return usageError(QStringLiteral("unknown command \"%1\"").arg(command));
}

} // namespace dv::codegen::cli

#include "main/sources/DatabaseKind.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace dv {

namespace {

constexpr const char *kNone[] = {nullptr};

constexpr const char *kAccessDrivers[] = {"Access", nullptr};
constexpr const char *kAccessFiles[] = {"mdb", "accdb", nullptr};
constexpr const char *kSqlServerDrivers[] = {"SQL Server", nullptr};
constexpr const char *kMySqlDrivers[] = {"MySQL", "MariaDB", nullptr};
constexpr const char *kOracleDrivers[] = {"Oracle", nullptr};
constexpr const char *kPostgreSqlDrivers[] = {"PostgreSQL", "psqlodbc", nullptr};
constexpr const char *kSqliteDrivers[] = {"SQLite", nullptr};
constexpr const char *kSqliteFiles[] = {"db", "sqlite", "sqlite3", nullptr};

constexpr TransferTypes kPostgreSqlTypes{
    "boolean", "integer", "bigint", "real", "double precision", "numeric", "numeric",
    "date", "time", "timestamp", "bytea", "text",
    "varchar(%1)", 0, 0, "numeric", true, "", true};

// A driver nobody taught the program: the standard SQL types PostgreSQL also takes.
constexpr TransferTypes kOtherTypes{
    "boolean", "integer", "bigint", "real", "double precision", "numeric", "numeric",
    "date", "time", "timestamp", "bytea", "text",
    "varchar(%1)", 0, 0, "DECIMAL", true, "(38,10)", false};

constexpr TransferTypes kSqliteTypes{
    "BOOLEAN", "INTEGER", "INTEGER", "REAL", "DOUBLE", "NUMERIC", "NUMERIC",
    "DATE", "TIME", "DATETIME", "BLOB", "TEXT",
    "VARCHAR(%1)", 0, 0, "NUMERIC", true, "", false};

constexpr TransferTypes kMySqlTypes{
    "TINYINT(1)", "INT", "BIGINT", "FLOAT", "DOUBLE", "DECIMAL(38,10)", "DECIMAL(38,10)",
    "DATE", "TIME", "DATETIME", "LONGBLOB", "LONGTEXT",
    "varchar(%1)", 0, 0, "DECIMAL", true, "(38,10)", false};

constexpr TransferTypes kSqlServerTypes{
    "BIT", "INT", "BIGINT", "REAL", "FLOAT", "DECIMAL(38,10)", "DECIMAL(38,10)",
    "DATE", "TIME", "DATETIME2", "VARBINARY(MAX)", "NVARCHAR(MAX)",
    "NVARCHAR(%1)", 0, 0, "DECIMAL", true, "(38,10)", false};

constexpr TransferTypes kOracleTypes{
    "NUMBER(1)", "NUMBER(10)", "NUMBER(19)", "BINARY_FLOAT", "BINARY_DOUBLE", "NUMBER", "NUMBER",
    "DATE", "DATE", "TIMESTAMP", "BLOB", "NCLOB",
    "NVARCHAR2(%1)", 2000, 0, "NUMBER", true, "", false};

constexpr TransferTypes kAccessTypes{
    "YESNO", "LONG", "DOUBLE", "SINGLE", "DOUBLE", "CURRENCY", "DOUBLE",
    "DATETIME", "DATETIME", "DATETIME", "LONGBINARY", "MEMO",
    "TEXT(%1)", 0, 255, "CURRENCY", false, "", false};

using RL = RowLimit;

// Every kind hides the same system tables today: SQL Server's and Access's own, whatever the
// source, as the table list always has.
constexpr const char *kSystemTablePrefixes[] = {"sys", "msys", "spt_", nullptr};

constexpr const char kDeleteFrom[] = "DELETE FROM";
constexpr const char kMissingFile[] = "Could not find database file: ";
constexpr const char kDsnOpen[] = "gDb.Open \"Provider=MSDASQL; DSN=%1;\"";
constexpr const char kLoginOpen[] =
    "gDb.Open \"Provider=MSDASQL; Driver={SQL Server};Server=%1;UID=\" & gDbUID & \";PWD=\" & gDbPWD & \";\"";

constexpr KindRules rulesFor(DbKind kind)
{
    switch (kind) {
    case DbKind::Access:
        return {.kind = kind, .name = "Access", .driverTexts = kAccessDrivers, .fileExtensions = kAccessFiles,
                .driverFamily = db::DriverFamily::MdbTools,
                .cannedList = RL::Top, .cannedColumns = RL::Top, .generatedSelect = RL::Top, .sampleRows = RL::Top,
                .webList = RL::Top, .generatedSelectRows = 500, .ordersByCountAlias = false,
                .quoteOpen = u'[', .quoteClose = u']', .plainCase = PlainCase::Any, .quotedNameKeepsCase = false,
                .tablesFromCatalog = true, .columnsInCatalogOrder = false, .runsJoinedSelects = false,
                .hidesAccessObjects = true, .readsBrackets = true, .readsBackticks = false, .backslashEscapes = false,
                .dollarQuotes = false,
                .holdsDeclaredLength = true, .columnDictionarySql = nullptr,
                .systemTablePrefixes = kSystemTablePrefixes, .deleteFrom = "DELETE * FROM",
                // The file is opened by path even when the source is a data source name.
                .aspOpenFile = "gDb.Open \"DBQ=\" & APPL_PHYSICAL_PATH & \"%1;Driver={Microsoft Access Driver (*.mdb)}\"\r\n",
                .aspOpenSource = nullptr, .aspUsesLogin = false,
                .vbOpensFileByPath = true, .missingFileMessage = "Could not find Access Database file: ",
                .transfer = kAccessTypes,
                .booleanTrue = nullptr, .booleanFalse = nullptr};
    case DbKind::SqlServer:
        return {.kind = kind, .name = "SQL Server", .driverTexts = kSqlServerDrivers, .fileExtensions = kNone,
                .driverFamily = db::DriverFamily::Unknown,
                .cannedList = RL::SetRowCount, .cannedColumns = RL::SetRowCount, .generatedSelect = RL::SetRowCount,
                .sampleRows = RL::Top, .webList = RL::Top, .generatedSelectRows = 500, .ordersByCountAlias = false,
                .quoteOpen = u'[', .quoteClose = u']', .plainCase = PlainCase::Any, .quotedNameKeepsCase = false,
                .tablesFromCatalog = false, .columnsInCatalogOrder = false, .runsJoinedSelects = true,
                .hidesAccessObjects = false, .readsBrackets = true, .readsBackticks = false, .backslashEscapes = false,
                .dollarQuotes = false,
                .holdsDeclaredLength = true, .columnDictionarySql = nullptr,
                .systemTablePrefixes = kSystemTablePrefixes, .deleteFrom = kDeleteFrom,
                .aspOpenFile = nullptr, .aspOpenSource = kLoginOpen, .aspUsesLogin = true,
                .vbOpensFileByPath = false, .missingFileMessage = kMissingFile,
                .transfer = kSqlServerTypes,
                .booleanTrue = nullptr, .booleanFalse = nullptr};
    case DbKind::MySql:
        return {.kind = kind, .name = "MySQL", .driverTexts = kMySqlDrivers, .fileExtensions = kNone,
                .driverFamily = db::DriverFamily::MariaDB,
                .cannedList = RL::Limit, .cannedColumns = RL::None, .generatedSelect = RL::Limit, .sampleRows = RL::Limit,
                .webList = RL::Limit, .generatedSelectRows = 100, .ordersByCountAlias = true,
                .quoteOpen = u'`', .quoteClose = u'`', .plainCase = PlainCase::Any, .quotedNameKeepsCase = false,
                .tablesFromCatalog = true, .columnsInCatalogOrder = true, .runsJoinedSelects = true,
                .hidesAccessObjects = false, .readsBrackets = false, .readsBackticks = true, .backslashEscapes = true,
                .dollarQuotes = false,
                .holdsDeclaredLength = true, .columnDictionarySql = nullptr,
                .systemTablePrefixes = kSystemTablePrefixes, .deleteFrom = kDeleteFrom,
                .aspOpenFile = nullptr, .aspOpenSource = kDsnOpen, .aspUsesLogin = false,
                .vbOpensFileByPath = false, .missingFileMessage = kMissingFile,
                .transfer = kMySqlTypes,
                .booleanTrue = nullptr, .booleanFalse = nullptr};
    case DbKind::Oracle:
        return {.kind = kind, .name = "Oracle", .driverTexts = kOracleDrivers, .fileExtensions = kNone,
                .driverFamily = db::DriverFamily::Unknown,
                .cannedList = RL::RowNum, .cannedColumns = RL::None, .generatedSelect = RL::RowNum,
                .sampleRows = RL::RowNum, .webList = RL::RowNum, .generatedSelectRows = 100,
                .ordersByCountAlias = false,
                .quoteOpen = u'"', .quoteClose = u'"', .plainCase = PlainCase::Upper, .quotedNameKeepsCase = true,
                .tablesFromCatalog = true, .columnsInCatalogOrder = false, .runsJoinedSelects = true,
                .hidesAccessObjects = false, .readsBrackets = false, .readsBackticks = false, .backslashEscapes = false,
                .dollarQuotes = false,
                .holdsDeclaredLength = true,
                .columnDictionarySql = "SELECT column_name, data_type, data_length, nullable \r\n"
                                       "FROM all_tab_columns \r\n"
                                       "WHERE table_name = '",
                .systemTablePrefixes = kSystemTablePrefixes, .deleteFrom = kDeleteFrom,
                .aspOpenFile = nullptr, .aspOpenSource = kDsnOpen, .aspUsesLogin = false,
                .vbOpensFileByPath = false, .missingFileMessage = kMissingFile,
                .transfer = kOracleTypes,
                .booleanTrue = nullptr, .booleanFalse = nullptr};
    case DbKind::PostgreSql:
        return {.kind = kind, .name = "PostgreSQL", .driverTexts = kPostgreSqlDrivers, .fileExtensions = kNone,
                .driverFamily = db::DriverFamily::PostgreSQL,
                .cannedList = RL::Limit, .cannedColumns = RL::None, .generatedSelect = RL::Limit, .sampleRows = RL::Limit,
                .webList = RL::Limit, .generatedSelectRows = 100, .ordersByCountAlias = true,
                .quoteOpen = u'"', .quoteClose = u'"', .plainCase = PlainCase::Lower, .quotedNameKeepsCase = true,
                .tablesFromCatalog = true, .columnsInCatalogOrder = false, .runsJoinedSelects = true,
                .hidesAccessObjects = false, .readsBrackets = false, .readsBackticks = false, .backslashEscapes = false,
                .dollarQuotes = true,
                .holdsDeclaredLength = true, .columnDictionarySql = nullptr,
                .systemTablePrefixes = kSystemTablePrefixes, .deleteFrom = kDeleteFrom,
                .aspOpenFile = nullptr, .aspOpenSource = kDsnOpen, .aspUsesLogin = false,
                .vbOpensFileByPath = false, .missingFileMessage = kMissingFile,
                .transfer = kPostgreSqlTypes,
                .booleanTrue = "true", .booleanFalse = "false"};
    case DbKind::Sqlite:
        return {.kind = kind, .name = "SQLite", .driverTexts = kSqliteDrivers, .fileExtensions = kSqliteFiles,
                .driverFamily = db::DriverFamily::SQLite,
                .cannedList = RL::Limit, .cannedColumns = RL::None, .generatedSelect = RL::Limit, .sampleRows = RL::Limit,
                .webList = RL::Limit, .generatedSelectRows = 100, .ordersByCountAlias = true,
                .quoteOpen = u'"', .quoteClose = u'"', .plainCase = PlainCase::Any, .quotedNameKeepsCase = false,
                .tablesFromCatalog = true, .columnsInCatalogOrder = false, .runsJoinedSelects = true,
                .hidesAccessObjects = false, .readsBrackets = true, .readsBackticks = true, .backslashEscapes = false,
                .dollarQuotes = false,
                .holdsDeclaredLength = false, .columnDictionarySql = nullptr,
                .systemTablePrefixes = kSystemTablePrefixes, .deleteFrom = kDeleteFrom,
                .aspOpenFile = "gDb.Open \"Driver={SQLite3 ODBC Driver};Database=\" & APPL_PHYSICAL_PATH & \"%1;\"\r\n",
                .aspOpenSource = kDsnOpen, .aspUsesLogin = false,
                .vbOpensFileByPath = false, .missingFileMessage = kMissingFile,
                .transfer = kSqliteTypes,
                .booleanTrue = nullptr, .booleanFalse = nullptr};
    case DbKind::Other:
        // Read like SQL Server (INFORMATION_SCHEMA, SET ROWCOUNT in the workbench, TOP on the web
        // pages, a SQL Server login); generated selects and sample rows carry no limit, as no
        // limit syntax is known to work.
        return {.kind = kind, .name = "", .driverTexts = kNone, .fileExtensions = kNone,
                .driverFamily = db::DriverFamily::Unknown,
                .cannedList = RL::SetRowCount, .cannedColumns = RL::SetRowCount, .generatedSelect = RL::None,
                .sampleRows = RL::None, .webList = RL::Top, .generatedSelectRows = 0, .ordersByCountAlias = false,
                .quoteOpen = u'"', .quoteClose = u'"', .plainCase = PlainCase::Any, .quotedNameKeepsCase = false,
                .tablesFromCatalog = false, .columnsInCatalogOrder = false, .runsJoinedSelects = true,
                .hidesAccessObjects = false, .readsBrackets = false, .readsBackticks = false, .backslashEscapes = false,
                .dollarQuotes = false,
                .holdsDeclaredLength = true, .columnDictionarySql = nullptr,
                .systemTablePrefixes = kSystemTablePrefixes, .deleteFrom = kDeleteFrom,
                .aspOpenFile = nullptr, .aspOpenSource = kLoginOpen, .aspUsesLogin = true,
                .vbOpensFileByPath = false, .missingFileMessage = kMissingFile,
                .transfer = kOtherTypes,
                .booleanTrue = nullptr, .booleanFalse = nullptr};
    }
    return rulesFor(DbKind::Other);
}

// Recognition order: the first kind whose driver text matches decides.
constexpr DbKind kRecognitionOrder[] = {DbKind::Access, DbKind::SqlServer, DbKind::MySql,
                                        DbKind::Oracle, DbKind::PostgreSql, DbKind::Sqlite};

// The rows in enum order: RulesOf indexes them by the kind's value.
constexpr std::array<KindRules, kKindCount> kRules = [] {
    std::array<KindRules, kKindCount> rows{};
    for (int i = 0; i < kKindCount; ++i) rows[size_t(i)] = rulesFor(static_cast<DbKind>(i));
    return rows;
}();

constexpr bool rowsInEnumOrder()
{
    for (int i = 0; i < kKindCount; ++i)
        if (static_cast<int>(kRules[size_t(i)].kind) != i) return false;
    return true;
}
static_assert(rowsInEnumOrder(), "row i of the table is the rules of DbKind value i");
static_assert(std::size(kRecognitionOrder) == kKindCount - 1, "every kind but Other is recognised");

bool asciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool asciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

QStringView trimBlanks(QStringView s)
{
    qsizetype start = 0, end = s.size();
    while (start < end && s.at(start) == u' ') ++start;
    while (end > start && s.at(end - 1) == u' ') --end;
    return s.sliced(start, end - start);
}

} // namespace

const KindRules &RulesOf(DbKind kind) { return kRules[static_cast<size_t>(kind)]; }

RowLimit RowLimitOf(DbKind kind, RowLimitUse use)
{
    const KindRules &r = RulesOf(kind);
    switch (use) {
    case RowLimitUse::CannedList: return r.cannedList;
    case RowLimitUse::CannedColumns: return r.cannedColumns;
    case RowLimitUse::GeneratedSelect: return r.generatedSelect;
    case RowLimitUse::SampleRows: return r.sampleRows;
    case RowLimitUse::WebList: return r.webList;
    }
    return r.cannedList;
}

RowLimitWords RowLimitWordsOf(DbKind kind, RowLimitUse use, int rows)
{
    const QString n = QString::number(rows);
    RowLimitWords w;
    switch (RowLimitOf(kind, use)) {
    case RowLimit::None: break;
    case RowLimit::Top: w.head = QStringLiteral("Top ") + n; break;
    case RowLimit::SetRowCount: w.before = QStringLiteral("SET ROWCOUNT ") + n; break;
    case RowLimit::RowNum: w.condition = QStringLiteral("ROWNUM <= ") + n; break;
    case RowLimit::Limit: w.tail = QStringLiteral("LIMIT ") + n; break;
    }
    return w;
}

QString AspOpenStatement(DbKind kind, bool isFile, const QString &dataSource, const QString &fileInApp)
{
    const KindRules &r = RulesOf(kind);
    const bool asFile = r.aspOpenFile && (isFile || !r.aspOpenSource);
    if (asFile) return QString::fromLatin1(r.aspOpenFile).arg(fileInApp);
    if (r.aspOpenSource) return QString::fromLatin1(r.aspOpenSource).arg(dataSource);
    return QString();
}

bool HasBooleanLiterals(DbKind kind) { return RulesOf(kind).booleanTrue && RulesOf(kind).booleanFalse; }

QString KindName(DbKind kind) { return QString::fromLatin1(RulesOf(kind).name); }

DbKind KindFromName(QStringView name)
{
    if (name.compare(u"MariaDB", Qt::CaseInsensitive) == 0) return DbKind::MySql;
    for (DbKind k : kRecognitionOrder)
        if (name.compare(QLatin1String(RulesOf(k).name), Qt::CaseInsensitive) == 0) return k;
    return DbKind::Other;
}

DbKind KindFromDriver(QStringView driver)
{
    for (DbKind k : kRecognitionOrder)
        for (const char *const *t = RulesOf(k).driverTexts; *t; ++t)
            if (driver.contains(QLatin1String(*t), Qt::CaseInsensitive)) return k;
    return DbKind::Other;
}

std::optional<DbKind> KindFromFile(QStringView fileSpec)
{
    const qsizetype dot = fileSpec.lastIndexOf(u'.');
    const qsizetype slash = std::max(fileSpec.lastIndexOf(u'/'), fileSpec.lastIndexOf(u'\\'));
    if (dot < 0 || dot < slash) return std::nullopt;
    const QStringView ext = fileSpec.sliced(dot + 1);
    for (DbKind k : kRecognitionOrder)
        for (const char *const *e = RulesOf(k).fileExtensions; *e; ++e)
            if (ext.compare(QLatin1String(*e), Qt::CaseInsensitive) == 0) return k;
    return std::nullopt;
}

QStringList DatabaseFilePatterns()
{
    QStringList out;
    for (DbKind k : kRecognitionOrder)
        for (const char *const *e = RulesOf(k).fileExtensions; *e; ++e) out << QStringLiteral("*.") + QLatin1String(*e);
    return out;
}

bool IsPlainName(QStringView name, DbKind kind)
{
    if (name.isEmpty() || asciiDigit(name.front().unicode())) return false;
    const PlainCase plain = RulesOf(kind).plainCase;
    for (QChar ch : name) {
        const char16_t c = ch.unicode();
        if (asciiDigit(c) || c == u'_') continue;
        if (!asciiLetter(c)) return false;
        if (plain == PlainCase::Lower && c >= u'A' && c <= u'Z') return false;
        if (plain == PlainCase::Upper && c >= u'a' && c <= u'z') return false;
    }
    return true;
}

QString QuotedName(QStringView bare, DbKind kind)
{
    const KindRules &r = RulesOf(kind);
    QString out;
    out.reserve(bare.size() + 2);
    out += QChar(r.quoteOpen);
    for (QChar c : bare) {
        out += c;
        if (c.unicode() == r.quoteClose) out += c;
    }
    out += QChar(r.quoteClose);
    return out;
}

QString QuoteName(QStringView bare, DbKind kind)
{
    return IsPlainName(bare, kind) ? bare.toString() : QuotedName(bare, kind);
}

bool IsQuotedName(QStringView text, DbKind kind)
{
    const KindRules &r = RulesOf(kind);
    if (text.size() < 2 || text.front().unicode() != r.quoteOpen || text.back().unicode() != r.quoteClose)
        return false;
    const QStringView inner = text.sliced(1, text.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner.at(i).unicode() != r.quoteClose) continue;
        if (i + 1 >= inner.size() || inner.at(i + 1).unicode() != r.quoteClose) return false;
        ++i;
    }
    return true;
}

QString UnquoteName(QStringView listed, DbKind kind)
{
    if (!IsQuotedName(listed, kind)) return listed.toString();
    const char16_t close = RulesOf(kind).quoteClose;
    const QStringView inner = listed.sliced(1, listed.size() - 2);
    QString out;
    out.reserve(inner.size());
    for (qsizetype i = 0; i < inner.size(); ++i) {
        out += inner.at(i);
        if (inner.at(i).unicode() == close) ++i;
    }
    return out;
}

QString UnquoteAnyKind(QStringView listed)
{
    // One kind per quote style: brackets, back-ticks, double quotes.
    for (DbKind k : {DbKind::Access, DbKind::MySql, DbKind::PostgreSql})
        if (IsQuotedName(listed, k)) return UnquoteName(listed, k);
    return listed.toString();
}

QString EarlierListedName(QStringView listed, DbKind kind)
{
    const QString bare = UnquoteName(listed, kind);
    return bare.contains(u' ') ? QLatin1Char('[') + bare + QLatin1Char(']') : bare;
}

QStringList BareNameCandidates(QStringView listed, DbKind kind)
{
    // The earlier listed form put a name with a blank in brackets whatever the kind.
    QStringList out;
    for (const QString &c : {UnquoteName(listed, kind), UnquoteName(listed, DbKind::Access), listed.toString()})
        if (!out.contains(c)) out << c;
    return out;
}

QString ListedFromBare(QStringView bare, DbKind kind, CasePreference preference)
{
    if (IsPlainName(bare, kind)) return ApplyCase(bare, preference);
    return QuotedName(RulesOf(kind).quotedNameKeepsCase ? bare.toString() : ApplyCase(bare, preference), kind);
}

namespace {
QString recasedQuoted(QStringView quoted, DbKind kind, CasePreference preference)
{
    return RulesOf(kind).quotedNameKeepsCase ? quoted.toString() : ApplyCase(quoted, preference);
}
} // namespace

QString ListedName(QStringView listed, DbKind kind, CasePreference preference)
{
    const QStringView trimmed = trimBlanks(listed);
    if (IsQuotedName(trimmed, kind)) return recasedQuoted(trimmed, kind, preference);
    const QString bare = UnquoteName(trimmed, DbKind::Access);   // the earlier bracketed form
    if (IsPlainName(bare, DbKind::Other)) return ApplyCase(bare, preference);
    return ListedFromBare(bare, kind, preference);
}

QString SqlNameOfBare(QStringView bare, DbKind kind, CasePreference preference)
{
    const QStringView trimmed = trimBlanks(bare);
    if (IsQuotedName(trimmed, kind)) return recasedQuoted(trimmed, kind, preference);
    return ListedFromBare(trimmed, kind, preference);
}

QString CaseAndBrackets(const QString &name, CasePreference preference, DbKind kind)
{
    return SqlNameOfBare(name, kind, preference);
}

} // namespace dv

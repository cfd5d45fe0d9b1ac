#include "main/sources/DatabaseKind.h"

#include <algorithm>
#include <iterator>

// Every DbKind needs its case below; a missing one is a build error, not a run-time fallback.
#pragma GCC diagnostic error "-Wswitch"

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

constexpr KindRules rulesFor(DbKind kind)
{
    switch (kind) {
    case DbKind::Access:
        return {.name = "Access", .driverTexts = kAccessDrivers, .fileExtensions = kAccessFiles,
                .cannedList = RL::Top, .generatedSelect = RL::Top, .sampleRows = RL::Top,
                .quoteOpen = u'[', .quoteClose = u']', .plainCase = PlainCase::Any, .quotedNameKeepsCase = false,
                .tablesFromCatalog = true, .columnsInCatalogOrder = false, .runsJoinedSelects = false,
                .hidesAccessObjects = true, .readsBrackets = true, .readsBackticks = false, .backslashEscapes = false,
                .dollarQuotes = false,
                .holdsDeclaredLength = true, .columnDictionarySql = nullptr,
                .transfer = kAccessTypes};
    case DbKind::SqlServer:
        return {.name = "SQL Server", .driverTexts = kSqlServerDrivers, .fileExtensions = kNone,
                .cannedList = RL::SetRowCount, .generatedSelect = RL::SetRowCount, .sampleRows = RL::Top,
                .quoteOpen = u'[', .quoteClose = u']', .plainCase = PlainCase::Any, .quotedNameKeepsCase = false,
                .tablesFromCatalog = false, .columnsInCatalogOrder = false, .runsJoinedSelects = true,
                .hidesAccessObjects = false, .readsBrackets = true, .readsBackticks = false, .backslashEscapes = false,
                .dollarQuotes = false,
                .holdsDeclaredLength = true, .columnDictionarySql = nullptr,
                .transfer = kSqlServerTypes};
    case DbKind::MySql:
        return {.name = "MySQL", .driverTexts = kMySqlDrivers, .fileExtensions = kNone,
                .cannedList = RL::Limit, .generatedSelect = RL::Limit, .sampleRows = RL::Limit,
                .quoteOpen = u'`', .quoteClose = u'`', .plainCase = PlainCase::Any, .quotedNameKeepsCase = false,
                .tablesFromCatalog = true, .columnsInCatalogOrder = true, .runsJoinedSelects = true,
                .hidesAccessObjects = false, .readsBrackets = false, .readsBackticks = true, .backslashEscapes = true,
                .dollarQuotes = false,
                .holdsDeclaredLength = true, .columnDictionarySql = nullptr,
                .transfer = kMySqlTypes};
    case DbKind::Oracle:
        return {.name = "Oracle", .driverTexts = kOracleDrivers, .fileExtensions = kNone,
                .cannedList = RL::RowNum, .generatedSelect = RL::RowNum, .sampleRows = RL::RowNum,
                .quoteOpen = u'"', .quoteClose = u'"', .plainCase = PlainCase::Upper, .quotedNameKeepsCase = true,
                .tablesFromCatalog = true, .columnsInCatalogOrder = false, .runsJoinedSelects = true,
                .hidesAccessObjects = false, .readsBrackets = false, .readsBackticks = false, .backslashEscapes = false,
                .dollarQuotes = false,
                .holdsDeclaredLength = true,
                .columnDictionarySql = "SELECT column_name, data_type, data_length, nullable \r\n"
                                       "FROM all_tab_columns \r\n"
                                       "WHERE table_name = '",
                .transfer = kOracleTypes};
    case DbKind::PostgreSql:
        return {.name = "PostgreSQL", .driverTexts = kPostgreSqlDrivers, .fileExtensions = kNone,
                .cannedList = RL::Limit, .generatedSelect = RL::Limit, .sampleRows = RL::Limit,
                .quoteOpen = u'"', .quoteClose = u'"', .plainCase = PlainCase::Lower, .quotedNameKeepsCase = true,
                .tablesFromCatalog = true, .columnsInCatalogOrder = false, .runsJoinedSelects = true,
                .hidesAccessObjects = false, .readsBrackets = false, .readsBackticks = false, .backslashEscapes = false,
                .dollarQuotes = true,
                .holdsDeclaredLength = true, .columnDictionarySql = nullptr,
                .transfer = kPostgreSqlTypes};
    case DbKind::Sqlite:
        return {.name = "SQLite", .driverTexts = kSqliteDrivers, .fileExtensions = kSqliteFiles,
                .cannedList = RL::Limit, .generatedSelect = RL::Limit, .sampleRows = RL::Limit,
                .quoteOpen = u'"', .quoteClose = u'"', .plainCase = PlainCase::Any, .quotedNameKeepsCase = false,
                .tablesFromCatalog = true, .columnsInCatalogOrder = false, .runsJoinedSelects = true,
                .hidesAccessObjects = false, .readsBrackets = true, .readsBackticks = true, .backslashEscapes = false,
                .dollarQuotes = false,
                .holdsDeclaredLength = false, .columnDictionarySql = nullptr,
                .transfer = kSqliteTypes};
    case DbKind::Other:
        // Read like SQL Server (INFORMATION_SCHEMA, SET ROWCOUNT in the workbench); generated
        // selects and sample rows carry no limit, as no limit syntax is known to work.
        return {.name = "", .driverTexts = kNone, .fileExtensions = kNone,
                .cannedList = RL::SetRowCount, .generatedSelect = RL::None, .sampleRows = RL::None,
                .quoteOpen = u'"', .quoteClose = u'"', .plainCase = PlainCase::Any, .quotedNameKeepsCase = false,
                .tablesFromCatalog = false, .columnsInCatalogOrder = false, .runsJoinedSelects = true,
                .hidesAccessObjects = false, .readsBrackets = false, .readsBackticks = false, .backslashEscapes = false,
                .dollarQuotes = false,
                .holdsDeclaredLength = true, .columnDictionarySql = nullptr,
                .transfer = kOtherTypes};
    }
    return rulesFor(DbKind::Other);
}

// Recognition order: the first kind whose driver text matches decides.
constexpr DbKind kRecognitionOrder[] = {DbKind::Access, DbKind::SqlServer, DbKind::MySql,
                                        DbKind::Oracle, DbKind::PostgreSql, DbKind::Sqlite};

constexpr KindRules kRules[] = {rulesFor(DbKind::Other),  rulesFor(DbKind::Access), rulesFor(DbKind::SqlServer),
                            rulesFor(DbKind::MySql),  rulesFor(DbKind::Oracle), rulesFor(DbKind::PostgreSql),
                            rulesFor(DbKind::Sqlite)};

static_assert(std::size(kRules) == std::size(kRecognitionOrder) + 1, "every kind has its row");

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

const KindRules &RulesOf(DbKind kind) { return kRules[static_cast<int>(kind)]; }

RowLimit RowLimitOf(DbKind kind, RowLimitUse use)
{
    const KindRules &r = RulesOf(kind);
    switch (use) {
    case RowLimitUse::CannedList: return r.cannedList;
    case RowLimitUse::GeneratedSelect: return r.generatedSelect;
    case RowLimitUse::SampleRows: return r.sampleRows;
    }
    return r.cannedList;
}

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

/*
 * Reads and writes Setup row 1 of the internal store. load copies every column of the row into a
 * hash keyed by lower-case name. The const accessors then convert from that snapshot, using the
 * defaults of SettingsDefaults.h, and never go back to the store. The static writers each run one
 * statement on an already open InternalDb. update checks the given names against the table's real
 * columns before putting them into the SQL text. ensureRow inserts the default row. The counter
 * writers work out new values inside SQL, and RETURNING hands back the result of that same
 * statement.
 */
#include "main/store/SetupSettings.h"

#include "main/store/SettingsDefaults.h"

#include <QSet>
#include <algorithm>

namespace dv {

namespace {
// Lower-casing makes lookups ignore case, as SQLite column names do, so "homepage" and "HomePage"
// find the same value.
QString key(const QString &column) { return column.toLower(); }

// The return after the switch is reached only for a value outside the listed enumerators.
const char *counterColumn(SetupCounter which)
{
    switch (which) {
    case SetupCounter::TimesRan: return "NumberOfTimesRan";
    case SetupCounter::TimesClosed: return "NumberOfTimesClosed";
    case SetupCounter::QueriesExecuted: return "NumberOfQueriesExecuted";
    case SetupCounter::VBAppsAttempted: return "NumberOfVBAppsAttempted";
    case SetupCounter::VBAppsGenerated: return "NumberOfVBAppsGenerated";
    case SetupCounter::ASPAppsAttempted: return "NumberOfASPAppsAttempted";
    case SetupCounter::ASPAppsGenerated: return "NumberOfASPAppsGenerated";
    }
    return "NumberOfTimesRan";
}

// A counter's value inside a statement: Null and text that is no number count as 0.
QString counterValue(const QString &column)
{
    // For "NumberOfTimesRan" this yields "COALESCE(CAST(NumberOfTimesRan AS INTEGER), 0)", which
    // is pasted into statement text; only the fixed names from counterColumn are passed here.
    return QStringLiteral("COALESCE(CAST(%1 AS INTEGER), 0)").arg(column);
}

// Columns a new row gets besides SetupID; everything else stays Null.
const char *const kYesNoColumns[] = {
    "DisplaySystemTables", "CreateASPAboutBox", "CreateVBAboutBox", "UseOptionExplicit", "UseDefaultTextBoxWidth",
    "DeleteAllFilesInVBProjectDirectory", "DeleteAllFilesInASPProjectDirectory",
    "DeleteAllFilesInHTMLProjectDirectory", "OverwriteVBFiles", "OverwriteASPFiles", "OverwriteHTMLFiles",
    "OverwriteDHTMLFiles", "DontShowAgainSpashScreen", "DontShowAgain1", "DontShowAgain2", "DontShowAgain3",
    "DontShowAgain4", "DontShowAgain5", "DontShowAgain6"};
// Every counter, so that ensureRow gives each counter column its default.
const SetupCounter kAllCounters[] = {
    SetupCounter::TimesRan, SetupCounter::TimesClosed, SetupCounter::QueriesExecuted,
    SetupCounter::VBAppsAttempted, SetupCounter::VBAppsGenerated, SetupCounter::ASPAppsAttempted,
    SetupCounter::ASPAppsGenerated};
} // namespace

long long SetupSettings::numberDefault(const QString &column)
{
    // Matching ignores case: "defaulttextboxwidth" gives 4000, and any other column gives 0.
    if (column.compare(QStringLiteral("DefaultTextBoxWidth"), Qt::CaseInsensitive) == 0)
        return defaults::kStoredDefaultTextBoxWidth;
    return defaults::kNumber;
}

SetupSettings SetupSettings::load(InternalDb &db)
{
    SetupSettings s;
    auto rs = db.query(QStringLiteral("SELECT * FROM Setup WHERE SetupID = 1 ORDER BY SetupID"));
    // With no row, m_found stays false and the hash stays empty, so the accessors fall back to
    // their defaults.
    if (rs->eof())
        return s;
    s.m_found = true;
    for (int i = 0; i < rs->fieldCount(); ++i)
        s.m_values.insert(key(rs->fieldName(i)), rs->value(i));
    return s;
}

SetupSettings SetupSettings::load()
{
    // When load throws, CloseInternalDb is skipped and the connection goes with the unique_ptr.
    auto db = OpenInternalDb();
    SetupSettings s = load(*db);
    CloseInternalDb(db);
    return s;
}

bool SetupSettings::isNull(const QString &column) const
{
    return m_values.value(key(column)).isNull;
}

QString SetupSettings::text(const QString &column) const
{
    return m_values.value(key(column)).str();
}

QString SetupSettings::updateServiceAddress() const
{
    // Trimming first lets a blank stored value fall back to the default, which is empty, meaning
    // no service.
    const QString stored = text(QStringLiteral("BlankString2")).trimmed();
    return stored.isEmpty() ? QString::fromLatin1(defaults::kUpdateServiceAddress) : stored;
}

QString SetupSettings::updatePublicKey() const
{
    const QString stored = text(QStringLiteral("BlankString3")).trimmed();
    return stored.isEmpty() ? QString::fromLatin1(defaults::kUpdatePublicKey) : stored;
}

long long SetupSettings::updateDownloadLimitMiB() const
{
    // A Null column, negative text and non-numeric text all end at 0: "-5" is clamped by max, and
    // "abc" reads as numberDefault, which is 0. "200" gives 200.
    if (isNull(QStringLiteral("BlankNumber1")))
        return 0;
    return std::max(0LL, number(QStringLiteral("BlankNumber1")));
}

bool SetupSettings::yesNo(const QString &column) const
{
    // The match is exact and case-sensitive: "True" is true, while "true" or "1" read false.
    return text(column) == QLatin1String("True");
}

long long SetupSettings::number(const QString &column) const
{
    bool ok = false;
    // Example: "" fails to parse, so DefaultTextBoxWidth reads 4000 and a counter reads 0.
    const long long n = text(column).trimmed().toLongLong(&ok);
    return ok ? n : numberDefault(column);
}

long long SetupSettings::counter(SetupCounter which) const
{
    return number(QString::fromLatin1(counterColumn(which)));
}

GeneratorOptions SetupSettings::generatorOptions(CasePreference letterCase) const
{
    // The letter case comes from the caller, not from the row; the other option fields keep their
    // in-memory defaults.
    GeneratorOptions o;
    o.letterCase = letterCase;
    o.copyrightNotice = copyrightNotice();
    o.homePage = homePage();
    o.licensedToName = licensedToName();
    o.createVBAboutBox = createVBAboutBox();
    return o;
}

long long SetupSettings::update(InternalDb &db, const QList<QPair<QString, QVariant>> &values,
                                const QDateTime &now)
{
    QSet<QString> known;
    // The accepted column names come from the table itself, lower-cased for the check below.
    auto cols = db.query(QStringLiteral("SELECT name FROM pragma_table_info('Setup')"));
    for (; !cols->eof(); cols->moveNext())
        known.insert(key(cols->value(0).str()));

    QString sql = QStringLiteral("UPDATE Setup SET ");
    QVariantList params;
    for (const auto &[column, value] : values) {
        // Names go into the statement text, so only real Setup columns are accepted.
        if (!known.contains(key(column)) || key(column) == QLatin1String("setupid")
            || key(column) == QLatin1String("datetimelastupdated"))
            throw db::Error(db::kStatementError, QStringLiteral("Setup has no settable column %1.").arg(column));
        // Each name is checked before anything runs, so a refused name throws with nothing
        // written. {("HomePage","x")} builds "UPDATE Setup SET HomePage = ?, DateTimeLastUpdated =
        // ? WHERE SetupID = 1" with ["x", stamp]. An empty list stamps only.
        sql += column + QStringLiteral(" = ?, ");
        params << value;
    }
    sql += QStringLiteral("DateTimeLastUpdated = ? WHERE SetupID = 1");
    params << storeDateTimeText(now);
    return db.execute(sql, params);
}

bool SetupSettings::ensureRow(InternalDb &db)
{
    // The column list and the value list are built side by side, so position i of one matches
    // position i of the other.
    QStringList columns{QStringLiteral("SetupID"), QStringLiteral("DefaultTextBoxWidth"), QStringLiteral("LanguageID")};
    QVariantList values{1, defaults::kStoredDefaultTextBoxWidth, QString::fromLatin1(defaults::kLanguageId)};
    for (const char *c : kYesNoColumns) {
        columns << QString::fromLatin1(c);
        values << (defaults::kYesNo ? 1 : 0);
    }
    for (SetupCounter c : kAllCounters) {
        columns << QString::fromLatin1(counterColumn(c));
        values << defaults::kNumber;
    }
    // Only this row's own INSERT runs when it is missing: OR IGNORE keeps a row that another
    // instance created in the meantime.
    const QString sql = QStringLiteral("INSERT OR IGNORE INTO Setup (%1) VALUES (%2)")
                            .arg(columns.join(QStringLiteral(", ")),
                                 QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    // When the row already exists, OR IGNORE changes 0 rows, so the result is false.
    return db.execute(sql, values) > 0;
}

long long SetupSettings::addToCounter(InternalDb &db, SetupCounter which, long long delta, const QDateTime &now)
{
    const QString column = QString::fromLatin1(counterColumn(which));
    // RETURNING gives the value after the change, and an empty result means there is no row 1.
    // Example: a Null counter with delta 3 becomes 3.
    auto rs = db.query(QStringLiteral("UPDATE Setup SET %1 = %2 + ?, DateTimeLastUpdated = ? WHERE SetupID = 1 "
                                      "RETURNING %1")
                           .arg(column, counterValue(column)),
                       {delta, storeDateTimeText(now)});
    return rs->eof() ? -1 : rs->value(0).str().toLongLong();
}

SetupSettings::RunCount SetupSettings::countRun(InternalDb &db, const QDateTime &now)
{
    // One statement reads and moves the counter, so a second instance starting at the same
    // moment cannot overwrite this count with a stale one.
    const QString first = counterValue(QStringLiteral("NumberOfTimesRan")) + QStringLiteral(" + 1 = 1");
    const QString stamp = storeDateTimeText(now);
    auto rs = db.query(QStringLiteral("UPDATE Setup SET NumberOfTimesRan = %1 + 1, "
                                      "DateInstalled = CASE WHEN %2 THEN ? ELSE DateInstalled END, "
                                      "DateTimeCreated = CASE WHEN %2 THEN ? ELSE DateTimeCreated END, "
                                      "DateTimeLastUpdated = CASE WHEN %2 THEN ? ELSE DateTimeLastUpdated END "
                                      "WHERE SetupID = 1 RETURNING NumberOfTimesRan")
                           .arg(counterValue(QStringLiteral("NumberOfTimesRan")), first),
                       {stamp, stamp, stamp});
    RunCount count;
    if (rs->eof())
        return count;
    count.found = true;
    count.numberOfTimesRan = rs->value(0).str().toLongLong();
    // This is the same test as the SQL condition, made on the returned value.
    count.firstRun = count.numberOfTimesRan == 1;
    return count;
}

void SetupSettings::countClose(InternalDb &db, long long queriesExecutedThisRun, const QDateTime &now)
{
    // Both counters move in the same statement. There is no RETURNING, so a missing row simply
    // changes nothing.
    db.execute(QStringLiteral("UPDATE Setup SET NumberOfTimesClosed = %1 + 1, NumberOfQueriesExecuted = %2 + ?, "
                              "DateTimeLastUpdated = ? WHERE SetupID = 1 ")
                   .arg(counterValue(QStringLiteral("NumberOfTimesClosed")),
                        counterValue(QStringLiteral("NumberOfQueriesExecuted"))),
               {queriesExecutedThisRun, storeDateTimeText(now)});
}

bool GetSetupData(SetupCounters &out)
{
    // Opens and closes the store itself. Each field is the stored text as it is, with no number
    // conversion and no defaults applied.
    const SetupSettings s = SetupSettings::load();
    if (!s.found())
        return false;
    out.emailAddress = s.text(QStringLiteral("EmailAddress"));
    out.numberOfTimesRan = s.text(QStringLiteral("NumberOfTimesRan"));
    out.numberOfTimesClosed = s.text(QStringLiteral("NumberOfTimesClosed"));
    out.numberOfQueriesExecuted = s.text(QStringLiteral("NumberOfQueriesExecuted"));
    out.numberOfVBAppsAttempted = s.text(QStringLiteral("NumberOfVBAppsAttempted"));
    out.numberOfVBAppsGenerated = s.text(QStringLiteral("NumberOfVBAppsGenerated"));
    out.numberOfASPAppsAttempted = s.text(QStringLiteral("NumberOfASPAppsAttempted"));
    out.numberOfASPAppsGenerated = s.text(QStringLiteral("NumberOfASPAppsGenerated"));
    return true;
}

} // namespace dv

/*
 * Validates, stores, reads back and test-connects user ODBC data sources through a per-driver form
 * that says which odbc.ini keywords a driver reads. DsnFormOfDriver picks that form by matching
 * the driver's name or library file against a fixed table, and ValidateDsn, DsnEntries,
 * ReadUserDsn, SaveUserDsn and TestConnectionString all ask it, so for a given driver a field maps
 * to the same keyword whether it is written, read back or tested. ValidateDsn returns the first
 * problem it finds; SaveUserDsn does no checks of its own. TestDsnConnection opens a connection
 * built from the same entries and turns a driver's failure text into a plain message.
 */
#include "main/sources/OdbcDataSources.h"

#include "main/sources/DataSourceRegistry.h"

#include <QFileInfo>

namespace dv {

namespace {

// One row per driver family: how its name or library is recognised and what its form holds.
// The keywords are those each driver reads from its odbc.ini section.
struct DriverFormRow {
    // Matched case-insensitively as substrings; each list ends with nullptr, where
    // DsnFormOfDriver's inner loop stops.
    const char *const *texts;   // any of these in the driver's name or library file name
    DsnForm form;
};

constexpr const char *kPostgreSqlTexts[] = {"PostgreSQL", "psqlodbc", nullptr};
constexpr const char *kMariaDbTexts[] = {"MariaDB", "MySQL", "maodbc", "myodbc", nullptr};
constexpr const char *kSqliteTexts[] = {"SQLite", nullptr};
constexpr const char *kAccessTexts[] = {"MDBTools", "mdbodbc", "Access", nullptr};
constexpr const char *kSqlServerTexts[] = {"SQL Server", "FreeTDS", "tdsodbc", "msodbcsql", nullptr};
constexpr const char *kOracleTexts[] = {"Oracle", "sqora", nullptr};

// Rows are tried in order and the first text found decides, so a name matching two rows takes the
// earlier one: "MariaDB Unicode" gets the second row. A nullptr keyword means the driver's form
// has no such field; the SQLite and Access rows give "Database" as the keyword of the file.
constexpr DriverFormRow kDriverForms[] = {
    {kPostgreSqlTexts, {"Servername", "Port", "Database", nullptr, "Username", "5432"}},
    {kMariaDbTexts, {"Server", "Port", "Database", nullptr, "User", "3306"}},
    {kSqliteTexts, {nullptr, nullptr, nullptr, "Database", nullptr, ""}},
    {kAccessTexts, {nullptr, nullptr, nullptr, "Database", nullptr, ""}},
    {kSqlServerTexts, {"Server", "Port", "Database", nullptr, "UID", "1433"}},
    {kOracleTexts, {"ServerName", nullptr, nullptr, nullptr, "UserID", ""}},
};
// A driver nobody taught the program: the keywords most server drivers read.
constexpr DsnForm kGenericForm{"Server", "Port", "Database", nullptr, "UID", ""};

// The installer's own refusals for a name, plus the control characters.
constexpr char16_t kNameRefused[] = u"[]{}(),;?*=!@\\";
// Counted in UTF-16 code units of the trimmed name, as QString::size counts.
constexpr int kMaxDsnName = 32;        // SQL_MAX_DSN_LENGTH
// Compared with the UTF-8 bytes of the trimmed value: 450 two-byte characters (900 bytes) pass,
// 451 (902 bytes) are refused.
constexpr int kMaxValueBytes = 900;    // the installer cuts a value after 999 bytes

// True for any C0 control character (tabs and line breaks included), DEL, or a Unicode line or
// paragraph separator; ValidateDsn applies it to each name character and to each used field value.
bool hasControl(const QString &s)
{
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            return true;
    return false;
}

// Left as is unless the value holds ; { or } or has blanks at either end; otherwise it is wrapped
// in braces with each } doubled, so "a;b" becomes "{a;b}" and "x}y" becomes "{x}}y}".
QString quoted(const QString &value)
{
    if (!value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') && value.trimmed() == value)
        return value;
    QString v = value;
    v.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return u'{' + v + u'}';
}

// One field as ValidateDsn checks it: its label in messages, the value, and whether the driver's
// form has a keyword for it.
struct FieldRef {
    const char *label;
    const QString *value;
    bool used;
};

} // namespace

// Only the library's file name is searched, not its directory, so a library under a folder named
// postgresql is not taken for PostgreSQL unless its file name says so. With no match the generic
// server form is returned.
DsnForm DsnFormOfDriver(const QString &driverName, const QString &driverLibrary)
{
    const QString library = QFileInfo(driverLibrary).fileName();
    for (const DriverFormRow &row : kDriverForms)
        for (const char *const *t = row.texts; *t; ++t)
            if (driverName.contains(QLatin1String(*t), Qt::CaseInsensitive) ||
                library.contains(QLatin1String(*t), Qt::CaseInsensitive))
                return row.form;
    return kGenericForm;
}

// Looks up the driver's library through its attribute named Driver, so a driver registered under
// an unusual name can still be recognised by its library file.
DsnForm DsnFormOfDriver(const QString &driverName)
{
    return DsnFormOfDriver(driverName, db::driverAttribute(driverName, QStringLiteral("Driver")));
}

// Returns the first problem as a message, or an empty string when the definition passes. Name
// checks come first, then the driver, then only the fields the driver's form uses.
QString ValidateDsn(const DsnDefinition &d, const QStringList &installedDrivers, const QStringList &takenNames,
                    const QString &originalName)
{
    const QString name = d.name.trimmed();
    if (name.isEmpty()) return QStringLiteral("Data Source Name Required");
    if (name.size() > kMaxDsnName)
        return QStringLiteral("A data source name has at most %1 characters.").arg(kMaxDsnName);
    for (const QChar c : name)
        if (QStringView(kNameRefused).contains(c) || hasControl(QString(c)))
            return QStringLiteral("A data source name cannot hold any of these characters: [ ] { } ( ) , ; ? * = ! @ \\");
    if (name.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("ODBC Data Sources"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("%1 is a name the driver manager keeps for itself.").arg(name);
    if (IsSkippedDataSourceName(name))
        return QStringLiteral("A data source named %1 would never be listed: names holding FoxPro, Excel Files, "
                              "dBase Files, MS Access Database or LocalServer are left out of the list.").arg(name);
    if (!db::installerAcceptsName(name)) return QStringLiteral("unixODBC does not accept %1 as a data source name.").arg(name);
    // A new source (no original name) or one renamed other than in letter case must not take a
    // name in use; editing a source under its own name skips the check.
    const bool renamed = originalName.isEmpty() || name.compare(originalName.trimmed(), Qt::CaseInsensitive) != 0;
    if (renamed && takenNames.contains(name, Qt::CaseInsensitive))
        return QStringLiteral("A data source named %1 already exists.").arg(name);
    if (d.driver.trimmed().isEmpty()) return QStringLiteral("Driver Selection Required");
    // The driver must match an installed driver's name exactly, letter case included.
    if (!installedDrivers.contains(d.driver)) return QStringLiteral("The driver %1 is not installed.").arg(d.driver);

    const DsnForm form = DsnFormOfDriver(d.driver);
    // Description is always checked because DsnEntries always writes it when it is not blank.
    const FieldRef fields[] = {{"Description", &d.description, true},
                               {"Server", &d.server, form.serverKey != nullptr},
                               {"Port", &d.port, form.portKey != nullptr},
                               {"Database", &d.database, form.databaseKey != nullptr},
                               {"Database File", &d.file, form.fileKey != nullptr},
                               {"User ID", &d.user, form.userKey != nullptr}};
    for (const FieldRef &f : fields) {
        if (!f.used) continue;
        // A line break would start a new key or section in odbc.ini.
        if (hasControl(*f.value))
            return QStringLiteral("The %1 cannot hold line breaks, tabs or other control characters.")
                .arg(QLatin1String(f.label));
        // Blanks at the ends are not counted, as DsnEntries writes the trimmed value; a control
        // character anywhere, even trailing, was already refused above.
        if (f.value->trimmed().toUtf8().size() > kMaxValueBytes)
            return QStringLiteral("The %1 is too long (at most %2 bytes).").arg(QLatin1String(f.label)).arg(kMaxValueBytes);
    }
    if (form.serverKey && d.server.trimmed().isEmpty()) return QStringLiteral("Server Required");
    // The port may be left empty; a given one must parse as an integer in range, so "5432x" or "0"
    // is refused.
    if (form.portKey && !d.port.trimmed().isEmpty()) {
        bool ok = false;
        const int port = d.port.trimmed().toInt(&ok);
        if (!ok || port < 1 || port > 65535) return QStringLiteral("The port is a whole number from 1 to 65535.");
    }
    if (form.fileKey) {
        const QString file = d.file.trimmed();
        if (file.isEmpty()) return QStringLiteral("Database File Required");
        // The file drivers read a path up to the next ';' and take braces as part of it.
        if (file.contains(u';') || file.contains(u'{') || file.contains(u'}'))
            return QStringLiteral("The database file's path cannot hold ; { or }.");
        // QFileInfo resolves a relative path against the current directory.
        if (!QFileInfo(file).isFile()) return QStringLiteral("Database:  ") + file + QStringLiteral("  Not Found");
    }
    return QString();
}

// Builds the keyword/value pairs in a fixed order, Description first; a field is left out when the
// driver's form has no keyword for it or its trimmed value is empty. Driver is not among them:
// SaveUserDsn hands the driver over separately.
db::IniEntries DsnEntries(const DsnDefinition &d)
{
    const DsnForm form = DsnFormOfDriver(d.driver);
    db::IniEntries out;
    auto add = [&](const char *key, const QString &value) {
        if (key && !value.trimmed().isEmpty()) out.append({QLatin1String(key), value.trimmed()});
    };
    add("Description", d.description);
    add(form.serverKey, d.server);
    add(form.portKey, d.port);
    add(form.databaseKey, d.database);
    add(form.fileKey, d.file);
    add(form.userKey, d.user);
    return out;
}

// Returns nullopt when the source has no entries. Driver is read first because its form decides
// which keyword fills which field; keywords match in any case, a later duplicate overwrites an
// earlier one, and keywords of no field are ignored.
std::optional<DsnDefinition> ReadUserDsn(const QString &name)
{
    const db::IniEntries entries = db::userDataSource(name);
    if (entries.isEmpty()) return std::nullopt;
    DsnDefinition d;
    d.name = name;
    for (const auto &[key, value] : entries)
        if (key.compare(QLatin1String("Driver"), Qt::CaseInsensitive) == 0) d.driver = value;
    const DsnForm form = DsnFormOfDriver(d.driver);
    const std::pair<const char *, QString *> fields[] = {{"Description", &d.description}, {form.serverKey, &d.server},
                                                         {form.portKey, &d.port},         {form.databaseKey, &d.database},
                                                         {form.fileKey, &d.file},         {form.userKey, &d.user}};
    for (const auto &[key, value] : entries)
        for (const auto &[fieldKey, target] : fields)
            if (fieldKey && key.compare(QLatin1String(fieldKey), Qt::CaseInsensitive) == 0) *target = value;
    return d;
}

void SaveUserDsn(const DsnDefinition &d, const QString &originalName)
{
    const QString name = d.name.trimmed();
    const QString previous = originalName.isEmpty() ? name : originalName;
    const db::IniEntries old = db::userDataSource(previous);
    // Keywords the form does not show (driver options written by hand) stay as they were.
    QStringList formKeys{QStringLiteral("Driver"), QStringLiteral("Description")};
    QString oldDriver;
    for (const auto &[key, value] : old)
        if (key.compare(QLatin1String("Driver"), Qt::CaseInsensitive) == 0) oldDriver = value;
    // Keywords of both the new and the old driver's form count as form keywords, so after
    // switching from PostgreSQL to MariaDB the old Servername entry is dropped rather than kept as
    // a hand-written option.
    for (const DsnForm &form : {DsnFormOfDriver(d.driver), DsnFormOfDriver(oldDriver)})
        for (const char *k : {form.serverKey, form.portKey, form.databaseKey, form.fileKey, form.userKey})
            if (k) formKeys << QLatin1String(k);
    db::IniEntries entries = DsnEntries(d);
    for (const auto &entry : old)
        if (!formKeys.contains(entry.first, Qt::CaseInsensitive)) entries.append(entry);
    // A rename removes the source under its old name before the new one is written; a change of
    // letter case alone removes nothing.
    if (!originalName.isEmpty() && originalName.compare(name, Qt::CaseInsensitive) != 0)
        db::removeUserDataSource(originalName);
    db::writeUserDataSource(name, d.driver, entries);
}

void RemoveUserDsn(const QString &name)
{
    db::removeUserDataSource(name);
}

QStringList UserDsnNames()
{
    return db::userDataSourceNames();
}

// Builds a connection string from the same entries: Description is left out, a file driver's
// Database path goes in without braces (ValidateDsn refuses ; { and } in it), and UID and PWD are
// added when set. Driver "PostgreSQL Unicode", server db1, user ann, password p;w give
// "Driver=PostgreSQL Unicode;Servername=db1;Username=ann;UID=ann;PWD={p;w};".
QString TestConnectionString(const DsnDefinition &d, const QString &password)
{
    QString s = QStringLiteral("Driver=") + quoted(d.driver) + u';';
    for (const auto &[key, value] : DsnEntries(d))
        if (key != QLatin1String("Description")) s += key + u'=' + (key == QLatin1String("Database") && DsnFormOfDriver(d.driver).fileKey ? value : quoted(value)) + u';';
    if (!d.user.trimmed().isEmpty()) s += QStringLiteral("UID=") + quoted(d.user.trimmed()) + u';';
    if (!password.isEmpty()) s += QStringLiteral("PWD=") + quoted(password) + u';';
    return s;
}

// Sorts the driver's lower-cased text into one cause, testing in order login, missing database,
// unknown host, refused connection, time-out and driver loading; the first fit wins, so "can't
// connect … timed out" reads as nothing answering. The driver's own text follows with passwords
// masked.
QString PlainConnectionFailure(const db::Error &e, const DsnDefinition &d)
{
    const QString text = e.description().toLower();
    // The server alone, or server:port when a port was given, such as db1:5433.
    const QString where = d.port.trimmed().isEmpty() ? d.server.trimmed() : d.server.trimmed() + u':' + d.port.trimmed();
    QString plain;
    auto has = [&](const char *s) { return text.contains(QLatin1String(s)); };
    if (e.number() == db::kLoginRefused || has("password authentication failed") || has("access denied") ||
        has("no password supplied") || has("login failed"))
        plain = QStringLiteral("The server refused the user name or password.");
    else if ((has("database") && has("does not exist")) || has("unknown database"))
        plain = QStringLiteral("The server has no database named %1.").arg(d.database.trimmed());
    else if (has("could not translate host name") || has("unknown server host") || has("unknown mysql server host") ||
             has("name or service not known") || has("unknown host"))
        plain = QStringLiteral("The server name %1 cannot be found.").arg(d.server.trimmed());
    else if (has("connection refused") || has("can't connect") || has("could not connect") || has("no route"))
        plain = QStringLiteral("Nothing answers at %1. Check that the server is running and that the server name "
                               "and port are right.").arg(where);
    else if (e.number() == db::kTimeout || has("timeout") || has("timed out"))
        plain = QStringLiteral("The server at %1 did not answer in time.").arg(where);
    else if (has("can't open lib") || has("not installed") || has("data source name not found"))
        plain = QStringLiteral("The driver %1 cannot be loaded; it may not be installed completely.").arg(d.driver);
    else
        plain = QStringLiteral("The connection failed.");
    return plain + QStringLiteral("\n\nThe driver said: ") + db::maskPasswords(e.description());
}

// A file source whose file is gone is reported before any connection is tried. An empty string
// means the connection opened; it is closed at once. Only db::Error is turned into a message.
QString TestDsnConnection(const DsnDefinition &d, const QString &password, int timeoutSeconds)
{
    const DsnForm form = DsnFormOfDriver(d.driver);
    if (form.fileKey && !QFileInfo(d.file.trimmed()).isFile())
        return QStringLiteral("The database file %1 does not exist.").arg(d.file.trimmed());
    try {
        db::Connection c;
        c.setConnectionTimeout(timeoutSeconds);
        c.setConnectionString(TestConnectionString(d, password));
        c.open();
        c.close();
        return QString();
    } catch (const db::Error &e) {
        return PlainConnectionFailure(e, d);
    }
}

} // namespace dv

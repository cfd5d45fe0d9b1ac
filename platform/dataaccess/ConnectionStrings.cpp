#include "platform/dataaccess/ConnectionStrings.h"

#include <odbcinst.h>

#include <QFileInfo>
#include <QRegularExpression>

namespace dv::db {

namespace {

bool needsBraces(const QString &v)
{
    return v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('{')) || v.contains(QLatin1Char('}'));
}

// ADO's own quoting of the DSN form: braces only when the value holds ';', '{' or '}'.
QString adoQuote(const QString &v)
{
    if (!needsBraces(v)) return v;
    QString out = v;
    out.replace(QLatin1String("}"), QLatin1String("}}"));
    return QLatin1Char('{') + out + QLatin1Char('}');
}

} // namespace

QString dsnConnectionString(const QString &dsn, const QString &user, const QString &password)
{
    return QStringLiteral("Provider=MSDASQL; DSN=") + adoQuote(dsn) + QStringLiteral("; UID=") + adoQuote(user)
        + QStringLiteral(";PWD=") + adoQuote(password) + QStringLiteral(";");
}

QString fileConnectionString(const QString &fileSpec)
{
    // Braced only when the path would otherwise not read back whole.
    const bool braces = fileSpec.contains(QLatin1Char(';')) || fileSpec.startsWith(QLatin1Char('{'));
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=")
        + (braces ? adoQuote(fileSpec) : fileSpec);
}

namespace detail {

QList<KeyValue> parseConnectionString(const QString &s)
{
    QList<KeyValue> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        // key: up to '=' (or ';' for a stray word, which is skipped)
        qsizetype eq = i;
        while (eq < n && s[eq] != QLatin1Char('=') && s[eq] != QLatin1Char(';')) ++eq;
        const QString key = s.mid(i, eq - i).trimmed();
        if (eq >= n || s[eq] == QLatin1Char(';')) {
            i = eq + 1;
            continue;
        }
        qsizetype j = eq + 1;
        // A braced value may follow blanks.
        qsizetype k = j;
        while (k < n && s[k] == QLatin1Char(' ')) ++k;
        QString value;
        if (k < n && s[k] == QLatin1Char('{')) {
            ++k;
            while (k < n) {
                if (s[k] == QLatin1Char('}')) {
                    if (k + 1 < n && s[k + 1] == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        k += 2;
                        continue;
                    }
                    ++k;
                    break;
                }
                value += s[k++];
            }
            while (k < n && s[k] != QLatin1Char(';')) ++k;   // ignore anything after the brace
            i = k + 1;
        } else {
            qsizetype e = j;
            while (e < n && s[e] != QLatin1Char(';')) ++e;
            value = s.mid(j, e - j);
            i = e + 1;
        }
        if (!key.isEmpty()) out.append({key, value});
    }
    return out;
}

QString quoteValue(const QString &value)
{
    const bool edgeBlank = !value.isEmpty()
        && (value.front().isSpace() || value.back().isSpace());
    if (!needsBraces(value) && !edgeBlank) return value;
    QString v = value;
    v.replace(QLatin1String("}"), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

QString joinConnectionString(const QList<KeyValue> &pairs)
{
    QString out;
    for (const KeyValue &kv : pairs)
        out += kv.key + QLatin1Char('=') + (kv.verbatim ? kv.value : quoteValue(kv.value)) + QLatin1Char(';');
    return out;
}

QString valueOf(const QList<KeyValue> &pairs, const QString &key)
{
    for (const KeyValue &kv : pairs)
        if (kv.key.compare(key, Qt::CaseInsensitive) == 0) return kv.value;
    return QString();
}

namespace {

bool hasKey(const QList<KeyValue> &pairs, const QString &key)
{
    for (const KeyValue &kv : pairs)
        if (kv.key.compare(key, Qt::CaseInsensitive) == 0) return true;
    return false;
}

const QStringList &driverDirectories()
{
    static const QStringList dirs = {
        QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc"), QStringLiteral("/usr/lib/aarch64-linux-gnu/odbc"),
        QStringLiteral("/usr/lib/odbc"), QStringLiteral("/usr/lib64/odbc"), QStringLiteral("/usr/local/lib/odbc"),
        QStringLiteral("/usr/lib/x86_64-linux-gnu"), QStringLiteral("/usr/lib64"), QStringLiteral("/usr/lib"),
        QStringLiteral("/usr/local/lib"),
    };
    return dirs;
}

// An existing file for a driver library as written in odbcinst.ini (absolute or bare name).
QString existingLibrary(const QString &lib)
{
    if (lib.isEmpty()) return QString();
    if (lib.startsWith(QLatin1Char('/'))) return QFileInfo::exists(lib) ? lib : QString();
    for (const QString &d : driverDirectories()) {
        const QString p = d + QLatin1Char('/') + lib;
        if (QFileInfo::exists(p)) return p;
    }
    return QString();
}

QString profileString(const QString &section, const QString &key, const char *file)
{
    char buf[1024] = {};
    const QByteArray s = section.toUtf8(), k = key.toUtf8();
    const int n = SQLGetPrivateProfileString(s.constData(), k.constData(), "", buf, sizeof buf, file);
    return n > 0 ? QString::fromUtf8(buf, qstrnlen(buf, sizeof buf)).trimmed() : QString();
}

QStringList registeredDriverNames()
{
    QList<char> buf(16384, '\0');
    const int n = SQLGetPrivateProfileString(nullptr, nullptr, "", buf.data(), int(buf.size()), "odbcinst.ini");
    QStringList names;
    if (n <= 0) return names;
    qsizetype start = 0;
    for (qsizetype i = 0; i < n && i < buf.size(); ++i) {
        if (buf[i] == '\0') {
            if (i > start) names << QString::fromUtf8(buf.constData() + start, i - start);
            start = i + 1;
        }
    }
    names.removeAll(QStringLiteral("ODBC"));
    return names;
}

// Library of a driver named in odbcinst.ini, or the path itself.
QString libraryOfDriver(const QString &driver)
{
    if (driver.contains(QLatin1Char('/'))) return driver;
    return profileString(driver, QStringLiteral("Driver"), "odbcinst.ini");
}

// "Driver=" value for one of our file drivers: its library path, else a registered name that
// points at an existing copy of that library.
QString fileDriver(const QString &library, QString *resolved)
{
    for (const QString &d : driverDirectories()) {
        const QString p = d + QLatin1Char('/') + library;
        if (QFileInfo::exists(p)) {
            *resolved = p;
            return p;
        }
    }
    for (const QString &name : registeredDriverNames()) {
        const QString lib = libraryOfDriver(name);
        if (QFileInfo(lib).fileName() == library) {
            const QString path = existingLibrary(lib);
            if (!path.isEmpty()) {
                *resolved = path;
                return name;
            }
        }
    }
    return QString();
}

bool wideDriver(DriverFamily family, const QString &libraryOrName)
{
    const QString l = QFileInfo(libraryOrName).fileName().toLower();
    switch (family) {
    case DriverFamily::PostgreSQL:
        return l.contains(QLatin1String("psqlodbcw")) || l.contains(QLatin1String("unicode"));
    case DriverFamily::MariaDB:
        return true;
    case DriverFamily::Unknown:
    case DriverFamily::SQLite:
    case DriverFamily::MdbTools:
        break;
    }
    return false;
}

void addStreamingOptions(QList<KeyValue> &pairs, DriverFamily family)
{
    auto add = [&](const char *key, const char *value) {
        if (!hasKey(pairs, QLatin1String(key))) pairs.append({QLatin1String(key), QLatin1String(value)});
    };
    switch (family) {
    case DriverFamily::SQLite:
        add("StepAPI", "1");
        // Open existing files only: the driver would otherwise leave a new empty database
        // behind for a mistyped or deleted file and list no tables, saying nothing.
        add("NoCreat", "1");
        break;
    case DriverFamily::PostgreSQL:
        add("UseDeclareFetch", "1");
        add("Fetch", "1000");
        add("BoolsAsChar", "0");
        break;
    case DriverFamily::MariaDB:
        // Left as it is: Debian 12's driver (3.1.15) reads the whole result on execute and has
        // no streaming option yet; the later NO_CACHE also forbids any other statement while a
        // result streams, which two open record sets or a schema read would need.
        break;
    case DriverFamily::Unknown:
    case DriverFamily::MdbTools:
        break;
    }
}

// An empty UID or PWD would override the user and password saved with the DSN (psqlODBC then
// logs in as the operating-system user): left out, the DSN's own settings apply.
void dropEmptyCredentials(QList<KeyValue> &pairs)
{
    pairs.removeIf([](const KeyValue &kv) {
        return kv.value.isEmpty()
            && (kv.key.compare(QLatin1String("UID"), Qt::CaseInsensitive) == 0
                || kv.key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0);
    });
}

// ODBC drivers read "DSN=" themselves and none of Debian's understands a braced value (they
// then silently use their defaults), so a name that needs braces cannot be used.
void requireUsableDsn(const QString &dsn)
{
    if (dsn.isEmpty()) return;
    if (dsn.contains(QLatin1Char(';')) || dsn.startsWith(QLatin1Char('{')))
        throw Error(kProviderFailure,
                    QStringLiteral("The data source name \"%1\" cannot be used: ODBC drivers cannot read a name "
                                   "that holds \";\" or starts with \"{\". Rename the data "
                                   "source in odbc.ini.").arg(dsn));
}

OdbcTarget finish(QList<KeyValue> pairs, const QString &driverRef, const QString &library, DriverFamily known)
{
    OdbcTarget t;
    const QString probe = library.isEmpty() ? driverRef : library;
    t.family = known;
    if (t.family == DriverFamily::Unknown) t.family = familyOfDriver(probe);
    if (t.family == DriverFamily::Unknown) t.family = familyOfDriver(driverRef);
    t.wide = wideDriver(t.family, probe.isEmpty() ? driverRef : probe) || wideDriver(t.family, driverRef);
    t.driverLibrary = library;
    dropEmptyCredentials(pairs);
    addStreamingOptions(pairs, t.family);
    t.odbc = joinConnectionString(pairs);
    return t;
}

OdbcTarget mapFile(const QString &file, DriverFamily known)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    QString library, key;
    if (suffix == QLatin1String("mdb") || suffix == QLatin1String("accdb")) {
        library = QStringLiteral("libmdbodbc.so");
        key = QStringLiteral("DBQ");
    } else if (suffix == QLatin1String("db") || suffix == QLatin1String("sqlite")
               || suffix == QLatin1String("sqlite3")) {
        library = QStringLiteral("libsqlite3odbc.so");
        key = QStringLiteral("Database");
    } else {
        throw Error(kProviderFailure,
                    QStringLiteral("No ODBC driver is known for database files of type \"%1\": %2")
                        .arg(suffix, file));
    }
    if (file.contains(QLatin1Char(';')))
        throw Error(kProviderFailure,
                    QStringLiteral("The ODBC driver cannot open a database file whose path holds \";\": %1").arg(file));
    QString resolved;
    const QString driver = fileDriver(library, &resolved);
    if (driver.isEmpty())
        throw Error(kProviderFailure,
                    QStringLiteral("The ODBC driver %1 for %2 is not installed.").arg(library, file));
    QList<KeyValue> pairs{{QStringLiteral("Driver"), driver}, {key, file, true}};
    OdbcTarget t = finish(pairs, driver, resolved, known);
    t.databaseFile = file;
    return t;
}

} // namespace

DriverFamily familyOfDriver(const QString &libraryOrName)
{
    const QString l = libraryOrName.toLower();
    if (l.contains(QLatin1String("sqlite"))) return DriverFamily::SQLite;
    if (l.contains(QLatin1String("psqlodbc")) || l.contains(QLatin1String("postgres"))) return DriverFamily::PostgreSQL;
    if (l.contains(QLatin1String("mdbodbc")) || l.contains(QLatin1String("mdbtools"))) return DriverFamily::MdbTools;
    if (l.contains(QLatin1String("maodbc")) || l.contains(QLatin1String("myodbc")) || l.contains(QLatin1String("mariadb"))
        || l.contains(QLatin1String("mysql")))
        return DriverFamily::MariaDB;
    return DriverFamily::Unknown;
}

OdbcTarget mapConnectionString(const QString &connection, DriverFamily known)
{
    QList<KeyValue> pairs = parseConnectionString(connection);
    const QString provider = valueOf(pairs, QStringLiteral("Provider")).trimmed();
    if (!provider.isEmpty()) {
        const QString p = provider.toLower();
        if (p.startsWith(QLatin1String("microsoft.jet.oledb")) || p.startsWith(QLatin1String("microsoft.ace.oledb"))) {
            const QString file = valueOf(pairs, QStringLiteral("Data Source")).trimmed();
            if (file.isEmpty()) throw Error(kProviderFailure, QStringLiteral("No Data Source in the connection string."));
            return mapFile(file, known);
        }
        if (!p.startsWith(QLatin1String("msdasql")))
            throw Error(kProviderFailure, QStringLiteral("Provider cannot be found. It may not be properly installed."));
        pairs.removeIf([](const KeyValue &kv) { return kv.key.compare(QLatin1String("Provider"), Qt::CaseInsensitive) == 0; });
        for (KeyValue &kv : pairs)
            if (kv.key.compare(QLatin1String("DSN"), Qt::CaseInsensitive) == 0) kv.value = kv.value.trimmed();
    }
    // A plain ODBC string (or what is left of the MSDASQL form): find its driver.
    QString driverRef = valueOf(pairs, QStringLiteral("Driver")).trimmed();
    const QString dsn = valueOf(pairs, QStringLiteral("DSN")).trimmed();
    if (driverRef.isEmpty() && !dsn.isEmpty())
        driverRef = profileString(dsn, QStringLiteral("Driver"), "odbc.ini");
    requireUsableDsn(dsn);
    // Written as it is: drivers take the name up to the next ';' and would keep braces in it.
    for (KeyValue &kv : pairs)
        if (kv.key.compare(QLatin1String("DSN"), Qt::CaseInsensitive) == 0) kv.verbatim = true;
    const QString library = driverRef.isEmpty() ? QString() : existingLibrary(libraryOfDriver(driverRef));
    OdbcTarget t = finish(pairs, driverRef, library, known);
    t.dsn = dsn;
    if (t.family == DriverFamily::SQLite) {
        t.databaseFile = valueOf(pairs, QStringLiteral("Database")).trimmed();
        if (t.databaseFile.isEmpty() && !dsn.isEmpty())
            t.databaseFile = profileString(dsn, QStringLiteral("Database"), "odbc.ini");
    }
    return t;
}

} // namespace detail

QString maskPasswords(const QString &text)
{
    // "PWD=" or any "…Password=" key, a braced value (with "}}") or one up to the next ';'.
    static const QRegularExpression re(
        QStringLiteral(R"(((?:\bPWD|Password)\s*=\s*)(\{(?:[^}]|\}\})*\}?|[^;\r\n]*))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(re, QStringLiteral("\\1") + QLatin1String(detail::kMaskedPassword));
    return out;
}

QString odbcConnectionString(const QString &connectionString)
{
    return detail::mapConnectionString(connectionString).odbc;
}

} // namespace dv::db

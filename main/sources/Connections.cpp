/*
 * Opens connections to registered database files and to ODBC data sources, and keeps the DSN
 * credentials those connections need. Saved credentials live encrypted in the internal store's
 * DSNPasswords table, and entered ones live in a per-process cache that AcceptLogin fills.
 * OpenDataSource tries saved credentials, then cached ones, then the login hook followed by two
 * attempts. Each store function opens the internal database itself and closes it before a normal
 * return. Messages, errors and the login dialog are reached only through the OpenDbHooks
 * callbacks.
 */
#include "main/sources/Connections.h"

#include "main/store/InternalDb.h"
#include "main/sources/CredentialCipher.h"

#include <QFileInfo>

namespace dv {

// An entry whose DSN is equal is replaced in place, so each DSN holds at most one entry. The
// comparison is exact, so "Sales" and "sales" are kept apart.
void CredentialCache::set(const QString &dsn, const Credentials &c)
{
    for (auto &e : m_entries)
        if (e.first == dsn) { e.second = c; return; }
    m_entries.append({dsn, c});
}

std::optional<Credentials> CredentialCache::find(const QString &dsn) const
{
    for (const auto &e : m_entries)
        if (e.first == dsn) return e.second;
    return std::nullopt;
}

bool CredentialCache::firstUnreadableReport(const QString &dsn)
{
    // The DSN is recorded before true is returned, so later calls for it return false until
    // clear() empties the list.
    if (m_unreadableReported.contains(dsn)) return false;
    m_unreadableReported.append(dsn);
    return true;
}

CredentialCache &credentialCache()
{
    // A function-local static: one cache per process, created on first use and shared by every
    // caller.
    static CredentialCache cache;
    return cache;
}

int ParseTimeout(const QString &text)
{
    bool ok = false;
    // Blanks around the number are ignored, so " 30 " gives 30, while "" or "30s" fails toInt and
    // raises error 13. toInt accepts a sign, so "-5" returns -5.
    const int seconds = text.trimmed().toInt(&ok);
    if (!ok) throw db::Error(kTypeMismatch, QStringLiteral("Type mismatch"));
    return seconds;
}

QString GetDbFileSpec(const QString &name)
{
    auto store = OpenInternalDb();
    // With duplicate names, ORDER BY DatabaseID makes the row with the lowest ID the one whose
    // spec is returned.
    auto rs = store->query(QStringLiteral("SELECT * FROM Databases WHERE DatabaseName = ? ORDER BY DatabaseID"),
                           {name});
    QString spec = rs->eof() ? QString() : rs->value(QStringLiteral("DatabaseFileSpec")).str();
    rs->close();
    CloseInternalDb(store);
    return spec;
}

// The clear value; "" for an empty column, nullopt when the text does not decrypt.
static std::optional<QString> decryptedOrNull(const db::Value &v)
{
    // A null or empty column counts as a successful decryption to "", so only a non-empty value
    // that fails to decrypt gives nullopt.
    if (v.isNull || v.text.isEmpty()) return QString();
    return DecryptCredential(v.text);
}

static QString decrypted(const db::Value &v)
{
    // Used for listing, where a value that does not decrypt shows as "" instead of dropping or
    // failing its row.
    return decryptedOrNull(v).value_or(QString());
}

std::optional<Credentials> ReadSavedCredentials(const QString &dsn, bool *unreadable)
{
    // Cleared first, so the caller reads false both when no row exists and when the row decrypts.
    if (unreadable) *unreadable = false;
    auto store = OpenInternalDb();
    auto rs = store->query(QStringLiteral("SELECT * FROM DSNPasswords WHERE DSN = ?"), {dsn});
    std::optional<Credentials> found;
    // User and password are the third and fourth columns.
    if (!rs->eof()) {
        const std::optional<QString> user = decryptedOrNull(rs->value(2));
        const std::optional<QString> password = decryptedOrNull(rs->value(3));
        // Both values must decrypt; if either fails, the whole row counts as absent and
        // OpenDataSource falls back to the cache.
        if (user && password) found = Credentials{*user, *password};
        else if (unreadable) *unreadable = true;
    }
    rs->close();
    CloseInternalDb(store);
    return found;
}

void SaveCredentials(const QString &dsn, const QString &user, const QString &password)
{
    // All three values are trimmed, so blanks typed around the DSN, user or password are never
    // stored.
    const QString name = dsn.trimmed();
    const QString u = EncryptCredential(user.trimmed());
    const QString p = EncryptCredential(password.trimmed());
    auto store = OpenInternalDb();
    // Update or insert is decided by a prior count: zero inserts a row, and one or more updates
    // every row of that DSN.
    const bool exists =
        store->scalar(QStringLiteral("SELECT COUNT(*) FROM DSNPasswords WHERE DSN = ?"), {name}).str().toInt() > 0;
    if (exists)
        store->execute(QStringLiteral("UPDATE DSNPasswords SET DSNUserID = ?, DSNPassword = ? WHERE DSN = ?"),
                       {u, p, name});
    else
        store->execute(QStringLiteral("INSERT INTO DSNPasswords (DSN, DSNUserID, DSNPassword) VALUES (?, ?, ?)"),
                       {name, u, p});
    CloseInternalDb(store);
}

QList<SavedCredentials> ReadAllSavedCredentials()
{
    QList<SavedCredentials> out;
    auto store = OpenInternalDb();
    auto rs = store->query(QStringLiteral("SELECT * FROM DSNPasswords ORDER BY DSN"));
    for (; !rs->eof(); rs->moveNext())
        out.append({rs->value(1).str(), {decrypted(rs->value(2)), decrypted(rs->value(3))}});
    rs->close();
    CloseInternalDb(store);
    return out;
}

void DeleteSavedCredentials(const QString &dsn)
{
    auto store = OpenInternalDb();
    store->execute(QStringLiteral("DELETE FROM DSNPasswords WHERE DSN = ?"), {dsn});
    CloseInternalDb(store);
}

QString MissingCredentialMessage(const QString &user, const QString &password)
{
    // The user is checked first, so when both are blank the message is "User ID Required". Text
    // made only of blanks counts as blank.
    if (user.trimmed().isEmpty()) return QStringLiteral("User ID Required");
    if (password.trimmed().isEmpty()) return QStringLiteral("Password Required");
    return QString();
}

void AcceptLogin(const QString &dsn, const QString &user, const QString &password, bool savePassword)
{
    // The cache keeps the values as passed, untrimmed; only the copy that SaveCredentials stores
    // is trimmed.
    credentialCache().set(dsn, {user, password});
    if (savePassword) SaveCredentials(dsn, user, password);
}

QString MissingDatabaseFileMessage(const QString &path)
{
    // The file's extension picks the kind whose message prefix is used, and the path is appended
    // to it. For example, "a.mdb" gets the Access row's wording, while an unknown extension gets
    // DbKind::Other's.
    return QString::fromLatin1(RulesOf(KindFromFile(path).value_or(DbKind::Other)).missingFileMessage) + path;
}

static std::unique_ptr<db::Connection> newConnection(const QString &connectionString, int timeout, DbKind kind)
{
    // The connection is only built here, not opened, so each attempt opens a new object.
    auto c = std::make_unique<db::Connection>();
    c->setConnectionTimeout(timeout);
    c->setConnectionString(connectionString);
    c->setDriverFamily(RulesOf(kind).driverFamily);
    return c;
}

// The refused DSN gets the login dialog, then two more attempts with the entered credentials.
QString ConnectionFailureAdvice(const CurrentSource &source)
{
    if (!source.isDsn)
        return QStringLiteral("The database file registered as \"%1\" could not be opened: %2\n"
                              "Check that the file is a database of its kind and readable by you, and that "
                              "its ODBC driver is installed (see the README).")
            .arg(source.name, source.dsnOrFile);
    return QStringLiteral("The data source \"%1\" could not be reached.\n"
                          "Check that it is defined in ~/.odbc.ini or /etc/odbc.ini (odbcinst -q -s lists "
                          "them), that the driver it names is installed (odbcinst -q -d), that the database "
                          "server is running and reachable at the server and port given there, and that the "
                          "user and password are right.")
        .arg(source.name);
}

// The system's own error first (its "Error No:" line), then which source failed and what to check.
static db::Error withAdvice(const db::Error &e, const CurrentSource &source)
{
    // The error number and SQL state are kept, so a caller testing e.number() still sees the
    // original failure.
    return db::Error(e.number(), e.description() + QStringLiteral("\n\n") + ConnectionFailureAdvice(source),
                     e.sqlState());
}

static std::unique_ptr<db::Connection> openAfterLogin(const CurrentSource &source, const OpenDbHooks &hooks)
{
    const QString &name = source.dsnOrFile;
    const int timeout = source.timeoutSeconds;
    const DbKind kind = source.kind;
    // A missing login hook counts as a cancel: null is returned and nothing is reported.
    const std::optional<Credentials> entered = hooks.login ? hooks.login(name) : std::nullopt;
    if (!entered) return nullptr;
    // The entered values go straight into the connection string; this function neither caches nor
    // saves them.
    const QString cs = db::dsnConnectionString(name, entered->user, entered->password);
    auto conn = newConnection(cs, timeout, kind);
    try {
        conn->open();
        return conn;
    } catch (const db::Error &) {
    }
    // The second attempt uses a new connection built from the same string. The first attempt's
    // error is dropped silently, and only the second one is reported, with advice.
    conn = newConnection(cs, timeout, kind);
    try {
        conn->open();
        return conn;
    } catch (const db::Error &e) {
        hooks.standardError(withAdvice(e, source), true);
    }
    return nullptr;
}

std::unique_ptr<db::Connection> OpenDataSource(const CurrentSource &source, const OpenDbHooks &hooks)
{
    std::unique_ptr<db::Connection> conn;
    // Failures while building the connection string, including reading saved credentials from the
    // store, are reported without the advice text.
    try {
        QString cs;
        if (!source.isDsn) {
            const QString &path = source.dsnOrFile;
            // An empty path, a missing path or a path that is not a regular file is refused before
            // any driver is tried.
            if (path.isEmpty() || !QFileInfo(path).isFile()) {
                hooks.message(MissingDatabaseFileMessage(path));
                return nullptr;
            }
            cs = db::fileConnectionString(path);
        } else {
            bool unreadable = false;
            std::optional<Credentials> c = ReadSavedCredentials(source.dsnOrFile, &unreadable);
            // Unreadable saved credentials are reported only once per run for each DSN; opening
            // then continues with the cached credentials, if there are any.
            if (unreadable && credentialCache().firstUnreadableReport(source.dsnOrFile))
                hooks.message(QString::fromLatin1(kUnreadableCredentialsMessage).arg(source.dsnOrFile));
            // Saved credentials win over cached ones. With neither, the DSN is tried with an empty
            // user and password.
            if (!c) c = credentialCache().find(source.dsnOrFile);
            cs = db::dsnConnectionString(source.dsnOrFile, c ? c->user : QString(), c ? c->password : QString());
        }
        conn = newConnection(cs, source.timeoutSeconds, source.kind);
    } catch (const db::Error &e) {
        hooks.standardError(e, true);
        return nullptr;
    }
    try {
        conn->open();
        return conn;
    } catch (const db::Error &e) {
        // A file cannot be helped by a login; an unreachable source is reported as it is.
        if (e.number() == db::kProviderFailure || !source.isDsn) {
            hooks.standardError(withAdvice(e, source), true);
            return nullptr;
        }
    }
    // Reached only for a DSN that refused with an error other than db::kProviderFailure.
    return openAfterLogin(source, hooks);
}

bool ServerIgnoresTableCase(db::Connection &conn, DbKind kind)
{
    // Only an AskServer rule costs a query; the other rules answer at once.
    switch (RulesOf(kind).tableCase) {
    case NameCase::Ignored: return true;
    case NameCase::FoldsUnquoted: return false;
    case NameCase::AskServer: break;
    }
    try {
        // 0: names are stored and compared as given; 1 and 2: compared in lower case.
        auto rs = conn.openRecordset(QStringLiteral("SELECT @@lower_case_table_names"));
        if (rs->eof()) return false;
        bool ok = false;
        const int setting = rs->value(0).str().trimmed().toInt(&ok);
        // Any non-zero integer means case is ignored. An empty result, a value that is not a
        // number, or a failed query (the catch below) counts as case-sensitive, so names are left
        // as listed.
        return ok && setting != 0;
    } catch (const db::Error &) {
        return false;
    }
}

} // namespace dv

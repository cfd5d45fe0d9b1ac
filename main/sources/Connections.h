// Opening connections to the user's data sources: registered files and DSNs, saved and
// cached credentials, the login retry. Windows are reached only through the hooks.
#pragma once

#include "main/sources/CurrentSource.h"
#include "platform/dataaccess/Db.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace dv {

struct Credentials {
    QString user;
    QString password;
};

// Credentials entered in the login dialog during this run, by exact DSN name.
class CredentialCache {
public:
    void set(const QString &dsn, const Credentials &c);
    std::optional<Credentials> find(const QString &dsn) const;
    void clear()
    {
        m_entries.clear();
        m_unreadableReported.clear();
    }
    // True the first time it is asked for a DSN: saved credentials that no longer decrypt are
    // reported once a run, not on every open.
    bool firstUnreadableReport(const QString &dsn);

private:
    QList<QPair<QString, Credentials>> m_entries;
    QStringList m_unreadableReported;
};
CredentialCache &credentialCache();

// The time-out box as a whole number of seconds; anything else raises VB's conversion error
// (Error 13 "Type mismatch").
int ParseTimeout(const QString &text);
inline constexpr long kTypeMismatch = 13;

// DatabaseFileSpec of the Databases row with that name, "" when there is none. Throws db::Error.
QString GetDbFileSpec(const QString &name);

// DSNPasswords row of a DSN, decrypted; nullopt when there is none or when it no longer decrypts
// (key file lost or replaced: *unreadable is then set). Throws db::Error.
std::optional<Credentials> ReadSavedCredentials(const QString &dsn, bool *unreadable = nullptr);
inline constexpr char kUnreadableCredentialsMessage[] =
    "The saved user and password of %1 could not be read (the key file that encrypted them is "
    "missing or was replaced). Log in again; check \"Save Password\" to replace them.";
// Updates the DSN's row or adds one; user and password are stored encrypted. The DSN is
// trimmed for both the look-up and the insert. Throws db::Error.
void SaveCredentials(const QString &dsn, const QString &user, const QString &password);
// All DSNPasswords rows ordered by DSN, decrypted ("" for a value that does not decrypt).
struct SavedCredentials {
    QString dsn;
    Credentials credentials;
};
QList<SavedCredentials> ReadAllSavedCredentials();
void DeleteSavedCredentials(const QString &dsn);

// The message for a registered file that is gone: Access files keep their own wording.
QString MissingDatabaseFileMessage(const QString &path);

// The refusal of a credential form with a blank user or password ("" when both are given).
QString MissingCredentialMessage(const QString &user, const QString &password);

// What the login dialog's OK does once both texts are given: the run's cache gets the entry
// and, when asked, the credentials are saved. Throws db::Error from the store.
void AcceptLogin(const QString &dsn, const QString &user, const QString &password, bool savePassword);

struct OpenDbHooks {
    std::function<void(const QString &)> message;                      // plain message box
    std::function<void(const db::Error &, bool offerReport)> standardError;
    // The login dialog, under the normal pointer; nullopt = cancelled.
    std::function<std::optional<Credentials>(const QString &dsn)> login;
};

// Said below the system's own error when a source cannot be opened: which source, and what to
// check (its definition, its driver, the server, the login).
QString ConnectionFailureAdvice(const CurrentSource &source);

// Opens a fresh connection to the data source: a registered file as it is, a DSN with its saved
// or cached credentials and, when refused, the login hook. Null after the failure has been
// reported through the hooks. Reads the store (credentials) but no process-wide state.
std::unique_ptr<db::Connection> OpenDataSource(const CurrentSource &source, const OpenDbHooks &hooks);

// True when the server behind the connection ignores the letter case of table names, so that a
// table name may be re-cased: the kind's row decides, or, where it says to ask, the server
// (MySQL's and MariaDB's lower_case_table_names). A server that cannot be asked tells case apart.
bool ServerIgnoresTableCase(db::Connection &conn, DbKind kind);

} // namespace dv

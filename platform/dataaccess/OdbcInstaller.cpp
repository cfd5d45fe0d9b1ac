/*
 * Reads and changes unixODBC's installer configuration: the installed drivers, a driver's
 * odbcinst.ini values, and the sections of the user's odbc.ini. Every installer call runs under
 * one process-wide mutex, and the calls on odbc.ini also run inside UserMode, which points the
 * installer at the user's file and puts the earlier mode back afterwards. The installer returns
 * names as NUL-separated lists in byte buffers, which are split into UTF-8 strings. Refused writes
 * and removals throw Error(kProviderFailure) carrying the installer's own messages.
 */
#include "platform/dataaccess/OdbcInstaller.h"

#include "platform/dataaccess/Db.h"

#include <sql.h>
#include <odbcinst.h>

#include <mutex>

namespace dv::db {

namespace {

// A function-local static, so the mutex is built on first use; both UserMode and the plain locked
// reads share it.
std::mutex &installerMutex()
{
    static std::mutex m;
    return m;
}

// The user's file for the length of one call; the driver manager's usual mode afterwards.
class UserMode {
public:
    UserMode() : m_lock(installerMutex())
    {
        // If the current mode cannot be read, ODBC_BOTH_DSN is what gets restored.
        if (!SQLGetConfigMode(&m_previous)) m_previous = ODBC_BOTH_DSN;
        SQLSetConfigMode(ODBC_USER_DSN);
    }
    // The destructor body restores the mode before the members are destroyed, so the lock is still
    // held while the mode is put back.
    ~UserMode() { SQLSetConfigMode(m_previous); }

private:
    std::lock_guard<std::mutex> m_lock;
    UWORD m_previous = ODBC_BOTH_DSN;
};

QString installerError(const QString &what)
{
    QString words;
    // Collects up to eight error records and stops at the first missing index; for example "The
    // data source could not be written: A; B".
    for (WORD i = 1; i <= 8; ++i) {
        DWORD code = 0;
        char msg[SQL_MAX_MESSAGE_LENGTH] = {};
        WORD len = 0;
        if (SQLInstallerError(i, &code, msg, sizeof msg, &len) != SQL_SUCCESS) break;
        const QString text = QString::fromUtf8(msg, qstrnlen(msg, sizeof msg)).trimmed();
        if (!text.isEmpty()) words += (words.isEmpty() ? QString() : QStringLiteral("; ")) + text;
    }
    return words.isEmpty() ? what : what + QStringLiteral(": ") + words;
}

QStringList splitDoubleNull(const QByteArray &buf, int n)
{
    QStringList out;
    qsizetype start = 0;
    // Bytes past `n` are ignored, and empty pieces are skipped; for example "a\0b\0\0" gives [a,
    // b]. A last piece with no NUL after it is dropped.
    for (qsizetype i = 0; i < n && i < buf.size(); ++i) {
        if (buf[i] == '\0') {
            if (i > start) out << QString::fromUtf8(buf.constData() + start, i - start);
            start = i + 1;
        }
    }
    return out;
}

QString profile(const QByteArray &section, const QByteArray &key, const char *file)
{
    char buf[1024] = {};
    // The empty default means an absent key gives an empty QString rather than a placeholder.
    const int n = SQLGetPrivateProfileString(section.constData(), key.constData(), "", buf, sizeof buf, file);
    return n > 0 ? QString::fromUtf8(buf, qstrnlen(buf, sizeof buf)).trimmed() : QString();
}

} // namespace

QStringList installedDrivers()
{
    QByteArray buf(32768, '\0');
    WORD out = 0;
    std::lock_guard<std::mutex> lock(installerMutex());
    // One byte is held back so a full buffer still ends in a NUL.
    if (!SQLGetInstalledDrivers(buf.data(), WORD(buf.size() - 1), &out)) return {};
    QStringList names = splitDoubleNull(buf, out);
    // The list can include an "ODBC" section, and that is not reported as a name.
    names.removeAll(QStringLiteral("ODBC"));
    return names;
}

QString driverAttribute(const QString &driver, const QString &key)
{
    std::lock_guard<std::mutex> lock(installerMutex());
    return profile(driver.toUtf8(), key.toUtf8(), "odbcinst.ini");
}

QStringList userDataSourceNames()
{
    UserMode mode;
    QByteArray buf(65536, '\0');
    // A null section and a null key return the names of every section.
    const int n = SQLGetPrivateProfileString(nullptr, nullptr, "", buf.data(), int(buf.size() - 1), "odbc.ini");
    QStringList names = n > 0 ? splitDoubleNull(buf, n) : QStringList();
    names.removeAll(QStringLiteral("ODBC"));
    return names;
}

IniEntries userDataSource(const QString &name)
{
    UserMode mode;
    const QByteArray section = name.toUtf8();
    QByteArray buf(65536, '\0');
    // A null key returns the section's key names; each value is then read on its own through
    // profile(), into 1024 bytes.
    const int n = SQLGetPrivateProfileString(section.constData(), nullptr, "", buf.data(), int(buf.size() - 1),
                                             "odbc.ini");
    IniEntries out;
    if (n <= 0) return out;
    for (const QString &key : splitDoubleNull(buf, n)) out.append({key, profile(section, key.toUtf8(), "odbc.ini")});
    return out;
}

bool installerAcceptsName(const QString &name)
{
    const QByteArray n = name.toUtf8();
    return SQLValidDSN(n.constData());
}

void writeUserDataSource(const QString &name, const QString &driver, const IniEntries &entries)
{
    UserMode mode;
    const QByteArray section = name.toUtf8(), drv = driver.toUtf8();
    if (!SQLWriteDSNToIni(section.constData(), drv.constData()))
        throw Error(kProviderFailure, installerError(QStringLiteral("The data source could not be written")));
    for (const auto &[key, value] : entries) {
        // Empty values are not written, so their key is absent from the new section.
        if (value.isEmpty()) continue;
        const QByteArray k = key.toUtf8(), v = value.toUtf8();
        if (!SQLWritePrivateProfileString(section.constData(), k.constData(), v.constData(), "odbc.ini"))
            throw Error(kProviderFailure, installerError(QStringLiteral("The data source could not be written")));
    }
}

void removeUserDataSource(const QString &name)
{
    UserMode mode;
    const QByteArray section = name.toUtf8();
    if (!SQLRemoveDSNFromIni(section.constData()))
        throw Error(kProviderFailure, installerError(QStringLiteral("The data source could not be removed")));
}

} // namespace dv::db

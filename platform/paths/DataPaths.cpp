#include "platform/paths/DataPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <string>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dv {

namespace {

// The files the programs keep in the data directory (with SQLite's companions of each store).
bool isStateFile(const char *name)
{
    static const char *const bases[] = {"Dorvane.mdb", "Sample.db", "PasswordVault.txt", "credentials.key",
                                        "test.htm"};
    static const char *const suffixes[] = {"", "-wal", "-shm", "-journal"};
    for (const char *base : bases)
        for (const char *suffix : suffixes)
            if (std::strcmp(name, (std::string(base) + suffix).c_str()) == 0)
                return true;
    return false;
}

// Clears the group and other bits of the program's files of this user in the directory.
void tightenFiles(const QByteArray &dirName)
{
    DIR *dir = ::opendir(dirName.constData());
    if (!dir)
        return;
    const int fd = ::dirfd(dir);
    while (const struct dirent *entry = ::readdir(dir)) {
        if (!isStateFile(entry->d_name))
            continue;
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // Not a link (checked without following it), in a directory only this user can now change.
        if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
            ::fchmodat(fd, entry->d_name, st.st_mode & 07700, 0);
    }
    ::closedir(dir);
}

} // namespace

bool makePrivateDirectory(const QString &dir)
{
    const QByteArray name = QFile::encodeName(dir);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        QDir().mkpath(QFileInfo(dir).absolutePath());
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (::stat(name.constData(), &st) != 0)
            return false;
    }
    if (!S_ISDIR(st.st_mode))
        return false;
    // Made by an earlier version under the umask (0755, files 0644): tightened once. A shared
    // folder (sticky, like /tmp) named as the data directory is not the user's to close.
    if (st.st_uid == ::geteuid() && (st.st_mode & 077) != 0 && (st.st_mode & S_ISVTX) == 0) {
        if (::chmod(name.constData(), 0700) != 0)
            return true;   // still usable; the files stay as they were
        tightenFiles(name);
    }
    return true;
}

QString dataDirectory()
{
    QString dir = qEnvironmentVariable("DORVANE_HOME");
    if (dir.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        if (base.isEmpty() || !QDir::isAbsolutePath(base))
            base = QDir::homePath() + QStringLiteral("/.local/share");
        dir = base + QStringLiteral("/dorvane");
    }
    dir = QDir::cleanPath(QDir(dir).absolutePath());
    makePrivateDirectory(dir);
    return dir;
}

} // namespace dv

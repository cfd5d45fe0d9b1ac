#include "main/codegen/ProjectDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/paths/SafeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dv::codegen {

namespace {

// The path with links resolved where they exist; a directory not made yet keeps its clean path.
QString resolved(const QString &path)
{
    if (path.trimmed().isEmpty()) return QString();
    const QString clean = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    const QString canonical = QFileInfo(clean).canonicalFilePath();
    return canonical.isEmpty() ? clean : canonical;
}

} // namespace

QString ProjectDirectoryRefusal(const QString &directory, const ProtectedDirectories &protectedDirs,
                                GeneratedFiles kind)
{
    const QString target = resolved(directory);
    if (target.isEmpty()) return QString();
    const struct {
        const QString &path;
        const char *what;
    } refused[] = {
        {protectedDirs.dataDirectory, "Dorvane's data directory, which holds its database, keys and password vault"},
        {protectedDirs.programDirectory, "the directory the programs are installed in"},
        {protectedDirs.homeDirectory, "your home directory itself"},
    };
    for (const auto &r : refused) {
        if (resolved(r.path) != target) continue;
        if (kind == GeneratedFiles::WebPages) {
            if (&r.path == &protectedDirs.homeDirectory) continue;
            return QStringLiteral("The directory %1 is %2. Generated pages cannot be written there: it holds the "
                                  "program's own files. Choose or create a folder of its own for the pages.")
                .arg(QDir::toNativeSeparators(directory), QString::fromLatin1(r.what));
        }
        return QStringLiteral("The directory %1 is %2. Generated files cannot be written there, because the "
                              "files in a VB Project Directory may be deleted. Choose or create a folder of its own "
                              "for the project.")
            .arg(QDir::toNativeSeparators(directory), QString::fromLatin1(r.what));
    }
    return QString();
}

bool OwnFiles::owns(const QString &fileName) const
{
    for (const QString &name : names)
        if (fileName.compare(name, Qt::CaseInsensitive) == 0) return true;
    for (const QString &ending : endings)
        if (fileName.size() > ending.size() && fileName.endsWith(ending, Qt::CaseInsensitive)) return true;
    return false;
}

namespace {

// A name the list may hold: a file directly in the directory.
bool plainName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0))
        && name != kGeneratedFileList;
}

} // namespace

QStringList ReadGeneratedFileList(const QString &directory)
{
    const QByteArray path = QFile::encodeName(QDir(directory).filePath(kGeneratedFileList));
    // Never through a link, and only the user's own list: in a folder others may write to,
    // a list of theirs could name the user's files.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    constexpr off_t kLongest = 1 << 20;
    QByteArray bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1
        && st.st_size <= kLongest) {
        bytes.resize(qsizetype(st.st_size));
        qsizetype got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += n;
        }
        bytes.truncate(got);
    }
    ::close(fd);
    QStringList names;
    for (const QByteArray &line : bytes.split('\n')) {
        const QString name = QFile::decodeName(line);
        if (!name.startsWith(u'#') && plainName(name) && !names.contains(name)) names << name;
    }
    return names;
}

QString WriteGeneratedFileList(const QString &directory, const QStringList &names)
{
    QByteArray text = "# Written by Dorvane's VB generator: the files of its last generation here. The next\n"
                      "# generation removes these (and only these) before it writes the project again.\n";
    QStringList seen;
    for (const QString &name : names) {
        if (!plainName(name) || seen.contains(name)) continue;
        seen << name;
        text += QFile::encodeName(name) + '\n';
    }
    QString error;
    if (!writeFileSafely(QDir(directory).filePath(kGeneratedFileList), text, &error, 0644)) return error;
    return QString();
}

OldFiles RemoveGeneratedFiles(const QString &directory, const OwnFiles &own, const QStringList &listed,
                              const QStringList &writing)
{
    OldFiles result;
    const QDir dir(directory);
    // System also lists links whose target is missing, and FIFOs, sockets and devices.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        const bool ours = listed.contains(name) || writing.contains(name);
        const bool regular = entry.isSymLink() || entry.isFile();
        if (!ours || !regular) {
            if (own.owns(name) || ours)
                result.kept << QStringLiteral("%1 (%2)").arg(entry.filePath(),
                                                             !regular ? QStringLiteral("not a regular file")
                                                                      : QStringLiteral("not written by an earlier generation"));
            continue;
        }
        QFile file(entry.filePath());
        // A read-only file of ours goes too; a link's target is never touched.
        if (!entry.isSymLink() && !entry.isWritable())
            file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
        if (file.remove()) result.removed << entry.filePath();
    }
    return result;
}

} // namespace dv::codegen

#include "main/codegen/ProjectDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

QString ProjectDirectoryRefusal(const QString &directory, const ProtectedDirectories &protectedDirs)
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

QStringList RemoveOwnFiles(const QString &directory, const OwnFiles &own)
{
    QStringList removed;
    const QDir dir(directory);
    // System also lists links whose target is missing; folders are never listed.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!own.owns(entry.fileName())) continue;
        if (!entry.isSymLink() && !entry.isFile()) continue;   // sockets, devices, fifos
        QFile file(entry.filePath());
        // A read-only file of ours goes too; a link's target is never touched.
        if (!entry.isSymLink() && !entry.isWritable())
            file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
        if (file.remove()) removed << entry.filePath();
    }
    return removed;
}

} // namespace dv::codegen

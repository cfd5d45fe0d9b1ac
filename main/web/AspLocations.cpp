#include "main/web/AspLocations.h"

#include "main/store/Module1.h"

#include <QDir>
#include <QStringList>
#include <QUrl>

namespace dv::web {

namespace {

bool isSeparator(QChar c) { return c == u'\\' || c == u'/'; }

// '/' separators, "." and ".." resolved, no trailing separator (except a lone "/").
QString comparable(const QString &path)
{
    QString p = QDir::cleanPath(QString(path).replace(u'\\', u'/'));
    if (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    return p;
}

// True when `inner` is `outer` itself or lies below it, ignoring letter case.
bool isAtOrBelow(const QString &inner, const QString &outer)
{
    if (!inner.startsWith(outer, Qt::CaseInsensitive)) return false;
    return inner.size() == outer.size() || outer.endsWith(u'/') || outer.endsWith(u'\\') || outer.isEmpty() ||
           isSeparator(inner.at(outer.size()));
}

} // namespace

QString TrimRootDirectory(const QString &root)
{
    QString r = root;
    if (r.size() > 1 && isSeparator(r.back())) r.chop(1);
    return r;
}

std::optional<QString> WebSubdirectory(const QString &root, const QString &projectDirectory)
{
    const QString r = comparable(TrimRootDirectory(root.trimmed()));
    const QString p = comparable(projectDirectory.trimmed());
    if (r.isEmpty() || r == u"." || p.isEmpty() || !isAtOrBelow(p, r)) return std::nullopt;
    QString sub = p.mid(r.size());
    while (sub.startsWith(u'/')) sub.remove(0, 1);
    return sub;
}

QString LocalhostAddress(const QString &subdirectory, const QString &page)
{
    QString address = QStringLiteral("http://localhost/");
    for (const QString &part : subdirectory.split(u'/', Qt::SkipEmptyParts))
        address += QString::fromLatin1(QUrl::toPercentEncoding(part)) + u'/';
    return address + page;
}

std::optional<DatabasePathInAsp> DatabasePathInAspCode(const QString &databaseFile, const QString &root)
{
    const QString r = TrimRootDirectory(root);
    if (r.isEmpty()) return std::nullopt;
    // The climb compares whole directory names: C:\ww is not above C:\www.
    const QString rootCompared = QString(r).replace(u'\\', u'/');
    QString d = GetPath(databaseFile);
    while (!isAtOrBelow(rootCompared, QString(d).replace(u'\\', u'/'))) d = GetPath(d);
    // One step up for every level the root lies below that directory (not for every level
    // climbed): a file below the root needs none, a root two levels down needs two.
    const int n = int(rootCompared.mid(d.size()).split(u'/', Qt::SkipEmptyParts).size());
    const QString rest = databaseFile.mid(d.size());
    const QChar sep = databaseFile.contains(u'\\') ? u'\\' : u'/';
    QString up;
    for (int i = 0; i < n; ++i) up += sep + QStringLiteral("..");
    DatabasePathInAsp out;
    out.db = up + rest;
    out.fromRoot = r + out.db;
    out.inAspCode = QStringLiteral("APPL_PHYSICAL_PATH & \"") + out.db + u'"';
    return out;
}

} // namespace dv::web

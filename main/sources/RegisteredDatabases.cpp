/*
 * Reads, adds, updates and deletes rows of the internal store's Databases table, and checks the
 * edit dialog's entry and the file picker's chosen path. The row functions without a store
 * parameter each open their own connection with OpenInternalDb and close it with CloseInternalDb
 * before returning, while ReadDatabaseRows(InternalDb&) works on a connection the caller holds and
 * leaves it open. Names and file specs are trimmed and written as Null when empty, and every row
 * read comes back through rowOf.
 */
#include "main/sources/RegisteredDatabases.h"

#include "main/store/InternalDb.h"
#include "main/sources/DatabaseKind.h"

#include <QFileInfo>
#include <QVariant>

namespace dv {

static DatabaseRow rowOf(const db::Recordset &rs)
{
    // DatabaseID is read as text and converted, so a Null or non-numeric value becomes 0.
    return {rs.value(QStringLiteral("DatabaseID")).str().toLongLong(),
            rs.value(QStringLiteral("DatabaseName")).str(),
            rs.value(QStringLiteral("DatabaseFileSpec")).str()};
}

QList<DatabaseRow> ReadDatabaseRows(InternalDb &store)
{
    QList<DatabaseRow> out;
    auto rs = store.query(QStringLiteral("SELECT * FROM Databases ORDER BY DatabaseID"));
    for (; !rs->eof(); rs->moveNext()) out.append(rowOf(*rs));
    rs->close();
    return out;
}

QList<DatabaseRow> ReadDatabaseRows()
{
    auto store = OpenInternalDb();
    QList<DatabaseRow> out = ReadDatabaseRows(*store);
    CloseInternalDb(store);
    return out;
}

std::optional<DatabaseRow> ReadDatabaseRow(long long id)
{
    auto store = OpenInternalDb();
    // An unknown id leaves the record set at eof and yields nullopt; only the first row is ever
    // read.
    auto rs = store->query(QStringLiteral("SELECT * FROM Databases WHERE DatabaseID = ? ORDER BY DatabaseID"), {id});
    std::optional<DatabaseRow> row;
    if (!rs->eof()) row = rowOf(*rs);
    rs->close();
    CloseInternalDb(store);
    return row;
}

// Trimmed text, or Null when it is empty.
static QVariant valueOf(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

DatabaseRow AddDatabaseRow(const QString &name, const QString &fileSpec)
{
    auto store = OpenInternalDb();
    store->execute(QStringLiteral("INSERT INTO Databases (DatabaseName, DatabaseFileSpec) VALUES (?, ?)"),
                   {valueOf(name), valueOf(fileSpec)});
    // The new row's ID is taken as the largest DatabaseID in the table after the insert.
    const long long id = store->scalar(QStringLiteral("SELECT MAX(DatabaseID) FROM Databases")).str().toLongLong();
    CloseInternalDb(store);
    // When the row cannot be read back, the trimmed inputs are returned instead, so an empty name
    // comes back as "" rather than Null.
    return ReadDatabaseRow(id).value_or(DatabaseRow{id, name.trimmed(), fileSpec.trimmed()});
}

void UpdateDatabaseRow(long long id, const QString &name, const QString &fileSpec)
{
    auto store = OpenInternalDb();
    store->execute(QStringLiteral("UPDATE Databases SET DatabaseName = ?, DatabaseFileSpec = ? WHERE DatabaseID = ?"),
                   {valueOf(name), valueOf(fileSpec), id});
    CloseInternalDb(store);
}

void DeleteDatabaseRow(long long id)
{
    auto store = OpenInternalDb();
    store->execute(QStringLiteral("DELETE FROM Databases WHERE DatabaseID = ?"), {id});
    CloseInternalDb(store);
}

QString ValidateDatabaseEntry(const QString &name, const QString &fileSpec, bool addMode,
                              const QString &originalName, const QStringList &existingNames)
{
    const QString n = name.trimmed();
    const QString f = fileSpec.trimmed();
    // The checks run in order and the first failing one is returned.
    if (n.isEmpty()) return QStringLiteral("DatabaseName Required");
    if (f.isEmpty()) return QStringLiteral("Database FileSpec Required");
    // isFile is false for a folder as well as for a path that does not exist.
    if (!QFileInfo(f).isFile()) return QStringLiteral("Database:  ") + f + QStringLiteral("  Not Found");
    // The duplicate check is skipped when an edit keeps its name, and it is case-sensitive:
    // renaming "Sales" to "sales" is not refused by an existing "Sales".
    if ((addMode || n != originalName) && existingNames.contains(n, Qt::CaseSensitive))
        return QStringLiteral("Database Name:  ") + n + QStringLiteral(" already on file.");
    return QString();
}

QString DatabaseFileFilter()
{
    // With patterns p1 and p2 the filter reads "Database files (p1 p2)".
    return QStringLiteral("Database files (") + DatabaseFilePatterns().join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString DatabaseFilePickerRefusal(const QString &path)
{
    const QFileInfo fi(path);
    const QString noFile = QStringLiteral("Select an MS Access Databse file (.mdb) first, and then click Ok");
    // An empty path or a folder gets the same refusal as a missing file.
    if (path.isEmpty() || fi.isDir()) return noFile;
    // Only the file name is compared, case-sensitively, so a file of that name is refused in any
    // folder.
    if (fi.fileName() == kInternalDatabaseFileName)
        return QStringLiteral("Please select another database other than this program's internal database. "
                              "Running queries on Dorvane's internal database could damage the program and "
                              "prevent it from working.");
    return fi.exists() ? QString() : noFile;
}

} // namespace dv

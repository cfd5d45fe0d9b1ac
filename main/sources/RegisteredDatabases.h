// The Databases table: database files the user registered, and the checks of its edit dialog.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace dv {

class InternalDb;

struct DatabaseRow {
    long long id = 0;
    QString name;
    QString fileSpec;
};

// All rows by DatabaseID, including the internal store's own row. Throws db::Error.
QList<DatabaseRow> ReadDatabaseRows();
QList<DatabaseRow> ReadDatabaseRows(InternalDb &store);
std::optional<DatabaseRow> ReadDatabaseRow(long long id);
// Adds a row (Null for an empty value) and returns it as read back. Throws db::Error.
DatabaseRow AddDatabaseRow(const QString &name, const QString &fileSpec);
void UpdateDatabaseRow(long long id, const QString &name, const QString &fileSpec);
void DeleteDatabaseRow(long long id);

// The first refusal of the edit dialog's OK, or "" when the entry may be written.
// existingNames are the names shown in the Databases grid (compared exactly).
QString ValidateDatabaseEntry(const QString &name, const QString &fileSpec, bool addMode,
                              const QString &originalName, const QStringList &existingNames);

// The file picker's refusal for a chosen path, or "" when it may be confirmed.
QString DatabaseFilePickerRefusal(const QString &path);
// File name of the internal store, which the picker never accepts.
inline const QString kInternalDatabaseFileName = QStringLiteral("Dorvane.mdb");
// The picker's name filter: the database files the program can open.
QString DatabaseFileFilter();

} // namespace dv

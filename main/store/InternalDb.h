// The program's own store: Dorvane.mdb (an SQLite file) in the data directory.
// Opened right before each use and closed right after. Every statement binds its values.
#pragma once

#include "platform/dataaccess/Db.h"
#include "platform/paths/DataPaths.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace dv {

// Shipped read-only files (schema script, sample database script, graphics): the install's
// data folder, or main/assets of the source tree when run from a build.
QString assetsDirectory();
// Full path of Dorvane.mdb in the data directory.
QString internalDbPath();
// Full path of the sample database built beside the store on its first creation.
QString sampleDbPath();

// How the store keeps date-time values: "yyyy-MM-dd HH:mm:ss" (bound QDateTime values too).
QString storeDateTimeText(const QDateTime &when);
// A text value for a statement: trimmed, and Null (a null QVariant) when nothing is left.
QVariant textOrNull(const QString &text);

class InternalDb {
public:
    ~InternalDb();
    InternalDb(const InternalDb &) = delete;
    InternalDb &operator=(const InternalDb &) = delete;

    // Opens the store, creating it (schema, Setup row 1, Databases rows "Dorvane" and
    // "Sample") only when the file does not exist. A damaged file is reported, never replaced.
    // Throws db::Error.
    static std::unique_ptr<InternalDb> open();

    // Binds params in order to the '?' placeholders. Returns rows changed. Throws db::Error.
    long long execute(const QString &sql, const QVariantList &params = {});
    // Yes/No columns read back "True"/"False"; Null stays Null. Throws db::Error.
    std::unique_ptr<db::Recordset> query(const QString &sql, const QVariantList &params = {});
    // Value of the first column of the first row; Null when there is no row.
    db::Value scalar(const QString &sql, const QVariantList &params = {});
    void close() noexcept;
    // The file this connection is on.
    QString path() const;

    struct Impl;
private:
    explicit InternalDb(std::unique_ptr<Impl> d);
    std::unique_ptr<Impl> d;
};

// Reads every page of the open store once, for the start of a run: a damaged store is then
// reported there, once, rather than by every later use. Throws db::Error.
void CheckInternalDb(InternalDb &db);

// Names kept from the original routines.
std::unique_ptr<InternalDb> OpenInternalDb();                // throws db::Error
void CloseInternalDb(std::unique_ptr<InternalDb> &db) noexcept;


} // namespace dv

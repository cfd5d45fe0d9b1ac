#include "main/store/InternalDb.h"

#include "main/store/SqliteSupport.h"

namespace dv {

using store::Statement;

struct InternalDb::Impl {
    sqlite3 *db = nullptr;
    QString path;
};

namespace {
// ADO type numbers the callers know, chosen from the declared column type.
constexpr int adBoolean = 11, adInteger = 3, adDouble = 5, adNumeric = 131, adDBTimeStamp = 135,
              adVarWChar = 202, adLongVarWChar = 203, adLongVarBinary = 205;

bool isYesNoType(const QString &decl)
{
    // Only the whole declared name YESNO, in any letter case, selects the True/False
    // normalisation.
    return decl.compare(QStringLiteral("YESNO"), Qt::CaseInsensitive) == 0;
}

int adoTypeOfDeclared(const QString &declared, int storageClass)
{
    // Checks run in order. Boolean names come before INT, so "BOOLEAN" is Boolean and "TINYINT" is
    // integer; "DATETIME" reaches the timestamp check; unmatched names become wide text. An
    // undeclared column uses the storage class it was given.
    const QString d = declared.toUpper();
    if (d.isEmpty()) {
        switch (storageClass) {
        case SQLITE_INTEGER: return adInteger;
        case SQLITE_FLOAT: return adDouble;
        case SQLITE_BLOB: return adLongVarBinary;
        default: return adVarWChar;
        }
    }
    if (d == QLatin1String("YESNO") || d.contains(QLatin1String("BIT")) || d.contains(QLatin1String("BOOL")))
        return adBoolean;
    if (d.contains(QLatin1String("INT"))) return adInteger;
    if (d.contains(QLatin1String("LONGTEXT")) || d.contains(QLatin1String("MEMO"))) return adLongVarWChar;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("TEXT")) || d.contains(QLatin1String("CLOB")))
        return adVarWChar;
    if (d.contains(QLatin1String("DATE")) || d.contains(QLatin1String("TIME"))) return adDBTimeStamp;
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")))
        return adDouble;
    if (d.contains(QLatin1String("NUMERIC")) || d.contains(QLatin1String("DECIMAL"))) return adNumeric;
    if (d.contains(QLatin1String("BLOB"))) return adLongVarBinary;
    return adVarWChar;
}

QString columnText(sqlite3_stmt *stmt, int i)
{
    // The text is fetched first and then its byte count, the order SQLite needs so the count
    // matches the converted text. Using the count keeps embedded NULs.
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
    return QString::fromUtf8(p, sqlite3_column_bytes(stmt, i));
}

// A Yes/No column reads "True"/"False" whatever form reached it; Null stays Null.
db::Value yesNoValue(sqlite3_stmt *stmt, int i)
{
    // For example, stored 1 or 2.5 reads "True" and 0 reads "False"; the text " Yes " reads
    // "True", "0.0" reads "False" and "maybe" reads "False".
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL: return db::Value::null();
    case SQLITE_INTEGER: case SQLITE_FLOAT:
        return db::Value::of(sqlite3_column_double(stmt, i) != 0 ? QStringLiteral("True") : QStringLiteral("False"));
    default: {
        const QString t = columnText(stmt, i).trimmed().toLower();
        bool isNumber = false;
        const double n = t.toDouble(&isNumber);
        const bool yes = isNumber ? n != 0 : (t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("on"));
        return db::Value::of(yes ? QStringLiteral("True") : QStringLiteral("False"));
    }
    }
}

db::Value plainValue(sqlite3_stmt *stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL: return db::Value::null();
    case SQLITE_INTEGER: return db::Value::of(QString::number(sqlite3_column_int64(stmt, i)));
    // Fifteen significant digits, so a stored 0.1 reads "0.1" and not its full binary expansion.
    case SQLITE_FLOAT: return db::Value::of(QString::number(sqlite3_column_double(stmt, i), 'g', 15));
    default: return db::Value::of(columnText(stmt, i));
    }
}
} // namespace

InternalDb::InternalDb(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

InternalDb::~InternalDb()
{
    close();
}

void InternalDb::close() noexcept
{
    // Safe to call repeatedly, because the handle is nulled; the destructor relies on this.
    if (d && d->db) {
        store::closeConnection(d->db);
        d->db = nullptr;
    }
}

QString InternalDb::path() const
{
    return d->path;
}

static sqlite3 *requireOpen(InternalDb::Impl &d)
{
    // Every statement call on a closed store throws db::Error rather than passing a null handle to
    // SQLite.
    if (!d.db)
        throw db::Error(db::kProviderFailure, QStringLiteral("The internal database is closed."));
    return d.db;
}

long long InternalDb::execute(const QString &sql, const QVariantList &params)
{
    sqlite3 *db = requireOpen(*d);
    Statement st(db, sql);
    st.bind(params);
    const sqlite3_int64 before = sqlite3_total_changes64(db);
    // Steps the statement to completion; rows from a statement that returns them are discarded.
    while (st.step()) {}
    // sqlite3_changes() keeps the count of the last INSERT/UPDATE/DELETE also after a statement
    // of another kind (a read, CREATE, DROP): the total moves only when this one changed rows.
    return sqlite3_total_changes64(db) == before ? 0 : sqlite3_changes64(db);
}

// Reads the whole result at once into a MemoryRecordset whose values are all text or Null, so the
// statement is finished before the recordset is returned.
std::unique_ptr<db::Recordset> InternalDb::query(const QString &sql, const QVariantList &params)
{
    sqlite3 *db = requireOpen(*d);
    Statement st(db, sql);
    st.bind(params);
    sqlite3_stmt *h = st.handle();
    const int n = sqlite3_column_count(h);
    QStringList names;
    QStringList declared;
    for (int i = 0; i < n; ++i) {
        names << QString::fromUtf8(sqlite3_column_name(h, i));
        declared << QString::fromUtf8(sqlite3_column_decltype(h, i));
    }
    QList<QList<db::Value>> rows;
    QList<int> types;
    bool first = true;
    while (st.step()) {
        if (first) {
            for (int i = 0; i < n; ++i)
                types << adoTypeOfDeclared(declared.at(i), sqlite3_column_type(h, i));
            first = false;
        }
        QList<db::Value> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << (isYesNoType(declared.at(i)) ? yesNoValue(h, i) : plainValue(h, i));
        rows << std::move(row);
    }
    // For an empty result the types come from the declaration alone, and undeclared columns become
    // wide text.
    if (first)
        for (int i = 0; i < n; ++i)
            types << adoTypeOfDeclared(declared.at(i), SQLITE_NULL);
    return std::make_unique<db::MemoryRecordset>(std::move(names), std::move(types), std::move(rows));
}

db::Value InternalDb::scalar(const QString &sql, const QVariantList &params)
{
    auto rs = query(sql, params);
    // Null for no rows or no columns; otherwise the first column of the first row, even when more
    // rows exist.
    if (rs->eof() || rs->fieldCount() == 0)
        return db::Value::null();
    return rs->value(0);
}

std::unique_ptr<InternalDb> InternalDb::open()
{
    auto impl = std::make_unique<Impl>();
    // The path is kept so that later checks can name the file in their messages.
    impl->path = internalDbPath();
    impl->db = store::openStore(impl->path);
    return std::unique_ptr<InternalDb>(new InternalDb(std::move(impl)));
}

std::unique_ptr<InternalDb> OpenInternalDb()
{
    return InternalDb::open();
}

void CheckInternalDb(InternalDb &db)
{
    QStringList problems;
    // quick_check returns one row reading "ok" when the store is sound. Otherwise at most three
    // problem rows are collected and thrown as a store-unavailable error naming the file.
    for (auto rs = db.query(QStringLiteral("PRAGMA quick_check")); !rs->eof() && problems.size() < 3; rs->moveNext())
        if (rs->value(0).str() != QLatin1String("ok")) problems << rs->value(0).str();
    if (!problems.isEmpty())
        throw db::Error(store::kStoreUnavailable, store::damagedStoreText(db.path(), problems.join(QStringLiteral("; "))));
}

void CloseInternalDb(std::unique_ptr<InternalDb> &db) noexcept
{
    // The handle is closed explicitly, then the object is freed and the pointer left null, so a
    // second call does nothing.
    if (db) db->close();
    db.reset();
}

QString storeDateTimeText(const QDateTime &when)
{
    // A fixed 24-hour, zero-padded format, so stored stamps sort correctly as text.
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QVariant textOrNull(const QString &text)
{
    // Surrounding spaces are removed, and text that trims to nothing becomes a null QVariant,
    // which binds as SQL NULL.
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace dv

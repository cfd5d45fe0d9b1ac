#include "main/workbench/SavedQueries.h"

#include "main/store/InternalDb.h"

#include <algorithm>

namespace dv::wb {

QString DeleteSetQuestion(const QString &description)
{
    return QStringLiteral("Delete Queries For: ") + description + QStringLiteral("?");
}

int IndexAfterDelete(int index, int newCount)
{
    if (newCount <= 0) return -1;
    return std::min(std::max(index, 0), newCount - 1);
}

namespace {

void saveEntry(InternalDb &db, const QString &description, const QString &saveTime, int number,
               const HistoryEntry &e)
{
    db.execute(QStringLiteral("INSERT INTO Queries (QueryDate, Description, QueryNumber, SQLQueryText, "
                              "QueryResultGrid, NumberOfColumns, QueryExecutionTime) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {saveTime, description, number, e.sql, e.gridText, e.columnCount, e.elapsed});
    for (int j = 1; j <= e.columnCount; ++j)
        db.execute(QStringLiteral("INSERT INTO ColumnInfo (Description, QueryNumber, ColumnNumber, "
                                  "ColumnHeading, ColumnWidth) VALUES (?, ?, ?, ?, ?)"),
                   {description, number, j, e.headings.value(j - 1), e.widths.value(j - 1)});
}

} // namespace

SavedQueries::SavedQueries(StoreOpener opener) : m_opener(std::move(opener)) {}

std::unique_ptr<InternalDb> SavedQueries::openStore() const
{
    return m_opener ? m_opener() : InternalDb::open();
}

bool SavedQueries::exists(const QString &description) const
{
    auto db = openStore();
    return !db->scalar(QStringLiteral("SELECT Description FROM Queries WHERE Description = ?"), {description}).isNull;
}

bool SavedQueries::save(const QString &description, const QueryHistory &history, const QDateTime &when,
                        const std::function<void(int)> &progress) const
{
    auto db = openStore();
    if (!db->scalar(QStringLiteral("SELECT Description FROM Queries WHERE Description = ?"), {description}).isNull)
        return false;
    const QString saveTime = storeDateTimeText(when);
    // One transaction for speed; a failure part-way still keeps the rows written before it.
    db->execute(QStringLiteral("BEGIN"));
    try {
        for (int i = 1; i <= history.highest(); ++i) {
            saveEntry(*db, description, saveTime, i, history.entry(i));
            if (progress) progress(i);
        }
    } catch (...) {
        try {
            db->execute(QStringLiteral("COMMIT"));
        } catch (...) {
        }
        throw;
    }
    db->execute(QStringLiteral("COMMIT"));
    return true;
}

QList<SavedSet> SavedQueries::sets(SavedSetOrder order) const
{
    auto db = openStore();
    const QString sql = QStringLiteral("SELECT DISTINCT QueryDate, Description FROM Queries ") +
                        (order == SavedSetOrder::DateDescending ? QStringLiteral("ORDER BY QueryDate DESC")
                                                                : QStringLiteral("ORDER BY Description"));
    QList<SavedSet> out;
    for (auto rs = db->query(sql); !rs->eof(); rs->moveNext())
        out << SavedSet{rs->value(0).str(), rs->value(1).str()};
    return out;
}

QMap<int, HistoryEntry> SavedQueries::load(const QString &description) const
{
    auto db = openStore();
    QMap<int, HistoryEntry> entries;
    auto rs = db->query(QStringLiteral("SELECT QueryNumber, SQLQueryText, QueryResultGrid, NumberOfColumns, "
                                       "QueryExecutionTime FROM Queries WHERE Description = ? ORDER BY QueryNumber"),
                        {description});
    for (; !rs->eof(); rs->moveNext()) {
        HistoryEntry e;
        e.sql = rs->value(1).str();
        e.gridText = rs->value(2).str();
        e.columnCount = rs->value(3).str().toInt();
        e.elapsed = rs->value(4).str();
        entries.insert(rs->value(0).str().toInt(), e);
    }
    rs.reset();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        auto cols = db->query(QStringLiteral("SELECT ColumnHeading, ColumnWidth FROM ColumnInfo "
                                             "WHERE Description = ? AND QueryNumber = ? ORDER BY ColumnNumber"),
                              {description, it.key()});
        for (; !cols->eof(); cols->moveNext()) {
            it->headings << cols->value(0).str();
            it->widths << cols->value(1).str().toInt();
        }
    }
    return entries;
}

void SavedQueries::remove(const QString &description) const
{
    auto db = openStore();
    db->execute(QStringLiteral("DELETE FROM Queries WHERE Description = ?"), {description});
    db->execute(QStringLiteral("DELETE FROM ColumnInfo WHERE Description = ?"), {description});
}

} // namespace dv::wb

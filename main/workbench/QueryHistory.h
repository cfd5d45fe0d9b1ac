// The numbered history of the run's queries (numbers 1..1000): SQL text, result grid and elapsed
// time per number, New / Copy New / stepping, and the grid's clipboard-text form in which a
// query's rows are kept and saved.
#pragma once

#include "main/workbench/GridContent.h"

#include <QMap>

namespace dv::wb {

inline constexpr int kMaxQueryNumber = 1000;
// Shown when New would pass the last number: the history is never overwritten.
inline const QString kHistoryFull = QStringLiteral(
    "The query history is full (1000 queries). Save the queries (File > My Queries > Save Queries), "
    "then load a saved set or restart to begin again at query 1.");

struct HistoryEntry {
    QString sql;
    QString gridText;        // data rows: cells joined by TAB, rows by CR
    int columnCount = 0;
    QString elapsed;         // the lblTimeDiff caption
    QStringList headings;
    QList<int> widths;
    bool operator==(const HistoryEntry &) const = default;
};

// The grid's clipboard form of its data rows (TAB between cells, CR between rows); the heading
// row when there are no data rows.
QString GridText(const GridContent &grid);
// The rows of a grid text (the reverse of GridText); each row padded or cut to columnCount.
QList<QStringList> GridRows(const QString &gridText, int columnCount);
// A history entry for what the window shows, and the grid it shows for an entry (every stored
// row comes back; widths below 100 twips are shown as 100).
HistoryEntry EntryFrom(const QString &sql, const GridContent &grid, const QString &elapsed);
GridContent GridOf(const HistoryEntry &entry);

class QueryHistory {
public:
    int current() const { return m_current; }
    int highest() const { return m_highest; }
    HistoryEntry entry(int number) const { return m_entries.value(number); }
    bool hasEntry(int number) const { return m_entries.contains(number); }

    // SaveCurrentQuery: keeps the window's state under the current number.
    void saveCurrent(const HistoryEntry &entry) { m_entries[m_current] = entry; }

    // New: the next number after the highest becomes current (its entry empty). False, changing
    // nothing, when the highest number is already kMaxQueryNumber (say kHistoryFull).
    bool openNew();
    bool canStepUp() const { return m_current < kMaxQueryNumber && m_current < m_highest; }
    bool canStepDown() const { return m_current > 1; }
    bool stepUp();     // current + 1 when allowed
    bool stepDown();   // current - 1 when allowed

    // Load Queries: the history becomes the loaded entries (numbered by their keys), current 1,
    // highest the number of entries.
    void replace(const QMap<int, HistoryEntry> &entries);
    const QMap<int, HistoryEntry> &entries() const { return m_entries; }

private:
    QMap<int, HistoryEntry> m_entries;
    int m_current = 1;
    int m_highest = 1;
};

// What "C&lear" does: empty the SQL text when there is some, else clear the grid.
enum class ClearAction { ClearText, ClearGrid };
inline ClearAction ClearActionFor(const QString &sqlText)
{
    return sqlText.isEmpty() ? ClearAction::ClearGrid : ClearAction::ClearText;
}

} // namespace dv::wb

#include "main/workbench/QueryHistory.h"

#include <algorithm>

namespace dv::wb {

QString GridText(const GridContent &grid)
{
    QStringList lines;
    if (grid.rows.isEmpty()) {
        lines << grid.headings.join(QLatin1Char('\t'));
    } else {
        lines.reserve(grid.rows.size());
        for (const QStringList &row : grid.rows) {
            QStringList cells = row.mid(0, grid.columnCount());
            while (cells.size() < grid.columnCount()) cells << QString();
            lines << cells.join(QLatin1Char('\t'));
        }
    }
    return lines.join(QLatin1Char('\r'));
}

QList<QStringList> GridRows(const QString &gridText, int columnCount)
{
    QList<QStringList> rows;
    if (gridText.isEmpty() || columnCount <= 0) return rows;
    for (const QString &line : gridText.split(QLatin1Char('\r'))) {
        QStringList cells = line.split(QLatin1Char('\t'));
        if (cells.size() > columnCount) cells = cells.mid(0, columnCount);
        while (cells.size() < columnCount) cells << QString();
        rows << cells;
    }
    return rows;
}

HistoryEntry EntryFrom(const QString &sql, const GridContent &grid, const QString &elapsed)
{
    HistoryEntry e;
    e.sql = sql;
    e.columnCount = grid.columnCount();
    e.gridText = e.columnCount > 0 ? GridText(grid) : QString();
    e.elapsed = elapsed;
    e.headings = grid.headings;
    e.widths = grid.widths;
    while (e.widths.size() < e.columnCount) e.widths << 0;
    return e;
}

GridContent GridOf(const HistoryEntry &entry)
{
    GridContent grid;
    if (entry.columnCount <= 0) return grid;
    grid.headings = entry.headings.mid(0, entry.columnCount);
    while (grid.headings.size() < entry.columnCount) grid.headings << QString();
    grid.rows = GridRows(entry.gridText, entry.columnCount);
    for (int c = 0; c < entry.columnCount; ++c) grid.widths << std::max(100, entry.widths.value(c));
    return grid;
}

bool QueryHistory::openNew()
{
    if (m_highest >= kMaxQueryNumber) return false;
    m_current = ++m_highest;
    m_entries.remove(m_current);
    return true;
}

bool QueryHistory::stepUp()
{
    if (!canStepUp()) return false;
    ++m_current;
    return true;
}

bool QueryHistory::stepDown()
{
    if (!canStepDown()) return false;
    --m_current;
    return true;
}

void QueryHistory::replace(const QMap<int, HistoryEntry> &entries)
{
    m_entries = entries;
    m_current = 1;
    m_highest = std::clamp(int(entries.size()), 1, kMaxQueryNumber);
}

} // namespace dv::wb

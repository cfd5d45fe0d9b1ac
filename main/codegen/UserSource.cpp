/*
 * Caches the column descriptions of one user source by table name and opens the connection only
 * when a read needs it. columns() reads a single table on a miss, and readColumns() reads all the
 * misses of a list in one catalog call.
 */
#include "main/codegen/UserSource.h"

namespace dv::codegen {

UserSource::UserSource(db::Connection &connection, DbKind kind, QString database, QStringList tables)
    : m_connection(connection), m_kind(kind), m_database(std::move(database)),
      m_tables(std::move(tables))
{
}

const ColumnDescription &UserSource::columns(const QString &table)
{
    auto it = m_columns.find(table);
    if (it == m_columns.end()) {
        ColumnDescription read;
        // When the open fails, an empty description is still stored, so the table is not read
        // again until forgetColumns().
        if (ensureOpen()) read = ReadColumns(m_connection, m_kind, table);
        it = m_columns.emplace(table, std::move(read)).first;
    }
    return it->second;
}

void UserSource::readColumns(const QStringList &tables)
{
    QStringList missing;
    for (const QString &table : tables)
        if (m_columns.find(table) == m_columns.end() && !missing.contains(table)) missing << table;
    if (missing.isEmpty() || !ensureOpen()) return;
    const QList<ColumnDescription> read = ReadColumnsOfTables(m_connection, m_kind, missing);
    // Pairs tables and descriptions by position. Tables beyond a shorter result stay unread, and
    // columns() later reads each of them alone.
    for (qsizetype i = 0; i < missing.size() && i < read.size(); ++i) m_columns.emplace(missing.at(i), read.at(i));
}

bool UserSource::ensureOpen()
{
    if (m_connection.isOpen()) return true;
    try {
        m_connection.open();
        return true;
    } catch (const db::Error &) {
        return false;
    }
}

} // namespace dv::codegen

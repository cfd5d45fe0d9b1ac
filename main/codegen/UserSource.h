// The user database a form-field operation works on, passed in as a value: an open connection,
// its database kind, the name form-field rows are filed under, and the table list (in list
// order) that the lookup search walks. Column descriptions are read once per source.
#pragma once

#include "main/sources/Schema.h"
#include "platform/dataaccess/Db.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

namespace dv::codegen {

class UserSource {
public:
    // database: the data source as displayed (FFDatabase of every row); tables: the table list.
    UserSource(db::Connection &connection, DbKind kind, QString database, QStringList tables);

    db::Connection &connection() const { return m_connection; }
    DbKind kind() const { return m_kind; }
    const QString &database() const { return m_database; }
    const QStringList &tables() const { return m_tables; }

    // The table's columns in table order, read on first use and kept for this source's life.
    const ColumnDescription &columns(const QString &table);
    // Reads the columns of those of the tables not read yet, all in one catalog read: a run
    // asks for its tables' columns once, before it works through them one by one.
    void readColumns(const QStringList &tables);
    // Drops what was read (after the schema may have changed, e.g. on a reconnect).
    void forgetColumns() { m_columns.clear(); }

    // Opens the connection when it is closed; false when that fails.
    bool ensureOpen();

private:
    db::Connection &m_connection;
    DbKind m_kind;
    QString m_database;
    QStringList m_tables;
    std::map<QString, ColumnDescription> m_columns;   // node-based: references stay valid
};

// Called between steps of long operations with the steps done and the total; returning false
// asks the operation to stop after the current step.
using Progress = std::function<bool(int done, int total)>;

} // namespace dv::codegen

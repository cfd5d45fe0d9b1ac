#include "main/startup/core/SetupSettings.h"

#include <QDateTime>
#include <QSet>

namespace dv {

namespace {
QString key(const QString &column) { return column.toLower(); }
} // namespace

long long SetupSettings::numberDefault(const QString &column)
{
    if (column.compare(QStringLiteral("DefaultTextBoxWidth"), Qt::CaseInsensitive) == 0)
        return 4000;
    return 0;
}

SetupSettings SetupSettings::load(InternalDb &db)
{
    SetupSettings s;
    auto rs = db.query(QStringLiteral("SELECT * FROM Setup WHERE SetupID = 1 ORDER BY SetupID"));
    if (rs->eof())
        return s;
    s.m_found = true;
    for (int i = 0; i < rs->fieldCount(); ++i)
        s.m_values.insert(key(rs->fieldName(i)), rs->value(i));
    return s;
}

SetupSettings SetupSettings::load()
{
    auto db = OpenInternalDb();
    SetupSettings s = load(*db);
    CloseInternalDb(db);
    return s;
}

bool SetupSettings::isNull(const QString &column) const
{
    return m_values.value(key(column)).isNull;
}

QString SetupSettings::text(const QString &column) const
{
    return m_values.value(key(column)).str();
}

bool SetupSettings::yesNo(const QString &column) const
{
    return text(column) == QLatin1String("True");
}

long long SetupSettings::number(const QString &column) const
{
    bool ok = false;
    const long long n = text(column).trimmed().toLongLong(&ok);
    return ok ? n : numberDefault(column);
}

long long SetupSettings::update(InternalDb &db, const QList<QPair<QString, QVariant>> &values)
{
    QSet<QString> known;
    auto cols = db.query(QStringLiteral("SELECT name FROM pragma_table_info('Setup')"));
    for (; !cols->eof(); cols->moveNext())
        known.insert(key(cols->value(0).str()));

    QString sql = QStringLiteral("UPDATE Setup SET ");
    QVariantList params;
    for (const auto &[column, value] : values) {
        // Names go into the statement text, so only real Setup columns are accepted.
        if (!known.contains(key(column)) || key(column) == QLatin1String("setupid")
            || key(column) == QLatin1String("datetimelastupdated"))
            throw db::Error(db::kStatementError, QStringLiteral("Setup has no settable column %1.").arg(column));
        sql += column + QStringLiteral(" = ?, ");
        params << value;
    }
    sql += QStringLiteral("DateTimeLastUpdated = ? WHERE SetupID = 1");
    params << storeDateTimeText(QDateTime::currentDateTime());
    return db.execute(sql, params);
}

} // namespace dv

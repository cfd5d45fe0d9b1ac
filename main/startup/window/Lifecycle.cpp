/*
 * Keeps the run and close counters in the Setup row with SetupID 1 of the internal database, and
 * derives startup decisions from stored values. CountStartup reads the row, increments the run
 * count and stamps the install dates on the first run. CountClosing adds one closing and the
 * queries executed this run. Counters that do not parse count as 0.
 */
#include "main/startup/window/Lifecycle.h"

#include "main/startup/core/InternalDb.h"

#include <QVariantList>

namespace dv {
namespace {

long long counterValue(const db::Value &v)
{
    bool ok = false;
    // Surrounding spaces are allowed; text that does not parse, such as "12x", gives 0, so a
    // damaged counter restarts instead of failing.
    const long long n = v.str().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

StartupSettings CountStartup(InternalDb &db, const QDateTime &now)
{
    StartupSettings s;
    {
        auto rs = db.query(QStringLiteral("SELECT * FROM Setup WHERE SetupID = 1 ORDER BY SetupID"));
        // Without a Setup row the default settings are returned and nothing is written; setupFound
        // stays false.
        if (rs->eof())
            return s;
        s.setupFound = true;
        s.numberOfTimesRan = counterValue(rs->value(QStringLiteral("NumberOfTimesRan")));
        s.dbListboxWidth = rs->value(QStringLiteral("DbListboxWidth")).str();
        s.tableListboxWidth = rs->value(QStringLiteral("TableListboxWidth")).str();
        s.fieldListboxWidth = rs->value(QStringLiteral("FieldListboxWidth")).str();
        s.copyrightNotice = rs->value(QStringLiteral("CopyrightNotice")).str();
        s.homePage = rs->value(QStringLiteral("HomePage")).str();
        s.displaySystemTables = rs->value(QStringLiteral("DisplaySystemTables")).str() == QLatin1String("True");
        rs->close();
    }

    s.numberOfTimesRan += 1;
    // For example, a stored 0 becomes 1, which makes this the first run. That run also stamps the
    // installed, created and updated dates with one shared text.
    s.firstRun = s.numberOfTimesRan == 1;
    QString sql = QStringLiteral("UPDATE Setup SET NumberOfTimesRan = ? ");
    QVariantList params{s.numberOfTimesRan};
    if (s.firstRun) {
        const QString stamp = storeDateTimeText(now);
        sql += QStringLiteral(", DateInstalled = ?, DateTimeCreated = ?, DateTimeLastUpdated = ? ");
        params << stamp << stamp << stamp;
    }
    sql += QStringLiteral("WHERE SetupID = 1 ");
    db.execute(sql, params);
    return s;
}

void CountClosing(InternalDb &db, long long queriesExecutedThisRun, const QDateTime &now)
{
    long long closed = 0;
    long long executed = 0;
    {
        auto rs = db.query(QStringLiteral(
            "SELECT NumberOfTimesClosed, NumberOfQueriesExecuted FROM Setup WHERE SetupID = 1"));
        // When the row is missing, both counts stay 0 and the UPDATE then matches no row.
        if (!rs->eof()) {
            closed = counterValue(rs->value(0));
            executed = counterValue(rs->value(1));
        }
        rs->close();
    }
    db.execute(QStringLiteral("UPDATE Setup SET NumberOfTimesClosed = ?, NumberOfQueriesExecuted = ?, "
                              "DateTimeLastUpdated = ? WHERE SetupID = 1 "),
               QVariantList{closed + 1, executed + queriesExecutedThisRun, storeDateTimeText(now)});
}

bool IsUpdateCheckRun(long long runCount)
{
    // True on runs 1 to 3 and then on every fifth run starting at 4: for 4, (4+1)%5 is 0, so 4, 9
    // and 14 qualify, while 5 does not.
    return (runCount >= 1 && runCount <= 3) || (runCount + 1) % 5 == 0;
}

int StoredListWidthTwips(const QString &stored)
{
    bool ok = false;
    const int twips = stored.trimmed().toInt(&ok);
    // -1 marks a stored width that does not parse as an integer, such as "abc".
    return ok ? twips : -1;
}

bool FontSizeOffered(const QString &fontName, int points)
{
    // Courier is offered only at 10 and 12 points; every other font is offered at any size.
    if (fontName == QLatin1String("Courier"))
        return points == 10 || points == 12;
    return true;
}

} // namespace dv

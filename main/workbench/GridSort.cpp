#include "main/workbench/GridSort.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <optional>

namespace dv::wb {

namespace {

std::optional<double> NumberOf(const QString &text)
{
    bool ok = false;
    const double d = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok) return d;
    return std::nullopt;
}

// The date forms drivers print (ISO, with or without time and fractions) and the common
// month/day/year form a text column of an older database may hold.
std::optional<qint64> TimeOf(const QString &raw)
{
    const QString text = raw.trimmed();
    if (text.size() < 8) return std::nullopt;
    static const char *const dateTimeForms[] = {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm",
                                                "yyyy-MM-ddTHH:mm:ss",     "M/d/yyyy h:mm:ss AP", "M/d/yyyy H:mm:ss",
                                                "M/d/yyyy H:mm"};
    static const char *const dateForms[] = {"yyyy-MM-dd", "M/d/yyyy"};
    for (const char *form : dateForms) {
        const QDate d = QDate::fromString(text, QLatin1String(form));
        if (d.isValid()) return QDateTime(d, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    }
    // Fractions of a second beyond milliseconds are cut off before reading.
    QString t = text;
    const qsizetype dot = t.lastIndexOf(QLatin1Char('.'));
    if (dot > 10 && t.size() - dot > 4) t.truncate(dot + 4);
    for (const char *form : dateTimeForms) {
        QDateTime dt = QDateTime::fromString(t, QLatin1String(form));
        if (dt.isValid()) {
            dt.setTimeSpec(Qt::UTC);
            return dt.toMSecsSinceEpoch();
        }
    }
    return std::nullopt;
}

template <typename T>
int Order(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

} // namespace

SortKind SortKindOf(const QList<QStringList> &rows, int column)
{
    bool numbers = true, dates = true, any = false;
    for (const QStringList &row : rows) {
        const QString cell = row.value(column);
        if (cell.isEmpty()) continue;
        any = true;
        if (numbers && !NumberOf(cell)) numbers = false;
        if (!numbers && dates && !TimeOf(cell)) dates = false;
        if (!numbers && !dates) break;
    }
    if (!any) return SortKind::Text;
    return numbers ? SortKind::Number : dates ? SortKind::Date : SortKind::Text;
}

int CompareCells(const QString &a, const QString &b, SortKind kind)
{
    if (a.isEmpty() || b.isEmpty()) return Order(a.isEmpty(), b.isEmpty());
    switch (kind) {
    case SortKind::Number: {
        const auto x = NumberOf(a), y = NumberOf(b);
        if (x && y) return Order(*x, *y);
        break;
    }
    case SortKind::Date: {
        const auto x = TimeOf(a), y = TimeOf(b);
        if (x && y) return Order(*x, *y);
        break;
    }
    case SortKind::Text: break;
    }
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? Order(c, 0) : Order(QString::compare(a, b, Qt::CaseSensitive), 0);
}

QList<QStringList> SortedRows(QList<QStringList> rows, int column, bool ascending)
{
    const SortKind kind = SortKindOf(rows, column);
    std::stable_sort(rows.begin(), rows.end(), [&](const QStringList &x, const QStringList &y) {
        const QString &a = x.value(column), &b = y.value(column);
        if (a.isEmpty() || b.isEmpty()) return !a.isEmpty() && b.isEmpty();   // empty cells last both ways
        const int c = CompareCells(a, b, kind);
        return ascending ? c < 0 : c > 0;
    });
    return rows;
}

} // namespace dv::wb

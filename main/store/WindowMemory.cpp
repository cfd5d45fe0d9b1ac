/*
 * Keeps the main window's layout in the MainWindow group of a QSettings. ReadRememberedWindow and
 * SaveRememberedWindow convert the geometry and size lists to and from comma-separated integer
 * text, and saving syncs to storage at once. PlaceOnScreen and UsableSizes judge restored values
 * before they are used: the first fits a saved rectangle onto the present screens, and the second
 * accepts a size list only when it has the expected shape.
 */
#include "main/store/WindowMemory.h"

#include <QSettings>
#include <QStringList>
#include <algorithm>

namespace dv {

namespace {

// Any part that is not an integer rejects the whole list and returns empty, while empty parts are
// skipped; e.g. "10,,20" gives {10, 20} and "10,x" gives {}.
QList<int> sizesOf(const QString &text)
{
    QList<int> out;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok);
        if (!ok) return {};
        out << v;
    }
    return out;
}

QString textOf(const QList<int> &sizes)
{
    QStringList parts;
    for (int v : sizes) parts << QString::number(v);
    return parts.join(u',');
}

} // namespace

RememberedWindow ReadRememberedWindow(QSettings &s)
{
    RememberedWindow w;
    s.beginGroup(QStringLiteral("MainWindow"));
    const QList<int> g = sizesOf(s.value(QStringLiteral("Geometry")).toString());
    // Geometry is kept only when it is four numbers with a positive width and height; otherwise it
    // stays unset.
    if (g.size() == 4 && g[2] > 0 && g[3] > 0) w.geometry = QRect(g[0], g[1], g[2], g[3]);
    w.maximized = s.value(QStringLiteral("Maximized")).toBool();
    w.listWidths = sizesOf(s.value(QStringLiteral("ListWidths")).toString());
    w.sqlGridHeights = sizesOf(s.value(QStringLiteral("SqlGridHeights")).toString());
    w.lastDataSource = s.value(QStringLiteral("LastDataSource")).toString();
    s.endGroup();
    return w;
}

void SaveRememberedWindow(QSettings &s, const RememberedWindow &w)
{
    s.beginGroup(QStringLiteral("MainWindow"));
    // An unset geometry leaves the previously stored value in place instead of erasing it.
    if (w.geometry)
        s.setValue(QStringLiteral("Geometry"),
                   textOf({w.geometry->x(), w.geometry->y(), w.geometry->width(), w.geometry->height()}));
    s.setValue(QStringLiteral("Maximized"), w.maximized);
    s.setValue(QStringLiteral("ListWidths"), textOf(w.listWidths));
    s.setValue(QStringLiteral("SqlGridHeights"), textOf(w.sqlGridHeights));
    s.setValue(QStringLiteral("LastDataSource"), w.lastDataSource);
    s.endGroup();
    s.sync();
}

// Picks the screen that shares the largest area with the saved rectangle. The size is capped at
// that screen but kept at least at the minimum (itself capped), and the rectangle is then clamped
// inside the screen. E.g. a saved (1900,100,400,300) on a 1920x1080 screen at the origin keeps
// 400x300 and moves left to x=1520. If no screen overlaps, the window is centred on the first
// screen.
QRect PlaceOnScreen(const QRect &saved, const QList<QRect> &screens, const QSize &minimum)
{
    if (screens.isEmpty()) return saved;
    const QRect *target = nullptr;
    long long best = 0;
    for (const QRect &screen : screens) {
        const QRect common = screen.intersected(saved);
        const long long area = common.isEmpty() ? 0 : 1LL * common.width() * common.height();
        if (area > best) {
            best = area;
            target = &screen;
        }
    }
    const bool gone = target == nullptr;
    if (gone) target = &screens.first();
    QSize size = saved.size().boundedTo(target->size()).expandedTo(minimum.boundedTo(target->size()));
    QRect r(saved.topLeft(), size);
    if (gone) {
        r.moveCenter(target->center());
    } else {
        r.moveLeft(std::clamp(r.left(), target->left(), target->right() - r.width() + 1));
        r.moveTop(std::clamp(r.top(), target->top(), target->bottom() - r.height() + 1));
    }
    return r;
}

// Needs exactly count entries, none negative and at least one positive; e.g. {0, 200} passes and
// {0, 0} does not.
bool UsableSizes(const QList<int> &sizes, int count)
{
    if (sizes.size() != count) return false;
    return std::none_of(sizes.begin(), sizes.end(), [](int v) { return v < 0; }) &&
           std::any_of(sizes.begin(), sizes.end(), [](int v) { return v > 0; });
}

} // namespace dv

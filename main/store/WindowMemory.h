// What the main window remembers between runs: where it stood and how big it was, how the
// splitters shared its room, and the data source last used. Kept in the program's settings file
// (~/.config/Dorvane/Dorvane.conf), not in the store: it belongs to the user's screen, not to
// the data. The placement rule keeps a remembered window on a screen that still exists.
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <optional>

class QSettings;

namespace dv {

struct RememberedWindow {
    std::optional<QRect> geometry;   // the normal (not maximised) frame-less geometry
    bool maximized = false;
    QList<int> listWidths;           // the three data-source/table/field lists, pixels
    QList<int> sqlGridHeights;       // the SQL box and the grid, pixels
    QString lastDataSource;          // registered name
};

// Reads and writes the "MainWindow" group; values that do not parse are left out.
RememberedWindow ReadRememberedWindow(QSettings &settings);
void SaveRememberedWindow(QSettings &settings, const RememberedWindow &window);

// Where a window remembered at `saved` opens, given the screens' available areas (the first one
// is the primary screen): on the screen it overlaps most, shrunk to fit it and moved wholly onto
// it; on the primary screen, centred, when it overlaps none (that screen is gone). `minimum` is
// the smallest size the window can take.
QRect PlaceOnScreen(const QRect &saved, const QList<QRect> &screens, const QSize &minimum = QSize());

// Splitter sizes worth restoring: the expected count, none negative, not all zero.
bool UsableSizes(const QList<int> &sizes, int count);

} // namespace dv

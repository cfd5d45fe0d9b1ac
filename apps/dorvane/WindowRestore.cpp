/*
 * Restores and captures the main window's remembered state. ReadWindowMemory and SaveWindowMemory
 * keep a RememberedWindow in QSettings under "Dorvane"/"Dorvane". RestorePlace sets the geometry
 * before the window is shown; RestorePanes sets the splitter sizes and reselects the last data
 * source once the list is filled; CaptureWindow builds the struct to save at the end.
 */
#include "apps/dorvane/WindowRestore.h"

#include "apps/dorvane/frmMain.h"
#include "main/sources/ui/Sources.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QSettings>
#include <QSplitter>

namespace dv {

RememberedWindow ReadWindowMemory()
{
    QSettings settings(QStringLiteral("Dorvane"), QStringLiteral("Dorvane"));
    return ReadRememberedWindow(settings);
}

void SaveWindowMemory(const RememberedWindow &remembered)
{
    QSettings settings(QStringLiteral("Dorvane"), QStringLiteral("Dorvane"));
    SaveRememberedWindow(settings, remembered);
}

void RestorePlace(frmMain &window, const RememberedWindow &remembered)
{
    // Without a stored geometry the window keeps its default place and the maximised flag is not
    // applied either.
    if (!remembered.geometry) return;
    QList<QRect> screens;
    // The primary screen goes first in the list, followed by every other screen once.
    if (QScreen *primary = QGuiApplication::primaryScreen()) screens << primary->availableGeometry();
    for (QScreen *s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen()) screens << s->availableGeometry();
    window.setGeometry(PlaceOnScreen(*remembered.geometry, screens, window.minimumSizeHint()));
    if (remembered.maximized) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void RestorePanes(frmMain &window, const RememberedWindow &remembered)
{
    // Stored sizes are applied only when UsableSizes accepts them for the splitter's current pane
    // count.
    if (UsableSizes(remembered.listWidths, window.splLists->count())) window.splLists->setSizes(remembered.listWidths);
    if (UsableSizes(remembered.sqlGridHeights, window.splSQLGrid->count()))
        window.splSQLGrid->setSizes(remembered.sqlGridHeights);
    if (remembered.lastDataSource.isEmpty()) return;
    const QList<DataSourceEntry> &registry = window.sources()->registry();
    for (int row = 0; row < window.lstDataSources->count(); ++row) {
        const int index = window.lstDataSources->item(row)->data(Qt::UserRole).toInt();
        // The first row whose 1-based registry index names the remembered source is selected and
        // scrolled into view.
        if (index >= 1 && index <= registry.size() && registry[index - 1].name == remembered.lastDataSource) {
            window.lstDataSources->setCurrentRow(row);
            window.lstDataSources->scrollToItem(window.lstDataSources->item(row));
            return;
        }
    }
}

RememberedWindow CaptureWindow(const frmMain &window)
{
    RememberedWindow r;
    // A maximised window saves its normal geometry, so un-maximising after the next start returns
    // to the size it had before.
    r.geometry = window.isMaximized() ? window.normalGeometry() : window.geometry();
    r.maximized = window.isMaximized();
    r.listWidths = window.splLists->sizes();
    r.sqlGridHeights = window.splSQLGrid->sizes();
    // The open source's name wins; without one, the highlighted row of the list is remembered, if
    // its index is valid.
    if (const auto &current = window.sources()->currentSource()) {
        r.lastDataSource = current->name;
    } else if (const QListWidgetItem *item = window.lstDataSources->currentItem()) {
        const int index = item->data(Qt::UserRole).toInt();
        const QList<DataSourceEntry> &registry = window.sources()->registry();
        if (index >= 1 && index <= registry.size()) r.lastDataSource = registry[index - 1].name;
    }
    return r;
}

} // namespace dv

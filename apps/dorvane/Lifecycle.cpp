/*
 * Handles start-up and close bookkeeping on the internal store without the toolkit. At start-up
 * the store is opened, checked, and the registry and Setup row are read on a worker thread, with
 * each stage's failure caught on its own. At close the run's query count is added. Small rules the
 * window applies live here too: which runs check for updates, how stored list widths are read, and
 * which font sizes are offered.
 */
#include "apps/dorvane/Lifecycle.h"

#include "main/store/SetupSettings.h"

namespace dv {

StartupSettings CountStartup(InternalDb &db, const QDateTime &now)
{
    StartupSettings s;
    // The run is counted before the Setup row is loaded; a missing row returns the defaults, with
    // setupFound false and no settings read.
    const SetupSettings::RunCount run = SetupSettings::countRun(db, now);
    if (!run.found)
        return s;
    const SetupSettings settings = SetupSettings::load(db);
    s.setupFound = true;
    s.numberOfTimesRan = run.numberOfTimesRan;
    s.firstRun = run.firstRun;
    s.dbListboxWidth = settings.dbListboxWidth();
    s.tableListboxWidth = settings.tableListboxWidth();
    s.fieldListboxWidth = settings.fieldListboxWidth();
    s.copyrightNotice = settings.copyrightNotice();
    s.homePage = settings.homePage();
    s.displaySystemTables = settings.displaySystemTables();
    s.generatorOptions = settings.generatorOptions(CasePreference::None);
    return s;
}

StartupRead ReadStoreAtStartup(const QDateTime &now)
{
    StartupRead r;
    try {
        r.store = OpenInternalDb();
        CheckInternalDb(*r.store);
    } catch (...) {
        r.storeFailure = std::current_exception();
        CloseInternalDb(r.store);
    }
    try {
        // The load is told whether a store is open and gets null without one.
        r.registry = LoadDataSourceRegistry(r.store != nullptr, r.store.get());
    } catch (...) {
        r.registryFailure = std::current_exception();
    }
    if (r.store) {
        try {
            r.settings = CountStartup(*r.store, now);
        } catch (...) {
            r.setupFailure = std::current_exception();
        }
    }
    return r;
}

std::future<StartupRead> StartReadingStore()
{
    return std::async(std::launch::async, [now = QDateTime::currentDateTime()] { return ReadStoreAtStartup(now); });
}

void CountClosing(InternalDb &db, long long queriesExecutedThisRun, const QDateTime &now)
{
    SetupSettings::countClose(db, queriesExecutedThisRun, now);
}

bool IsUpdateCheckRun(long long runCount)
{
    // Runs 1 to 3 pass the first test; runs 4, 9, 14 and so on pass the second, since 5, 10 and 15
    // are multiples of five. Run 0 passes neither.
    return (runCount >= 1 && runCount <= 3) || (runCount + 1) % 5 == 0;
}

int StoredListWidthTwips(const QString &stored)
{
    bool ok = false;
    // Surrounding spaces are ignored: " 2400 " gives 2400, while "" or "wide" gives -1.
    const int twips = stored.trimmed().toInt(&ok);
    return ok ? twips : -1;
}

bool FontSizeOffered(const QString &fontName, int points)
{
    if (fontName == QLatin1String("Courier"))
        return points == 10 || points == 12;
    return true;
}

} // namespace dv

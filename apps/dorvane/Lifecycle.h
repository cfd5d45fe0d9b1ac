// What the main window does with the store when it opens and closes: read the Setup row,
// count runs and closes, stamp the first-run dates, all through the settings facade.
// Toolkit-free so it can be tested alone.
#pragma once

#include "main/store/GeneratorOptions.h"
#include "main/store/InternalDb.h"
#include "main/sources/CurrentSource.h"

#include <QDateTime>
#include <QString>
#include <exception>
#include <future>
#include <memory>

namespace dv {

inline constexpr const char *kSetupMissingMessage =
    "Cannot Find Setup Table. Cannot continue.  ...You may need to re-download the product.";

struct StartupSettings {
    bool setupFound = false;
    long long numberOfTimesRan = 0;   // after this run was counted
    bool firstRun = false;            // the run counter just became 1
    // List widths in twips as stored; "" leaves the design width.
    QString dbListboxWidth, tableListboxWidth, fieldListboxWidth;
    QString copyrightNotice, homePage;   // kept for the generators
    bool displaySystemTables = false;
    // Read once for the run; the window sets the letter case from its Case menu.
    GeneratorOptions generatorOptions;
};

// Reads the Setup row, counts this run and, on the first run, writes the install dates.
// setupFound is false (and nothing is written) when the row is missing.
// Throws db::Error when the store cannot be read or written.
StartupSettings CountStartup(InternalDb &db, const QDateTime &now);

// What start-up reads from the store. It is read on a thread of its own while the window is
// built and shown; failures are kept, in order, for the window to report.
struct StartupRead {
    std::unique_ptr<InternalDb> store;   // open and checked; null when it could not be
    std::exception_ptr storeFailure;     // opening or checking the store
    RegistryLoad registry;               // the DSNs alone when the store failed
    std::exception_ptr registryFailure;
    StartupSettings settings;            // read and counted through the open store
    std::exception_ptr setupFailure;
};

// Opens and checks the store, loads the data-source registry through it and counts this run
// (CountStartup). Never throws.
StartupRead ReadStoreAtStartup(const QDateTime &now);

// Starts ReadStoreAtStartup on a thread of its own, timed now. Started as early as the
// application object exists, the read is over before the window has been built.
std::future<StartupRead> StartReadingStore();

// Counts the close and adds this run's executed queries to the stored total.
// Throws db::Error.
void CountClosing(InternalDb &db, long long queriesExecutedThisRun, const QDateTime &now);

// Runs 1, 2, 3 and every run whose successor is a multiple of five check for updates.
bool IsUpdateCheckRun(long long runCount);

// A stored list width applied as is; "" (or text that is not a number) leaves the design width.
// Returns -1 when no width applies.
int StoredListWidthTwips(const QString &stored);

// Lists, the SQL box and the grid never get smaller than this when a splitter is dragged.
inline constexpr int kMinimumPaneTwips = 600;

// The SQL box offers every size in Arial but only 10 and 12 point in Courier.
bool FontSizeOffered(const QString &fontName, int points);

} // namespace dv

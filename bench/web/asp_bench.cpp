// dv_asp_bench [RUNS] — times `dorvane-gen asp` for all tables of an SQLite database of 50 tables
// x 15 columns against the time to just read those tables' schemas once through the same data
// layer (the pages need no rows). The first generation creates the form fields (fresh store);
// later ones find them. Prints each run and the medians (see bench/GenBench.h).
#include "bench/GenBench.h"
#include "main/sources/Schema.h"

namespace {

// The floor: every table's columns read once.
double readOnce(const QString &file)
{
    qint64 columns = 0;
    const double seconds = dvbench::timeTableReads(file, [&](dv::db::Connection &conn, const QString &table) {
        columns += dv::ReadColumns(conn, dv::DbKind::Sqlite, table).columns.size();
    });
    if (columns != dvbench::kTables * dvbench::kColumns) std::fprintf(stderr, "%lld columns read\n", columns);
    return seconds;
}

double generate(const QString &home)
{
    return dvbench::timeGenerator(home, {QStringLiteral("asp"), QStringLiteral("--source"), QStringLiteral("Bench"),
                                         QStringLiteral("--tables"), dvbench::allTables().join(u','),
                                         QStringLiteral("--project"), QStringLiteral("Bench"), QStringLiteral("--root"),
                                         home, QStringLiteral("--dir"), home + QStringLiteral("/www/Bench")});
}

} // namespace

int main(int argc, char **argv) { return dvbench::runGenBench(argc, argv, {readOnce, generate}); }

// dv_vb_bench [RUNS] — times `dorvane-gen vb` for all tables of an SQLite database of 50 tables
// x 15 columns (200 rows each) against the time to just read those tables' schemas and rows
// once through the same data layer. The first generation creates the form fields (fresh store);
// later ones find them. Prints each run and the medians (see bench/GenBench.h).
#include "bench/GenBench.h"
#include "main/sources/Schema.h"

namespace {

// The floor: every table's columns and every row's values read once as text.
double readOnce(const QString &file)
{
    qint64 values = 0;
    const double seconds = dvbench::timeTableReads(file, [&](dv::db::Connection &conn, const QString &table) {
        const dv::ColumnDescription columns = dv::ReadColumns(conn, dv::DbKind::Sqlite, table);
        auto rs = conn.openRecordset(QStringLiteral("SELECT * FROM ") + table);
        for (; !rs->eof(); rs->moveNext())
            for (int c = 0; c < int(columns.columns.size()); ++c) values += rs->value(c).str().size() > 0;
        rs->close();
    });
    if (values == 0) std::fprintf(stderr, "no values read\n");
    return seconds;
}

double generate(const QString &home)
{
    return dvbench::timeGenerator(home, {QStringLiteral("vb"), QStringLiteral("--source"), QStringLiteral("Bench"),
                                         QStringLiteral("--tables"), dvbench::allTables().join(u','),
                                         QStringLiteral("--project"), QStringLiteral("Bench"), QStringLiteral("--dir"),
                                         home + QStringLiteral("/project"), QStringLiteral("--measure-widths")});
}

} // namespace

int main(int argc, char **argv) { return dvbench::runGenBench(argc, argv, {readOnce, generate}); }

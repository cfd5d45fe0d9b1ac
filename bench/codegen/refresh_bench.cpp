// dv_codegen_bench [RUNS] — times RefreshFormFields for every table of an SQLite database of 200
// tables x 20 columns: the first run creates every row (store emptied before each run), the
// second renumbers them all. Each run uses a fresh source, so column reads are included.
// Measured twice: one call for the whole table list, and one call per table. Prints each run and
// the medians: "<form> first_median_seconds=S second_median_seconds=S".
#include "bench/Median.h"
#include "main/codegen/FormFields.h"
#include "main/store/InternalDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTables = 200;

QString tableName(int i) { return QStringLiteral("Entity%1").arg(i, 3, 10, QLatin1Char('0')); }

// Column 1 the ID; three lookups to other tables (found by the stem pass), one ID column with no
// lookup table (the search walks every table), a Yes/No, and text, number and date columns.
QString createStatement(int i)
{
    QStringList cols{tableName(i) + QStringLiteral("ID INTEGER PRIMARY KEY"),
                     tableName(i) + QStringLiteral("Name VARCHAR(50)")};
    for (int k = 1; k <= 3; ++k) cols << tableName((i + k) % kTables) + QStringLiteral("ID INTEGER");
    cols << QStringLiteral("ExternalRefID INTEGER") << QStringLiteral("Active BOOLEAN");
    for (int k = 0; cols.size() < 20; ++k)
        cols << (k % 3 == 0 ? QStringLiteral("Note%1 VARCHAR(100)").arg(k)
                 : k % 3 == 1 ? QStringLiteral("Amount%1 DOUBLE").arg(k) : QStringLiteral("Day%1 DATE").arg(k));
    return QStringLiteral("CREATE TABLE ") + tableName(i) + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + u')';
}

bool buildDatabase(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) return false;
    QString script = QStringLiteral("BEGIN;");
    for (int i = 0; i < kTables; ++i) script += createStatement(i) + u';';
    script += QStringLiteral("COMMIT;");
    const bool ok = sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// One call for the whole list (one store connection), or one call per table as a caller that
// loops over its tables would make.
double refreshAll(dv::db::Connection &conn, const QStringList &tables, bool perTable, int *created, int *renumbered)
{
    dv::codegen::UserSource source(conn, dv::DbKind::Sqlite, QStringLiteral("Bench"), tables);
    QElapsedTimer timer;
    timer.start();
    auto add = [&](const dv::codegen::RefreshResult &r) {
        *created += r.created;
        *renumbered += r.renumbered;
    };
    if (perTable)
        for (const QString &t : tables) add(dv::codegen::RefreshFormFields(source, t));
    else
        add(dv::codegen::RefreshFormFields(source, tables));
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir home;
    qputenv("DORVANE_HOME", home.path().toLocal8Bit());
    const QString file = home.filePath(QStringLiteral("bench.sqlite"));
    if (!buildDatabase(file)) {
        std::fprintf(stderr, "could not build %s\n", qPrintable(file));
        return 1;
    }
    QStringList tables;
    for (int i = 0; i < kTables; ++i) tables << tableName(i);
    dv::db::Connection conn;
    conn.setConnectionString(dv::db::fileConnectionString(file));
    conn.open();

    bool ok = true;
    for (const bool perTable : {false, true}) {
        std::vector<double> first, second;
        for (int run = 0; run < runs; ++run) {
            auto store = dv::OpenInternalDb();
            store->execute(QStringLiteral("DELETE FROM FormField"));
            dv::CloseInternalDb(store);
            int created = 0, renumbered = 0;
            first.push_back(refreshAll(conn, tables, perTable, &created, &renumbered));
            second.push_back(refreshAll(conn, tables, perTable, &created, &renumbered));
            std::printf("%s run %d: first %.3f s (%d created), second %.3f s (%d renumbered)\n",
                        perTable ? "per-table" : "list", run + 1, first.back(), created, second.back(), renumbered);
            ok = ok && created == kTables * 20 && renumbered == kTables * 20;
        }
        std::printf("%s first_median_seconds=%.3f second_median_seconds=%.3f\n", perTable ? "per-table" : "list",
                    dvbench::median(first), dvbench::median(second));
    }
    const long long rows = dv::OpenInternalDb()->scalar(QStringLiteral("SELECT COUNT(*) FROM FormField")).str().toLongLong();
    std::printf("rows=%lld\n", rows);
    return ok && rows == kTables * 20 ? 0 : 1;
}

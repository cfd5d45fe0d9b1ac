// dv_vb_bench [RUNS] — times `dorvane-gen vb` for all tables of an SQLite database of 50 tables
// x 15 columns (200 rows each) against the time to just read those tables' schemas and rows
// once through the same data layer. The first generation creates the form fields (fresh store);
// later ones find them. Prints each run and the medians:
// "read_median_seconds=S first_gen_seconds=S gen_median_seconds=S ratio=R".
#include "bench/Median.h"
#include "main/startup/core/InternalDb.h"
#include "main/startup/sources/RegisteredDatabases.h"
#include "main/startup/sources/Schema.h"
#include "platform/dataaccess/Db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTables = 50;
constexpr int kRows = 200;

QString tableName(int i) { return QStringLiteral("Entity%1").arg(i, 2, 10, QLatin1Char('0')); }

// The ID, a name, two lookups to other tables, a Yes/No, the audit columns and text, number and
// date columns: 15 in all.
QString createStatement(int i)
{
    QStringList cols{tableName(i) + QStringLiteral("ID INTEGER PRIMARY KEY"), tableName(i) + QStringLiteral("Name VARCHAR(50)"),
                     tableName((i + 1) % kTables) + QStringLiteral("ID INTEGER"),
                     tableName((i + 2) % kTables) + QStringLiteral("ID INTEGER"), QStringLiteral("Active BOOLEAN"),
                     QStringLiteral("DateTimeCreated TIMESTAMP"), QStringLiteral("DateTimeLastUpdated TIMESTAMP")};
    for (int k = 0; cols.size() < 15; ++k)
        cols << (k % 3 == 0 ? QStringLiteral("Note%1 VARCHAR(100)").arg(k)
                 : k % 3 == 1 ? QStringLiteral("Amount%1 DOUBLE").arg(k) : QStringLiteral("Day%1 DATE").arg(k));
    return QStringLiteral("CREATE TABLE ") + tableName(i) + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + u')';
}

QString insertStatement(int i, int row)
{
    return QStringLiteral("INSERT INTO %1 VALUES (%2, 'Name of row %2 in %1', %3, %4, %5, '2024-01-02 10:00:00', NULL, "
                          "'a note about row %2', 12.5, '2024-03-04', 'second note', 99.25, '2024-05-06', 'third', 1.5)")
        .arg(tableName(i))
        .arg(row)
        .arg(1 + row % kRows)
        .arg(1 + (row * 7) % kRows)
        .arg(row % 2);
}

bool buildDatabase(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) return false;
    QString script = QStringLiteral("BEGIN;");
    for (int i = 0; i < kTables; ++i) {
        script += createStatement(i) + u';';
        for (int r = 1; r <= kRows; ++r) script += insertStatement(i, r) + u';';
    }
    script += QStringLiteral("COMMIT;");
    char *error = nullptr;
    const bool ok = sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok) std::fprintf(stderr, "%s\n", error);
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

// The floor: every table's columns and every row's values read once as text.
double readOnce(const QString &file)
{
    QElapsedTimer timer;
    timer.start();
    dv::db::Connection conn;
    conn.setConnectionString(dv::db::fileConnectionString(file));
    conn.open();
    qint64 values = 0;
    for (int i = 0; i < kTables; ++i) {
        const dv::ColumnDescription columns = dv::ReadColumns(conn, dv::DbKind::Sqlite, tableName(i));
        auto rs = conn.openRecordset(QStringLiteral("SELECT * FROM ") + tableName(i));
        for (; !rs->eof(); rs->moveNext())
            for (int c = 0; c < int(columns.columns.size()); ++c) values += rs->value(c).str().size() > 0;
        rs->close();
    }
    conn.close();
    if (values == 0) std::fprintf(stderr, "no values read\n");
    return timer.nsecsElapsed() / 1e9;
}

double generate(const QString &home, const QString &dir)
{
    QStringList tables;
    for (int i = 0; i < kTables; ++i) tables << tableName(i);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DORVANE_HOME"), home);
    p.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    p.start(QStringLiteral(DORVANE_BIN_DIR "/dorvane-gen"),
            {QStringLiteral("vb"), QStringLiteral("--source"), QStringLiteral("Bench"), QStringLiteral("--tables"),
             tables.join(u','), QStringLiteral("--project"), QStringLiteral("Bench"), QStringLiteral("--dir"), dir,
             QStringLiteral("--measure-widths")});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "dorvane-gen failed: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir home;
    if (qEnvironmentVariableIsSet("DV_BENCH_KEEP")) {   // keep the data directory to look at a run
        home.setAutoRemove(false);
        std::printf("data directory: %s\n", qPrintable(home.path()));
    }
    qputenv("DORVANE_HOME", home.path().toLocal8Bit());
    const QString file = home.filePath(QStringLiteral("bench.sqlite"));
    if (!buildDatabase(file)) return 1;
    { auto store = dv::OpenInternalDb(); }
    dv::AddDatabaseRow(QStringLiteral("Bench"), file);

    std::vector<double> reads, gens;
    const double first = generate(home.path(), home.filePath(QStringLiteral("project")));
    std::printf("first generation (form fields created): %.3f s\n", first);
    for (int r = 0; r < runs; ++r) {
        reads.push_back(readOnce(file));
        gens.push_back(generate(home.path(), home.filePath(QStringLiteral("project"))));
        std::printf("run %d: read %.3f s, generate %.3f s\n", r + 1, reads.back(), gens.back());
    }
    const double read = dvbench::median(reads), gen = dvbench::median(gens);
    std::printf("read_median_seconds=%.3f first_gen_seconds=%.3f gen_median_seconds=%.3f ratio=%.2f\n", read, first, gen,
                gen / read);
    return first < 0 || gen < 0 ? 1 : 0;
}

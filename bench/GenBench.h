// Shared set-up of the dorvane-gen benchmarks (`dv_vb_bench`, `dv_asp_bench`): an SQLite database
// of 50 tables x 15 columns with 200 rows each, registered in a temporary data directory, and a
// timed `dorvane-gen` process over all its tables. Each benchmark brings its own floor (what it
// reads once in-process) and its own generator arguments.
#pragma once

#include "bench/Median.h"
#include "main/store/InternalDb.h"
#include "main/sources/RegisteredDatabases.h"
#include "platform/dataaccess/Db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace dvbench {

constexpr int kTables = 50;
constexpr int kColumns = 15;
constexpr int kRows = 200;

inline QString tableName(int i) { return QStringLiteral("Entity%1").arg(i, 2, 10, QLatin1Char('0')); }

inline QStringList allTables()
{
    QStringList tables;
    for (int i = 0; i < kTables; ++i) tables << tableName(i);
    return tables;
}

// The ID, a name, two lookups to other tables, a Yes/No, the audit columns and text, number and
// date columns: 15 in all.
inline QString createStatement(int i)
{
    QStringList cols{tableName(i) + QStringLiteral("ID INTEGER PRIMARY KEY"), tableName(i) + QStringLiteral("Name VARCHAR(50)"),
                     tableName((i + 1) % kTables) + QStringLiteral("ID INTEGER"),
                     tableName((i + 2) % kTables) + QStringLiteral("ID INTEGER"), QStringLiteral("Active BOOLEAN"),
                     QStringLiteral("DateTimeCreated TIMESTAMP"), QStringLiteral("DateTimeLastUpdated TIMESTAMP")};
    for (int k = 0; cols.size() < kColumns; ++k)
        cols << (k % 3 == 0 ? QStringLiteral("Note%1 VARCHAR(100)").arg(k)
                 : k % 3 == 1 ? QStringLiteral("Amount%1 DOUBLE").arg(k) : QStringLiteral("Day%1 DATE").arg(k));
    return QStringLiteral("CREATE TABLE ") + tableName(i) + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + u')';
}

inline QString insertStatement(int i, int row)
{
    return QStringLiteral("INSERT INTO %1 VALUES (%2, 'Name of row %2 in %1', %3, %4, %5, '2024-01-02 10:00:00', NULL, "
                          "'a note about row %2', 12.5, '2024-03-04', 'second note', 99.25, '2024-05-06', 'third', 1.5)")
        .arg(tableName(i))
        .arg(row)
        .arg(1 + row % kRows)
        .arg(1 + (row * 7) % kRows)
        .arg(row % 2);
}

inline bool buildDatabase(const QString &path)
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

// Seconds taken to open one connection to the file, call perTable(connection, table) for every
// table and close it: the floors the generators are held to.
template <typename PerTable>
double timeTableReads(const QString &file, PerTable perTable)
{
    QElapsedTimer timer;
    timer.start();
    dv::db::Connection conn;
    conn.setConnectionString(dv::db::fileConnectionString(file));
    conn.open();
    for (const QString &table : allTables()) perTable(conn, table);
    conn.close();
    return timer.nsecsElapsed() / 1e9;
}

// Wall time of one process with the data directory `home`, or -1 when it fails.
inline double timeProcess(const QString &program, const QString &home, const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DORVANE_HOME"), home);
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    p.start(program, arguments);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
        return -1;
    }
    return timer.nsecsElapsed() / 1e9;
}

// Wall time of one `dorvane-gen` process, or -1 when it fails.
inline double timeGenerator(const QString &home, const QStringList &arguments)
{
    return timeProcess(QStringLiteral(DORVANE_BIN_DIR "/dorvane-gen"), home, arguments);
}

// What one benchmark measures: `read(file)` is its in-process floor in seconds, `generate(home)`
// one generator run in seconds (-1 on failure).
struct GenBench {
    std::function<double(const QString &file)> read;
    std::function<double(const QString &home)> generate;
};

// Builds and registers the database as "Bench" in a fresh data directory, times a first
// generation (form fields created) and then RUNS rounds of: the floor in this process, the same
// floor as a process of its own (this program started with "--read-only FILE", so it pays a
// process start and loads Qt Core and the ODBC driver as dorvane-gen does) and a generation.
// Prints each round and the medians:
// "read_median_seconds=S read_process_median_seconds=S first_gen_seconds=S gen_median_seconds=S
//  ratio=R ratio_process=R".
inline int runGenBench(int argc, char **argv, const GenBench &bench)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--read-only") == 0)
        return bench.read(QString::fromLocal8Bit(argv[2])) > 0 ? 0 : 1;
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

    std::vector<double> reads, readProcesses, gens;
    const double first = bench.generate(home.path());
    std::printf("first generation (form fields created): %.3f s\n", first);
    for (int r = 0; r < runs; ++r) {
        reads.push_back(bench.read(file));
        readProcesses.push_back(
            timeProcess(QCoreApplication::applicationFilePath(), home.path(), {QStringLiteral("--read-only"), file}));
        gens.push_back(bench.generate(home.path()));
        std::printf("run %d: read %.3f s, read as a process %.3f s, generate %.3f s\n", r + 1, reads.back(),
                    readProcesses.back(), gens.back());
    }
    const double read = median(reads), readProcess = median(readProcesses), gen = median(gens);
    std::printf("read_median_seconds=%.3f read_process_median_seconds=%.3f first_gen_seconds=%.3f "
                "gen_median_seconds=%.3f ratio=%.2f ratio_process=%.2f\n",
                read, readProcess, first, gen, gen / read, gen / readProcess);
    const auto failed = [](const std::vector<double> &v) {
        return std::any_of(v.begin(), v.end(), [](double t) { return t < 0; });
    };
    return first < 0 || failed(gens) || failed(readProcesses) ? 1 : 0;
}

} // namespace dvbench

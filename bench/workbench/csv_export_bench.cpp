// dv_csv_export_bench CONNECTION SQL FILE: the Export To CSV path without the window: a connection
// opened as the window opens one, then wb::ExportCsv streaming every row of SQL into FILE. Prints
// rows=…, seconds=… and peak_kib=… (the process's peak resident memory, from /proc).
#include "main/workbench/CsvExport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {
long PeakKib()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: dv_csv_export_bench CONNECTION SQL FILE\n");
        return 2;
    }
    try {
        QElapsedTimer t;
        t.start();
        dv::db::Connection c;
        c.setConnectionString(QString::fromLocal8Bit(argv[1]));
        c.open();
        std::atomic<bool> stop{false};
        const dv::wb::CsvExportResult r =
            dv::wb::ExportCsv(c, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QChar(u','), stop);
        const double seconds = t.nsecsElapsed() / 1e9;
        if (!r.ok()) {
            std::fprintf(stderr, "export failed: %s\n", qPrintable(r.errorText));
            return 1;
        }
        std::printf("rows=%lld seconds=%.3f peak_kib=%ld\n", static_cast<long long>(r.rows), seconds, PeakKib());
    } catch (const dv::db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}

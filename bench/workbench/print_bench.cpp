// dv_print_bench PDF [RUNS] — prints a 1,000-row, 10-column result grid with its query to PDF
// through the workbench's PrintQuery on the Qt print surface (what File > Print does when no
// printer is set up). Prints "rows=1000 cols=10 seconds=S pages_bytes=N peak_rss_kib=K", S the
// median of RUNS runs (default 5).
#include "main/workbench/GridPrinter.h"
#include "platform/print/QtPrintSurface.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace dv;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PDF [RUNS]\n", argv[0]);
        return 2;
    }
    const QString pdf = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    wb::GridContent grid;
    for (int c = 0; c < 10; ++c) grid.headings << QStringLiteral("Column%1").arg(c + 1);
    for (int r = 1; r <= 1000; ++r) {
        QStringList row;
        row << QString::number(r) << QStringLiteral("Customer %1 O'Brien").arg(r)
            << QStringLiteral("%1.%2").arg(r * 37 % 100000).arg(r % 100, 2, 10, QLatin1Char('0'))
            << QStringLiteral("2024-%1-%2 10:%3:00").arg(1 + r % 12, 2, 10, QLatin1Char('0')).arg(1 + r % 28, 2, 10, QLatin1Char('0')).arg(r % 60, 2, 10, QLatin1Char('0'))
            << (r % 2 ? QStringLiteral("True") : QStringLiteral("False"))
            << QString(10 + r % 30, QLatin1Char('x')) << QStringLiteral("Street %1").arg(r % 500)
            << QStringLiteral("City") << QString::number(r * 13) << QStringLiteral("Note for row %1").arg(r);
        grid.rows << row;
    }
    const QString sql = QStringLiteral("SELECT Column1, Column2, Column3, Column4, Column5, Column6, Column7, Column8, "
                                       "Column9, Column10 FROM Customers WHERE Column1 <= 1000 ORDER BY Column1");
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        QPrinter printer(QPrinter::HighResolution);
        print::QtPrintSurface::usePdf(printer, pdf, QStringLiteral("Dorvane Query"));
        print::QtPrintSurface surface(&printer);
        const QString message = wb::PrintQuery(surface, sql, grid, wb::PrintPreferences{});
        if (!message.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
            return 1;
        }
        times.push_back(t.nsecsElapsed() / 1e9);
    }
    std::sort(times.begin(), times.end());
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("rows=1000 cols=10 seconds=%.3f pdf_bytes=%lld peak_rss_kib=%ld\n", times[times.size() / 2],
                static_cast<long long>(QFileInfo(pdf).size()), ru.ru_maxrss);
    return 0;
}

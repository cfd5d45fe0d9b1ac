// dv_execute_bench CONNECTION SQL [RUNS] — Execute SQL end to end as the main window does it,
// offscreen: the two normalising passes, the connection opened on the window's thread, the
// statement on SqlRunner's worker (at most 1,000 rows read), then ResultGrid's headings and
// width rule measured with the grid's font and the FlexGrid filled by the window's own
// ShowResultGrid. Prints the median of RUNS runs (default 5):
//   "rows=N cols=N filled_ms=… painted_ms=… worker_ms=… max_gap_ms=… peak_rss_kib=K"
// filled_ms: statement to filled grid; painted_ms: also painted once; open_ms: the connection
// opened; worker_ms: the worker's own elapsed time; grid_ms: headings, widths and the grid fill; max_gap_ms: the longest the window's event loop went without running a timer
// during the wait (how responsive the window stays).
#include "bench/Median.h"
#include "main/workbench/ExecuteRules.h"
#include "main/workbench/LineBreaks.h"
#include "main/workbench/ui/ResultGridView.h"
#include "main/workbench/SqlRunner.h"
#include "platform/widgets/FlexGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace dv;

namespace {

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s CONNECTION SQL [RUNS]\n", argv[0]);
        return 2;
    }
    const QString connectionString = QString::fromLocal8Bit(argv[1]);
    const QString typed = QString::fromLocal8Bit(argv[2]);
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 5;

    widgets::FlexGrid grid;
    grid.resize(1200, 700);
    grid.show();
    wb::SqlRunner runner;
    std::vector<double> filled, painted, worker, gaps, opened, grids;
    int rows = 0, cols = 0;
    for (int run = 0; run < runs; ++run) {
        wb::ClearResultGrid(grid);
        app.processEvents();
        QElapsedTimer t;
        t.start();
        const QString display = wb::NormaliseForDisplay(wb::ToCrLf(typed));
        const QString statement = wb::StatementToSend(display);
        const bool isAction = wb::IsActionStatement(statement);
        auto connection = std::make_shared<db::Connection>();
        connection->setConnectionString(connectionString);
        connection->setConnectionTimeout(15);
        try {
            connection->open();
            opened.push_back(t.nsecsElapsed() / 1e6);
        } catch (const db::Error &e) {
            std::fprintf(stderr, "Error No: %ld %s\n", e.number(), qPrintable(e.description()));
            return 1;
        }
        wb::ExecutionResult result;
        QEventLoop loop;
        QObject::connect(&runner, &wb::SqlRunner::finished, &loop, [&](const wb::ExecutionResult &r) {
            result = r;
            loop.quit();
        });
        // A timer the window's thread should keep serving while the worker runs.
        QElapsedTimer sinceTick;
        sinceTick.start();
        double maxGap = 0;
        QTimer tick;
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            maxGap = std::max(maxGap, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        tick.start();
        runner.start(std::move(connection), statement, isAction);
        loop.exec();
        tick.stop();
        QObject::disconnect(&runner, &wb::SqlRunner::finished, &loop, nullptr);
        if (!result.ok()) {
            std::fprintf(stderr, "Error No: %ld %s\n", result.errorNumber, qPrintable(result.errorText));
            return 1;
        }
        QElapsedTimer g;
        g.start();
        const wb::GridContent content =
            wb::ResultGrid(result.headings, result.rows, [&grid](const QString &text) { return grid.textWidth(text); });
        wb::ShowResultGrid(grid, content);
        filled.push_back(t.nsecsElapsed() / 1e6);
        grids.push_back(g.nsecsElapsed() / 1e6);
        grid.repaint();
        painted.push_back(t.nsecsElapsed() / 1e6);
        worker.push_back(double(result.elapsedMs));
        gaps.push_back(maxGap);
        rows = grid.rows() - 1;
        cols = grid.cols();
        runner.waitForWorkers(5000);
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("rows=%d cols=%d filled_ms=%.1f painted_ms=%.1f open_ms=%.1f worker_ms=%.1f grid_ms=%.1f max_gap_ms=%.1f "
                "peak_rss_kib=%ld\n", rows, cols, dvbench::median(filled), dvbench::median(painted), dvbench::median(opened), dvbench::median(worker), dvbench::median(grids),
                *std::max_element(gaps.begin(), gaps.end()), ru.ru_maxrss);
    return 0;
}

// dv_sources_bench DSN USER PASSWORD [RUNS] — times Get Tables from the call to the filled table
// list on the real controller, with 1,000 include and 1,000 exclude patterns stored for the DSN.
// Prints each run and the median: "tables=N listed=N median_seconds=S".
#include "main/store/ErrorReport.h"
#include "main/store/RunState.h"
#include "main/sources/Connections.h"
#include "main/sources/Schema.h"
#include "main/sources/ui/Sources.h"
#include "main/sources/ui/SourcesUi.h"
#include "platform/widgets/FlexGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s DSN USER PASSWORD [RUNS]\n", argv[0]);
        return 2;
    }
    QTemporaryDir home;
    qputenv("DORVANE_HOME", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dsn = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 4 ? std::max(1, atoi(argv[4])) : 5;

    // Any message or error box means the run is not a clean measurement.
    struct FailOnMessage : dv::UserMessages {
        bool failed = false;
        void standardError(long n, const QString &d) override { message(dv::StandardErrorText(n, d)); }
        void message(const QString &t) override
        {
            std::fprintf(stderr, "message: %s\n", qPrintable(t));
            failed = true;
        }
        bool askYesNo(const QString &t) override
        {
            message(t);
            return false;
        }
    } messages;
    dv::ScopedUserMessages install(messages);
    dv::SaveCredentials(dsn, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    // Include: 999 patterns that match nothing and one that matches every table; exclude: one
    // pattern for every fifth table, so 4,000 of 5,000 tables are listed.
    for (int i = 0; i < 999; ++i) dv::AddTableFilter(dsn, QStringLiteral("nomatch_%1").arg(i), true);
    dv::AddTableFilter(dsn, QStringLiteral("bench_t"), true);
    for (int i = 1; i <= 1000; ++i)
        dv::AddTableFilter(dsn, QStringLiteral("bench_t%1_").arg(i * 5, 4, 10, QLatin1Char('0')), false);

    QListWidget lstDataSources, lstTables, lstFields;
    dv::widgets::FlexGrid grid;
    QLineEdit timeout(QStringLiteral("60"));
    QPlainTextEdit sql;
    QWidget window;
    dv::MainWidgets w;
    w.lstDataSources = &lstDataSources;
    w.lstTables = &lstTables;
    w.lstFields = &lstFields;
    w.grid = &grid;
    w.txtQueryTimeOut = &timeout;
    w.txtSQL = &sql;
    w.window = &window;
    dv::SourcesController controller(w);
    controller.fillOrRefreshDatasourceListbox();
    const auto found = lstDataSources.findItems(dsn, Qt::MatchExactly);
    if (found.isEmpty()) {
        std::fprintf(stderr, "no data source %s\n", qPrintable(dsn));
        return 1;
    }
    lstDataSources.setCurrentItem(found.first());

    std::vector<double> seconds;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        controller.getTables();
        seconds.push_back(double(t.nsecsElapsed()) / 1e9);
        std::printf("run %d: %.3f s, listed %d\n", r + 1, seconds.back(), lstTables.count());
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("listed=%d median_seconds=%.3f\n", lstTables.count(), seconds[seconds.size() / 2]);
    return messages.failed ? 1 : 0;
}

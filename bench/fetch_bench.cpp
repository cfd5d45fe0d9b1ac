// dv_fetch_bench CONNECTION SQL — fetches every row of SQL through dv_dataaccess as text, the way
// the result grid reads it, and prints "rows=N cells=N chars=N seconds=S peak_rss_kib=K".
// Run by bench/run.sh beside unixODBC's isql on the same rows.
#include "platform/dataaccess/Db.h"

#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CONNECTION SQL\n", argv[0]);
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    long long rows = 0, cells = 0, chars = 0;
    try {
        dv::db::Connection c;
        c.setConnectionString(QString::fromLocal8Bit(argv[1]));
        c.open();
        auto rs = c.openRecordset(QString::fromLocal8Bit(argv[2]));
        const int n = rs->fieldCount();
        for (; !rs->eof(); rs->moveNext()) {
            for (int i = 0; i < n; ++i) {
                const dv::db::Value v = rs->value(i);
                chars += v.text.size();
                ++cells;
            }
            ++rows;
        }
        rs->close();
    } catch (const dv::db::Error &e) {
        std::fprintf(stderr, "Error No: %ld %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("rows=%lld cells=%lld chars=%lld seconds=%.3f peak_rss_kib=%ld\n", rows, cells, chars,
                timer.elapsed() / 1000.0, ru.ru_maxrss);
    return 0;
}

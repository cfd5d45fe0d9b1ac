// dv_transfer_bench SOURCE SOURCE_KIND DEST DEST_KIND TABLE DEST_TABLE [existing] — copies TABLE
// from the SOURCE connection to DEST_TABLE at DEST through RunTransfer (Drop Table First on; with
// "existing", off: the rows go into the table as it is), as the Data Transfer window does, and
// prints "rows=N status=… seconds=S peak_rss_kib=K".
#include "main/tools/DataTransfer.h"

#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

using namespace dv;

int main(int argc, char **argv)
{
    const bool existing = argc == 8 && std::strcmp(argv[7], "existing") == 0;
    if (argc != 7 && !existing) {
        std::fprintf(stderr, "usage: %s SOURCE SOURCE_KIND DEST DEST_KIND TABLE DEST_TABLE [existing]\n", argv[0]);
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    QList<tools::TableTransferResult> res;
    try {
        db::Connection src, dst;
        src.setConnectionString(QString::fromLocal8Bit(argv[1]));
        dst.setConnectionString(QString::fromLocal8Bit(argv[3]));
        src.open();
        dst.open();
        tools::TransferRequest r;
        r.source = {&src, KindFromName(QString::fromLocal8Bit(argv[2])), QStringLiteral("source")};
        r.destination = {&dst, KindFromName(QString::fromLocal8Bit(argv[4])), QStringLiteral("destination")};
        r.tables = {{QString::fromLocal8Bit(argv[5]), QString::fromLocal8Bit(argv[6])}};
        r.dropTableFirst = !existing;
        res = tools::RunTransfer(r);
    } catch (const db::Error &e) {
        std::fprintf(stderr, "Error No: %ld %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (res.size() != 1 || res[0].status != tools::TransferStatus::Done) {
        std::fprintf(stderr, "%s\n", res.isEmpty() ? "no result" : qPrintable(tools::DescribeResult(res[0])));
        return 1;
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("rows=%lld status=done seconds=%.3f peak_rss_kib=%ld\n", res[0].rowsWritten, seconds, ru.ru_maxrss);
    return 0;
}

// dv_text_parser_bench FILE OPERATION [RUNS] — loads FILE (UTF-8, CR LF lines) as the parser's
// work text and runs one operation through TextParser, the way the window does:
//   add-left     Add To Left with "' "
//   replace      Search And Replace of "select" (any case) by "PICK"
//   line-counter Line Counter
//   double       Double
// Prints "op=… lines=N chars_out=N load_s=S op_s=S peak_rss_kib=K"; op_s is the median of RUNS
// runs (default 1), each on a fresh parser holding the loaded text.
#include "main/tools/TextParser.h"

#include <QElapsedTimer>
#include <QFile>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace dv::tools;

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FILE add-left|replace|line-counter|double [RUNS]\n", argv[0]);
        return 2;
    }
    const QByteArray op = argv[2];
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 1;
    QElapsedTimer load;
    load.start();
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    const QString text = QString::fromUtf8(f.readAll());
    f.close();
    const double loadSeconds = load.nsecsElapsed() / 1e9;

    std::vector<double> times;
    qsizetype outChars = 0;
    long long lines = text.count(kCrLf);
    for (int i = 0; i < runs; ++i) {
        TextParser parser;
        parser.paste(text);
        QElapsedTimer t;
        t.start();
        bool done = false;
        if (op == "add-left") {
            LineOperationInput in;
            in.text = QStringLiteral("' ");
            done = parser.runLineOperation(LineOperation::AddToLeft, in);
        } else if (op == "replace") {
            done = parser.searchAndReplace(QStringLiteral("select"), QStringLiteral("PICK"));
        } else if (op == "line-counter") {
            done = parser.runLineOperation(LineOperation::LineCounter, {});
        } else if (op == "double") {
            done = parser.runLineOperation(LineOperation::Double, {});
        } else {
            std::fprintf(stderr, "unknown operation %s\n", op.constData());
            return 2;
        }
        times.push_back(t.nsecsElapsed() / 1e9);
        if (!done) {
            std::fprintf(stderr, "the operation did nothing\n");
            return 1;
        }
        outChars = parser.workText().size();
    }
    std::sort(times.begin(), times.end());
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("op=%s lines=%lld chars_out=%lld load_s=%.3f op_s=%.3f peak_rss_kib=%ld\n", op.constData(), lines,
                static_cast<long long>(outChars), loadSeconds, times[times.size() / 2], ru.ru_maxrss);
    return 0;
}

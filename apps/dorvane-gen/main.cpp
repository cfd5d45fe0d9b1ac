// dorvane-gen: the code generators from the command line, on the data sources, store and form
// fields of Dorvane, without any window.
#include "apps/dorvane-gen/GenCommand.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

void write(std::FILE *stream, const QString &text)
{
    if (text.isEmpty()) return;
    const QByteArray bytes = text.toUtf8();   // CR LF kept as generated
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The same name as the program, so both find the same data directory and store.
    QCoreApplication::setApplicationName(QStringLiteral("Dorvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DORVANE_VERSION));

    const dv::codegen::cli::CommandResult result = dv::codegen::cli::RunCommand(app.arguments().mid(1));
    write(stdout, result.out);
    write(stderr, result.err);
    return result.status;
}

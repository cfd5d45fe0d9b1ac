#include "main/codegen/routines/RoutineKinds.h"

namespace dv::codegen {

std::optional<RoutineKind> RoutineKindOfWord(const QString &word)
{
    for (const RoutineKindRow &row : kRoutineKinds)
        if (word == QLatin1String(row.word)) return row.kind;
    return std::nullopt;
}

QString RoutineKindWords()
{
    QString out;
    for (std::size_t i = 0; i < kRoutineKindCount; ++i) {
        if (i > 0) out += i + 1 == kRoutineKindCount ? QStringLiteral(" or ") : QStringLiteral(", ");
        out += QLatin1String(kRoutineKinds[i].word);
    }
    return out;
}

} // namespace dv::codegen

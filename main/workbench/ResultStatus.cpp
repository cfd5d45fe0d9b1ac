#include "main/workbench/ResultStatus.h"

namespace dv::wb {

QString RowCountText(qsizetype shown, bool moreRows, long long totalRows)
{
    if (moreRows && totalRows > shown)
        return QStringLiteral("%1 of %2 rows shown; more rows exist").arg(shown).arg(totalRows);
    if (moreRows)
        return QStringLiteral("%1 rows shown; more rows exist").arg(shown);
    return shown == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(shown);
}

} // namespace dv::wb

// The status line's words for a result: how many rows the grid shows and, when the row limit cut
// the result short, that there are more (and how many, where the driver said).
#pragma once

#include <QString>

namespace dv::wb {

QString RowCountText(qsizetype shown, bool moreRows, long long totalRows);

} // namespace dv::wb

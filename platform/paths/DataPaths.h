// Where the programs keep their writable state.
#pragma once

#include <QString>

namespace dv {

// $DORVANE_HOME when set, else $XDG_DATA_HOME/dorvane (~/.local/share/dorvane); created on demand.
QString dataDirectory();

} // namespace dv

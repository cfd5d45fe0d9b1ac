// Where the programs keep their writable state.
#pragma once

#include <QString>

namespace dv {

// $DORVANE_HOME when set, else $XDG_DATA_HOME/dorvane (~/.local/share/dorvane); created on demand
// and kept private to its user (see makePrivateDirectory).
QString dataDirectory();

// Creates the directory (and missing parents) with mode 0700. An existing directory of this user
// that others can reach (made under the umask by an earlier version) is tightened to 0700 and the
// group and other bits of the program's files in it (the stores, the vault, the key file) are
// cleared; contents are not touched, other files, links and other users' entries are left alone,
// and a sticky shared folder is never closed. Returns false when the directory cannot be created.
bool makePrivateDirectory(const QString &dir);

} // namespace dv

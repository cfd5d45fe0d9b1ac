// Names that screen readers hear. On Linux, Qt names an editable combo box by the text in it, so
// a combo box holding "vbCrLf" is announced as "vbCrLf"; the factory installed here names every
// editable combo box that was given an accessible name by that name, and keeps its text as its
// value.
#pragma once

namespace dv::widgets {

// Installs the accessibility factory once per process; call after the application object exists.
void InstallAccessibleNames();

} // namespace dv::widgets

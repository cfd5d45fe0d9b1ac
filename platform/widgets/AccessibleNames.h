// Names that screen readers hear. On Linux, Qt names an editable combo box by the text in it, so
// a combo box holding "vbCrLf" is announced as "vbCrLf"; the factory installed here names every
// editable combo box that was given an accessible name by that name, and keeps its text as its
// value.
#pragma once

class QComboBox;
class QString;

namespace dv::widgets {

// Installs the accessibility factory once per process; call after the application object exists.
void InstallAccessibleNames();

// Gives an editable combo box its accessible name and drops the interface made for it so far
// (Qt makes one as soon as a control changes), so that the next one asked for is the named one.
void SetComboBoxAccessibleName(QComboBox *box, const QString &name);

} // namespace dv::widgets

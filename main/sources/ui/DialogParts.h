// Small builders shared by the data-source dialogs: named controls and the OK/Cancel row.
#pragma once

#include <QString>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace dv {

// A button found by its objectName; Enter does not press it unless it has the focus.
QPushButton *namedButton(QWidget *parent, const char *name, const QString &caption);
// A text box whose objectName is also its accessible name.
QLineEdit *namedEdit(QWidget *parent, const char *name, const QString &description = QString());
// The right-aligned row of buttons at the foot of a dialog.
QBoxLayout *buttonRow(QPushButton *first, QPushButton *second);

} // namespace dv

// Small builders shared by the data-source dialogs: named controls and the OK/Cancel row.
#pragma once

#include "platform/widgets/AccessibleNames.h"
#include <QString>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace dv {

// A button found by its objectName; Enter does not press it unless it has the focus.
QPushButton *namedButton(QWidget *parent, const char *name, const QString &caption);
// A text box found by its objectName (its accessible description); a person hears the phrase, or
// without one the text of the label it is made the buddy of.
QLineEdit *namedEdit(QWidget *parent, const char *name, const QString &phrase = QString());
// The right-aligned row of buttons at the foot of a dialog.
QBoxLayout *buttonRow(QPushButton *first, QPushButton *second);

} // namespace dv

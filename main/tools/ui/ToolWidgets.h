// Small control factories shared by the tool windows: every control carries its name as
// objectName (and captionless ones as accessible description); a person hears the caption.
#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace dv::tools {

QPushButton *button(QWidget *parent, const char *name, const QString &caption);
// A text box named for a person by the caption made for it (captionFor); `hint` is its tool tip.
QLineEdit *lineBox(QWidget *parent, const char *name, const QString &hint = QString());
// A caption label that is the buddy of `field`; a field not yet named is named by the caption.
QLabel *captionFor(QWidget *parent, const QString &caption, QWidget *field);

// The hourglass pointer for the life of the object, restored in every case.
struct WaitCursor {
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace dv::tools

// Small control factories shared by the tool windows: every control carries its name as
// objectName, and captionless ones also as accessible name with a short description.
#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace dv::tools {

QPushButton *button(QWidget *parent, const char *name, const QString &caption);
QLineEdit *lineBox(QWidget *parent, const char *name, const QString &description);
// A caption label that is the buddy of `field`.
QLabel *captionFor(QWidget *parent, const QString &caption, QWidget *field);

// The hourglass pointer for the life of the object, restored in every case.
struct WaitCursor {
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace dv::tools

// Names that screen readers hear. A control's accessible name is what a person reads: the text of
// the label beside it (a label buddy names it without more ado) or a short phrase ("Data sources",
// "SQL text"); its object name goes into the accessible description, where tests and tools that
// drive the windows look it up. On Linux, Qt names a combo box by the text in it, so a combo
// box holding "vbCrLf" is announced as "vbCrLf"; the factory installed here names every combo
// box that was given an accessible name by that name, and keeps its text as its value.
#pragma once

class QAbstractButton;
class QComboBox;
class QString;
class QWidget;

namespace dv::widgets {

// Installs the accessibility factory once per process; call after the application object exists.
void InstallAccessibleNames();

// Names a captionless control for a person: the phrase becomes its accessible name, its object
// name its accessible description. A control that hands its focus to an inner one (a grid's
// view) passes both on, since the inner one is what a screen reader lands on.
void NameForPeople(QWidget *control, const QString &phrase);

// The same for a control that has no object name yet.
void NameForPeople(QWidget *control, const QString &objectName, const QString &phrase);

// A checkable push button announced as a button that stays in (checkable, pressed while in),
// not as the check box Qt makes of it.
void MarkAsToggleButton(QAbstractButton *button);

// A top-level window made from a plain widget, announced as a window (Qt would say "client").
void MarkAsWindow(QWidget *window);

// Gives an editable combo box its accessible name and drops the interface made for it so far
// (Qt makes one as soon as a control changes), so that the next one asked for is the named one.
void SetComboBoxAccessibleName(QComboBox *box, const QString &name);

} // namespace dv::widgets

// How the data-source windows run their modal dialogs and print their grid. Tests replace the
// dialog runner so that nothing blocks; messages go through the one message interface the
// window installs (ErrorReport.h).
#pragma once

#include "platform/dataaccess/Db.h"

#include <QCursor>
#include <QList>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace dv {

struct SourcesUi {
    // Runs a modal dialog; returns its result code.
    std::function<int(QDialog &dialog)> exec;
    // Prints a grid (the program's grid printing); unset = the Print buttons are disabled.
    std::function<void(QWidget *grid)> printGrid;
};

// The hooks in force; default: QDialog::exec.
SourcesUi &sourcesUi();

// The normal pointer while a dialog or message box is up during a busy operation. Operations
// nest their hourglasses, so the whole stack of override pointers is taken down (removing only
// the top one would leave the dialog under the next hourglass) and put back as it was when the
// guard ends.
class NormalPointer {
public:
    NormalPointer();
    ~NormalPointer();
    NormalPointer(const NormalPointer &) = delete;
    NormalPointer &operator=(const NormalPointer &) = delete;

private:
    QList<QCursor> m_saved;   // top of the stack first
};

// A message with OK only, through the installed message interface.
void ShowMessage(QWidget *parent, const QString &text);
// Runs a modal dialog under the normal pointer (NormalPointer).
int ExecDialog(QDialog &dialog);

// Shows the standard error message for a data-access error.
void ShowDbError(const db::Error &e);

// The error trap of the data-source windows; call only inside a catch of e. With "Trap Errors"
// on, shows the standard error message; with it off, rethrows e to the caller, as every other
// operation of the window lets its errors travel.
void TrapDbError(const db::Error &e);

// Enter on a focused push button of the dialog presses it, as Space does. The dialogs move
// the focus on with Enter, so the user reaches OK with Enter and expects Enter to press it.
// Covers the buttons the dialog has when this is called.
void PressFocusedButtonOnEnter(QWidget *dialog);

} // namespace dv

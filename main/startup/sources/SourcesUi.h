// How the data-source windows run their modal dialogs and print their grid. Tests replace the
// dialog runner so that nothing blocks; messages go through the one message interface the
// window installs (ErrorReport.h).
#pragma once

#include "platform/dataaccess/Db.h"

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

// A message with OK only, through the installed message interface.
void ShowMessage(QWidget *parent, const QString &text);
int ExecDialog(QDialog &dialog);

// Shows the standard error message for a data-access error.
void ShowDbError(const db::Error &e);

// Enter on a focused push button of the dialog presses it, as Space does. The dialogs move
// the focus on with Enter, so the user reaches OK with Enter and expects Enter to press it.
// Covers the buttons the dialog has when this is called.
void PressFocusedButtonOnEnter(QWidget *dialog);

} // namespace dv

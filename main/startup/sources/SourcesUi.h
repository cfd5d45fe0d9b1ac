// How the data-source windows show messages and run their modal dialogs. Tests replace both
// so that nothing blocks; the program keeps the defaults.
#pragma once

#include "platform/dataaccess/Db.h"

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace dv {

struct SourcesUi {
    // A message box with OK only and the program's title.
    std::function<void(QWidget *parent, const QString &text)> message;
    // Runs a modal dialog; returns its result code.
    std::function<int(QDialog &dialog)> exec;
    // Prints a grid (the program's grid printing); unset = the Print buttons are disabled.
    std::function<void(QWidget *grid)> printGrid;
};

// The hooks in force; defaults: QMessageBox and QDialog::exec.
SourcesUi &sourcesUi();

void ShowMessage(QWidget *parent, const QString &text);
int ExecDialog(QDialog &dialog);

// Shows the standard error message for a data-access error.
void ShowDbError(const db::Error &e);

// Enter on a focused push button of the dialog presses it, as Space does. The dialogs move
// the focus on with Enter, so the user reaches OK with Enter and expects Enter to press it.
// Covers the buttons the dialog has when this is called.
void PressFocusedButtonOnEnter(QWidget *dialog);

} // namespace dv

// The two printouts of the snippet libraries, on a print surface: the list window's grid
// (title, heading row, one line per entry) and the edit dialog's form image (the dialog's text
// boxes with their captions, placed as on the screen). Toolkit-free: the windows hand in plain
// values. All measures are twips.
#pragma once

#include "main/workbench/GridContent.h"
#include "platform/print/PrintSurface.h"

#include <QList>
#include <QString>

namespace dv::tools {

// Prints the grid under `title`. Columns narrower than 1 twip (hidden) take no room; a column
// starting beyond the page width less an inch is left out with every column after it. Page
// breaks do not repeat the heading row. The printer's orientation is restored at the end.
// Returns "" or the message to show ("Error: " + number + " " + description).
QString PrintSnippetGrid(print::PrintSurface &surface, const QString &title, const wb::GridContent &grid);

// One control of a dialog for the form-image print, with its place on the dialog.
struct FormImageControl {
    enum class Kind { TextBox, Label, ComboBox, CheckBox };
    Kind kind = Kind::TextBox;
    QString name;          // objectName
    double left = 0, top = 0;
    QString text;          // box text, label or check box caption, combo text
    int value = 0;         // check box state (0, 1 or 2)
};

// Prints the dialog as a page mirroring its layout, in the dialog's control order: each text
// box's text (wrapped) at its scaled place, preceded by the caption of the label named
// "lbl" + the box's name without its first three letters.
QString PrintFormImage(print::PrintSurface &surface, const QString &title, double dialogWidth, double dialogHeight,
                       const QList<FormImageControl> &controls);

} // namespace dv::tools

// What the form-field windows are given: the user source they work on, the options of the run
// and the hooks through which they reach the user (message boxes, modal loops, the printer), so
// a test can answer them without a modal box.
#pragma once

#include "main/codegen/ControlWidths.h"
#include "main/codegen/FormFieldRules.h"
#include "main/codegen/TableDescription.h"
#include "main/store/RunState.h"
#include "platform/dataaccess/Db.h"
#include "platform/print/PrintSurface.h"

#include <QFont>
#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace dv::codegen::ui {

struct Hooks {
    std::function<void(QWidget *parent, const QString &text)> message;        // plain message box
    std::function<void(QWidget *parent, const db::Error &error)> standardError;
    // Runs a child dialog modally; returns its result (QDialog::Accepted or Rejected).
    std::function<int(QDialog &dialog)> runModal;
    // A print surface for one job, or null when the user cancelled.
    std::function<std::unique_ptr<print::PrintSurface>(QWidget *parent, const QString &jobName)> printSurface;
};

// Fills the hooks left empty with the program's boxes, QDialog::exec and the system printer
// (a PDF in Documents when no printer is set up).
Hooks WithDefaults(Hooks hooks);

enum class PreviewTarget { VB, ASP };

struct Options {
    CasePreference casePreference = CasePreference::None;
    WidthOptions widths;                 // default text-box width and its switch
    QFont measureFont;                   // the result grid's font: labels and values are measured in it
    PreviewTarget target = PreviewTarget::VB;
    // The table's all-records select (joined to its lookup tables) used to measure widths; empty:
    // the generated VB all-records select turned back into SQL.
    std::function<QString(const TableDescription &)> allRecordsSelect;
    // The ASP preview (writes and opens a temporary page); the button is disabled without it.
    std::function<void(const QString &table)> previewAsp;
};

// Text width in twips in the given font, at the screen's resolution.
TextWidth FontTextWidth(const QFont &font);

// objectName, and for a control without its own caption the phrase a person hears (the object
// name then goes into the accessible description: NameForPeople).
void NameControl(QWidget *w, const QString &name, const QString &phrase = QString());

} // namespace dv::codegen::ui

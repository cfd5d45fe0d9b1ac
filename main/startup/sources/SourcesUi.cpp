/*
 * Holds the process-wide hooks for messages and modal dialogs, with defaults that show a Qt
 * information box and run QDialog::exec. A cleared message hook silences ShowMessage, and a
 * cleared exec hook falls back to the dialog's own exec.
 */
#include "main/startup/sources/SourcesUi.h"

#include "main/startup/core/ErrorReport.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace dv {

SourcesUi &sourcesUi()
{
    static SourcesUi ui{
        [](QWidget *parent, const QString &text) {
            QMessageBox::information(parent, QApplication::applicationName(), text, QMessageBox::Ok);
        },
        [](QDialog &dialog) { return dialog.exec(); },
        {},
    };
    return ui;
}

void ShowMessage(QWidget *parent, const QString &text)
{
    if (sourcesUi().message) sourcesUi().message(parent, text);
}

int ExecDialog(QDialog &dialog)
{
    return sourcesUi().exec ? sourcesUi().exec(dialog) : dialog.exec();
}

void ShowDbError(const db::Error &e)
{
    ShowStandardError(e.number(), e.description());
}

} // namespace dv

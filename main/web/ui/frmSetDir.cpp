#include "main/web/ui/frmSetDir.h"

#include "main/web/GenASPAppRules.h"

#include <QLabel>

namespace dv::web::ui {

frmSetDir::frmSetDir(const QString &startDirectory, const QString &heading, AskText askText, Message message,
                     QWidget *parent)
    : frmSetVBProjectDir(startDirectory, std::move(askText), std::move(message), parent)
{
    setObjectName(QStringLiteral("frmSetDir"));
    setWindowTitle(kSetDirCaption);
    if (auto *l = findChild<QLabel *>(QStringLiteral("lblSaveIn"))) l->setText(heading);
    // Nothing is deleted in an ASP project directory: the VB warnings do not apply.
    for (const char *name : {"lblExplanation", "lblWarning"})
        if (auto *l = findChild<QLabel *>(QString::fromLatin1(name))) l->hide();
}

void frmSetDir::accept() { QDialog::accept(); }

} // namespace dv::web::ui

// The directory chooser of the ASP generator: the VB project directory chooser's drive list,
// directory list and New Folder, with its own texts; OK only reports the choice (the dialog that
// opened it stores it), Cancel sets the chooser-cancelled flag.
#pragma once

#include "main/codegen/ui/frmSetVBProjectDir.h"

namespace dv::web::ui {

class frmSetDir : public codegen::ui::frmSetVBProjectDir {
    Q_OBJECT
public:
    // heading: what the directory is for ("Localhost Root Web Directory", …).
    frmSetDir(const QString &startDirectory, const QString &heading, AskText askText, Message message,
              QWidget *parent = nullptr);
    void accept() override;
};

} // namespace dv::web::ui

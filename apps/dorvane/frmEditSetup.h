// The Setup dialog: whether system tables are listed and the texts of generated About forms.
#pragma once

#include "apps/dorvane/SetupData.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace dv {

class frmEditSetup : public QDialog {
    Q_OBJECT
public:
    explicit frmEditSetup(QWidget *parent = nullptr);

    // Centres the dialog and reads the Setup row. False when the store could not be read
    // (the error was shown).
    bool Form_Load();

    QCheckBox *chkDisplaySystemTables = nullptr, *chkCreateVBAboutBox = nullptr;
    QLineEdit *txtLicensedToName = nullptr, *txtCopyrightNotice = nullptr, *txtHomePage = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;

signals:
    // After OK has stored the values.
    void saved(const dv::SetupDialogValues &values);

private:
    void cmdOK_Click();
};

} // namespace dv

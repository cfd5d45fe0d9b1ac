/*
 * Builds the non-modal Setup dialog and moves its values to and from the internal database. The
 * constructor creates the controls and layouts and wires the buttons; Form_Load must run before
 * the dialog is shown, to size, centre and fill it, and returns false when reading fails.
 * cmdOK_Click gathers the controls into SetupDialogValues, updates runState, saves, then emits
 * saved and closes; Cancel closes without writing.
 */
#include "apps/dorvane/frmEditSetup.h"

#include "platform/widgets/AccessibleNames.h"
#include "main/service/ErrorTrap.h"
#include "main/store/InternalDb.h"
#include "main/store/RunState.h"
#include "apps/dorvane/SetupData.h"
#include "platform/widgets/CenterForm.h"

#include "main/sources/ui/SourcesUi.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {
namespace {

// Creates a line edit under parent, named and described for accessibility through NameForPeople,
// at least 320 pixels wide so the form keeps room for long texts.
QLineEdit *textBox(QWidget *parent, const char *name, const QString &description)
{
    auto *t = new QLineEdit(parent);
    dv::widgets::NameForPeople(t, QLatin1String(name), description);
    t->setMinimumWidth(320);
    return t;
}

} // namespace

frmEditSetup::frmEditSetup(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditSetup"));
    setWindowTitle(QStringLiteral("Setup"));
    // Non-modal, so the main window stays usable while Setup is open.
    setModal(false);

    auto *fraSetupInfo = new QGroupBox(QStringLiteral("Setup Info"), this);
    fraSetupInfo->setObjectName(QStringLiteral("fraSetupInfo"));
    chkDisplaySystemTables = new QCheckBox(QStringLiteral("Display System Tables"), fraSetupInfo);
    chkDisplaySystemTables->setObjectName(QStringLiteral("chkDisplaySystemTables"));

    // The About group is nested inside the Setup Info group, below the system-tables check box.
    auto *fraAbout = new QGroupBox(QStringLiteral("\"About\" VB Form"), fraSetupInfo);
    fraAbout->setObjectName(QStringLiteral("fraAboutVBForm"));
    auto *lblExplanation = new QLabel(
        QStringLiteral("These Fields are used when electing to create an \"About\" form when generating VB Applications."),
        fraAbout);
    lblExplanation->setObjectName(QStringLiteral("lblExplanation"));
    lblExplanation->setWordWrap(true);
    chkCreateVBAboutBox = new QCheckBox(QStringLiteral("Create \"About\" VB Form"), fraAbout);
    chkCreateVBAboutBox->setObjectName(QStringLiteral("chkCreateVBAboutBox"));
    txtLicensedToName = textBox(fraAbout, "txtLicensedToName", QStringLiteral("Licensed to name"));
    txtCopyrightNotice = textBox(fraAbout, "txtCopyrightNotice", QStringLiteral("Copyright notice"));
    txtHomePage = textBox(fraAbout, "txtHomePage", QStringLiteral("Home page"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Licensed To Name"), txtLicensedToName);
    form->addRow(QStringLiteral("Copyright Notice"), txtCopyrightNotice);
    form->addRow(QStringLiteral("Home Page"), txtHomePage);
    auto *aboutLayout = new QVBoxLayout(fraAbout);
    aboutLayout->addWidget(lblExplanation);
    aboutLayout->addWidget(chkCreateVBAboutBox);
    aboutLayout->addLayout(form);

    auto *infoLayout = new QVBoxLayout(fraSetupInfo);
    infoLayout->addWidget(chkDisplaySystemTables);
    infoLayout->addWidget(fraAbout);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // autoDefault is off on both buttons, so Qt does not make a focused push button the dialog's
    // default.
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *v = new QVBoxLayout(this);
    v->addWidget(fraSetupInfo);
    v->addLayout(buttons);

    // Enter in a text box moves on to the next field rather than closing the dialog.
    for (QLineEdit *t : {txtLicensedToName, txtCopyrightNotice, txtHomePage})
        connect(t, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(cmdOK, &QPushButton::clicked, this, &frmEditSetup::cmdOK_Click);
    // Cancel only closes; nothing typed is written.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
}

bool frmEditSetup::Form_Load()
{
    // The size is settled before CenterForm, so centring uses the final size.
    adjustSize();
    PressFocusedButtonOnEnter(this);
    widgets::CenterForm(this);
    SetupDialogValues values;
    // A thrown error makes ok false; the controls are left unfilled and the caller receives false.
    const bool ok = RunTrapped([&] {
        auto db = OpenInternalDb();
        // A missing Setup row is not an error here: values then holds the defaults and the dialog
        // shows them.
        LoadSetupDialogValues(*db, values);
        CloseInternalDb(db);
    });
    if (!ok)
        return false;
    chkDisplaySystemTables->setChecked(values.displaySystemTables);
    chkCreateVBAboutBox->setChecked(values.createVBAboutBox);
    txtLicensedToName->setText(values.licensedToName);
    txtCopyrightNotice->setText(values.copyrightNotice);
    txtHomePage->setText(values.homePage);
    return true;
}

void frmEditSetup::cmdOK_Click()
{
    SetupDialogValues values;
    values.displaySystemTables = chkDisplaySystemTables->isChecked();
    values.createVBAboutBox = chkCreateVBAboutBox->isChecked();
    values.licensedToName = txtLicensedToName->text();
    values.copyrightNotice = txtCopyrightNotice->text();
    values.homePage = txtHomePage->text();
    // runState takes the new flag before the save runs, so it holds it even when the write fails.
    runState().DisplaySystemTables = values.displaySystemTables;
    const bool ok = RunTrapped([&] {
        auto db = OpenInternalDb();
        SaveSetupDialogValues(*db, values, QDateTime::currentDateTime());
        CloseInternalDb(db);
    });
    // On a failed write the dialog stays open so the typed values are not lost.
    if (ok) {
        // saved carries the values as read from the controls and is emitted only after a
        // successful write.
        emit saved(values);
        close();
    }
}

} // namespace dv

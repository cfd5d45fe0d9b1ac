/*
 * Builds the modal About window: program icon, title, version, a one-line description and the
 * product page address. A button opens that address and OK closes the window. The address comes
 * from webAddress for the product page. The button goes through the replaceable openAddress
 * member, so the browser launch can be swapped without touching the layout.
 */
#include "main/service/ui/frmAbout.h"

#include "platform/widgets/AccessibleNames.h"
#include "main/update/AppVersion.h"
#include "main/service/WebLinks.h"
#include "platform/shell/Shell.h"
#include "platform/widgets/CenterForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace dv {

frmAbout::frmAbout(const WebLinkSettings &settings, const QString &version, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + programTitle());
    setModal(true);
    // The click handler reads openAddress at click time, so replacing it after construction still
    // takes effect.
    openAddress = [](const QString &url) { shell::LaunchBrowser(url); };

    picIcon = new QLabel(this);
    dv::widgets::NameForPeople(picIcon, QStringLiteral("picIcon"), QStringLiteral("Program icon"));
    // Falls back to a standard style icon when the application has no window icon, so the picture
    // is not left empty.
    const QIcon icon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                           : QApplication::windowIcon();
    picIcon->setPixmap(icon.pixmap(32, 32));

    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    lblTitle = new QLabel(programTitle(), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(bold);
    lblVersion = new QLabel(QStringLiteral("Version ") + version, this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setFont(bold);
    lblDescription = new QLabel(QStringLiteral("A query workbench and source-code generator for database developers."),
                                this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));

    // Computed once and captured by value, so the field and the button always show and open the
    // same address.
    const QString page = webAddress(settings, WebPage::ProductPage);
    txtWebPage = new QLineEdit(page, this);
    dv::widgets::NameForPeople(txtWebPage, QStringLiteral("txtWebPage"), QStringLiteral("Product web page"));
    txtWebPage->setReadOnly(true);
    // The style sheet keeps a white background and black text although the field is read-only.
    txtWebPage->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; }"));
    txtWebPage->setMinimumWidth(320);

    cmdGoToWebPage = new QPushButton(QStringLiteral("Go To WebPage"), this);
    cmdGoToWebPage->setObjectName(QStringLiteral("cmdGoToWebPage"));
    // Not auto-default, so Enter triggers OK, the default button, rather than the browser.
    cmdGoToWebPage->setAutoDefault(false);
    connect(cmdGoToWebPage, &QPushButton::clicked, this, [this, page] { openAddress(page); });
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *grid = new QGridLayout(this);
    grid->addWidget(picIcon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(lblTitle, 0, 1);
    grid->addWidget(lblVersion, 1, 1);
    grid->addWidget(lblDescription, 2, 1);
    grid->addWidget(txtWebPage, 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdGoToWebPage);
    buttons->addWidget(cmdOK);
    grid->addLayout(buttons, 4, 0, 1, 2);
    // SetFixedSize locks the dialog to the layout's size hint, so the window cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    // Centred after adjustSize, so the centring uses the final size.
    widgets::CenterForm(this);
}

} // namespace dv

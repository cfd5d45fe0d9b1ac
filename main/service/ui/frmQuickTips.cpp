/*
 * Builds the modal Quick Tips dialog in code: a bold heading, the tips text in a word-wrapped
 * label that can be selected with the mouse, and one Close button. A vertical layout stacks them,
 * with the button centred between two stretches, and the finished dialog is centred by
 * widgets::CenterForm.
 */
#include "main/service/ui/frmQuickTips.h"

#include "main/service/WebLinks.h"
#include "platform/widgets/CenterForm.h"
#include "platform/widgets/Twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

frmQuickTips::frmQuickTips(QWidget *parent) : QDialog(parent)
{
    using widgets::twipsToPixels;
    setObjectName(QStringLiteral("frmQuickTips"));
    setWindowTitle(QStringLiteral("Quick Tips"));
    setModal(true);
    // Width and height are given in twips and turned into pixels by twipsToPixels before the
    // resize.
    resize(twipsToPixels(8880), twipsToPixels(6315));

    lblHeading = new QLabel(QStringLiteral("Quick Tips "), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    QFont heading(QStringLiteral("MS Sans Serif"));
    heading.setPointSize(12);
    heading.setBold(true);
    lblHeading->setFont(heading);

    // The text keeps its CR LF pairs; a label breaks lines on LF.
    lblThankYou = new QLabel(quickTipsText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
    lblThankYou->setObjectName(QStringLiteral("lblThankYou"));
    lblThankYou->setWordWrap(true);
    lblThankYou->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Mouse selection lets the user select and copy the tips text, which the label does not allow
    // by default.
    lblThankYou->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont body(QStringLiteral("MS Sans Serif"));
    body.setPointSizeF(9.75);
    lblThankYou->setFont(body);

    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // As the default button, Close is triggered by Enter, and its click accepts the dialog.
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    // Stretch factor 1 gives all spare height to the text, so the heading and the button row keep
    // their natural heights when the dialog grows.
    layout->addWidget(lblThankYou, 1);
    layout->addLayout(buttons);
    widgets::CenterForm(this);
}

} // namespace dv

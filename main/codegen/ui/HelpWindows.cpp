/*
 * Builds two modal, read-only help windows. Each has a Close button at the bottom right that
 * accepts the dialog, starts at a fixed size and is centred by CenterForm. frmMessage shows any
 * text in a read-only plain-text box inside a captioned frame, and CreateFormFieldsHelp fills it
 * with the form-field explanation. frmDatabaseRules stacks two headed sections of wrapping,
 * selectable text inside a scroll area that only scrolls vertically.
 */
#include "main/codegen/ui/HelpWindows.h"

#include "main/codegen/DatabaseRules.h"
#include "main/codegen/ui/FormFieldWindows.h"
#include "platform/widgets/CenterForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace dv::codegen::ui {

namespace {

// Made the default button, so Enter in the window presses it. It accepts rather than rejects, so
// closing this way reports success to exec.
QPushButton *closeButton(QDialog *dialog)
{
    auto *close = new QPushButton(QStringLiteral("&Close"), dialog);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    return close;
}

// The stretch before the widget pushes it to the right edge of the row.
QHBoxLayout *rightAligned(QWidget *w)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(w);
    return row;
}

} // namespace

frmMessage::frmMessage(const QString &frameCaption, const QString &text, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(QStringLiteral("Message"));
    setModal(true);
    auto *frame = new QGroupBox(frameCaption, this);
    frame->setObjectName(QStringLiteral("fraMessage"));
    auto *body = new QPlainTextEdit(frame);
    NameControl(body, QStringLiteral("txtMessage"), QStringLiteral("Message text"));
    body->setReadOnly(true);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    body->setFont(font);
    body->setPlainText(text);
    auto *inner = new QVBoxLayout(frame);
    inner->addWidget(body);
    auto *top = new QVBoxLayout(this);
    top->addWidget(frame, 1);
    top->addLayout(rightAligned(closeButton(this)));
    resize(560, 420);
    widgets::CenterForm(this);
}

// The caller owns the returned window; GeneratorDialog::makeHelpButton, for one, holds it in a
// unique_ptr.
frmMessage *CreateFormFieldsHelp(QWidget *parent)
{
    return new frmMessage(kFormFieldsHelpFrame, FormFieldsHelpText(), parent);
}

frmDatabaseRules::frmDatabaseRules(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDatabaseRules"));
    setWindowTitle(kDatabaseRulesCaption);
    setModal(true);
    // The page has no parent until setWidget below hands it to the scroll area, which then owns
    // it.
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    QFont headingFont(QStringLiteral("MS Sans Serif"));
    headingFont.setPointSizeF(13.5);
    // The lambda captures page, column and headingFont by reference, so it is only called within
    // this constructor. Each heading's name comes from the text's name: "lblRules" gives
    // "lblRulesHeading".
    auto section = [&](const QString &heading, const QString &text, const QString &name) {
        auto *h = new QLabel(heading, page);
        h->setFont(headingFont);
        h->setObjectName(name + QStringLiteral("Heading"));
        auto *t = new QLabel(text, page);
        t->setObjectName(name);
        t->setWordWrap(true);
        t->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        t->setFrameShape(QFrame::StyledPanel);
        t->setMargin(6);
        column->addWidget(h);
        column->addWidget(t);
    };
    section(kDatabaseRulesHeading, DatabaseRulesText(), QStringLiteral("lblRules"));
    section(kObjectsCreatedHeading, ObjectsCreatedText(), QStringLiteral("lblObjects"));
    column->addStretch();
    auto *scroll = new QScrollArea(this);
    // Takes the keyboard so the rules can be scrolled with the arrow keys; heard by its content.
    NameControl(scroll, QStringLiteral("scrRules"), QStringLiteral("Database rules"));
    // With widgetResizable, the page takes the viewport's width, so the wrapping labels reflow
    // when the window is resized.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);   // the texts wrap instead
    scroll->setWidget(page);
    auto *top = new QVBoxLayout(this);
    top->addWidget(scroll, 1);
    top->addLayout(rightAligned(closeButton(this)));
    resize(820, 720);
    widgets::CenterForm(this);
}

} // namespace dv::codegen::ui

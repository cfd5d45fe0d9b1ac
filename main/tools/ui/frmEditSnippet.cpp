/*
 * Builds and runs the edit dialog of one snippet library entry, laid out from the SnippetLibrary
 * that its list window supplies. Form_Load reads the entry the list's mKey names. OK writes the
 * entry with the library's insert or update statement, then has the list add or refresh its row,
 * so mKey must name the entry before an edit dialog loads or saves. Print lays out a twips image
 * of the labels and boxes and passes it to the list's print service. Copy and Google work on the
 * current text and name.
 */
#include "main/tools/ui/frmEditSnippet.h"

#include "platform/widgets/AccessibleNames.h"
#include "main/service/ErrorTrap.h"
#include "main/tools/SnippetLibraries.h"
#include "main/tools/ui/ToolWidgets.h"
#include "main/tools/ui/frmSnippetList.h"
#include "main/workbench/LineBreaks.h"
#include "platform/widgets/CenterForm.h"
#include "platform/widgets/Twips.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace dv::tools {

using widgets::pixelsToTwips;
using widgets::twipsToPixels;

namespace {

// The style hint and fixed pitch let Qt fall back to another monospace family when Courier is not
// installed.
QFont courier(double points, bool bold)
{
    QFont f(QStringLiteral("Courier"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

// m_lib refers to the list's library, and the list is the dialog's parent, so the list must
// outlive the dialog.
frmEditSnippet::frmEditSnippet(frmSnippetList &list, bool addMode)
    : QDialog(&list), m_list(list), m_lib(list.library()), m_addMode(addMode)
{
    setObjectName(m_lib.editForm);
    setWindowTitle(m_lib.editCaption);
    setModal(true);
    buildControls();
    // Sizes are in twips; the Win32 declare form is 14160 wide and 5055 minus 405, that is 4650,
    // high.
    if (m_lib.kind == SnippetKind::WinAPIDeclare)
        resize(twipsToPixels(14160), twipsToPixels(5055 - 405));
    else
        resize(twipsToPixels(12000), twipsToPixels(8400));
}

void frmEditSnippet::buildControls()
{
    // The library's box name becomes the objectName, and its name label becomes the tool tip.
    txtName = lineBox(this, m_lib.nameBox.toLatin1().constData(), m_lib.nameLabel);
    txtName->setFont(courier(12, true));
    txtText = new QPlainTextEdit(this);
    dv::widgets::NameForPeople(txtText, m_lib.textBox, m_lib.textLabel);
    // Two library kinds show their text at 9.75 points; every other kind uses 12.
    const bool smallText = m_lib.kind == SnippetKind::VBLibraryRoutine || m_lib.kind == SnippetKind::WinAPIDeclare;
    txtText->setFont(courier(smallText ? 9.75 : 12, false));
    txtText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtText->setVerticalScrollBarPolicy(m_lib.kind == SnippetKind::WinAPIDeclare ? Qt::ScrollBarAlwaysOff
                                                                                 : Qt::ScrollBarAlwaysOn);
    // The shipped library is for reading and copying only.
    txtName->setReadOnly(!m_lib.editable);
    txtText->setReadOnly(!m_lib.editable);

    lblName = captionFor(this, m_lib.nameLabel, txtName);
    // The label's name comes from the box's name: its first three characters are replaced by
    // "lbl", so "txtSQLSyntaxName" gives "lblSQLSyntaxName".
    lblName->setObjectName(QStringLiteral("lbl") + m_lib.nameBox.mid(3));
    lblText = captionFor(this, m_lib.textLabel, txtText);
    lblText->setObjectName(QStringLiteral("lbl") + m_lib.textBox.mid(3));
    lblText->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    cmdOK = button(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdCancel = button(this, "cmdCancel", QStringLiteral("Cancel"));
    cmdPrint = button(this, "cmdPrint", QStringLiteral("Print"));
    cmdCopy = button(this, "cmdCopy", QStringLiteral("Copy"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblName, 0, 0);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(txtName, 1);
    if (m_lib.googleButton) {
        cmdGoogle = button(this, "cmdGoogle", QStringLiteral("Google"));
        nameRow->addWidget(cmdGoogle);
        connect(cmdGoogle, &QPushButton::clicked, this, &frmEditSnippet::cmdGoogle_Click);
    }
    grid->addLayout(nameRow, 0, 1);
    grid->addWidget(lblText, 1, 0);
    grid->addWidget(txtText, 1, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdOK, cmdCancel, cmdPrint, cmdCopy}) {
        b->setMinimumWidth(twipsToPixels(1000));
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    grid->addLayout(buttons, 2, 1);

    // Enter in the name box moves focus to the text box instead of pressing the default OK button.
    connect(txtName, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(cmdOK, &QPushButton::clicked, this, &frmEditSnippet::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEditSnippet::cmdCancel_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmEditSnippet::cmdPrint_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmEditSnippet::cmdCopy_Click);
}

void frmEditSnippet::Form_Load()
{
    widgets::CenterForm(this);
    // Add mode leaves both boxes empty.
    if (m_addMode)
        return;
    // Column 1 fills the name box and column 2 the text box. When no row matches mKey, both boxes
    // stay empty.
    RunTrapped([&] {
        auto db = m_list.services().openStore();
        auto rs = db->query(EntryQuery(m_lib), {m_list.mKey});
        if (!rs->eof()) {
            txtName->setText(rs->value(1).str());
            txtText->setPlainText(wb::ToLf(rs->value(2).str()));
        }
        rs->close();
        db->close();
    });
}

void frmEditSnippet::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    // After the dialog's own choice of focus, which would select the whole name.
    if (visible)
        Form_Activate();
}

void frmEditSnippet::Form_Activate()
{
    txtName->setFocus(Qt::OtherFocusReason);
    // end(false) puts the caret after the last character without selecting anything.
    txtName->end(false);
}

void frmEditSnippet::cmdOK_Click()
{
    // RunTrapped reports whether the block ran through, and that result decides below whether the
    // dialog closes.
    const bool stored = RunTrapped([&] {
        auto db = m_list.services().openStore();
        const QVariant name = StoredName(txtName->text());
        const QVariant text = StoredText(m_lib, txtText->toPlainText());
        if (m_addMode)
            db->execute(InsertStatement(m_lib), {name, text});
        else
            db->execute(UpdateStatement(m_lib), {name, text, m_list.mKey});
        db->close();
    });
    // A failed statement keeps the dialog open with what was typed.
    if (!stored)
        return;
    // The list's grid changes only after the store accepted the statement, so the grid matches
    // what is stored.
    if (m_addMode)
        m_list.AddGridRow();
    else
        m_list.UpdateGridRow();
    accept();
}

void frmEditSnippet::cmdCancel_Click()
{
    reject();
}

QList<FormImageControl> frmEditSnippet::formImage()
{
    // Places are those of the laid-out dialog, also before it is first shown.
    layout()->activate();
    QList<FormImageControl> controls;
    // Fills in the name and the left and top position, converted to twips from the widget's offset
    // within the dialog.
    auto place = [this](const QWidget *w, FormImageControl c) {
        const QPoint at = w->mapTo(this, QPoint(0, 0));
        c.name = w->objectName();
        c.left = pixelsToTwips(at.x());
        c.top = pixelsToTwips(at.y());
        return c;
    };
    controls << place(lblName, {FormImageControl::Kind::Label, {}, 0, 0, lblName->text()});
    controls << place(txtName, {FormImageControl::Kind::TextBox, {}, 0, 0, txtName->text()});
    controls << place(lblText, {FormImageControl::Kind::Label, {}, 0, 0, lblText->text()});
    controls << place(txtText, {FormImageControl::Kind::TextBox, {}, 0, 0, txtText->toPlainText()});
    return controls;
}

void frmEditSnippet::cmdPrint_Click()
{
    WaitCursor wait;
    const QList<FormImageControl> controls = formImage();
    // The page image uses the dialog's current size, in twips like the control positions.
    const double w = pixelsToTwips(width()), h = pixelsToTwips(height());
    const QString title = m_lib.printTitle;
    m_list.services().print(title, [&](print::PrintSurface &surface) {
        return PrintFormImage(surface, title, w, h, controls);
    });
}

void frmEditSnippet::cmdCopy_Click()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The clipboard is cleared before the plain text is set.
    clipboard->clear();
    clipboard->setText(txtText->toPlainText());
}

void frmEditSnippet::cmdGoogle_Click()
{
    // The name is trimmed before it becomes the search.
    m_list.services().openUrl(GoogleSearchUrl(txtName->text().trimmed()));
}

} // namespace dv::tools

/*
 * Provides a text-editing window over m_parser, which holds the work text, its undo history and
 * the caret position; the text box only mirrors that text. Each button handler that changes the
 * text goes through run(). run() converts the box's text to CR LF breaks and hands it to the
 * parser, applies one parser step, then calls showState to write the result back and refresh the
 * position, the undo counter and the Undo/Redo buttons. Copy does not go through run(): it reads
 * the box directly. Line Counter and Flip take an error string from the parser and show it after
 * the box is refreshed. The constructor builds, lays out and connects the controls before the
 * first showState.
 */
#include "main/tools/ui/frmTextParserTool.h"

#include "main/store/ErrorReport.h"
#include "main/tools/ui/ToolWidgets.h"
#include "platform/widgets/AccessibleNames.h"
#include "platform/widgets/CenterForm.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv::tools {

namespace {

// The work text keeps CR LF breaks; the text box and the clipboard use the platform's LF.
QString toWorkText(QString boxText)
{
    // The order matters. CR LF becomes LF first, then a lone CR becomes LF, and only then every LF
    // becomes CR LF. "a\r\nb\rc\nd" becomes "a\r\nb\r\nc\r\nd". Without the first step, each CR LF
    // would turn into two breaks.
    boxText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    boxText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    boxText.replace(QLatin1Char('\n'), kCrLf.toString());
    return boxText;
}

QString toBoxText(QString workText)
{
    // Only CR LF pairs are turned back into LF, so the box shows one line per work-text line.
    workText.replace(kCrLf.toString(), QStringLiteral("\n"));
    return workText;
}

QComboBox *tokenCombo(QWidget *parent, const char *name, const QString &phrase, const QString &hint)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setToolTip(hint);
    c->setEditable(true);
    // Typed text is used as it stands and is never added to the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    // Offers the two tokens, but the combo starts with no choice and empty text.
    c->addItems({QStringLiteral("vbCrLf"), QStringLiteral("vbTab")});
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    // Heard by its caption, not by the token it holds.
    widgets::NameForPeople(c, phrase);
    c->setMinimumWidth(110);
    return c;
}

} // namespace

frmTextParserTool::frmTextParserTool(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTextParserTool"));
    setWindowTitle(QStringLiteral("Strip"));
    setModal(true);
    buildControls();
    layoutControls();
    connectButtons();
    showState();
}

void frmTextParserTool::showModal(QWidget *parent)
{
    frmTextParserTool form(parent);
    // The window is at least 900 × 700, or larger when the layout asks for more.
    form.resize(form.sizeHint().expandedTo(QSize(900, 700)));
    widgets::CenterForm(&form);
    form.exec();
}

void frmTextParserTool::buildControls()
{
    cmdSearchAndReplace = button(this, "cmdSearchAndReplace", QStringLiteral("Search And Replace"));
    cboSearch = tokenCombo(this, "cboSearch", QStringLiteral("Search For"), QStringLiteral("Text to search for; vbCrLf and vbTab stand for a line break and a tab"));
    txtReplace = lineBox(this, "txtReplace", QStringLiteral("Replacement text"));
    cmdStripFromHereToLeft = button(this, "cmdStripFromHereToLeft", QStringLiteral("Strip"));
    txtStripFromHereToLeft = lineBox(this, "txtStripFromHereToLeft", QStringLiteral("Marker: remove it and everything left of it"));
    cmdStripLeftOf = button(this, "cmdStripLeftOf", QStringLiteral("Strip"));
    txtStripAllLeftOf = lineBox(this, "txtStripAllLeftOf", QStringLiteral("Marker: remove everything left of it"));
    cmdStripFromHereToRight = button(this, "cmdStripFromHereToRight", QStringLiteral("Strip"));
    txtStripFromHereToRight = lineBox(this, "txtStripFromHereToRight", QStringLiteral("Marker: remove it and everything right of it"));
    cmdStripRightOf = button(this, "cmdStripRightOf", QStringLiteral("Strip"));
    txtStripAllRightOf = lineBox(this, "txtStripAllRightOf", QStringLiteral("Marker: remove everything right of it"));
    cmdAddToLeft = button(this, "cmdAddToLeft", QStringLiteral("Add"));
    txtAddToLeft = lineBox(this, "txtAddToLeft", QStringLiteral("Text added at the start of every line"));
    cmdAddToRight = button(this, "cmdAddToRight", QStringLiteral("Add"));
    txtAddToRight = lineBox(this, "txtAddToRight", QStringLiteral("Text added at the end of every line"));
    cmdExtract = button(this, "cmdExtract", QStringLiteral("Extract"));
    txtExtractFrom = lineBox(this, "txtExtractFrom", QStringLiteral("Extract from this text"));
    txtExtractTo = lineBox(this, "txtExtractTo", QStringLiteral("Extract up to this text (optional)"));
    cmdDouble = button(this, "cmdDouble", QStringLiteral("Double"));
    cmdLineCounter = button(this, "cmdLineCounter", QStringLiteral("Line Counter"));
    txtLineCounterFrom = lineBox(this, "txtLineCounterFrom", QStringLiteral("First line number"));
    txtLineCounterIncrement = lineBox(this, "txtLineCounterIncrement", QStringLiteral("Line number step"));
    // Both counter boxes start at 1, so the numbers run 1, 2, 3 unless changed.
    for (QLineEdit *t : {txtLineCounterFrom, txtLineCounterIncrement}) {
        t->setAlignment(Qt::AlignRight);
        t->setText(QStringLiteral("1"));
        t->setMaximumWidth(60);
    }
    cmdInsertAfter = button(this, "cmdInsertAfter", QStringLiteral("Insert"));
    cboInsert = tokenCombo(this, "cboInsert", QStringLiteral("Insert"), QStringLiteral("Text to insert; vbCrLf and vbTab stand for a line break and a tab"));
    txtAfter = lineBox(this, "txtAfter", QStringLiteral("Insert after this text"));
    cmdTrim = button(this, "cmdTrim", QStringLiteral("Trim"));
    cmdFlipSidesOfEqualSign = button(this, "cmdFlipSidesOfEqualSign", QStringLiteral("Flip Sides Of Equal Sign"));
    // Four buttons read "Strip", two "Add": each is heard with what it does.
    const std::pair<QPushButton *, const char *> spoken[] = {
        {cmdStripFromHereToLeft, "Strip marker and text to its left"},
        {cmdStripLeftOf, "Strip text left of marker"},
        {cmdStripFromHereToRight, "Strip marker and text to its right"},
        {cmdStripRightOf, "Strip text right of marker"},
        {cmdAddToLeft, "Add at start of lines"}, {cmdAddToRight, "Add at end of lines"},
        {cmdInsertAfter, "Insert after marker"}};
    for (const auto &[b, phrase] : spoken)
        b->setAccessibleName(QString::fromLatin1(phrase));

    lblX = new QLabel(this);
    lblX->setObjectName(QStringLiteral("lblX"));
    lblX->setMinimumWidth(90);
    cmdUndo = button(this, "cmdUndo", QStringLiteral("<= Undo"));
    cmdRedo = button(this, "cmdRedo", QStringLiteral("Redo =>"));
    cmdClear = button(this, "cmdClear", QStringLiteral("Clear"));
    cmdCopy = button(this, "cmdCopy", QStringLiteral("Copy"));
    cmdPaste = button(this, "cmdPaste", QStringLiteral("Paste"));
    lblIndexPerUndos = new QLabel(this);
    lblIndexPerUndos->setObjectName(QStringLiteral("lblIndexPerUndos"));
    lblIndexPerUndos->setFrameShape(QFrame::Box);
    lblIndexPerUndos->setMinimumWidth(80);
    lblIndexPerUndos->setAlignment(Qt::AlignCenter);
    lblTextLengthWarning = new QLabel(
        QStringLiteral("Textbox Locked Due To Text Length Greater Than 32K, the limit of a Window's Textbox."), this);
    lblTextLengthWarning->setObjectName(QStringLiteral("lblTextLengthWarning"));
    lblTextLengthWarning->hide();

    txtIn = new QPlainTextEdit(this);
    dv::widgets::NameForPeople(txtIn, QStringLiteral("txtIn"), QStringLiteral("Work text"));
    txtIn->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A fixed-pitch font keeps columns of text aligned.
    txtIn->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void frmTextParserTool::layoutControls()
{
    auto *g = new QGridLayout;
    // Places a button, its caption and its field in three neighbouring grid columns, starting at
    // `col`.
    auto pair = [&](int row, int col, QPushButton *b, const QString &caption, QWidget *field) {
        g->addWidget(b, row, col);
        g->addWidget(captionFor(this, caption, field), row, col + 1);
        g->addWidget(field, row, col + 2);
    };
    pair(0, 0, cmdSearchAndReplace, QStringLiteral("Search For"), cboSearch);
    // Row 0 has one button, so its second caption and field fill columns 4 and 5 beside the
    // left-hand trio.
    g->addWidget(captionFor(this, QStringLiteral("Replace With"), txtReplace), 0, 4);
    g->addWidget(txtReplace, 0, 5);
    pair(1, 0, cmdStripFromHereToLeft, QStringLiteral("Strip From Here To Left"), txtStripFromHereToLeft);
    pair(1, 3, cmdStripLeftOf, QStringLiteral("Strip All Left Of:"), txtStripAllLeftOf);
    pair(2, 0, cmdStripFromHereToRight, QStringLiteral("Strip From Here To Right"), txtStripFromHereToRight);
    pair(2, 3, cmdStripRightOf, QStringLiteral("Strip All Right Of:"), txtStripAllRightOf);
    pair(3, 0, cmdAddToLeft, QStringLiteral("Add To Left"), txtAddToLeft);
    pair(3, 3, cmdAddToRight, QStringLiteral("Add To Right"), txtAddToRight);
    // Only the field columns stretch when the window widens.
    g->setColumnStretch(2, 1);
    g->setColumnStretch(5, 1);

    auto *extractRow = new QHBoxLayout;
    extractRow->addWidget(cmdExtract);
    extractRow->addWidget(captionFor(this, QStringLiteral("Extract From"), txtExtractFrom));
    extractRow->addWidget(txtExtractFrom, 1);
    extractRow->addWidget(captionFor(this, QStringLiteral("To  "), txtExtractTo));
    extractRow->addWidget(txtExtractTo, 1);
    extractRow->addSpacing(12);
    extractRow->addWidget(cmdDouble);
    extractRow->addSpacing(12);
    extractRow->addWidget(cmdLineCounter);
    extractRow->addWidget(captionFor(this, QStringLiteral("From"), txtLineCounterFrom));
    extractRow->addWidget(txtLineCounterFrom);
    extractRow->addWidget(captionFor(this, QStringLiteral("Increment"), txtLineCounterIncrement));
    extractRow->addWidget(txtLineCounterIncrement);

    auto *insertRow = new QHBoxLayout;
    insertRow->addWidget(cmdInsertAfter);
    insertRow->addWidget(captionFor(this, QStringLiteral("Insert"), cboInsert));
    insertRow->addWidget(cboInsert, 1);
    insertRow->addWidget(captionFor(this, QStringLiteral("After"), txtAfter));
    insertRow->addWidget(txtAfter, 1);
    insertRow->addSpacing(12);
    insertRow->addWidget(cmdTrim);
    insertRow->addSpacing(12);
    insertRow->addWidget(cmdFlipSidesOfEqualSign);

    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(captionFor(this, QStringLiteral("Text"), txtIn));
    statusRow->addWidget(lblX);
    statusRow->addStretch(1);
    for (QPushButton *b : {cmdUndo, cmdRedo, cmdClear, cmdCopy, cmdPaste})
        statusRow->addWidget(b);
    statusRow->addWidget(lblIndexPerUndos);

    auto *v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(extractRow);
    v->addLayout(insertRow);
    v->addLayout(statusRow);
    v->addWidget(lblTextLengthWarning);
    // The work text gets all spare height.
    v->addWidget(txtIn, 1);
}

void frmTextParserTool::connectButtons()
{
    // The handler is any callable, connected with `this` as context so it stops firing once the
    // window is destroyed.
    auto on = [this](QPushButton *b, auto handler) { connect(b, &QPushButton::clicked, this, handler); };
    on(cmdStripLeftOf, [this] { lineOperation(LineOperation::StripAllLeftOf, txtStripAllLeftOf); });
    on(cmdStripRightOf, [this] { lineOperation(LineOperation::StripAllRightOf, txtStripAllRightOf); });
    on(cmdStripFromHereToLeft, [this] { lineOperation(LineOperation::StripFromHereToLeft, txtStripFromHereToLeft); });
    on(cmdStripFromHereToRight, [this] { lineOperation(LineOperation::StripFromHereToRight, txtStripFromHereToRight); });
    on(cmdAddToLeft, [this] { lineOperation(LineOperation::AddToLeft, txtAddToLeft); });
    on(cmdAddToRight, [this] { lineOperation(LineOperation::AddToRight, txtAddToRight); });
    on(cmdExtract, [this] { lineOperation(LineOperation::Extract, txtExtractFrom); });
    // Double and Trim take no input field, so only the "extract to" text is passed.
    on(cmdDouble, [this] { lineOperation(LineOperation::Double, nullptr); });
    on(cmdTrim, [this] { lineOperation(LineOperation::Trim, nullptr); });
    on(cmdLineCounter, [this] { lineCounter(); });
    // The combo's current text is passed as typed or chosen, token names included.
    on(cmdInsertAfter, [this] { run([this] { m_parser.insert(cboInsert->currentText(), txtAfter->text()); }); });
    on(cmdSearchAndReplace,
       [this] { run([this] { m_parser.searchAndReplace(cboSearch->currentText(), txtReplace->text()); }); });
    on(cmdFlipSidesOfEqualSign, [this] { flip(); });
    on(cmdUndo, [this] { run([this] { m_parser.undo(); }); });
    on(cmdRedo, [this] { run([this] { m_parser.redo(); }); });
    on(cmdClear, [this] { run([this] { m_parser.clear(); }); });
    on(cmdCopy, [this] { copyToClipboard(); });
    on(cmdPaste, [this] { pasteFromClipboard(); });
}

void frmTextParserTool::run(const std::function<void()> &step)
{
    WaitCursor wait;
    // The box is read on every step, so edits typed by hand become the parser's work text before
    // the step runs.
    m_parser.setWorkText(toWorkText(txtIn->toPlainText()));
    step();
    showState();
}

void frmTextParserTool::lineOperation(LineOperation op, QLineEdit *input)
{
    LineOperationInput in;
    if (input)
        in.text = input->text();
    // Always filled, whatever the operation.
    in.extractTo = txtExtractTo->text();
    run([&] { m_parser.runLineOperation(op, in); });
}

void frmTextParserTool::lineCounter()
{
    bool fromOk = false, stepOk = false;
    LineOperationInput in;
    // Both boxes must hold whole numbers after trimming, so " 5 " passes but "" or "1.5" fails. In
    // that case error 13 is shown and the text is not touched.
    in.counterFrom = txtLineCounterFrom->text().trimmed().toLongLong(&fromOk);
    in.counterIncrement = txtLineCounterIncrement->text().trimmed().toLongLong(&stepOk);
    if (!fromOk || !stepOk) {
        ShowStandardError(13, QStringLiteral("Type mismatch: \"From\" and \"Increment\" must be whole numbers."));
        return;
    }
    QString error;
    // The error is reported after run(), so the box already shows the parser's state.
    run([&] { m_parser.runLineOperation(LineOperation::LineCounter, in, &error); });
    if (!error.isEmpty())
        ShowStandardError(6, error);
}

void frmTextParserTool::flip()
{
    QString error;
    run([&] { m_parser.flipSidesOfEqualSign(&error); });
    if (!error.isEmpty())
        ShowStandardError(5, error);
}

void frmTextParserTool::copyToClipboard()
{
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(txtIn->toPlainText());
}

void frmTextParserTool::pasteFromClipboard()
{
    // Clipboard breaks are converted to CR LF before the paste step.
    const QString pasted = toWorkText(QApplication::clipboard()->text());
    run([&] { m_parser.paste(pasted); });
}

void frmTextParserTool::showState()
{
    const QString shown = toBoxText(m_parser.workText());
    // Rewrites the box only when the text differs, because setPlainText resets the editor's cursor
    // and its own undo history.
    if (txtIn->toPlainText() != shown)
        txtIn->setPlainText(shown);
    // When the parser reports no position, the label keeps its previous value.
    if (const auto position = m_parser.position())
        lblX->setText(QString::number(*position));
    lblIndexPerUndos->setText(m_parser.indexLabel());
    cmdUndo->setEnabled(m_parser.undoEnabled());
    cmdRedo->setEnabled(m_parser.redoEnabled());
}

} // namespace dv::tools

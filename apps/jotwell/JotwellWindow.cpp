/*
 * Builds the single fixed-size editing window and routes each menu action either straight to an
 * editing slot or through a handler that runs a dialog, shows a busy pointer and then reports
 * m_lastError or m_lastWarning. openFile, saveAs and printTo take plain values and hand the work
 * to the text-file and print helpers. The TextFormat read on load is kept in m_format and passed
 * back on save, which may update it. When a file mixes line ends, each text block's user state
 * holds the line end after it: setLineEnds writes them, followLineEnds keeps them in step with
 * edits, and lineEnds reads them back for saving.
 */
#include "apps/jotwell/JotwellWindow.h"

#include "platform/widgets/AccessibleNames.h"
#include "platform/print/QtPrintSurface.h"
#include "platform/widgets/PlainMessageBox.h"
#include "apps/jotwell/EditRules.h"
#include "apps/jotwell/TextPrinter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QTextBlock>
#include <QTextDocument>

namespace dv::jotwell {

namespace {
// Window and text box sizes in twips, at 15 twips per pixel.
constexpr int kTwipsPerPixel = 15;
// At 15 twips per pixel the window is 530 by 314 pixels.
constexpr int kWindowWidth = 7950 / kTwipsPerPixel;
constexpr int kWindowHeight = 4710 / kTwipsPerPixel;
const QString kAllFiles = QStringLiteral("All Files (*)");
const QString kTextFiles = QStringLiteral("Text Files (*.txt)");

// The busy pointer while a big file is read, written or printed.
class BusyPointer {
public:
    // Pushes the wait cursor on construction and pops it on destruction, so every exit from the
    // scope restores the pointer; copying is deleted so each push has exactly one pop.
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};
} // namespace

// With CustomizeWindowHint only the listed title-bar hints apply: a title, system menu and close
// button, with no minimize or maximize button; minimizing is offered through the File menu
// instead.
JotwellWindow::JotwellWindow(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_text(new QPlainTextEdit(this)), m_fileDialog(new QFileDialog(this)),
      m_printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Jotwell"));

    dv::widgets::NameForPeople(m_text, QStringLiteral("Text1"), QStringLiteral("Text"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    m_text->setFont(font);
    // Tab stops every 8 characters, as the printed text has them.
    m_text->setTabStopDistance(8 * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setCentralWidget(m_text);

    m_fileDialog->setObjectName(QStringLiteral("CommonDialog1"));
    m_fileDialog->setNameFilters({kAllFiles, kTextFiles});
    // All Files is listed first, but Text Files is the filter selected when the dialog opens.
    m_fileDialog->selectNameFilter(kTextFiles);

    // contentsChange reports position, characters removed and characters added; the removed count
    // is not needed, since a removed break takes its block's line end with it.
    connect(m_text->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { followLineEnds(position, added); });
    buildMenus();
    setFixedSize(kWindowWidth, kWindowHeight);
    // The size limit is a sixteenth of the available memory: for example 4 GiB available allows
    // files up to 256 MiB.
    m_maxFileBytes = editableFileLimit(availableMemory());
}

JotwellWindow::~JotwellWindow() = default;

// The object name lets tests find the action; the slot takes no arguments because it is connected
// straight to triggered.
QAction *JotwellWindow::addItem(QMenu *menu, const char *name, const QString &caption,
                                void (JotwellWindow::*slot)())
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void JotwellWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    addItem(file, "mnuNew", QStringLiteral("&New"), &JotwellWindow::newText);
    addItem(file, "mnuOpen", QStringLiteral("&Open"), &JotwellWindow::onOpen);
    addItem(file, "mnuSaveAs", QStringLiteral("&SaveAs"), &JotwellWindow::onSaveAs);
    addItem(file, "mnuPrint", QStringLiteral("&Print"), &JotwellWindow::onPrint);
    file->addSeparator()->setObjectName(QStringLiteral("mnuSep1"));
    addItem(file, "mnuMinimize", QStringLiteral("&Minimize"), &JotwellWindow::minimize);
    addItem(file, "mnuExit", QStringLiteral("&Exit"), &JotwellWindow::onExit);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    addItem(edit, "mnuCut", QStringLiteral("Cu&t"), &JotwellWindow::cut);
    addItem(edit, "mnuCopy", QStringLiteral("&Copy"), &JotwellWindow::copy);
    addItem(edit, "mnuPaste", QStringLiteral("&Paste"), &JotwellWindow::paste);
}

// The raw text keeps no-break spaces that toPlainText() would turn into blanks; only the
// block separators need mapping back to line breaks.
QString JotwellWindow::text() const
{
    QString raw = m_text->document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}

void JotwellWindow::setText(const QString &text)
{
    // Clearing the flag first keeps followLineEnds from acting on the replacement, and the new
    // text saves with the format's single line end; m_format itself is kept.
    m_mixedLineEnds = false;
    m_text->setPlainText(text);
}

void JotwellWindow::newText()
{
    // Besides emptying the text, the format goes back to its default, so a following save does not
    // reuse the last file's encoding or line end.
    m_mixedLineEnds = false;
    m_text->clear();
    m_format = TextFormat();
}

// A file that mixes line ends keeps each line's own in its block. Qt drops a joined
// block's state together with the break that went, which is right; a split keeps the
// state in the first part, so followLineEnds() hands it on to the last part, whose break
// it is, and the breaks typed in between take the file's usual line end.
void JotwellWindow::setLineEnds(const LineEnds &ends)
{
    // An empty list means every break uses m_format.lineEnding, so no per-block states are needed.
    m_mixedLineEnds = !ends.isEmpty();
    if (!m_mixedLineEnds)
        return;
    QTextBlock block = m_text->document()->firstBlock();
    // Block i ends with break i, so it takes ends[i]: "a\r\nb\nc" gives CrLf to block a and Lf to
    // block b, while c, which has no break, keeps Qt's default state of -1.
    for (qsizetype i = 0; i < ends.size() && block.isValid(); ++i, block = block.next())
        block.setUserState(int(ends[i]));
}

void JotwellWindow::followLineEnds(int position, int added)
{
    // Only inserted text can add blocks; deletions need no handling here.
    if (!m_mixedLineEnds || added <= 0)
        return;
    const QTextDocument *doc = m_text->document();
    QTextBlock first = doc->findBlock(position);
    // The block holding the end of the insertion; if it is the block where the insertion starts,
    // no break was inserted and no state moves.
    const QTextBlock last = doc->findBlock(position + added);
    if (!first.isValid() || !last.isValid() || first == last)
        return;
    // The original break now ends the last part: pressing Enter inside a CrLf block "ab" leaves
    // "a" and "b", and "b" takes CrLf. QTextBlock(last) copies the const handle so its state can
    // be set.
    QTextBlock(last).setUserState(first.userState());
    // The first part and every block between get -1, so the breaks just typed are written with the
    // file's usual line end.
    for (; first.isValid() && first != last; first = first.next())
        first.setUserState(-1);
}

LineEnds JotwellWindow::lineEnds() const
{
    LineEnds ends;
    if (!m_mixedLineEnds)
        return ends;
    const QTextDocument *doc = m_text->document();
    ends.reserve(doc->blockCount());
    // The last block has no break after it, so it is skipped, leaving one entry for each "\n" in
    // text().
    for (QTextBlock block = doc->firstBlock(); block.isValid() && block.next().isValid(); block = block.next()) {
        const int state = block.userState();
        // A state outside the CrLf-to-Cr range, such as the default -1, means the file's usual
        // line end.
        ends.append(state >= int(LineEnding::CrLf) && state <= int(LineEnding::Cr) ? LineEnding(state)
                                                                                 : m_format.lineEnding);
    }
    return ends;
}

bool JotwellWindow::openFile(const QString &path)
{
    m_lastError.clear();
    m_lastWarning.clear();
    // The name is kept even when the load fails, so the file dialog proposes it again.
    m_lastFileName = path;
    LoadResult loaded = loadTextFile(path, m_maxFileBytes);
    // A missing file returns true and leaves the text, format and line ends untouched.
    if (loaded.status == LoadResult::Status::NotFound)
        return true;
    if (loaded.status == LoadResult::Status::Failed) {
        m_lastError = loaded.error;
        return false;
    }
    // The flag is cleared before the text is replaced so followLineEnds ignores the load's own
    // change signal; setLineEnds then turns it on only if the file mixes line ends.
    m_mixedLineEnds = false;
    m_text->setPlainText(loaded.content.text);
    m_format = loaded.content.format;
    setLineEnds(loaded.content.lineEnds);
    // Content the editor would alter only sets a warning; the load still succeeds.
    const QString unkept = unkeptContent(loaded.content.text);
    if (!unkept.isEmpty())
        m_lastWarning = QStringLiteral("%1 holds %2, which Jotwell cannot keep: saving it will "
                                       "change the file.")
                            .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), unkept);
    return true;
}

bool JotwellWindow::saveAs(const QString &path)
{
    m_lastError.clear();
    m_lastFileName = path;
    const SaveResult saved = saveTextFile(path, text(), m_format, lineEnds());
    if (!saved.ok) {
        m_lastError = saved.error;
        return false;
    }
    // The save may have changed the format, e.g. from Latin-1 to UTF-8 without a byte order mark
    // when the text no longer fits Latin-1, so later saves keep that encoding; on failure m_format
    // stays as it was.
    m_format = saved.format;
    return true;
}

bool JotwellWindow::printTo(dv::print::PrintSurface &surface)
{
    m_lastError.clear();
    // The copy count comes from the surface itself, and on failure its error string becomes
    // m_lastError.
    if (printText(surface, text(), surface.copies()))
        return true;
    m_lastError = surface.errorString();
    return false;
}

void JotwellWindow::cut()
{
    QTextCursor cursor = m_text->textCursor();
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(clipboardTextForSelection(cursor.selectedText()));
    // The cursor is a copy: removing through it edits the document, and setting it back puts the
    // caret where the selection was.
    cursor.removeSelectedText();
    m_text->setTextCursor(cursor);
}

void JotwellWindow::copy()
{
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(clipboardTextForSelection(m_text->textCursor().selectedText()));
}

void JotwellWindow::paste()
{
    QTextCursor cursor = m_text->textCursor();
    // insertText replaces any selection with the clipboard text.
    cursor.insertText(QApplication::clipboard()->text());
    m_text->setTextCursor(cursor);
}

void JotwellWindow::minimize()
{
    // Adding the flag keeps the window's other state flags, which return when it is restored.
    setWindowState(windowState() | Qt::WindowMinimized);
}

QString JotwellWindow::chooseFile(bool forSaving)
{
    // The one dialog serves both Open and Save As, so its modes are set on every call; Open
    // accepts only an existing file.
    m_fileDialog->setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    m_fileDialog->setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Save As overwrites an existing file without asking.
    m_fileDialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!m_lastFileName.isEmpty())
        m_fileDialog->selectFile(m_lastFileName);
    // Cancelling or selecting nothing gives an empty path, which the handlers take as nothing to
    // do.
    if (m_fileDialog->exec() != QDialog::Accepted || m_fileDialog->selectedFiles().isEmpty())
        return QString();
    return m_fileDialog->selectedFiles().constFirst();
}

void JotwellWindow::showError(const QString &message)
{
    widgets::plainWarning(this, QStringLiteral("Jotwell"), message);
}

void JotwellWindow::onOpen()
{
    const QString path = chooseFile(false);
    if (path.isEmpty())
        return;
    bool ok;
    {
        // The busy pointer lives only for the load, so it is gone before any message box appears.
        BusyPointer busy;
        ok = openFile(path);
    }
    // An error wins; the warning is shown only after a successful load.
    if (!ok)
        showError(m_lastError);
    else if (!m_lastWarning.isEmpty())
        showError(m_lastWarning);
}

void JotwellWindow::onSaveAs()
{
    const QString path = chooseFile(true);
    if (path.isEmpty())
        return;
    bool ok;
    {
        BusyPointer busy;
        ok = saveAs(path);
    }
    if (!ok)
        showError(m_lastError);
}

void JotwellWindow::onPrint()
{
    // The job and any PDF are named after the last file without its final suffix, so
    // "notes.old.txt" gives "notes.old", or "Jotwell" before any file was named.
    const QString baseName = m_lastFileName.isEmpty() ? QStringLiteral("Jotwell")
                                                      : QFileInfo(m_lastFileName).completeBaseName();
    // The printer is prepared only while it has no output file name, so the choices of an earlier
    // print dialog stay.
    if (m_printer.outputFileName().isEmpty())
        dv::print::QtPrintSurface::preparePrinter(m_printer, QString(), baseName);
    QPrintDialog dialog(&m_printer, this);
    // Only whole-document printing is offered: page range, selection and current page are switched
    // off.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A PDF chosen in the dialog without a file name still gets one from the base name.
    if (m_printer.outputFormat() == QPrinter::PdfFormat && m_printer.outputFileName().isEmpty())
        dv::print::QtPrintSurface::usePdf(m_printer, QString(), baseName);
    bool ok;
    {
        BusyPointer busy;
        dv::print::QtPrintSurface surface(&m_printer);
        ok = printTo(surface);
    }
    if (!ok)
        showError(QStringLiteral("The text could not be printed: %1").arg(m_lastError));
}

void JotwellWindow::onExit()
{
    const auto answer = QMessageBox::question(this, QStringLiteral("Warning"),
                                              QStringLiteral("Are you sure you want to exit ?"),
                                              QMessageBox::Yes | QMessageBox::No);
    // exit(0) makes the running event loop return 0 from exec().
    if (answer == QMessageBox::Yes)
        QApplication::exit(0);
}

} // namespace dv::jotwell

// Jotwell's window, driven through its menu items and slots (offscreen).
#include "FileBytes.h"
#include "apps/jotwell/JotwellWindow.h"
#include "AccessibilityWalk.h"

#include "platform/print/QtPrintSurface.h"
#include "platform/print/RecordingPrintSurface.h"
#include "tests/platform/print/PrintTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QDialog>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace dv::jotwell;

namespace {

// Looks the action up by object name anywhere under the window and fires it the way a menu click
// would. An ASSERT failure here returns only from this helper, so the calling test carries on.
void trigger(JotwellWindow &w, const char *item)
{
    QAction *action = w.findChild<QAction *>(QLatin1String(item));
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
}

// Sets the anchor at from and the cursor at to. Positions count characters in the document, and
// each line break between blocks counts as one. When from equals to, nothing is selected:
// select(w, 1, 1) leaves an empty selection after the first character.
void select(JotwellWindow &w, int from, int to)
{
    QTextCursor c = w.textBox()->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    w.textBox()->setTextCursor(c);
}

// Runs act on the modal dialog each tick while one is shown (the menu handler blocks in
// exec()); a file dialog still reading its folder may ignore the first accept. The caller
// keeps the returned timer for the one menu command and then drops it.
std::unique_ptr<QTimer> onModal(std::function<void(QWidget *)> act)
{
    // A 20 ms interval gives a file dialog several chances while it is still reading its folder.
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(20);
    // The timer keeps its own copy of act. Anything act captures by reference has to outlive the
    // timer, which is why callers reset the returned pointer before those locals go away.
    QObject::connect(timer.get(), &QTimer::timeout, [act] {
        // Between two dialogs, for example after the file dialog closes and before a message box
        // opens, there is no modal widget, so the tick does nothing.
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) return;
        act(modal);
        // An ASSERT in act() leaves only act(): close the dialog so that the test fails now
        // instead of hanging in exec() until CTest's time-out.
        if (::testing::Test::HasFatalFailure()) {
            // Rejecting makes exec() return, so the menu handler unwinds and the failure is
            // reported.
            if (auto *dialog = qobject_cast<QDialog *>(modal)) dialog->reject();
            else modal->close();
        }
    });
    // The timer only fires while an event loop runs. Here that is the nested loop in the dialog's
    // exec(), started by the menu command that follows.
    timer->start();
    return timer;
}

} // namespace

TEST(JotwellWindow, LooksAsNamed)
{
    JotwellWindow w;
    EXPECT_EQ(w.objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Jotwell"));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());          // fixed size
    EXPECT_EQ(w.size(), QSize(530, 314));                  // 7950 x 4710 twips
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);

    auto *text = w.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    ASSERT_EQ(text, w.textBox());
    EXPECT_EQ(text->accessibleName(), QStringLiteral("Text"));
    EXPECT_EQ(text->accessibleDescription(), QStringLiteral("Text1"));
    EXPECT_EQ(text->font().family(), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(text->font().pointSizeF(), 8.25);
    EXPECT_TRUE(text->font().bold());
    EXPECT_EQ(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    const QList<QAction *> menus = w.menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    // Each menu item is listed as "objectName:text", and "-" stands for a separator, so order,
    // names and mnemonics are all checked in one comparison.
    const struct { const char *menu; QStringList items; } expected[] = {
        {"&File", {"mnuNew:&New", "mnuOpen:&Open", "mnuSaveAs:&SaveAs", "mnuPrint:&Print", "-",
                   "mnuMinimize:&Minimize", "mnuExit:&Exit"}},
        {"&Edit", {"mnuCut:Cu&t", "mnuCopy:&Copy", "mnuPaste:&Paste"}},
    };
    for (int m = 0; m < 2; ++m) {
        EXPECT_EQ(menus[m]->text(), QLatin1String(expected[m].menu));
        QStringList items;
        // Builds the same "name:text" form from the live menu so that it can be compared with the
        // list above.
        for (QAction *a : menus[m]->menu()->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + QLatin1Char(':') + a->text());
        EXPECT_EQ(items, expected[m].items);
    }

    // Both the order of the filters and the preselected Text Files filter are checked. The open
    // dialog relies on that filter being preselected.
    EXPECT_EQ(w.fileDialog()->nameFilters(),
              (QStringList{QStringLiteral("All Files (*)"), QStringLiteral("Text Files (*.txt)")}));
    EXPECT_EQ(w.fileDialog()->selectedNameFilter(), QStringLiteral("Text Files (*.txt)"));
}

TEST(JotwellWindow, EveryControlIsNamedForPeopleAndEveryMenuItemHasALetter)
{
    JotwellWindow w;
    w.show();
    const QStringList problems = dvtest::AccessibilityProblems(&w);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    // SharedAltLetters is called a second time only to build the failure message.
    EXPECT_TRUE(dvtest::SharedAltLetters(&w).isEmpty()) << dvtest::SharedAltLetters(&w).join(u'\n').toStdString();
    QStringList menus;
    for (QAction *top : w.menuBar()->actions())
        if (top->menu()) menus << dvtest::MenuLetterProblems(top->menu());
    EXPECT_TRUE(menus.isEmpty()) << menus.join(u'\n').toStdString();
}

TEST(JotwellWindow, SavingAndReopeningAddsCrLfEachTime)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.txt"));
    JotwellWindow w;
    // The text has no final line break, so this save adds one CR LF after "world".
    w.setText(QStringLiteral("hello\nworld"));
    ASSERT_TRUE(w.saveAs(path)) << w.lastError().toStdString();
    EXPECT_EQ(dvtest::readAll(path), QByteArray("hello\r\nworld\r\n"));
    // Each round reopens a file that ends in CR LF. The text then ends in "\n", and the save adds
    // another CR LF after it. So rounds 2 and 3 each add one more "\r\n" to the bytes on disk.
    for (int round = 2; round <= 3; ++round) {
        // New empties the text box, so the text that follows really comes from the file.
        trigger(w, "mnuNew");
        EXPECT_TRUE(w.text().isEmpty());
        ASSERT_TRUE(w.openFile(path));
        ASSERT_TRUE(w.saveAs(path));
    }
    EXPECT_EQ(dvtest::readAll(path), QByteArray("hello\r\nworld\r\n\r\n\r\n"));
}

TEST(JotwellWindow, OpeningAMissingFileChangesNothing)
{
    QTemporaryDir dir;
    JotwellWindow w;
    w.setText(QStringLiteral("kept"));
    // A missing file counts as success: openFile returns true, and both the text and lastError
    // stay as they were.
    EXPECT_TRUE(w.openFile(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_EQ(w.text(), QStringLiteral("kept"));
    EXPECT_TRUE(w.lastError().isEmpty());
}

TEST(JotwellWindow, CutAndCopyWithoutSelectionLeaveAnEmptyClipboard)
{
    // Each item gets a fresh window so that the cut test cannot see the copy test's clipboard.
    for (const char *item : {"mnuCut", "mnuCopy"}) {
        SCOPED_TRACE(item);
        JotwellWindow w;
        w.setText(QStringLiteral("abc"));
        select(w, 1, 1);
        // The clipboard is seeded first, so the check below proves that Cut or Copy wrote an empty
        // text, rather than merely leaving the clipboard untouched.
        QApplication::clipboard()->setText(QStringLiteral("older text"));
        trigger(w, item);
        EXPECT_EQ(QApplication::clipboard()->text(), QString());
        EXPECT_EQ(w.text(), QStringLiteral("abc"));
    }
}

TEST(JotwellWindow, CutCopyAndPasteMoveTheSelection)
{
    JotwellWindow w;
    w.setText(QStringLiteral("one\ntwo\nthree"));
    select(w, 2, 9);                                     // "e\ntwo\nt", across lines
    trigger(w, "mnuCopy");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("e\ntwo\nt"));
    EXPECT_EQ(w.text(), QStringLiteral("one\ntwo\nthree"));

    // The selection from position 2 to 9 is still in place after Copy, so Cut removes the same
    // text: "on" + "hree" gives "onhree".
    trigger(w, "mnuCut");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("e\ntwo\nt"));
    EXPECT_EQ(w.text(), QStringLiteral("onhree"));

    select(w, 1, 3);                                     // "nh" is replaced
    // "o" + "e\ntwo\nt" + "ree" gives "oe\ntwo\ntree".
    trigger(w, "mnuPaste");
    EXPECT_EQ(w.text(), QStringLiteral("oe\ntwo\ntree"));
    // Paste leaves the clipboard as it was.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("e\ntwo\nt"));
}

TEST(JotwellWindow, ThreeCopiesPrintTheTextThreeTimesInOneJob)
{
    JotwellWindow w;
    w.setText(QStringLiteral("first line\nsecond line"));
    dv::print::RecordingPrintSurface surface;
    // The copy count is set on the surface, and printTo repeats the text itself within one job, as
    // the counts below show.
    surface.setCopies(3);
    ASSERT_TRUE(w.printTo(surface));
    const QStringList once{QStringLiteral("first line"), QStringLiteral("second line")};
    EXPECT_EQ(surface.printedTexts(), once + once + once);
    using Kind = dv::print::PrintOp::Kind;
    EXPECT_EQ(surface.count(Kind::JobStart), 1);
    EXPECT_EQ(surface.count(Kind::EndDoc), 1);
    // With no NewPage, each copy follows the previous one on the same page instead of starting a
    // new one.
    EXPECT_EQ(surface.count(Kind::NewPage), 0);
}

TEST(JotwellWindow, AFailedSaveKeepsTheOldFileAndTheText)
{
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old.txt"));
    // The old file ends in CR LF, so the final save below keeps that line end.
    dvtest::writeAll(old, "precious\r\n");
    JotwellWindow w;
    ASSERT_TRUE(w.openFile(old));
    w.setText(QStringLiteral("new text"));
    // A file cannot live under a regular file: this fails for root too.
    EXPECT_FALSE(w.saveAs(old + QStringLiteral("/copy.txt")));
    // The error names the target file, not only the reason.
    EXPECT_TRUE(w.lastError().contains(QStringLiteral("copy.txt"))) << w.lastError().toStdString();
    EXPECT_EQ(dvtest::readAll(old), QByteArray("precious\r\n"));
    EXPECT_EQ(w.text(), QStringLiteral("new text"));
    // A failed save leaves nothing behind that would stop the next save to a valid path.
    EXPECT_TRUE(w.saveAs(old));                          // and the next save works
    EXPECT_EQ(dvtest::readAll(old), QByteArray("new text\r\n"));
}

TEST(JotwellWindow, SaveAsMenuShowsWhyASaveFailed)
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("blocker.txt"));
    dvtest::writeAll(blocker, "stays\r\n");
    // The parent of this target is a regular file, so creating the target is bound to fail.
    const QString target = blocker + QStringLiteral("/note.txt");
    JotwellWindow w;
    w.show();
    w.setText(QStringLiteral("text"));
    QString shown;
    // One watcher handles both modals in turn. It fills in and accepts the file dialog, then
    // records the message box and clicks OK.
    auto watch = onModal([&](QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            // Types the path into the dialog's name field, as a user would.
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(target);
            // accept() is called through QDialog, where it is public. Virtual dispatch still runs
            // the file dialog's own accept.
            static_cast<QDialog *>(dialog)->accept();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            // Title and text are joined with "|" so that one string can check both.
            shown = box->windowTitle() + QLatin1Char('|') + box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    trigger(w, "mnuSaveAs");
    // Stops the watcher before the checks, so it cannot act on any later modal.
    watch.reset();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Jotwell|The file "))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("note.txt"))) << shown.toStdString();
    EXPECT_EQ(dvtest::readAll(blocker), QByteArray("stays\r\n"));
}

TEST(JotwellWindow, BytesThatAreNotUtf8SurviveOpenAndSave)
{
    QTemporaryDir dir;
    // Every byte value from 1 to 255 except CR and LF, so the latin1 case is not valid UTF-8 and
    // has no line breaks other than the CR LFs added below.
    QByteArray latin1;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            latin1.append(char(b));
    const struct { const char *name; QByteArray file; } cases[] = {
        {"latin1.txt", "caf\xE9 na\xEFve\xA0space\r\n" + latin1 + "\r\nend"},
        {"utf8-bom.txt", "\xEF\xBB\xBFna\xC3\xAFve\xC2\xA0space\ttab\n\xE2\x82\xAC\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = dir.filePath(QLatin1String(c.name));
        const QString out = in + QStringLiteral(".saved");
        dvtest::writeAll(in, c.file);
        JotwellWindow w;
        ASSERT_TRUE(w.openFile(in));
        ASSERT_TRUE(w.saveAs(out));
        // A file whose line ends are only LF gets "\n" appended. The others get CR LF: the latin1
        // case has two CR LFs and ends without one, so its last line gains "\r\n".
        const QByteArray lineEnd = c.file.endsWith("\n") && !c.file.endsWith("\r\n") ? "\n" : "\r\n";
        EXPECT_EQ(dvtest::readAll(out), c.file + lineEnd);
    }
}

TEST(JotwellWindow, FiftyMegabyteFileOpensAndSaves)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("big.txt"));
    QByteArray big;
    big.reserve(50 * 1024 * 1024 + 200);
    // Each line holds UTF-8 multi-byte characters, so the file decodes as UTF-8 rather than
    // Latin-1.
    const QByteArray line = "R\xC3\xA9sum\xC3\xA9 line with some ordinary words to fill the width of a page\r\n";
    // Whole lines are added until the file reaches at least 50 MiB, so it ends with CR LF.
    while (big.size() < 50 * 1024 * 1024)
        big += line;
    dvtest::writeAll(in, big);
    JotwellWindow w;
    ASSERT_TRUE(w.openFile(in));
    EXPECT_EQ(w.format().encoding, TextEncoding::Utf8);
    // The final CR LF leaves an empty last block, which is why one is added to the line count.
    EXPECT_EQ(w.textBox()->blockCount(), big.size() / line.size() + 1);
    const QString out = dir.filePath(QStringLiteral("big-saved.txt"));
    ASSERT_TRUE(w.saveAs(out)) << w.lastError().toStdString();
    const QByteArray saved = dvtest::readAll(out);
    // The save puts one more CR LF after that empty last block, adding 2 bytes.
    EXPECT_EQ(saved.size(), big.size() + 2);
    // A plain == comparison means a mismatch does not print two 50 MB values.
    EXPECT_TRUE(saved == big + "\r\n");
}

TEST(JotwellWindow, FileDialogFiltersAndRemembersTheLastName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chosen.txt"));
    dvtest::writeAll(path, "from the dialog\r\n");
    JotwellWindow w;
    w.show();

    bool openSeen = false;
    auto watch = onModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        openSeen = true;
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        // The Text Files filter is preselected when the open dialog appears.
        EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("Text Files (*.txt)"));
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path);                               // typed by the user
        static_cast<QDialog *>(dialog)->accept();         // as the Open button does
    });
    trigger(w, "mnuOpen");
    watch.reset();
    ASSERT_TRUE(openSeen);
    // The file's CR LF comes back as "\n" in the editor.
    EXPECT_EQ(w.text(), QStringLiteral("from the dialog\n"));
    EXPECT_EQ(w.lastFileName(), path);

    bool saveSeen = false;
    watch = onModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        saveSeen = true;
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // After the open, the save dialog proposes the file that was last opened.
        EXPECT_EQ(dialog->selectedFiles().value(0), path);   // proposes the last name
        dialog->reject();                                  // cancelling saves nothing
    });
    trigger(w, "mnuSaveAs");
    watch.reset();
    ASSERT_TRUE(saveSeen);
    // The cancelled save left the file's bytes untouched.
    EXPECT_EQ(dvtest::readAll(path), QByteArray("from the dialog\r\n"));
}

// Prints through the menu and the print dialog (copies set in the dialog); without a
// printer the output is a PDF in the Documents folder. Returns its page count.
int printThroughDialog(JotwellWindow &w, int copies, const QString &pdf)
{
    // Removing any earlier PDF means the page count comes only from this print.
    QFile::remove(pdf);
    bool seen = false;
    auto watch = onModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QPrintDialog *>(modal);
        // Any other modal is left alone. The watcher waits for the print dialog.
        if (!dialog)
            return;
        seen = true;
        // If no "copies" spin box is found, the dialog keeps its own copy count.
        auto *count = dialog->findChild<QSpinBox *>(QStringLiteral("copies"));
        if (count)
            count->setValue(copies);
        dialog->accept();
    });
    // The action is looked up without ASSERT, because ASSERT macros cannot be used in a function
    // that returns int.
    w.findChild<QAction *>(QStringLiteral("mnuPrint"))->trigger();
    watch.reset();
    EXPECT_TRUE(seen);
    return dv::testing::pdfPageCount(pdf);
}

TEST(JotwellWindow, PrintMenuPrintsEveryCopyIntoOnePdf)
{
    // Skipped when a real printer is configured, because then no PDF would be written to count.
    if (dv::print::QtPrintSurface::printerConfigured())
        GTEST_SKIP() << "a printer is configured here; this test only prints to PDF";
    QTemporaryDir home;
    // HOME and XDG_CONFIG_HOME are redirected into the temporary folder, so the Documents location
    // resolved below, and the PDF written there, stay inside it.
    dv::testing::EnvOverride h("HOME", home.path().toLocal8Bit());
    dv::testing::EnvOverride c("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());

    const QString file = home.filePath(QStringLiteral("letter.txt"));
    QStringList lines;
    for (int i = 1; i <= 100; ++i)
        lines << QStringLiteral("Line %1 of the letter").arg(i);
    // 100 lines joined with CR LF, with no line end after the last.
    dvtest::writeAll(file, lines.join(QStringLiteral("\r\n")).toUtf8());
    JotwellWindow w;
    w.show();
    ASSERT_TRUE(w.openFile(file));
    const QString pdf = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                        + QStringLiteral("/letter.pdf");
    // Each call prints through the dialog and returns the PDF's page count.
    const int once = printThroughDialog(w, 1, pdf);
    const int twice = printThroughDialog(w, 2, pdf);
    ASSERT_GE(once, 2);                  // 100 lines need more than one page
    // For example, if one copy takes 3 pages, two copies take 5 or 6: 5 when the second copy
    // starts on the first copy's last page.
    EXPECT_GE(twice, 2 * once - 1);      // the second copy follows without a forced break
    EXPECT_LE(twice, 2 * once);
}

TEST(JotwellWindow, ExitAsksFirstAndNoKeepsTheWindow)
{
    JotwellWindow w;
    w.show();
    w.setText(QStringLiteral("unsaved"));
    bool asked = false;
    // The only modal expected here is the confirmation box, so anything else fails the test.
    auto watch = onModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        asked = true;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Warning"));
        EXPECT_EQ(box->text(), QStringLiteral("Are you sure you want to exit ?"));
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        // Answering No must leave the window open and its text intact.
        box->button(QMessageBox::No)->click();
    });
    trigger(w, "mnuExit");
    EXPECT_TRUE(asked);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.text(), QStringLiteral("unsaved"));
}

TEST(JotwellWindow, MinimizeMinimizes)
{
    JotwellWindow w;
    w.show();
    trigger(w, "mnuMinimize");
    // Minimize sets the minimized flag in the window state.
    EXPECT_TRUE(w.windowState() & Qt::WindowMinimized);
}

TEST(JotwellWindow, MixedLineEndsSurviveEditsElsewhere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mixed.txt"));
    // Line ends by line: one CR LF, two CR, three CR LF, four LF, five CR LF. The file ends with a
    // line end, so there is an empty last block.
    dvtest::writeAll(path, "one\r\ntwo\rthree\r\nfour\nfive\r\n");
    JotwellWindow w;
    ASSERT_TRUE(w.openFile(path));
    EXPECT_TRUE(w.lastWarning().isEmpty()) << w.lastWarning().toStdString();
    // A new first line, typed as a user would, and a word added inside "three".
    QTextCursor c(w.textBox()->document());
    c.insertText(QStringLiteral("zero"));
    c.insertBlock();
    // After the insert, block 0 is "zero", so block 3 is "three".
    c = QTextCursor(w.textBox()->document()->findBlockByNumber(3));
    c.movePosition(QTextCursor::EndOfBlock);
    c.insertText(QStringLiteral(" and more"));
    // "five" loses its line end: the last two lines become one.
    c = QTextCursor(w.textBox()->document()->findBlockByNumber(5));
    c.movePosition(QTextCursor::EndOfBlock);
    c.deleteChar();
    ASSERT_EQ(w.text(), QStringLiteral("zero\none\ntwo\nthree and more\nfour\nfive"));
    ASSERT_TRUE(w.saveAs(path)) << w.lastError().toStdString();
    // The typed break takes the usual CR LF; every other line keeps its own.
    EXPECT_EQ(QString::fromLatin1(dvtest::readAll(path).toPercentEncoding()), QString::fromLatin1(QByteArray("zero\r\none\r\ntwo\rthree and more\r\nfour\nfive\r\n").toPercentEncoding()));

    // A file with one kind of line end stays with it.
    dvtest::writeAll(path, "a\nb\n");
    ASSERT_TRUE(w.openFile(path));
    QTextCursor end(w.textBox()->document());
    end.movePosition(QTextCursor::End);
    // "c" goes into the empty block after "b\n". Saving then writes LF for the new break as well,
    // because LF is the file's only line end.
    end.insertText(QStringLiteral("c"));
    ASSERT_TRUE(w.saveAs(path));
    EXPECT_EQ(dvtest::readAll(path), QByteArray("a\nb\nc\n"));
}

TEST(JotwellWindow, OpeningSaysWhatTheEditorCannotKeep)
{
    QTemporaryDir dir;
    // NUL and other control bytes are kept as they are.
    QByteArray binary("\x7F" "ELF\x02\x01\x01", 7);
    // 40 NULs, control bytes, a lone CR, a CR LF and an LF, then a tail. The tail's length is
    // explicit because the literal starts with NULs.
    binary += QByteArray(40, '\0') + "\x01\x02\r\x03\r\n\x04\n" + QByteArray("\0\0tail", 6);
    const QString bin = dir.filePath(QStringLiteral("program.bin"));
    dvtest::writeAll(bin, binary);
    JotwellWindow w;
    ASSERT_TRUE(w.openFile(bin));
    // NUL and control bytes produce no warning.
    EXPECT_TRUE(w.lastWarning().isEmpty()) << w.lastWarning().toStdString();
    ASSERT_TRUE(w.saveAs(bin + QStringLiteral(".saved")));
    // Compared as hex, so a failure shows each byte. The save adds one CR LF.
    EXPECT_EQ(dvtest::readAll(bin + QStringLiteral(".saved")).toHex(' '), (binary + "\r\n").toHex(' '));

    // Separators become line breaks in the editor: said on open, and true.
    for (const char *sep : {"\xE2\x80\xA9", "\xEF\xB7\x90", "\xEF\xB7\x91"}) {
        SCOPED_TRACE(QByteArray(sep).toHex().toStdString());
        const QString path = dir.filePath(QStringLiteral("sep.txt"));
        // Each file holds exactly one separator, which matches the count "1" in the warning.
        dvtest::writeAll(path, QByteArray("first") + sep + "second\r\n");
        ASSERT_TRUE(w.openFile(path));
        EXPECT_TRUE(w.lastWarning().contains(QStringLiteral("sep.txt"))) << w.lastWarning().toStdString();
        EXPECT_TRUE(w.lastWarning().contains(QStringLiteral("1 paragraph or frame separator")));
        // The separator turns into a line break, and the final CR LF decodes as "\n".
        EXPECT_EQ(w.text(), QStringLiteral("first\nsecond\n"));
    }
}

TEST(JotwellWindow, PipesDevicesAndHugeFilesAreRefusedWithAMessage)
{
    QTemporaryDir dir;
    JotwellWindow w;
    w.setText(QStringLiteral("kept"));
    // /dev/zero is refused before any read, so the endless device cannot block or fill memory.
    EXPECT_FALSE(w.openFile(QStringLiteral("/dev/zero")));
    EXPECT_TRUE(w.lastError().contains(QStringLiteral("/dev/zero is not a regular file"))) << w.lastError().toStdString();
    const QString big = dir.filePath(QStringLiteral("big.txt"));
    // 2 << 20 is 2 MiB against a limit of 1 << 20, 1 MiB, which the message shows as "2.0 MB" and
    // "1.0 MB".
    dvtest::writeAll(big, QByteArray(2 << 20, 'x'));
    w.setFileSizeLimit(1 << 20);
    EXPECT_FALSE(w.openFile(big));
    EXPECT_EQ(w.lastError(), QStringLiteral("The file %1 is too large to edit: 2.0 MB, with memory for at most 1.0 MB.")
                                 .arg(big));
    // Neither refused open touched the text.
    EXPECT_EQ(w.text(), QStringLiteral("kept"));
    // The default limit comes from the memory available: well above 50 MB here.
    EXPECT_GT(JotwellWindow().fileSizeLimit(), qint64(50) << 20);

    // Through the menu the message is shown.
    w.show();
    QString shown;
    // The file dialog is given the oversized file, and the message box that follows is recorded
    // and closed.
    auto watch = onModal([&](QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(big);
            static_cast<QDialog *>(dialog)->accept();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    trigger(w, "mnuOpen");
    watch.reset();
    EXPECT_TRUE(shown.contains(QStringLiteral("is too large to edit"))) << shown.toStdString();
}

// The text parser and file renamer windows, driven through their controls (offscreen).
#include "main/service/Messages.h"
#include "main/store/ErrorReport.h"
#include "main/tools/ui/frmFileReNamer.h"
#include "main/tools/ui/frmTextParserTool.h"
#include "platform/widgets/AccessibleNames.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace dv;
using namespace dv::tools;

namespace {

// Captures the standard error box and plain messages instead of showing them.
struct CapturedMessages : UserMessages {
    // Installs itself as the message handler and keeps the one it replaced, which the destructor
    // puts back. Objects must therefore be destroyed in the reverse order of their creation.
    CapturedMessages() : previous(setUserMessages(this)) {}
    ~CapturedMessages() override { setUserMessages(previous); }
    // Stores the formatted standard error text, so a test can check its "Error No:" prefix.
    void standardError(long n, const QString &d) override { errors << StandardErrorText(n, d); }
    void message(const QString &text) override { messages << text; }
    // Records the question and always answers no.
    bool askYesNo(const QString &text) override { messages << text; return false; }
    QStringList errors, messages;
    UserMessages *previous;
};

// Fails early when the button is disabled; otherwise the click would be silently ignored. The
// ASSERT returns only from this helper, not from the test.
void click(QPushButton *b)
{
    ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// The file is written with the given bytes and closed when f goes out of scope.
void writeFile(const QString &path, const QByteArray &content = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Keeps the renamer's directory in memory, standing in for the settings row.
struct RememberedInMemory : DirectoryMemory {
    QString recall() override { return stored; }
    void remember(const QString &directory) override { stored = directory; ++writes; }
    QString stored;
    int writes = 0;
};

} // namespace

TEST(TextParserWindow, CarriesItsNamesAndStartsWithOneEntry)
{
    // The accessible names and descriptions checked below depend on this call running before the
    // window is built.
    dv::widgets::InstallAccessibleNames();   // as the program does at its start
    frmTextParserTool w;
    EXPECT_EQ(w.windowTitle(), "Strip");
    for (const char *name : {"cmdSearchAndReplace", "cboSearch", "txtReplace", "cmdStripFromHereToLeft",
                             "txtStripFromHereToLeft", "cmdStripLeftOf", "txtStripAllLeftOf", "cmdStripFromHereToRight",
                             "txtStripFromHereToRight", "cmdStripRightOf", "txtStripAllRightOf", "cmdAddToLeft",
                             "txtAddToLeft", "cmdAddToRight", "txtAddToRight", "cmdExtract", "txtExtractFrom",
                             "txtExtractTo", "cmdDouble", "cmdLineCounter", "txtLineCounterFrom",
                             "txtLineCounterIncrement", "cmdInsertAfter", "cboInsert", "txtAfter", "cmdTrim",
                             "cmdFlipSidesOfEqualSign", "lblX", "cmdUndo", "cmdRedo", "lblIndexPerUndos", "txtIn"})
        EXPECT_NE(w.findChild<QWidget *>(name), nullptr) << name;
    EXPECT_EQ(w.txtIn->accessibleName(), "Work text");
    EXPECT_EQ(w.txtIn->accessibleDescription(), "txtIn");
    EXPECT_EQ(w.lblIndexPerUndos->text(), "1 / 1");
    EXPECT_FALSE(w.cmdUndo->isEnabled());
    EXPECT_FALSE(w.cmdRedo->isEnabled());
    EXPECT_EQ(w.cboSearch->itemText(0), "vbCrLf");
    EXPECT_EQ(w.cboInsert->itemText(1), "vbTab");
    // A screen reader hears the combo boxes by their captions, and their text as their value;
    // the object name is the description.
    for (QComboBox *box : {w.cboSearch, w.cboInsert}) {
        box->setCurrentIndex(0);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), box == w.cboSearch ? "Search For" : "Insert");
        EXPECT_EQ(a->text(QAccessible::Description), box->objectName());
        EXPECT_EQ(a->text(QAccessible::Value), "vbCrLf");
        EXPECT_EQ(a->role(), QAccessible::ComboBox);
    }
    EXPECT_EQ(w.txtLineCounterFrom->text(), "1");
    EXPECT_EQ(w.txtLineCounterIncrement->alignment() & Qt::AlignRight, Qt::AlignRight);
    // The editor shows LF where the parser's first entry holds CR LF.
    EXPECT_EQ(w.txtIn->toPlainText(), "\n");
}

TEST(TextParserWindow, OperationsUndoAndRedoThroughTheButtons)
{
    frmTextParserTool w;
    // The editor text uses LF and has no final break. The result shows it read as two lines,
    // flipped, with a break after each.
    w.txtIn->setPlainText("txtName.Text = \"\" & X\n    a = b");
    click(w.cmdFlipSidesOfEqualSign);
    EXPECT_EQ(w.txtIn->toPlainText(), "X = txtName.Text\n     b = a\n");
    EXPECT_EQ(w.lblIndexPerUndos->text(), "2 / 2");

    w.txtAddToLeft->setText("' ");
    click(w.cmdAddToLeft);
    EXPECT_EQ(w.txtIn->toPlainText(), "' X = txtName.Text\n'      b = a\n");
    // After AddToLeft, lblX equals the size of entry 2 plus one.
    EXPECT_EQ(w.lblX->text(), QString::number(w.parser().entry(2).size() + 1));

    click(w.cmdUndo);
    EXPECT_EQ(w.txtIn->toPlainText(), "X = txtName.Text\n     b = a\n");
    // Undo goes from 3 / 3 to 2 / 3 without dropping the entry it left.
    EXPECT_EQ(w.lblIndexPerUndos->text(), "2 / 3");
    click(w.cmdRedo);
    EXPECT_EQ(w.txtIn->toPlainText(), "' X = txtName.Text\n'      b = a\n");
    EXPECT_FALSE(w.cmdRedo->isEnabled());

    w.cboInsert->setEditText("vbCrLf");
    w.txtAfter->setText("=");
    click(w.cmdInsertAfter);
    EXPECT_EQ(w.txtIn->toPlainText(), "' X =\n txtName.Text\n'      b =\n a\n");
    w.cboSearch->setEditText("vbCrLf");
    w.txtReplace->setText("");
    click(w.cmdSearchAndReplace);
    // Replacing vbCrLf with nothing joins all lines, and a single break is added at the end again.
    EXPECT_EQ(w.txtIn->toPlainText(), "' X = txtName.Text'      b = a\n");

    click(w.cmdClear);
    EXPECT_EQ(w.txtIn->toPlainText(), "\n");
    // Flip, add, insert, replace and clear each added an entry to the first one, while undo and
    // redo added none, giving 6 / 6.
    EXPECT_EQ(w.lblIndexPerUndos->text(), "6 / 6");
}

TEST(TextParserWindow, PasteReplacesTheTextWithoutANewEntryAndCopyTakesIt)
{
    frmTextParserTool w;
    // The clipboard text uses CR LF and has no final break. After pasting, the editor shows LF
    // lines ended with a break, and no entry is added.
    QApplication::clipboard()->setText("one\r\ntwo");
    click(w.cmdPaste);
    EXPECT_EQ(w.txtIn->toPlainText(), "one\ntwo\n");
    EXPECT_EQ(w.lblIndexPerUndos->text(), "1 / 1");
    click(w.cmdLineCounter);
    EXPECT_EQ(w.txtIn->toPlainText(), "1: one\n2: two\n");
    // After counting two lines, lblX shows 2, the last number written.
    EXPECT_EQ(w.lblX->text(), "2");
    click(w.cmdCopy);
    EXPECT_EQ(QApplication::clipboard()->text(), "1: one\n2: two\n");
}

TEST(TextParserWindow, ABadLineOrNumberShowsAnErrorAndKeepsTheText)
{
    // Created before the window, so it is destroyed after the window and catches every message the
    // window raises.
    CapturedMessages captured;
    frmTextParserTool w;
    w.txtIn->setPlainText("a = b\nno equal sign\n");
    click(w.cmdFlipSidesOfEqualSign);
    ASSERT_EQ(captured.errors.size(), 1);
    EXPECT_TRUE(captured.errors[0].startsWith("Error No: 5 Line 2")) << captured.errors[0].toStdString();
    EXPECT_EQ(w.txtIn->toPlainText(), "a = b\nno equal sign\n");
    EXPECT_EQ(w.lblIndexPerUndos->text(), "1 / 1");

    // A non-numeric increment is reported as a second error, and the text stays unchanged.
    w.txtLineCounterIncrement->setText("two");
    click(w.cmdLineCounter);
    EXPECT_EQ(captured.errors.size(), 2);
    EXPECT_EQ(w.txtIn->toPlainText(), "a = b\nno equal sign\n");
}

class RenamerWindow : public ::testing::Test {
protected:
    // Each file's content is its own name, so reading a file back shows which original survived a
    // rename. The directory memory starts at the temporary folder.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char *f : {"img_0001.jpg", "img_0002.jpg", "report.txt", "Holiday_0002.jpg"})
            writeFile(dir.filePath(f), f);
        ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
        memory.stored = dir.path();
    }
    // Returns the file list's item texts in display order.
    QStringList files(frmFileReNamer &w)
    {
        QStringList out;
        for (int i = 0; i < w.File1->count(); ++i)
            out << w.File1->item(i)->text();
        return out;
    }
    // Clears the selection, then selects the items whose text matches a name exactly.
    void select(frmFileReNamer &w, const QStringList &names)
    {
        w.File1->clearSelection();
        for (int i = 0; i < w.File1->count(); ++i)
            if (names.contains(w.File1->item(i)->text()))
                w.File1->item(i)->setSelected(true);
    }
    QTemporaryDir dir;
    RememberedInMemory memory;
};

TEST_F(RenamerWindow, OpensInTheRememberedDirectoryAndStoresItOnClose)
{
    {
        frmFileReNamer w(memory);
        w.Form_Load();
        EXPECT_EQ(w.windowTitle(), "File ReNamer");
        EXPECT_EQ(w.size(), QSize(1024, 768));
        EXPECT_EQ(w.directory(), QDir(dir.path()).absolutePath());
        EXPECT_EQ(files(w), QStringList({"Holiday_0002.jpg", "img_0001.jpg", "img_0002.jpg", "report.txt"}));
        // The directory entry is trimmed before comparing, so surrounding blanks in its text do
        // not matter.
        EXPECT_EQ(w.Dir1->item(w.Dir1->count() - 1)->text().trimmed(), "sub");
        ASSERT_TRUE(w.setDirectory(dir.filePath("sub")));
        w.show();
        w.close();
    }
    EXPECT_EQ(memory.stored, dir.filePath("sub"));
    frmFileReNamer again(memory);
    again.Form_Load();
    EXPECT_EQ(again.directory(), dir.filePath("sub"));

    // A stored folder that no longer exists makes the window open the home folder instead.
    memory.stored = dir.filePath("gone");   // a vanished folder: the home folder instead
    frmFileReNamer third(memory);
    third.Form_Load();
    EXPECT_EQ(third.directory(), QDir::homePath());
}

TEST_F(RenamerWindow, ClickingAFileFillsAnEmptySearchOnly)
{
    frmFileReNamer w(memory);
    w.Form_Load();
    // File1 is shown so that visualItemRect gives a usable point for the click.
    auto clickFile = [&](const char *name) {
        QListWidgetItem *item = w.File1->findItems(name, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr);
        w.File1->show();
        QTest::mouseClick(w.File1->viewport(), Qt::LeftButton, {}, w.File1->visualItemRect(item).center());
    };
    w.show();
    clickFile("report.txt");
    EXPECT_EQ(w.txtSearch->text(), "report.txt");
    clickFile("img_0001.jpg");
    // Once the search field holds text, clicking another file leaves it unchanged.
    EXPECT_EQ(w.txtSearch->text(), "report.txt");
}

TEST_F(RenamerWindow, RenamesTheSelectionAndReportsEachRefusal)
{
    CapturedMessages captured;
    frmFileReNamer w(memory);
    w.Form_Load();
    // The search "IMG_" matches "img_" ignoring case. img_0002.jpg cannot become Holiday_0002.jpg,
    // which already exists, so one message is raised, and the existing file still holds its own
    // name as content.
    select(w, {"img_0001.jpg", "img_0002.jpg"});
    w.txtSearch->setText("IMG_");
    w.txtReplace->setText("Holiday_");
    click(w.cmdSearchAndReplace);
    EXPECT_EQ(files(w), QStringList({"Holiday_0001.jpg", "Holiday_0002.jpg", "img_0002.jpg", "report.txt"}));
    ASSERT_EQ(captured.messages.size(), 1);
    EXPECT_TRUE(captured.messages[0].contains("\"img_0002.jpg\" was not renamed to \"Holiday_0002.jpg\""))
        << captured.messages[0].toStdString();
    QFile kept(dir.filePath("Holiday_0002.jpg"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "Holiday_0002.jpg");
}

TEST_F(RenamerWindow, WritesTheFileListAndOpensItInTheTextEditor)
{
    QTemporaryDir bin;
    const QString log = bin.filePath("opened.log");
    QFile script(bin.filePath("xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(log).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ":" + oldPath);

    frmFileReNamer w(memory);
    w.Form_Load();
    click(w.cmdGetFileList);
    qputenv("PATH", oldPath);
    QFile list(dir.filePath("filelist.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // Each file name ends with CR LF, and one more CR LF follows the last name.
    EXPECT_EQ(list.readAll(), "Holiday_0002.jpg\r\nimg_0001.jpg\r\nimg_0002.jpg\r\nreport.txt\r\n\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(log); }, 10000));
    QFile opened(log);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(opened.readAll(), dir.filePath("filelist.txt").toUtf8() + "\n");

    // An empty directory still gets a list: a single line break.
    ASSERT_TRUE(w.setDirectory(dir.filePath("sub")));
    // The old log is removed, so the next wait sees only a new launch.
    QFile::remove(log);
    qputenv("PATH", bin.path().toUtf8() + ":" + oldPath);
    click(w.cmdGetFileList);
    qputenv("PATH", oldPath);
    QFile empty(dir.filePath("sub/filelist.txt"));
    ASSERT_TRUE(empty.open(QIODevice::ReadOnly));
    EXPECT_EQ(empty.readAll(), "\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(log); }, 10000));
}

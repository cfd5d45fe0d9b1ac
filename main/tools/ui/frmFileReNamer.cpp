/*
 * Runs the File ReNamer dialog. A drive box, a folder list and a file list all follow one current
 * directory in m_directory. Every change of directory goes through setDirectory, which refills all
 * three. Search And Replace renames the selected files with RenameFiles and reports any refusals.
 * The other button writes all listed names to a list file and opens it with the desktop's handler.
 * The DirectoryMemory recalls the last folder in Form_Load and is given the current one in done,
 * so each closing stores where the dialog was.
 */
#include "main/tools/ui/frmFileReNamer.h"

#include "platform/widgets/AccessibleNames.h"
#include "main/service/ErrorTrap.h"
#include "main/service/Messages.h"
#include "main/store/Module1.h"
#include "main/tools/RenamerDirectoryMemory.h"
#include "main/tools/ui/ToolWidgets.h"
#include "platform/shell/Shell.h"
#include "platform/widgets/CenterForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>

namespace dv::tools {

namespace {

// Holds each folder item's full path, because the shown text is only an indented name.
constexpr int kPathRole = Qt::UserRole + 1;

QListWidget *listBox(QWidget *parent, const char *name, const QString &description)
{
    auto *l = new QListWidget(parent);
    dv::widgets::NameForPeople(l, QLatin1String(name), description);
    return l;
}

// The root of the volume holding path, or "/" when Qt cannot tell.
QString mountPointOf(const QString &path)
{
    const QStorageInfo info(path);
    return info.isValid() ? info.rootPath() : QStringLiteral("/");
}

} // namespace

frmFileReNamer::frmFileReNamer(DirectoryMemory &memory, QWidget *parent) : QDialog(parent), m_memory(memory)
{
    setObjectName(QStringLiteral("frmFileReNamer"));
    setWindowTitle(QStringLiteral("File ReNamer"));
    setModal(true);

    Drive1 = new QComboBox(this);
    dv::widgets::NameForPeople(Drive1, QStringLiteral("Drive1"), QStringLiteral("Drive"));
    Dir1 = listBox(this, "Dir1", QStringLiteral("Folders"));
    File1 = listBox(this, "File1", QStringLiteral("Files"));
    File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lblPath = new QLabel(this);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    lblPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    txtSearch = lineBox(this, "txtSearch", QStringLiteral("Text to search for in the file names"));
    txtReplace = lineBox(this, "txtReplace", QStringLiteral("Replacement text"));
    cmdSearchAndReplace = button(this, "cmdSearchAndReplace", QStringLiteral("Search And Replace"));
    cmdGetFileList = button(this, "cmdGetFileList", QStringLiteral("Open Jotwell with File List"));

    auto *left = new QVBoxLayout;
    left->addWidget(Drive1);
    left->addWidget(Dir1, 1);
    auto *fields = new QGridLayout;
    fields->addWidget(captionFor(this, QStringLiteral("Search For"), txtSearch), 0, 0);
    fields->addWidget(txtSearch, 0, 1);
    fields->addWidget(captionFor(this, QStringLiteral("Replace With"), txtReplace), 1, 0);
    fields->addWidget(txtReplace, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdSearchAndReplace);
    buttons->addWidget(cmdGetFileList);
    buttons->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(File1, 1);
    right->addLayout(fields);
    right->addLayout(buttons);
    auto *lists = new QHBoxLayout;
    lists->addLayout(left, 2);
    lists->addLayout(right, 3);
    auto *v = new QVBoxLayout(this);
    v->addWidget(lblPath);
    v->addLayout(lists, 1);

    // Each drive item's data is its root path.
    connect(Drive1, &QComboBox::activated, this, [this](int index) {
        if (!setDirectory(Drive1->itemData(index).toString()))
            fillDrives();   // a volume that went away: show where we still are
    });
    // itemActivated fires on a double-click or Enter, so a single click only selects a folder.
    connect(Dir1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { setDirectory(item->data(kPathRole).toString()); });
    connect(File1, &QListWidget::itemClicked, this, &frmFileReNamer::File1_Click);
    connect(cmdSearchAndReplace, &QPushButton::clicked, this, &frmFileReNamer::cmdSearchAndReplace_Click);
    connect(cmdGetFileList, &QPushButton::clicked, this, &frmFileReNamer::cmdGetFileList_Click);
    connect(txtSearch, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
}

void frmFileReNamer::showModal(QWidget *parent)
{
    // The memory lives on this stack frame for the whole modal run, and Form_Load has to run
    // before exec.
    SetupDirectoryMemory memory;
    frmFileReNamer form(memory, parent);
    form.Form_Load();
    form.exec();
}

void frmFileReNamer::Form_Load()
{
    resize(1024, 768);
    widgets::CenterForm(this);
    QString remembered;
    {
        WaitCursor wait;
        RunTrapped([&] { remembered = m_memory.recall(); });
    }
    // A remembered folder that has gone leaves the lists where they were (the home folder at first).
    const QString start = StartingDirectory(remembered, QString());
    if (!start.isEmpty())
        setDirectory(start);
    else if (m_directory.isEmpty())
        setDirectory(QDir::homePath());
}

bool frmFileReNamer::setDirectory(const QString &path)
{
    // An empty path or a non-folder returns false with the lists untouched, which lets the Drive1
    // handler refill the drive box.
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    m_directory = QDir(path).absolutePath();
    lblPath->setText(QDir::toNativeSeparators(m_directory));
    fillDrives();
    fillDirectories();
    fillFiles();
    return true;
}

void frmFileReNamer::fillDrives()
{
    const QString current = mountPointOf(m_directory.isEmpty() ? QDir::rootPath() : m_directory);
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            roots << volume.rootPath();
    // The current volume is added even when it is not listed as ready, so the box can still select
    // it.
    if (!roots.contains(current))
        roots << current;
    // Sorted before duplicates are removed; indexOf then finds the one entry of the current root.
    roots.sort();
    roots.removeDuplicates();
    // Signals are blocked while the box is refilled, so no connected slot sees the in-between
    // indexes.
    const QSignalBlocker block(Drive1);
    Drive1->clear();
    for (const QString &root : roots)
        Drive1->addItem(root, root);
    Drive1->setCurrentIndex(roots.indexOf(current));
}

void frmFileReNamer::fillDirectories()
{
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    Dir1->clear();
    // The folders from the root down to the current one, then the current one's sub-folders.
    QStringList chain;
    // Example: for /home/a/b the chain becomes "/", "/home", "/home/a", "/home/a/b". The loop
    // stops at the root or when cdUp fails.
    for (QDir d(m_directory);; ) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    int depth = 0;
    for (const QString &folder : chain) {
        const QString name = QDir(folder).isRoot() ? folder : QFileInfo(folder).fileName();
        // Indented two spaces per level: "/" has none and "home" has two. Sub-folders are indented
        // one level deeper than the current folder.
        auto *item = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + name, Dir1);
        item->setData(kPathRole, folder);
        ++depth;
    }
    // The current folder, the last of the chain, is the selected row.
    Dir1->setCurrentRow(Dir1->count() - 1);
    const QDir current(m_directory);
    // Sub-folders are listed by name, ignoring case.
    for (const QString &sub : current.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto *item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + sub, Dir1);
        item->setData(kPathRole, current.filePath(sub));
    }
}

void frmFileReNamer::fillFiles()
{
    File1->clear();
    File1->addItems(ListFiles(m_directory));
}

void frmFileReNamer::File1_Click(QListWidgetItem *item)
{
    // A click fills the search box only when it is empty, so typed text is kept.
    if (item && txtSearch->text().isEmpty())
        txtSearch->setText(item->text());
}

void frmFileReNamer::cmdSearchAndReplace_Click()
{
    QStringList selected;
    // Selected names are collected in list order, not in the order they were picked.
    for (int row = 0; row < File1->count(); ++row)
        if (File1->item(row)->isSelected())
            selected << File1->item(row)->text();
    if (txtSearch->text().isEmpty() || selected.isEmpty()) {
        MsgBox(QStringLiteral("Select the files to rename and type the text to search for in their names."));
        return;
    }
    RenameReport report;
    {
        WaitCursor wait;
        report = RenameFiles(m_directory, selected, txtSearch->text(), txtReplace->text());
        // The file list is refreshed even when some renames were refused.
        fillFiles();
    }
    // Example: 1 refused and 4 renamed gives "1 of 5 renames were refused".
    if (!report.refused.isEmpty())
        MsgBox(QStringLiteral("%1 of %2 renames were refused:\n\n%3")
                   .arg(report.refused.size())
                   .arg(report.refused.size() + report.renamed.size())
                   .arg(report.refusalText()));
}

void frmFileReNamer::cmdGetFileList_Click()
{
    QStringList names;
    for (int row = 0; row < File1->count(); ++row)
        names << File1->item(row)->text();
    const QString path = FileListPath(m_directory);
    if (!SendDataToFile(FileListText(names), path))
        return;
    // Refreshed so that the new list file appears if it was written into this folder.
    fillFiles();
    if (!shell::openDocument(path))
        MsgBox(QStringLiteral("The file list was written to %1, but no text editor could be started for it.")
                   .arg(QDir::toNativeSeparators(path)));
}

void frmFileReNamer::done(int result)
{
    // A folder is remembered only once one is set, and a failure to store it does not stop the
    // dialog from closing.
    if (!m_directory.isEmpty())
        RunTrapped([&] { m_memory.remember(m_directory); });
    QDialog::done(result);
}

} // namespace dv::tools

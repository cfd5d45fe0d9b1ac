#include "main/codegen/ui/frmSetVBProjectDir.h"

#include "main/codegen/ui/FormFieldWindows.h"
#include "main/codegen/GenVBAppRules.h"
#include "main/store/ErrorReport.h"
#include "platform/widgets/CenterForm.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace dv::codegen::ui {

namespace {
constexpr int kPathRole = Qt::UserRole;
const QString kIndent = QStringLiteral("    ");
} // namespace

frmSetVBProjectDir::frmSetVBProjectDir(const QString &storedDirectory, AskText askText, Message message,
                                       QWidget *parent)
    : QDialog(parent), m_askText(std::move(askText)), m_message(std::move(message))
{
    setObjectName(QStringLiteral("frmSetVBProjectDir"));
    setWindowTitle(kSetVBProjectDirCaption);
    setModal(true);

    auto *heading = new QLabel(QStringLiteral("Save Generated VB Files in Directory:"), this);
    heading->setObjectName(QStringLiteral("lblSaveIn"));
    m_current = new QLabel(this);
    m_current->setObjectName(QStringLiteral("lblDirectory"));
    m_current->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *explanation = new QLabel(
        QStringLiteral("This is a working directory: the generator writes the project's files here and may delete "
                       "the files it finds here before it writes new ones."),
        this);
    explanation->setObjectName(QStringLiteral("lblExplanation"));
    explanation->setWordWrap(true);
    auto *warning = new QLabel(kDirectoryWarning, this);
    warning->setObjectName(QStringLiteral("lblWarning"));
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: red;"));

    m_drives = new QComboBox(this);
    NameControl(m_drives, QStringLiteral("Drive1"), QStringLiteral("Drives"));
    m_dirs = new QListWidget(this);
    NameControl(m_dirs, QStringLiteral("Dir1"), QStringLiteral("Directories"));
    auto *newFolderButton = new QPushButton(QStringLiteral("&New Folder >>"), this);
    newFolderButton->setObjectName(QStringLiteral("cmdNewFolder"));
    newFolderButton->setAutoDefault(false);
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto *cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    cancelButton->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(newFolderButton);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancelButton);
    auto *top = new QVBoxLayout(this);
    top->addWidget(heading);
    top->addWidget(m_current);
    top->addWidget(m_drives);
    top->addWidget(m_dirs, 1);
    top->addWidget(explanation);
    top->addWidget(warning);
    top->addLayout(buttons);

    connect(m_drives, &QComboBox::activated, this, [this](int i) { setDirectory(m_drives->itemData(i).toString()); });
    connect(m_dirs, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { enterItem(m_dirs->row(item)); });
    connect(m_dirs, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        m_directory = m_dirs->item(row)->data(kPathRole).toString();
        m_current->setText(QDir::toNativeSeparators(m_directory));
    });
    connect(newFolderButton, &QPushButton::clicked, this, [this] { newFolder(); });
    connect(ok, &QPushButton::clicked, this, &frmSetVBProjectDir::accept);
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        reject();
    });

    fillDrives();
    if (storedDirectory.isEmpty() || !setDirectory(storedDirectory)) setDirectory(QDir::homePath());
    resize(520, 460);
    widgets::CenterForm(this);
}

void frmSetVBProjectDir::fillDrives()
{
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath())) roots << volume.rootPath();
    roots.sort();
    for (const QString &root : roots) m_drives->addItem(root, root);
}

QString frmSetVBProjectDir::drive() const
{
    return m_directory.isEmpty() ? QString() : QStorageInfo(m_directory).rootPath();
}

bool frmSetVBProjectDir::setDirectory(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir()) return false;
    m_directory = QDir::cleanPath(info.absoluteFilePath());
    m_current->setText(QDir::toNativeSeparators(m_directory));
    const int driveIndex = m_drives->findData(drive());
    if (driveIndex >= 0) m_drives->setCurrentIndex(driveIndex);
    fillDirectories();
    return true;
}

// The path from the root down to the directory, one level deeper each, then its sub-folders.
void frmSetVBProjectDir::fillDirectories()
{
    m_dirs->blockSignals(true);
    m_dirs->clear();
    QStringList chain;
    for (QDir d(m_directory);; ) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp()) break;
    }
    int level = 0;
    for (const QString &path : chain) {
        const QString name = level == 0 ? path : QFileInfo(path).fileName();
        auto *item = new QListWidgetItem(kIndent.repeated(level++) + name, m_dirs);
        item->setData(kPathRole, path);
    }
    const int currentRow = m_dirs->count() - 1;
    const QDir dir(m_directory);
    for (const QString &child : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto *item = new QListWidgetItem(kIndent.repeated(level) + child, m_dirs);
        item->setData(kPathRole, dir.filePath(child));
    }
    m_dirs->setCurrentRow(currentRow);
    m_dirs->blockSignals(false);
}

void frmSetVBProjectDir::enterItem(int row)
{
    if (row >= 0) setDirectory(m_dirs->item(row)->data(kPathRole).toString());
}

bool frmSetVBProjectDir::newFolder()
{
    const std::optional<QString> typed = m_askText(this, kNewFolderPrompt);
    if (!typed) return false;
    const FolderNameCheck check = CheckNewFolderName(*typed);
    if (!check.refusal.isEmpty()) {
        m_message(this, check.refusal);
        return false;
    }
    // Under the directory shown as chosen.
    QDir dir(m_directory);
    if (!dir.exists(check.name) && !dir.mkdir(check.name)) {
        m_message(this, QStringLiteral("Could not create the folder ") + dir.filePath(check.name));
        return false;
    }
    return setDirectory(dir.filePath(check.name));
}

void frmSetVBProjectDir::accept()
{
    try {
        StoreVbProjectDirectory(m_directory, drive());
    } catch (const db::Error &e) {
        m_message(this, StandardErrorText(e.number(), e.description()));
        return;
    }
    QDialog::accept();
}

} // namespace dv::codegen::ui

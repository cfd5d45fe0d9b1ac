// The file renamer window: pick a directory, rename the selected files by search and replace,
// or write the directory's file list and open it in the desktop's text editor.
#pragma once

#include "main/tools/FileRenamer.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace dv::tools {

class frmFileReNamer : public QDialog {
    Q_OBJECT
public:
    // `memory` keeps the directory between runs and must outlive the window.
    explicit frmFileReNamer(DirectoryMemory &memory, QWidget *parent = nullptr);

    // Shows the window modally with the directory kept in the store, as the Tools menu opens it.
    static void showModal(QWidget *parent);

    // Sizes and centres the window and moves to the remembered directory (the home folder
    // when none is remembered or it has gone).
    void Form_Load();

    QString directory() const { return m_directory; }
    // Moves the three lists to `path`; false (nothing changed) when it is not a directory.
    bool setDirectory(const QString &path);

    QComboBox *Drive1 = nullptr;
    QListWidget *Dir1 = nullptr, *File1 = nullptr;
    QLineEdit *txtSearch = nullptr, *txtReplace = nullptr;
    QPushButton *cmdSearchAndReplace = nullptr, *cmdGetFileList = nullptr;
    QLabel *lblPath = nullptr;

protected:
    void done(int result) override;

private:
    void fillDrives();
    void fillDirectories();
    void fillFiles();
    void File1_Click(QListWidgetItem *item);
    void cmdSearchAndReplace_Click();
    void cmdGetFileList_Click();

    DirectoryMemory &m_memory;
    QString m_directory;
};

} // namespace dv::tools

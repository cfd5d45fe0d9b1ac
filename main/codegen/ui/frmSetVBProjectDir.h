// The project directory dialog: a drive list (the mounted volumes), a directory list, New
// Folder, and OK, which stores the directory and its drive in the Setup row.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace dv::codegen::ui {

class frmSetVBProjectDir : public QDialog {
    Q_OBJECT
public:
    using AskText = std::function<std::optional<QString>(QWidget *parent, const QString &prompt)>;
    using Message = std::function<void(QWidget *parent, const QString &text)>;

    // Opens on the stored drive and directory; one that no longer exists is ignored (the home
    // directory is shown then).
    frmSetVBProjectDir(const QString &storedDirectory, AskText askText, Message message, QWidget *parent = nullptr);

    const QString &directory() const { return m_directory; }
    // The drive (mount point) holding the directory.
    QString drive() const;
    // Shows a directory (the list of its path and sub-folders). False when it is not one.
    bool setDirectory(const QString &path);
    // "&New Folder >>": asks for a name and creates it under the current directory. True when created.
    bool newFolder();
    // "&OK": stores the directory and drive; stays open when the store refuses.
    void accept() override;
    // True after "&Cancel" (the generator's cancel flag).
    bool cancelled() const { return m_cancelled; }

private:
    void fillDrives();
    void fillDirectories();
    void enterItem(int row);

    AskText m_askText;
    Message m_message;
    QString m_directory;
    bool m_cancelled = false;
    QComboBox *m_drives = nullptr;
    QListWidget *m_dirs = nullptr;
    QLabel *m_current = nullptr;
};

} // namespace dv::codegen::ui

// frmDatabases lists the registered database files; frmEditDatabases adds or edits one,
// choosing the file with a picker that refuses the program's own store.
#pragma once

#include "main/sources/RegisteredDatabases.h"

#include <QDialog>
#include <QFileDialog>

class QLineEdit;
class QPushButton;

namespace dv::widgets { class FlexGrid; }

namespace dv {

// frmSelectFile: a file dialog restricted to database files.
class DatabaseFilePicker : public QFileDialog {
    Q_OBJECT
public:
    DatabaseFilePicker(const QString &startFolder, QWidget *parent = nullptr);
    void accept() override;
};

class EditDatabaseDialog : public QDialog {
    Q_OBJECT
public:
    // Add mode when row is empty. existingNames: the names in the Databases grid.
    EditDatabaseDialog(std::optional<DatabaseRow> row, QStringList existingNames, QWidget *parent = nullptr);
    // The row written by OK (with its id); empty after Cancel.
    std::optional<DatabaseRow> written() const { return m_written; }

    QLineEdit *txtDatabaseName = nullptr;
    QLineEdit *txtDatabaseFileSpec = nullptr;
    QPushButton *cmdBrowse = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void browse();
    void okClicked();
    std::optional<DatabaseRow> m_original;
    QStringList m_existingNames;
    std::optional<DatabaseRow> m_written;
};

class DatabasesDialog : public QDialog {
    Q_OBJECT
public:
    explicit DatabasesDialog(QWidget *parent = nullptr);

    widgets::FlexGrid *MSFlexGrid1 = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdClose = nullptr;

    void refresh();
    void addClicked();
    void editRow(int gridRow);
    void deleteSelected();
    // True once reading the register failed (and was reported) while the dialog was open.
    bool storeFailed() const { return m_storeFailed; }

private:
    bool m_storeFailed = false;
    void fitColumns();
    void setRow(int gridRow, const DatabaseRow &row);
    QStringList gridNames() const;
};

} // namespace dv

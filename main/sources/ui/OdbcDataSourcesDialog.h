// The user's ODBC data sources: a list with Add New, Edit, Remove and Test, and the form of
// one source with the fields its driver asks for. Everything is written into the user's own
// odbc.ini through unixODBC's installer; a password goes only into the encrypted store.
#pragma once

#include "main/sources/OdbcDataSources.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QThread;

namespace dv {

// frmEditOdbcDataSource: one data source. Add mode when originalName is empty.
class EditOdbcDataSourceDialog : public QDialog {
    Q_OBJECT
public:
    // takenNames: every data source name listed now (user and system).
    EditOdbcDataSourceDialog(const QString &originalName, QStringList takenNames, QWidget *parent = nullptr);
    ~EditOdbcDataSourceDialog() override;

    // The definition as typed.
    DsnDefinition definition() const;
    // True while a connection test runs.
    bool testing() const { return m_testThread != nullptr; }

    QLineEdit *txtDSNName = nullptr, *txtDescription = nullptr, *txtServer = nullptr, *txtPort = nullptr,
              *txtDatabase = nullptr, *txtDatabaseFile = nullptr, *txtUserID = nullptr, *txtPassword = nullptr;
    QComboBox *cboDriver = nullptr;
    QCheckBox *chkSavePassword = nullptr;
    QPushButton *cmdBrowse = nullptr, *cmdTest = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr;
    QLabel *lblTestResult = nullptr;

signals:
    void testFinished(const QString &result);

private:
    void driverChanged();
    void browse();
    void test();
    void okClicked();
    void showTestResult(const QString &result);

    QString m_originalName;
    QStringList m_takenNames, m_drivers;
    QList<QWidget *> m_serverRow, m_portRow, m_databaseRow, m_fileRow, m_userRow;
    QThread *m_testThread = nullptr;
};

// frmOdbcDataSources: the user's data sources. changed runs after each add, edit or removal,
// so the main window's list shows the change at once.
class OdbcDataSourcesDialog : public QDialog {
    Q_OBJECT
public:
    OdbcDataSourcesDialog(std::function<QStringList()> listedNames, std::function<void()> changed,
                          QWidget *parent = nullptr);

    void refill();

    QListWidget *lstUserDSNs = nullptr;
    QPushButton *cmdAddDSN = nullptr, *cmdEditDSN = nullptr, *cmdRemoveDSN = nullptr, *cmdTestDSN = nullptr,
                *cmdClose = nullptr;
    QLabel *lblTestResult = nullptr;

private:
    QString selectedName() const;
    void edit(const QString &name);
    void removeSelected();
    void testSelected();

    std::function<QStringList()> m_listedNames;
    std::function<void()> m_changed;
};

} // namespace dv

// frmDatasourceNames lists the saved DSN credentials (passwords masked);
// frmEditDatasourceName adds or edits one.
#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace dv::widgets { class FlexGrid; }

namespace dv {

class EditDatasourceNameDialog : public QDialog {
    Q_OBJECT
public:
    // Add mode when dsn is empty: the DSN is chosen from dataSources.
    EditDatasourceNameDialog(const QString &dsn, const QStringList &dataSources, QWidget *parent = nullptr);

    QComboBox *cboDSN = nullptr;
    QLineEdit *txtDSN = nullptr;
    QLineEdit *txtUserID = nullptr;
    QLineEdit *txtPassword = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void okClicked();
    bool m_addMode;
};

class DatasourceNamesDialog : public QDialog {
    Q_OBJECT
public:
    // dataSources: the entries of the main window's data-source list.
    explicit DatasourceNamesDialog(QStringList dataSources, QWidget *parent = nullptr);

    widgets::FlexGrid *MSFlexGrid1 = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdClose = nullptr;

    void refresh();
    void addClicked();
    void editRow(int gridRow);
    void deleteSelected();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitColumns();
    QStringList m_dataSources;
};

} // namespace dv

// frmTableFilters: the include and exclude patterns of one data source's table list.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;

namespace dv {

class TableFiltersDialog : public QDialog {
    Q_OBJECT
public:
    // tablesChanged runs Get Tables again after every change.
    TableFiltersDialog(const QString &dataSourceName, std::function<void()> tablesChanged,
                       QWidget *parent = nullptr);

    QLabel *lblDatabaseName = nullptr;
    QLineEdit *txtAddFilter = nullptr;
    QListWidget *lstTableFilters = nullptr;
    QLineEdit *txtIncludeOnlyTableFilters = nullptr;
    QListWidget *lstIncludeOnlyTableFilters = nullptr;

    // Enter in a box, Delete in a list.
    void addFilter(bool include);
    void deleteFilter(bool include);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_name;
    std::function<void()> m_tablesChanged;
};

} // namespace dv

#include "main/sources/ui/TableFiltersDialog.h"

#include "platform/widgets/AccessibleNames.h"
#include "main/sources/Schema.h"
#include "main/sources/ui/SourcesUi.h"
#include "platform/widgets/CenterForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace dv {

namespace {
const QString kBoxTip = QStringLiteral("Type in Filter string and Press <Enter>");
const QString kListTip =
    QStringLiteral("To Delete a filter from the list, select it with the mouse, and hit the Delete Key.");

QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}
} // namespace

TableFiltersDialog::TableFiltersDialog(const QString &dataSourceName, std::function<void()> tablesChanged,
                                       QWidget *parent)
    : QDialog(parent), m_name(dataSourceName), m_tablesChanged(std::move(tablesChanged))
{
    setObjectName(QStringLiteral("frmTableFilters"));
    setWindowTitle(QStringLiteral("Table Filters"));
    setModal(true);

    lblDatabaseName = new QLabel(dataSourceName, this);
    lblDatabaseName->setObjectName(QStringLiteral("lblDatabaseName"));
    lblDatabaseName->setFrameShape(QFrame::Box);
    lblDatabaseName->setMinimumWidth(240);

    auto makeColumn = [this](QGridLayout *grid, int column, const QString &title, const QString &explain,
                             const char *boxName, const char *listName, QLineEdit *&box, QListWidget *&list,
                             const QString &listDescription) {
        box = new QLineEdit(this);
        // Both boxes are labelled "Add Filter:"; the column's title tells them apart.
        dv::widgets::NameForPeople(box, QString::fromLatin1(boxName), listDescription.section(u' ', 0, 0)
                                                                     + QStringLiteral(" filter to add"));
        box->setToolTip(kBoxTip);
        list = new QListWidget(this);
        dv::widgets::NameForPeople(list, QString::fromLatin1(listName), listDescription);
        list->setToolTip(kListTip);
        list->installEventFilter(this);
        auto *add = new QHBoxLayout;
        add->addWidget(new QLabel(QStringLiteral("Add Filter:"), this));
        add->addWidget(box);
        grid->addWidget(new QLabel(title, this), 0, column);
        grid->addWidget(wrappedLabel(explain, this), 1, column);
        grid->addLayout(add, 2, column);
        grid->addWidget(list, 3, column);
    };
    auto *frame = new QGroupBox(QStringLiteral(" Filters"), this);
    frame->setObjectName(QStringLiteral("fraFilters"));
    auto *grid = new QGridLayout(frame);
    makeColumn(grid, 0, QStringLiteral("Exclude Filters"),
               QStringLiteral("Exclude Tables with names that match any of this list of Filters"),
               "txtAddFilter", "lstTableFilters", txtAddFilter, lstTableFilters,
               QStringLiteral("Exclude filters"));
    makeColumn(grid, 1, QStringLiteral("Include Filters "),
               QStringLiteral("Only Include Tables with names that match any of this list of Filters"),
               "txtIncludeOnlyTableFilters", "lstIncludeOnlyTableFilters", txtIncludeOnlyTableFilters,
               lstIncludeOnlyTableFilters, QStringLiteral("Include filters"));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Database:"), this));
    top->addWidget(lblDatabaseName);
    top->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(frame, 1);
    resize(640, 420);

    connect(txtAddFilter, &QLineEdit::returnPressed, this, [this] { addFilter(false); });
    connect(txtIncludeOnlyTableFilters, &QLineEdit::returnPressed, this, [this] { addFilter(true); });

    try {
        const TableFilterLists lists = LoadTableFilters(m_name);
        lstTableFilters->addItems(lists.exclude);
        lstIncludeOnlyTableFilters->addItems(lists.include);
    } catch (const db::Error &e) {
        TrapDbError(e);
    }
    widgets::CenterForm(this);
}

void TableFiltersDialog::addFilter(bool include)
{
    QLineEdit *box = include ? txtIncludeOnlyTableFilters : txtAddFilter;
    QListWidget *list = include ? lstIncludeOnlyTableFilters : lstTableFilters;
    const QString text = box->text();
    if (text.isEmpty()) return;
    try {
        AddTableFilter(m_name, text, include);
    } catch (const db::Error &e) {
        TrapDbError(e);
        return;
    }
    list->addItem(text);
    box->clear();
    if (m_tablesChanged) m_tablesChanged();
}

void TableFiltersDialog::deleteFilter(bool include)
{
    QListWidget *list = include ? lstIncludeOnlyTableFilters : lstTableFilters;
    const int row = list->currentRow();
    if (row < 0 || !list->currentItem()->isSelected()) {
        ShowMessage(this, QStringLiteral("Select a Filter"));
        return;
    }
    try {
        DeleteTableFilter(m_name, list->item(row)->text(), include);
    } catch (const db::Error &e) {
        TrapDbError(e);
        return;
    }
    delete list->takeItem(row);
    if (list->count() > 0) list->setCurrentRow(std::min(row, list->count() - 1));
    if (m_tablesChanged) m_tablesChanged();
}

bool TableFiltersDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        if (watched == lstTableFilters) { deleteFilter(false); return true; }
        if (watched == lstIncludeOnlyTableFilters) { deleteFilter(true); return true; }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dv

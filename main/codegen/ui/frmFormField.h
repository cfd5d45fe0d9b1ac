// The Form Fields dialog: the stored form-field rows of one table in a grid, with edit (double
// click), delete, revert to defaults, the edit-form preview and printing.
#pragma once

#include "main/codegen/FormFields.h"
#include "main/codegen/ui/FormFieldWindows.h"
#include "main/workbench/GridContent.h"

#include <QDialog>

class QPushButton;

namespace dv::widgets {
class FlexGrid;
}

namespace dv::codegen::ui {

class frmFormField : public QDialog {
    Q_OBJECT
public:
    // Shows the rows that exist for the table; it creates none.
    frmFormField(UserSource &source, const QString &table, Options options, Hooks hooks, QWidget *parent = nullptr);

    widgets::FlexGrid *grid() const { return m_grid; }
    // Grid columns.
    enum Column { ColID, ColField, ColDatabase, ColTable, ColLookupField, ColLookupTable, ColObjectType,
                  ColLocked, ColVisible, ColumnCount };

    // Reads the table's rows into the grid again.
    void fillGrid();
    // Opens the Form Field dialog for a data row (1-based grid row); true when it saved.
    bool editRow(int gridRow);
    // "&Delete": deletes the selected data row.
    void deleteSelectedRow();
    // "&Revert To Default Form Field Settings".
    void revertToDefaults();
    // The preview button: the VB edit-form preview (or the ASP page through the options).
    void preview();
    // "&Print": the grid's visible columns as a result grid.
    bool printGrid();
    // The visible columns as printed.
    wb::GridContent visibleContent() const;

private:
    void build();
    void setColumnWidths();
    void selectWholeRow(int gridRow);
    void showRow(int gridRow, const FormFieldRow &row);

    UserSource &m_source;
    QString m_table;
    Options m_options;
    Hooks m_hooks;
    widgets::FlexGrid *m_grid = nullptr;
    QPushButton *m_delete = nullptr, *m_revert = nullptr, *m_preview = nullptr, *m_print = nullptr,
                *m_close = nullptr;
};

} // namespace dv::codegen::ui

// The list windows of the four snippet libraries (frmSQLSyntax, frmVBLibraryRoutine,
// frmMyVBRoutine, frmWinAPIDeclare): a grid of the library's entries with Add, Delete, Close,
// Print and, per library, Copy or Google. One class serves the family; SnippetLibrary says
// what differs. Entries are edited in frmEditSnippet.
#pragma once

#include "main/store/InternalDb.h"
#include "main/tools/SnippetLibraries.h"
#include "platform/print/PrintSurface.h"

#include <QDialog>
#include <functional>
#include <memory>

class QPushButton;

namespace dv::widgets {
class FlexGrid;
}

namespace dv::tools {

class frmEditSnippet;

// What the snippet windows need from outside, passed in as values so the main window (and
// tests) decide where the store, the printer and the browser are.
struct SnippetServices {
    // Runs one print job on a surface and returns "" or the message to show.
    using PrintJob = std::function<QString(print::PrintSurface &)>;

    std::function<std::unique_ptr<InternalDb>()> openStore;
    // Prints `job` under a document name (the printer, or a PDF when none is configured).
    std::function<void(const QString &documentName, const PrintJob &job)> print;
    std::function<bool(const QString &url)> openUrl;
    // Shows an edit dialog modally (exec() by default); tests answer the dialog here.
    std::function<void(frmEditSnippet &dialog)> showDialog;

    // The store in the data directory, the system printer, the desktop's browser.
    static SnippetServices standard();
};

class frmSnippetList : public QDialog {
    Q_OBJECT
public:
    frmSnippetList(SnippetKind kind, SnippetServices services, QWidget *parent = nullptr);

    // Opens the library's list window modally, as its menu item does.
    static void showModal(QWidget *parent, SnippetKind kind, SnippetServices services = SnippetServices::standard());

    const SnippetLibrary &library() const { return m_lib; }
    const SnippetServices &services() const { return m_services; }

    // Load: fill the grid, centre the window and, for an empty library, go straight to Add.
    void Form_Load();
    void FillGrid();
    // Called by the edit dialog after its insert / update.
    void AddGridRow();
    void UpdateGridRow();

    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    void cmdCopy_Click();
    void cmdGoogle_Click();
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_KeyPress(const QString &text);

    // The key of the entry being edited or just added (mVBLibraryRoutineID and its kin).
    qlonglong mKey = 0;

    widgets::FlexGrid *MSFlexGrid1 = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdDelete = nullptr, *cmdClose = nullptr, *cmdPrint = nullptr;
    QPushButton *cmdCopy = nullptr, *cmdGoogle = nullptr;   // only on the members that have them

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void openEditDialog(bool addMode);
    // Writes a record's fields into `row` from column `firstColumn` on; a field that cannot
    // be read leaves its cell empty.
    void fillRow(int row, const db::Recordset &rs, int firstColumn);
    void applyColumnWidths(bool empty);
    int designedGridWidth() const;

    const SnippetLibrary &m_lib;
    SnippetServices m_services;
    int m_leftColAtMouseDown = 0;
};

} // namespace dv::tools

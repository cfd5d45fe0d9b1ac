/*
 * Shows one snippet library's entries in a grid and lets the user add, edit, delete, print and,
 * per library, copy an entry or search for it in the browser. The SnippetLibrary chosen by `kind`
 * supplies the queries, captions, buttons and width rules, and SnippetServices supplies the store,
 * printer, browser and dialog runner, so each step calls through m_services. FillGrid rebuilds the
 * whole grid. The edit dialog, opened with this window and mKey, calls AddGridRow or UpdateGridRow
 * after its own write. In all these steps a grid with rows() == 1 holds only the heading row and
 * means the list is empty. Form_Load must run before exec(), as showModal does.
 */
#include "main/tools/ui/frmSnippetList.h"

#include "platform/widgets/AccessibleNames.h"
#include "main/service/ErrorTrap.h"
#include "main/service/Messages.h"
#include "main/store/Module1.h"
#include "main/tools/SnippetPrint.h"
#include "main/tools/ui/ToolWidgets.h"
#include "main/tools/ui/frmEditSnippet.h"
#include "platform/print/QtPrintSurface.h"
#include "platform/shell/Shell.h"
#include "platform/widgets/CenterForm.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPrinter>
#include <QPushButton>

namespace dv::tools {

using widgets::twipsToPixels;

namespace {

// Layout in twips.
constexpr int kGridLeft = 500;
constexpr int kGridTop = 780;
constexpr int kButtonTop = 240;
constexpr int kButtonWidth = 1000;
constexpr int kButtonHeight = 375;
// 8385 - 405 = 7980 twips of height, used for every library. Only the width differs per library.
constexpr int kListHeight = 8385 - 405;       // the window less its caption bar
constexpr int kGridBottomMargin = 300;
constexpr int kDesignedGridWidth = 6000;
constexpr int kEmptyKeyColumnWidth = 1000;

// Runs `job` once on a surface over a prepared printer. A non-empty result from the job is shown
// as the message. Otherwise, when the printer was set to PDF output, the user is told the file it
// went to.
void PrintOnPrinter(const QString &documentName, const SnippetServices::PrintJob &job)
{
    QPrinter printer;
    print::QtPrintSurface::preparePrinter(printer, QString(), documentName);
    QString outcome;
    {
        print::QtPrintSurface surface(&printer);
        outcome = job(surface);
    }
    if (!outcome.isEmpty())
        MsgBox(outcome);
    else if (printer.outputFormat() == QPrinter::PdfFormat)
        MsgBox(QStringLiteral("Printed to ") + printer.outputFileName());
}

// Redraw stays off while the grid is refilled, and comes back on also after an error.
struct NoRedraw {
    // Turns redraw off on construction and back on in the destructor, so leaving the scope by any
    // path restores it.
    explicit NoRedraw(widgets::FlexGrid *g) : grid(g) { grid->setRedraw(false); }
    ~NoRedraw() { grid->setRedraw(true); }
    widgets::FlexGrid *grid;
};

} // namespace

// Wires the window to the data directory's store, PrintOnPrinter, the desktop's browser and a
// modal exec() of the edit dialog.
SnippetServices SnippetServices::standard()
{
    SnippetServices s;
    s.openStore = [] { return OpenInternalDb(); };
    s.print = PrintOnPrinter;
    s.openUrl = [](const QString &url) { return shell::LaunchBrowser(url); };
    s.showDialog = [](frmEditSnippet &dialog) { dialog.exec(); };
    return s;
}

frmSnippetList::frmSnippetList(SnippetKind kind, SnippetServices services, QWidget *parent)
    : QDialog(parent), m_lib(Library(kind)), m_services(std::move(services))
{
    setObjectName(m_lib.listForm);
    setWindowTitle(m_lib.listCaption);
    setModal(true);
    buildControls();
    // The width comes from the library and the height is 7980 twips. applyColumnWidths later
    // changes only the width.
    resize(twipsToPixels(m_lib.listWindowWidth), twipsToPixels(kListHeight));
}

void frmSnippetList::showModal(QWidget *parent, SnippetKind kind, SnippetServices services)
{
    // Form_Load fills the grid, and on an empty library it already opens Add before the list
    // itself appears.
    frmSnippetList form(kind, std::move(services), parent);
    form.Form_Load();
    form.exec();
}

void frmSnippetList::buildControls()
{
    cmdAdd = button(this, "cmdAdd", QStringLiteral("Add"));
    cmdDelete = button(this, "cmdDelete", QStringLiteral("Delete"));
    cmdClose = button(this, "cmdClose", QStringLiteral("Close"));
    cmdPrint = button(this, "cmdPrint", QStringLiteral("Print"));
    // The four buttons start at 500, 1740, 2980 and 4220 twips and are each 1000 wide, so the last
    // ends at 5220. Copy at 5400 or Google at 5460 sits to its right.
    int left = 500;
    for (QPushButton *b : {cmdAdd, cmdDelete, cmdClose, cmdPrint}) {
        b->setGeometry(twipsToPixels(left), twipsToPixels(kButtonTop), twipsToPixels(kButtonWidth),
                       twipsToPixels(kButtonHeight));
        left += 1240;
    }
    if (m_lib.copyButton) {
        cmdCopy = button(this, "cmdCopy", QStringLiteral("Copy"));
        cmdCopy->setGeometry(twipsToPixels(5400), twipsToPixels(kButtonTop), twipsToPixels(kButtonWidth),
                             twipsToPixels(kButtonHeight));
        connect(cmdCopy, &QPushButton::clicked, this, &frmSnippetList::cmdCopy_Click);
    }
    if (m_lib.googleButton) {
        cmdGoogle = button(this, "cmdGoogle", QStringLiteral("Google"));
        cmdGoogle->setGeometry(twipsToPixels(5460), twipsToPixels(kButtonTop), twipsToPixels(kButtonWidth),
                               twipsToPixels(kButtonHeight));
        connect(cmdGoogle, &QPushButton::clicked, this, &frmSnippetList::cmdGoogle_Click);
    }

    MSFlexGrid1 = new widgets::FlexGrid(this);
    dv::widgets::NameForPeople(MSFlexGrid1, QStringLiteral("MSFlexGrid1"), QStringLiteral("Library entries"));
    MSFlexGrid1->setSelectionMode(widgets::FlexGrid::SelectionMode::ByRow);
    // The grid starts with only its fixed heading row, the state that every rows() == 1 check
    // reads as "no entries".
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setFixedRows(1);

    connect(cmdAdd, &QPushButton::clicked, this, &frmSnippetList::cmdAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmSnippetList::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdPrint, &QPushButton::clicked, this, &frmSnippetList::cmdPrint_Click);
    connect(MSFlexGrid1, &widgets::FlexGrid::doubleClicked, this, &frmSnippetList::MSFlexGrid1_DblClick);
    connect(MSFlexGrid1, &widgets::FlexGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Delete)
            cmdDelete_Click();
    });
    connect(MSFlexGrid1, &widgets::FlexGrid::keyPress, this, &frmSnippetList::MSFlexGrid1_KeyPress);
    // A click keeps the columns scrolled as they were when the button went down.
    connect(MSFlexGrid1, &widgets::FlexGrid::mouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { m_leftColAtMouseDown = MSFlexGrid1->leftCol(); });
    // Restores the column scroll from mouse-down only when data rows exist, so a click that
    // selects a row does not shift the columns sideways.
    connect(MSFlexGrid1, &widgets::FlexGrid::mouseUp, this, [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
        if (MSFlexGrid1->rows() > 1)
            MSFlexGrid1->setLeftCol(m_leftColAtMouseDown);
    });
}

void frmSnippetList::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The grid is inset by kGridLeft on both sides and keeps kGridBottomMargin below it.
    // std::max(1, …) keeps the size positive when the window is made very small.
    const int left = twipsToPixels(kGridLeft), top = twipsToPixels(kGridTop);
    MSFlexGrid1->setGeometry(left, top, std::max(1, width() - 2 * left),
                             std::max(1, height() - top - twipsToPixels(kGridBottomMargin)));
}

void frmSnippetList::Form_Load()
{
    FillGrid();
    widgets::CenterForm(this);
    // An empty library goes straight to the Add dialog.
    if (MSFlexGrid1->rows() == 1)
        cmdAdd_Click();
}

void frmSnippetList::FillGrid()
{
    widgets::FlexGrid *g = MSFlexGrid1;
    WaitCursor wait;
    NoRedraw noRedraw(g);
    // Drops every data row before the refill, so a failed query leaves only the heading row.
    g->setRows(1);
    RunTrapped([&] {
        auto db = m_services.openStore();
        auto rs = db->query(ListQuery(m_lib));
        const bool empty = rs->eof();
        // With no records, the grid becomes one visible 1000-twip column reading "0 Records"
        // instead of field headings.
        if (empty) {
            g->setCols(1);
            g->setColWidth(0, kEmptyKeyColumnWidth);
            g->setTextMatrix(0, 0, QStringLiteral("0 Records"));
        } else {
            g->setCols(rs->fieldCount());
            for (int c = 0; c < rs->fieldCount(); ++c)
                g->setTextMatrix(0, c, PutSpacesInLabels(rs->fieldName(c)));
            for (; !rs->eof(); rs->moveNext()) {
                g->addItem();
                fillRow(g->rows() - 1, *rs, 0);
            }
            // Each column is sized to the widest text among its first kMeasuredRows rows, heading
            // included. Any column whose heading ends in "ID" is set to width 0, which hides the
            // key while column 0 still holds it for edit and delete.
            for (int c = 0; c < g->cols(); ++c) {
                double widest = 0;
                for (int r = 0; r < std::min(g->rows(), kMeasuredRows); ++r)
                    widest = std::max<double>(widest, g->textWidth(g->textMatrix(r, c)));
                const bool key = g->textMatrix(0, c).endsWith(QLatin1String("ID"));
                g->setColWidth(c, key ? 0 : int(ColumnWidth(widest, m_lib.widthCap)));
            }
        }
        // Runs after the measuring, so the library's fixed widths override the measured ones.
        applyColumnWidths(empty);
        rs->close();
        db->close();
    });
    // Selects the first entry, or the heading row when there is none.
    g->setRow(g->rows() > 1 ? 1 : 0);
}

int frmSnippetList::designedGridWidth() const
{
    // The Win32 API window's grid spans the window; the others are 6000 wide.
    return m_lib.gridWidth == GridWidthPolicy::RuleWidths ? m_lib.listWindowWidth - 2 * kGridLeft : kDesignedGridWidth;
}

void frmSnippetList::applyColumnWidths(bool empty)
{
    widgets::FlexGrid *g = MSFlexGrid1;
    // An empty list keeps "0 Records" readable: its only column is not hidden.
    if (!empty) {
        // Fixed widths are skipped for an empty list, whose single column would otherwise be
        // resized or hidden.
        if (m_lib.fixedWidth0) g->setColWidth(0, *m_lib.fixedWidth0);
        if (m_lib.fixedWidth1) g->setColWidth(1, *m_lib.fixedWidth1);
        if (m_lib.fixedWidth2) g->setColWidth(2, *m_lib.fixedWidth2);
    }
    int gridWidth = designedGridWidth();
    // Under Column1Width the window follows column 1. A column 1 of 4000 twips gives a window 4000
    // + 1000 = 5000 wide. The height stays as it is.
    if (m_lib.gridWidth == GridWidthPolicy::Fixed6000)
        gridWidth = kDesignedGridWidth;
    else if (m_lib.gridWidth == GridWidthPolicy::Column1Width && !empty)
        gridWidth = g->colWidth(1);
    resize(twipsToPixels(gridWidth + 2 * kGridLeft), height());
    g->setUserResizableColumns(true);
}

void frmSnippetList::fillRow(int row, const db::Recordset &rs, int firstColumn)
{
    for (int c = firstColumn; c < rs.fieldCount(); ++c) {
        QString text;
        try {
            text = rs.value(c).str();
        } catch (const std::exception &) {
            // Catches only std::exception from reading or converting the field.
            text.clear();   // an unreadable field leaves its cell empty; the fill goes on
        }
        MSFlexGrid1->setTextMatrix(row, c, text);
    }
}

void frmSnippetList::AddGridRow()
{
    widgets::FlexGrid *g = MSFlexGrid1;
    // The first entry of an empty list gets the headings and widths of a full fill.
    if (g->rows() == 1) {
        FillGrid();
        return;
    }
    RunTrapped([&] {
        auto db = m_services.openStore();
        // The newest key replaces mKey only when the store returns one. On a null result the row
        // is looked up with the mKey the dialog left.
        const db::Value newest = db->scalar(NewestKeyQuery(m_lib));
        if (!newest.isNull)
            mKey = newest.text.toLongLong();
        auto rs = db->query(EntryQuery(m_lib), {mKey});
        if (!rs->eof()) {
            g->setCols(rs->fieldCount());
            g->addItem();
            fillRow(g->rows() - 1, *rs, 0);
        }
        rs->close();
        db->close();
    });
    // Scrolls when TopRowAfterAdd finds the new last row below the visible area, given the grid's
    // height in twips and the heading row's height.
    if (const auto top = TopRowAfterAdd(g->rows(), g->toTwips(g->height()), g->rowHeight(0)))
        g->setTopRow(*top);
}

void frmSnippetList::UpdateGridRow()
{
    RunTrapped([&] {
        auto db = m_services.openStore();
        auto rs = db->query(EntryQuery(m_lib), {mKey});
        // Writes from column 1 on into the selected row, leaving the key in column 0. The
        // selection must still be the row that was edited.
        if (!rs->eof())
            fillRow(MSFlexGrid1->row(), *rs, 1);
        rs->close();
        db->close();
    });
}

void frmSnippetList::openEditDialog(bool addMode)
{
    // The dialog receives this window and reads mKey from it. When the dialog saves, it calls back
    // AddGridRow or UpdateGridRow.
    frmEditSnippet dialog(*this, addMode);
    dialog.Form_Load();
    m_services.showDialog(dialog);
}

void frmSnippetList::cmdAdd_Click()
{
    openEditDialog(true);
}

void frmSnippetList::MSFlexGrid1_DblClick()
{
    widgets::FlexGrid *g = MSFlexGrid1;
    // Ignored when there are no entries, the heading row is selected, or the pointer is over the
    // heading row.
    if (g->rows() <= 1 || g->row() == 0 || g->mouseRow() == 0)
        return;
    mKey = g->textMatrix(g->row(), 0).toLongLong();
    openEditDialog(false);
}

void frmSnippetList::cmdDelete_Click()
{
    widgets::FlexGrid *g = MSFlexGrid1;
    const int row = g->row();
    if (g->rows() <= 1 || row == 0)
        return;
    mKey = g->textMatrix(row, 0).toLongLong();
    RunTrapped([&] {
        auto db = m_services.openStore();
        db->execute(DeleteStatement(m_lib), {mKey});
        db->close();
        // Deleting the only entry shrinks the grid to its heading row instead of removing an item.
        if (g->rows() == 2) {
            g->setRows(1);
            return;
        }
        g->removeItem(row);
        g->setFocus();
        // The entry that moved up into the deleted row's place is selected across all its columns.
        // When the last row was deleted, nothing is reselected.
        if (row < g->rows()) {
            g->setRow(row);
            g->setCol(0);
            g->setColSel(g->cols() - 1);
        }
    });
}

void frmSnippetList::cmdPrint_Click()
{
    widgets::FlexGrid *g = MSFlexGrid1;
    // Copies headings, widths (0 for hidden key columns) and every data row, so the print job does
    // not read the grid itself.
    wb::GridContent content;
    for (int c = 0; c < g->cols(); ++c) {
        content.headings << g->textMatrix(0, c);
        content.widths << g->colWidth(c);
    }
    for (int r = 1; r < g->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->cols(); ++c)
            cells << g->textMatrix(r, c);
        content.rows << cells;
    }
    WaitCursor wait;
    const QString title = m_lib.printTitle;
    // The job captures `content` and `title` by reference, which holds only while m_services.print
    // runs the job before it returns.
    m_services.print(title, [&](print::PrintSurface &surface) { return PrintSnippetGrid(surface, title, content); });
}

void frmSnippetList::cmdCopy_Click()
{
    widgets::FlexGrid *g = MSFlexGrid1;
    if (g->rows() <= 1 || g->row() == 0)
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // Copies column 2 of the selected entry.
    clipboard->setText(g->textMatrix(g->row(), 2));
}

void frmSnippetList::cmdGoogle_Click()
{
    widgets::FlexGrid *g = MSFlexGrid1;
    // With the heading row selected, the search runs for an empty term.
    const QString term = g->row() >= 1 ? g->textMatrix(g->row(), 1) : QString();
    m_services.openUrl(GoogleSearchUrl(term));
}

void frmSnippetList::MSFlexGrid1_KeyPress(const QString &text)
{
    widgets::FlexGrid *g = MSFlexGrid1;
    // Type-ahead is active only for libraries that enable it, only when entries exist, and only
    // for a non-empty key text.
    if (!m_lib.typeAhead || g->rows() <= 1 || text.isEmpty())
        return;
    QStringList names;
    for (int r = 1; r < g->rows(); ++r)
        names << g->textMatrix(r, 1);
    // TypeAheadRow picks a row from the column 1 names and the first typed character, and that row
    // is scrolled to the top.
    if (const auto row = TypeAheadRow(names, text.at(0)))
        g->setTopRow(*row);
}

} // namespace dv::tools

/*
 * Provides the shared base of the generator dialogs: small widget factories, and a four-tab modal
 * dialog whose derived class builds each page through the protected builders and then passes the
 * pages to setUpTabs. The builders record what they make in shared members: the table and design
 * lists, the four run buttons, the step pictures and the pages to disable while busy. showRun
 * later reads all of these. Leaving the first tab copies its selected tables into the design list,
 * and the dialog refuses to move on when none is selected. Every way of closing passes through
 * closeRefusal, which the derived dialog supplies, and messages and modal windows go through the
 * hooks kept at construction.
 */
#include "main/codegen/ui/GeneratorDialog.h"

#include "main/codegen/project/VbProject.h"
#include "main/codegen/ui/HelpWindows.h"
#include "platform/widgets/ListTexts.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace dv::codegen::ui {

namespace {
// Side of a step picture in pixels; the labels that hold the pictures are made 4 pixels wider and
// taller than this.
constexpr int kPictureSize = 16;

// Gives the description read out for a step picture; Empty falls through the switch to "Not run".
QString pictureDescription(StepPicture picture)
{
    switch (picture) {
    case StepPicture::Pass: return QStringLiteral("Passed");
    case StepPicture::Fail: return QStringLiteral("Failed");
    case StepPicture::Empty: break;
    }
    return QStringLiteral("Not run");
}
} // namespace

// Turning auto-default off keeps a focused button from becoming the button that Enter presses in
// the dialog.
QPushButton *MakeButton(QWidget *parent, const QString &caption, const QString &name)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLabel *MakeLabel(QWidget *parent, const QString &text, const QString &name, bool wrap)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(wrap);
    return l;
}

// The layout is created without a parent, so the caller must add it to a layout, which then owns
// it.
QVBoxLayout *ButtonColumn(const QList<QPushButton *> &buttons)
{
    auto *column = new QVBoxLayout;
    for (QPushButton *b : buttons) column->addWidget(b);
    column->addStretch();
    return column;
}

// Cancel gives nullopt, while OK on an empty field gives an empty string, so callers can tell the
// two apart.
std::optional<QString> AskLine(QWidget *parent, const QString &prompt)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, QStringLiteral("Dorvane"), prompt, QLineEdit::Normal, QString(), &ok);
    if (!ok) return std::nullopt;
    return text;
}

// The hooks pass through WithDefaults before they are kept, and each later message and modal
// window of this class goes through m_baseHooks. The tab widget is only created here; setUpTabs
// puts it into the dialog's layout.
GeneratorDialog::GeneratorDialog(const QString &objectName, const QString &caption, const QString &resourceDir,
                                 Hooks hooks, QWidget *parent)
    : QDialog(parent), m_baseHooks(WithDefaults(std::move(hooks))), m_resourceDir(resourceDir)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);
    m_tabs = new QTabWidget(this);
    NameControl(m_tabs, QStringLiteral("SSTab1"), QStringLiteral("Generator steps"));
}

// Call this after the page builders. The tabs are added in the order of the Tab enum (0 to 3),
// which tabChanged compares against. The signal is connected only after addTab has made the first
// page current, so that first change never reaches tabChanged, and m_previousTab already starts at
// 0 to match.
void GeneratorDialog::setUpTabs(QWidget *selectTables, QWidget *formDesign, QWidget *setDirectory, QWidget *generate)
{
    m_tabs->addTab(selectTables, QStringLiteral("Select Tables"));
    m_tabs->addTab(formDesign, QStringLiteral("Form Design"));
    m_tabs->addTab(setDirectory, QStringLiteral("Set Directory"));
    m_tabs->addTab(generate, QStringLiteral("Generate Application"));
    auto *top = new QVBoxLayout(this);
    top->addWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, &GeneratorDialog::tabChanged);
    m_tabs->setCurrentIndex(SelectTables);
}

// The list starts with every table selected. MultiSelection lets each click toggle an item without
// Ctrl. The page goes into m_idleOnlyPages so that showRun disables it during a run.
QWidget *GeneratorDialog::buildSelectTablesTab(const QStringList &tables)
{
    auto *page = new QWidget(this);
    m_tables = new QListWidget(page);
    NameControl(m_tables, QStringLiteral("lstTables"), QStringLiteral("Tables to generate"));
    m_tables->setSelectionMode(QAbstractItemView::MultiSelection);
    m_tables->addItems(tables);
    m_tables->selectAll();
    auto *selectAll = MakeButton(page, QStringLiteral("&Select All"), QStringLiteral("cmdSelectAll"));
    auto *deselectAll = MakeButton(page, QStringLiteral("&De-Select All"), QStringLiteral("cmdDeSelectAll"));
    connect(selectAll, &QPushButton::clicked, m_tables, &QListWidget::selectAll);
    connect(deselectAll, &QPushButton::clicked, m_tables, &QListWidget::clearSelection);

    auto *layout = new QHBoxLayout(page);
    layout->addWidget(m_tables, 1);
    layout->addLayout(ButtonColumn({selectAll, deselectAll}));
    m_idleOnlyPages << page;
    return page;
}

// This only creates and names the list: tabChanged fills it, and layOutDesignPage places
// m_designTables, so this must run before that.
QListWidget *GeneratorDialog::makeDesignList(QWidget *page)
{
    m_designTables = new QListWidget(page);
    NameControl(m_designTables, QStringLiteral("lstFormDesign"), QStringLiteral("Tables to view or edit"));
    return m_designTables;
}

QPushButton *GeneratorDialog::makeHelpButton(QWidget *page, const QString &name, const QString &caption)
{
    auto *help = MakeButton(page, QStringLiteral("?"), name);
    help->setAccessibleName(caption);
    help->setToolTip(caption);
    help->setStyleSheet(QStringLiteral("color: white; background-color: #1f4fd8; font-weight: bold;"));
    help->setFixedWidth(32);
    // A new help window is made on each click, and unique_ptr deletes it when runModal returns, so
    // windows do not pile up as children of the dialog.
    connect(help, &QPushButton::clicked, this, [this] {
        std::unique_ptr<QDialog> window(CreateFormFieldsHelp(this));
        m_baseHooks.runModal(*window);
    });
    return help;
}

// Only Close is connected here; the derived dialog connects the other three. All four must exist
// before layOutGeneratePage places m_close and before showRun enables or disables them.
void GeneratorDialog::makeRunButtons(QWidget *page, const QString &generateCaption)
{
    m_generate = MakeButton(page, generateCaption, QStringLiteral("cmdGenerate"));
    m_cancel = MakeButton(page, QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"));
    m_run = MakeButton(page, QStringLiteral("&Run Application"), QStringLiteral("cmdRunApplication"));
    m_close = MakeButton(page, QStringLiteral("Close"), QStringLiteral("cmdClose"));
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

// makeDesignList must have run first, because m_designTables is placed here.
QVBoxLayout *GeneratorDialog::layOutDesignPage(QWidget *page, QPushButton *help, QLayout *actions)
{
    auto *heading = new QHBoxLayout;
    heading->addWidget(MakeLabel(page, QStringLiteral("Select a Table to View/Edit Form Design"),
                                 QStringLiteral("lblSelectTable")), 1);
    heading->addWidget(help);
    auto *body = new QHBoxLayout;
    body->addWidget(m_designTables, 1);
    body->addLayout(actions);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(heading);
    layout->addLayout(body, 1);
    m_idleOnlyPages << page;
    return layout;
}

void GeneratorDialog::layOutGeneratePage(QWidget *page, QLayout *steps, QWidget *summary,
                                         const QList<QPushButton *> &buttons)
{
    // Close is added after the stretch, so it stays at the far right whatever buttons are passed
    // in; the summary takes the spare height below the steps.
    auto *row = new QHBoxLayout;
    for (QPushButton *b : buttons) row->addWidget(b);
    row->addStretch();
    row->addWidget(m_close);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(steps);
    layout->addWidget(MakeLabel(page, QStringLiteral("Files Created:"), QStringLiteral("lblFilesCreated")));
    layout->addWidget(summary, 1);
    layout->addLayout(row);
}

// Labels are kept in the order they are created, and showRun pairs the i-th picture it is given
// with the i-th label, so steps must be created in step order.
QLabel *GeneratorDialog::makeStepPicture(QWidget *parent, int step, const QString &caption)
{
    auto *picture = MakeLabel(parent, QString(), QStringLiteral("imgStep%1").arg(step));
    picture->setFixedSize(kPictureSize + 4, kPictureSize + 4);
    picture->setAccessibleName(caption);
    m_stepPictures << picture;
    return picture;
}

QStringList GeneratorDialog::selectedTables() const
{
    return widgets::ListTexts(m_tables, widgets::ListItems::Selected);
}

// Only a move from Select Tables to another tab rebuilds the design list: going from tab 0 to 2
// refills it, while going from 1 to 2 leaves it alone. m_previousTab is updated first, so the jump
// back to SelectTables below re-enters with previous set to the new tab and returns at once.
void GeneratorDialog::tabChanged(int index)
{
    const int previous = m_previousTab;
    m_previousTab = index;
    if (previous != SelectTables || index == SelectTables) return;
    m_designTables->clear();
    m_designTables->addItems(selectedTables());
    // In the list's default single-selection mode, setCurrentRow also selects the row, so
    // designTable finds a selected current item straight away.
    if (m_designTables->count() > 0) {
        m_designTables->setCurrentRow(0);
        return;
    }
    // When nothing is selected, the user is told and sent back to the first tab.
    report(kSelectAtLeastOneTable);
    m_tabs->setCurrentIndex(SelectTables);
}

// A table counts only when there is a current item and it is selected, so a current item the user
// has deselected gives the message and an empty string.
QString GeneratorDialog::designTable()
{
    const QListWidgetItem *item = m_designTables->currentItem();
    if (item && item->isSelected()) return item->text();
    report(kSelectTableFirst);
    return QString();
}

void GeneratorDialog::report(const QString &text) { m_baseHooks.message(this, text); }

// Each button follows its own flag, and all browse buttons share one flag. A busy run disables
// every page recorded in m_idleOnlyPages. Pictures are paired by index up to the shorter of the
// two lists, so extra entries on either side are ignored.
void GeneratorDialog::showRun(const ButtonStates &buttons, const QList<QPushButton *> &browse,
                              const QList<StepPicture> &pictures, bool busy)
{
    m_run->setEnabled(buttons.run);
    m_generate->setEnabled(buttons.generate);
    m_close->setEnabled(buttons.close);
    for (QPushButton *b : browse) b->setEnabled(buttons.browse);
    m_cancel->setEnabled(buttons.cancel);
    for (QWidget *page : m_idleOnlyPages) page->setEnabled(!busy);
    for (int i = 0; i < m_stepPictures.size() && i < pictures.size(); ++i) {
        m_stepPictures.at(i)->setPixmap(stepPixmap(pictures.at(i)));
        m_stepPictures.at(i)->setAccessibleDescription(pictureDescription(pictures.at(i)));
    }
}

QString GeneratorDialog::graphicsFile(const QString &name) const
{
    // An empty m_resourceDir means VbProjectResourceDir(). For example, directory "/r" and name
    // "a.bmp" give "/r/Graphics/a.bmp".
    const QString dir = m_resourceDir.isEmpty() ? VbProjectResourceDir() : m_resourceDir;
    return QDir(dir).filePath(QStringLiteral("Graphics/") + name);
}

// The shipped picture, or a drawn stand-in when the Graphics folder lacks it.
QPixmap GeneratorDialog::stepPixmap(StepPicture picture) const
{
    QPixmap shipped(graphicsFile(PictureFile(picture)));
    // A file that is missing or cannot be read gives a null pixmap. A file that loads is scaled to
    // fit within 16 by 16, keeping its aspect ratio.
    if (!shipped.isNull()) return shipped.scaled(kPictureSize, kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The drawn picture is a white square with a black border, plus a green tick for Pass or a red
    // cross for Fail; Empty gets the bare square.
    QPixmap drawn(kPictureSize, kPictureSize);
    drawn.fill(Qt::white);
    QPainter p(&drawn);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(0, 0, kPictureSize - 1, kPictureSize - 1);
    if (picture == StepPicture::Pass) {
        p.setPen(QPen(QColor(0, 128, 0), 2.5));
        p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(6.5, 12), QPointF(13, 4)}));
    } else if (picture == StepPicture::Fail) {
        p.setPen(QPen(Qt::red, 2.5));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    return drawn;
}

// Escape reaches reject directly, while the Close button and the title bar reach closeEvent. Both
// check closeRefusal, so each path stays refused while it gives a reason. Ignoring the event keeps
// the window open.
void GeneratorDialog::closeEvent(QCloseEvent *event)
{
    if (const std::optional<QString> refusal = closeRefusal()) {
        event->ignore();
        report(*refusal);
        return;
    }
    QDialog::closeEvent(event);
}

void GeneratorDialog::reject()
{
    if (const std::optional<QString> refusal = closeRefusal()) {
        report(*refusal);
        return;
    }
    QDialog::reject();
}

} // namespace dv::codegen::ui

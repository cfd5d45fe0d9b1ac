// Layout and wiring of the main window's controls and menus.
#include "apps/dorvane/frmMain.h"
#include "main/workbench/Composer.h"

#include "main/service/Diagnosis.h"
#include "main/service/ErrorTrap.h"
#include "main/service/Launchers.h"
#include "main/service/Messages.h"
#include "main/store/RunState.h"
#include "apps/dorvane/Lifecycle.h"
#include "platform/widgets/SpinButton.h"
#include "main/workbench/ui/WorkbenchController.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/AccessibleNames.h"
#include "platform/widgets/KeyActivation.h"

#include "main/sources/ui/Sources.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSlider>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QVBoxLayout>

namespace dv {

using widgets::twipsToPixels;

namespace {

// The narrowest a button can be with its whole caption in its own font: the caption's width
// plus what the style draws around it. The style's 80-pixel floor is not kept, so the button
// rows fit a window narrower than 1024 pixels.
void fitCaption(QPushButton *b)
{
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    // TextShowMnemonic leaves the ampersand out of the measured width, so "&Get Tables" is
    // measured as "Get Tables".
    const QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
    // The padding the style puts around a caption, measured on a caption too wide for its floor.
    const QSize wide(text.width() + 200, text.height());
    // The extra 200 pixels lift the contents past the style's minimum width, so the difference is
    // pure padding. For example, a 60-pixel caption is measured at 260; if the style returns 276,
    // the minimum becomes 60 + 16 = 76.
    const int padding = b->style()->sizeFromContents(QStyle::CT_PushButton, &option, wide, b).width() - wide.width();
    b->setMinimumWidth(text.width() + padding);
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Without auto-default, a button that has the focus does not become the default button.
    b->setAutoDefault(false);
    fitCaption(b);
    return b;
}

QListWidget *list(QWidget *parent, const char *name, const QString &phrase)
{
    auto *l = new QListWidget(parent);
    widgets::NameForPeople(l, QLatin1String(name), phrase);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every list starts at the minimum pane width, which the uncollapsible splitters cannot go
    // under.
    l->setMinimumWidth(twipsToPixels(kMinimumPaneTwips));
    return l;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Controls on one line while the width holds them all, else on as many lines as they need, so
// a window or list narrower than the whole line cuts no caption.
class FlowRow : public QWidget {
public:
    // expanding: the item that takes the room left on its line (-1: none; the items after it on
    // that line stand at the right).
    // holdsWidestItem: the row is never narrower than its widest item; without it the row gives
    // way to whatever holds it (a list keeps its own 600-twip minimum, as the splitters promise).
    FlowRow(QWidget *parent, int spacing, int expanding, bool holdsWidestItem)
        : QWidget(parent), m_spacing(spacing), m_expanding(expanding), m_holdsWidestItem(holdsWidestItem)
    {
    }
    void setItems(const QList<QWidget *> &items)
    {
        m_items = items;
        for (QWidget *w : items) w->setParent(this);
        build(QList<int>(items.size(), 0));
    }
    QSize minimumSizeHint() const override
    {
        // Width is zero unless holdsWidestItem is set.
        int width = 0;
        if (m_holdsWidestItem)
            for (QWidget *w : m_items) width = std::max(width, widthOf(w));
        // Height follows the current line split, so a wrapped row asks for more height.
        return {width, heightOf(m_lines)};
    }
    // The preferred size puts every item on one line. For example, items of 100, 200 and 150 with
    // spacing 8 give 466.
    QSize sizeHint() const override
    {
        int width = 0;
        for (QWidget *w : m_items) width += widthOf(w) + (width ? m_spacing : 0);
        return {width, heightOf(QList<int>(m_items.size(), 0))};
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const QList<int> lines = linesFor(width());
        // Only a change in the split rebuilds the layout, not every pixel of a resize.
        if (lines != m_lines) build(lines);
    }

private:
    // A button's own minimum is its caption (fitCaption); the style's floor does not count.
    static int widthOf(const QWidget *w) { return w->minimumWidth() > 0 ? w->minimumWidth() : w->minimumSizeHint().width(); }
    // Greedy fill: an item stays on the current line unless it would overflow a line that already
    // holds something. An item wider than the row still gets a line of its own. For example, width
    // 300, items 100, 150 and 120, spacing 8: the total reaches 258, then 386 > 300, so the split
    // is {0, 0, 1}.
    QList<int> linesFor(int width) const
    {
        QList<int> lines;
        int line = 0, used = 0;
        for (QWidget *w : m_items) {
            const int need = widthOf(w);
            if (used > 0 && used + m_spacing + need > width) {
                ++line;
                used = 0;
            }
            used += (used ? m_spacing : 0) + need;
            lines << line;
        }
        return lines;
    }
    // Each line is as tall as its tallest item's sizeHint, and lines are separated by the spacing.
    // lines.value gives 0 for an index past the list's end.
    int heightOf(const QList<int> &lines) const
    {
        QList<int> heights;
        for (int i = 0; i < m_items.size(); ++i) {
            const int line = lines.value(i);
            if (heights.size() <= line) heights.resize(line + 1);
            heights[line] = std::max(heights[line], m_items[i]->sizeHint().height());
        }
        int total = 0;
        for (int h : heights) total += h + (total ? m_spacing : 0);
        return total;
    }
    bool expands(const QList<int> &lines, int line) const
    {
        // True only when the expanding index is a real item and that item sits on the given line.
        return m_expanding >= 0 && m_expanding < lines.size() && lines[m_expanding] == line;
    }
    void build(const QList<int> &lines)
    {
        m_lines = lines;
        // Deleting the old layout leaves the items as children of the row, so the new layouts can
        // take them again.
        delete layout();
        auto *v = new QVBoxLayout(this);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(m_spacing);
        QHBoxLayout *h = nullptr;
        for (int i = 0; i < m_items.size(); ++i) {
            // A new line starts at the first item and wherever the line number changes. The line
            // being closed gets a trailing stretch unless it holds the expanding item, so its
            // items stay at the left.
            if (!h || lines[i] != lines[i - 1]) {
                if (h && !expands(lines, lines[i - 1])) h->addStretch(1);
                h = new QHBoxLayout;
                h->setSpacing(m_spacing);
                v->addLayout(h);
            }
            // Only the expanding item gets stretch 1, so it takes the room left on its line.
            h->addWidget(m_items[i], i == m_expanding ? 1 : 0);
        }
        // The last line is closed in the same way.
        if (h && !expands(lines, lines.value(m_items.size() - 1))) h->addStretch(1);
        // Tells the enclosing layout that the row's height may have changed.
        updateGeometry();
    }

    int m_spacing;
    int m_expanding;
    bool m_holdsWidestItem;
    QList<QWidget *> m_items;
    QList<int> m_lines;
};

// A column of the list area: a row of buttons over a list.
QWidget *listColumn(QWidget *parent, std::initializer_list<QPushButton *> buttons, QListWidget *lst)
{
    auto *w = new QWidget(parent);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    // The buttons go on more lines when the list is narrower than their captions.
    auto *row = new FlowRow(w, 3, -1, false);
    row->setItems(QList<QWidget *>(buttons.begin(), buttons.end()));
    v->addWidget(row);
    lst->setParent(w);
    // The list takes all the height beyond the button row.
    v->addWidget(lst, 1);
    return w;
}

} // namespace

void frmMain::buildLayout()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    auto *v = new QVBoxLayout(central);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(5);
    // The list area and command row keep their height. The splitter, added later with stretch 1,
    // takes all extra height.
    v->addWidget(buildListArea(), 0);
    v->addWidget(buildCommandRow(), 0);

    txtSQL = new QPlainTextEdit(central);
    widgets::NameForPeople(txtSQL, QStringLiteral("txtSQL"), QStringLiteral("SQL text"));
    txtSQL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Starts in 12-point Courier, which matches Slider1's starting position 7.
    QFont courier(QStringLiteral("Courier"), 12);
    courier.setStyleHint(QFont::TypeWriter);
    txtSQL->setFont(courier);
    txtSQL->setMinimumHeight(twipsToPixels(kMinimumPaneTwips));

    MSFlexGrid1 = new widgets::FlexGrid(central);
    widgets::NameForPeople(MSFlexGrid1, QStringLiteral("MSFlexGrid1"), QStringLiteral("Results"));
    MSFlexGrid1->setMinimumHeight(twipsToPixels(kMinimumPaneTwips));

    splSQLGrid = new QSplitter(Qt::Vertical, central);
    splSQLGrid->setObjectName(QStringLiteral("splSQLGrid"));
    splSQLGrid->setChildrenCollapsible(false);
    splSQLGrid->setHandleWidth(twipsToPixels(75));
    splSQLGrid->addWidget(txtSQL);
    splSQLGrid->addWidget(MSFlexGrid1);
    // Extra height is shared one part to the SQL box and three to the grid.
    splSQLGrid->setStretchFactor(0, 1);
    splSQLGrid->setStretchFactor(1, 3);
    // handle(1) lies between txtSQL and the grid; a splitter's handle 0 is never shown.
    QSplitterHandle *gridSizer = splSQLGrid->handle(1);
    widgets::NameForPeople(gridSizer, QStringLiteral("lblGridSizer"),
                           QStringLiteral("Sizer between the SQL text and the results"));
    v->addWidget(splSQLGrid, 1);

    // The status line under the grid: how many rows the grid shows, and whether there are more.
    lblRowCount = new QLabel(this);
    lblRowCount->setObjectName(QStringLiteral("lblRowCount"));
    lblRowCount->setAccessibleDescription(QStringLiteral("lblRowCount"));
    statusBar()->setObjectName(QStringLiteral("staMain"));
    statusBar()->setSizeGripEnabled(false);
    // Stretch 1 lets the row-count label take the full width of the status bar.
    statusBar()->addWidget(lblRowCount, 1);

    // The download frame sits outside any layout, so Form_Load can centre it over the other
    // controls with move.
    fraDownloadingNewVersion = new QFrame(central);
    fraDownloadingNewVersion->setObjectName(QStringLiteral("fraDownloadingNewVersion"));
    fraDownloadingNewVersion->setFrameShape(QFrame::Box);
    fraDownloadingNewVersion->setAutoFillBackground(true);
    fraDownloadingNewVersion->resize(twipsToPixels(4815), twipsToPixels(1395));
    auto *fv = new QVBoxLayout(fraDownloadingNewVersion);
    lblMessage = label(fraDownloadingNewVersion, "lblMessage", QStringLiteral("Downloading new version..."));
    lblMessage->setAlignment(Qt::AlignCenter);
    QFont big = lblMessage->font();
    big.setPointSizeF(13.5);
    lblMessage->setFont(big);
    fv->addWidget(lblMessage);
    fraDownloadingNewVersion->hide();

    // Single-shot, one-second timer. wireControls connects it to finishStartup, and Form_Load
    // starts it.
    tmrAutoStartAfterOneSecond = new QTimer(this);
    tmrAutoStartAfterOneSecond->setObjectName(QStringLiteral("tmrAutoStartAfterOneSecond"));
    tmrAutoStartAfterOneSecond->setInterval(1000);
    tmrAutoStartAfterOneSecond->setSingleShot(true);
    tmrWait = new QTimer(this);
    tmrWait->setObjectName(QStringLiteral("tmrWait"));
    tmrWait->setInterval(1000);
}

QWidget *frmMain::buildListArea()
{
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("listArea"));
    auto *h = new QHBoxLayout(area);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);

    // Alt letters: no button takes a letter of a menu of the menu bar (MainMenus).
    cmdGetTables = button(area, "cmdGetTables", QStringLiteral("&Get Tables"));
    cmdListRecords = button(area, "cmdListRecords", QStringLiteral("List"));
    cmdListDesc = button(area, "cmdListDesc", QStringLiteral("List Desc"));
    cmdCount = button(area, "cmdCount", QStringLiteral("Count"));
    cmdGetFields = button(area, "cmdGetFields", QStringLiteral("Get F&ields"));
    cmdGetCount = button(area, "cmdGetCount", QStringLiteral("Count By"));
    cmdGetCountDesc = button(area, "cmdGetCountDesc", QStringLiteral("Count By Desc"));
    lstDataSources = list(area, "lstDataSources", QStringLiteral("Data sources"));
    lstTables = list(area, "lstTables", QStringLiteral("Tables"));
    lstFields = list(area, "lstFields", QStringLiteral("Fields"));

    splLists = new QSplitter(Qt::Horizontal, area);
    splLists->setObjectName(QStringLiteral("splLists"));
    splLists->setChildrenCollapsible(false);
    splLists->setHandleWidth(twipsToPixels(75));
    // Each pane is a button row over its list. Data sources have Get Tables, tables have List,
    // List Desc and Count, and fields have Get Fields and the two Count By buttons.
    splLists->addWidget(listColumn(splLists, {cmdGetTables}, lstDataSources));
    splLists->addWidget(listColumn(splLists, {cmdListRecords, cmdListDesc, cmdCount}, lstTables));
    splLists->addWidget(listColumn(splLists, {cmdGetFields, cmdGetCount, cmdGetCountDesc}, lstFields));
    // Handles 1 and 2 lie between the three panes and take the names cmdListBoxSizer(0) and (1).
    for (int i = 1; i <= 2; ++i) {
        QSplitterHandle *sizer = splLists->handle(i);
        const QString name = QStringLiteral("cmdListBoxSizer(%1)").arg(i - 1);
        widgets::NameForPeople(sizer, name, i == 1 ? QStringLiteral("Sizer between data sources and tables")
                                                   : QStringLiteral("Sizer between tables and fields"));
    }
    // Starting sizes in pixels. applyStoredListWidths may replace them with stored widths during
    // Form_Load.
    splLists->setSizes({160, 240, 250});
    // Extra width is shared 2:3:3 among data sources, tables and fields.
    splLists->setStretchFactor(0, 2);
    splLists->setStretchFactor(1, 3);
    splLists->setStretchFactor(2, 3);
    h->addWidget(splLists, 1);

    // The SQL vocabulary: three narrow lists under captions, bottom-aligned with the lists.
    lstCommands = list(area, "lstCommands", QStringLiteral("Commands"));
    lstConnectors = list(area, "lstConnectors", QStringLiteral("Connectors"));
    lstOperators = list(area, "lstOperators", QStringLiteral("Operators"));
    // Each caption is as tall as a button's preferred height, the height of a one-line button row
    // above the lists beside them.
    const int captionHeight = cmdGetTables->sizeHint().height();
    const struct { QListWidget *list; const char *captionName; const char *caption; } vocab[] = {
        {lstCommands, "lblCommands", "Commands"},
        {lstConnectors, "lblConnectors", "Connectors"},
        {lstOperators, "lblOperators", "Operators"}};
    for (const auto &v : vocab) {
        auto *col = new QVBoxLayout;
        col->setSpacing(3);
        QLabel *cap = label(area, v.captionName, QString::fromLatin1(v.caption));
        cap->setFixedHeight(captionHeight);
        cap->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
        cap->setBuddy(v.list);
        col->addWidget(cap);
        // No horizontal bar: fillVocabularies later fixes each list's width to fit its entries.
        // The vertical bar is always shown, so that width can count it.
        v.list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v.list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        col->addWidget(v.list, 1);
        h->addLayout(col);
    }
    area->setMinimumHeight(180);
    area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return area;
}

QWidget *frmMain::buildCommandRow()
{
    // Spacing 8, and item 1, the query number, time-out and time group, expands. holdsWidestItem
    // keeps the row from getting narrower than its widest group.
    auto *row = new FlowRow(this, 8, 1, true);
    row->setObjectName(QStringLiteral("commandRow"));
    // The query buttons, the query number, time-out and time, then (right-aligned, or on lines of
    // their own in a narrow window)
    // the copy and view buttons and the font size.
    auto *buttons = new QWidget(row);
    auto *first = new QWidget(row);
    auto *second = new QWidget(row);
    auto *h = new QHBoxLayout(buttons);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);

    cmdExecuteSQL = button(row, "cmdExecuteSQL", QStringLiteral("Execute S&QL"));
    QFont bold = cmdExecuteSQL->font();
    bold.setBold(true);
    cmdExecuteSQL->setFont(bold);
    fitCaption(cmdExecuteSQL);   // bold text is wider
    cmdStop = button(row, "cmdStop", QStringLiteral("St&op"));
    cmdNew = button(row, "cmdNew", QStringLiteral("&New"));
    cmdCopyNew = button(row, "cmdCopyNew", QStringLiteral("&Copy New"));
    cmdClear = button(row, "cmdClear", QStringLiteral("C&lear"));
    for (QPushButton *b : {cmdExecuteSQL, cmdStop, cmdNew, cmdCopyNew, cmdClear})
        h->addWidget(b);
    h = new QHBoxLayout(first);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);

    lblQuery = label(row, "lblQuery", QStringLiteral("Query #"));
    lblQueryNumber = label(row, "lblQueryNumber", QStringLiteral("1"));
    lblQueryNumber->setMinimumWidth(24);
    SpinButton1 = new SpinButton(row);
    widgets::NameForPeople(SpinButton1, QStringLiteral("SpinButton1"), QStringLiteral("Query number"));
    SpinButton1->setToolTip(QStringLiteral("Advance Query Number to Scroll through Queries"));
    h->addWidget(lblQuery);
    h->addWidget(lblQueryNumber);
    h->addWidget(SpinButton1);
    h->addSpacing(8);

    auto *lblTimeOut = label(row, "lblTimeOut", QStringLiteral("TimeOut"));
    // Starts at 60 seconds; Form_Load sets the same value again.
    txtQueryTimeOut = new QLineEdit(QStringLiteral("60"), row);
    widgets::NameForPeople(txtQueryTimeOut, QStringLiteral("txtQueryTimeOut"),
                           QStringLiteral("Query time-out in seconds"));
    txtQueryTimeOut->setAlignment(Qt::AlignRight);
    txtQueryTimeOut->setFixedWidth(44);
    auto *lblSecs = label(row, "lblSecs", QStringLiteral("secs"));
    lblTimeOut->setBuddy(txtQueryTimeOut);
    h->addWidget(lblTimeOut);
    h->addWidget(txtQueryTimeOut);
    h->addWidget(lblSecs);
    h->addSpacing(8);

    lblTime = label(row, "lblTime", QStringLiteral("Time:"));
    lblTimeDiff = label(row, "lblTimeDiff", QStringLiteral("MM:SS"));
    h->addWidget(lblTime);
    h->addWidget(lblTimeDiff);
    // The trailing stretch lets this group absorb the row's spare width, which pushes the copy and
    // font group to the right when all three share a line.
    h->addStretch(1);
    h = new QHBoxLayout(second);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);

    cmdCopySQLToVBCode = button(row, "cmdCopySQLToVBCode", QStringLiteral("Copy SQL To VB"));
    cmdCopy = button(row, "cmdCopy", QStringLiteral("Copy"));
    cmdView = button(row, "cmdView", QStringLiteral("View"));
    for (QPushButton *b : {cmdCopySQLToVBCode, cmdCopy, cmdView})
        h->addWidget(b);
    h->addSpacing(8);

    lblFontSize = label(row, "lblFontSize", QStringLiteral("FontSize"));
    Slider1 = new QSlider(Qt::Horizontal, row);
    widgets::NameForPeople(Slider1, QStringLiteral("Slider1"), QStringLiteral("Font size of the SQL text"));
    // Seven positions: Arial 8 to 12, then Courier 10 and 12 (the start font).
    Slider1->setRange(1, 7);
    Slider1->setValue(7);
    // A click on the track moves one position at a time.
    Slider1->setPageStep(1);
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setMinimumWidth(50);
    Slider1->setMaximumWidth(90);
    lblFontSize->setBuddy(Slider1);
    h->addWidget(lblFontSize);
    h->addWidget(Slider1);
    // setItems reparents the three groups into the row; their order decides which group index 1
    // names.
    row->setItems({buttons, first, second});
    return row;
}

void frmMain::buildSourcesController()
{
    // The controller gets the widgets it fills and callbacks into the window, so it reads the Case
    // ticks and switches buttons only through these.
    MainWidgets w;
    w.lstDataSources = lstDataSources;
    w.lstTables = lstTables;
    w.lstFields = lstFields;
    w.grid = MSFlexGrid1;
    w.txtQueryTimeOut = txtQueryTimeOut;
    w.txtSQL = txtSQL;
    w.window = this;
    w.enableButtons = [this] { EnableButtons(); };
    w.disableButtons = [this] { DisableButtons(); };
    w.upperCaseChecked = [this] { return m_menus.mnuUpperCase->isChecked(); };
    w.lowerCaseChecked = [this] { return m_menus.mnuLowerCase->isChecked(); };
    w.sendDiagnosis = [](ProcessTrace &trace, const QString &kind) { return SendDiagnosis(trace, kind); };
    // Guarded because the sources controller is built before the workbench; a call before that
    // does nothing.
    w.ignoreNextTableClick = [this] {
        if (m_workbench) m_workbench->ignoreNextTableClick();
    };
    m_sources = std::make_unique<SourcesController>(w);
}

void frmMain::wireMenus()
{
    const MainMenus &m = m_menus;
    // Closing the window runs closeEvent, and so Form_Unload.
    connect(m.mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(m.mnuSetup, &QAction::triggered, this, &frmMain::showSetupDialog);
    connect(m.mnuFontArial, &QAction::triggered, this, [this] { SetFontName(QStringLiteral("Arial")); });
    connect(m.mnuFontCourier, &QAction::triggered, this, [this] { SetFontName(QStringLiteral("Courier")); });
    // Item i sets 8 + i points, the same offset SetFontName and SetFontSize use.
    for (int i = 0; i < m.mnuFontSizes.size(); ++i)
        connect(m.mnuFontSizes[i], &QAction::triggered, this, [this, i] { SetFontSize(8 + i); });
    // applyCase takes an int, so each choice passes its enum value cast to int.
    connect(m.mnuNormalCase, &QAction::triggered, this, [this] { applyCase(int(CasePreference::Normal)); });
    connect(m.mnuUpperCase, &QAction::triggered, this, [this] { applyCase(int(CasePreference::Upper)); });
    connect(m.mnuLowerCase, &QAction::triggered, this, [this] { applyCase(int(CasePreference::Lower)); });
    connect(m.mnuDiagnoseErrors, &QAction::toggled, this, [](bool on) { setDiagnoseErrorsChecked(on); });
    // Toggling the item switches runState's error trap at once.
    connect(m.mnuTrapErrors, &QAction::toggled, this, [](bool on) { runState().gErrorTrapOn = on; });
    const std::pair<QAction *, Companion> launchers[] = {
        {m.mnuJotwell, Companion::Jotwell}, {m.mnuCalculator, Companion::Calculator}, {m.mnuOrvella, Companion::Orvella}};
    for (const auto &[action, companion] : launchers)
        connect(action, &QAction::triggered, this, [companion] {
            // The configured calculator is read at each start, so a changed setting counts at once.
            const QString calculator = companion == Companion::Calculator ? ConfiguredCalculatorCommand() : QString();
            // The launch goes through RunTrapped, so a failure to start it is handled like errors
            // elsewhere.
            RunTrapped([companion, calculator] { LaunchCompanion(companion, calculator); });
        });
    // These dialogs are opened by the sources controller.
    connect(m.mnuAddAccessDatabase, &QAction::triggered, this, [this] { m_sources->showDatabasesDialog(); });
    connect(m.mnuODBCDataSources, &QAction::triggered, this, [this] { m_sources->showOdbcDataSourcesDialog(); });
    connect(m.mnuDSNPasswords, &QAction::triggered, this, [this] { m_sources->showDsnPasswordsDialog(); });
    connect(m.mnuTableFilters, &QAction::triggered, this, [this] { m_sources->showTableFiltersDialog(); });
}

void frmMain::wireControls()
{
    connect(cmdGetTables, &QPushButton::clicked, this, &frmMain::getTables);
    // Double-clicking a source or a table does what its button does.
    connect(lstDataSources, &QListWidget::itemDoubleClicked, this, &frmMain::getTables);
    connect(cmdGetFields, &QPushButton::clicked, this, &frmMain::getFields);
    connect(lstTables, &QListWidget::itemDoubleClicked, this, &frmMain::getFields);
    // Enter on a data source or a table does what a double-click does.
    widgets::ActOnKeys(lstDataSources, widgets::ActivationKeys::Enter, [this] { getTables(); });
    widgets::ActOnKeys(lstTables, widgets::ActivationKeys::Enter, [this] { getFields(); });
    connect(cmdExecuteSQL, &QPushButton::clicked, this, &frmMain::ExecuteSQL);
    // Ctrl+E runs the statement from anywhere in the window, even before the button is enabled.
    auto *ctrlE = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    ctrlE->setObjectName(QStringLiteral("shortcutExecuteSQL"));
    // WindowShortcut fires while the focus is anywhere in this window, but not in the Setup
    // dialog, which is a separate window.
    ctrlE->setContext(Qt::WindowShortcut);
    connect(ctrlE, &QShortcut::activated, this, &frmMain::ExecuteSQL);
    connect(m_menus.mnuExecuteSQL, &QAction::triggered, this, &frmMain::ExecuteSQL);
    cmdExecuteSQL->setToolTip(QStringLiteral("Run the SQL, or only the selected text (F5, Ctrl+Enter, Ctrl+E)"));

    connect(MSFlexGrid1, &widgets::FlexGrid::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint pos) {
                // Only a right press opens the Edit menu, trimmed to its grid items, at the
                // cursor.
                if (b == Qt::RightButton)
                    showGridPopup(MSFlexGrid1->mapToGlobal(pos));
            });
    connect(MSFlexGrid1, &widgets::FlexGrid::mouseUp, this, [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
        // Releasing a button on the grid shows these two items again, as the aboutToHide handler
        // in showGridPopup also does.
        m_menus.mnuCopySQLToVBCode->setVisible(true);
        m_menus.mnuPasteFromVBCode->setVisible(true);
    });
    connect(tmrAutoStartAfterOneSecond, &QTimer::timeout, this, [this] {
        // Fires once; the automatic run it could start is a maker-only switch, never on for users.
        tmrAutoStartAfterOneSecond->stop();
        finishStartup();
    });
    // Dragging a splitter hands the focus back to the SQL box, as the original sizers did.
    connect(splLists, &QSplitter::splitterMoved, this, [this] { txtSQL->setFocus(); });
    connect(splSQLGrid, &QSplitter::splitterMoved, this, [this] { txtSQL->setFocus(); });
}

void frmMain::fillVocabularies()
{
    // Clearing first lets a repeated call refill the lists without duplicates.
    lstCommands->clear();
    lstCommands->addItems(wb::CommandWords());
    lstConnectors->clear();
    lstConnectors->addItems(wb::ConnectorWords());
    lstOperators->clear();
    lstOperators->addItems(wb::OperatorWords());
    // Each vocabulary list is as wide as its longest entry or its caption, whichever is wider,
    // so neither is cut off in the font the desktop gives.
    const std::pair<QListWidget *, const char *> lists[] = {
        {lstCommands, "lblCommands"}, {lstConnectors, "lblConnectors"}, {lstOperators, "lblOperators"}};
    for (const auto &[lst, captionName] : lists) {
        // Captions are found by the object names buildListArea gave them; a caption that is not
        // found counts as zero width.
        const auto *cap = findChild<QLabel *>(QLatin1String(captionName));
        // Example: a longest entry of 70, a scroll bar of 16 and a frame of 1 per side give 70 +
        // 16 + 2 + 4 = 92 pixels, unless the caption is wider.
        const int entries = lst->sizeHintForColumn(0) + lst->verticalScrollBar()->sizeHint().width() +
                            2 * lst->frameWidth() + 4;
        const int caption = cap ? cap->sizeHint().width() : 0;
        lst->setFixedWidth(std::max(entries, caption));
    }
}

void frmMain::prepareGrid()
{
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setCols(9);
    // Nine equal columns share the grid's current width, so this runs only after the window is
    // shown. For example, a 7560-twip grid less 360 gives 7200 / 9 = 800 twips each.
    const int width = (MSFlexGrid1->toTwips(MSFlexGrid1->width()) - 360) / 9;
    for (int c = 0; c < 9; ++c)
        MSFlexGrid1->setColWidth(c, width);
    MSFlexGrid1->setRows(101);
}

} // namespace dv

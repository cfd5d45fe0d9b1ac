/*
 * Builds the workbench's modal dialogs and the syntax highlighter that colours SQL in them. Each
 * dialog builds its widgets in its constructor. Its OK button hands the input to a caller's
 * callback or to a wb:: SQL builder, and the dialog closes only when that step reports success.
 * SqlHighlighter colours a document while wb::HighlightingWanted allows it, and detaches
 * otherwise. It reads its colours from the showing widget's palette again whenever that palette
 * changes. frmView keeps its slider position in a file-level variable, so each new view opens at
 * the font chosen last during the run.
 */
#include "main/workbench/ui/WorkbenchDialogs.h"

#include "platform/widgets/AccessibleNames.h"
#include "main/store/ErrorReport.h"
#include "main/workbench/SavedQueries.h"
#include "main/workbench/SqlHighlightRules.h"
#include "main/workbench/SqlVbConversion.h"
#include "platform/dataaccess/Db.h"
#include "platform/widgets/CenterForm.h"
#include "platform/widgets/ListTexts.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QPalette>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTextDocument>
#include <QVBoxLayout>

namespace dv {

// The highlighter filters events on `box` to see palette changes, and keeps `m_text` so it can
// reattach to the document after detaching from it.
SqlHighlighter::SqlHighlighter(QTextDocument *document, QWidget *box)
    : QSyntaxHighlighter(static_cast<QObject *>(document)), m_text(document), m_box(box)
{
    // Colours must be read before setDocument below, because attaching colours the existing text
    // at once.
    takeColours();
    box->installEventFilter(this);
    // Connected before the highlighter's own reaction to changes, so that a change making the
    // text too long detaches it before it would go over every line.
    connect(document, &QTextDocument::contentsChange, this, [this] {
        // The decision rests on the whole document's character count, not on the size of the
        // change, so one edit can cross the limit either way.
        const bool wanted = wb::HighlightingWanted(m_text->characterCount());
        if (!wanted && this->document())
            setDocument(nullptr);
        else if (wanted && !this->document())
            setDocument(m_text);   // colours the whole text again
    });
    // Attaching here colours the text already present. Because it comes after the connect, the
    // lambda runs ahead of the highlighter's own contentsChange handling.
    setDocument(document);
}

void SqlHighlighter::takeColours()
{
    // rgb() carries alpha in its top byte, and the mask drops it to the 0xRRGGBB form the colours
    // use: opaque white 0xFFFFFFFF becomes 0xFFFFFF.
    const QPalette &p = m_box->palette();
    m_colours = wb::SqlColoursFor(p.color(QPalette::Active, QPalette::Base).rgb() & 0xFFFFFF,
                                  p.color(QPalette::Active, QPalette::Text).rgb() & 0xFFFFFF);
}

bool SqlHighlighter::eventFilter(QObject *watched, QEvent *event)
{
    // A palette change, such as a theme switch, refreshes the colours. A detached highlighter only
    // stores them and uses them when it reattaches.
    if (watched == m_box && event->type() == QEvent::PaletteChange) {
        takeColours();
        if (document()) rehighlight();
    }
    // The event is always passed on, never swallowed, so the box still handles its own palette
    // change.
    return QSyntaxHighlighter::eventFilter(watched, event);
}

void SqlHighlighter::highlightBlock(const QString &text)
{
    // The first block has no previous state (-1), which is clamped to 0 as the starting state.
    int state = std::max(0, previousBlockState());
    const QList<wb::SqlSpan> spans = wb::SqlHighlightSpans(text, state);
    // Each span gets a fresh format, so text outside every span keeps the document's default look.
    for (const wb::SqlSpan &span : spans) {
        QTextCharFormat f;
        switch (span.kind) {
        case wb::SqlTokenKind::Keyword: f.setForeground(QColor::fromRgb(m_colours.keyword)); f.setFontWeight(QFont::Bold); break;
        case wb::SqlTokenKind::String: f.setForeground(QColor::fromRgb(m_colours.string)); break;
        case wb::SqlTokenKind::Comment: f.setForeground(QColor::fromRgb(m_colours.comment)); f.setFontItalic(true); break;
        case wb::SqlTokenKind::Number: f.setForeground(QColor::fromRgb(m_colours.number)); break;
        }
        setFormat(span.start, span.length, f);
    }
    // The state as it stands after SqlHighlightSpans is stored for this line. The next line starts
    // from it, which lets constructs that span lines carry over; when it differs from before, Qt
    // re-colours the following block.
    setCurrentBlockState(state);
}

namespace {

// Adds a button with the given caption and role and sets its object name, so the button can be
// found by name like the other named controls. It is used for both OK and Cancel.
QPushButton *okButton(QDialogButtonBox *box, const char *name, const QString &caption, QDialogButtonBox::ButtonRole role)
{
    QPushButton *b = box->addButton(caption, role);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

frmSaveQueries::frmSaveQueries(QWidget *parent, std::function<bool(const QString &)> save)
    : QDialog(parent), m_save(std::move(save))
{
    setObjectName(QStringLiteral("frmSaveQueries"));
    setWindowTitle(QStringLiteral("Save Queries"));
    setModal(true);
    auto *v = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Description of Queries:"), this);
    txtQueryDesc = new QLineEdit(this);
    txtQueryDesc->setObjectName(QStringLiteral("txtQueryDesc"));
    // Typing stops at wb::kMaxDescriptionLength characters, so `m_save` never receives a longer
    // description.
    txtQueryDesc->setMaxLength(wb::kMaxDescriptionLength);
    txtQueryDesc->setMinimumWidth(360);
    label->setBuddy(txtQueryDesc);
    v->addWidget(label);
    v->addWidget(txtQueryDesc);
    auto *box = new QDialogButtonBox(this);
    QPushButton *ok = okButton(box, "cmdOK", QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    okButton(box, "cmdCancel", QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    // As the default button, OK is the button Enter presses from the line edit.
    ok->setDefault(true);
    v->addWidget(box);
    // Only the rejected signal is wired. OK closes the dialog through the lambda below, and only
    // when `m_save` returns true; on false the typed text stays for another try.
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_save(txtQueryDesc->text()))
            accept();
    });
    widgets::CenterForm(this);
}

frmLoadQueries::frmLoadQueries(QWidget *parent, std::function<bool(const QString &)> load)
    : QDialog(parent), m_load(std::move(load))
{
    setObjectName(QStringLiteral("frmLoadQueries"));
    setWindowTitle(QStringLiteral("Load Queries"));
    setModal(true);
    auto *v = new QVBoxLayout(this);
    lstQueryDesc = new QListWidget(this);
    dv::widgets::NameForPeople(lstQueryDesc, QStringLiteral("lstQueryDesc"), QStringLiteral("Saved query sets"));
    lstQueryDesc->setToolTip(QStringLiteral("Delete removes the selected set"));
    lstQueryDesc->setMinimumSize(360, 220);
    // The filter lets the dialog handle Delete and Enter on the list itself (see eventFilter).
    lstQueryDesc->installEventFilter(this);
    v->addWidget(lstQueryDesc, 1);
    auto *sort = new QGroupBox(QStringLiteral("Sort"), this);
    auto *sv = new QHBoxLayout(sort);
    optDescription = new QRadioButton(QStringLiteral("Query Description"), sort);
    optDescription->setObjectName(QStringLiteral("optDescription"));
    optDate = new QRadioButton(QStringLiteral("Date Descending"), sort);
    optDate->setObjectName(QStringLiteral("optDate"));
    // Date order is the default, and it is the order refill uses while optDescription is
    // unchecked.
    optDate->setChecked(true);
    sv->addWidget(optDescription);
    sv->addWidget(optDate);
    v->addWidget(sort);
    auto *box = new QDialogButtonBox(this);
    QPushButton *okb = okButton(box, "cmdOK", QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    okButton(box, "cmdCancel", QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    v->addWidget(box);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(okb, &QPushButton::clicked, this, &frmLoadQueries::ok);
    connect(lstQueryDesc, &QListWidget::itemDoubleClicked, this, &frmLoadQueries::ok);
    // The two radio buttons are exclusive, so optDescription toggles on every switch either way,
    // and this one connection refills once per change of order.
    connect(optDescription, &QRadioButton::toggled, this, &frmLoadQueries::refill);
    // The list is filled once before the dialog shows; later refills follow sort changes and
    // deletions.
    refill();
    widgets::CenterForm(this);
}

void frmLoadQueries::refill()
{
    // Clearing comes first, so a database error leaves the list empty and shows the standard error
    // box rather than a stale list.
    lstQueryDesc->clear();
    try {
        const auto order = optDescription->isChecked() ? wb::SavedSetOrder::Description : wb::SavedSetOrder::DateDescending;
        for (const wb::SavedSet &set : wb::SavedQueries().sets(order))
            lstQueryDesc->addItem(set.description);
    } catch (const db::Error &e) {
        ShowStandardError(e.number(), e.description());
    }
}

void frmLoadQueries::ok()
{
    QListWidgetItem *item = lstQueryDesc->currentItem();
    // A current item can exist while nothing is selected, so both are checked before loading.
    if (!item || !item->isSelected()) {
        ShowUserMessage(wb::kSelectAQueryFirst);
        return;
    }
    // A false result from `m_load` keeps the dialog open with the list unchanged.
    if (m_load(item->text()))
        accept();
}

void frmLoadQueries::deleteSelected()
{
    QListWidgetItem *item = lstQueryDesc->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString description = item->text();
    // Nothing is removed unless the user confirms the question naming the set.
    if (!AskUser(wb::DeleteSetQuestion(description)))
        return;
    // The row is read before refill, because refill clears the list and deletes `item`.
    const int index = lstQueryDesc->row(item);
    try {
        // The list is refilled even when removal fails, so it shows what is actually stored.
        wb::SavedQueries().remove(description);
    } catch (const db::Error &e) {
        ShowStandardError(e.number(), e.description());
    }
    refill();
    // The row to select is worked out from the old row and the new count. A negative result, such
    // as for an empty list, leaves nothing selected.
    const int select = wb::IndexAfterDelete(index, lstQueryDesc->count());
    if (select >= 0)
        lstQueryDesc->setCurrentRow(select);
}

bool frmLoadQueries::eventFilter(QObject *watched, QEvent *event)
{
    // Delete and Enter are consumed (true), so the list gets neither key. Every other key and
    // event passes on to QDialog.
    if (watched == lstQueryDesc && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete) {
            deleteSelected();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ok();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace {
// The start value 7 is the top of the slider's 1–7 range.
int lastViewSliderPosition = 7;   // the view's slider position, kept for the run
}

frmView::frmView(QWidget *parent, const QString &text) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmView"));
    setWindowTitle(QStringLiteral("View"));
    setModal(true);
    resize(1024, 768);
    auto *h = new QHBoxLayout(this);
    txtView = new QPlainTextEdit(this);
    dv::widgets::NameForPeople(txtView, QStringLiteral("txtView"), QStringLiteral("SQL text"));
    txtView->setReadOnly(true);
    txtView->setPlainText(text);
    // The highlighter takes the document as its QObject parent, so it is deleted with the document
    // and no pointer needs to be kept.
    new SqlHighlighter(txtView->document(), txtView);
    h->addWidget(txtView, 1);
    auto *side = new QVBoxLayout;
    auto *label = new QLabel(QStringLiteral("Font"), this);
    Slider1 = new QSlider(Qt::Vertical, this);
    dv::widgets::NameForPeople(Slider1, QStringLiteral("Slider1"), QStringLiteral("Font size of the view"));
    Slider1->setRange(1, 7);
    Slider1->setPageStep(1);
    // Inverted appearance puts position 1 at the top of the vertical slider and 7 at the bottom.
    Slider1->setInvertedAppearance(true);
    label->setBuddy(Slider1);
    side->addWidget(label);
    side->addWidget(Slider1, 1);
    h->addLayout(side);
    // Storing the position in the file-level variable is what lets the next view open at the same
    // font.
    auto apply = [this](int position) {
        lastViewSliderPosition = position;
        const wb::SliderFont sf = wb::FontForSliderPosition(position);
        QFont f(sf.name, sf.size);
        // The style hint lets Qt substitute a fixed-pitch or sans-serif font when the named family
        // is not installed.
        f.setStyleHint(sf.name == QLatin1String("Courier") ? QFont::TypeWriter : QFont::SansSerif);
        txtView->setFont(f);
    };
    connect(Slider1, &QSlider::valueChanged, this, apply);
    // setValue emits valueChanged only when the value changes. The slider starts at 1 (its range
    // minimum), so a saved position of 1 emits nothing; the explicit call below sets the font in
    // every case.
    Slider1->setValue(lastViewSliderPosition);
    apply(lastViewSliderPosition);
    widgets::CenterForm(this);
}

namespace {

QRadioButton *option(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QRadioButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

frmAddColumn::frmAddColumn(QWidget *parent, QString table) : QDialog(parent), m_table(std::move(table))
{
    setObjectName(QStringLiteral("frmAddColumn"));
    setWindowTitle(QStringLiteral("Add Column"));
    setModal(true);
    auto *v = new QVBoxLayout(this);
    auto *nameLabel = new QLabel(QStringLiteral("Column Name(s):"), this);
    txtColumnName = new QPlainTextEdit(this);
    dv::widgets::NameForPeople(txtColumnName, QStringLiteral("txtColumnName"), QStringLiteral("Column Name(s):"));
    // Tab moves focus instead of inserting a tab into the names.
    txtColumnName->setTabChangesFocus(true);
    txtColumnName->setMinimumSize(260, 110);
    nameLabel->setBuddy(txtColumnName);
    v->addWidget(nameLabel);
    v->addWidget(txtColumnName, 1);

    auto *frames = new QHBoxLayout;
    auto *fraDataType = new QGroupBox(QStringLiteral("Data Type:"), this);
    fraDataType->setObjectName(QStringLiteral("fraDataType"));
    auto *types = new QGridLayout(fraDataType);
    optText = option(fraDataType, "optText", QStringLiteral("Text  (Char)"));
    optText->setChecked(true);
    auto *sizeLabel = new QLabel(QStringLiteral("Column Size:"), fraDataType);
    // The size field starts at 30.
    txtColumnSize = new QLineEdit(QStringLiteral("30"), fraDataType);
    txtColumnSize->setObjectName(QStringLiteral("txtColumnSize"));
    txtColumnSize->setMaximumWidth(60);
    sizeLabel->setBuddy(txtColumnSize);
    optInteger = option(fraDataType, "optInteger", QStringLiteral("Integer"));
    optNumber = option(fraDataType, "optNumber", QStringLiteral("Number (Double)"));
    optDateTime = option(fraDataType, "optDateTime", QStringLiteral("DateTime"));
    types->addWidget(optText, 0, 0);
    types->addWidget(sizeLabel, 0, 1);
    types->addWidget(txtColumnSize, 0, 2);
    types->addWidget(optInteger, 1, 0);
    types->addWidget(optNumber, 2, 0);
    types->addWidget(optDateTime, 3, 0);
    // The size field is enabled only while Text is checked. toggled passes the new checked state
    // straight to setEnabled.
    connect(optText, &QRadioButton::toggled, txtColumnSize, &QWidget::setEnabled);

    auto *fraNullStatus = new QGroupBox(QStringLiteral("Null Status:"), this);
    fraNullStatus->setObjectName(QStringLiteral("fraNullStatus"));
    auto *nulls = new QVBoxLayout(fraNullStatus);
    optNull = option(fraNullStatus, "optNull", QStringLiteral("Null"));
    optNull->setChecked(true);
    optNotNull = option(fraNullStatus, "optNotNull", QStringLiteral("Not Null"));
    nulls->addWidget(optNull);
    nulls->addWidget(optNotNull);
    nulls->addStretch();
    frames->addWidget(fraDataType, 1);
    frames->addWidget(fraNullStatus);
    v->addLayout(frames);

    auto *box = new QDialogButtonBox(this);
    QPushButton *okb = okButton(box, "cmdOK", QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    okButton(box, "cmdCancel", QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    v->addWidget(box);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(okb, &QPushButton::clicked, this, &frmAddColumn::ok);
    txtColumnName->setFocus();
    widgets::CenterForm(this);
}

wb::AddColumnRequest frmAddColumn::request() const
{
    using Type = wb::AddColumnRequest::Type;
    wb::AddColumnRequest r;
    r.namesText = txtColumnName->toPlainText();
    // The first checked option wins, in this order, and Text is the fallback when none of the
    // other three is checked.
    r.type = optInteger->isChecked() ? Type::Integer
             : optNumber->isChecked() ? Type::Number
             : optDateTime->isChecked() ? Type::DateTime
                                         : Type::Text;
    // The size is passed as raw text; AddColumnSql checks it and reports through its error text.
    r.columnSize = txtColumnSize->text();
    r.notNull = optNotNull->isChecked();
    return r;
}

void frmAddColumn::ok()
{
    QString error;
    const QString sql = wb::AddColumnSql(m_table, request(), &error);
    // A non-empty error means no usable SQL. The dialog stays open and `m_sql` keeps its earlier
    // value.
    if (!error.isEmpty()) {
        ShowUserMessage(error);
        (error == wb::kColumnNameRequired ? static_cast<QWidget *>(txtColumnName) : txtColumnSize)->setFocus();
        return;
    }
    m_sql = sql;
    accept();
}

frmSelectTables::frmSelectTables(QWidget *parent, const QStringList &tables) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectTables"));
    setWindowTitle(QStringLiteral("Select Tables"));
    setModal(true);
    auto *v = new QVBoxLayout(this);
    lstTables = new QListWidget(this);
    dv::widgets::NameForPeople(lstTables, QStringLiteral("lstTables"), QStringLiteral("Tables to copy"));
    // In MultiSelection mode, each click toggles an item without needing Ctrl.
    lstTables->setSelectionMode(QAbstractItemView::MultiSelection);
    lstTables->addItems(tables);
    lstTables->setMinimumSize(300, 260);
    v->addWidget(lstTables, 1);
    auto *box = new QDialogButtonBox(this);
    QPushButton *okb = okButton(box, "cmdOK", QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    okButton(box, "cmdCancel", QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    okb->setDefault(true);
    v->addWidget(box);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // OK accepts with no check, so chosen() can be empty after Accepted.
    connect(okb, &QPushButton::clicked, this, &QDialog::accept);
    widgets::CenterForm(this);
}

QStringList frmSelectTables::chosen() const
{
    return widgets::ListTexts(lstTables, widgets::ListItems::Selected);
}

} // namespace dv

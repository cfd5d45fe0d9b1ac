/*
 * Shows a table's edit form as a fixed-size modal window. The window is built in one pass from the
 * stored description, the measured control widths and a layout computed in twips against the
 * primary screen's available area. The constructor loads the description. build then measures,
 * lays out, creates one widget per layout control, and sizes and places the window, converting
 * twips to pixels at the screen's logical DPI. Sample values are read lazily, once, and shared by
 * all controls; a failure to read them is reported after every control exists. printForm reads the
 * values back from the controls by their object names.
 */
#include "main/codegen/ui/frmDesignVBEditForm.h"
#include "main/codegen/routines/MeasureWidths.h"
#include "main/store/ErrorReport.h"

#include "main/codegen/FormFields.h"
#include "main/store/Module1.h"
#include "main/workbench/GridPrinter.h"
#include "platform/widgets/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace dv::codegen::ui {

namespace {

int screenDpi()
{
    // Without a primary screen, widgets::kDefaultDpi is used.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? int(screen->logicalDotsPerInch()) : widgets::kDefaultDpi;
}

// A stored Yes/No value as the sample data shows it.
bool isTrueValue(const QString &value)
{
    // Case and surrounding spaces are ignored, so " Yes " and "TRUE" count as checked, while "0",
    // "no" and an empty value do not.
    const QString v = value.trimmed().toLower();
    return v == u"-1" || v == u"1" || v == u"true" || v == u"yes";
}

QString buttonName(const QString &caption)
{
    // Every '&' is removed, so "&Print" gives "cmdPrint".
    return QStringLiteral("cmd") + QString(caption).remove(u'&');
}

} // namespace

frmDesignVBEditForm::frmDesignVBEditForm(UserSource &source, const QString &table, const Options &options,
                                         Hooks hooks, QWidget *parent)
    : QDialog(parent), m_hooks(WithDefaults(std::move(hooks)))
{
    setObjectName(QStringLiteral("frmDesignVBEditForm"));
    setModal(true);
    // The name is set before loading, so a failed load still leaves the table's name in m_table.
    // build then runs on that partial description, and the error goes to the parent because this
    // window is not shown yet.
    m_table.table = table;
    try {
        m_table = LoadTableDescription(source, table);
    } catch (const db::Error &e) {
        m_hooks.standardError(parent, e);
    }
    build(source, options);
}

void frmDesignVBEditForm::build(UserSource &source, const Options &options)
{
    const RoutineOptions routine{options.casePreference, source.kind()};
    // Widths come from the all-records query when the options supply one, otherwise from
    // MeasureControlWidths. A width error is reported, but building goes on with what came back.
    m_widths = options.allRecordsSelect
                   ? GetTextboxWidthsFromRS(source, m_table, options.allRecordsSelect(m_table), options.widths,
                                            FontTextWidth(options.measureFont))
                   : MeasureControlWidths(source, m_table, routine, options.widths, FontTextWidth(options.measureFont));
    if (m_widths.error) m_hooks.standardError(parentWidget(), *m_widths.error);

    const int dpi = screenDpi();
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen, an available area of 1024 by 768 pixels is assumed.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The layout gets the available area in twips so it can fit the form to the screen and choose
    // its position.
    m_layout = LayOutPreviewForm(m_table, m_widths, widgets::pixelsToTwips(area.width(), dpi),
                                 widgets::pixelsToTwips(area.height(), dpi));
    setWindowTitle(m_layout.caption);
    // Controls are created in layout order. A label looks for its box among the children that
    // already exist, so it gets a buddy only if its box comes earlier in the list.
    for (const PreviewControl &c : m_layout.controls) createControl(source, options, c, dpi);
    // Reported once, after all the controls exist, because the sample read is tried only once and
    // its error is kept in m_sampleError.
    if (m_sampleError)
        m_hooks.message(parentWidget(), QStringLiteral("The sample values of table %1 cannot be read, so the preview "
                                                       "shows its controls empty.\n\n%2")
                                            .arg(m_table.table, StandardErrorText(m_sampleError->number(),
                                                                                  m_sampleError->description())));
    setFixedSize(widgets::twipsToPixels(m_layout.width, dpi), widgets::twipsToPixels(m_layout.height, dpi));
    // The position is measured from the top-left corner of the available area, not from the whole
    // screen.
    move(area.left() + widgets::twipsToPixels(m_layout.left, dpi), area.top() + widgets::twipsToPixels(m_layout.top, dpi));
}

QWidget *frmDesignVBEditForm::createControl(UserSource &source, const Options &options, const PreviewControl &c,
                                            int dpi)
{
    // Controls with no column, such as buttons, get an empty id and an empty spoken caption.
    const QString id = c.column >= 0 ? RemoveBracketsAndSpaces(m_table.column(c.column).name) : QString();
    const QString spaced = c.column >= 0 ? PutSpacesInLabels(m_table.column(c.column).label) : QString();
    // The first control that needs a sample reads them all. On failure, the list is filled with
    // one nullopt per column, so later calls return "" without trying again.
    auto sample = [&]() -> QString {
        if (!m_samples) {
            try {
                m_samples = SampleValues(source, options.casePreference, m_table);
            } catch (const db::Error &e) {
                // A preview without sample values is still a preview; the user is told once.
                m_sampleError = e;
                m_samples = QList<std::optional<QString>>(m_table.count());
            }
        }
        // value() returns nullopt for an out-of-range column, which then becomes "".
        return m_samples->value(c.column).value_or(QString());
    };
    QWidget *w = nullptr;
    switch (c.kind) {
    case PreviewKind::TextBox: {
        auto *e = new QLineEdit(this);
        e->setReadOnly(c.locked);
        e->setText(sample());
        // Moving the cursor to position 0 shows the start of a long value rather than its end.
        e->setCursorPosition(0);
        NameControl(e, QStringLiteral("txt") + id, spaced);
        w = e;
        break;
    }
    case PreviewKind::ComboBox: {
        auto *box = new QComboBox(this);
        NameControl(box, QStringLiteral("cbo") + id, spaced);
        box->setEnabled(!c.locked);
        w = box;
        const FormFieldValues &f = m_table.field(c.column);
        // Only a field with a lookup gets items. When the fill reports a width above 0, that width
        // replaces the layout's width and the function returns early, skipping the geometry at the
        // end. On an error, or a width of 0, the layout's geometry is used.
        if (f.hasLookup()) {
            try {
                const ComboFill fill = FillVBComboBox(source, options.casePreference, f.lookupTable,
                                                      m_table.column(c.column).name, f.lookupField,
                                                      FontTextWidth(options.measureFont));
                for (const ComboItem &item : fill.items) box->addItem(item.text, item.itemData);
                if (!fill.items.isEmpty()) box->setCurrentIndex(0);
                if (fill.width > 0) {
                    w->setGeometry(widgets::twipsToPixels(c.left, dpi), widgets::twipsToPixels(c.top, dpi),
                                   widgets::twipsToPixels(fill.width, dpi), widgets::twipsToPixels(c.height, dpi));
                    return w;
                }
            } catch (const db::Error &e) {
                m_hooks.standardError(parentWidget(), e);
            }
        }
        break;
    }
    case PreviewKind::CheckBox: {
        auto *box = new QCheckBox(c.caption, this);
        box->setObjectName(QStringLiteral("chk") + id);
        box->setLayoutDirection(Qt::RightToLeft);   // caption on the left, box on the right
        box->setChecked(isTrueValue(sample()));
        w = box;
        break;
    }
    case PreviewKind::Label: {
        auto *label = new QLabel(c.caption, this);
        label->setObjectName(QStringLiteral("lbl") + id);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The label becomes the buddy of the same column's text box or combo box, if one has
        // already been created; check boxes carry their own caption.
        for (QWidget *buddy : findChildren<QWidget *>())
            if (buddy->objectName() == QStringLiteral("txt") + id || buddy->objectName() == QStringLiteral("cbo") + id)
                label->setBuddy(buddy);
        w = label;
        break;
    }
    case PreviewKind::Button: {
        auto *button = new QPushButton(c.caption, this);
        button->setObjectName(buttonName(c.caption));
        button->setAutoDefault(false);
        // The caption decides the action: "&OK" accepts, "&Cancel" rejects, and any other caption
        // prints.
        if (c.caption == u"&OK") connect(button, &QPushButton::clicked, this, &QDialog::accept);
        else if (c.caption == u"&Cancel") connect(button, &QPushButton::clicked, this, &QDialog::reject);
        else connect(button, &QPushButton::clicked, this, [this] { printForm(); });
        w = button;
        break;
    }
    }
    // Every position and size is given in twips by the layout and converted at the screen's DPI.
    w->setGeometry(widgets::twipsToPixels(c.left, dpi), widgets::twipsToPixels(c.top, dpi),
                   widgets::twipsToPixels(c.width, dpi), widgets::twipsToPixels(c.height, dpi));
    return w;
}

bool frmDesignVBEditForm::printForm()
{
    // When the hooks give no surface, nothing is printed and false is returned.
    auto surface = m_hooks.printSurface(this, m_layout.caption);
    if (!surface) return false;
    wb::PrintTitle(*surface, m_layout.caption, 0, 12);
    surface->setFontSize(9);
    for (const PreviewControl &c : m_layout.controls) {
        // Labels and controls without a column are skipped, so each printed line is a field
        // caption followed by its value.
        if (c.column < 0 || c.kind == PreviewKind::Label) continue;
        const QString name = RemoveBracketsAndSpaces(m_table.column(c.column).name);
        QString value;
        // At most one of these lookups finds a control for a given column; check boxes print kTrue
        // or kFalse.
        if (auto *e = findChild<QLineEdit *>(QStringLiteral("txt") + name)) value = e->text();
        if (auto *b = findChild<QComboBox *>(QStringLiteral("cbo") + name)) value = b->currentText();
        if (auto *k = findChild<QCheckBox *>(QStringLiteral("chk") + name)) value = k->isChecked() ? kTrue : kFalse;
        surface->printLine(PutSpacesInLabels(m_table.column(c.column).label) + QStringLiteral(": ") + value);
    }
    if (surface->endDoc()) return true;
    // When endDoc fails, the surface's error text is shown after the fixed prefix.
    m_hooks.message(this, QStringLiteral("Error: 482 ") + surface->errorString());
    return false;
}

void GenPreviewForm(UserSource &source, const QString &table, const Options &options, const Hooks &hooks,
                    QWidget *parent)
{
    // The preview lives on the stack for the length of the modal run. The raw hooks pass through
    // WithDefaults again here, before runModal is called.
    frmDesignVBEditForm preview(source, table, options, hooks, parent);
    WithDefaults(hooks).runModal(preview);
}

} // namespace dv::codegen::ui

/*
 * Edits one stored form-field row: read-only identity boxes, the object type, a lookup table found
 * from the schema, the lookup field, and the Locked and Visible flags. The constructor builds the
 * controls, loads the row by id, then sizes and centres the window. Choosing an object type or
 * clicking Locked applies the rules from EditFormFieldRules, which may change or refuse Locked. OK
 * writes the row through save and closes only when the write succeeds; Print prints a card of the
 * current, unsaved edits.
 */
#include "main/codegen/ui/frmEditFormField.h"

#include "platform/widgets/AccessibleNames.h"
#include "main/codegen/EditFormFieldRules.h"
#include "platform/widgets/CenterForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv::codegen::ui {

frmEditFormField::frmEditFormField(UserSource &source, qint64 id, Hooks hooks, QWidget *parent)
    : QDialog(parent), m_source(source), m_hooks(WithDefaults(std::move(hooks)))
{
    setObjectName(QStringLiteral("frmEditFormField"));
    setWindowTitle(QStringLiteral("Form Field"));
    setModal(true);
    // build must come before load, because load fills the controls that build creates.
    build();
    load(id);
    adjustSize();
    widgets::CenterForm(this);
}

void frmEditFormField::build()
{
    auto readOnly = [this](const QString &name, const QString &description) {
        auto *e = new QLineEdit(this);
        e->setReadOnly(true);
        NameControl(e, name, description);
        return e;
    };
    m_id = readOnly(QStringLiteral("txtFFID"), QStringLiteral("Form field number"));
    m_field = readOnly(QStringLiteral("txtFFField"), QStringLiteral("Field"));
    m_database = readOnly(QStringLiteral("txtFFDatabase"), QStringLiteral("Database"));
    m_table = readOnly(QStringLiteral("txtFFTable"), QStringLiteral("Table"));
    m_objectType = new QComboBox(this);
    NameControl(m_objectType, QStringLiteral("cboFFObjectType"), QStringLiteral("Object type"));
    m_lookupTable = new QComboBox(this);
    NameControl(m_lookupTable, QStringLiteral("cboFFLookupTable"), QStringLiteral("Lookup table"));
    m_lookupTable->setEnabled(false);   // found from the schema, never chosen
    m_lookupField = new QComboBox(this);
    NameControl(m_lookupField, QStringLiteral("cboFFLookupField"), QStringLiteral("Lookup field"));
    m_locked = new QCheckBox(QStringLiteral("Locked"), this);
    m_locked->setObjectName(QStringLiteral("chkFFLocked"));
    m_visible = new QCheckBox(QStringLiteral("Visible"), this);
    m_visible->setObjectName(QStringLiteral("chkFFVisible"));

    auto *form = new QFormLayout;
    // Each box is announced by the label beside it, as a sighted user reads it.
    const auto labelled = [this, form](const QString &caption, QWidget *box) {
        auto *label = new QLabel(caption, this);
        // The label's name is the box's name without its 3-letter prefix: "cboFFObjectType" gives
        // "lblFFObjectType". The spoken name is the caption without '&' and ':': "&Object Type:"
        // gives "Object Type".
        label->setObjectName(QStringLiteral("lbl") + box->objectName().mid(3));
        label->setBuddy(box);
        dv::widgets::NameForPeople(box, QString(caption).remove(u'&').remove(u':').trimmed());
        form->addRow(label, box);
    };
    labelled(QStringLiteral("ID:"), m_id);
    labelled(QStringLiteral("Field:"), m_field);
    labelled(QStringLiteral("Database:"), m_database);
    labelled(QStringLiteral("Table:"), m_table);
    labelled(QStringLiteral("&Object Type:"), m_objectType);
    labelled(QStringLiteral("Lookup Table:"), m_lookupTable);
    labelled(QStringLiteral("Lookup &Field:"), m_lookupField);
    // The check boxes carry their own captions, so their rows have empty labels.
    form->addRow(QString(), m_locked);
    form->addRow(QString(), m_visible);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_print = new QPushButton(QStringLiteral("&Print"), this);
    m_print->setObjectName(QStringLiteral("cmdPrint"));
    // With auto-default off, keyPressEvent alone decides what Enter does.
    for (QPushButton *b : {m_ok, m_cancel, m_print}) b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_print);

    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
    setMinimumWidth(420);

    // activated and clicked fire only on user actions, not on the setCurrentIndex and setChecked
    // calls in load, so loading a row never runs the rules.
    connect(m_objectType, &QComboBox::activated, this, &frmEditFormField::objectTypeChosen);
    connect(m_locked, &QCheckBox::clicked, this, &frmEditFormField::lockedClicked);
    // When save fails, the dialog stays open with the user's edits.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (save()) accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_print, &QPushButton::clicked, this, [this] { printCard(); });
}

void frmEditFormField::load(qint64 id)
{
    try {
        const std::optional<FormFieldRow> row = ReadFormField(id);
        // A missing row, or one with an empty field, leaves the boxes empty and m_loaded false, so
        // OK then does nothing.
        if (!row || row->field.isEmpty()) return;
        m_row = *row;
        m_id->setText(QString::number(m_row.id));
        m_field->setText(m_row.field);
        m_database->setText(m_row.database);
        m_table->setText(m_row.table);
        const FormFieldValues &v = m_row.values;
        m_objectType->addItems(ObjectTypeChoices(m_row.field, v.objectType));
        // findText gives -1 when the stored type is not among the choices, which leaves no type
        // selected.
        m_objectType->setCurrentIndex(m_objectType->findText(v.objectType));
        // Only ID columns get lookup choices. When no table has this field as its first field, the
        // lookup table is left unselected and the lookup field list stays empty.
        if (IsIdColumnName(m_row.field)) {
            m_lookupTable->addItems(m_source.tables());
            if (const auto lookup = GetTableContainingIDFieldAsFirstField(m_source, m_row.field)) {
                m_lookupTable->setCurrentIndex(m_lookupTable->findText(lookup->table));
                listLookupFields(lookup->table, v.lookupField);
            } else {
                m_lookupTable->setCurrentIndex(-1);
            }
        }
        m_locked->setChecked(v.isLocked());
        m_visible->setChecked(v.isVisible());
        m_loaded = true;
    } catch (const db::Error &e) {
        m_hooks.standardError(this, e);
    }
}

void frmEditFormField::listLookupFields(const QString &lookupTable, const QString &selected)
{
    // The list is cleared before it is refilled. An empty selection, or a name that is not found,
    // leaves no current field.
    m_lookupField->clear();
    for (const ColumnInfo &c : m_source.columns(lookupTable).columns) m_lookupField->addItem(c.name);
    m_lookupField->setCurrentIndex(selected.isEmpty() ? -1 : m_lookupField->findText(selected));
}

bool frmEditFormField::hasLookup() const
{
    // A lookup counts only when both a table and a field are current.
    return m_lookupTable->currentIndex() >= 0 && m_lookupField->currentIndex() >= 0;
}

void frmEditFormField::objectTypeChosen()
{
    // The rule returns the new Locked state, computed from the chosen type, the lookup and the
    // current state.
    m_locked->setChecked(LockedAfterObjectTypeChoice(m_objectType->currentText(), hasLookup(), m_locked->isChecked()));
}

void frmEditFormField::lockedClicked(bool checked)
{
    // By the time clicked fires, the box has already toggled, so a refusal shows the reason and
    // sets the box back to its previous state.
    if (const auto refusal = RefusedLockedClick(m_objectType->currentText(), hasLookup(), checked)) {
        m_hooks.message(this, *refusal);
        m_locked->setChecked(!checked);
    }
}

FormFieldRow frmEditFormField::currentRow() const
{
    // Starts from the loaded row and overwrites its editable values; a lookup with no current item
    // is stored as an empty string.
    FormFieldRow row = m_row;
    row.values.objectType = m_objectType->currentText();
    row.values.lookupTable = m_lookupTable->currentIndex() >= 0 ? m_lookupTable->currentText() : QString();
    row.values.lookupField = m_lookupField->currentIndex() >= 0 ? m_lookupField->currentText() : QString();
    row.values.locked = m_locked->isChecked() ? kTrue : kFalse;
    row.values.visible = m_visible->isChecked() ? kTrue : kFalse;
    return row;
}

bool frmEditFormField::save()
{
    // A row that never loaded is never written.
    if (!m_loaded) return false;
    try {
        UpdateFormField(currentRow());
        return true;
    } catch (const db::Error &e) {
        m_hooks.standardError(this, e);
        return false;
    }
}

bool frmEditFormField::printCard()
{
    auto surface = m_hooks.printSurface(this, QStringLiteral("FormField"));
    if (!surface) return false;
    // An empty failure text means the card printed.
    const QString failure = PrintFormFieldCard(*surface, currentRow());
    if (failure.isEmpty()) return true;
    m_hooks.message(this, failure);
    return false;
}

void frmEditFormField::keyPressEvent(QKeyEvent *event)
{
    // Enter moves on to the next control, as in the other dialogs; on a button it presses it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (auto *button = qobject_cast<QPushButton *>(focusWidget())) {
            button->click();
        } else {
            focusNextChild();
        }
        return;
    }
    // Enter with a modifier, and every other key, gets the dialog's usual handling.
    QDialog::keyPressEvent(event);
}

} // namespace dv::codegen::ui

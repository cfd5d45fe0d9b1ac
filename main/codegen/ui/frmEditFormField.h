// The Form Field dialog: edits one stored form-field row (object type, lookup field, Locked,
// Visible), keeps the Locked rules, writes the row on OK and prints it as a card.
#pragma once

#include "main/codegen/FormFields.h"
#include "main/codegen/ui/FormFieldWindows.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace dv::codegen::ui {

class frmEditFormField : public QDialog {
    Q_OBJECT
public:
    // Reads row `id`; the lookup table is found again from the source's schema.
    frmEditFormField(UserSource &source, qint64 id, Hooks hooks, QWidget *parent = nullptr);

    // False when the row could not be read or names no field (the controls stay empty).
    bool loaded() const { return m_loaded; }
    // The row as the controls show it now.
    FormFieldRow currentRow() const;
    // "&OK": writes the row. False (dialog stays open) after the error was shown.
    bool save();
    // "&Print": the card of the current values; false when cancelled or failed (message shown).
    bool printCard();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    void load(qint64 id);
    void listLookupFields(const QString &lookupTable, const QString &selected);
    bool hasLookup() const;
    void objectTypeChosen();
    void lockedClicked(bool checked);

    UserSource &m_source;
    Hooks m_hooks;
    FormFieldRow m_row;
    bool m_loaded = false;
    QLineEdit *m_id = nullptr, *m_field = nullptr, *m_database = nullptr, *m_table = nullptr;
    QComboBox *m_objectType = nullptr, *m_lookupTable = nullptr, *m_lookupField = nullptr;
    QCheckBox *m_locked = nullptr, *m_visible = nullptr;
    QPushButton *m_ok = nullptr, *m_cancel = nullptr, *m_print = nullptr;
};

} // namespace dv::codegen::ui

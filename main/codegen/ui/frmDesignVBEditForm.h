// The edit-form preview: a real window with a real control per visible column, placed as the
// preview layout says and filled with the table's first values and its lookup lists.
#pragma once

#include "main/codegen/PreviewLayout.h"
#include "main/codegen/ui/FormFieldWindows.h"

#include <QDialog>

namespace dv::codegen::ui {

class frmDesignVBEditForm : public QDialog {
    Q_OBJECT
public:
    // Reads the table's description, measures its data and builds the controls. Failures are
    // shown through the hooks; the preview then shows what could be built.
    frmDesignVBEditForm(UserSource &source, const QString &table, const Options &options, Hooks hooks,
                        QWidget *parent = nullptr);

    const PreviewLayout &previewLayout() const { return m_layout; }
    const TableDescription &description() const { return m_table; }
    const ControlWidths &widths() const { return m_widths; }
    // "&Print": the form's captions and values, one line each.
    bool printForm();

private:
    void build(UserSource &source, const Options &options);
    QWidget *createControl(UserSource &source, const Options &options, const PreviewControl &c, int dpi);

    Hooks m_hooks;
    TableDescription m_table;
    ControlWidths m_widths;
    std::optional<db::Error> m_sampleError;   // the first sample value that could not be read
    std::optional<QList<std::optional<QString>>> m_samples;   // read once, on the first control needing one
    PreviewLayout m_layout;
};

// Builds the preview of the table's edit form and shows it modally (through hooks.runModal).
void GenPreviewForm(UserSource &source, const QString &table, const Options &options, const Hooks &hooks,
                    QWidget *parent = nullptr);

} // namespace dv::codegen::ui

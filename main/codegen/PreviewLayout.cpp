#include "main/codegen/PreviewLayout.h"

#include "main/startup/core/Module1.h"

#include <algorithm>

namespace dv::codegen {

int PreviewRowSpacing(int columnCount)
{
    if (columnCount < 9) return 195;
    if (columnCount < 13) return 150;
    if (columnCount < 16) return 120;
    return 80;
}

namespace {

// The control of one visible column (and its label) at left/top.
void placeColumn(PreviewLayout &layout, const TableDescription &table, const ControlWidths &widths,
                 int i, int left, int top)
{
    const FormFieldValues &f = table.field(i);
    const int labelWidth = widths.labelWidths.value(i);
    const QString caption = PutSpacesInLabels(table.column(i).label);
    if (f.objectType == kCheckBox) {
        // The caption stands left of a right-aligned box, in line with the other labels.
        layout.controls.append({PreviewKind::CheckBox, i, caption, left - (400 + labelWidth) + 180, top,
                                400 + labelWidth, kPreviewRowHeight, false});
        return;
    }
    const PreviewKind kind = f.objectType == kComboBox ? PreviewKind::ComboBox : PreviewKind::TextBox;
    layout.controls.append({kind, i, QString(), left, top, widths.textBoxWidths.value(i), kPreviewRowHeight,
                            f.isLocked()});
    layout.controls.append({PreviewKind::Label, i, caption, left - labelWidth - 600, top, 400 + labelWidth,
                            kPreviewRowHeight, false});
}

void placeButtons(PreviewLayout &layout, int buttonTop, int screenWidth)
{
    constexpr int gap = 300;
    constexpr int total = 3 * kPreviewButtonWidth + 2 * gap;
    // Centred in the window, or on the screen when the window is wider than the screen.
    const int room = layout.width > screenWidth ? screenWidth : layout.width;
    int x = (room - total) / 2;
    for (const char *caption : {"&OK", "&Cancel", "&Print"}) {
        layout.controls.append({PreviewKind::Button, -1, QString::fromLatin1(caption), x, buttonTop,
                                kPreviewButtonWidth, kPreviewButtonHeight, false});
        x += kPreviewButtonWidth + gap;
    }
}

} // namespace

PreviewLayout LayOutPreviewForm(const TableDescription &table, const ControlWidths &widths,
                                int screenWidth, int screenHeight)
{
    PreviewLayout layout;
    const int sp = PreviewRowSpacing(table.count());
    layout.rowSpacing = sp;
    layout.caption = PutSpacesInLabels(table.table);
    const int firstTop = 200 + sp;
    const int lowest = (screenHeight - 2000) - (200 + 6 * sp + 375);
    int left = 200 + widths.maxLabelWidth + 800;
    int bottom = 200;
    int wrapButtonTop = -1;
    for (int i = 0; i < table.count() && i < table.fields.size(); ++i) {
        if (!table.field(i).isVisible()) continue;
        int top = bottom + sp;
        // A control column holds at least one row, so a tiny screen cannot wrap forever.
        if (top > lowest && top != firstTop) {
            wrapButtonTop = top + 3 * sp;
            top = firstTop;
            left += widths.maxTextBoxWidth + 1200;
        }
        placeColumn(layout, table, widths, i, left, top);
        bottom = top + kPreviewRowHeight;
    }
    // The window takes in every control column, the last one included.
    layout.width = 1600 + widths.maxTextBoxWidth + 200 + widths.maxLabelWidth + left;
    const int buttonTop = wrapButtonTop >= 0 ? wrapButtonTop : bottom + 3 * sp;
    placeButtons(layout, buttonTop, screenWidth);
    layout.height = buttonTop + 6 * sp + 575;
    layout.left = (screenWidth - layout.width) / 2;
    layout.top = (screenHeight - layout.height) / 2;
    return layout;
}

} // namespace dv::codegen

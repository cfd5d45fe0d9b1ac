#include "main/codegen/PreviewLayout.h"

#include "main/sources/DatabaseKind.h"
#include "main/store/Module1.h"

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

FieldRows LayOutFieldRows(const TableDescription &table, const ControlWidths &widths, int screenHeight,
                          const QList<int> &heights, WrapShift shift)
{
    FieldRows out;
    const int sp = PreviewRowSpacing(table.count());
    out.rowSpacing = sp;
    const int firstTop = 200 + sp;
    const int lowest = (screenHeight - 2000) - (200 + 6 * sp + 375);
    const int columns = int(qMin(qsizetype(table.count()), table.fields.size()));
    // The widest text box among the visible columns from..columns-1.
    const auto widestFrom = [&](int from) {
        int widest = 0;
        for (int j = from; j < columns; ++j)
            if (table.field(j).isVisible()) widest = qMax(widest, widths.textBoxWidths.value(j));
        return widest;
    };
    int left = 200 + widths.maxLabelWidth + 800;
    int bottom = 200;
    int widestPlaced = 0;   // in the current control column
    int wrapButtonTop = -1;
    for (int i = 0; i < columns; ++i) {
        if (!table.field(i).isVisible()) continue;
        int top = bottom + sp;
        // A control column holds at least one row, so a tiny screen cannot wrap forever.
        if (top > lowest && top != firstTop) {
            wrapButtonTop = top + 3 * sp;
            top = firstTop;
            left += (shift == WrapShift::WidestOfTable ? widths.maxTextBoxWidth : qMax(widestFrom(i), widestPlaced)) +
                    1200;
            widestPlaced = 0;
        }
        const int height = heights.value(i, kPreviewRowHeight);
        out.rows.append({i, left, top, height});
        widestPlaced = qMax(widestPlaced, widths.textBoxWidths.value(i));
        bottom = top + height;
    }
    out.lastLeft = left;
    out.buttonTop = wrapButtonTop >= 0 ? wrapButtonTop : bottom + 3 * sp;
    return out;
}

PreviewLayout LayOutPreviewForm(const TableDescription &table, const ControlWidths &widths,
                                int screenWidth, int screenHeight)
{
    PreviewLayout layout;
    const FieldRows rows = LayOutFieldRows(table, widths, screenHeight, {}, WrapShift::WidestOfTable);
    layout.rowSpacing = rows.rowSpacing;
    // The table's own name, not in its kind's quotes.
    layout.caption = PutSpacesInLabels(UnquoteAnyKind(table.table));
    for (const FieldRow &row : rows.rows) placeColumn(layout, table, widths, row.column, row.left, row.top);
    // The window takes in every control column, the last one included.
    layout.width = 1600 + widths.maxTextBoxWidth + 200 + widths.maxLabelWidth + rows.lastLeft;
    placeButtons(layout, rows.buttonTop, screenWidth);
    layout.height = rows.buttonTop + 6 * rows.rowSpacing + 575;
    layout.left = (screenWidth - layout.width) / 2;
    layout.top = (screenHeight - layout.height) / 2;
    return layout;
}

} // namespace dv::codegen

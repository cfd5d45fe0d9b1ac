// The layout of the edit-form preview, as plain numbers: every control's kind, caption and
// rectangle in twips, so the preview window only creates and places real controls.
#pragma once

#include "main/codegen/ControlWidths.h"
#include "main/codegen/TableDescription.h"

#include <QList>
#include <QString>

namespace dv::codegen {

enum class PreviewKind { TextBox, ComboBox, CheckBox, Label, Button };

struct PreviewControl {
    PreviewKind kind = PreviewKind::TextBox;
    int column = -1;      // 0-based column of the description; -1 for the buttons
    QString caption;      // labels, check boxes and buttons
    int left = 0, top = 0, width = 0, height = 0;
    bool locked = false;  // text and combo boxes, as the form field says
    bool operator==(const PreviewControl &) const = default;
};

struct PreviewLayout {
    QList<PreviewControl> controls;   // in creation order: per visible column its control and label
    QString caption;                  // the table name, spaced
    int rowSpacing = 0;
    int left = 0, top = 0, width = 0, height = 0;   // the window, centred on the screen
};

inline constexpr int kPreviewRowHeight = 285;
inline constexpr int kPreviewButtonWidth = 1035;
inline constexpr int kPreviewButtonHeight = 375;

// Row spacing by column count: 195 below 9, 150 below 13, 120 below 16, else 80.
int PreviewRowSpacing(int columnCount);

// One row of the field layout: the control of a visible column at left/top, height high.
struct FieldRow {
    int column = -1;   // 0-based column of the description
    int left = 0, top = 0, height = 0;
};

// How far a new control column moves right of the previous one (plus 1200): the preview takes
// the widest text box of the table; the generated forms the widest of the columns still to place,
// but never less than the widest of the column just finished, so no two controls overlap.
enum class WrapShift { WidestOfTable, WidestStillToPlace };

struct FieldRows {
    QList<FieldRow> rows;   // one per visible column, in column order
    int rowSpacing = 0;
    int lastLeft = 0;       // control left of the last control column
    int buttonTop = 0;      // the top remembered at the last wrap, else the last bottom + 3 x spacing
};

// The field layout shared by the preview and the generated edit and query forms: row spacing by
// column count, the control left after the widest label, rows `spacing` apart below each other's
// bottom, and a new control column once a row's top would pass what the screen can show.
// heights[i] is column i's control height (285 when missing).
FieldRows LayOutFieldRows(const TableDescription &table, const ControlWidths &widths, int screenHeight,
                          const QList<int> &heights, WrapShift shift);

// Lays out the visible columns of the table in column order, wrapping into a further control
// column when the screen's height is used up, then the "&OK", "&Cancel" and "&Print" buttons.
PreviewLayout LayOutPreviewForm(const TableDescription &table, const ControlWidths &widths,
                                int screenWidth, int screenHeight);

} // namespace dv::codegen

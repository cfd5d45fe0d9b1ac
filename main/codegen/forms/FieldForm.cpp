/*
 * Lays out and writes the field controls shared by the generated field forms. Each placed column
 * gets a text box, combo box or check box, and text and combo boxes get a right-aligned label to
 * their left. LayOutFieldForm works out each column's height, lets LayOutFieldRows place the rows,
 * and collects the control text, width, button top and next tab index in a FieldForm. FieldFormTop
 * then writes the form header and those controls. FieldFormButtons appends a centred button row
 * whose tab indexes follow the columns, and FocusLines writes the focus code for Form_Activate.
 */
#include "main/codegen/forms/FieldForm.h"

#include "main/codegen/PreviewLayout.h"
#include "main/codegen/forms/FrmText.h"
#include "main/store/Module1.h"

namespace dv::codegen::frm {

int TextBoxHeight(int lineBreaks)
{
    // Zero or one line break gives one row height. Three breaks give three rows, and anything
    // above five is capped at six rows.
    if (lineBreaks <= 0) return kRowHeight;
    return lineBreaks < 6 ? kRowHeight * lineBreaks : 6 * kRowHeight;
}

bool ControlLocked(const RoutineColumn &c, const FormFieldValues &field)
{
    // Text boxes of the created and last-updated time columns are always locked; other controls
    // are locked only by their form field.
    if (c.isTextBox()) return field.isLocked() || c.dateTimeCreated || c.dateTimeLastUpdated;
    return field.isLocked();
}

QList<RoutineColumn> FormControls(const RoutineTable &t)
{
    QList<RoutineColumn> out;
    for (const RoutineColumn &c : t.columns)
        if (c.shown && !c.control().isEmpty()) out << c;
    return out;
}

namespace {

// Holds references to the column and its field, so a Placed must not outlive the loop pass that
// builds it.
struct Placed {
    const RoutineColumn &c;
    const FormFieldValues &field;
    FieldRow row;
    int width = 0;
    int labelWidth = 0;
    int tabIndex = 0;
    bool multiLine = false;
};

void textBox(QString &out, const Placed &p)
{
    BeginControl(out, QStringLiteral("TextBox"), p.c.control());
    addLine(out, QStringLiteral("      IMEMode         =   3  'DISABLE"));
    addLine(out, QStringLiteral("      Left            = ") + QString::number(p.row.left));
    // Any column whose name contains "password", in any case, gets its input masked with "*".
    if (p.c.Cr.contains(QLatin1String("password"), Qt::CaseInsensitive))
        addLine(out, QStringLiteral("      PasswordChar    =   \"*\""));
    addLine(out, Property(QStringLiteral("Top"), p.row.top));
    if (p.multiLine) addLine(out, QStringLiteral("      Multiline       =  -1"));
    addLine(out, Property(QStringLiteral("Width"), p.width));
    if (ControlLocked(p.c, p.field)) addLine(out, QStringLiteral("      Locked          =  -1  'True"));
    addLine(out, Property(QStringLiteral("Height"), p.row.height));
    addLine(out, Property(QStringLiteral("TabIndex"), p.tabIndex));
    EndControl(out);
}

void comboBox(QString &out, const Placed &p)
{
    BeginControl(out, QStringLiteral("ComboBox"), p.c.control());
    addLine(out, Property(QStringLiteral("Left"), p.row.left));
    addLine(out, Property(QStringLiteral("Top"), p.row.top));
    addLine(out, Property(QStringLiteral("Width"), p.width));
    if (ControlLocked(p.c, p.field)) addLine(out, QStringLiteral("      Locked          =   -1  'True"));
    addLine(out, Property(QStringLiteral("Height"), kRowHeight));
    addLine(out, Property(QStringLiteral("TabIndex"), p.tabIndex));
    EndControl(out);
}

void checkBox(QString &out, const Placed &p, const QString &caption)
{
    BeginControl(out, QStringLiteral("CheckBox"), p.c.control());
    addLine(out, QStringLiteral("      Alignment       = 1"));
    addLine(out, Property(QStringLiteral("Caption"), Quoted(caption)));
    // The caption sits inside the check box to the left of the box. Left and width put the right
    // edge at row.left + 180: labelWidth 1000 at row.left 3000 gives Left 1780 and Width 1400,
    // ending at 3180.
    addLine(out, Property(QStringLiteral("Left"), p.row.left - (400 + p.labelWidth) + 180));
    addLine(out, Property(QStringLiteral("Top"), p.row.top));
    addLine(out, Property(QStringLiteral("Width"), 400 + p.labelWidth));
    addLine(out, Property(QStringLiteral("Height"), kRowHeight));
    addLine(out, Property(QStringLiteral("TabIndex"), p.tabIndex));
    EndControl(out);
}

void label(QString &out, const Placed &p, const QString &caption, bool labelIndex)
{
    // lbl + the control's name without its three-letter prefix: the form print finds it so.
    BeginControl(out, QStringLiteral("Label"), QStringLiteral("lbl") + p.c.control().mid(3));
    addLine(out, QStringLiteral("      Alignment       =   1  'Right Justify"));
    addLine(out, Property(QStringLiteral("Caption"), Quoted(caption)));
    addLine(out, Property(QStringLiteral("Height"), p.row.height));
    if (labelIndex) addLine(out, QStringLiteral("      Index           =   3"));
    addLine(out, QStringLiteral("      Top            =   ") + QString::number(p.row.top + 30));
    // The label's right edge ends 200 short of the control's left edge. Top is 30 lower to line
    // the text up with the control's text.
    addLine(out, Property(QStringLiteral("Left"), p.row.left - p.labelWidth - 200));
    addLine(out, QStringLiteral("      TabIndex        =   9"));
    addLine(out, Property(QStringLiteral("Width"), p.labelWidth));
    EndControl(out);
}

} // namespace

FieldForm LayOutFieldForm(const TableDescription &table, const RoutineTable &t, const ControlWidths &widths,
                          const FormOptions &options, bool labelIndex)
{
    // n is the shortest of the three column lists, so every index below n is valid in all of them.
    const int n = int(qMin(qsizetype(table.count()), qMin(table.fields.size(), t.columns.size())));
    QList<int> heights;
    for (int i = 0; i < n; ++i)
        heights << (t.columns.at(i).isTextBox() ? TextBoxHeight(widths.lineBreakCounts.value(i)) : kRowHeight);
    const FieldRows rows = LayOutFieldRows(table, widths, options.screenHeight, heights, WrapShift::WidestStillToPlace);

    FieldForm form;
    form.rowSpacing = rows.rowSpacing;
    form.buttonTop = rows.buttonTop;
    // The counter counts every column, shown or not: column i (0-based) gets tab index i.
    form.nextTabIndex = n;
    // The form is wide enough for the margins, the widest text box, the widest label and the last
    // column's left shift.
    form.clientWidth = 800 + widths.maxTextBoxWidth + 200 + widths.maxLabelWidth + rows.lastLeft;
    for (const FieldRow &row : rows.rows) {
        const RoutineColumn &c = t.columns.at(row.column);
        const Placed p{c, table.field(row.column), row, widths.textBoxWidths.value(row.column),
                       widths.labelWidths.value(row.column), row.column,
                       c.isTextBox() && widths.lineBreakCounts.value(row.column) > 0};
        const QString caption = PutSpacesInLabels(table.column(row.column).label);
        if (c.isTextBox()) {
            textBox(form.controls, p);
        } else if (c.isComboBox()) {
            comboBox(form.controls, p);
        } else if (c.isCheckBox()) {
            checkBox(form.controls, p, caption);
            // A check box shows its caption itself, so it gets no separate label.
            continue;
        } else {
            continue;   // an object type without a control
        }
        label(form.controls, p, caption, labelIndex);
    }
    return form;
}

QString FieldFormTop(const QString &formName, const RoutineTable &t, const FieldForm &fields)
{
    // The height leaves room below the buttons for two row spacings and a margin of 200.
    const int clientHeight = fields.buttonTop + kButtonHeight + 2 * fields.rowSpacing + 200;
    const int clientWidth = fields.clientWidth;
    QString out = FormHead(formName);
    addLine(out, FormProperty(QStringLiteral("Caption"), Quoted(PutSpacesInLabels(t.Tbare))));
    addLine(out, FormProperty(QStringLiteral("ClientHeight"), QString::number(clientHeight)));
    addLine(out, FormProperty(QStringLiteral("ClientLeft"), QStringLiteral("100")));
    addLine(out, FormProperty(QStringLiteral("ClientTop"), QStringLiteral("100")));
    addLine(out, FormProperty(QStringLiteral("ClientWidth"), QString::number(clientWidth)));
    addLine(out, FormProperty(QStringLiteral("Icon"), QStringLiteral("\"frmMain.frx\":0000")));
    addLine(out, FormProperty(QStringLiteral("ScaleHeight"), QStringLiteral("10000")));
    addLine(out, FormProperty(QStringLiteral("ScaleWidth"), QStringLiteral("10000")));
    addLine(out, FormProperty(QStringLiteral("StartUpPosition"), QStringLiteral("3")));
    out += fields.controls;
    return out;
}

double FieldFormButtons(QString &out, const FieldForm &fields, const QList<QPair<QString, QString>> &buttons)
{
    // With three buttons the row is two steps plus one button wide, and firstLeft centres that row
    // in the client width.
    const int rowWidth = int(buttons.size() - 1) * kButtonStep + kButtonWidth;
    const double firstLeft = (fields.clientWidth - rowWidth) / 2.0;
    // Button tab indexes continue after the last column's tab index.
    int tabIndex = fields.nextTabIndex;
    for (qsizetype b = 0; b < buttons.size(); ++b)
        CommandButton(out, buttons[b].first, buttons[b].second, kButtonHeight, firstLeft + double(b) * kButtonStep,
                      tabIndex++, fields.buttonTop, kButtonWidth);
    return firstLeft;
}

QString FocusLines(const RoutineTable &t, const TableDescription &table)
{
    QString out;
    const auto focus = [&out](const QString &control) {
        addLine(out, QStringLiteral("    ") + control + QStringLiteral(".SetFocus"));
        addLine(out, QStringLiteral("    SendKeys \"{End}\""));
    };
    // Each shown lookup combo box gets the focus and an End key press in turn, so the last line
    // below decides where the focus finally stays.
    for (const RoutineColumn &c : t.columns)
        if (c.shown && c.isComboBox() && c.lookup) focus(c.control());
    for (qsizetype i = 0; i < t.columns.size() && i < table.fields.size(); ++i) {
        const RoutineColumn &c = t.columns.at(i);
        // The focus ends on the first shown, unlocked control; locked and hidden columns are
        // passed over.
        if (!c.shown || c.control().isEmpty() || ControlLocked(c, table.field(int(i)))) continue;
        focus(c.control());
        break;
    }
    return out;
}

} // namespace dv::codegen::frm

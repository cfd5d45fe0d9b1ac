// Table descriptions and measured widths for the form generator tests. The line-by-line
// comparison with expected files is the routine tests' own (RoutineFixtures.h).
#pragma once

#include "tests/main/codegen/routines/RoutineFixtures.h"

#include "main/codegen/ControlWidths.h"
#include "main/codegen/TableDescription.h"

#include "VbLoadCheck.h"

namespace formtest {

using routinetest::Col;
using routinetest::describe;
using routinetest::expectLines;

// Per column: label width, text-box width, most line breaks in one value.
struct Width {
    int label, box, lineBreaks;
};

inline dv::codegen::ControlWidths widthsOf(const QList<Width> &list)
{
    dv::codegen::ControlWidths w;
    for (const Width &x : list) {
        w.labelWidths << x.label;
        w.textBoxWidths << x.box;
        w.lineBreakCounts << x.lineBreaks;
        w.maxLabelWidth = qMax(w.maxLabelWidth, x.label);
        w.maxTextBoxWidth = qMax(w.maxTextBoxWidth, x.box);
    }
    w.lineBreakCounts << 0;   // n + 1 entries, as measured
    w.connected = true;
    return w;
}

// Order Details: a lookup combo, a lookup shown as a (locked) text box, a Yes/No column, a
// column with a blank, a password, a combo without lookup, two multi-line columns (3 and 10
// line breaks), a hidden column and both audit columns shown. 13 columns: rows 120 apart.
inline dv::codegen::TableDescription orderDetails()
{
    dv::codegen::TableDescription d = describe(QStringLiteral("Order Details"), {
        {"DetailID", "Number", "TextBox", false},
        {"CustomerID", "Number", "ComboBox", true, "Customer", "CustomerName"},
        {"ShipperID", "Number", "TextBox", true, "Shippers", "CompanyName"},
        {"Paid", "Boolean", "CheckBox", true},
        {"Order Date", "Date", "TextBox", true},
        {"Quantity", "Number", "TextBox", true},
        {"UserPassword", "Text", "TextBox", true},
        {"Status", "Text", "ComboBox", true},
        {"Notes", "Text", "TextBox", true},
        {"Remarks", "Text", "TextBox", true},
        {"Internal", "Text", "TextBox", false},
        {"DateTimeCreated", "Date", "TextBox", true},
        {"DateTimeLastUpdated", "Date", "TextBox", true},
    });
    d.fields[2].locked = dv::codegen::kTrue;   // a lookup shown as a text box is always locked
    return d;
}

inline dv::codegen::ControlWidths orderDetailsWidths()
{
    return widthsOf({{800, 4000, 0}, {1200, 3000, 0}, {1100, 3500, 0}, {400, 4000, 0}, {900, 1500, 0},
                     {700, 800, 0}, {1100, 2000, 0}, {600, 1200, 0}, {500, 5000, 3}, {700, 6000, 10},
                     {700, 4000, 0}, {1500, 2200, 0}, {1800, 2200, 0}});
}

// Twelve short columns, three lookups all showing a field called Name: select lines wrap, and the
// second and third combo boxes need names of their own.
inline dv::codegen::TableDescription kit() { return routinetest::kit(); }

inline dv::codegen::ControlWidths kitWidths()
{
    return widthsOf({{500, 4000, 0}, {500, 2500, 0}, {500, 2500, 0}, {500, 2500, 0}, {400, 900, 0}, {400, 900, 0},
                     {400, 900, 0}, {400, 900, 0}, {400, 900, 0}, {400, 900, 0}, {400, 900, 0}, {400, 900, 1}});
}

// Twenty shown number columns Q1..Q20 after a hidden ID: rows 80 apart. Q1 is the widest box of
// all, Q17 the widest of the last eight.
inline dv::codegen::TableDescription survey()
{
    dv::codegen::TableDescription d = describe(QStringLiteral("Survey"), {{"SurveyID", "Number", "TextBox", false}});
    for (int q = 1; q <= 20; ++q) {
        dv::ColumnInfo info;
        info.name = info.label = QStringLiteral("Q%1").arg(q);
        info.category = QStringLiteral("Number");
        d.columns.columns << info;
        d.fields << dv::codegen::FormFieldValues{"", "", dv::codegen::kFalse, dv::codegen::kTrue, dv::codegen::kTextBox};
    }
    d.columns.count = int(d.columns.columns.size());
    return d;
}

inline dv::codegen::ControlWidths surveyWidths()
{
    QList<Width> list = {{400, 4000, 0}};
    for (int q = 1; q <= 20; ++q) {
        int box = q == 1 ? 5000 : q <= 8 ? 3000 : q == 12 ? 2500 : q == 17 ? 3500 : q <= 16 ? 1000 : 800;
        list.append({400, box, 0});
    }
    return widthsOf(list);
}

// Everything a checker finds, as one message.
inline void expectLoads(const QString &fileName, const QString &text)
{
    const QList<vbcheck::Violation> v = vbcheck::CheckVbFile(fileName, text);
    EXPECT_TRUE(v.isEmpty()) << fileName.toStdString() << ":\n" << vbcheck::Describe(v);
}

} // namespace formtest

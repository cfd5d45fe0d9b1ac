// Table descriptions built in code for the routine generator tests, and the line-by-line
// comparison with the expected files (kept with CR LF line ends).
#pragma once

#include "main/codegen/TableDescription.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace routinetest {

struct Col {
    const char *name;
    const char *category;
    const char *objectType;
    bool visible;
    const char *lookupTable = "";
    const char *lookupField = "";
};

inline dv::codegen::TableDescription describe(const QString &table, std::initializer_list<Col> cols)
{
    dv::codegen::TableDescription d;
    d.table = table;
    for (const Col &c : cols) {
        dv::ColumnInfo info;
        info.name = info.label = QString::fromLatin1(c.name);
        info.category = QString::fromLatin1(c.category);
        info.typeName = info.category == QLatin1String("Boolean") ? QStringLiteral("adBoolean") : QString();
        d.columns.columns << info;
        dv::codegen::FormFieldValues ff;
        ff.lookupTable = QString::fromLatin1(c.lookupTable);
        ff.lookupField = QString::fromLatin1(c.lookupField);
        ff.visible = c.visible ? dv::codegen::kTrue : dv::codegen::kFalse;
        ff.locked = dv::codegen::kFalse;
        ff.objectType = QString::fromLatin1(c.objectType);
        d.fields << ff;
    }
    d.columns.count = int(d.columns.columns.size());
    dv::codegen::ApplyLookupLabels(d.columns, d.fields);
    return d;
}

// A lookup combo, a lookup shown as a text box, a Yes/No column, a column with a blank, a
// password, a combo without lookup, a hidden column and both audit columns (one hidden).
inline dv::codegen::TableDescription orderDetails()
{
    return describe(QStringLiteral("Order Details"), {
        {"DetailID", "Number", "TextBox", false},
        {"CustomerID", "Number", "ComboBox", true, "Customer", "CustomerName"},
        {"ShipperID", "Number", "TextBox", true, "Shippers", "CompanyName"},
        {"Paid", "Boolean", "CheckBox", true},
        {"Order Date", "Date", "TextBox", true},
        {"Quantity", "Number", "TextBox", true},
        {"UserPassword", "Text", "TextBox", true},
        {"Status", "Text", "ComboBox", true},
        {"Internal", "Text", "TextBox", false},
        {"DateTimeCreated", "Date", "TextBox", false},
        {"DateTimeLastUpdated", "Date", "TextBox", true},
    });
}

// Twelve short columns, three of them lookups: select, join and insert lines wrap.
inline dv::codegen::TableDescription kit()
{
    return describe(QStringLiteral("Kit"), {
        {"KitID", "Number", "TextBox", false},
        {"PartAlphaID", "Number", "ComboBox", true, "PartAlpha", "Name"},
        {"PartBetaID", "Number", "ComboBox", true, "PartBeta", "Name"},
        {"PartGammaID", "Number", "ComboBox", true, "PartGamma", "Name"},
        {"Qty1", "Number", "TextBox", true}, {"Qty2", "Number", "TextBox", true},
        {"Qty3", "Number", "TextBox", true}, {"Qty4", "Number", "TextBox", true},
        {"Qty5", "Number", "TextBox", true}, {"Qty6", "Number", "TextBox", true},
        {"Qty7", "Number", "TextBox", true}, {"Qty8", "Number", "TextBox", true},
    });
}

inline dv::codegen::TableDescription color()
{
    return describe(QStringLiteral("Color"), {{"ColorID", "Number", "TextBox", false}, {"Color", "Text", "TextBox", true}});
}

inline QByteArray readExpected(const QString &name)
{
    QFile f(QStringLiteral(DORVANE_TEST_SOURCE_DIR "/expected/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compares line by line (so a failure names the first differing line), then the whole text,
// which also checks that every line ends in CR LF.
inline void expectLines(const QString &actual, const QString &expectedFile)
{
    const QString expected = QString::fromLatin1(readExpected(expectedFile));
    ASSERT_FALSE(expected.isEmpty()) << "missing expected file " << expectedFile.toStdString();
    ASSERT_FALSE(expected.contains(QRegularExpression(QStringLiteral("[^\r]\n"))))
        << expectedFile.toStdString() << " lost its CR LF line ends";
    const QStringList want = expected.split(QStringLiteral("\r\n"));
    const QStringList got = actual.split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < qMin(want.size(), got.size()); ++i)
        ASSERT_EQ(got.at(i), want.at(i)) << expectedFile.toStdString() << " line " << i + 1;
    EXPECT_EQ(got.size(), want.size()) << expectedFile.toStdString() << ": line count";
    EXPECT_EQ(actual, expected) << expectedFile.toStdString();
}

} // namespace routinetest

// Readable Qt values in GoogleTest messages for the workbench tests.
#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <ostream>

// CR, LF and tab are shown as escapes, so differences in line endings are visible in failure
// messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    QString shown = s;
    shown.replace(QStringLiteral("\r"), QStringLiteral("\\r")).replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    shown.replace(QStringLiteral("\t"), QStringLiteral("\\t"));
    *os << '"' << shown.toStdString() << '"';
}
// Prints each quoted item followed by a space, for example {"a" "b" }.
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{';
    for (const QString &s : l) {
        PrintTo(s, os);
        *os << ' ';
    }
    *os << '}';
}

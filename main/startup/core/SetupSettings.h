// Typed access to the Setup row, with every default in one place.
#pragma once

#include "main/startup/core/InternalDb.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace dv {

class SetupSettings {
public:
    // Reads Setup row 1 on an open store. found() is false when the row is missing.
    static SetupSettings load(InternalDb &db);
    // Opens the store, reads the row and closes it again. Throws db::Error.
    static SetupSettings load();

    bool found() const { return m_found; }
    bool isNull(const QString &column) const;
    // Null reads as "".
    QString text(const QString &column) const;
    // Null reads as False; only the stored True is true.
    bool yesNo(const QString &column) const;
    // Null, "" or non-numeric text read as the column's default (0 when none is set).
    long long number(const QString &column) const;

    bool displaySystemTables() const { return yesNo(QStringLiteral("DisplaySystemTables")); }
    bool createVBAboutBox() const { return yesNo(QStringLiteral("CreateVBAboutBox")); }
    QString licensedToName() const { return text(QStringLiteral("LicensedToName")); }
    QString copyrightNotice() const { return text(QStringLiteral("CopyrightNotice")); }
    QString homePage() const { return text(QStringLiteral("HomePage")); }
    long long defaultTextBoxWidth() const { return number(QStringLiteral("DefaultTextBoxWidth")); }
    long long numberOfTimesRan() const { return number(QStringLiteral("NumberOfTimesRan")); }

    // Default of a Number column read as Null.
    static long long numberDefault(const QString &column);

    // Writes the named columns of row 1 in one statement (values bound; a null QVariant
    // writes Null) and stamps DateTimeLastUpdated. Unknown column names are refused
    // with db::Error. Returns the rows changed.
    static long long update(InternalDb &db, const QList<QPair<QString, QVariant>> &values);

private:
    bool m_found = false;
    QHash<QString, db::Value> m_values;   // keyed by lower-case column name
};

} // namespace dv

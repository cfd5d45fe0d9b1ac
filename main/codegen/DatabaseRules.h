// The naming rule checked before code is generated (no table or column named after one of a few
// SQL keywords) and the two texts of the database rules dialog.
#pragma once

#include "main/codegen/UserSource.h"
#include "main/sources/Schema.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace dv::codegen {

// Upper-case forms of the names refused for tables and columns.
inline const QStringList kReservedNames = {
    QStringLiteral("DATE"),     QStringLiteral("TIME"),  QStringLiteral("FIELD"),
    QStringLiteral("TABLE"),    QStringLiteral("COLUMN"), QStringLiteral("PASSWORD"),
    QStringLiteral("ZONE"),     QStringLiteral("BAND"),
};

// Whole-name test, ignoring case: "date" is reserved, "DateTimeCreated" is not.
bool IsReservedName(const QString &name);

QString ReservedColumnMessage(const QString &column, const QString &table);
QString ReservedTableMessage(const QString &table);

// Generated code is written in Windows-1252: a name with a character outside it would come out
// as "?" in control names, field reads and SQL. True when every character of the name fits.
bool FitsCodePage(const QString &name);
QString CodePageColumnMessage(const QString &column, const QString &table);
QString CodePageTableMessage(const QString &table);

// The message for the table's name when it does not fit the code page, else for the first
// column (in column order) with a reserved name or one that does not fit; later columns are not
// examined. No value when the table passes.
std::optional<QString> VerifyTable(const QString &table, const ColumnDescription &columns);
// The same, reading the table's columns from the source.
std::optional<QString> VerifyTable(UserSource &source, const QString &table);
// Each selected table in list order: its own name first, then its columns. No value when all pass.
std::optional<QString> VerifyDb(UserSource &source, const QStringList &selectedTables);

// The rules dialog (frmDatabaseRules).
inline const QString kDatabaseRulesCaption = QStringLiteral("Database Design Requirements for Proper Code Generation");
inline const QString kDatabaseRulesHeading = QStringLiteral("Database Rules To Follow for Proper Code Generation");
inline const QString kObjectsCreatedHeading =
    QStringLiteral("How Objects are Created based on Characteristics of your Database and Data");
inline const QString kDatabaseRulesMenuCaption =
    QStringLiteral("Database Design Requirements For Proper VB and ASP Code Generation");
// Paragraphs are separated by an empty line.
QString DatabaseRulesText();
QString ObjectsCreatedText();

// The text of "What Are Form Fields?"; it begins "What are Form Fields?".
QString FormFieldsHelpText();
inline const QString kFormFieldsHelpFrame = QStringLiteral("Form Fields");

} // namespace dv::codegen

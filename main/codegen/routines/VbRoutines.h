// Visual Basic 6 data-access routines built from a loaded table description: the statements
// that collect a form's values, build INSERT, UPDATE and DELETE statements in strSQL, load a
// record, fill a combo box, look up or add a description row, and the error-trap blocks.
// Every function is pure: same description and options, same text. Every line ends in CR LF.
// The generated code relies on the project module's globals (gDb, gRS, gAddMode, gErrorTrapOn)
// and helpers (OpenDb, CloseDb, CenterForm, Pad, PutSpacesInLabels).
#pragma once

#include "main/codegen/TableDescription.h"
#include "main/codegen/UserSource.h"
#include "main/codegen/routines/RoutineKinds.h"
#include "main/codegen/routines/RoutineOptions.h"

#include <QString>
#include <optional>

namespace dv::codegen {

// One str{Column} = … line per column that takes part (shown columns and the audit columns).
QString VBPrep(const TableDescription &table, const RoutineOptions &options);
// strSQL = "INSERT INTO …" in pieces of about 60 characters, then the VALUES lines.
QString VBInsert(const TableDescription &table, const RoutineOptions &options);
// strSQL = "UPDATE … SET …" with one line per column, then the WHERE line on the grid form's ID.
QString VBUpdate(const TableDescription &table, const RoutineOptions &options);
// The body of an edit form's OK handler: add or update, refresh the grid form, unload.
QString VBInsertUpdate(const TableDescription &table, const RoutineOptions &options);
QString VBDelete(const TableDescription &table, const RoutineOptions &options);
// The body of an edit form's load handler: read the record of the grid form's ID into the
// controls, optionally followed by the fills of the shown combo boxes.
QString VBSelect(const TableDescription &table, const RoutineOptions &options, bool includeComboFills);
// Fills comboName from lookupTable: items are lookupField, item data idColumn; the item whose
// ID equals txt{idColumn} is selected.
QString VBFillComboBox(const QString &comboName, const QString &lookupTable, const QString &idColumn,
                       const QString &lookupField);
// Function Get{T}ID(strDescFieldValue): the ID of the row whose column {T} holds the value,
// added first when no such row exists. For tables shaped like Color (ColorID, Color).
QString VBSelectByDescription(const TableDescription &table, const RoutineOptions &options);

// The body line of the generated Pad(strText), VB and ASP alike: single quotes doubled, and
// backslashes too where the kind reads them as escapes.
QString VBPadStatement(DbKind kind);
// The SQL literal of a Yes/No value in generated code, from a VB expression holding a number
// (a check box's value) or typed text: the number itself, or the kind's words for true and
// false (through SqlBoolean for typed text).
QString VBBooleanFromNumber(const QString &number, DbKind kind);
QString VBBooleanFromText(const QString &text, DbKind kind);
// Function SqlBoolean(strValue), VB and VBScript alike, with `head` ("Public Function ",
// "Function ") in front; "" for a kind that writes Yes/No values as numbers.
QString SqlBooleanFunction(DbKind kind, const QString &head);

QString VBErrorTrapTop();
QString VBErrorTrapBottom();
QString VBErrorTrapBottomFunction();
QString VBErrorTrapBottomWithCloseDb();
QString VBErrorTrapBottomWithCloseRSandCloseDb();

// Every line that ends in CR LF gets 4 x levels blanks in front; a last piece without a line
// break is dropped.
QString Indent(const QString &text, int levels);

// The text of one routine kind (RoutineKinds.h), as the VB menu and dorvane-gen produce it.
QString RoutineText(RoutineKind kind, const TableDescription &table, const RoutineOptions &options);
// Before a routine is written: every kind but Select By Description (which reads no form field)
// checks the table against the database rules and brings its form fields up to date. Returns
// the refusal when the check fails. Store and database failures throw db::Error.
std::optional<QString> PrepareTableForRoutine(UserSource &source, const QString &table, RoutineKind kind);

// The same from a column analysis already made (RoutineTableOf(table, options)): a form writes
// several routines of one table and analyses its columns once.
struct RoutineTable;
QString VBPrep(const RoutineTable &t, const RoutineOptions &options);
QString VBInsert(const RoutineTable &t, const RoutineOptions &options);
struct RoutineColumn;
// Fills comboName from the lookup of column c (its lookup table, ID and lookup field).
QString VBFillComboBox(const QString &comboName, const RoutineColumn &c);
QString VBUpdate(const RoutineTable &t, const RoutineOptions &options);
QString VBInsertUpdate(const RoutineTable &t, const RoutineOptions &options);
QString VBDelete(const RoutineTable &t, const RoutineOptions &options);
QString VBSelect(const RoutineTable &t, const RoutineOptions &options, bool includeComboFills);

} // namespace dv::codegen

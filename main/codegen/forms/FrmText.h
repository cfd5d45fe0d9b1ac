// Writing the pieces of a VB6 form file: property lines padded as the VB6 designer writes them,
// control blocks, the attribute lines and procedures. Internal to the form generators.
#pragma once

#include "main/codegen/routines/RoutineColumns.h"

#include <QString>

namespace dv::codegen::frm {

// "   " + name padded to 16 + "=   " + value (form properties).
QString FormProperty(const QString &name, const QString &value);
// Six blanks, name padded to 16, "=   " and the value (control properties).
QString Property(const QString &name, const QString &value);
QString Property(const QString &name, double value);
// A string property value: between double quotes, a quote inside doubled.
QString Quoted(const QString &text);
// Whole twips as an integer; a half twip (centring) as "2547.5".
QString Twips(double value);

// "   Begin VB.{kind} {name} " (the trailing blank belongs to the line).
void BeginControl(QString &out, const QString &kind, const QString &name);
void EndControl(QString &out);
// A command button block: Caption, Height, Left, TabIndex, Top, Width.
void CommandButton(QString &out, const QString &name, const QString &caption, int height, double left, int tabIndex,
                   int top, int width);

// "Version 5.00" and "Begin VB.Form {name}".
QString FormHead(const QString &formName);
// "End" and the five attribute lines.
QString FormTail(const QString &formName);

// head, the body lines as given, "End Sub"; followed by an empty line unless last.
QString Procedure(const QString &head, const QString &body);
// Joins procedures (each ending in CR LF) with one empty line between them.
QString JoinProcedures(const QStringList &procedures);

// Lines from literal texts, each with CR LF.
QString Lines(std::initializer_list<const char *> lines);

} // namespace dv::codegen::frm

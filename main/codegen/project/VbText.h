// Small pieces shared by the project's file texts: VB string literals, padded property lines,
// the attribute block of a form, and LF-written templates turned into CR LF text.
#pragma once

#include "main/codegen/project/VbProject.h"
#include "main/codegen/routines/RoutineColumns.h"
#include "main/store/Module1.h"

#include <QString>

namespace dv::codegen {

// "text" as a VB literal: quotes doubled; line breaks, which would end the literal, become blanks.
QString VbString(const QString &text);
// indent + name padded to 16 + "=   " + value, as the VB editor writes a property.
QString VbProperty(const QString &indent, const char *name, const QString &value);
// Attribute VB_Name = "name" and the four fixed attribute lines of a form.
QString FormAttributes(const QString &formName);
// A template written with LF line ends, returned with CR LF.
QString CrLf(const QString &lfText);
// The maker's product page for the About form.
QString MakerProductPage(const VbProjectSettings &settings);

} // namespace dv::codegen

#include "main/codegen/forms/VbForms.h"

#include "main/codegen/routines/RoutineColumns.h"

namespace dv::codegen {

QString GridFormFileName(const TableDescription &table, const RoutineOptions &)
{
    return QStringLiteral("frm") + RoutineTableId(table) + QStringLiteral(".frm");
}

QString EditFormFileName(const TableDescription &table, const RoutineOptions &)
{
    return QStringLiteral("frmEdit") + RoutineTableId(table) + QStringLiteral(".frm");
}

QString QueryFormFileName(const TableDescription &table, const RoutineOptions &)
{
    return QStringLiteral("frmSelect") + RoutineTableId(table) + QStringLiteral(".frm");
}

} // namespace dv::codegen

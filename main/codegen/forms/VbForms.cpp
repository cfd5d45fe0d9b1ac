#include "main/codegen/forms/VbForms.h"

#include "main/codegen/routines/RoutineColumns.h"

namespace dv::codegen {

QString GridFormFileName(const TableDescription &table, const RoutineOptions &options)
{
    return QStringLiteral("frm") + RoutineTableOf(table, options).Tid + QStringLiteral(".frm");
}

QString EditFormFileName(const TableDescription &table, const RoutineOptions &options)
{
    return QStringLiteral("frmEdit") + RoutineTableOf(table, options).Tid + QStringLiteral(".frm");
}

QString QueryFormFileName(const TableDescription &table, const RoutineOptions &options)
{
    return QStringLiteral("frmSelect") + RoutineTableOf(table, options).Tid + QStringLiteral(".frm");
}

} // namespace dv::codegen

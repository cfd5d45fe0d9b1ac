#include "main/workbench/MultiTableJoin.h"

#include "main/codegen/FormFields.h"
#include "main/codegen/routines/VbSelect.h"
#include "main/workbench/SqlVbConversion.h"

namespace dv::wb {

QString MultiTableJoinedSql(const codegen::TableDescription &table, const QString &kind,
                            CasePreference casePreference)
{
    const codegen::RoutineOptions options{casePreference, kind};
    return ConvertVBCodeToSQL(codegen::VBSelectSQLinVB(table, options, true));
}

QString MultiTableJoinedSelect(codegen::UserSource &source, const QString &table, CasePreference casePreference)
{
    codegen::RefreshFormFields(source, table);
    const codegen::TableDescription description = codegen::LoadTableDescription(source, table);
    return MultiTableJoinedSql(description, source.kind(), casePreference);
}

} // namespace dv::wb

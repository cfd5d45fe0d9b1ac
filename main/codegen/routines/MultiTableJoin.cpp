#include "main/codegen/routines/MultiTableJoin.h"

#include "main/codegen/FormFields.h"
#include "main/codegen/routines/VbSelect.h"
#include "main/workbench/SqlVbConversion.h"

namespace dv::codegen {

QString MultiTableJoinedSql(const TableDescription &table, DbKind kind,
                            CasePreference casePreference)
{
    const RoutineOptions options{casePreference, kind};
    return wb::ConvertVBCodeToSQL(VBSelectSQLinVB(table, options, true));
}

QString MultiTableJoinedSelect(UserSource &source, const QString &table, CasePreference casePreference)
{
    RefreshFormFields(source, table);
    const TableDescription description = LoadTableDescription(source, table);
    return MultiTableJoinedSql(description, source.kind(), casePreference);
}

} // namespace dv::codegen

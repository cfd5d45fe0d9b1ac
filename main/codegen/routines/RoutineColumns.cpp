#include "main/codegen/routines/RoutineColumns.h"

#include "main/startup/core/Module1.h"

namespace dv::codegen {

RoutineTable RoutineTableOf(const TableDescription &table, const RoutineOptions &options)
{
    RoutineTable out;
    out.T = table.table;
    out.Tid = RemoveBracketsAndSpaces(table.table);
    if (table.count() > 0) out.ID = table.column(0).name;
    for (int i = 0; i < table.count(); ++i) {
        const ColumnInfo &info = table.column(i);
        const FormFieldValues ff = i < table.fields.size() ? table.field(i) : FormFieldValues{};
        RoutineColumn c;
        c.C = CaseAndBrackets(info.name, options.casePreference);
        c.Cu = CaseAndUnderscore(info.name, options.casePreference);
        c.Cr = RemoveBrackets(info.name);
        c.lookup = ff.hasLookup();
        if (c.lookup) {
            c.LF = CaseAndBrackets(ff.lookupField, options.casePreference);
            c.LFu = CaseAndUnderscore(ff.lookupField, options.casePreference);
            c.LFr = RemoveBrackets(ff.lookupField);
            c.LT = ff.lookupTable;
        }
        c.shown = ff.isVisible();
        c.objectType = ff.objectType;
        c.category = info.category;
        // Compared without regard to case: under the Upper or Lower setting the audit columns
        // must keep their Now() values instead of turning into ordinary inputs.
        c.dateTimeCreated = c.C.compare(QLatin1String("DateTimeCreated"), Qt::CaseInsensitive) == 0;
        c.dateTimeLastUpdated = c.C.compare(QLatin1String("DateTimeLastUpdated"), Qt::CaseInsensitive) == 0;
        out.columns << c;
    }
    return out;
}

} // namespace dv::codegen

// SQL > Multi-Table Joined Select: the select of every record of a table joined to the lookup
// tables its form fields name, as plain SQL for the SQL box. Built from the VB select generator's
// all-records statement, turned back from VB string building into SQL.
#pragma once

#include "main/codegen/TableDescription.h"
#include "main/codegen/UserSource.h"
#include "main/store/RunState.h"

#include <QString>

namespace dv::codegen {

// The statement for a loaded table description, in the dialect of `kind`.
QString MultiTableJoinedSql(const TableDescription &table, DbKind kind,
                            CasePreference casePreference);

// Brings the table's form fields up to date with its columns, loads them and builds the
// statement. Store and database failures throw db::Error.
QString MultiTableJoinedSelect(UserSource &source, const QString &table, CasePreference casePreference);

} // namespace dv::codegen

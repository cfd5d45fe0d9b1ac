// What the routine generators need to know besides the table: the letter-case preference for
// names and the database kind that picks the select dialect.
#pragma once

#include "main/startup/core/RunState.h"

#include <QString>

namespace dv::codegen {

struct RoutineOptions {
    CasePreference casePreference = CasePreference::None;
    // "Access", "SQL Server", "MySQL", "Oracle", "PostgreSQL", "SQLite" or "" (any other driver).
    QString kind;
};

} // namespace dv::codegen

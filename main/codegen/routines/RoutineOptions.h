// What the routine generators need to know besides the table: the letter-case preference for
// names and the database kind that picks the select dialect.
#pragma once

#include "main/store/RunState.h"
#include "main/sources/DatabaseKind.h"

#include <QString>

namespace dv::codegen {

struct RoutineOptions {
    CasePreference casePreference = CasePreference::None;
    DbKind kind = DbKind::Other;
};

} // namespace dv::codegen

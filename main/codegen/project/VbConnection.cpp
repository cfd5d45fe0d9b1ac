#include "main/codegen/project/VbProject.h"

namespace dv::codegen {

VbConnectionInfo VbConnectionInfoOf(const CurrentSource &source, const QString &displayedName,
                                    const DsnLoginLookup &login)
{
    VbConnectionInfo info;
    info.dataSourceEntry = displayedName;
    if (!source.isDsn) {
        if (RulesOf(source.kind).vbOpensFileByPath) info.accessFile = source.dsnOrFile;
        return info;
    }
    if (const std::optional<Credentials> found = login ? login(source.dsnOrFile) : std::nullopt) {
        info.user = found->user;
        info.password = found->password;
    }
    return info;
}

} // namespace dv::codegen

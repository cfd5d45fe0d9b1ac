// The renamer's directory kept in the store (Setup.BlankMemo1), read and written through the
// settings facade.
#pragma once

#include "main/tools/FileRenamer.h"

namespace dv::tools {

class SetupDirectoryMemory : public DirectoryMemory {
public:
    QString recall() override;
    void remember(const QString &directory) override;
};

} // namespace dv::tools

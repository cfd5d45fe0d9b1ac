/*
 * Keeps the renamer's directory in Setup.BlankMemo1: it is read through the loaded settings and
 * written by a direct UPDATE of row 1.
 */
#include "main/tools/RenamerDirectoryMemory.h"

#include "main/store/SetupSettings.h"

namespace dv::tools {

namespace {
const QString kColumn = QStringLiteral("BlankMemo1");
}

QString SetupDirectoryMemory::recall()
{
    const SetupSettings settings = SetupSettings::load();
    return settings.found() ? settings.text(kColumn) : QString();
}

void SetupDirectoryMemory::remember(const QString &directory)
{
    auto db = OpenInternalDb();
    // Nothing is written when no row with SetupID 1 exists.
    db->execute(QStringLiteral("UPDATE Setup SET BlankMemo1 = ? WHERE SetupID = 1"), {directory.trimmed()});
    CloseInternalDb(db);
}

} // namespace dv::tools

// The values the Setup dialog shows and stores.
#pragma once

#include <QDateTime>
#include <QString>

namespace dv {

class InternalDb;

struct SetupDialogValues {
    bool displaySystemTables = false;
    bool createVBAboutBox = false;
    QString licensedToName, copyrightNotice, homePage;
};

// False when the Setup row is missing. Throws db::Error when the store cannot be read.
bool LoadSetupDialogValues(InternalDb &db, SetupDialogValues &out);
// Texts are trimmed; an empty one is stored as Null. Throws db::Error.
void SaveSetupDialogValues(InternalDb &db, const SetupDialogValues &values, const QDateTime &now);

} // namespace dv

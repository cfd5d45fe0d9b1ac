// The values the Setup dialog shows and stores, through the settings facade.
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

// False when the Setup row is missing (out then holds the defaults). Throws db::Error when the
// store cannot be read.
bool LoadSetupDialogValues(InternalDb &db, SetupDialogValues &out);
// Texts are trimmed; an empty one is stored as Null. A missing Setup row is first created
// from the defaults, so the values are never dropped. Throws db::Error when nothing could be
// written.
void SaveSetupDialogValues(InternalDb &db, const SetupDialogValues &values, const QDateTime &now);

} // namespace dv

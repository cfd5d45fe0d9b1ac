/*
 * Reads and writes the Setup dialog's fields in the Setup row with SetupID 1. A flag reads true
 * only when its column text is exactly "True", which the internal database yields for Yes/No
 * columns. Flags are written as 1 or 0. When the row is missing, Load returns false and leaves out
 * untouched. Save trims the texts and stores empty ones as Null.
 */
#include "main/startup/window/SetupData.h"

#include "main/startup/core/InternalDb.h"

#include <QVariant>

namespace dv {
bool LoadSetupDialogValues(InternalDb &db, SetupDialogValues &out)
{
    auto rs = db.query(QStringLiteral(
        "SELECT a.SetupID, a.DisplaySystemTables, a.CreateVBAboutBox, a.LicensedToName, "
        "a.CopyrightNotice, a.HomePage FROM Setup a WHERE SetupID = 1 "));
    if (rs->eof())
        return false;
    out.displaySystemTables = rs->value(1).str() == QLatin1String("True");
    out.createVBAboutBox = rs->value(2).str() == QLatin1String("True");
    out.licensedToName = rs->value(3).str();
    out.copyrightNotice = rs->value(4).str();
    out.homePage = rs->value(5).str();
    rs->close();
    return true;
}

void SaveSetupDialogValues(InternalDb &db, const SetupDialogValues &values, const QDateTime &now)
{
    db.execute(QStringLiteral("UPDATE Setup SET DisplaySystemTables = ?, LicensedToName = ?, "
                              "CopyrightNotice = ?, HomePage = ?, CreateVBAboutBox = ?, "
                              "DateTimeLastUpdated = ? WHERE SetupID = 1 "),
               QVariantList{values.displaySystemTables ? 1 : 0, textOrNull(values.licensedToName),
                textOrNull(values.copyrightNotice), textOrNull(values.homePage),
                values.createVBAboutBox ? 1 : 0, storeDateTimeText(now)});
}

} // namespace dv

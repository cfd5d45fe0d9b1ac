/*
 * Moves the Setup dialog's values between a SetupDialogValues struct and the Setup row of the
 * internal database, through SetupSettings for both loading and saving.
 */
#include "apps/dorvane/SetupData.h"

#include "main/store/SetupSettings.h"

#include <QVariant>

namespace dv {

bool LoadSetupDialogValues(InternalDb &db, SetupDialogValues &out)
{
    const SetupSettings s = SetupSettings::load(db);
    out.displaySystemTables = s.displaySystemTables();
    out.createVBAboutBox = s.createVBAboutBox();
    out.licensedToName = s.licensedToName();
    out.copyrightNotice = s.copyrightNotice();
    out.homePage = s.homePage();
    // The struct is filled whether or not the row was found; only the return value tells the two
    // apart.
    return s.found();
}

void SaveSetupDialogValues(InternalDb &db, const SetupDialogValues &values, const QDateTime &now)
{
    // The two flags are stored as 1 or 0 beside the three texts, all written in one update.
    const QList<QPair<QString, QVariant>> columns{
        {QStringLiteral("DisplaySystemTables"), values.displaySystemTables ? 1 : 0},
        {QStringLiteral("LicensedToName"), textOrNull(values.licensedToName)},
        {QStringLiteral("CopyrightNotice"), textOrNull(values.copyrightNotice)},
        {QStringLiteral("HomePage"), textOrNull(values.homePage)},
        {QStringLiteral("CreateVBAboutBox"), values.createVBAboutBox ? 1 : 0}};
    if (SetupSettings::update(db, columns, now) > 0)
        return;
    // The row is missing: create it from the defaults and write again.
    SetupSettings::ensureRow(db);
    // A second zero count, after ensureRow, means the row still cannot be written, so the save
    // fails loudly rather than losing the values.
    if (SetupSettings::update(db, columns, now) == 0)
        throw db::Error(db::kProviderFailure, QStringLiteral("The settings could not be saved: the Setup row "
                                                             "of the internal database cannot be written."));
}

} // namespace dv

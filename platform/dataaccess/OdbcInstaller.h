// unixODBC's installer: the installed drivers (odbcinst.ini) and the user's own data sources
// (the file ODBCINI names, else ~/.odbc.ini). Writes go to the user's file only, never the
// system one. The installer keeps its mode process-wide, so every call here sets it, does its
// work and puts the earlier mode back, one call at a time.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace dv::db {

using IniEntries = QList<QPair<QString, QString>>;

// Driver names registered in odbcinst.ini, in its order.
QStringList installedDrivers();
// A value of a driver's section of odbcinst.ini ("" when absent).
QString driverAttribute(const QString &driver, const QString &key);

// The sections of the user's odbc.ini.
QStringList userDataSourceNames();
// The entries of one section of the user's odbc.ini, in file order ("Driver" among them).
IniEntries userDataSource(const QString &name);
// The installer's own check of a data source name (length, the characters it refuses).
bool installerAcceptsName(const QString &name);
// Replaces the section: the installer removes an old one of that name, then writes Driver and
// the entries. Throws Error(kProviderFailure) with the installer's words when it refuses.
void writeUserDataSource(const QString &name, const QString &driver, const IniEntries &entries);
// Removes the section; a name that is not there is no error. Throws Error on failure.
void removeUserDataSource(const QString &name);

} // namespace dv::db

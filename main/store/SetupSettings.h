// The settings facade: the only code that reads or writes the Setup row (SetupID = 1) of the
// internal store. Every default it applies comes from SettingsDefaults.h. Counters change in
// single statements, so two instances on one data directory never lose a count.
#pragma once

#include "main/store/GeneratorOptions.h"
#include "main/store/InternalDb.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace dv {

// The counters of the Setup row that the program moves on.
enum class SetupCounter {
    TimesRan, TimesClosed, QueriesExecuted, VBAppsAttempted, VBAppsGenerated, ASPAppsAttempted,
    ASPAppsGenerated
};

class SetupSettings {
public:
    // Reads Setup row 1 on an open store. found() is false when the row is missing.
    // Throws db::Error.
    static SetupSettings load(InternalDb &db);
    // Opens the store, reads the row and closes it again. Throws db::Error.
    static SetupSettings load();

    bool found() const { return m_found; }
    bool isNull(const QString &column) const;
    // Null reads as "".
    QString text(const QString &column) const;
    // Null reads as False; only the stored True is true.
    bool yesNo(const QString &column) const;
    // Null, "" or non-numeric text read as the column's default.
    long long number(const QString &column) const;

    bool displaySystemTables() const { return yesNo(QStringLiteral("DisplaySystemTables")); }
    bool createVBAboutBox() const { return yesNo(QStringLiteral("CreateVBAboutBox")); }
    QString licensedToName() const { return text(QStringLiteral("LicensedToName")); }
    QString copyrightNotice() const { return text(QStringLiteral("CopyrightNotice")); }
    QString homePage() const { return text(QStringLiteral("HomePage")); }
    long long defaultTextBoxWidth() const { return number(QStringLiteral("DefaultTextBoxWidth")); }
    long long numberOfTimesRan() const { return number(QStringLiteral("NumberOfTimesRan")); }
    long long counter(SetupCounter which) const;
    // Stored list widths in twips as text; "" leaves the design width.
    QString dbListboxWidth() const { return text(QStringLiteral("DbListboxWidth")); }
    QString tableListboxWidth() const { return text(QStringLiteral("TableListboxWidth")); }
    QString fieldListboxWidth() const { return text(QStringLiteral("FieldListboxWidth")); }
    // Recipient of the diagnosis mail kept in BlankString1 (trimmed; "" when none).
    QString diagnosisRecipient() const { return text(QStringLiteral("BlankString1")).trimmed(); }
    // Base address of the update service kept in BlankString2, and the public key its downloads
    // are checked against kept in BlankString3 (trimmed; the defaults when empty or Null).
    QString updateServiceAddress() const;
    QString updatePublicKey() const;
    // Largest update download in MiB kept in BlankNumber1; 0 when none is set (Null, 0 or less).
    long long updateDownloadLimitMiB() const;

    // The generator options of a run: the About-form texts of this row, the run's width
    // defaults and the letter case of the Case menu.
    GeneratorOptions generatorOptions(CasePreference letterCase) const;

    // Default of a Number column read as Null.
    static long long numberDefault(const QString &column);

    // Writes the named columns of row 1 in one statement (values bound; a null QVariant
    // writes Null) and stamps DateTimeLastUpdated. Unknown column names are refused
    // with db::Error. Returns the rows changed (0 when the row is missing).
    static long long update(InternalDb &db, const QList<QPair<QString, QVariant>> &values,
                            const QDateTime &now = QDateTime::currentDateTime());

    // Creates row 1 with the defaults when it is missing. True when it was created.
    static bool ensureRow(InternalDb &db);

    // Adds delta to a counter in one statement (Null and non-numbers count as 0). Returns the
    // new value, or -1 when the row is missing (nothing is written then).
    static long long addToCounter(InternalDb &db, SetupCounter which, long long delta,
                                  const QDateTime &now);

    struct RunCount {
        bool found = false;
        long long numberOfTimesRan = 0;   // after this run was counted
        bool firstRun = false;            // the counter just became 1
    };
    // Counts a start in one statement; on the first run it also stamps DateInstalled,
    // DateTimeCreated and DateTimeLastUpdated with now. Writes nothing when the row is missing.
    static RunCount countRun(InternalDb &db, const QDateTime &now);
    // Counts a close and adds the run's executed queries in one statement.
    static void countClose(InternalDb &db, long long queriesExecutedThisRun, const QDateTime &now);

private:
    bool m_found = false;
    QHash<QString, db::Value> m_values;   // keyed by lower-case column name
};

// Name kept from the original routines: the counters of the row, each as text (Null read as "").
struct SetupCounters {
    QString emailAddress, numberOfTimesRan, numberOfTimesClosed, numberOfQueriesExecuted,
        numberOfVBAppsAttempted, numberOfVBAppsGenerated, numberOfASPAppsAttempted,
        numberOfASPAppsGenerated;
};
// True when the Setup row was found. Throws db::Error when the store cannot be opened.
// To move a counter on, use SetupSettings::addToCounter (one statement), not read-then-write.
bool GetSetupData(SetupCounters &out);

} // namespace dv

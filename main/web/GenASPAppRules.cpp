/*
 * Keeps the dialog's stored locations and counters in the internal database's Setup row, turns
 * steps into captions, and holds the dialog's run state. beginRun and endRun bracket a run.
 * requestCancel sets a flag that takeCancelRequest reads and clears. stepFinished stores one of
 * four pictures, indexed by the step's number.
 */
#include "main/web/GenASPAppRules.h"

#include "main/store/InternalDb.h"
#include "main/store/SetupSettings.h"

#include <QDateTime>
#include <QVariant>

namespace dv::web {

namespace {

// Empty text is stored as Null, so a cleared box also clears its column.
QVariant textOrNull(const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// Each call opens the internal database, adds one to the counter with the current time, and closes
// the database again.
void addToCounter(SetupCounter counter)
{
    auto db = OpenInternalDb();
    SetupSettings::addToCounter(*db, counter, 1, QDateTime::currentDateTime());
    CloseInternalDb(db);
}

// Steps are numbered 1 to 4, so VerifyDatabase maps to index 0 and RunApplication maps to index 3
// of the pictures array.
int indexOf(AspStep step) { return int(step) - 1; }

} // namespace

AspLocations ReadAspLocations()
{
    const SetupSettings setup = SetupSettings::load();
    return AspLocations{setup.text(QStringLiteral("ASPProjectName")), setup.text(QStringLiteral("ASPProjectDir")),
                        setup.text(QStringLiteral("ASPProjectDrive")), setup.text(QStringLiteral("LocalHostDir"))};
}

QString SaveAspLocations(const AspLocations &locations)
{
    const QString name = locations.name.trimmed();
    if (name.isEmpty()) return kProjectNameRequired;
    auto db = OpenInternalDb();
    SetupSettings::update(*db, {{QStringLiteral("ASPProjectDir"), textOrNull(locations.directory)},
                                {QStringLiteral("ASPProjectName"), textOrNull(name)},
                                {QStringLiteral("ASPProjectDrive"), textOrNull(locations.drive)},
                                {QStringLiteral("LocalHostDir"), textOrNull(locations.root)}});
    CloseInternalDb(db);
    return QString();
}

void CountAspAppAttempted() { addToCounter(SetupCounter::ASPAppsAttempted); }
void CountAspAppGenerated() { addToCounter(SetupCounter::ASPAppsGenerated); }

bool AspDirectoryMissing(const QString &projectDirectory) { return projectDirectory.trimmed().isEmpty(); }

QString AspStepCaption(AspStep step)
{
    switch (step) {
    case AspStep::VerifyDatabase: return QStringLiteral("Step 1: Verify Database");
    case AspStep::AnalyzeData: return QStringLiteral("Step 2: Analyze Data");
    case AspStep::GenerateSourceCode: return QStringLiteral("Step 3: Generate Source Code");
    case AspStep::RunApplication: return QStringLiteral("Step 4: Run Application");
    }
    return QString();
}

AspButtons GenASPAppState::buttons() const
{
    // While busy, every state is false except the last one; idle uses the defaults of AspButtons.
    if (m_busy) return AspButtons{false, false, false, false, true};
    return AspButtons{};
}

void GenASPAppState::beginRun()
{
    m_busy = true;
    m_cancelRequested = false;
    m_summary.clear();
    for (AspPicture &p : m_pictures) p = AspPicture::Empty;
}

void GenASPAppState::endRun()
{
    m_busy = false;
    m_cancelRequested = false;
}

void GenASPAppState::requestCancel()
{
    // The summary line appears at once, but the flag is only read at the run's next check, and
    // endRun drops it if no check comes.
    addSummary(kAspProcessCancelled);
    m_cancelRequested = true;
}

bool GenASPAppState::takeCancelRequest()
{
    // Reading clears the flag, so one click is seen by at most one check.
    const bool requested = m_cancelRequested;
    m_cancelRequested = false;
    return requested;
}

void GenASPAppState::addSummary(const QString &line) { m_summary += line + u'\n'; }

void GenASPAppState::stepFinished(AspStep step, bool passed)
{
    m_pictures[indexOf(step)] = passed ? AspPicture::Pass : AspPicture::Fail;
}

AspPicture GenASPAppState::picture(AspStep step) const { return m_pictures[indexOf(step)]; }

std::optional<QString> GenASPAppState::closeRefusal() const
{
    if (m_busy) return kAspStillGenerating;
    return std::nullopt;
}

} // namespace dv::web

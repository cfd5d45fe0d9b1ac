// Rules of the Generate ASP Application dialog that need no toolkit: its messages, the stored
// project locations, the counters, and the dialog's state while idle and busy (buttons, step
// pictures, summary text, cancel request). The window only shows what this says.
#pragma once

#include "main/codegen/GenVBAppRules.h"
#include "main/web/AspRun.h"

#include <QString>
#include <optional>

namespace dv::web {

inline const QString kGenASPAppCaption = QStringLiteral("Generate ASP Application");
inline const QString kSetDirCaption = QStringLiteral("Set Directory");
inline const QString kProjectNameRequired = QStringLiteral("Project Name Required");
// The VB dialog says the same.
inline const QString &kSelectAtLeastOneTableAsp = codegen::ui::kSelectAtLeastOneTable;
inline const QString &kAspStillGenerating = codegen::ui::kStillGenerating;
inline const QString kFormDesignNote = QStringLiteral(
    "If database has changed since the last code generation, you may need to refresh/revert your form fields to "
    "their default settings for a given table or database. For more info click the blue question mark.");
inline const QString kHtmlFormNeedsDirectory = QStringLiteral(
    "You must first set an ASP Project Directory, which is where the .html file will be created. To do so, use the "
    "\"Set Directory\" Tab in the \"Generate ASP\" Dialog box, under the ASP menu item.");

// The locations kept in the Setup row.
struct AspLocations {
    QString name;        // ASPProjectName
    QString directory;   // ASPProjectDir
    QString drive;       // ASPProjectDrive
    QString root;        // LocalHostDir
};
// Reads them (Null as ""). Throws db::Error.
AspLocations ReadAspLocations();
// "Save Locations": an empty project name (after trimming) writes nothing and returns
// kProjectNameRequired; otherwise the trimmed name, the directory, drive and root (empty ones as
// Null) go into the row in one statement and "" is returned. Throws db::Error.
QString SaveAspLocations(const AspLocations &locations);
// The counters of the Setup row. Throw db::Error.
void CountAspAppAttempted();
void CountAspAppGenerated();

// The project directory box holds nothing usable: empty or blanks only.
bool AspDirectoryMissing(const QString &projectDirectory);

// The step pictures and the buttons of a run are those of the VB dialog.
using AspPicture = codegen::ui::StepPicture;
using AspButtons = codegen::ui::ButtonStates;
QString AspStepCaption(AspStep step);         // "Step 1: Verify Database", …

class GenASPAppState {
public:
    bool busy() const { return m_busy; }
    AspButtons buttons() const;

    // A run starts: busy, fresh summary, every step empty.
    void beginRun();
    // The run ended (any outcome): idle, no cancel request left over.
    void endRun();

    // "&Cancel": the line goes to the summary and the request waits for the next check.
    void requestCancel();
    // The run's check: true once per request.
    bool takeCancelRequest();

    void addSummary(const QString &line);
    // The summary box's text: one line each, each ended by a line break.
    const QString &summaryText() const { return m_summary; }

    void stepFinished(AspStep step, bool passed);
    AspPicture picture(AspStep step) const;

    std::optional<QString> closeRefusal() const;

private:
    bool m_busy = false;
    bool m_cancelRequested = false;
    QString m_summary;
    AspPicture m_pictures[4] = {AspPicture::Empty, AspPicture::Empty, AspPicture::Empty, AspPicture::Empty};
};

} // namespace dv::web

// The menu items of the main window that lead to finished feature windows and functions: the
// update check, the web reference and support pages, the tools and code libraries, the
// form-field reverts and their help, and the password vault.
#pragma once

#include "main/codegen/FormFieldRules.h"
#include "main/codegen/routines/RoutineKinds.h"
#include "main/service/ServiceSettings.h"
#include "main/service/UpdateCheck.h"
#include "main/tools/ToolContext.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace dv {

class SetupSettings;
class frmMain;

// The update settings of a run: the service address and key from the Setup row, the program
// directory and running version as given. The maker's site keeps its default.
UpdateSettings UpdateSettingsFrom(const SetupSettings &setup, const QString &programDirectory,
                                  const QString &runningVersion);

// What the update check from the menu says when no service is named in the settings.
inline QString noUpdateServiceText()
{
    return QStringLiteral("No update service is set up, so Dorvane cannot check for a newer version.");
}

// Connects the items once; lives as a child of the window.
class FeatureMenus : public QObject {
public:
    explicit FeatureMenus(frmMain &window);

    // One update check at a time, with the settings as stored now. From the menu the user also
    // hears that nothing newer exists, or that no service is set up.
    void checkForUpdates(bool fromMenu);
    // The check of the run (null before the first); it lives until the next one starts.
    UpdateCheck *updateCheck() const { return m_update; }

    const WebLinkSettings &webLinks() const { return m_links; }

private:
    void connectReferenceAndSupport();
    void connectToolsAndLibrary();
    // What a tool window works with: the registry as stored now, the table-list settings and
    // the time-out of the run, and the login dialog over the main window.
    tools::ToolContext toolContext() const;
    void connectDatabase();
    void revertFormFields(bool wholeDatabase);
    void connectVbRoutines();
    // One "Generate VB Code Functions" item: the text into the SQL box and onto the clipboard.
    void generateRoutine(codegen::RoutineKind kind);
    // VB > Generate VB Application: the first table is selected when none is; the dialog is modal.
    void generateVbApplication();
    void connectWeb();
    // ASP > Generate ASP App: the dialog over the main window's tables, modal.
    void generateAspApplication();
    // HTML > HTML Form: the selected table's form into the ASP project directory, then the browser.
    void htmlForm();
    QString displayedSourceName() const;

    frmMain &m_window;
    WebLinkSettings m_links;
    // The vault password of the run: asked once, kept while the program runs.
    QString m_vaultPassword;
    QPointer<UpdateCheck> m_update;
    // The default text-box width and its switch as the VB generator dialog left them: they
    // last for the run (unset: the generator options of the run).
    std::optional<codegen::WidthOptions> m_runWidths;
};

} // namespace dv

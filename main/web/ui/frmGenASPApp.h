// The Generate ASP Application dialog: tables, form design with the ASP preview, the project
// locations, and the generation run with its steps, summary, cancel and Run Application. The
// rules live in GenASPAppRules and AspRun; this window gathers the choices and shows events.
//
// The run happens on this window's thread (the user source's connection and the internal store
// belong to it); the events implementation repaints and processes pending events after every
// file, so Cancel stays live, and everything that could start a second operation is disabled.
#pragma once

#include "main/codegen/ui/GeneratorDialog.h"
#include "main/web/GenASPAppRules.h"

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace dv::web::ui {

struct GenASPAppHooks {
    codegen::ui::Hooks base;
    // Asks for a line of text (the new folder name); nullopt when the user cancelled.
    std::function<std::optional<QString>(QWidget *parent, const QString &prompt)> inputText;
    // Opens an address or file in the browser; false when it could not.
    std::function<bool(const QString &address)> openBrowser;
    // The directory chooser from a start directory: the chosen directory and its drive, or
    // nullopt when cancelled.
    struct Choice {
        QString directory, drive;
    };
    std::function<std::optional<Choice>(QWidget *parent, const QString &start, const QString &heading)> chooseDirectory;
};
GenASPAppHooks WithDefaults(GenASPAppHooks hooks);

struct GenASPAppInputs {
    QStringList tables;          // the main window's table list, in list order
    QString dataSourceText;      // {DS}
    QString databaseFile;        // the selected database's full path ("" for a data source name)
    AspConnection connection;    // kind, file or DSN, login; {DB} is worked out by the dialog
    codegen::ui::Options options;   // case and measuring font (the target becomes ASP)
    QString resourceDir;         // where Graphics/ lies; empty: the shipped one
};

class frmGenASPApp : public codegen::ui::GeneratorDialog {
    Q_OBJECT
public:
    frmGenASPApp(codegen::UserSource &source, GenASPAppInputs inputs, GenASPAppHooks hooks, QWidget *parent = nullptr);
    ~frmGenASPApp() override;

    // "Generate ASP App Source Code". True when every file was written.
    bool generate();
    // "&Run Application".
    bool runApplication();
    // "&Cancel".
    void cancel();
    // "Preview ASP Page >>" and "Edit ASP Page Design >>" for the design list's table.
    bool previewPage();
    void editPageDesign();
    // "Save Locations". True when stored.
    bool saveLocations();
    // The two "&Browse >>" buttons. True on OK.
    bool browseRoot();
    bool browseProjectDirectory();
    // Sets the root web directory as a chooser would (trailing separator dropped, {DB} redone).
    void setRootDirectory(const QString &root);
    void setProjectDirectory(const QString &directory);

    const GenASPAppState &state() const { return m_state; }
    const AspRunResult &lastResult() const { return m_lastResult; }
    QString databaseInAsp() const { return m_inputs.connection.databaseInAsp; }

protected:
    std::optional<QString> closeRefusal() const override { return m_state.closeRefusal(); }

private:
    class Events;
    QWidget *buildFormDesignTab();
    QWidget *buildSetDirectoryTab();
    QWidget *buildGenerateTab();
    void loadLocations();
    void recomputeDatabasePath();
    AspOptions aspOptions() const;
    AspLocations boxLocations() const;
    void showState();

    codegen::UserSource &m_source;
    GenASPAppInputs m_inputs;
    GenASPAppHooks m_hooks;
    GenASPAppState m_state;
    AspRunResult m_lastResult;
    QString m_drive;

    QPlainTextEdit *m_summary = nullptr;
    QLineEdit *m_projectName = nullptr, *m_root = nullptr, *m_projectDir = nullptr, *m_dbSpec = nullptr,
              *m_dbFromRoot = nullptr, *m_dbInAsp = nullptr;
    QPushButton *m_browseRoot = nullptr, *m_browseDir = nullptr;
};

} // namespace dv::web::ui

// The Generate Visual Basic Application dialog: tables, form design, project directory and the
// generation run with its steps, summary, cancel and Run Application. The rules live in
// GenVBAppRules; this window gathers the choices, runs WriteVbProject and shows its events.
//
// Generation runs on this window's thread: the user source's connection and the internal store
// belong to it, and the engine reports after every file through GenerationEvents. This window's
// events implementation repaints and processes pending events there (the engine itself never
// does), so Cancel, Hide Animation and the animations stay live; everything that could start a
// second operation on the same connection is disabled while the run lasts, and closing is refused.
#pragma once

#include "main/codegen/project/VbProject.h"
#include "main/codegen/ui/GeneratorDialog.h"

#include <QPointer>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMovie;
class QPushButton;

namespace dv::codegen::ui {

struct GenVBAppHooks {
    Hooks base;
    // Asks for a line of text (the new folder name); nullopt when the user cancelled.
    std::function<std::optional<QString>(QWidget *parent, const QString &prompt)> inputText;
};
GenVBAppHooks WithDefaults(GenVBAppHooks hooks);

struct GenVBAppInputs {
    QStringList tables;          // the main window's table list, in list order
    VbConnectionInfo connection;
    Options options;             // case, width defaults, measuring font (target becomes VB)
    QString resourceDir;         // POINT06.ICO, frmMain.frx and Graphics/; empty: the shipped ones
    QString homePage, copyrightNotice;
    QString configuredVb6Command;   // "" = find the environment through the .vbp association
};

class frmGenVBApp : public GeneratorDialog {
    Q_OBJECT
public:
    frmGenVBApp(UserSource &source, GenVBAppInputs inputs, GenVBAppHooks hooks, QWidget *parent = nullptr);
    ~frmGenVBApp() override;

    // "Generate VB App Source Code": the checks, the counters and GenVBApp. True when generated.
    bool generate();
    // GenVBApp: the run with the dialog's current settings; true when the project was written.
    bool GenVBApp();
    // "&Run Application".
    bool runApplication();
    // "&Cancel".
    void cancel();
    // "Preview VB Form >>" and "Edit Form Design >>" for the current design-list table.
    void previewForm();
    void editFormDesign();
    // "&Browse >>": the directory dialog, then the stored name and directory. True on OK.
    bool browse();

    const GenVBAppState &state() const { return m_state; }
    // The width defaults as the dialog holds them (they last for the run).
    WidthOptions widthOptions() const;
    const QString &projectDirectory() const { return m_projectDir; }
    const GenerationResult &lastResult() const { return m_lastResult; }

protected:
    std::optional<QString> closeRefusal() const override { return m_state.closeRefusal(); }

private:
    class Events;
    QWidget *buildFormDesignTab();
    QWidget *buildSetDirectoryTab();
    QWidget *buildGenerateTab();
    QWidget *buildStepRow(GenerationStep step, const QString &caption);
    void connectControls();
    void loadStoredProject();
    void revertSelected();
    void revertAll();
    VbProjectSettings projectSettings() const;
    void showState();
    void showAnimation();

    UserSource &m_source;
    GenVBAppInputs m_inputs;
    GenVBAppHooks m_hooks;
    GenVBAppState m_state;
    GenerationResult m_lastResult;
    QString m_projectDir;

    QListWidget *m_summary = nullptr;
    QCheckBox *m_useDefaultWidth = nullptr, *m_deleteAll = nullptr, *m_overwrite = nullptr, *m_addAbout = nullptr;
    QLineEdit *m_defaultWidth = nullptr, *m_projectName = nullptr, *m_projectDirBox = nullptr;
    QPushButton *m_browse = nullptr, *m_hideAnimation = nullptr;
    QLabel *m_animationArea = nullptr;
    QPointer<QMovie> m_movie;
    QList<QLabel *> m_stepCaptions;
};

} // namespace dv::codegen::ui

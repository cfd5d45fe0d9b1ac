// What the Generate VB Application and Generate ASP Application dialogs share: the four tabs,
// the table list with Select All and De-Select All, the design list rebuilt on leaving the first
// tab, the blue help button, the buttons of a run and their states, the step pictures, and the
// refusal to close while a run lasts. Each dialog builds its own pages and runs its own generator.
#pragma once

#include "main/codegen/ui/FormFieldWindows.h"
#include "main/codegen/GenVBAppRules.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QLabel;
class QLayout;
class QVBoxLayout;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace dv::codegen::ui {

QPushButton *MakeButton(QWidget *parent, const QString &caption, const QString &name);
QLabel *MakeLabel(QWidget *parent, const QString &text, const QString &name, bool wrap = false);
// The buttons one under the other, the rest of the height left empty below them.
QVBoxLayout *ButtonColumn(const QList<QPushButton *> &buttons);
// The default of the dialogs' text question (the new folder name): nullopt when cancelled.
std::optional<QString> AskLine(QWidget *parent, const QString &prompt);

struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

class GeneratorDialog : public QDialog {
    Q_OBJECT
public:
    enum Tab { SelectTables, FormDesign, SetDirectory, GenerateApplication };

    // Escape and the title bar's close are refused while a run is busy.
    void reject() override;

protected:
    // resourceDir: where Graphics/ lies; empty: the shipped one. hooks: how boxes and windows are shown.
    GeneratorDialog(const QString &objectName, const QString &caption, const QString &resourceDir, Hooks hooks,
                    QWidget *parent);

    // The pages under their captions in the tab control SSTab1, the first one shown.
    void setUpTabs(QWidget *selectTables, QWidget *formDesign, QWidget *setDirectory, QWidget *generate);
    // Page 1: every table of the main window, all selected.
    QWidget *buildSelectTablesTab(const QStringList &tables);
    // Page 2's list of the tables chosen on page 1.
    QListWidget *makeDesignList(QWidget *page);
    // The blue question-mark button that opens the form-field help.
    QPushButton *makeHelpButton(QWidget *page, const QString &name, const QString &caption);
    // Generate, Cancel, Run Application and Close (which closes the dialog).
    void makeRunButtons(QWidget *page, const QString &generateCaption);
    // Page 2's layout: the heading with the help button, the design list with the actions beside
    // it. Returns the page's layout for what a dialog adds below.
    QVBoxLayout *layOutDesignPage(QWidget *page, QPushButton *help, QLayout *actions);
    // Page 4's layout: the steps, "Files Created:" over the summary, the buttons (Close last,
    // at the right).
    void layOutGeneratePage(QWidget *page, QLayout *steps, QWidget *summary, const QList<QPushButton *> &buttons);
    // A step's check-mark picture, read out by the step's caption.
    QLabel *makeStepPicture(QWidget *parent, int step, const QString &caption);

    QStringList selectedTables() const;
    // The design list's table, or "" after telling the user to select one.
    QString designTable();

    // Shows the run's button states, the step pictures, and whether the pages may be used.
    void showRun(const ButtonStates &buttons, const QList<QPushButton *> &browse, const QList<StepPicture> &pictures,
                 bool busy);
    QString graphicsFile(const QString &name) const;

    void report(const QString &text);
    virtual std::optional<QString> closeRefusal() const = 0;
    void closeEvent(QCloseEvent *event) override;

    QTabWidget *m_tabs = nullptr;
    QListWidget *m_tables = nullptr, *m_designTables = nullptr;
    QPushButton *m_generate = nullptr, *m_cancel = nullptr, *m_run = nullptr, *m_close = nullptr;
    QList<QLabel *> m_stepPictures;
    QList<QWidget *> m_idleOnlyPages;

private:
    void tabChanged(int index);
    QPixmap stepPixmap(StepPicture picture) const;

    Hooks m_baseHooks;
    QString m_resourceDir;
    int m_previousTab = 0;
};

} // namespace dv::codegen::ui

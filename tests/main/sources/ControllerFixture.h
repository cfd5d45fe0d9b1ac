// A controller on plain widgets, with every message and dialog recorded instead of shown.
#pragma once

#include "OverridePointers.h"
#include "SourcesTestSupport.h"

#include "main/sources/ui/Sources.h"
#include "main/sources/ui/SourcesUi.h"
#include "platform/widgets/FlexGrid.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <functional>
#include <memory>

// Builds a SourcesController over widgets that this fixture owns, with every window hook replaced
// by a counter or recorder that the tests read.
class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The real hooks are saved here and put back in TearDown.
        m_savedUi = dv::sourcesUi();
        errors.plain = &messages;
        // The name of each dialog is appended to dialogs, and no dialog runs modally; when a test
        // sets no onDialog, the dialog returns Rejected, as if the user had cancelled it.
        dv::sourcesUi().exec = [this](QDialog &d) {
            dialogs << d.objectName();
            if (!onDialog) return int(QDialog::Rejected);
            return onDialog(d);
        };
        // Clearing FieldsHistory keeps one test's history from reaching the next.
        dv::FieldsHistory().clear();
        timeout.setText("60");
        dv::MainWidgets w;
        w.lstDataSources = &lstDataSources;
        w.lstTables = &lstTables;
        w.lstFields = &lstFields;
        w.grid = &grid;
        w.txtQueryTimeOut = &timeout;
        w.txtSQL = &txtSQL;
        w.window = &window;
        w.enableButtons = [this] { ++enabled; };
        w.disableButtons = [] {};
        w.upperCaseChecked = [this] { return upper; };
        w.lowerCaseChecked = [this] { return lower; };
        // done receives true only when the test has set executeSql; otherwise every execution is
        // reported as failed.
        w.executeSql = [this](const QString &sql, dv::MainWidgets::ExecuteDone done) {
            if (executeSql) executeSql(sql);
            if (done) done(bool(executeSql));
        };
        // Each diagnosis offer is counted and declined by returning false.
        w.sendDiagnosis = [this](dv::ProcessTrace &, const QString &) { ++diagnosisOffers; return false; };
        w.dataSourceChanged = [this](const QString &n) { projectName = n; };
        w.ignoreNextTableClick = [this] { ++ignoreClicks; };
        // The controller is created only after every hook is set, and the source list is filled at
        // once; select below uses a registry index as the list row.
        controller = std::make_unique<dv::SourcesController>(w);
        controller->fillOrRefreshDatasourceListbox();
    }
    void TearDown() override
    {
        // The controller goes first, because the restored hooks must not outlive the lambdas that
        // capture this fixture.
        controller.reset();
        dv::sourcesUi() = m_savedUi;
        // Clears any pointers the test left on the stack.
        ClearOverridePointers();
    }

    // Selects the list item of that name and kind of source; false when there is none.
    bool select(const QString &name, bool isDsn = true)
    {
        const auto &reg = controller->registry();
        for (int i = 0; i < reg.size(); ++i)
            if (reg[i].name == name && reg[i].isDsn == isDsn) {
                lstDataSources.setCurrentRow(i);
                return true;
            }
        return false;
    }
    QStringList listed(const QListWidget &l) const
    {
        QStringList out;
        for (int i = 0; i < l.count(); ++i) out << l.item(i)->text();
        return out;
    }
    // The columns of a table of the current source, as the window's features read them.
    bool getColumns(const QString &table, dv::ColumnDescription &out) { return controller->getColumns(table, out); }
    // Selects the first exact match by name, and returns false when the table is not listed.
    bool selectTable(const QString &name)
    {
        const auto found = lstTables.findItems(name, Qt::MatchExactly);
        if (found.isEmpty()) return false;
        lstTables.setCurrentItem(found.first());
        return true;
    }

    // Gives each test its own data directory; as a member it is built before SetUp runs.
    SourcesHome home;
    // Standard errors are collected here, and SetUp routes plain messages into messages.
    ErrorRecorder errors;
    QStringList messages, dialogs;
    std::function<int(QDialog &)> onDialog;
    std::function<void(const QString &)> executeSql;
    QWidget window;
    QListWidget lstDataSources, lstTables, lstFields;
    dv::widgets::FlexGrid grid;
    QLineEdit timeout;
    QPlainTextEdit txtSQL;
    bool upper = false, lower = false;
    int enabled = 0, diagnosisOffers = 0, ignoreClicks = 0;
    QString projectName;
    std::unique_ptr<dv::SourcesController> controller;

private:
    dv::SourcesUi m_savedUi;
};

// VB > Generate VB Application from the main window on the sample database: without a data
// source the user is told to pick one; with one and no table selected, the first table is
// selected and the dialog opens modally with every listed table.
#include "main/codegen/FormFieldRules.h"
#include "main/store/RunState.h"
#include "apps/dorvane/frmMain.h"
#include "tests/apps/dorvane/ListDriving.h"
#include "tests/apps/dorvane/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace dv;

namespace {

// Notes the modal dialogs that open and closes each one.
struct ModalWatcher {
    QStringList seen;
    int tablesListed = -1;
    QTimer timer;
    ModalWatcher()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *dialog = qobject_cast<QDialog *>(modal);
            if (!dialog) return;
            seen << dialog->objectName();
            if (auto *list = dialog->findChild<QListWidget *>("lstTables")) tablesListed = list->count();
            dialog->reject();
        });
        timer.start();
    }
};

} // namespace

TEST(GenVBAppMenu, OpensTheDialogWithTheFirstTableSelected)
{
    TestHome home;
    Recorder rec;
    runState() = RunState();
    frmMain window;
    window.Form_Load();
    QAction *item = window.menus().mnuGenerateVBApplication;
    EXPECT_TRUE(item->isEnabled());

    item->trigger();
    EXPECT_EQ(rec.messages, QStringList{codegen::kSelectDataSourceFirst});

    rec.messages.clear();
    QListWidgetItem *sample = findItem(window.lstDataSources, "Sample");
    ASSERT_NE(sample, nullptr);
    doubleClick(window.lstDataSources, sample);
    ASSERT_GT(window.lstTables->count(), 2);
    window.lstTables->clearSelection();
    {
        ModalWatcher watcher;
        item->trigger();
        EXPECT_EQ(watcher.seen, QStringList{"frmGenVBApp"});
        EXPECT_EQ(watcher.tablesListed, window.lstTables->count());
    }
    ASSERT_EQ(window.lstTables->selectedItems().size(), 1);
    EXPECT_EQ(window.lstTables->selectedItems().first(), window.lstTables->item(0));
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join(u'\n').toStdString();
    EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(u'\n').toStdString();
    window.close();
}

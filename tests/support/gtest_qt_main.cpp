// GoogleTest entry point for tests that need a QApplication (run offscreen).
#include "GTestSkips.h"

#include <QApplication>
#include <QSettings>
#include <gtest/gtest.h>

namespace {
// The main window remembers its place and last data source in the settings file of the test's
// home; each test starts from a window nobody has used, as it would on a new account.
class ForgetMainWindow : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override
    {
        QSettings(QStringLiteral("Dorvane"), QStringLiteral("Dorvane")).remove(QStringLiteral("MainWindow"));
    }
};
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetMainWindow);
    return dvtest::exitCodeOf(RUN_ALL_TESTS());
}

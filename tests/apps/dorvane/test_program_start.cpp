// The Dorvane executable itself: started as the start-up benchmark starts it, it creates its
// store and sample database, shows the filled window, says so and ends cleanly.
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ProgramStart, ProbeReportsTheShownWindowOnceAndEnds)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess dorvane;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DORVANE_HOME"), home.path());
    env.insert(QStringLiteral("DORVANE_STARTUP_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    dorvane.setProcessEnvironment(env);
    dorvane.start(QStringLiteral(DORVANE_BIN_DIR "/Dorvane"), {});
    ASSERT_TRUE(dorvane.waitForStarted(10000));
    ASSERT_TRUE(dorvane.waitForFinished(60000)) << "the probe never ended the program";
    EXPECT_EQ(dorvane.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(dorvane.exitCode(), 0);
    EXPECT_EQ(QString::fromLocal8Bit(dorvane.readAllStandardOutput()), QStringLiteral("dorvane-startup-shown\n"));
    const QString errors = QString::fromLocal8Bit(dorvane.readAllStandardError());
    EXPECT_FALSE(errors.contains(QStringLiteral("Error No:"))) << errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("Dorvane.mdb"))));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("Sample.db"))));
}

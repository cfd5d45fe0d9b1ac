// Runs the current test again in a child process under conditions the suite itself cannot set
// up in-process: as an unprivileged user (CI runs as root, and root passes every permission
// check) or on a small, full file system in a private mount namespace.
//
//   TEST_F(S, X) {
//       DV_RUN_UNPRIVILEGED();      // as root: the rest runs in a child as nobody
//       ...permission checks...
//   }
// The parent then passes, fails or skips as the child did, and shows the child's output when it
// did not pass. In the child DORVANE_TEST_CHILD is set.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <unistd.h>

namespace dvtest {

inline bool inChildRun() { return qEnvironmentVariableIsSet("DORVANE_TEST_CHILD"); }

inline bool onCi() { return qgetenv("CI") == "true"; }

// Runs this very test ("Suite.Name") in a child process: `wrapper` + this executable.
// Returns the exit code (-1 when it could not start) and the output.
inline int rerunCurrentTest(const QStringList &wrapper, const QProcessEnvironment &extra, QString *output)
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromUtf8(info->test_suite_name()), QString::fromUtf8(info->name()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DORVANE_TEST_CHILD"), QStringLiteral("1"));
    for (const QString &k : extra.keys()) env.insert(k, extra.value(k));
    QStringList args = wrapper;
    args << QFile::symLinkTarget(QStringLiteral("/proc/self/exe")) << filter;
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(QDir::tempPath());
    p.start(args.takeFirst(), args);
    if (!p.waitForStarted(10000)) {
        *output = p.errorString();
        return -1;
    }
    p.waitForFinished(240000);
    *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Ends the parent's test with the child's outcome (0 passed, 77 skipped, else failed).
inline void takeChildOutcome(int code, const QString &output, const char *what)
{
    if (code == 77) GTEST_SKIP() << what << ": the child skipped\n" << output.toStdString();
    EXPECT_EQ(code, 0) << what << " failed:\n" << output.toStdString();
}

inline constexpr uid_t kNobody = 65534;

// True when a command runs at all (for the tools that need privileges or kernel support).
inline bool commandWorks(const QStringList &command)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(command.first(), command.mid(1));
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The mount-namespace wrapper that mounts a tmpfs of `size` on `mountPoint` for the child only.
inline QStringList tmpfsWrapper(const QString &mountPoint, const QString &size)
{
    return {QStringLiteral("unshare"), geteuid() == 0 ? QStringLiteral("-m") : QStringLiteral("-rm"),
            QStringLiteral("--propagation"), QStringLiteral("private"), QStringLiteral("--"),
            QStringLiteral("sh"), QStringLiteral("-c"),
            QStringLiteral("mount -t tmpfs -o size=\"$1\" dorvane-test \"$2\" && shift 2 && exec \"$@\""),
            QStringLiteral("sh"), size, mountPoint};
}

} // namespace dvtest

// As root: runs the rest of the test in a child as the unprivileged user nobody and ends here
// with its outcome. As any other user: carries on in this process.
#define DV_RUN_UNPRIVILEGED()                                                                       \
    do {                                                                                            \
        if (::geteuid() == 0 && !dvtest::inChildRun()) {                                            \
            QString output_;                                                                        \
            const int code_ = dvtest::rerunCurrentTest(                                             \
                {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), \
                 QStringLiteral("--clear-groups"), QStringLiteral("--")},                           \
                {}, &output_);                                                                      \
            dvtest::takeChildOutcome(code_, output_, "the run as nobody");                          \
            return;                                                                                 \
        }                                                                                           \
    } while (0)

// Runs the rest of the test in a child whose DORVANE_TEST_TMPFS is a private tmpfs of `size`
// ("600k"); skips where no mount namespace can be had (fails instead on CI, which runs as root).
#define DV_RUN_ON_SMALL_TMPFS(size)                                                                 \
    do {                                                                                            \
        if (!dvtest::inChildRun()) {                                                                \
            QTemporaryDir mount_;                                                                   \
            ASSERT_TRUE(mount_.isValid());                                                          \
            const QStringList wrap_ = dvtest::tmpfsWrapper(mount_.path(), QStringLiteral(size));   \
            if (!dvtest::commandWorks(wrap_ + QStringList{QStringLiteral("true")})) {              \
                if (dvtest::onCi()) FAIL() << "no private mount namespace on CI (runs as root)";    \
                GTEST_SKIP() << "no private mount namespace here (needs root or user namespaces)";  \
            }                                                                                       \
            QProcessEnvironment extra_;                                                             \
            extra_.insert(QStringLiteral("DORVANE_TEST_TMPFS"), mount_.path());                     \
            QString output_;                                                                        \
            const int code_ = dvtest::rerunCurrentTest(wrap_, extra_, &output_);                    \
            dvtest::takeChildOutcome(code_, output_, "the run on a small tmpfs");                   \
            return;                                                                                 \
        }                                                                                           \
    } while (0)

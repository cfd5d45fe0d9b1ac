// The Upgrade window: a short notice while the new main program replaces the old one.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QTimer;

namespace dv::upgrade {

struct UpgradeSettings {
    QString directory;    // where Dorvane and TempDorvane lie (the updater's own directory)
    QString publicKey;    // hex Ed25519 key the download must be signed with
    QString makerSite;    // named in the failure message
    QString runningVersion;   // the version installed now: the update must be above it
};

class frmUpgrade : public QWidget {
    Q_OBJECT
public:
    frmUpgrade(UpgradeSettings settings, QStringList arguments, QWidget *parent = nullptr);

    // How the window tells the user things (a message box unless replaced).
    std::function<void(const QString &)> message;

    // Runs the upgrade sequence; finished() comes at its end.
    void start();

    // Calls `next` once Timer1 has fired after the given time.
    void Wait(int milliSeconds, std::function<void()> next);

    QLabel *lblMsg = nullptr;
    QTimer *Timer1 = nullptr;

signals:
    void finished(bool upgraded);

private:
    void replaceStep();
    void end(bool upgraded);

    UpgradeSettings m_settings;
    QStringList m_arguments;
    bool m_timerFired = false;
    std::function<void()> m_afterWait;
};

} // namespace dv::upgrade

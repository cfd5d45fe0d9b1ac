#include "apps/upgrade/frmUpgrade.h"

#include "platform/widgets/PlainMessageBox.h"
#include "apps/upgrade/UpgradeSteps.h"

#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <utility>

namespace dv::upgrade {

frmUpgrade::frmUpgrade(UpgradeSettings settings, QStringList arguments, QWidget *parent)
    : QWidget(parent), m_settings(std::move(settings)), m_arguments(std::move(arguments))
{
    setObjectName(QStringLiteral("frmUpgrade"));
    setWindowTitle(mainProgramName());
    setFixedSize(420, 110);
    lblMsg = new QLabel(QStringLiteral("Please wait.  ...updating components."), this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(12);
    font.setBold(true);
    lblMsg->setFont(font);
    lblMsg->adjustSize();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        m_timerFired = true;
        Timer1->stop();
        if (auto next = std::exchange(m_afterWait, nullptr))
            next();
    });
    message = [this](const QString &text) { widgets::plainInformation(this, mainProgramName(), text); };
}

void frmUpgrade::Wait(int milliSeconds, std::function<void()> next)
{
    m_timerFired = false;
    m_afterWait = std::move(next);
    Timer1->setInterval(milliSeconds);
    Timer1->start();
}

void frmUpgrade::start()
{
    if (!argumentAccepted(m_arguments)) {
        message(refusalText());
        end(false);
        return;
    }
    lblMsg->move((width() - lblMsg->width()) / 2, (height() - lblMsg->height()) / 2);
    if (QScreen *screen = this->screen())
        move(screen->geometry().center() - rect().center());
    show();
    Wait(1500, [this] { replaceStep(); });
}

void frmUpgrade::replaceStep()
{
    const ReplaceOutcome outcome = replaceMainProgram(m_settings.directory, m_settings.publicKey, m_settings.makerSite,
                                                      m_settings.runningVersion);
    if (outcome.result != ReplaceResult::Replaced) {
        // The old program stays as it was and is not started.
        message(outcome.message);
        Wait(700, [this] { end(false); });
        return;
    }
    Wait(700, [this] {
        Wait(700, [this] {
            if (!startMainProgram(m_settings.directory))
                message(failureText(m_settings.makerSite));
            Wait(700, [this] { end(true); });
        });
    });
}

void frmUpgrade::end(bool upgraded)
{
    hide();
    emit finished(upgraded);
}

} // namespace dv::upgrade

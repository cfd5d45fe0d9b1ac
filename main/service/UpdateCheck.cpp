#include "main/service/UpdateCheck.h"

#include "main/service/AppVersion.h"
#include "main/service/Launchers.h"
#include "main/service/Messages.h"
#include "main/service/UpdateReply.h"
#include "main/service/UpdateSignature.h"
#include "main/startup/core/ErrorReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSaveFile>
#include <QUrl>
#include <cstdlib>

namespace dv {

namespace {

constexpr long kPathFileAccessError = 75;

// Writes the file whole or not at all, readable and executable by its owner.
bool writeWhole(const QString &path, const QByteArray &bytes, bool executable, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner
                            | QFileDevice::ExeOwner);
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

UpdateHooks quietUpdateHooks()
{
    UpdateHooks h;
    h.message = [](const QString &) {};
    h.ask = [](const QString &) { return false; };
    h.showDownloading = [](bool) {};
    h.startProgram = [](const QString &, const QStringList &, const QProcessEnvironment &) { return false; };
    h.endProgram = [] {};
    return h;
}

bool startDetachedWithEnvironment(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    return process.startDetached();
}

UpdateCheck::UpdateCheck(UpdateSettings settings, UpdateHooks hooks, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_hooks(std::move(hooks)),
      m_network(new QNetworkAccessManager(this))
{
    const UpdateHooks quiet = quietUpdateHooks();
    if (!m_hooks.message) m_hooks.message = quiet.message;
    if (!m_hooks.ask) m_hooks.ask = quiet.ask;
    if (!m_hooks.showDownloading) m_hooks.showDownloading = quiet.showDownloading;
    if (!m_hooks.startProgram) m_hooks.startProgram = quiet.startProgram;
    if (!m_hooks.endProgram) m_hooks.endProgram = quiet.endProgram;
}

UpdateCheck::~UpdateCheck() = default;

QString UpdateCheck::requestAddress() const
{
    QString base = m_settings.serviceBaseAddress.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // The report value is the running version; encoded so it cannot change the query.
    return base + QStringLiteral("/reportin.asp?") + QStringLiteral("V=")
        + QString::fromLatin1(QUrl::toPercentEncoding(m_settings.runningVersion));
}

QNetworkReply *UpdateCheck::get(const QString &address)
{
    QNetworkRequest request{QUrl(address)};
    request.setTransferTimeout(m_settings.timeoutSeconds * 1000);
    return m_network->get(request);
}

bool UpdateCheck::GetServerData(bool checkingFromMenuItem, bool suppressUpdateToNewVersionPrompt)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_fromMenu = checkingFromMenuItem;
    if (m_settings.serviceBaseAddress.trimmed().isEmpty()) {
        QMetaObject::invokeMethod(this, [this] { finish(UpdateOutcome::Silent); }, Qt::QueuedConnection);
        return true;
    }
    QNetworkReply *reply = get(requestAddress());
    connect(reply, &QNetworkReply::finished, this, [this, reply, suppressUpdateToNewVersionPrompt] {
        reply->deleteLater();
        if (suppressUpdateToNewVersionPrompt) {
            finish(UpdateOutcome::Suppressed);
            return;
        }
        onExchangeReply(reply);
    });
    return true;
}

void UpdateCheck::onExchangeReply(QNetworkReply *reply)
{
    // Unreachable service, time-out, error status: the user hears nothing, also from the menu.
    if (reply->error() != QNetworkReply::NoError) {
        finish(UpdateOutcome::Silent);
        return;
    }
    const std::optional<QString> clear = readReply(QString::fromUtf8(reply->readAll()));
    if (!clear) {
        finish(UpdateOutcome::Silent);
        return;
    }
    decide(*clear);
}

void UpdateCheck::decide(const QString &clear)
{
    const QString running = m_settings.runningVersion;
    const QString newest = replyField(clear, kFieldNewestVersion);
    switch (decideUpdate(running, newest, replyField(clear, kFieldLowestUpgradable), m_fromMenu)) {
    case UpdateDecision::Nothing:
        finish(UpdateOutcome::NoNewerVersion);
        return;
    case UpdateDecision::AlreadyLatest:
        m_hooks.message(alreadyLatestMessage(running, programTitle()));
        finish(UpdateOutcome::NoNewerVersion);
        return;
    case UpdateDecision::FullInstallation:
        m_hooks.message(fullInstallationNotice(newest, programTitle()));
        finish(UpdateOutcome::FullInstallation);
        return;
    case UpdateDecision::OfferUpgrade:
        break;
    }
    if (!m_hooks.ask(upgradeQuestion(newest, programTitle()))) {
        finish(UpdateOutcome::Declined);
        return;
    }
    m_addresses.clear();
    for (int field : kFieldDownloadAddresses)
        m_addresses << replyField(clear, field);
    m_signature = replyField(clear, kFieldSignature);
    tryAddress(0);
}

void UpdateCheck::tryAddress(int index)
{
    while (index < m_addresses.size() && m_addresses.at(index).trimmed().isEmpty())
        ++index;
    if (index >= m_addresses.size()) {
        m_hooks.showDownloading(false);
        finish(UpdateOutcome::NoDownload);
        return;
    }
    m_hooks.showDownloading(true);
    QNetworkReply *reply = get(m_addresses.at(index).trimmed());
    connect(reply, &QNetworkReply::finished, this, [this, reply, index] {
        reply->deleteLater();
        onDownloadReply(reply, index);
    });
}

void UpdateCheck::onDownloadReply(QNetworkReply *reply, int index)
{
    // A failed fetch or an error page counts as a short download: the next address is tried.
    const QByteArray bytes = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    if (bytes.size() <= m_settings.minimumDownloadBytes) {
        tryAddress(index + 1);
        return;
    }
    install(bytes, m_addresses.at(index).trimmed());
}

void UpdateCheck::install(const QByteArray &bytes, const QString &address)
{
    m_hooks.showDownloading(false);
    const QString target = downloadTarget(m_settings.programDirectory, address);
    const QString signatureFile = signatureFileFor(target);
    const SignatureCheck check = verifyUpdateSignature(bytes, m_signature, m_settings.publicKey);
    if (check != SignatureCheck::Valid) {
        // Nothing unverified is left where Upgrade would pick it up.
        QFile::remove(target);
        QFile::remove(signatureFile);
        m_hooks.message(signatureFailureText(check));
        finish(UpdateOutcome::SignatureRefused);
        return;
    }
    QString error;
    if (!writeWhole(target, bytes, true, &error)
        || !writeWhole(signatureFile, m_signature.trimmed().toLatin1() + '\n', false, &error)) {
        QFile::remove(target);
        m_hooks.message(StandardErrorText(kPathFileAccessError, error + QStringLiteral(": ") + target));
        finish(UpdateOutcome::Failed);
        return;
    }
    const QString upgrade = QDir(m_settings.programDirectory).filePath(QStringLiteral("Upgrade"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kUpgradeKeyVariable), m_settings.publicKey.trimmed());
    env.insert(QString::fromLatin1(kUpgradeSiteVariable), m_settings.makerSite.trimmed());
    if (!m_hooks.startProgram(upgrade, {QStringLiteral("upgrade")}, env)) {
        m_hooks.message(StandardErrorText(kFileNotFound, QStringLiteral("File not found: ") + upgrade));
        finish(UpdateOutcome::Failed);
        return;
    }
    finish(UpdateOutcome::HandedOff);
    m_hooks.endProgram();
}

void UpdateCheck::finish(UpdateOutcome outcome)
{
    m_busy = false;
    emit finished(outcome);
}

} // namespace dv

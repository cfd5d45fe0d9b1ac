/*
 * Runs one update check as a chain of asynchronous steps. GetServerData sends the exchange, and
 * the size-checked reply is decoded. decide compares the versions and asks the user, tryAddress
 * fetches the download from each address in turn, and install verifies it, stores it and starts
 * Upgrade. Every path ends in finish, which clears m_busy and emits finished; the exchange and
 * each download share m_body and m_overLimit through get and drain, which relies on one request
 * running at a time.
 */
#include "main/service/UpdateCheck.h"

#include "main/update/AppVersion.h"
#include "main/service/Launchers.h"
#include "main/service/Messages.h"
#include "main/service/UpdateReply.h"
#include "main/update/UpdateSignature.h"
#include "main/store/ErrorReport.h"
#include "platform/paths/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace dv {

namespace {

constexpr long kPathFileAccessError = 75;

// Whole mebibytes print without decimals and others with two: 536870912 gives "512" and 1572864
// gives "1.50".
QString mebibytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', bytes % (1024 * 1024) == 0 ? 0 : 2);
}

} // namespace

bool isAcceptedServiceAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

QString refusedServiceAddressText(const QString &address)
{
    return QStringLiteral("The update service address must begin with https:// (plain http:// is accepted only for a "
                          "service on this computer's loopback address). No update check was made: ")
        + address.trimmed();
}

QString replyTooLargeText(qint64 limit)
{
    return QStringLiteral("The update service sent a reply larger than %1 KiB, which cannot be a reply of the "
                          "service. The update check was stopped.").arg(limit / 1024);
}

QString downloadTooLargeText(const QString &address, qint64 limit)
{
    return QStringLiteral("The download from %1 is larger than the %2 MiB allowed for an update. It was stopped and "
                          "nothing was installed.").arg(address, mebibytes(limit));
}

QString badVersionText()
{
    return QStringLiteral("The update service's reply was not understood: the version it names is not made of "
                          "digits and dots. Nothing was offered.");
}

// The constructor uses these to fill every hook left empty, so later calls never invoke an empty
// std::function.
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

// Runs the program in its own directory, with the given environment in place of the caller's.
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

// Each request resets m_body and m_overLimit, so only one reply may be in flight at a time.
QNetworkReply *UpdateCheck::get(const QString &address, qint64 limit)
{
    QNetworkRequest request{QUrl(address)};
    request.setTransferTimeout(m_settings.timeoutSeconds * 1000);
    QNetworkReply *reply = m_network->get(request);
    // Read as it arrives, at most one byte past the limit: a reply the service cannot have
    // sent is stopped instead of being held in memory whole.
    m_body.clear();
    m_overLimit = false;
    // Qt's buffer holds at most limit + 1 bytes, capped at 1 MiB: 65537 for the 64 KiB reply limit
    // and 1 MiB for a 512 MiB download.
    reply->setReadBufferSize(std::min<qint64>(limit + 1, 1024 * 1024));
    // An announced Content-Length above the limit stops the request before any body arrives; the
    // flag keeps a second abort from happening.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply, limit] {
        bool ok = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        if (ok && announced > limit && !m_overLimit) {
            m_overLimit = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, limit] { drain(reply, limit); });
    return reply;
}

// Reads only what still fits below limit + 1, so one byte past the limit is enough to spot an
// oversized body. With limit 65536 and 65000 bytes held, at most 537 bytes are read, and 65537
// bytes trigger the abort.
void UpdateCheck::drain(QNetworkReply *reply, qint64 limit)
{
    if (m_overLimit)
        return;
    m_body += reply->read(limit + 1 - m_body.size());
    if (m_body.size() > limit) {
        m_overLimit = true;
        reply->abort();
    }
}

// The empty-address and refused-address cases finish through a queued call, so finished comes only
// after GetServerData has returned, just as with a network reply.
bool UpdateCheck::GetServerData(bool checkingFromMenuItem, bool suppressUpdateToNewVersionPrompt)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_fromMenu = checkingFromMenuItem;
    const QString base = m_settings.serviceBaseAddress.trimmed();
    if (base.isEmpty()) {
        QMetaObject::invokeMethod(this, [this] { finish(UpdateOutcome::Silent); }, Qt::QueuedConnection);
        return true;
    }
    if (!isAcceptedServiceAddress(base)) {
        QMetaObject::invokeMethod(this, [this, base] {
            m_hooks.message(refusedServiceAddressText(base));
            finish(UpdateOutcome::Refused);
        }, Qt::QueuedConnection);
        return true;
    }
    QNetworkReply *reply = get(requestAddress(), kMaximumReplyBytes);
    connect(reply, &QNetworkReply::finished, this, [this, reply, suppressUpdateToNewVersionPrompt] {
        // deleteLater because the reply is still emitting finished; the last drain picks up bytes
        // that have not been read yet.
        reply->deleteLater();
        drain(reply, kMaximumReplyBytes);
        // This comes before anything else because an aborted reply also reports an error.
        if (m_overLimit) {
            m_hooks.message(replyTooLargeText(kMaximumReplyBytes));
            finish(UpdateOutcome::TooLarge);
            return;
        }
        // Suppression ends the check here, before the reply's error status or content is looked
        // at.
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
    // std::exchange hands over the body and leaves m_body empty for the next request; when
    // readReply gives no value, the user hears nothing.
    const std::optional<QString> clear = readReply(QString::fromUtf8(std::exchange(m_body, {})));
    if (!clear) {
        finish(UpdateOutcome::Silent);
        return;
    }
    decide(*clear);
}

// An empty newest version skips the digit check and is left to decideUpdate. The addresses,
// signature and digest are stored for install only when the decision is OfferUpgrade and the user
// answers Yes.
void UpdateCheck::decide(const QString &clear)
{
    const QString running = m_settings.runningVersion;
    const QString newest = replyField(clear, kFieldNewestVersion);
    // The version is shown to the user and signed: only a version number is taken.
    if (!newest.isEmpty() && !isVersionText(newest)) {
        if (m_fromMenu)
            m_hooks.message(badVersionText());
        finish(UpdateOutcome::BadReply);
        return;
    }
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
    m_newest = newest;
    m_signature = replyField(clear, kFieldSignature);
    m_digest = replyField(clear, kFieldDigest);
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
    QNetworkReply *reply = get(m_addresses.at(index).trimmed(), m_settings.maximumDownloadBytes);
    connect(reply, &QNetworkReply::finished, this, [this, reply, index] {
        reply->deleteLater();
        drain(reply, m_settings.maximumDownloadBytes);
        if (m_overLimit) {
            // The partial body is dropped, so an oversized download is never kept in memory.
            m_body.clear();
            m_hooks.showDownloading(false);
            m_hooks.message(downloadTooLargeText(m_addresses.at(index).trimmed(), m_settings.maximumDownloadBytes));
            finish(UpdateOutcome::TooLarge);
            return;
        }
        onDownloadReply(reply, index);
    });
}

// With the default minimum, a 1000-byte body still counts as an error page and 1001 bytes go on to
// install.
void UpdateCheck::onDownloadReply(QNetworkReply *reply, int index)
{
    // A failed fetch or an error page counts as a short download: the next address is tried.
    const QByteArray bytes = reply->error() == QNetworkReply::NoError ? std::exchange(m_body, {}) : QByteArray();
    // Also empties m_body on the error path, where it was not exchanged.
    m_body.clear();
    if (bytes.size() <= m_settings.minimumDownloadBytes) {
        tryAddress(index + 1);
        return;
    }
    install(bytes);
}

// The download always goes to downloadTarget's name, with its signature file beside it. Files left
// at both names are removed before the check result is acted on, so a refused signature leaves
// neither behind. Names for which unsafeTargetReason gives a reason are not touched.
void UpdateCheck::install(const QByteArray &bytes)
{
    m_hooks.showDownloading(false);
    // Always the one name Upgrade takes, whatever the address ended in.
    const QString target = downloadTarget(m_settings.programDirectory);
    const QString signatureFile = signatureFileFor(target);
    const UpdateManifest manifest{m_newest, m_digest};
    const SignatureCheck check =
        checkUpdate(bytes, manifest, m_signature, m_settings.publicKey, m_settings.runningVersion);
    // Nothing unverified, and nothing left from an earlier attempt, stays where Upgrade would
    // pick it up; a name planted there by someone else is left alone and refused below.
    for (const QString &stale : {target, signatureFile})
        if (unsafeTargetReason(stale).isEmpty())
            QFile::remove(stale);
    if (check != SignatureCheck::Valid) {
        m_hooks.message(signatureFailureText(check));
        finish(UpdateOutcome::SignatureRefused);
        return;
    }
    QString error;
    // The executable is written 0755 and the signature file 0644. If either write fails, the
    // executable is removed again when unsafeTargetReason allows it.
    if (!writeFileSafely(target, bytes, &error, 0755)
        || !writeFileSafely(signatureFile, signatureFileText(manifest, m_signature), &error, 0644)) {
        if (unsafeTargetReason(target).isEmpty())
            QFile::remove(target);
        m_hooks.message(StandardErrorText(kPathFileAccessError, error + QStringLiteral(": ") + target));
        finish(UpdateOutcome::Failed);
        return;
    }
    const QString upgrade = QDir(m_settings.programDirectory).filePath(QStringLiteral("Upgrade"));
    // Upgrade gets the whole system environment plus the run's public key and maker site, trimmed,
    // under the names from ServiceSettings.h.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kUpgradeKeyVariable), m_settings.publicKey.trimmed());
    env.insert(QString::fromLatin1(kUpgradeSiteVariable), m_settings.makerSite.trimmed());
    if (!m_hooks.startProgram(upgrade, {QStringLiteral("upgrade")}, env)) {
        m_hooks.message(StandardErrorText(kFileNotFound, QStringLiteral("File not found: ") + upgrade));
        finish(UpdateOutcome::Failed);
        return;
    }
    // HandedOff is emitted before endProgram, so listeners hear the outcome while the program
    // still runs.
    finish(UpdateOutcome::HandedOff);
    m_hooks.endProgram();
}

// m_busy is cleared before the signal, so a slot connected to finished may start the next check.
void UpdateCheck::finish(UpdateOutcome outcome)
{
    m_busy = false;
    emit finished(outcome);
}

} // namespace dv

// The update check: one exchange with the update service, the version decision, the download
// of the new executable and the hand-off to Upgrade. It runs on the caller's event loop
// (asynchronous network replies), so the window stays live; one check at a time.
#pragma once

#include "main/service/ServiceSettings.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace dv {

// Reply fields the check reads.
inline constexpr int kFieldNewestVersion = 10;
inline constexpr int kFieldLowestUpgradable = 11;
inline constexpr int kFieldDownloadAddresses[] = {14, 15, 16};
// Hex Ed25519 signature of the manifest (field 10's version and field 18's digest).
inline constexpr int kFieldSignature = 17;
// Hex SHA-256 of the executable the addresses serve.
inline constexpr int kFieldDigest = 18;

// The service is asked over https only; plain http is allowed on a loopback address (a service
// on this computer, as in tests).
bool isAcceptedServiceAddress(const QString &address);
QString refusedServiceAddressText(const QString &address);
// What the user is told when a reply or a download passes its limit.
QString replyTooLargeText(qint64 limit);
QString downloadTooLargeText(const QString &address, qint64 limit);
QString badVersionText();

// How the check reaches the user and the rest of the program.
struct UpdateHooks {
    std::function<void(const QString &text)> message;      // OK only
    std::function<bool(const QString &text)> ask;          // Yes/No; true for Yes
    std::function<void(bool visible)> showDownloading;     // the "Downloading new version..." frame
    std::function<bool(const QString &program, const QStringList &args, const QProcessEnvironment &env)>
        startProgram;                                      // detached; false when it cannot start
    std::function<void()> endProgram;                      // ends at once: no unload work, no saving
};

// Hooks that show nothing, answer No and never start or end anything; fill in what you need.
UpdateHooks quietUpdateHooks();
// Starts a program detached with the given environment.
bool startDetachedWithEnvironment(const QString &program, const QStringList &args, const QProcessEnvironment &env);

enum class UpdateOutcome {
    Silent,            // no usable reply (unreachable, empty, "Error", not a run of groups)
    Suppressed,        // stopped before the version decision on the caller's wish
    NoNewerVersion,    // up to date (told only when started from the menu)
    FullInstallation,  // the notice was shown
    Declined,          // the user answered No
    NoDownload,        // no address gave more than the minimum of bytes
    Refused,           // the service address is not https (nor loopback): nothing asked
    TooLarge,          // the reply or the download passed its limit and was stopped
    BadReply,          // the reply's version is not made of digits and dots
    SignatureRefused,  // missing or bad signature, no key, an old version or other bytes:
                       // nothing handed over
    Failed,            // the download could not be stored or Upgrade not started: error box shown
    HandedOff,         // Upgrade started and the end of the program requested
};

class UpdateCheck : public QObject {
    Q_OBJECT
public:
    UpdateCheck(UpdateSettings settings, UpdateHooks hooks, QObject *parent = nullptr);
    ~UpdateCheck() override;

    // Starts one check; returns false (and does nothing, no finished signal) while an earlier
    // check runs.
    // From the menu the user also hears that nothing newer exists.
    bool GetServerData(bool checkingFromMenuItem, bool suppressUpdateToNewVersionPrompt = false);
    bool isBusy() const { return m_busy; }

    // The address the exchange asks.
    QString requestAddress() const;

signals:
    void finished(dv::UpdateOutcome outcome);

private:
    void onExchangeReply(QNetworkReply *reply);
    void decide(const QString &clear);
    void tryAddress(int index);
    void onDownloadReply(QNetworkReply *reply, int index);
    void install(const QByteArray &bytes);
    QNetworkReply *get(const QString &address, qint64 limit);
    // Moves what has arrived into m_body; past the limit the request is stopped.
    void drain(QNetworkReply *reply, qint64 limit);
    void finish(UpdateOutcome outcome);

    UpdateSettings m_settings;
    UpdateHooks m_hooks;
    QNetworkAccessManager *m_network;
    bool m_busy = false;
    bool m_fromMenu = false;
    QStringList m_addresses;
    QString m_newest;
    QString m_signature;
    QString m_digest;
    // The body of the running request, read as it comes, and whether it passed its limit.
    QByteArray m_body;
    bool m_overLimit = false;
};


} // namespace dv

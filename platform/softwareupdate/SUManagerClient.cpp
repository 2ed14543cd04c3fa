/*
 * Keeps the state of the simulated update manager in one shared instance and passes its events on
 * to the clients. SUManagerClient objects hold no update state: they forward their questions to
 * the manager, and withDelegate() registers them for events. An event method first changes the
 * manager's state, if it has any to change, then calls the delegates in order of registration, so
 * a delegate that asks back sees the new state. Clients and delegates are held weakly here, so
 * whoever wants the events must keep both alive.
 */
#include "softwareupdate/SUManagerClient.h"

#include "softwareupdate/SUAutoInstallOperation.h"
#include "softwareupdate/SUDownload.h"

#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <utility>

std::string SUError::description() const {
    return "<SUError domain=" + domain + " code=" + std::to_string(code) + " userInfo=" + userInfo.description() +
           ">";
}

std::shared_ptr<SUManager> SUManager::sharedInstance() {
    return SharedInstance<SUManager>::get([] { return std::make_shared<SUManager>(); });
}

void SUManager::_addClient(const std::shared_ptr<SUManagerClient>& client) {
    // Registration is where clients that have been destroyed are cleared out; elsewhere they are
    // just skipped.
    std::erase_if(_clients, [](const auto& held) { return held.expired(); });
    _clients.push_back(client);
}

template <class Event> void SUManager::_tellClients(const Event& event) {
    // Works on a copy because a delegate may register a new client during the event, which changes
    // _clients and would invalidate the loop. Such a client does not hear the event under way.
    const auto clients = _clients;
    for (const auto& held : clients) {
        const auto client = held.lock();
        // The local shared pointers keep the client and its delegate alive until the call returns,
        // even if the delegate drops its own last reference.
        if (const auto delegate = client ? client->delegate() : nullptr) {
            event(*delegate);
        }
    }
}

bool SUManager::createInstallationKeybagWithPasscode(const std::string& passcode) {
    // An empty passcode also clears the mark of a key bag made earlier, and leaves the requirement
    // as it was.
    _hasKeybag = !passcode.empty();
    if (_hasKeybag) {
        _keybagRequired = false;
    }
    return _hasKeybag;
}

void SUManager::startDownload(std::shared_ptr<SUDownload> download) {
    _download = std::move(download);
    // The copy gives each client the same download, even if a delegate starts or fails another one
    // during the event.
    const auto started = _download;
    _tellClients([&](SUManagerClientDelegate& delegate) { delegate.downloadDidStart(started); });
}

void SUManager::changeDownloadProgress() {
    const auto download = _download;
    _tellClients([&](SUManagerClientDelegate& delegate) { delegate.downloadProgressDidChange(download); });
}

void SUManager::failDownload(const SUError& error) {
    // The manager lets go of the download before telling anyone, so currentDownload() is already
    // null inside downloadDidFail(), while the argument still carries the failed one.
    const auto download = std::exchange(_download, nullptr);
    _tellClients([&](SUManagerClientDelegate& delegate) { delegate.downloadDidFail(download, error); });
}

void SUManager::finishDownload() {
    // The finished download stays held, since _installUpdate() accepts only a download that is
    // held and done. With none held, the delegates get null.
    if (_download) {
        _download->setDone(true);
    }
    const auto download = _download;
    _tellClients([&](SUManagerClientDelegate& delegate) { delegate.downloadDidFinish(download); });
}

void SUManager::invalidateDownloadForNewUpdate(const std::string& descriptor) {
    _download = nullptr;
    _tellClients([&](SUManagerClientDelegate& delegate) { delegate.downloadWasInvalidatedForNewUpdate(descriptor); });
}

void SUManager::failToStartAutomaticDownload(const std::string& descriptor, const std::optional<SUError>& error) {
    _tellClients([&](SUManagerClientDelegate& delegate) {
        delegate.automaticDownloadDidFailToStartForNewUpdate(descriptor, error);
    });
}

// Only records the request and sends no event; startInstall(), failInstall() and finishInstall()
// are called separately. For example, two calls with the same finished download list its
// descriptor twice.
std::optional<SUError> SUManager::_installUpdate() {
    if (!_download || !_download->isDone()) {
        return SUError{SUErrorDomain, SUErrorCodeNoUpdateDownloaded, Value()};
    }
    _requestedInstallations.push_back(_download->descriptor());
    return std::nullopt;
}

void SUManager::startInstall() {
    // Copied out before the event, so the text stays valid if a delegate replaces the download. It
    // is empty when no download is held.
    const std::string descriptor = _download ? _download->descriptor() : std::string();
    _tellClients([&](SUManagerClientDelegate& delegate) { delegate.installDidStart(descriptor); });
}

void SUManager::failInstall(const SUError& error) {
    const std::string descriptor = _download ? _download->descriptor() : std::string();
    _tellClients([&](SUManagerClientDelegate& delegate) { delegate.installDidFail(descriptor, error); });
}

void SUManager::finishInstall() {
    // Finishing changes nothing in the manager: the download stays held and the list of requests
    // keeps its entries.
    const std::string descriptor = _download ? _download->descriptor() : std::string();
    _tellClients([&](SUManagerClientDelegate& delegate) { delegate.installDidFinish(descriptor); });
}

std::shared_ptr<SUManagerClient> SUManagerClient::withDelegate(const std::shared_ptr<SUManagerClientDelegate>& delegate) {
    auto client = std::make_shared<SUManagerClient>();
    // Set before registration, so the client can pass on events from the moment the manager knows
    // it.
    client->_delegate = delegate;
    SUManager::sharedInstance()->_addClient(client);
    return client;
}

std::shared_ptr<SUDownload> SUManagerClient::currentDownload() const {
    return SUManager::sharedInstance()->currentDownload();
}

std::shared_ptr<SUAutoInstallOperation> SUManagerClient::currentAutoInstallOperation(bool) const {
    return SUManager::sharedInstance()->autoInstallOperation();
}

void SUManagerClient::isUpdateReadyForInstallation(
    const std::function<void(bool ready, const std::optional<SUError>&)>& completion) const {
    const auto manager = SUManager::sharedInstance();
    // A readiness error set on the manager wins over the missing download, so with both the
    // completion gets the former. The completion runs before this method returns.
    std::optional<SUError> error = manager->readinessError();
    if (!error && !manager->currentDownload()) {
        error = SUError{SUErrorDomain, SUErrorCodeNoUpdateDownloaded, Value()};
    }
    completion(!error, error);
}

bool SUManagerClient::isInstallationKeybagRequired() const {
    return SUManager::sharedInstance()->isInstallationKeybagRequired();
}

void SUManagerClient::isDownloading(const std::function<void(bool)>& completion) const {
    const auto download = SUManager::sharedInstance()->currentDownload();
    // False both when there is no download and when the held one is done.
    completion(download && !download->isDone());
}

std::optional<SUError> SUManagerClient::installUpdate() { return SUManager::sharedInstance()->_installUpdate(); }

bool SUManagerClient::createInstallationKeybag(const std::string& passcode, bool) {
    return SUManager::sharedInstance()->createInstallationKeybagWithPasscode(passcode);
}

#pragma once

#include "softwareupdate/SUError.h"

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SUAutoInstallOperation;
class SUDownload;

// What the manager tells its clients, on the main thread.
class SUManagerClientDelegate {
public:
    virtual ~SUManagerClientDelegate() = default;
    virtual void downloadWasInvalidatedForNewUpdate(const std::string& descriptor) = 0;
    virtual void automaticDownloadDidFailToStartForNewUpdate(const std::string& descriptor,
                                                             const std::optional<SUError>& error) = 0;
    virtual void downloadDidStart(const std::shared_ptr<SUDownload>& download) = 0;
    virtual void downloadProgressDidChange(const std::shared_ptr<SUDownload>& download) = 0;
    virtual void downloadDidFail(const std::shared_ptr<SUDownload>& download, const SUError& error) = 0;
    virtual void downloadDidFinish(const std::shared_ptr<SUDownload>& download) = 0;
    virtual void installDidStart(const std::string& descriptor) = 0;
    virtual void installDidFail(const std::string& descriptor, const SUError& error) = 0;
    virtual void installDidFinish(const std::string& descriptor) = 0;
};

// The simulated software-update manager of the device: the download it holds,
// whether that can be installed now, the installation it runs and the
// unattended installation it has planned. Tests and the simulated device drive
// its events; every client hears them. One per process; main thread only.
class SUManager final : public Object {
public:
    static std::shared_ptr<SUManager> sharedInstance();

    const std::shared_ptr<SUDownload>& currentDownload() const { return _download; }
    const std::shared_ptr<SUAutoInstallOperation>& autoInstallOperation() const { return _autoInstallOperation; }
    void setAutoInstallOperation(std::shared_ptr<SUAutoInstallOperation> operation) {
        _autoInstallOperation = std::move(operation);
    }
    // Why the download cannot be installed now; none when it can.
    const std::optional<SUError>& readinessError() const { return _readinessError; }
    void setReadinessError(std::optional<SUError> error) { _readinessError = std::move(error); }
    // The installation needs a key bag made from the passcode first.
    bool isInstallationKeybagRequired() const { return _keybagRequired; }
    void setInstallationKeybagRequired(bool required) { _keybagRequired = required; }
    // A preference of the manager that keeps update-available alerts away.
    bool disallowsAvailabilityNotifications() const { return _disallowAvailabilityNotifications; }
    void setDisallowsAvailabilityNotifications(bool disallow) { _disallowAvailabilityNotifications = disallow; }
    // The battery level, in percent, an installation needs.
    static constexpr std::int64_t kRequiredBatteryLevelForInstallation = 50;
    // The key bag made for the installation, from the passcode; NO for an empty passcode.
    bool createInstallationKeybagWithPasscode(const std::string& passcode);
    bool hasInstallationKeybag() const { return _hasKeybag; }

    // The installations asked for, in order (descriptors), for the simulated device to run.
    const std::vector<std::string>& requestedInstallations() const { return _requestedInstallations; }

    // --- Events, told to every client
    void startDownload(std::shared_ptr<SUDownload> download);
    void changeDownloadProgress();
    void failDownload(const SUError& error);
    void finishDownload();
    void invalidateDownloadForNewUpdate(const std::string& descriptor);
    void failToStartAutomaticDownload(const std::string& descriptor, const std::optional<SUError>& error);
    void startInstall();
    void failInstall(const SUError& error);
    void finishInstall();

private:
    friend class SUManagerClient;
    void _addClient(const std::shared_ptr<class SUManagerClient>& client);
    std::optional<SUError> _installUpdate();
    template <class Event> void _tellClients(const Event& event);

    std::shared_ptr<SUDownload> _download;
    std::shared_ptr<SUAutoInstallOperation> _autoInstallOperation;
    std::optional<SUError> _readinessError;
    bool _keybagRequired = false;
    bool _hasKeybag = false;
    bool _disallowAvailabilityNotifications = false;
    std::vector<std::string> _requestedInstallations;
    std::vector<std::weak_ptr<class SUManagerClient>> _clients;
};

// One client's handle on the manager, with its delegate (held weakly).
// Main thread only.
class SUManagerClient final : public Object {
public:
    static std::shared_ptr<SUManagerClient> withDelegate(const std::shared_ptr<SUManagerClientDelegate>& delegate);

    std::shared_ptr<SUManagerClientDelegate> delegate() const { return _delegate.lock(); }

    std::shared_ptr<SUDownload> currentDownload() const;
    // The planned unattended installation, or none.
    std::shared_ptr<SUAutoInstallOperation> currentAutoInstallOperation(bool clientCreated) const;
    // Whether the download can be installed now, with the reason when not.
    void isUpdateReadyForInstallation(const std::function<void(bool ready, const std::optional<SUError>&)>& completion) const;
    bool isInstallationKeybagRequired() const;
    void isDownloading(const std::function<void(bool)>& completion) const;
    // Asks the manager to install the downloaded update; its events follow.
    // The error when the installation could not start.
    std::optional<SUError> installUpdate();
    // Makes the installation key bag from the passcode (for an unattended
    // installation when `forInstallTonight`); whether it was made.
    bool createInstallationKeybag(const std::string& passcode, bool forInstallTonight);

private:
    std::weak_ptr<SUManagerClientDelegate> _delegate;
};

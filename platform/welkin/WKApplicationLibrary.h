#pragma once

#include "foundation/Logger.h"
#include "foundation/Object.h"
#include "foundation/Value.h"
#include "welkin/WKApplicationInfo.h"
#include "welkin/WKApplicationLibraryObserver.h"
#include "welkin/WKApplicationLibraryPreInstallClient.h"
#include "welkin/WKApplicationPlaceholder.h"
#include "welkin/WKApplicationProfile.h"
#include "welkin/WKLockedObserverList.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DispatchQueue;

// The scene host's application-library log.
Logger& WKLogAppLibrary();

enum class WKApplicationLibraryErrorCode { NotInstalled = 1, NotRemovable = 2 };

struct WKApplicationLibraryError {
    WKApplicationLibraryErrorCode code;
    std::string localizedDescription;
};

// Uninstall option (a boolean): the user asked for the uninstall.
inline constexpr std::string_view WKApplicationLibraryUninstallOptionUserInitiatedKey = "UserInitiated";

// The installed applications and the downloads (placeholders) of the device.
//
// The shared library starts from what is installed on the hosted device
// (WKHostedDevice).
// Afterwards tests and the control channel change it through the entry points
// at the end; each change runs on the library's own serial queue, where the
// observers hear of it, so its effect is seen once that queue has run. The
// queries are safe from any thread.
class WKApplicationLibrary final : public Object {
public:
    using ApplicationInfoFactory =
        std::function<std::shared_ptr<WKApplicationInfo>(const ApplicationProfile&)>;
    using UninstallCompletion = std::function<void(const std::optional<WKApplicationLibraryError>& error)>;

    // Made on first use, on the main thread, from the hosted device's applications.
    static std::shared_ptr<WKApplicationLibrary> sharedInstance();
    static std::shared_ptr<WKApplicationLibrary> sharedInstanceIfExists();
    // A library of its own over `applications` (for tests). Applications and
    // placeholders that the library refuses are logged and left out; the
    // downloads start at once.
    static std::shared_ptr<WKApplicationLibrary>
    withDeviceApplications(const WKDeviceApplications& applications);

    // How records are made: the shell names its subclass here before the
    // library is made; a library keeps the factory it was made with. Without
    // one the records are WKApplicationInfo. Main thread only.
    static void setApplicationInfoFactory(ApplicationInfoFactory factory);

    // In the order they were installed (the profile's first).
    std::vector<std::shared_ptr<WKApplicationInfo>> allInstalledApplications() const;
    std::shared_ptr<WKApplicationInfo>
    installedApplicationWithBundleIdentifier(std::string_view bundleIdentifier) const;
    std::vector<std::shared_ptr<WKApplicationPlaceholder>> allPlaceholders() const;
    std::shared_ptr<WKApplicationPlaceholder>
    placeholderWithBundleIdentifier(std::string_view bundleIdentifier) const;

    // The user's uninstall: refused with an error for an application that is
    // not installed or not removable; otherwise the application is removed
    // and the observers are told. `completion` (may be empty) runs on the
    // library's queue after the observers.
    void uninstallApplicationWithOptionsCompletion(const std::string& bundleIdentifier, const Value& options,
                                                   UninstallCompletion completion);

    void addObserver(const std::shared_ptr<WKApplicationLibraryObserver>& observer);
    void removeObserver(const WKApplicationLibraryObserver* observer);

    // Changes of the device (tests, the control channel). A change that does not
    // apply (installing what is installed, updating or removing what is not, a
    // bad profile) is refused with an error in the log.
    void installApplication(ApplicationProfile profile);
    // Replaces the installed version.
    void updateApplication(ApplicationProfile profile);
    // Takes an application away whether or not it is removable.
    void removeApplication(std::string bundleIdentifier);
    void demoteApplication(std::string bundleIdentifier);
    // Starts a download; one for an application already downloading takes the
    // new information and keeps its progress.
    void addPlaceholder(PlaceholderProfile profile);

private:
    friend class WKApplicationPlaceholder;

    explicit WKApplicationLibrary(ApplicationInfoFactory factory);

    static std::optional<std::string> _refusalForApplication(const ApplicationProfile& profile);
    static std::optional<std::string> _refusalForPlaceholder(const PlaceholderProfile& profile);

    std::shared_ptr<WKApplicationInfo> _makeApplicationInfo(const ApplicationProfile& profile) const;
    std::shared_ptr<WKApplicationPlaceholder> _makePlaceholder(const PlaceholderProfile& profile);
    using Change = std::function<void(WKApplicationLibrary&)>;
    void _onQueue(Change change);
    // Runs the change now, or keeps it for later while pre-install clients work.
    void _runOrHoldChange(Change change);
    template <class Call> void _notify(Call&& call);
    // Tells the pre-install clients with `tellClient`, then, once every one of
    // them has called its completion, the other observers with `tellOthers`.
    using ClientCall = std::function<void(WKApplicationLibraryPreInstallClient&,
                                          const std::shared_ptr<WKApplicationLibrary>&, std::function<void()>)>;
    using ObserverCall =
        std::function<void(WKApplicationLibraryObserver&, const std::shared_ptr<WKApplicationLibrary>&)>;
    void _notifyPreInstallClientsFirst(const ClientCall& tellClient, ObserverCall tellOthers);

    // On the library's queue.
    void _installApplication(const ApplicationProfile& profile);
    void _updateApplication(const ApplicationProfile& profile);
    // Takes an installed application away and tells the observers with
    // `report`; false when it is not installed.
    using Report = void (WKApplicationLibraryObserver::*)(const std::shared_ptr<WKApplicationLibrary>&,
                                                          const WKApplicationLibraryObserver::Applications&);
    bool _takeAwayApplication(const std::string& bundleIdentifier, Report report);
    void _uninstallApplication(const std::string& bundleIdentifier, bool userInitiated,
                               const UninstallCompletion& completion);
    void _addPlaceholder(const PlaceholderProfile& profile);
    void _placeholderDidFinishInstalling(const std::shared_ptr<WKApplicationPlaceholder>& placeholder);
    void _placeholderWasCancelled(const std::shared_ptr<WKApplicationPlaceholder>& placeholder);
    bool _removePlaceholder(const WKApplicationPlaceholder& placeholder);
    void _placeholderNetworkUsageMayHaveChanged();

    const ApplicationInfoFactory _applicationInfoFactory;
    const std::shared_ptr<DispatchQueue> _queue;

    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<WKApplicationInfo>> _applications;
    std::vector<std::shared_ptr<WKApplicationPlaceholder>> _placeholders;
    bool _usingNetwork = false;

    WKLockedObserverList<WKApplicationLibraryObserver> _observers;
    // On the queue: changes wait here while pre-install clients finish with an earlier one.
    bool _holdingChanges = false;
    std::deque<Change> _heldChanges;
};

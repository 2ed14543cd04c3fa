#pragma once

#include "applications/KSApplicationLifecycleObserver.h"
#include "applications/KSApplicationPlaceholder.h"
#include "icons/KSIconObserver.h"

#include "foundation/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class KSApplicationController;
class KSApplicationLibraryObserver;
class KSDownloadingIcon;
class KSIcon;
class KSLeafIcon;
class SWTimer;
class WKApplicationPlaceholder;

// Keeps the shell's download placeholders in step with the application
// library and the home screen: a downloading icon for each application the
// library adds a placeholder for, swapped for the application's icon once it
// is installed, taken away (or the older version's icon brought back) when
// the download is cancelled. It also answers which applications are being
// downloaded, whether downloads use the network and whether a download from
// the store began since start-up.
//
// A registry singleton; main thread only.
class KSApplicationPlaceholderController final : public Object,
                                                 public KSApplicationPlaceholderLifecycleObserver,
                                                 public KSIconObserver,
                                                 public KSApplicationPlaceholderDelegate {
public:
    using Placeholders = KSApplicationPlaceholderLifecycleObserver::Placeholders;
    using PlaceholderTable = std::map<std::string, std::shared_ptr<KSApplicationPlaceholder>>;

    // How long processing waits while the home screen drops icons.
    static constexpr double kDropRetryDelay = 0.4;
    // Install type of a download from the store.
    static constexpr std::uint64_t kStoreInstallType = 1;

    static std::shared_ptr<KSApplicationPlaceholderController> create();

    // Use sharedInstance: it registers the controller with the library observer.
    KSApplicationPlaceholderController();
    ~KSApplicationPlaceholderController() override;

    const PlaceholderTable& placeholdersByDisplayID() const { return _placeholdersByBundleID; }
    std::shared_ptr<KSApplicationPlaceholder> placeholderForDisplayID(const std::string& bundleIdentifier) const;
    bool hasDownloadedStoreApplication() const { return _hasDownloadedFromStore; }
    bool isUsingNetwork() const { return _usingNetwork; }

    // KSApplicationPlaceholderLifecycleObserver
    void applicationPlaceholdersAdded(const Placeholders& placeholders) override;
    void applicationPlaceholdersCancelled(const Placeholders& placeholders) override;
    void applicationPlaceholdersInstalled(const Placeholders& placeholders) override;
    void applicationPlaceholdersNetworkUsageChanged(bool usingNetwork) override;

    // KSIconObserver: a downloading icon that can no longer be deleted takes
    // its delete confirmation away.
    void iconAccessoriesDidUpdate(const std::shared_ptr<KSIcon>& icon) override;

    // KSApplicationPlaceholderDelegate: downloads pause only while the home
    // screen allows editing.
    bool placeholderShouldAllowPausing(const KSApplicationPlaceholder& placeholder) const override;

private:
    using ProxySet = std::set<std::shared_ptr<WKApplicationPlaceholder>>;

    void _registerAtStartUp();
    void _processPendingProxies();
    void _addPlaceholders(const ProxySet& proxies);
    void _removePlaceholdersForInstall(const ProxySet& proxies, bool forInstall);
    void _swapDownloadingIconForApplicationIconPlaceholderProxy(const std::shared_ptr<KSDownloadingIcon>& downloadingIcon,
                                                                const std::shared_ptr<KSLeafIcon>& applicationIcon,
                                                                const std::shared_ptr<WKApplicationPlaceholder>& proxy);
    void _replaceDownloadingIconWithApplicationIcon(const std::shared_ptr<KSDownloadingIcon>& downloadingIcon,
                                                    const std::shared_ptr<KSLeafIcon>& applicationIcon,
                                                    const std::string& bundleIdentifier);
    void _removeDownloadingIconsSaveState(const std::vector<std::shared_ptr<KSDownloadingIcon>>& icons, bool saveState);
    void _finishPlaceholder(const std::shared_ptr<KSApplicationPlaceholder>& placeholder);
    void _dropGrabbedIconIfNecessaryCompletion(const std::shared_ptr<KSIcon>& icon, std::function<void()> completion);
    void _postPlaceholdersDidChangeForAddedModifiedRemoved(
        const std::vector<std::shared_ptr<KSApplicationPlaceholder>>& added,
        const std::vector<std::shared_ptr<KSApplicationPlaceholder>>& modified,
        const std::vector<std::shared_ptr<KSApplicationPlaceholder>>& removed);

    // Shared with every placeholder made here.
    const KSApplicationPlaceholder::Environment _placeholderEnvironment;
    // The shell's, made before this controller and dropped after it.
    KSApplicationController& _appController;
    KSApplicationLibraryObserver& _libraryObserver;
    PlaceholderTable _placeholdersByBundleID;
    ProxySet _pendingAdded;
    ProxySet _pendingInstalled;
    ProxySet _pendingCancelled;
    ProxySet _removingPlaceholderProxies;
    std::shared_ptr<SWTimer> _delayedProcessing;
    // The waits for icons still dropping into their slots.
    std::set<std::shared_ptr<std::shared_ptr<Object>>> _dropObservations;
    bool _hasDownloadedFromStore = false;
    bool _usingNetwork = false;
};

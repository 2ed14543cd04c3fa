/*
 * Tracks application downloads as placeholders keyed by bundle identifier and keeps their
 * downloading icons on the home screen in step. Library reports land in pending sets, which
 * _processPendingProxies empties in the order added, installed, cancelled, or leaves for a timer
 * while icons drop into or out of a folder. Adding creates or reuses a placeholder and places its
 * icon; removing swaps that icon for the application's own or takes it away. Icon work waits for a
 * running drop of the icon, and _finishPlaceholder removes the entry and posts the change. Library
 * reports must arrive on the main thread.
 */
#include "homescreen/KSApplicationPlaceholderController.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSDeleteIconAlertItem.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationLibraryObserver.h"
#include "applications/KSApplicationPlaceholder.h"
#include "base/KSFeatureNotifications.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "homescreen/KSIconController.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSDownloadingIcon.h"
#include "icons/KSIconModel.h"
#include "icons/KSRootFolder.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "sillwork/SWTimer.h"
#include "welkin/WKAppLibraryLogger.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKApplicationPlaceholder.h"

#include <algorithm>
#include <utility>

namespace {

// The install type of a download that updates, or reinstalls, an application.
constexpr std::uint64_t kReinstallInstallType = 3;

// Trace points around the controller's creation.
constexpr std::uint32_t kTracePointCreationBegin = 730083064;
constexpr std::uint32_t kTracePointCreationEnd = 730083068;

// Wraps the placeholders as generic objects, for the notification's user info and for logging.
Value placeholderArray(const std::vector<std::shared_ptr<KSApplicationPlaceholder>>& placeholders) {
    Value::Array array;
    for (const auto& placeholder : placeholders) {
        array.push_back(Value(std::static_pointer_cast<Object>(placeholder)));
    }
    return Value(std::move(array));
}

// Gives the identifiers for the log as "(a, b)", or "()" for an empty table.
std::string tableKeys(const KSApplicationPlaceholderController::PlaceholderTable& table) {
    std::string keys;
    for (const auto& [identifier, placeholder] : table) {
        keys += keys.empty() ? identifier : ", " + identifier;
    }
    return "(" + keys + ")";
}

std::string proxyNames(const KSApplicationPlaceholderController::Placeholders& proxies) {
    std::string names;
    for (const auto& proxy : proxies) {
        // The library's list is logged before null entries are taken out of the pending sets, so
        // they have to be skipped here.
        if (proxy) {
            names += names.empty() ? proxy->bundleIdentifier() : ", " + proxy->bundleIdentifier();
        }
    }
    return "(" + names + ")";
}

// One step of a placeholder in the library's installation log: the first log
// for what adds and installs, the second for what a cancellation removes.
void recordStep(WKAppLibraryLogger& log, bool forInstall, bool success, const std::string& bundleIdentifier,
                std::string_view description) {
    log.logToAggregateInstallationLogStepSuccessBundleIDDescription(
        forInstall ? WKAppLibraryLogger::kInstallationLog : WKAppLibraryLogger::kRemovalLog, 0, success,
        bundleIdentifier, description);
}

// Gives null as long as the home screen's controller does not exist, and does not bring it into
// being by asking. Callers have to check the result.
std::shared_ptr<KSIconModel> homeScreenModel() {
    const std::shared_ptr<KSIconController> iconController =
        KSShellServices::current().homeScreen().iconControllerIfExists();
    return iconController ? iconController->model() : nullptr;
}

} // namespace

// Registration is a separate step after construction because it needs sharedFromThis, which works
// only once a shared pointer owns the controller. Create the controller through this method; a
// bare constructor call would leave it deaf to the library.
std::shared_ptr<KSApplicationPlaceholderController> KSApplicationPlaceholderController::create() {
    KS_ASSERT_MAIN_THREAD();
    KSTracePoint(kTracePointCreationBegin);
    auto controller = std::make_shared<KSApplicationPlaceholderController>();
    controller->_registerAtStartUp();
    KSTracePoint(kTracePointCreationEnd);
    return controller;
}

std::shared_ptr<KSApplicationPlaceholderController> KSHomeScreenServices::applicationPlaceholderController() {
    return _made(_applicationPlaceholderController, &KSApplicationPlaceholderController::create);
}

// Both application services are dereferenced here, so they have to exist before this controller is
// made.
KSApplicationPlaceholderController::KSApplicationPlaceholderController()
    : _placeholderEnvironment(std::make_shared<const KSApplicationPlaceholderEnvironment>(
          SystemNotificationCenter::sharedInstance(), KSApplicationController::installationLogger())),
      _appController(*KSShellServices::current().applications().applicationController()),
      _libraryObserver(*KSShellServices::current().applications().applicationLibraryObserver()) {}

// What is left in the set are waits for drops that have not ended. Their observers are removed,
// and their completions will not run.
KSApplicationPlaceholderController::~KSApplicationPlaceholderController() {
    for (const auto& observation : _dropObservations) {
        NotificationCenter::defaultCenter()->removeObserver(*observation);
    }
}

// Starts listening to the library and takes in the placeholders it already knows. These go into
// the table without a change notification and without being placed on the home screen here.
void KSApplicationPlaceholderController::_registerAtStartUp() {
    _libraryObserver.addPlaceholderLifecycleObserver(
        std::static_pointer_cast<KSApplicationPlaceholderLifecycleObserver>(
            sharedFromThis<KSApplicationPlaceholderController>()));
    // The icon model makes the downloading icons of these when it loads.
    for (const auto& proxy : _libraryObserver.placeholders()) {
        // A proxy without a bundle identifier could not be found again, as the identifier is the
        // table's key.
        if (proxy && !proxy->bundleIdentifier().empty()) {
            _placeholdersByBundleID[proxy->bundleIdentifier()] =
                KSApplicationPlaceholder::withProxy(proxy, _placeholderEnvironment);
        }
    }
    WKLogAppLibrary().info("Placeholders @ boot time: %@", tableKeys(_placeholdersByBundleID));
}

std::shared_ptr<KSApplicationPlaceholder>
KSApplicationPlaceholderController::placeholderForDisplayID(const std::string& bundleIdentifier) const {
    // Uses find because indexing with an unknown identifier would insert a null placeholder into
    // the table.
    const auto found = _placeholdersByBundleID.find(bundleIdentifier);
    return found == _placeholdersByBundleID.end() ? nullptr : found->second;
}

// ---- Library reports

void KSApplicationPlaceholderController::applicationPlaceholdersAdded(const Placeholders& placeholders) {
    KS_ASSERT_MAIN_THREAD();
    WKLogAppLibrary().info("App placeholder proxies added: %@, currentlyKnownExistingPlaceholders: %@",
                                   proxyNames(placeholders), tableKeys(_placeholdersByBundleID));
    // The pending set collapses repeated proxies and may still hold earlier ones that were waiting
    // for a drop to end.
    _pendingAdded.insert(placeholders.begin(), placeholders.end());
    // Processing dereferences the proxies without a check, so a null must not stay in the set.
    _pendingAdded.erase(nullptr);
    // A record added again takes back what was pending for it.
    for (const auto& proxy : _pendingAdded) {
        _pendingCancelled.erase(proxy);
        _pendingInstalled.erase(proxy);
        _removingPlaceholderProxies.erase(proxy);
    }
    _processPendingProxies();
}

// Queues the finished downloads. Their placeholders stay in the table until the icon has been
// swapped or removed, which can be well after this call returns.
void KSApplicationPlaceholderController::applicationPlaceholdersInstalled(const Placeholders& placeholders) {
    KS_ASSERT_MAIN_THREAD();
    WKLogAppLibrary().info("App placeholder proxies installed: %@", proxyNames(placeholders));
    _pendingInstalled.insert(placeholders.begin(), placeholders.end());
    _pendingInstalled.erase(nullptr);
    _processPendingProxies();
}

// Queues cancelled downloads. They take the same way out as installed ones, except that no
// application is loaded for them.
void KSApplicationPlaceholderController::applicationPlaceholdersCancelled(const Placeholders& placeholders) {
    KS_ASSERT_MAIN_THREAD();
    WKLogAppLibrary().info("App placeholder proxies cancelled: %@", proxyNames(placeholders));
    _pendingCancelled.insert(placeholders.begin(), placeholders.end());
    _pendingCancelled.erase(nullptr);
    _processPendingProxies();
}

void KSApplicationPlaceholderController::applicationPlaceholdersNetworkUsageChanged(bool usingNetwork) {
    KS_ASSERT_MAIN_THREAD();
    // The library may repeat the same state; observers hear of changes alone.
    if (usingNetwork == _usingNetwork) {
        return;
    }
    _usingNetwork = usingNetwork;
    NotificationCenter::defaultCenter()->post(std::string(KSApplicationPlaceholdersNetworkUsageDidChangeNotification),
                                              sharedFromThis<KSApplicationPlaceholderController>());
}

// Called for downloading icons this controller observes. When an icon's accessories change, an
// open confirmation to delete that icon is closed, unless the home screen is being edited and the
// icon can be uninstalled, in which case the question still stands.
void KSApplicationPlaceholderController::iconAccessoriesDidUpdate(const std::shared_ptr<KSIcon>& icon) {
    const std::shared_ptr<KSIconController> iconController =
        KSShellServices::current().homeScreen().iconControllerIfExists();
    if (iconController && iconController->isEditing() &&
        iconController->uninstalling().isUninstallSupportedForIcon(icon)) {
        return;
    }
    const std::shared_ptr<KSAlertItemsController> alerts =
        KSShellServices::current().alerts().alertItemsControllerIfExists();
    if (!alerts) {
        return;
    }
    for (const auto& item : alerts->alertItemsOfClass<KSDeleteIconAlertItem>()) {
        const auto confirmation = std::dynamic_pointer_cast<KSDeleteIconAlertItem>(item);
        // Compares the icon object itself, so confirmations for other icons stay open.
        if (confirmation && confirmation->icon() == icon) {
            confirmation->deactivate();
        }
    }
}

// Pausing goes along with the permission to edit the home screen. Without a home screen the answer
// is no.
bool KSApplicationPlaceholderController::placeholderShouldAllowPausing(const KSApplicationPlaceholder&) const {
    const std::shared_ptr<KSIconController> iconController =
        KSShellServices::current().homeScreen().iconControllerIfExists();
    return iconController && iconController->isEditingAllowed();
}

// ---- Processing

void KSApplicationPlaceholderController::_processPendingProxies() {
    KS_ASSERT_MAIN_THREAD();
    // This pass replaces the one the timer was waiting to make. Left running, the timer would
    // start a further pass, and a second timer could be set beside it.
    if (_delayedProcessing) {
        _delayedProcessing->cancel();
        _delayedProcessing = nullptr;
    }
    // While icons drop into or out of a folder, the folder's layout is in motion: try again shortly.
    const std::shared_ptr<KSIconController> iconController =
        KSShellServices::current().homeScreen().iconControllerIfExists();
    if (iconController && iconController->dragAndDrop().isDroppingIconsInOrOutOfFolder()) {
        _delayedProcessing = std::make_shared<SWTimer>("KSApplicationPlaceholderController.processPending");
        // The controller owns the timer, so a strong reference in the handler would keep both
        // alive in a cycle.
        const std::weak_ptr<KSApplicationPlaceholderController> weakSelf =
            sharedFromThis<KSApplicationPlaceholderController>();
        _delayedProcessing->scheduleWithFireIntervalQueueHandler(kDropRetryDelay, DispatchQueue::main(),
                                                                 [weakSelf](SWTimer&) {
                                                                     if (const auto self = weakSelf.lock()) {
                                                                         self->_processPendingProxies();
                                                                     }
                                                                 });
        return;
    }
    // Additions go first: a proxy that was both added and installed during a drop has to be in the
    // table before the removal looks for it. In the reverse order the removal would be ignored and
    // the placeholder would then stay.
    if (!_pendingAdded.empty()) {
        // The set is emptied before the work starts. The work posts notifications, and a report
        // that comes in while they are handled then lands in a fresh set instead of changing the
        // one being walked.
        const ProxySet added = std::exchange(_pendingAdded, {});
        _addPlaceholders(added);
    }
    if (!_pendingInstalled.empty()) {
        const ProxySet installed = std::exchange(_pendingInstalled, {});
        _removePlaceholdersForInstall(installed, true);
    }
    if (!_pendingCancelled.empty()) {
        const ProxySet cancelled = std::exchange(_pendingCancelled, {});
        _removePlaceholdersForInstall(cancelled, false);
    }
}

// Makes sure that each proxy has a placeholder and, where the icon model exists, a downloading
// icon in the layout. Icons are collected first and placed together, and one notification at the
// end covers the whole batch.
void KSApplicationPlaceholderController::_addPlaceholders(const ProxySet& proxies) {
    std::vector<std::shared_ptr<KSApplicationPlaceholder>> added;
    std::vector<std::shared_ptr<KSApplicationPlaceholder>> modified;
    std::vector<std::shared_ptr<KSIcon>> iconsToPlace;
    const std::shared_ptr<KSIconController> iconController =
        KSShellServices::current().homeScreen().iconControllerIfExists();
    const std::shared_ptr<KSIconModel> model = homeScreenModel();
    std::shared_ptr<KSIcon> iconToReveal;
    for (const auto& proxy : proxies) {
        const std::string& bundleIdentifier = proxy->bundleIdentifier();
        // Once set by a store download, the flag is not cleared here again.
        if (!_hasDownloadedFromStore && proxy->installType() == kStoreInstallType) {
            _hasDownloadedFromStore = true;
        }
        std::shared_ptr<KSApplicationPlaceholder> placeholder = placeholderForDisplayID(bundleIdentifier);
        // A download that is already tracked keeps its placeholder object, so whoever holds it
        // stays up to date; it is announced as modified, not as added.
        if (placeholder) {
            modified.push_back(placeholder);
        } else {
            placeholder = KSApplicationPlaceholder::withProxy(proxy, _placeholderEnvironment);
            placeholder->setDelegate(std::static_pointer_cast<KSApplicationPlaceholderDelegate>(
                sharedFromThis<KSApplicationPlaceholderController>()));
            _placeholdersByBundleID[bundleIdentifier] = placeholder;
            added.push_back(placeholder);
        }
        recordStep(_placeholderEnvironment->installationLog(), true, true, bundleIdentifier,
                   "Processing placeholder to add.");
        const std::shared_ptr<KSDownloadingIcon> icon = model ? model->addDownloadingIconForDownload(placeholder) : nullptr;
        // Without a model there is no icon to place, but the placeholder is already in the table
        // and will be announced.
        if (!icon) {
            continue;
        }
        // The same icon can come back when a download is reported again, and observing it twice
        // would deliver its updates twice.
        if (!icon->hasObserver(this)) {
            icon->addObserver(std::static_pointer_cast<KSIconObserver>(sharedFromThis<KSApplicationPlaceholderController>()));
        }
        icon->setApplicationPlaceholder(placeholder);
        const std::shared_ptr<KSRootFolder>& root = model->rootFolder();
        if (!root || root->indexPathForIconIncludingPlaceholders(*icon, true)) {
            continue;
        }
        recordStep(_placeholderEnvironment->installationLog(), true, true, bundleIdentifier,
                   "Added placeholder to icon list.");
        WKLogAppLibrary().info("*** Adding download to icon list: %{public}@:%@, installType: %u",
                                       bundleIdentifier, placeholder, proxy->installType());
        iconsToPlace.push_back(icon);
        // Only a store download of an application that is not installed is worth scrolling to; an
        // update already has its place on the home screen. If several qualify, the last one
        // visited is revealed.
        if (proxy->installType() == kStoreInstallType &&
            !_appController.applicationWithBundleIdentifier(bundleIdentifier)) {
            iconToReveal = icon;
        }
    }
    if (!iconsToPlace.empty()) {
        if (iconController) {
            iconController->placement().addNewIconsToDesignatedLocationsSaveIconState(iconsToPlace, true);
        } else {
            // No home screen yet: the icons go straight into the layout it will load.
            for (const auto& icon : iconsToPlace) {
                if (std::optional<KSIndexPath> path =
                        model->indexPathForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(icon, nullptr, nullptr)) {
                    model->rootFolder()->insertIconAtIndexPath(icon, *path);
                }
            }
            model->saveIconStateIfNeeded();
        }
    }
    // Comes after placement, since the home screen can scroll only to an icon that has a position.
    // The scrolling is animated only if the user can see the home screen.
    if (iconToReveal && iconController) {
        iconController->placement().setIconToRevealRevealingPrevious(
            iconToReveal, KSIconController::PreviousIconToReveal::Place);
        iconController->placement().tryScrollToIconToRevealAnimated(KSWorkspaceIsHomeScreenVisible());
    }
    // Posted last, so that observers find the icons already in place.
    _postPlaceholdersDidChangeForAddedModifiedRemoved(added, modified, {});
}

// Ends the placeholders of finished downloads (forInstall true) or cancelled ones (false). What
// happens to the icon depends on whether an application exists: a cancelled update of an installed
// application also leads to the application's icon, while a cancelled first download just loses
// its icon.
void KSApplicationPlaceholderController::_removePlaceholdersForInstall(const ProxySet& proxies, bool forInstall) {
    const std::shared_ptr<KSIconController> iconController =
        KSShellServices::current().homeScreen().iconControllerIfExists();
    const std::shared_ptr<KSIconModel> model = homeScreenModel();
    const std::shared_ptr<KSIcon> iconToReveal =
        iconController ? iconController->placement().iconToReveal() : nullptr;
    const std::optional<std::string> revealedLeaf = iconToReveal ? iconToReveal->leafIdentifier() : std::nullopt;
    // Must be taken before the loop loads anything. Afterwards a newly installed application would
    // already be in the list and would pass for an updated one.
    const std::vector<std::string> knownBefore = _appController.allBundleIdentifiers();
    std::vector<std::shared_ptr<KSDownloadingIcon>> removals;
    for (const auto& proxy : proxies) {
        const std::string& bundleIdentifier = proxy->bundleIdentifier();
        const std::shared_ptr<KSApplicationPlaceholder> placeholder = placeholderForDisplayID(bundleIdentifier);
        // The placeholder may have been finished earlier, for instance by a previous report for
        // the same download. This is logged as a failed step and changes nothing.
        if (!placeholder) {
            recordStep(_placeholderEnvironment->installationLog(), forInstall, false, bundleIdentifier,
                       "Attempt to remove placeholder we are no longer tracking.");
            WKLogAppLibrary().info(
                "*** No placeholder exists for placeholderProxy with bundleID: %{public}@. Ignoring this removal.",
                bundleIdentifier);
            continue;
        }
        recordStep(_placeholderEnvironment->installationLog(), forInstall, true, bundleIdentifier,
                   "Proessing placeholder to remove.");
        if (forInstall) {
            // Loads the application now, so that the lookup further down finds it. The icon layout
            // is left alone here because the swap below handles it.
            _appController.loadApplicationWithoutMutatingIconState(bundleIdentifier);
        }
        const std::string leafIdentifier = KSDownloadingIcon::leafIdentifierForApplicationPlaceholderBundleID(bundleIdentifier);
        const auto downloadingIcon =
            std::dynamic_pointer_cast<KSDownloadingIcon>(model ? model->leafIconForIdentifier(leafIdentifier) : nullptr);
        // With no icon on the home screen there is nothing to swap or remove, so the placeholder
        // can end at once.
        if (!downloadingIcon) {
            _finishPlaceholder(placeholder);
            recordStep(_placeholderEnvironment->installationLog(), forInstall, false, bundleIdentifier,
                       "Attempt to remove placeholder, but no downloading icon was found.");
            WKLogAppLibrary().info("*** Unable to find associated downloading icon for download removed: %{public}@",
                                           bundleIdentifier);
            continue;
        }
        // The download leaves the screen: the home screen no longer reveals it, nor puts it
        // back in its place when the installed application's icon is revealed instead.
        if (revealedLeaf && *revealedLeaf == leafIdentifier) {
            iconController->placement().setIconToRevealRevealingPrevious(
                nullptr, KSIconController::PreviousIconToReveal::Forget);
        }
        const std::shared_ptr<KSApplication> application =
            _appController.applicationWithBundleIdentifier(bundleIdentifier);
        // The user's removal of the downloading icon counts even if an application exists;
        // swapping would bring back an icon the user has just taken away.
        if (!application || downloadingIcon->uninstalledByUser()) {
            recordStep(_placeholderEnvironment->installationLog(), forInstall, true, bundleIdentifier,
                       "Removing downloading icon because it was cancelled or no application exists.");
            WKLogAppLibrary().info("*** Download was cancelled or no app exists - removing icon: %@:%{public}@",
                                           downloadingIcon, bundleIdentifier);
            removals.push_back(downloadingIcon);
            continue;
        }
        // The application's icon has to be in the model before its visibility can be asked for.
        model->addIconForApplication(application);
        const std::shared_ptr<KSLeafIcon> applicationIcon = model->applicationIconForBundleIdentifier(bundleIdentifier);
        // A hidden application must not take over the download's place, so in that case the
        // downloading icon is just removed.
        if (applicationIcon && model->isIconVisible(applicationIcon.get())) {
            _swapDownloadingIconForApplicationIconPlaceholderProxy(downloadingIcon, applicationIcon, proxy);
        } else {
            recordStep(_placeholderEnvironment->installationLog(), forInstall, true, bundleIdentifier,
                       "Removing downloading icon because app icon isn't visible.");
            WKLogAppLibrary().info("*** App icon isn't visible: %@ - adding to removal list", applicationIcon);
            removals.push_back(downloadingIcon);
        }
        // Decides the mark with the list from before loading. Install type 3 gives "recently
        // updated" for an application in that list and "newly installed" for one that is not; a
        // store install of an unknown application gets neither mark here.
        const bool wasKnown = std::find(knownBefore.begin(), knownBefore.end(), bundleIdentifier) != knownBefore.end();
        const std::uint64_t installType = proxy->installType();
        if ((installType == kStoreInstallType || installType == kReinstallInstallType) && wasKnown) {
            application->markRecentlyUpdated();
        } else if (installType == kReinstallInstallType && !wasKnown) {
            application->markNewlyInstalled();
        }
    }
    // Removals wait until the loop is over, so that the layout is saved once for the batch.
    _removeDownloadingIconsSaveState(removals, true);
}

// Replaces the icon in up to two waits: first for the application icon's image, so that the new
// icon has its picture when it appears, then for the end of a drop of the downloading icon. The
// placeholder stays in the table during both.
void KSApplicationPlaceholderController::_swapDownloadingIconForApplicationIconPlaceholderProxy(
    const std::shared_ptr<KSDownloadingIcon>& downloadingIcon, const std::shared_ptr<KSLeafIcon>& applicationIcon,
    const std::shared_ptr<WKApplicationPlaceholder>& proxy) {
    // Marks the swap as still wanted. applicationPlaceholdersAdded takes the mark away if the
    // download starts again, and the swap then does nothing.
    _removingPlaceholderProxies.insert(proxy);
    const std::weak_ptr<KSApplicationPlaceholderController> weakSelf = sharedFromThis<KSApplicationPlaceholderController>();
    auto swap = [weakSelf, downloadingIcon, applicationIcon, proxy] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        self->_dropGrabbedIconIfNecessaryCompletion(downloadingIcon, [weakSelf, downloadingIcon, applicationIcon, proxy] {
            const auto self = weakSelf.lock();
            // Re-added by the library meanwhile: the downloading icon stays.
            if (self && self->_removingPlaceholderProxies.erase(proxy) != 0) {
                self->_replaceDownloadingIconWithApplicationIcon(downloadingIcon, applicationIcon, proxy->bundleIdentifier());
            }
        });
    };
    const auto icon = std::dynamic_pointer_cast<KSApplicationIcon>(applicationIcon);
    // Other kinds of leaf icon have no image to request here, so the swap starts at once.
    if (!icon) {
        swap();
        return;
    }
    // The image itself is not looked at: its arrival is the signal, and the swap goes ahead
    // whatever the handler is given.
    icon->asynchronouslyRequestIconImageForFormatCompletionHandler(
        icon->iconFormatForLocation(KSIconLocation::HomeScreen),
        [swap](const std::shared_ptr<TKImage>&) { swap(); });
}

// Puts the application's icon where the downloading icon stood, then removes the downloading icon
// from the model and ends its placeholder. For an update whose application icon already has a
// place, the layout part is skipped and only the clean-up runs.
void KSApplicationPlaceholderController::_replaceDownloadingIconWithApplicationIcon(
    const std::shared_ptr<KSDownloadingIcon>& downloadingIcon, const std::shared_ptr<KSLeafIcon>& applicationIcon,
    const std::string& bundleIdentifier) {
    const std::shared_ptr<KSIconController> iconController =
        KSShellServices::current().homeScreen().iconControllerIfExists();
    const std::shared_ptr<KSIconModel> model = homeScreenModel();
    if (!model) {
        return;
    }
    const std::optional<std::string> applicationLeaf = applicationIcon->leafIdentifier();
    // The model may have lost the icon while the swap was waiting, so it is added again before it
    // goes into the layout.
    if (applicationLeaf && !model->leafIconForIdentifier(*applicationLeaf)) {
        model->addIcon(applicationIcon);
    }
    const std::shared_ptr<KSRootFolder>& root = model->rootFolder();
    if (root && !root->indexPathForIconIncludingPlaceholders(*applicationIcon, true)) {
        // The path is looked up now, not when the swap was requested, because the user may have
        // moved the icon in between.
        if (std::optional<KSIndexPath> path = root->indexPathForIconIncludingPlaceholders(*downloadingIcon, true)) {
            recordStep(_placeholderEnvironment->installationLog(), true, true, bundleIdentifier,
                       "Replacing downloading icon with application icon.");
            if (iconController) {
                // Passes false for saving because the layout is saved once below, for either
                // branch.
                iconController->placement().replaceIconAtPathWithIconSaveState(*path, applicationIcon, false);
            } else {
                root->removeIconAtIndexPath(*path);
                root->insertIconAtIndexPath(applicationIcon, *path);
            }
        } else {
            recordStep(_placeholderEnvironment->installationLog(), true, false, bundleIdentifier,
                       "Replacing downloading icon with application icon; unable to find downloading icon.");
            WKLogAppLibrary().info("*** App icon generated - but unable to find the downloading icon anymore, "
                                           "inserting the app icon as error control: %@",
                                           applicationIcon);
            // The downloading icon has left the layout, so there is no place to take over. The
            // application's icon gets the position of a new icon, as it would otherwise be missing
            // from the home screen.
            std::optional<KSIndexPath> newPath =
                model->indexPathForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(applicationIcon, nullptr,
                                                                                            nullptr);
            if (iconController) {
                iconController->placement().removeIconCompactFolder(
                    downloadingIcon, KSIconController::FolderCompaction::Compact);
                if (newPath) {
                    iconController->placement().insertIconAtIndexPathMoveNow(applicationIcon, *newPath, true);
                }
            } else if (newPath) {
                root->insertIconAtIndexPath(applicationIcon, *newPath);
            }
        }
        model->saveIconStateIfNeeded();
        model->clearDesiredIconStateIfPossible();
    }
    if (const std::optional<std::string> downloadingLeaf = downloadingIcon->leafIdentifier()) {
        model->removeIconForIdentifier(*downloadingLeaf);
    }
    // Ends the observation before the placeholder is finished, so that its last changes no longer
    // reach this controller through the icon.
    downloadingIcon->removeObserver(this);
    if (const std::shared_ptr<KSApplicationPlaceholder> placeholder = downloadingIcon->appPlaceholder()) {
        _finishPlaceholder(placeholder);
    }
}

// Takes away downloading icons that no application icon replaces. The placeholder ends at once,
// while the icon itself may stay until its drop is over.
void KSApplicationPlaceholderController::_removeDownloadingIconsSaveState(
    const std::vector<std::shared_ptr<KSDownloadingIcon>>& icons, bool saveState) {
    for (const auto& icon : icons) {
        if (const std::shared_ptr<KSApplicationPlaceholder> placeholder = icon->appPlaceholder()) {
            _finishPlaceholder(placeholder);
        }
        // The completion holds the icon strongly, since it may run long after the caller's list is
        // gone.
        _dropGrabbedIconIfNecessaryCompletion(icon, [icon] {
            if (const std::shared_ptr<KSIconController> iconController =
                    KSShellServices::current().homeScreen().iconControllerIfExists()) {
                // Only a removal by the user is animated; a download that ended by itself
                // disappears without it.
                iconController->uninstalling().uninstallIconAnimate(icon, icon->uninstalledByUser());
            } else if (const std::shared_ptr<KSIconModel> model = homeScreenModel()) {
                model->removeIcon(icon);
            }
        });
        icon->removeObserver(this);
    }
    if (!icons.empty() && saveState) {
        if (const std::shared_ptr<KSIconModel> model = homeScreenModel()) {
            model->saveIconStateIfNeeded();
        }
    }
}

// Invalidates the placeholder, takes it out of the table and announces the removal. Callers must
// pass a pointer they hold themselves: a reference to the table's own entry would dangle after the
// erase, yet it is still needed for the notification.
void KSApplicationPlaceholderController::_finishPlaceholder(const std::shared_ptr<KSApplicationPlaceholder>& placeholder) {
    placeholder->invalidate();
    // One finished already (its icon swap and its removal both end it) is not announced twice.
    const auto found = _placeholdersByBundleID.find(placeholder->applicationBundleID());
    // Comparing the objects protects a newer placeholder under the same bundle identifier from
    // being removed in place of the old one.
    if (found == _placeholdersByBundleID.end() || found->second != placeholder) {
        return;
    }
    _placeholdersByBundleID.erase(found);
    _postPlaceholdersDidChangeForAddedModifiedRemoved({}, {}, {placeholder});
}

// Lets go of the icon if the user is holding it, then runs the completion: at once if the icon is
// not dropping, otherwise when its drop has finished. Callers must therefore cope with both a
// synchronous and a late call.
void KSApplicationPlaceholderController::_dropGrabbedIconIfNecessaryCompletion(const std::shared_ptr<KSIcon>& icon,
                                                                                std::function<void()> completion) {
    const std::shared_ptr<KSIconController> iconController =
        KSShellServices::current().homeScreen().iconControllerIfExists();
    // Comes before the check for a drop, because letting go of a held icon may itself start one.
    if (iconController && iconController->dragAndDrop().grabbedIcon() == icon) {
        iconController->dragAndDrop().setGrabbedIcon(nullptr);
    }
    if (!iconController || !iconController->dragAndDrop().isDroppingIcon(icon)) {
        completion();
        return;
    }
    WKLogAppLibrary().info("Waiting to perform block until icon <%@> is completely dropped.", icon);
    // The first end of this icon's drop runs the completion, once.
    auto observation = std::make_shared<std::shared_ptr<Object>>();
    // The observer's token exists only after registration, but the handler needs it to remove
    // itself. The shared holder bridges this: the handler finds the token through it, and the set
    // keeps the holder alive until the drop ends or the controller is destroyed.
    _dropObservations.insert(observation);
    const std::weak_ptr<KSApplicationPlaceholderController> weakSelf = sharedFromThis<KSApplicationPlaceholderController>();
    // Weak, because the holder contains the token; a strong capture in the handler could tie the
    // two together in a cycle.
    const std::weak_ptr<std::shared_ptr<Object>> weakObservation = observation;
    *observation = NotificationCenter::defaultCenter()->addObserverForName(
        KSIconDragAndDrop::kDidFinishDroppingNotification, icon, DispatchQueue::main(),
        [weakSelf, weakObservation, icon, completion = std::move(completion)](const Notification&) {
            const auto self = weakSelf.lock();
            const auto observation = weakObservation.lock();
            if (!self || !observation || !*observation) {
                return;
            }
            // Exchanging the token for null makes a second delivery stop at the check above, so
            // the completion runs once.
            NotificationCenter::defaultCenter()->removeObserver(std::exchange(*observation, nullptr));
            self->_dropObservations.erase(observation);
            WKLogAppLibrary().info("Icon [%@] finished dropping - performing completion block now.", icon);
            completion();
        });
}

void KSApplicationPlaceholderController::_postPlaceholdersDidChangeForAddedModifiedRemoved(
    const std::vector<std::shared_ptr<KSApplicationPlaceholder>>& added,
    const std::vector<std::shared_ptr<KSApplicationPlaceholder>>& modified,
    const std::vector<std::shared_ptr<KSApplicationPlaceholder>>& removed) {
    // Batches that changed nothing stay silent.
    if (added.empty() && modified.empty() && removed.empty()) {
        return;
    }
    Value::Dictionary userInfo;
    // A key is present only if its list has entries, so observers must treat a missing key as an
    // empty list.
    if (!added.empty()) {
        userInfo[std::string(KSApplicationPlaceholdersAddedKey)] = placeholderArray(added);
    }
    if (!modified.empty()) {
        userInfo[std::string(KSApplicationPlaceholdersModifiedKey)] = placeholderArray(modified);
    }
    if (!removed.empty()) {
        userInfo[std::string(KSApplicationPlaceholdersRemovedKey)] = placeholderArray(removed);
    }
    WKLogAppLibrary().info("Placeholders added: %@, modified: %@, removed: %@", placeholderArray(added),
                                   placeholderArray(modified), placeholderArray(removed));
    NotificationCenter::defaultCenter()->post(std::string(KSApplicationPlaceholdersDidChangeNotification),
                                              sharedFromThis<KSApplicationPlaceholderController>(), Value(std::move(userInfo)));
}

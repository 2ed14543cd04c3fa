/*
 * Runs the life of one shared window from a list of clients, with a second list, kept as a subset
 * of the first, deciding whether the window should be key. Key changes travel in a circle: the
 * wish recorded here makes the window gain or lose key status, and the window's own hooks call
 * back to tell the key clients. Busy reasons run beside this and do not touch the window. The
 * gesture questions are const and only ask other services.
 */
#include "banners/KSBulletinWindowController.h"

#include "banners/KSBannerController.h"
#include "banners/KSBulletinRootViewController.h"
#include "banners/KSBulletinWindow.h"
#include "base/KSShellServices.h"

#include "alerts/KSAlert.h"
#include "applications/KSApplication.h"
#include "assistant/KSPolicyAggregator.h"
#include "assistant/KSUIPluginManager.h"
#include "base/KSLog.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSLockStateAggregator.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationBannerDestination.h"
#include "notifications/KSNotificationCenterController.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "settings/KSPrototypeController.h"
#include "workspace/KSControlCenterPanel.h"
#include "workspace/KSPresentationHost.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "kestrineui/KSUIIconFirmpressController.h"

#include <algorithm>

namespace {

template <class Client> bool contains(const std::vector<std::shared_ptr<Client>>& clients, const Client* client) {
    return std::any_of(clients.begin(), clients.end(), [&](const auto& entry) { return entry.get() == client; });
}

// The explanation of a refused capability, or the stand-in when there is none.
std::string refusalReason(const std::string& explanation) {
    return explanation.empty() ? "(unknown reason)" : explanation;
}

} // namespace

std::shared_ptr<KSBulletinWindowController> KSBulletinWindowController::create(KSShellServices& services) {
    KS_ASSERT_MAIN_THREAD();
    auto controller = std::make_shared<KSBulletinWindowController>(services);
    // Registers the controller with the workspace, which a bare constructor call leaves out. The
    // workspace knows it by its KSBulletinWindowBusyState side, where setBusyForReason and
    // allowsShowNotificationsGesture are overridden.
    services.workspace().setBulletinWindowBusyState(controller);
    return controller;
}

std::shared_ptr<KSBulletinWindowController> KSBannerServices::bulletinWindowController() {
    return _made(_bulletinWindowController, [this] { return KSBulletinWindowController::create(_shellServices()); });
}

// Called from addWindowClient when there is no window. sharedFromThis needs a controller already
// owned by a shared_ptr, as create provides, so this cannot run from the constructor.
void KSBulletinWindowController::_createWindow() {
    _rootVC = std::make_shared<KSBulletinRootViewController>(sharedFromThis<KSBulletinWindowController>());
    _bulletinWindow = KSBulletinWindow::withScreenDebugNameRootViewController(nullptr, "KSBulletinWindow", _rootVC);
    _bulletinWindow->setBackgroundColor(TKColor::clearColor());
    _bulletinWindow->setWindowLevel(KSPrototypeController::kLockScreenWindowLevel + 45);
    // What shows here is laid out in the interface's own space: the window is
    // turned to the orientation it was made in.
    _bulletinWindow->_setRotatableViewOrientationDurationForce(_bulletinWindow->activeInterfaceOrientation(), 0, true);
    _bulletinWindow->_placeOverScreenInInterfaceOrientationWithDuration(0);
    _bulletinWindow->setHidden(false);
}

// A null client is turned away before a window could be made for it. Adding a client twice keeps
// one entry, yet requiresKeyWindow is asked each time, so a client that has come to need key
// status can be added again to get it.
void KSBulletinWindowController::addWindowClient(const std::shared_ptr<KSBulletinWindowClient>& client) {
    KS_ASSERT_MAIN_THREAD();
    if (!client) {
        return;
    }
    if (!_bulletinWindow) {
        _createWindow();
    }
    if (!contains(_windowClients, client.get())) {
        _windowClients.push_back(client);
    }
    if (client->requiresKeyWindow()) {
        // canBecomeKeyWindow answers from this list through hasKeyClients, so the client is
        // entered before the window is asked to become key.
        if (!contains(_keyClients, client.get())) {
            _keyClients.push_back(client);
        }
        _setWantsKeyWindow(true);
    }
}

// Takes the client off both lists and, once no window client remains, drops the window. A client
// that was not added changes neither list.
void KSBulletinWindowController::removeWindowClient(const std::shared_ptr<KSBulletinWindowClient>& client) {
    KS_ASSERT_MAIN_THREAD();
    if (contains(_windowClients, client.get())) {
        KSLogCommon().info("Notifications: Tearing down Notifications window for client %p", client.get());
    }
    std::erase(_windowClients, client);
    if (contains(_keyClients, client.get())) {
        // The last key client is still listed while key status is given up, so it is among those
        // didResignKeyWindow tells; erasing it first would leave it out. With two key clients,
        // removing one leaves the wish as it is.
        if (_keyClients.size() == 1) {
            _setWantsKeyWindow(false);
        }
        std::erase(_keyClients, client);
    }
    if (_windowClients.empty() && _bulletinWindow) {
        _setWantsKeyWindow(false);
        _keyClients.clear();
        _bulletinWindow->setHidden(true);
        _bulletinWindow.reset();
        _rootVC.reset();
    } else {
        KSLogCommon().info("Notifications: remaining clients: %ld", static_cast<long>(_windowClients.size()));
    }
}

// Clients hear only of the step from busy to free: with "a" and "b" held, dropping "a" just logs,
// dropping "b" tells the busy clients, and dropping "b" again does nothing.
void KSBulletinWindowController::setBusyForReason(bool busy, const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    if (reason.empty()) {
        KSLogBanner().error("Refusing to mark the bulletin window busy without a reason");
        return;
    }
    if (busy) {
        _busyReasons.insert(reason);
        KSLogCommon().info("Bulletin window busy for reason: %@", reason);
        return;
    }
    if (!_busyReasons.erase(reason)) {
        return;
    }
    KSLogCommon().info("Bulletin window no longer busy for reason: %@", reason);
    if (isBusy()) {
        return;
    }
    KSLogCommon().info("Bulletin window is no longer busy.");
    // A client may add or remove busy clients, or make the window busy again,
    // while it is told.
    const auto clients = _busyClients;
    // The copy also keeps a client alive, and in this round, if an earlier one removes it. Clients
    // cut off by the return wait for the next time the reasons run out.
    for (const auto& client : clients) {
        client->bulletinWindowStoppedBeingBusy();
        if (isBusy()) {
            return;
        }
    }
}

// Null is kept out of the list, so the calls in setBusyForReason need no check. A client added
// while the window is free is not called at once; it waits for the next release.
void KSBulletinWindowController::addBusyClient(const std::shared_ptr<KSBulletinBusyClient>& client) {
    if (client && !contains(_busyClients, client.get())) {
        _busyClients.push_back(client);
    }
}

void KSBulletinWindowController::removeBusyClient(const std::shared_ptr<KSBulletinBusyClient>& client) {
    std::erase(_busyClients, client);
}

// Acts only on a change of wish. If the window has lost key status while the wish stayed true,
// asking for true again returns here; updateKeyWindowStatusIfNecessary is the call that brings the
// two back in line.
void KSBulletinWindowController::_setWantsKeyWindow(bool wants) {
    if (wants == _wantsKeyWindow) {
        return;
    }
    _wantsKeyWindow = wants;
    updateKeyWindowStatusIfNecessary();
}

// Compares the wish with the window's real state and acts on the two mismatches, wanted but not
// key and key but not wanted. A repeated call with nothing changed does nothing.
void KSBulletinWindowController::updateKeyWindowStatusIfNecessary() {
    if (!_bulletinWindow) {
        return;
    }
    const bool isKey = _bulletinWindow->isKeyWindow();
    if (_wantsKeyWindow && !isKey) {
        _bulletinWindow->makeKeyWindow();
    } else if (!_wantsKeyWindow && isKey) {
        _bulletinWindow->_resignAsKeyWindow();
    }
}

void KSBulletinWindowController::didBecomeKeyWindow() {
    // Works on a copy, since a client may add or remove key clients while it is told, which would
    // invalidate a loop over the member vector.
    const auto clients = _keyClients;
    for (const auto& client : clients) {
        client->bulletinWindowDidBecomeKey();
    }
}

void KSBulletinWindowController::didResignKeyWindow() {
    const auto clients = _keyClients;
    for (const auto& client : clients) {
        client->bulletinWindowDidResignKey();
    }
}

// The checks run in order and the first refusal ends them, so the log names one reason even when
// several apply. A service that does not exist raises no objection, except the policy aggregator,
// without which the answer is no.
bool KSBulletinWindowController::_allowsShowNotificationsGestureFromBanner(bool fromBanner) const {
    Logger& log = KSLogSystemGestureNotificationCenter();
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto policy = sceneManager ? sceneManager->policyAggregator() : nullptr;
    std::string explanation;
    if (!policy || !policy->allowsCapabilityExplanation(KSPolicyAggregatorCapability::NotificationCenter, &explanation)) {
        log.info("Not allowing transition because: %@", refusalReason(explanation));
        return false;
    }
    const auto lockState = _services.lock().lockStateAggregator();
    // While any lock state is held two capabilities are needed, the general one above and the lock
    // screen one.
    if (lockState && lockState->hasAnyLockState() &&
        !policy->allowsCapabilityExplanation(KSPolicyAggregatorCapability::LockScreenNotificationCenter,
                                             &explanation)) {
        log.info("Not allowing transition while locked because: %@", refusalReason(explanation));
        return false;
    }
    const auto notificationCenter = _services.notifications().notificationCenterControllerIfExists();
    if (notificationCenter && notificationCenter->isVisible() && !notificationCenter->isGrabberVisible()) {
        log.info("Not allowing gesture because NC is already showing (and the grabber isn't visible).");
        return false;
    }
    if (const auto controlCenter = _services.workspace().controlCenterPanelIfExists();
        controlCenter && controlCenter->isVisible()) {
        log.info("Not allowing gesture because CC is showing.");
        return false;
    }
    if (const auto search = _services.search().searchEtceteraIsolatedViewControllerIfExists();
        search && search->isTransitioning()) {
        log.info("Not allowing gesture because the search etcetera isolated view controller is transitioning.");
        return false;
    }
    // A banner can be up in either of two places, the banner controller or the dispatcher's banner
    // destination, and each link of the chain to the second may be null. A pull that starts on a
    // banner skips both.
    if (!fromBanner) {
        const auto bannerController = _services.banners().bannerControllerIfExists();
        const auto& host = _services.workspace().presentationHost();
        const auto dispatcher = host ? host->notificationDispatcher() : nullptr;
        const auto bannerDestination = dispatcher ? dispatcher->bannerDestination() : nullptr;
        if ((bannerController && bannerController->isShowingBanner()) ||
            (bannerDestination && bannerDestination->isPresentingBanner())) {
            log.info("Not allowing gesture because banner is showing.");
            return false;
        }
    }
    if (const auto plugins = _services.assistant().uiPluginManagerIfExists();
        plugins && plugins->suppressingNotifications()) {
        log.info("Not allowing gesture because blocking UI plugin (assistant?) is showing.");
        return false;
    }
    if (std::ranges::any_of(KSWorkspaceForegroundApplications(),
                            [](const auto& application) { return application->suppressesNotificationCenter(); })) {
        log.info("Not allowing gesture because top application suppresses NC.");
        return false;
    }
    if (const auto alert = KSAlert::fromWorkspace(KSWorkspaceActiveAlert());
        alert && alert->suppressesNotificationCenter()) {
        log.info("Not allowing gesture because top alert suppresses NC.");
        return false;
    }
    if (KSUIIconFirmpressController::_isPeekingOrShowing()) {
        log.info("Not allowing gesture because icon firmpress is peeking or showing.");
        return false;
    }
    return true;
}

// Adds the lock screen's say to the shared checks, which run first and log their own refusal. Not
// locked, or no lock screen manager, means yes; locked with no lock screen view controller means
// no.
bool KSBulletinWindowController::_allowsShowNotificationsSystemGestureFromBanner(bool fromBanner) const {
    if (!_allowsShowNotificationsGestureFromBanner(fromBanner)) {
        return false;
    }
    const auto lockScreen = _services.lock().lockScreenManagerIfExists();
    if (!lockScreen || !lockScreen->isUILocked()) {
        return true;
    }
    const auto& viewController = lockScreen->lockScreenViewController();
    const auto notificationCenter = _services.notifications().notificationCenterControllerIfExists();
    if (viewController && viewController->isSystemGesturePermittedForPresentingController(notificationCenter.get())) {
        return true;
    }
    KSLogSystemGestureNotificationCenter().info(
        "Not allowing gesture because we are locked and the lock screen view controller doesn't permit it.");
    return false;
}

bool KSBulletinWindowController::allowsHideNotificationsGesture() const {
    const auto notificationCenter = _services.notifications().notificationCenterControllerIfExists();
    const auto bannerController = _services.banners().bannerControllerIfExists();
    // The keyboard types into the first responder of the window it serves.
    const bool typingHere = _bulletinWindow && _bulletinWindow->firstResponder();
    // With no notification centre the answer is no; with no banner controller the last condition
    // falls away.
    return notificationCenter && notificationCenter->isVisible() && !notificationCenter->isTransitioning() &&
           !typingHere && !(bannerController && bannerController->isShowingModalBannerWithKeyboard());
}

bool KSBulletinWindowController::allowsDismissBannerGesture() const {
    const auto bannerController = _services.banners().bannerControllerIfExists();
    return bannerController && bannerController->isShowingBanner() && !bannerController->isTrackingDismissGesture();
}

/*
 * Ties three side effects to the life of an alert: overlay windows mirrored into the alert window,
 * a portrait lock, and a layout layer of the status bar. Displaying an alert sets them up in
 * _noteWillDisplayAlert; dismissal, deactivation and the final removal from the stack each undo a
 * part. A map from alert to wrappers records which overlays are hosted for whom, and notifications
 * from the overlays' own controllers take entries out early. One orientation assertion serves all
 * portrait-only alerts together, so it is released after checking the rest of the stack.
 */
#include "alerts/KSMainAlertManager.h"

#include "alerts/KSAlertWorkspaceHosts.h"
#include "alerts/KSAlert.h"
#include "alerts/KSAlertWindow.h"
#include "alerts/KSMainWorkspaceAlertManagerDelegate.h"
#include "applications/KSActivationSettings.h"
#include "workspace/KSDisableActiveInterfaceOrientationChangeAssertion.h"
#include "base/KSFeatureNotifications.h"
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "base/KSWindow.h"
#include "controlcenter/KSControlCenterController.h"
#include "base/KSIgnoredForAutorotationSecureWindow.h"
#include "homescreen/KSUIController.h"
#include "scenes/KSWindowSelfHostWrapper.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "workspace/KSAssistantWorkspaceProvider.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSNotificationsWorkspaceProvider.h"

#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUIIconFirmpressController.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBarWindow.h"
#include "toolkit/TKViewAnimation.h"

#include <algorithm>

namespace {

constexpr const char* kOrientationLockReason = "KSAlertManager";

} // namespace

std::shared_ptr<KSMainAlertManager>
KSMainAlertManager::forMainWorkspace(const std::shared_ptr<KSMainWorkspace>& workspace) {
    // The local pointer alone would let the delegate die when this function returns, so the
    // manager is given a strong reference before the delegate is also registered as observer.
    auto delegate = std::make_shared<KSMainWorkspaceAlertManagerDelegate>(workspace);
    auto manager = withScreenDelegate<KSMainAlertManager>(TKScreen::mainScreen(), delegate);
    manager->setAssistantOverlay(workspace->providers().assistant->mainAlertOverlay());
    manager->_workspaceDelegate = delegate;
    manager->addObserver(delegate);
    return manager;
}

bool KSMainAlertManager::isActivatingLockAlert() const {
    return _workspaceDelegate && _workspaceDelegate->isActivatingLockAlert();
}

KSMainAlertManager::~KSMainAlertManager() {
    // The notification centre is shared and outlives this object, so the registrations are taken
    // back here. The assertion is invalidated explicitly as well, rather than left to the release
    // of the pointer.
    for (const auto& observation : _observations)
        NotificationCenter::defaultCenter()->removeObserver(observation);
    if (_orientationLockAssertion)
        _orientationLockAssertion->invalidate();
}

void KSMainAlertManager::_finishInitialization() {
    KSAlertManager::_finishInitialization();
    // The callbacks are registered for as long as the manager lives, so they hold it weakly; a
    // strong capture could keep it alive and its destructor, which removes them, would not run.
    // Taking the pointer needs an existing shared owner, which is why this cannot be done in a
    // constructor.
    std::weak_ptr<KSMainAlertManager> weakSelf = sharedFromThis<KSMainAlertManager>();
    _observations.push_back(NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSNotificationCenterControllerDidDismissNotification), nullptr, nullptr,
        [weakSelf](const auto&) {
            if (const auto self = weakSelf.lock())
                self->_removeHostedAccessoryViewsForRequester(kNotificationCenterRequester);
        }));
    _observations.push_back(NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSControlCenterControllerDidDismissNotification), nullptr, nullptr,
        [weakSelf](const auto&) {
            if (const auto self = weakSelf.lock())
                self->_removeHostedAccessoryViewsForRequester(kControlCenterRequester);
        }));
    _observations.push_back(NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSAssistantVisibilityDidChangeNotification), nullptr, nullptr, [weakSelf](const auto&) {
            // This notification reports a change in either direction, unlike the two dismissal
            // ones above, so the overlay is removed only once the assistant is no longer visible.
            const auto self = weakSelf.lock();
            if (self && !self->isAssistantVisible())
                self->_removeHostedAccessoryViewsForRequester(kAssistantRequester);
        }));
}

KSMainAlertManager::Wrappers
KSMainAlertManager::hostedAccessoryWrappersForAlert(const std::shared_ptr<KSAlert>& alert) const {
    // Looks up with find rather than the index operator, which would insert an empty entry and is
    // not available on a const map. The caller gets its own copy of the list, so later changes to
    // the map do not disturb a loop over it.
    const auto found = _alertToAccessoryWrappersMap.find(alert);
    return found == _alertToAccessoryWrappersMap.end() ? Wrappers{} : found->second;
}

void KSMainAlertManager::hideHostedAccessoryViewsForAlert(const std::shared_ptr<KSAlert>& alert) const {
    // Only the alpha changes: the wrappers stay in the map, hosting goes on, and the overlays' own
    // windows remain without touches until hosting is stopped.
    for (const auto& wrapper : hostedAccessoryWrappersForAlert(alert)) {
        if (const auto& view = wrapper->windowHostWrapper()->contextHostView())
            view->setAlpha(0);
    }
}

void KSMainAlertManager::_hostAccessoryWindowsForActivatingAlert(const std::shared_ptr<KSAlert>& alert) {
    // The wrappers are collected first and attached afterwards, so with no alert window, or
    // nothing on screen to host, neither the windows nor the map are touched.
    const auto alertWindow = this->alertWindow();
    if (!alertWindow)
        return;
    Wrappers wrappers;
    const auto host = [&](const std::shared_ptr<TKWindow>& window, const char* requester,
                          bool canAppearUnderAlert) {
        // Callers may pass a null window for an overlay that is not up; it is skipped here, as is
        // a window for which no host wrapper comes back.
        if (!window)
            return;
        if (auto hostWrapper = ks_hostWrapperForUseInWindowHostRequesterOfOverlayWindow(window, alertWindow, requester))
            wrappers.push_back(std::make_shared<KSMainAlertHostedAccessoryWrapper>(std::move(hostWrapper),
                                                                                   canAppearUnderAlert));
    };
    // The banners and the notification centre, as the main workspace reaches them.
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    if (const auto& notifications = workspace ? workspace->providers().notifications : nullptr) {
        // A missing workspace or provider skips both overlays. A notification centre window that
        // is not a KSWindow becomes null in the cast and is then ignored by the helper.
        host(notifications->longLookBannerWindow(), kBannerLongLookRequester, false);
        host(std::dynamic_pointer_cast<KSWindow>(notifications->visibleNotificationCenterWindow()),
             kNotificationCenterRequester, false);
    }
    const auto controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists();
    if (controlCenter && controlCenter->isVisible())
        host(controlCenter->_controlCenterWindow(), kControlCenterRequester, false);
    // The function is unset on a manager that was never given an overlay, and calling an empty
    // std::function throws. The assistant is the one overlay that may be marked as allowed under
    // the alert, and that holds when the alert itself was activated for it.
    if (_assistantOverlay.visibleWindow)
        host(_assistantOverlay.visibleWindow(), kAssistantRequester, alert->activatedForVeska());
    // Several windows can be hosted here under the same requester. No notification handler removes
    // them early; they stay until the alert finishes.
    if (KSUIIconFirmpressController::_isPeekingOrShowing()) {
        for (const auto& window : KSUIIconFirmpressController::_windows())
            host(window, kAppIconFirmpressRequester, false);
    }
    if (wrappers.empty())
        return;
    // Each view goes beneath the alert, and the window it mirrors stops taking touches.
    // _stopHostingAccessoryWindowsForWrapper gives touches back, so a wrapper must not leave the
    // map for good without passing through it.
    for (const auto& wrapper : wrappers) {
        const auto& hostWrapper = wrapper->windowHostWrapper();
        alertWindow->addViewToBeObscuredByAlert(hostWrapper->contextHostView(), alert);
        hostWrapper->window()->setUserInteractionEnabled(false);
    }
    _alertToAccessoryWrappersMap[alert] = std::move(wrappers);
}

void KSMainAlertManager::_stopHostingAccessoryWindowsForWrapper(
    const std::shared_ptr<KSWindowSelfHostWrapper>& wrapper) {
    // The counterpart of the hosting loop. Leaving out the second step would keep the overlay's
    // own window on screen but deaf to touches.
    wrapper->stopHosting();
    wrapper->window()->setUserInteractionEnabled(true);
}

void KSMainAlertManager::_removeHostedAccessoryViewsForRequester(const std::string& requester) {
    for (auto& [alert, wrappers] : _alertToAccessoryWrappersMap) {
        // One overlay can be hosted for several alerts of the stack, so the search runs through
        // each entry.
        const auto found = std::ranges::find_if(wrappers, [&requester](const auto& wrapper) {
            return wrapper->windowHostWrapper()->contextHostRequester() == requester;
        });
        if (found == wrappers.end())
            continue;
        // The alert stays up here, so the host view is also taken out of its window. Erasing may
        // leave an empty list behind, which reads the same as no entry in
        // hostedAccessoryWrappersForAlert.
        const auto hostWrapper = (*found)->windowHostWrapper();
        _stopHostingAccessoryWindowsForWrapper(hostWrapper);
        if (const auto& view = hostWrapper->contextHostView())
            view->removeFromSuperview();
        wrappers.erase(found);
    }
}

void KSMainAlertManager::_noteFinishedWithAlertAtIndex(const std::shared_ptr<KSAlert>& alert,
                                                       std::optional<std::size_t> index) {
    // The base runs first, and the stack is read after it. Index 0 is the top, and the index is
    // the place the alert held before it left.
    KSAlertManager::_noteFinishedWithAlertAtIndex(alert, index);
    const auto found = _alertToAccessoryWrappersMap.find(alert);
    const auto alerts = allAlerts();
    // Testing for 0 first also keeps the subtraction in the other branch from wrapping round, as
    // the index is unsigned.
    if (index && (*index == 0 || alerts.empty())) {
        if (found != _alertToAccessoryWrappersMap.end()) {
            for (const auto& wrapper : found->second)
                _stopHostingAccessoryWindowsForWrapper(wrapper->windowHostWrapper());
            _alertToAccessoryWrappersMap.erase(found);
        }
    } else if (index && *index - 1 < alerts.size()) {
        // Removing an alert does not move those above it, so the old index minus one still names
        // the neighbour. With A, B and C from the top, B finishes at index 1 and its wrappers pass
        // to A at index 0; they are stopped when A finishes as the top alert.
        if (found != _alertToAccessoryWrappersMap.end()) {
            // The alert that lay directly above keeps them up.
            auto& above = _alertToAccessoryWrappersMap[alerts[*index - 1]];
            // The entry for the alert above may have just been inserted. That leaves the earlier
            // iterator valid because this is a std::map; a hash map could rehash and break it.
            above.insert(above.end(), found->second.begin(), found->second.end());
            _alertToAccessoryWrappersMap.erase(alert);
        }
    }
    // An alert that had already left the stack changes nothing.
}

bool KSMainAlertManager::deactivate(const std::shared_ptr<KSFullScreenAlert>& alert) {
    const bool deactivated = KSAlertManager::deactivate(alert);
    // A refused deactivation leaves the lock and the layer alone. The layer goes without animation
    // here, while _noteAlertWillDismiss takes the animated way for the last alert.
    if (deactivated) {
        disablePortraitOrientationLockIfPossibleForAlert(KSAlert::fromWorkspace(alert));
        if (!activeAlert())
            _setAlertLayoutLayerActiveAnimated(false, false);
    }
    return deactivated;
}

bool KSMainAlertManager::_alertNeedsPortraitOrientationLock(const std::shared_ptr<KSAlert>& alert) {
    // The mask must equal portrait alone: an alert that supports portrait and landscape does not
    // need the lock, nor does a null one.
    return alert && alert->supportedInterfaceOrientations() == TKInterfaceOrientationMaskPortrait;
}

void KSMainAlertManager::disablePortraitOrientationLockIfPossibleForAlert(
    const std::shared_ptr<KSAlert>& alert) {
    // This guard is required, since _disablePortraitOrientationLock uses the assertion without
    // checking it.
    if (!_orientationLockAssertion)
        return;
    const auto alerts = allAlerts();
    // The alert is left out of the search because it may still be in the stack. With two
    // portrait-only alerts, the first to go keeps the lock for the other, and the second releases
    // it.
    const bool stillNeeded = std::ranges::any_of(alerts, [&alert](const auto& other) {
        return other != alert && _alertNeedsPortraitOrientationLock(other);
    });
    if (!stillNeeded)
        _disablePortraitOrientationLock();
}

void KSMainAlertManager::_enablePortraitOrientationLock() {
    // The shell, the home screen's icons and the status bar are turned to portrait before the
    // assertion is taken, after which _canAutorotate answers false. Without an orientation host
    // the turn is skipped, but the lock is still held.
    if (const auto& orientation = KSAlertOrientationHost()) {
        orientation->noteInterfaceOrientationChanged(TKInterfaceOrientation::Portrait, 0, true,
                                                     "KSMainAlertManager is locking orientation");
        if (const auto home = KSShellServices::current().homeScreen().uiControllerIfExists())
            home->forceIconInterfaceOrientationDuration(static_cast<std::int64_t>(TKInterfaceOrientation::Portrait),
                                                        0);
        if (const auto statusBarWindow = orientation->statusBarWindow())
            statusBarWindow->setOrientationAnimationParameters(TKInterfaceOrientation::Portrait,
                                                               std::nullopt);
    }
    if (_orientationLockAssertion)
        _orientationLockAssertion->invalidate();
    _orientationLockAssertion =
        std::make_shared<KSDisableActiveInterfaceOrientationChangeAssertion>(kOrientationLockReason);
}

void KSMainAlertManager::_disablePortraitOrientationLock() {
    // The assertion is cleared before the host is asked to update, so _canAutorotate already
    // answers true when the orientation is worked out again.
    _orientationLockAssertion->invalidate();
    _orientationLockAssertion = nullptr;
    if (const auto& host = KSAlertOrientationHost())
        host->updateNativeOrientation("KSMainAlertManager is unlocking orientation");
}

void KSMainAlertManager::_noteWillDisplayAlert(const std::shared_ptr<KSAlert>& alert) {
    KSAlertManager::_noteWillDisplayAlert(alert);
    // An alert resurfacing from beneath another may still have its entry in the map, and hosting
    // again would replace that entry.
    if (!alert->boolForActivationSetting(kKSAppActivationSettingFromDeactivatingAlert))
        _hostAccessoryWindowsForActivatingAlert(alert);
    // A second portrait-only alert shares the lock already held.
    if (_alertNeedsPortraitOrientationLock(alert) && !_orientationLockAssertion)
        _enablePortraitOrientationLock();
    _setAlertLayoutLayerActiveAnimated(true, true);
}

void KSMainAlertManager::_noteAlertWillDismiss(const std::shared_ptr<KSAlert>& alert) {
    const auto alerts = allAlerts();
    // The alert is still in the stack at this point, so a size of one means that nothing remains
    // after it. With two alerts the layer stays for the other.
    if (alerts.size() == 1 && alerts.front() == alert) {
        _setAlertLayoutLayerActiveAnimated(false, true);
    }
}

void KSMainAlertManager::_setAlertLayoutLayerActiveAnimated(bool active, bool animated) {
    // The flag is captured by value, so the block does not depend on this call's parameters; the
    // status bar manager is looked up when the block runs.
    const auto change = [active] {
        const auto statusBar = KSShellServices::current().statusBar().appStatusBarManager();
        if (active) {
            statusBar->addActiveLayoutLayer(kAlertStatusBarLayoutLayer);
        } else {
            statusBar->removeActiveLayoutLayer(kAlertStatusBarLayoutLayer);
        }
    };
    if (!animated) {
        change();
        return;
    }
    TKViewAnimation::animateWithPrototypeDelayOptionsAnimationsCompletion(
        TKViewAnimation::basicPrototype(kStatusBarLayerAnimationDuration, 0), 0, 0, change, nullptr);
}

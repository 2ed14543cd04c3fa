// The main workspace as the delegate and observer of the main screen's alert
// manager: how alerts turn, and what their coming and going changes in the
// rest of the shell.
#include "alerts/KSMainWorkspaceAlertManagerDelegate.h"

#include "alerts/KSAlertWorkspaceHosts.h"
#include "alerts/KSAlert.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSAlertWindow.h"
#include "alerts/KSMainScreenAlertWindowViewController.h"
#include "applications/KSApplication.h"
#include "applications/KSStateSettings.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "icons/KSModelsHost.h"
#include "settings/KSPrototypeController.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSBacklightWorkspaceProvider.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSLockScreenTransactionProvider.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSShellStateHost.h"
#include "workspace/KSStatusBarWorkspaceProvider.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceStatusBarUpdating.h"

#include "dispatch/DispatchQueue.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKWorkspaceLog.h"

namespace {

// The wallpaper style an alert asks for is held at this priority.
constexpr std::int64_t kAlertWallpaperStylePriority = 11;

// Runs after an alert has activated, unless that alert manages its own status bar, and again after
// the top alert has deactivated. Without a status bar it does nothing.
void updateStatusBarTimeEnabled() {
    if (const auto& statusBar = KSAlertStatusBarUpdating()) {
        statusBar->updateTimeEnabled();
    }
}
constexpr std::int64_t kLockScreenVariant = 0;
constexpr std::int64_t kHomeScreenVariant = 1;
// The masks are sums of one bit for each orientation. 30 is 2 + 4 + 8 + 16, and 26 is the same
// without 4, the upside-down bit; portrait alone is 2.
constexpr TKInterfaceOrientationMask kPortraitOnly = 2;
constexpr TKInterfaceOrientationMask kAllOrientations = 30;
constexpr TKInterfaceOrientationMask kAllButUpsideDown = 26;

void logAlert(const char* method, const std::shared_ptr<KSAlert>& alert) {
    WKLogWorkspace().info("%s\nalert: %@", method, alert);
}

// Whether the home screen turns with the interface (a tablet's, a tall phone's).
bool homeScreenRotates() {
    // Asked afresh on each call. Without a models host the answer is false, so the defaults below
    // become no autorotation, portrait presentation and the portrait-only mask. Those three
    // answers all rest on this one test and therefore agree with each other.
    const auto& models = KSShellServices::current().icons().modelsHost();
    return models && models->homeScreenRotationStyle() != 0;
}

} // namespace

Rect KSMainWorkspaceAlertManagerDelegate::sceneFrameForAlerts(const std::shared_ptr<TKScreen>& screen) const {
    return screen->bounds();
}

double KSMainWorkspaceAlertManagerDelegate::sceneLevelForAlerts() const {
    return KSAlertWindow::kWindowLevel;
}

std::optional<bool> KSMainWorkspaceAlertManagerDelegate::alertManagerShouldDeactivateDismissedAlert(
    const std::shared_ptr<KSAlertManager>& manager, const std::shared_ptr<KSAlert>& alert) {
    // The result tells whether the workspace took the request. When it is false the manager is
    // told to deactivate the alert here, so a dismissed alert does not stay active because of a
    // refusal.
    if (!KSWorkspaceDeactivateAlert(alert)) {
        manager->deactivate(alert);
    }
    // False in both cases, because the deactivation has already been requested or carried out
    // above. Answering true would ask for it a second time.
    return false;
}

std::shared_ptr<KSAlertWindow> KSMainWorkspaceAlertManagerDelegate::alertManagerNewAlertWindowForScene(
    const std::shared_ptr<KSAlertManager>& manager, const std::shared_ptr<WKScene>& scene) {
    // A window is made even when the workspace has gone. The root controller then gets an empty
    // backlight pointer, and its lock-related checks fall through to the base class.
    const auto workspace = _workspace.lock();
    auto root = std::make_shared<KSMainScreenAlertWindowViewController>(
        manager->screen(), workspace ? workspace->providers().backlight : nullptr);
    return KSAlertWindow::withScreenRootViewControllerDebugNameScene(manager->screen(), std::move(root),
                                                                     "UnlockedAlerts", scene);
}

std::optional<bool>
KSMainWorkspaceAlertManagerDelegate::alertManagerDefaultShouldAutorotateForAlert(const KSAlertManager&,
                                                                                 const KSAlert*) const {
    return homeScreenRotates();
}

std::optional<TKInterfaceOrientation>
KSMainWorkspaceAlertManagerDelegate::alertManagerDefaultInterfaceOrientationForPresentationOfAlert(
    const KSAlertManager&, const KSAlert*) const {
    // The active orientation is used just when the home screen rotates and a window host exists.
    // If either is missing the alert is presented in portrait, which is part of each mask returned
    // below.
    const auto& host = KSShellServices::current().base().windowHost();
    if (homeScreenRotates() && host) {
        return host->activeInterfaceOrientation();
    }
    return TKInterfaceOrientation::Portrait;
}

std::optional<TKInterfaceOrientationMask>
KSMainWorkspaceAlertManagerDelegate::alertManagerDefaultSupportedInterfaceOrientationsForAlert(
    const KSAlertManager&, const KSAlert*) const {
    if (!homeScreenRotates()) {
        return kPortraitOnly;
    }
    return KSDeviceIsTablet() ? kAllOrientations : kAllButUpsideDown;
}

void KSMainWorkspaceAlertManagerDelegate::alertManagerWillActivateAlertOverAlerts(
    const std::shared_ptr<KSAlertManager>&, const std::shared_ptr<KSAlert>& alert,
    const std::vector<std::shared_ptr<KSAlert>>&) {
    logAlert("-[KSMainWorkspace alertManager:willActivateAlert:overAlerts:]", alert);
    // Set before the test below, so that a lock alert's own activation already counts as one. The
    // flag stays set until the matching did-activate call, and isActivatingLockAlert() reports it
    // in between.
    if (alert->_isLockAlert()) {
        _isActivatingLockAlert = true;
    }
    // While one alert takes another's place, or a lock alert comes up, the alert items stay as they are.
    if (!_isDeactivatingAlert && !_isActivatingLockAlert && alert->shouldPendAlertItemsWhileActive()) {
        // The hold is placed before the visible items are moved, so it is already in force while
        // they go to pending. It is keyed by the alert's own reason, and
        // alertManagerDidRemoveAlertFromWindow lifts it with the same key. An alert must therefore
        // give the same reason both times, or its hold would remain.
        const auto items = KSShellServices::current().alerts().alertItemsController();
        items->setForceAlertsToPendForReason(true, alert->reasonForPendingAlerts());
        items->moveActiveUnlockedAlertsToPendingWithAnimation(true);
    }
    const auto& orientation = KSAlertOrientationHost();
    if (!orientation) {
        return;
    }
    // A rotating home screen takes its native orientation afresh. Otherwise a sideways status bar
    // is turned to portrait, since alerts default to portrait there, and the change is then noted
    // with the orientation host. A status bar that is already portrait or upside down is left
    // alone.
    if (homeScreenRotates()) {
        orientation->updateNativeOrientation("Workspace will activate alert");
    } else if (orientation->statusBarOrientation() != TKInterfaceOrientation::Portrait &&
               orientation->statusBarOrientation() != TKInterfaceOrientation::PortraitUpsideDown) {
        orientation->setStatusBarOrientation(TKInterfaceOrientation::Portrait,
                                             "Workspace will activate alert");
        orientation->noteInterfaceOrientationChanged(TKInterfaceOrientation::Portrait, 0, false,
                                                     "Workspace will activate alert");
    }
}

void KSMainWorkspaceAlertManagerDelegate::alertManagerDidActivateAlertOverAlerts(
    const std::shared_ptr<KSAlertManager>& manager, const std::shared_ptr<KSAlert>& alert,
    const std::vector<std::shared_ptr<KSAlert>>&) {
    logAlert("-[KSMainWorkspace alertManager:didActivateAlert:overAlerts:]", alert);
    if (alert->_isLockAlert()) {
        _isActivatingLockAlert = false;
    }
    // Raises the status bar's default level to ten above the lock screen window's while alerts are
    // up. It stays there from one alert to the next and is lowered in
    // alertManagerDidTearDownAlertWindow.
    if (const auto workspace = _workspace.lock()) {
        workspace->providers().statusBar->setDefaultWindowLevel(
            KSPrototypeController::kLockScreenWindowLevel + 10);
    }
    // Queued on the main queue, so the undimming runs after the current activation call has
    // returned. The block captures nothing and keeps neither the alert nor this delegate alive.
    if (alert->undimsDisplay()) {
        DispatchQueue::main()->async([] {
            KSWorkspaceBacklight().resetIdleTimerAndUndimForSource(KSBacklightChangeSourceFullScreenAlert);
        });
    }
    if (!alert->managesOwnStatusBarAtActivation()) {
        updateStatusBarTimeEnabled();
    }
    // The will-activate step worked from the home screen and the status bar. By now the alert's
    // window may exist, and its actual orientation is the one recorded. Without a window the
    // earlier value stands.
    const auto& orientation = KSAlertOrientationHost();
    if (orientation && manager && manager->alertWindow()) {
        orientation->noteInterfaceOrientationChanged(manager->alertWindow()->interfaceOrientation(), 0, false,
                                                     "Workspace did activate alert");
    }
}

void KSMainWorkspaceAlertManagerDelegate::alertManagerWillDeactivateAlertTop(
    const std::shared_ptr<KSAlertManager>&, const std::shared_ptr<KSAlert>& alert, bool) {
    logAlert("-[KSMainWorkspace alertManager:willDeactivateAlert:top:]", alert);
    // Set until the did-deactivate call. An alert activated in between is taken to replace this
    // one, and alertManagerWillActivateAlertOverAlerts then leaves the alert items where they are.
    _isDeactivatingAlert = true;
}

void KSMainWorkspaceAlertManagerDelegate::alertManagerDidDeactivateAlertTop(
    const std::shared_ptr<KSAlertManager>&, const std::shared_ptr<KSAlert>& alert, bool top) {
    logAlert("-[KSMainWorkspace alertManager:didDeactivateAlert:top:]", alert);
    // Cleared before the test of top, because the will-deactivate call sets the flag for lower
    // alerts too. Returning first would leave it set after a lower alert went, and later alerts
    // would no longer hold back alert items.
    _isDeactivatingAlert = false;
    if (!top) {
        return;
    }
    const auto workspace = _workspace.lock();
    // The screen is not lit when the lock screen is in its screen-off mode, since an alert going
    // away should not wake it. The status bar's time below is updated either way.
    if (workspace && !workspace->providers().lockScreen->isLockScreenInScreenOffModeIfMade()) {
        workspace->providers().backlight->resetIdleTimerAndUndimForSource(
            KSBacklightChangeSourceFullScreenAlert);
    }
    updateStatusBarTimeEnabled();
}

void KSMainWorkspaceAlertManagerDelegate::alertManagerDidChangeTopAlertFromAlertToAlert(
    const std::shared_ptr<KSAlertManager>& manager, const std::shared_ptr<KSAlert>& from,
    const std::shared_ptr<KSAlert>& to) {
    // The log, the front display and the wallpaper below follow the manager's current active alert
    // and not the to argument. It is null when no alert is left or there is no manager.
    const std::shared_ptr<KSAlert> active = manager ? manager->activeAlert() : nullptr;
    logAlert("-[KSMainWorkspace alertManager:didChangeTopAlertFromAlert:toAlert:]", active);
    if (const auto workspace = _workspace.lock()) {
        workspace->updateFrontMostApplicationEventPort();
    }
    if (const auto& host = KSShellServices::current().workspace().shellStateHost()) {
        // What is in front now: the top alert, or the frontmost application under none.
        const std::shared_ptr<Object> front =
            active ? std::static_pointer_cast<Object>(active)
                   : std::static_pointer_cast<Object>(KSWorkspaceFrontmostApplication());
        host->frontDisplayDidChange(front);
    }
    // The wallpaper request is skipped in one case: one alert follows another and the outgoing one
    // had a custom background. For example, going from a custom-styled alert to no alert has a
    // null to, so the request runs with a null alert and removes the style. Going from no alert to
    // a custom-styled one has a null from, so the new style is set.
    if (!(from && to && from->wantsCustomBackgroundStyle())) {
        alertManagerTopAlertRequestsWallpaperStyleChangeWithAnimationFactory(manager, active, nullptr);
    }
}

void KSMainWorkspaceAlertManagerDelegate::
    alertManagerTopAlertRequestsWallpaperStyleChangeWithAnimationFactory(
        const std::shared_ptr<KSAlertManager>&, const std::shared_ptr<KSAlert>& alert,
        const std::shared_ptr<SWUIAnimationFactory>& factory) {
    // A wallpaper controller is not made for this; without one there is no style to set or remove.
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists();
    if (!wallpaper) {
        return;
    }
    // Both variants are cleared because the style may have been set on one or on both, and the
    // variant showing now may differ from the one showing then. Removal uses the same priority as
    // setting, so styles held at other priorities are untouched.
    if (!alert || !alert->wantsCustomBackgroundStyle()) {
        wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(kAlertWallpaperStylePriority,
                                                                                 kHomeScreenVariant, factory);
        wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(kAlertWallpaperStylePriority,
                                                                                 kLockScreenVariant, factory);
        return;
    }
    const KSWallpaperStyle style = KSWallpaperStyleForBackgroundStyle(alert->customBackgroundStyle());
    if (alert->wantsCustomBackgroundStyleForAllWallpaperVariants()) {
        wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(
            style, kAlertWallpaperStylePriority, kHomeScreenVariant, factory);
        wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(
            style, kAlertWallpaperStylePriority, kLockScreenVariant, factory);
        return;
    }
    // An alert that does not ask for all variants styles just the one showing now. A value other
    // than the home screen's counts as the lock screen's, so one of the two known variants is
    // always passed on.
    const std::int64_t variant =
        wallpaper->variant() == kHomeScreenVariant ? kHomeScreenVariant : kLockScreenVariant;
    wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(style, kAlertWallpaperStylePriority,
                                                                          variant, factory);
}

void KSMainWorkspaceAlertManagerDelegate::alertManagerTopAlertDidChangeOrientationEventsEnabled(
    const std::shared_ptr<KSAlertManager>&, const std::shared_ptr<KSAlert>&) {
    // The host is told to work out its detection settings again; neither the manager nor the alert
    // is passed to it.
    if (const auto& host = KSAlertOrientationHost()) {
        host->updateOrientationDetectionSettings();
    }
}

void KSMainWorkspaceAlertManagerDelegate::alertManagerDidRemoveAlertFromWindow(
    const std::shared_ptr<KSAlertManager>&, const std::shared_ptr<KSAlert>& alert,
    const std::shared_ptr<KSAlertWindow>&) {
    // Lifts the hold placed when the alert was about to activate. This happens once the alert has
    // left the window, not at deactivation, so items stay pending while it is still on its way
    // out. The controller is not made for this, since one that does not exist holds nothing back.
    if (const auto items = KSShellServices::current().alerts().alertItemsControllerIfExists();
        items && alert) {
        items->setForceAlertsToPendForReason(false, alert->reasonForPendingAlerts());
    }
}

void KSMainWorkspaceAlertManagerDelegate::alertManagerDidTearDownAlertWindow(
    const std::shared_ptr<KSAlertManager>& manager, const std::shared_ptr<KSAlertWindow>& window) {
    const auto workspace = _workspace.lock();
    // The manager may already have a new window when an old one is torn down. The level is then
    // kept, because lowering it would put the status bar back while alerts still show. It drops to
    // one below the status bar level when no window is left.
    if (window && manager && !manager->alertWindow() && workspace) {
        workspace->providers().statusBar->setDefaultWindowLevel(TKWindowLevelStatusBar - 1.0);
    }
}

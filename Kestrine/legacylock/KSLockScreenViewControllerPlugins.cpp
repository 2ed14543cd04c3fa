// The older lock screen as host of its lock-screen plug-ins: it applies the
// active plug-in's restrictions and overrides, shows the displayed plug-in's
// view with its overlay, and offers it the hardware buttons.
#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenViewController.h"

#include "legacylock/KSLockScreenFullscreenBulletinAlerts.h"
#include "legacylock/KSLockScreenFullscreenBulletinViewController.h"
#include "legacylock/KSLockScreenNotificationListController.h"
#include "legacylock/KSLockScreenPlugin.h"
#include "legacylock/KSLockScreenPluginManager.h"
#include "legacylock/KSLockScreenPluginOverlayContext.h"
#include "legacylock/KSLockScreenPluginTransition.h"
#include "legacylock/KSLockScreenView.h"
#include "lock/KSLockScreenManager.h"
#include "statusbar/KSMainStatusBarStateProvider.h"
#include "workspace/KSURLOpeningHost.h"

#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"

namespace {

// Every view setting made for the active plug-in goes in under this one name, so a later update
// passing false takes back what an earlier one asked for.
constexpr const char* kActivePluginRequester = "ActivePlugin";
constexpr std::uint64_t kCapabilityCamera = KSLockScreenPlugin::kCapabilityCamera;
constexpr std::uint64_t kCapabilityUnlock = KSLockScreenPlugin::kCapabilityUnlock;
constexpr std::uint64_t kCapabilitySlideToUnlockTextImmediately = KSLockScreenPlugin::kCapabilitySlideToUnlockTextImmediately;
constexpr std::uint64_t kCapabilityControlCenter = KSLockScreenPlugin::kCapabilityControlCenter;
constexpr std::uint64_t kCapabilityNotificationCenter = KSLockScreenPlugin::kCapabilityNotificationCenter;
constexpr std::int64_t kElementTimeAndDate = KSLockScreenPlugin::kElementTimeAndDate;
// Behaviour 0 leaves the notification list alone, and 3 shows either the plug-in or the list
// depending on the list's content. Any other value hides the list.
constexpr std::int64_t kNotificationBehaviorUntouched = 0;
constexpr std::int64_t kNotificationBehaviorGivesWayToList = 3;

} // namespace

// The manager is created on first use. The query methods test _pluginManager directly instead, so
// asking a question does not create one.
KSLockScreenPluginManager& KSLockScreenViewController::pluginManager() {
    if (!_pluginManager)
        _pluginManager = KSLockScreenPluginManager::create();
    return *_pluginManager;
}

bool KSLockScreenViewController::enableLockScreenPluginWithContext(
    const std::shared_ptr<const KSLockScreenPluginContext>& context) {
    // Enabling goes through pluginManager(), so the first plug-in to arrive brings the manager
    // into being.
    return pluginManager().enableLockScreenPluginWithContext(context);
}

bool KSLockScreenViewController::disableLockScreenPluginWithContext(
    const std::shared_ptr<const KSLockScreenPluginContext>& context) {
    return pluginManager().disableLockScreenPluginWithContext(context);
}

// Null means either that no manager exists yet or that it has no active plug-in; callers treat
// both alike.
std::shared_ptr<KSLockScreenPlugin> KSLockScreenViewController::activeLockScreenPlugin() const {
    return _pluginManager ? _pluginManager->activePlugin() : nullptr;
}

// The loaded check asks about the view without touching it, so the question itself does not cause
// a load.
bool KSLockScreenViewController::isLockScreenPluginViewVisible() const {
    const auto displayed = _pluginManager ? _pluginManager->displayedPlugin() : nullptr;
    const auto viewController = displayed ? displayed->viewController() : nullptr;
    return viewController && viewController->isViewLoaded();
}

// Without an active plug-in nothing is restricted, so the suppress and unlock answers below fall
// back to permissive ones.
bool KSLockScreenViewController::_activePluginRestricts(std::uint64_t capabilities) const {
    const auto plugin = activeLockScreenPlugin();
    return plugin && plugin->isCapabilityRestricted(capabilities);
}

// Tells whether the list must stay hidden for the plug-in. Behaviour 0 gives false and 1 gives
// true whatever the list holds. Behaviour 3 gives false for a list with content and true for an
// empty or missing list.
bool KSLockScreenViewController::_activePluginHidesNotificationList() const {
    const auto plugin = activeLockScreenPlugin();
    if (!plugin)
        return false;
    const auto behavior = plugin->appearance()->notificationBehavior();
    if (behavior == kNotificationBehaviorGivesWayToList)
        return !(_notificationController && _notificationController->hasAnyContent());
    return behavior != kNotificationBehaviorUntouched;
}

bool KSLockScreenViewController::suppressesNotificationCenter() const {
    return _activePluginRestricts(kCapabilityNotificationCenter);
}

bool KSLockScreenViewController::suppressesControlCenter() const { return _activePluginRestricts(kCapabilityControlCenter); }

// The source of the unlock makes no difference; the plug-in's restriction is the one test at this
// level.
bool KSLockScreenViewController::canUIUnlockFromSource(KSUnlockSource) const {
    return !_activePluginRestricts(kCapabilityUnlock);
}

bool KSLockScreenViewController::shouldShowSlideToUnlockTextImmediately() {
    // Here a restricted capability answers true: the text then appears at once, as it also does in
    // lost mode.
    if (_activePluginRestricts(kCapabilitySlideToUnlockTextImmediately))
        return true;
    const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
    return manager && manager->isInLostMode();
}

bool KSLockScreenViewController::lockScreenViewPhonePluginIsActive() {
    const auto plugin = activeLockScreenPlugin();
    return plugin && plugin->name() == KSLockScreenPlugin::kCallPluginName;
}

void KSLockScreenViewController::_removeActivePluginView() {
    const auto plugin = activeLockScreenPlugin();
    const auto viewController = plugin ? plugin->viewController() : nullptr;
    // viewIfLoaded() is dereferenced without its own check, so the loaded test has to come first.
    if (viewController && viewController->isViewLoaded())
        viewController->viewIfLoaded()->removeFromSuperview();
}

// Brings the whole screen in line with the active plug-in. Each setting is written in both
// directions, true or false, so running this after a plug-in has gone also clears what that
// plug-in had hidden.
void KSLockScreenViewController::_updateAppearanceForPlugin() {
    if (const auto view = lockScreenViewIfLoaded()) {
        const auto plugin = activeLockScreenPlugin();
        const bool listHasContent = _notificationController && _notificationController->hasAnyContent();
        const auto restricts = [this](std::uint64_t bit) { return _activePluginRestricts(bit); };
        view->grabbers().setCameraGrabberHiddenForRequester(restricts(kCapabilityCamera),
                                                            kActivePluginRequester);
        // The two reasons for hiding the top grabber are joined in one call because they share a
        // requester name; a second call under that name would compete with the first.
        view->grabbers().setTopGrabberHiddenForRequester(
            restricts(kCapabilityNotificationCenter) ||
                (plugin && plugin->isElementHidden(kElementTimeAndDate)),
            kActivePluginRequester);
        view->grabbers().setBottomGrabberHiddenForRequester(restricts(kCapabilityControlCenter),
                                                            kActivePluginRequester);
        // This mirrors _activePluginHidesNotificationList. Under behaviour 3, content in the list
        // hides the plug-in view and shows the list; an empty list does the reverse.
        view->pluginHost().setPluginViewHiddenForRequester(
            plugin && plugin->appearance()->notificationBehavior() == kNotificationBehaviorGivesWayToList &&
                listHasContent,
            kActivePluginRequester);
        view->setNotificationsHiddenForRequester(_activePluginHidesNotificationList(), kActivePluginRequester);
        // A restriction on unlocking takes away both the slider and the scrolling.
        view->slideToUnlock().setSlideToUnlockHiddenForRequester(restricts(kCapabilityUnlock),
                                                                 kActivePluginRequester);
        view->setScrollingDisabledForRequester(restricts(kCapabilityUnlock), kActivePluginRequester);
    }
    // This runs without a loaded view too, since the callee checks for the date controller and the
    // view separately.
    _updateDateTimerStatusBarAndLockSlider();
    updateLegibility();
    // The status bar's time belongs to whichever alert is active, so a screen that is not must
    // leave it alone.
    if (_isActiveAlert()) {
        if (const auto provider = KSShellServices::current().statusBar().mainStatusBarStateProviderIfExists())
            provider->enableTime(shouldShowLockStatusBarTime());
    }
}

void KSLockScreenViewController::pluginManagerWillUnloadPlugin(KSLockScreenPluginManager&,
                                                               const std::shared_ptr<KSLockScreenPlugin>& plugin) {
    // Clears the overlay context that the display callbacks below stored in the plug-in.
    if (plugin)
        plugin->setOverlay(nullptr);
}

// Hiding the list for banners uses a requester name of its own, so it does not disturb the hiding
// done for the active plug-in. The notification is posted even when no view is loaded.
void KSLockScreenViewController::bannerEnablementChanged() {
    const bool usingBanners = _notificationController && _notificationController->isUsingBanners();
    if (const auto view = lockScreenViewIfLoaded())
        view->setNotificationsHiddenForRequester(usingBanners, "KSNotificationListBannersEnabled");
    NotificationCenter::defaultCenter()->post("KSDisplayBannerSuppressionChangedNotification");
}

void KSLockScreenViewController::pluginManagerActivePluginDidChange(KSLockScreenPluginManager&,
                                                                    const std::shared_ptr<KSLockScreenPlugin>& plugin) {
    if (!lockScreenViewIfLoaded())
        return;
    // The grabbers come first because the hint manager is enabled only if something can be
    // presented, and the camera and suggested application need their grabber views for that.
    _addSlideUpGrabbersIfNecessary();
    _setHintManagerEnabledIfPossible(true);
    // The appearance pass follows the grabbers so that the new plug-in's restrictions are applied
    // to them as well.
    _updateAppearanceForPlugin();
    if (_notificationController)
        _notificationController->setActivePlugin(plugin);
}

void KSLockScreenViewController::pluginManagerDisplayedPluginDidUpdateAppearance(
    KSLockScreenPluginManager&, const std::shared_ptr<KSLockScreenPlugin>& plugin) {
    if (!lockScreenViewIfLoaded() || !plugin)
        return;
    // Each appearance update makes a fresh context instead of changing the one in use.
    const auto overlay = std::make_shared<KSLockScreenPluginOverlayContext>(plugin, _self());
    // The plug-in holds its new record before the old one steps down, so
    // that the old one leaves what the new one hides under the same name.
    const auto previous = plugin->overlay();
    // The previous context has to be read before this call, which replaces what overlay() returns.
    plugin->setOverlay(overlay);
    addOverlayTransitionIfNecessaryAnimatedCompletion(overlay, true, true, nullptr);
    if (previous)
        removeOverlayTransitionIfNecessaryAnimatedCompletion(previous, true, true, nullptr);
    // The appearance is refreshed last, once the overlays have been exchanged.
    _updateAppearanceForPlugin();
}

void KSLockScreenViewController::pluginManagerDisplayedPluginDidChangeFromPluginToPlugin(
    KSLockScreenPluginManager&, const std::shared_ptr<KSLockScreenPlugin>& from,
    const std::shared_ptr<KSLockScreenPlugin>& to) {
    if (!lockScreenViewIfLoaded())
        return;
    // The incoming plug-in gets its overlay context before the transition begins, so the context
    // is in place when the transition runs. Either plug-in may be null, when the first one appears
    // or the last one goes.
    if (to)
        to->setOverlay(std::make_shared<KSLockScreenPluginOverlayContext>(to, _self()));
    KSLockScreenPluginTransitionFactory::transitionFromPluginToPluginLockScreenViewController(from, to, _self())
        ->beginTransition();
}

// The press goes to the first taker: an emergency call closes its dialer, then the plug-in may
// consume the event, and the base class sees it only after both have declined.
bool KSLockScreenViewController::handleMenuButtonTap() {
    if (isMakingEmergencyCall()) {
        exitEmergencyDialerAnimated(true);
        return true;
    }
    if (_pluginManager && _pluginManager->handleEvent(KSLockScreenPlugin::kEventHomeButton))
        return true;
    return KSLockScreenViewControllerBase::handleMenuButtonTap();
}

// False tells the caller that no plug-in consumed the press; a missing manager gives the same
// answer.
bool KSLockScreenViewController::handleLockButtonPressed() {
    return _pluginManager && _pluginManager->handleEvent(KSLockScreenPlugin::kEventLockButton);
}

bool KSLockScreenViewController::handleVolumeUpButtonPressed() {
    // A fullscreen bulletin has first claim on the volume buttons. Only its controller may be
    // null; _fullscreenBulletins itself is dereferenced unchecked and must exist.
    if (_fullscreenBulletins->controller() && _fullscreenBulletins->controller()->handleVolumeUpButtonPressed())
        return true;
    return _pluginManager && _pluginManager->handleEvent(KSLockScreenPlugin::kEventVolumeUp);
}

bool KSLockScreenViewController::handleVolumeDownButtonPressed() {
    // The order is the same as for volume up: bulletin first, then plug-in.
    if (_fullscreenBulletins->controller() && _fullscreenBulletins->controller()->handleVolumeDownButtonPressed())
        return true;
    return _pluginManager && _pluginManager->handleEvent(KSLockScreenPlugin::kEventVolumeDown);
}

// A long press reaches the plug-in as an event of its own, not as a repeated short one.
bool KSLockScreenViewController::handleHeadsetButtonPressed(bool longPress) {
    return _pluginManager && _pluginManager->handleEvent(longPress ? KSLockScreenPlugin::kEventHeadsetButtonHeld
                                                                   : KSLockScreenPlugin::kEventHeadsetButton);
}

bool KSLockScreenViewController::pluginManagerPluginHandleAction(
    KSLockScreenPluginManager&, const std::shared_ptr<KSLockScreenPlugin>& plugin,
    const std::shared_ptr<const KSLockScreenPluginAction>& action) {
    // An action that opens no application is declined here without a response being sent; false
    // leaves it to the caller.
    if (!action || !action->isApplicationAction())
        return false;
    // The log names the bundle ID when there is one, otherwise the URL.
    KSLogCommon().info("Lock screen plugin %{public}@ requested opening of app/url: %{public}@",
                       plugin ? plugin->name() : std::string("(null)"),
                       action->bundleID().value_or(action->url().value_or("(null)")));
    const auto& opening = KSShellServices::current().workspace().urlOpeningHost();
    // A missing opening host counts as a failed launch. The launch may unlock the device, and it
    // animates unless the action's transition style is none.
    const bool launched =
        opening && opening->launchFromLockScreenPluginWithURLBundleIDAllowUnlockAnimate(
                       action->url(), action->bundleID(), true,
                       action->transitionStyle() != KSLockScreenPluginAction::kTransitionStyleNone);
    // The response is sent for failure as well as success, so the action's sender learns the
    // outcome either way.
    action->sendResponseWithSuccess(launched);
    return launched;
}

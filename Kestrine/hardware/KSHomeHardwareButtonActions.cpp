#include "hardware/KSHomeHardwareButtonActions.h"

#include "base/KSShellServices.h"
#include "hardware/KSHardwareButtonsHost.h"
#include "hardware/KSReachabilityManager.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSRemoteAlertAdapter.h"
#include "assistant/KSCommandTabController.h"
#include "assistant/KSUIPluginManager.h"
#include "assistant/KSVoiceControlAlert.h"
#include "assistant/KSVoiceControlController.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSProximitySensorManager.h"
#include "base/KSLog.h"
#include "base/KSProximity.h"
#include "hardware/KSCorvidScreenActivity.h"
#include "hardware/KSHardwareButtonService.h"
#include "hardware/KSHomeScreenInteraction.h"
#include "hardware/KSLockHardwareButton.h"
#include "hardware/KSNotificationsOnScreen.h"
#include "hardware/KSSystemGestureManager.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSScreenFadeAnimationController.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "statusbar/KSMediaController.h"
#include "telephony/KSTelephonyManager.h"
#include "update/KSSetupManager.h"
#include "update/KSSyncController.h"
#include "workspace/KSBannerPresenter.h"
#include "workspace/KSControlCenterPanel.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "kestrineui/KSUINotificationNames.h"

#include "analytics/AnalyticsCounters.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "sillwork/SWEventQueueEvent.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "welkin/WKApplicationProcessExitContext.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <utility>

namespace {

// The home button, as an event source and as an activation event of the UI plug-ins.
constexpr KSUIPluginEventSource kHomeButtonSource = 1;
constexpr std::int64_t kBannerDismissReasonHomeButton = 1;
// The priority at which presses are offered to the consumer applications, and
// the one while the single-application mode holds the presses.
constexpr std::int64_t kConsumerPriority = 0;
constexpr std::int64_t kOnefoldConsumerPriority = 300;

constexpr const char* kInitialButtonDownOperation = "performInitialButtonDownActions";
constexpr const char* kSinglePressUpOperation = "performSinglePressUpActions";
constexpr const char* kLongPressOperation = "performLongPressActions";
constexpr const char* kDoublePressDownOperation = "performDoublePressDownActions";
constexpr const char* kTriplePressUpOperation = "performTriplePressUpActions";

void logResult(const char* operation, const std::string& result) {
    KSLogHome().info("%{public}@ result: %@", std::string(operation), result);
}

void count(const char* key) {
    AnalyticsCounters::sharedInstance()->addValueForScalarKey(key, 1);
}

bool isUILocked() {
    const auto lockScreen = KSShellServices::current().lock().lockScreenManagerIfExists();
    return lockScreen && lockScreen->isUILocked();
}

std::shared_ptr<KSLockScreenViewControllerBase> lockScreenViewController() {
    const auto lockScreen = KSShellServices::current().lock().lockScreenManagerIfExists();
    return lockScreen ? lockScreen->lockScreenViewController() : nullptr;
}

bool isInSetupMode() {
    const auto setup = KSShellServices::current().update().setupManagerIfExists();
    return setup && setup->isInSetupMode();
}

bool isBlocked() {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    return host && host->lockOutController() && host->lockOutController()->isBlocked();
}

bool isOnCallInSetupMode() {
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    return isInSetupMode() && telephony && telephony->inCall();
}

// The emergency callback mode, and while it lasts a call of the kind asked for.
bool isInEmergencyCallbackModeWith(bool (*call)(const KSTelephonyManager&)) {
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    return telephony && telephony->isInEmergencyCallbackMode() && call(*telephony);
}

bool isAnyTouchGestureRunning() {
    const auto manager = KSShellServices::current().hardware().mainDisplaySystemGestureManager();
    return manager && manager->isAnyTouchGestureRunning();
}

bool isScreenFading(const KSBacklightController& backlight) {
    const auto fade = KSShellServices::current().lock().screenFadeAnimationControllerIfExists();
    const bool fadingOut = fade && fade->isFadeOutAnimationInProgress();
    const bool fadingIn = fade && fade->isFadeInAnimationInProgress();
    return (!backlight.screenIsOn() || fadingOut) && !fadingIn;
}

} // namespace

// --- Action list

void KSHardwareButtonActionList::scheduleButtonUpActionBlock(std::function<void()> block) {
    KS_ASSERT_MAIN_THREAD();
    if (!block) {
        return;
    }
    if (_buttonDown) {
        _actionBlocks.push_back(std::move(block));
        _hasActionBlocks = true;
    } else {
        block();
    }
}

void KSHardwareButtonActionList::performQueuedButtonUpActions() {
    KS_ASSERT_MAIN_THREAD();
    if (!_hasActionBlocks) {
        return;
    }
    // Blocks scheduled from now on go to a new list.
    std::vector<std::function<void()>> blocks;
    blocks.swap(_actionBlocks);
    _hasActionBlocks = false;
    for (const auto& block : blocks) {
        block();
    }
    const std::int64_t depth = _performQueueNestCount++;
    if (depth < kMaximumReentrantPerforms) {
        performQueuedButtonUpActions();
    } else {
        KSLogHome().error("maximum reentrant queued button list actions exceeded (%d)", _performQueueNestCount);
    }
    --_performQueueNestCount;
}

// --- Actions

KSHomeHardwareButtonActions::KSHomeHardwareButtonActions(std::weak_ptr<TKAccessibilitySettings> accessibility,
                                                         std::unique_ptr<KSHomeButtonHomeScreen> homeScreen)
    : _accessibility(std::move(accessibility)), _isOnefoldActive([this] {
          const auto settings = _accessibility.lock();
          return settings && settings->isOnefoldBlockingEvents();
      }()),
      _buttonUpActions(std::make_shared<KSHardwareButtonActionList>()),
      _buttonUpPostActions(std::make_shared<KSHardwareButtonActionList>()),
      _hardwareButtonService(*KSShellServices::current().hardware().hardwareButtonService()),
      _homeScreen(std::move(homeScreen)) {
    KS_PARAMETER_ASSERT(_homeScreen);
    const auto center = NotificationCenter::defaultCenter();
    for (const auto& [name, active] : {std::pair{TKAccessibilitySettings::kOnefoldWasActivatedNotification, true},
                                       std::pair{TKAccessibilitySettings::kOnefoldWasDeactivatedNotification, false}}) {
        _notificationTokens.push_back(center->addObserverForName(
            std::string(name), nullptr, nullptr, [this, active = active](const Notification&) { _isOnefoldActive = active; }));
    }
}

KSHomeHardwareButtonActions::~KSHomeHardwareButtonActions() {
    for (const auto& token : _notificationTokens) {
        NotificationCenter::defaultCenter()->removeObserver(token);
    }
}

bool KSHomeHardwareButtonActions::_swallowForOnefold(const char* operation,
                                                     bool (KSHardwareButtonService::*consume)(std::int64_t)) {
    if (!_isOnefoldActive) {
        return false;
    }
    logResult(operation, (_hardwareButtonService.*consume)(kOnefoldConsumerPriority)
                             ? "external consumer (at onefold priority)"
                             : "onefold");
    if (const auto settings = _accessibility.lock()) {
        settings->noteHomeButtonPressSwallowed();
    }
    return true;
}

void KSHomeHardwareButtonActions::setButtonDown(bool down) {
    _buttonDown = down;
    _buttonUpActions->setButtonDown(down);
    _buttonUpPostActions->setButtonDown(down);
}

void KSHomeHardwareButtonActions::performWhenMenuButtonIsUpUsingBlock(std::function<void()> block) {
    _buttonUpActions->scheduleButtonUpActionBlock(std::move(block));
}

void KSHomeHardwareButtonActions::performAfterMenuButtonUpIsHandledUsingBlock(std::function<void()> block) {
    _buttonUpPostActions->scheduleButtonUpActionBlock(std::move(block));
}

bool KSHomeHardwareButtonActions::_shouldIgnorePressesDueToProxOrIdle(std::string& reason) const {
    reason.clear();
    if (!_screenWasDimOnMenuDown && !KSShellServices::current().backlight().backlightController()->screenIsDim()) {
        return false;
    }
    if (const auto settings = _accessibility.lock(); settings && settings->isScreenReaderRunning()) {
        return false;
    }
    if (KSProximityIsActive()) {
        reason = "screen was/is dim and object within proximity";
        return true;
    }
    if (isUILocked()) {
        return false;
    }
    reason = "screen was/is dim and unlocked";
    return true;
}

bool KSHomeHardwareButtonActions::_performButtonPreflightActions(const char* operation) {
    NotificationCenter::defaultCenter()->post(std::string(KSMenuButtonPressedNotification), nullptr);
    count(kPushesKey);
    _buttonUpActions->performQueuedButtonUpActions();
    if (isInEmergencyCallbackModeWith([](const KSTelephonyManager& telephony) {
            return telephony.isEmergencyCallActive();
        })) {
        logResult(operation, "ECBM enabled and emergency call is active");
        return false;
    }
    if (isOnCallInSetupMode()) {
        logResult(operation, "on a call in setup mode");
        return false;
    }
    if (isAnyTouchGestureRunning()) {
        logResult(operation, "system gesture running");
        return false;
    }
    if (const auto voiceControlAlert = KSVoiceControlAlert::pendingOrActiveAlert()) {
        voiceControlAlert->cancelIfNotActivated();
    }
    if (const auto sync = KSShellServices::current().update().syncControllerIfExists();
        sync && (sync->isRestoring() || sync->isResetting())) {
        _cancelPreheatingOfPlugin();
    }
    // A press while the icons jiggle ends the editing and nothing else.
    if (KSWorkspaceIsHomeScreenVisible()) {
        const auto alertItems = KSShellServices::current().alerts().alertItemsControllerIfExists();
        const auto icons = KSShellServices::current().hardware().homeScreenInteractionIfExists();
        if (!(alertItems && alertItems->hasVisibleAlert()) && icons && icons->isEditing()) {
            icons->setIsEditing(false);
            _cancelPreheatingOfPlugin();
            logResult(operation, "exiting edit mode");
            return false;
        }
    }
    return true;
}

void KSHomeHardwareButtonActions::_preheatPluginForPresentationAfterInterval(double interval) {
    const auto& host = KSShellServices::current().hardware().hardwareButtonsHost();
    if (host && host->isPowerDownAlertFrontmost()) {
        return;
    }
    KSLogHome().debug("Sending assistant prepare activation event with interval %g", interval);
    const auto plugins = KSShellServices::current().assistant().uiPluginManager();
    if (plugins->wantsActivationEventEventSourceInterval(KSUIPluginActivationEventHomeButton, kHomeButtonSource,
                                                         nullptr)) {
        plugins->prepareForActivationEventEventSourceAfterInterval(KSUIPluginActivationEventHomeButton,
                                                                   kHomeButtonSource, interval);
        KSShellServices::current().assistant().voiceControlController()->preheatForMenuButtonWithFireDate(
            Clock::current().now().dateByAddingTimeInterval(interval));
    }
}

void KSHomeHardwareButtonActions::_cancelPreheatingOfPlugin() {
    KSLogHome().debug("Sending assistant a cancellation pending activation event");
    KSShellServices::current().assistant().uiPluginManager()->cancelPendingActivationEvent(
        KSUIPluginActivationEventHomeButton);
    KSShellServices::current().assistant().voiceControlController()->preheatForMenuButtonWithFireDate(std::nullopt);
}

void KSHomeHardwareButtonActions::_unlockWithHomeButton(bool turnOnScreenFirst, bool startFadeIn) {
    KSShellServices::current().lock().lockScreenManager()->unlockUIFromSourceWithOptions(
        KSUnlockSource::HomeButton,
        {.turnOnScreenFirst = turnOnScreenFirst, .startFadeInAnimation = startFadeIn});
}

void KSHomeHardwareButtonActions::performInitialButtonDownActions() {
    KS_ASSERT_MAIN_THREAD();
    if (_isOnefoldActive) {
        // The button is not marked down, so blocks scheduled now run at once.
        logResult(kInitialButtonDownOperation, "onefold");
        return;
    }
    _dontUnlockOnButtonUp = false;
    setButtonDown(true);
    _menuButtonHoldStartTime = Clock::current().mediaTime();
    _menuButtonHoldStartAbsoluteTime = Clock::current().now();
    // Off the press's own turn: the now-playing service is the main thread's.
    DispatchQueue::main()->async([] { KSMediaController::sendResetPlaybackTimeoutCommand(); });
    if (isInEmergencyCallbackModeWith([](const KSTelephonyManager& telephony) {
            return telephony.activeCallExists();
        })) {
        logResult(kInitialButtonDownOperation, "ECBM enabled and active call exists");
        return;
    }
    if (isOnCallInSetupMode()) {
        logResult(kInitialButtonDownOperation, "on a call in setup mode");
        return;
    }
    if (KSProximityIsActive()) {
        KSShellServices::current().backlight().proximitySensorManager()->resetProximityCalibration();
    }
    if (isAnyTouchGestureRunning()) {
        logResult(kInitialButtonDownOperation, "system gesture running");
        return;
    }
    _cancelPreheatingOfPlugin();
    const auto backlight = KSShellServices::current().backlight().backlightController();
    _screenWasDimOnMenuDown = backlight->screenIsDim();
    std::string reason;
    if (_shouldIgnorePressesDueToProxOrIdle(reason)) {
        const auto& host = KSShellServices::current().hardware().hardwareButtonsHost();
        const auto& lockButton = host ? host->lockHardwareButton() : nullptr;
        if (lockButton && lockButton->reverseFadeOutIfNeeded()) {
            logResult(kInitialButtonDownOperation, "reversed lock fadeout because " + reason);
        } else {
            logResult(kInitialButtonDownOperation, "ignored because " + reason);
        }
        return;
    }
    if (isScreenFading(*backlight) && isUILocked()) {
        logResult(kInitialButtonDownOperation, "turning on the screen if necessary");
        _unlockWithHomeButton(true, true);
        _dontUnlockOnButtonUp = true;
    }
    const auto plugins = KSShellServices::current().assistant().uiPluginManager();
    const bool pluginTookDown = plugins->handleButtonDownEventFromSource(kHomeButtonSource);
    KSLogHome().debug("Down action delivered to assistant.");
    performWhenMenuButtonIsUpUsingBlock([] {
        KSShellServices::current().assistant().uiPluginManager()->handleButtonUpEventFromSource(kHomeButtonSource);
        KSLogHome().debug("Up action delivered to assistant.");
    });
    if (!pluginTookDown) {
        logResult(kInitialButtonDownOperation, "ignored; starting Veska preheat");
        _preheatPluginForPresentationAfterInterval(_currentLongPressDuration);
    } else {
        logResult(kInitialButtonDownOperation, "assistant handled it");
    }
}

void KSHomeHardwareButtonActions::performSinglePressUpActions() {
    KS_ASSERT_MAIN_THREAD();
    if (!_performButtonPreflightActions(kSinglePressUpOperation)) {
        logResult(kSinglePressUpOperation, "failed preflight checks");
        return;
    }
    if (_swallowForOnefold(kSinglePressUpOperation,
                           &KSHardwareButtonService::consumeHomeButtonSinglePressUpWithPriority)) {
        return;
    }
    if (isUILocked()) {
        KSShellServices::current().lock().lockScreenManager()->noteMenuButtonSinglePress();
    }
    _cancelPreheatingOfPlugin();
    std::string reason;
    bool handled = _shouldIgnorePressesDueToProxOrIdle(reason);
    if (handled) {
        logResult(kSinglePressUpOperation, "ignored because " + reason);
    }
    if (!handled) {
        const auto banners = KSShellServices::current().workspace().bannerPresenterIfExists();
        if (banners && banners->isShowingModalBanner()) {
            banners->dismissBannerWithAnimationReasonForceEvenIfBusy(true, kBannerDismissReasonHomeButton, true);
            logResult(kSinglePressUpOperation, "dismissing modal banner");
            handled = true;
        }
    }
    if (!handled) {
        if (const auto destination = _bannerDestination.lock(); destination && destination->handleHomeButtonPress()) {
            logResult(kSinglePressUpOperation, "banner destination wants home button");
            handled = true;
        }
    }
    if (!handled) {
        if (const auto destination = _notificationCenterDestination.lock();
            destination && destination->handleHomeButtonPress()) {
            logResult(kSinglePressUpOperation, "notification center destination wants home button");
            return;
        }
    }
    if (handled) {
        return;
    }
    if (const auto commandTab = KSShellServices::current().assistant().commandTabControllerIfExists();
        commandTab && commandTab->isVisible()) {
        commandTab->dismiss();
        logResult(kSinglePressUpOperation, "dismissing command-tab UI");
        return;
    }
    if (const auto& notifications = KSShellServices::current().hardware().notificationsOnScreen();
        notifications && notifications->notificationCenterHandlesMenuButtonTap()) {
        logResult(kSinglePressUpOperation, "notification center handled it");
        return;
    }
    if (const auto controlCenter = KSShellServices::current().workspace().controlCenterPanelIfExists();
        controlCenter && controlCenter->handleMenuButtonTap()) {
        logResult(kSinglePressUpOperation, "control center handled it");
        return;
    }
    if (KSShellServices::current().assistant().uiPluginManager()->handleButtonTapFromSource(kHomeButtonSource)) {
        logResult(kSinglePressUpOperation, "assistant handled it");
        return;
    }
    if (KSWorkspaceIsHomeScreenVisibleOnDisplayType(0)) {
        if (const auto icons = KSShellServices::current().hardware().homeScreenInteractionIfExists();
            icons && icons->dismissQuesaOrTodayViewAnimated(true)) {
            logResult(kSinglePressUpOperation, "dismissing quesa/todayView");
            return;
        }
    }
    if (const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager()) {
        const auto layoutController = sceneManager->layoutController();
        if (layoutController && layoutController->handleMenuButtonPress()) {
            logResult(kSinglePressUpOperation, "main display scene manager handled it");
            return;
        }
    }
    if (isUILocked()) {
        if (_dontUnlockOnButtonUp) {
            logResult(kSinglePressUpOperation, "ignored because we don't unlock on button up");
        } else if (const auto alert = KSAlert::fromWorkspace(KSWorkspaceActiveAlert());
                   alert && alert->handleMenuButtonTap()) {
            KSLogHome().info("%{public}@ result: Frontmost alert (%{public}@) handled it",
                             std::string(kSinglePressUpOperation), alert->description());
        } else if (const auto alertItems = KSShellServices::current().alerts().alertItemsControllerIfExists();
                   alertItems && alertItems->hasLockScreenModalAlert()) {
            // The modal alert on the lock screen keeps the press.
        } else {
            logResult(kSinglePressUpOperation, "attempting unlock with home button source");
            const auto backlight = KSShellServices::current().backlight().backlightController();
            _unlockWithHomeButton(!backlight->screenIsOn(), isScreenFading(*backlight));
        }
        _dontUnlockOnButtonUp = false;
        return;
    }
    if (_homeScreen->dismissAppSwitcherForHomeButtonPress()) {
        logResult(kSinglePressUpOperation, "KSUIController handled it");
        return;
    }
    if (_hardwareButtonService.consumeHomeButtonSinglePressUpWithPriority(kConsumerPriority)) {
        logResult(kSinglePressUpOperation, "button consumer app handled it");
        return;
    }
    if (_homeScreen->handleHomeButtonSinglePressUp()) {
        return;
    }
    logResult(kSinglePressUpOperation,
              "KSUIController is busy - queued the home button event for later processing");
    const std::weak_ptr<KSHomeHardwareButtonActions> weakSelf = sharedFromThis<KSHomeHardwareButtonActions>();
    const auto queue = WKWorkspaceEventQueue::sharedInstance();
    queue->cancelEventsWithName(kHandleMenuButtonEventName);
    queue->executeOrAppendEvent(SWEventQueueEvent::eventWithNameHandler(kHandleMenuButtonEventName, [weakSelf] {
        if (auto self = weakSelf.lock()) {
            self->performSinglePressUpActions();
        }
    }));
}

void KSHomeHardwareButtonActions::performLongPressActions() {
    KS_ASSERT_MAIN_THREAD();
    if (_isOnefoldActive) {
        logResult(kLongPressOperation, "onefold");
        return;
    }
    const auto& buttons = KSShellServices::current().hardware().hardwareButtonsHost();
    const auto& access = KSShellServices::current().workspace().deviceAccessHost();
    const auto lockOut = access ? access->lockOutController() : nullptr;
    if (buttons && buttons->isPowerDownAlertFrontmost() && !(lockOut && lockOut->isLockedOut())) {
        logResult(kLongPressOperation, "dismissing powerdown");
        buttons->dismissPowerDownAlertWithCompletionHandler([] {
            KSWorkspaceTerminateAllApps(WKSApplicationTerminationReason::System, true, "power down shortcut",
                                        nullptr);
        });
        return;
    }
    if (isUILocked()) {
        if (const auto controller = lockScreenViewController(); controller && controller->handleMenuButtonHeld()) {
            return;
        }
    }
    const auto plugins = KSShellServices::current().assistant().uiPluginManager();
    const auto corvid = KSShellServices::current().hardware().corvidScreenActivityIfExists();
    if (corvid && corvid->isCorvidActive() &&
        plugins->handleActivationEventEventSourceWithContext(KSUIPluginActivationEventCorvidHomeButton,
                                                             kHomeButtonSource, nullptr)) {
        logResult(kLongPressOperation, "assistant handled it for car activation");
    } else {
        if (plugins->handleActivationEventEventSourceWithContext(KSUIPluginActivationEventHomeButton,
                                                                 kHomeButtonSource, nullptr)) {
            logResult(kLongPressOperation, "assistant handled it for home button activation");
        } else if (KSShellServices::current().assistant().voiceControlController()->handleHomeButtonHeld()) {
            logResult(kLongPressOperation, "voice control handled it");
        } else {
            logResult(kLongPressOperation, "ignored because nothing handled it");
            return;
        }
        if (const auto commandTab = KSShellServices::current().assistant().commandTabControllerIfExists()) {
            commandTab->dismiss();
        }
    }
    count(kHoldsKey);
    _logMenuButtonHoldTime();
}

void KSHomeHardwareButtonActions::performDoublePressDownActions() {
    KS_ASSERT_MAIN_THREAD();
    if (!_performButtonPreflightActions(kDoublePressDownOperation) ||
        _swallowForOnefold(kDoublePressDownOperation,
                           &KSHardwareButtonService::consumeHomeButtonDoublePressDownWithPriority)) {
        return;
    }
    if (isUILocked()) {
        KSShellServices::current().lock().lockScreenManager()->noteMenuButtonDoublePress();
    }
    _cancelPreheatingOfPlugin();
    std::string reason;
    if (_shouldIgnorePressesDueToProxOrIdle(reason)) {
        logResult(kDoublePressDownOperation, "ignored because " + reason);
        return;
    }
    if (isBlocked()) {
        logResult(kDoublePressDownOperation, "blocked");
        return;
    }
    if (isInSetupMode()) {
        logResult(kDoublePressDownOperation, "in setup mode");
        return;
    }
    if (isUILocked()) {
        if (const auto lockScreen = lockScreenViewController(); lockScreen && lockScreen->handleMenuButtonDoubleTap()) {
            logResult(kDoublePressDownOperation, "lock-screen view controller handled it");
            count(kDoubleTapsKey);
            return;
        }
    } else {
        const auto alert = KSWorkspaceActiveAlert();
        const auto remoteAlert = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(alert);
        if (alert && !_homeScreen->isAppSwitcherShowing() &&
            !(remoteAlert && remoteAlert->dismissalAnimationStyle() == 2)) {
            logResult(kDoublePressDownOperation, "ignoring because we're mid-remote alert animation");
            count(kDoubleTapsKey);
            return;
        }
        if (_hardwareButtonService.consumeHomeButtonDoublePressDownWithPriority(kConsumerPriority)) {
            logResult(kDoublePressDownOperation, "button consumer app handled it");
            count(kDoubleTapsKey);
            return;
        }
        if (_homeScreen->handleHomeButtonDoublePressDown()) {
            count(kDoubleTapsKey);
            return;
        }
    }
    KSLogHome().info("Nothing handled the button tap, so pretending it was a single tap...");
    performSinglePressUpActions();
}

void KSHomeHardwareButtonActions::performTriplePressUpActions() {
    KS_ASSERT_MAIN_THREAD();
    if (!_performButtonPreflightActions(kTriplePressUpOperation)) {
        return;
    }
    _cancelPreheatingOfPlugin();
    std::string reason;
    if (_shouldIgnorePressesDueToProxOrIdle(reason)) {
        logResult(kTriplePressUpOperation, "ignored because " + reason);
        return;
    }
    if (_hardwareButtonService.consumeHomeButtonTriplePressUpWithPriority(
            _isOnefoldActive ? kOnefoldConsumerPriority : kConsumerPriority)) {
        logResult(kTriplePressUpOperation,
                  _isOnefoldActive ? "external consumer (at onefold priority)" : "external consumer");
        return;
    }
    logResult(kTriplePressUpOperation, "accessibility handled it");
    if (const auto settings = _accessibility.lock()) {
        settings->handleTripleClick();
    }
}

void KSHomeHardwareButtonActions::performDoubleTapUpActions() {
    KSLogHome().info("Performing double tap up actions");
    const auto reachability = KSShellServices::current().hardware().reachabilityManager();
    if (KSReachabilityManager::reachabilitySupported() && reachability->reachabilityEnabled()) {
        reachability->toggleReachability();
        KSLogHome().info("%{public}@ result: reachability handled it", std::string("performDoubleTapUpActions"));
        return;
    }
    KSLogHome().info("%{public}@ result: double-tap ignored because reachability is disabled",
                     std::string("performDoubleTapUpActions"));
}

void KSHomeHardwareButtonActions::performLongPressCancelledActions() {
    KSLogHome().info("Performing long press cancelled actions");
    _cancelPreheatingOfPlugin();
}

void KSHomeHardwareButtonActions::performFinalButtonUpActions() {
    KS_ASSERT_MAIN_THREAD();
    if (!_buttonDown) {
        return;
    }
    KSLogHome().info("Performing up actions");
    setButtonDown(false);
    _logMenuButtonHoldTime();
    _buttonUpActions->performQueuedButtonUpActions();
    _buttonUpPostActions->performQueuedButtonUpActions();
}

void KSHomeHardwareButtonActions::_logMenuButtonHoldTime() {
    if (_menuButtonHoldStartTime) {
        KSLogHome().info("First down to last up processed in %gs",
                         Clock::current().now().timeIntervalSinceDate(_menuButtonHoldStartAbsoluteTime));
        AnalyticsCounters::sharedInstance()->pushValueForDistributionKey(
            kHoldDurationKey, Clock::current().mediaTime() - *_menuButtonHoldStartTime);
    }
    _menuButtonHoldStartTime.reset();
}

/*
 * Runs the windows, scenes, focus and alerts of a car screen as it moves between locked out,
 * waiting for the connection and connected. _updateLockOutMode is the hub: notifications, settings
 * changes and _noteInitializationCompleted lead to it, and it either builds the home screen or
 * tears it down and gives the lock-out the focus. A new home screen stays hidden until
 * _noteConnectSetupCompleted reveals it. _screen doubles as the sign of validity: once
 * _tearDownAndInvalidate(true) clears it, state() is Invalid and later updates return early.
 */
#include "car/KSCorvidScreenController.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "assistant/KSAssistantController.h"
#include "assistant/KSAssistantWindow.h"
#include "base/KSShellServices.h"
#include "car/KSCarWindowLayoutStrategy.h"
#include "car/KSCorvidAlertWindow.h"
#include "car/KSCorvidAnimationWindow.h"
#include "car/KSCorvidFakeIconOperationController.h"
#include "car/KSCorvidIconController.h"
#include "car/KSCorvidIconWindow.h"
#include "car/KSCorvidLockOutViewController.h"
#include "car/KSCorvidLockOutWindow.h"
#include "car/KSCorvidNotificationViewController.h"
#include "car/KSCorvidNotificationWindow.h"
#include "car/KSCorvidNowPlayingController.h"
#include "car/KSCorvidNowPlayingWindow.h"
#include "car/KSCorvidScreenFocusController.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "car/KSCorvidStatusBarWindow.h"
#include "car/KSCorvidSystemGestureManager.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSUserAuthenticationController.h"
#include "scenes/KSAppView.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "settings/KSCarDisplaySettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "update/KSSetupManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "kestrineuiservices/KSUIAssistantPreferences.h"
#include "kestrineuiservices/KSUIPluginController.h"
#include "roadlink/RLPairedVehicleManager.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "toolkit/TKAlertController.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneLayer.h"
#include "welkin/WKSceneLayerManager.h"
#include "welkin/WKSceneClientProvider.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKWorkspaceLog.h"

#include <fmt/format.h>

#include <unistd.h>

namespace {

// Holds the car's alert hosting while the car screen waits for its connection.
constexpr const char* kLockOutAlertHostingRequester = "corvidLockOut";

// The car's own identifier for the element that stands for its own screen.
constexpr std::string_view kOEMScreenLayoutElementIdentifier = "com.orvane.Kestrine.roadlink.oem";
// These levels are reported in the layout elements and are not those of the windows. The
// lock-out's window sits at TKWindowLevelNormal - 2, yet its element is listed at + 7, above the
// status bar window's + 5 and the notification window's + 6.
constexpr std::int64_t kLockOutLayoutElementLevel = TKWindowLevelNormal + 7;
constexpr std::int64_t kOEMLayoutElementLevel = TKWindowLevelNormal + 8;
constexpr std::int64_t kLayoutRoleAlert = 3;

// The element comes back without having been activated; for the lock-out's element,
// _updateLockOutMode does that and _buildHomeScreen undoes it.
std::shared_ptr<WKDisplayLayoutElement> makeLayoutElement(std::string_view identifier, std::int64_t level,
                                                          const Rect& displayBounds) {
    auto element = std::make_shared<WKDisplayLayoutElement>(
        WKSDisplayType::Car, std::string(identifier),
        WKSDisplayLayoutElementClass::forClass<KSSDisplayLayoutElement>());
    element->updateWithBuilder([level, displayBounds](WKSDisplayLayoutElement& values) {
        values.setLevel(level);
        values.setLayoutRole(kLayoutRoleAlert);
        values.setFillsDisplayBounds(true);
        values.setReferenceFrame(displayBounds);
    });
    return element;
}

// Leaves visibility to the caller, which has to call setHidden(false) itself if the window should
// show at once.
template <class Window>
std::shared_ptr<Window> makeWindow(const std::shared_ptr<KSCorvidSessionConfiguration>& configuration,
                                   const std::shared_ptr<TKScreen>& screen, KSCarWindowLayout layout,
                                   TKWindowLevel level, std::string debugName) {
    auto window = Window::withScreenLayoutStrategyDebugName(
        screen, KSCarWindowLayoutStrategy::strategyWithConfigurationLayout(configuration, layout),
        std::move(debugName));
    window->setWindowLevel(level);
    return window;
}

// Takes the pointer by reference so that the member itself is cleared. The window is hidden first
// because another owner may keep it alive after this reference is gone. An empty pointer is
// accepted, so a teardown may run when nothing was built.
template <class Window> void hideAndDrop(std::shared_ptr<Window>& window) {
    if (window) {
        window->setHidden(true);
        window = nullptr;
    }
}

} // namespace

// Creation takes two steps because sharedFromThis works only once a shared_ptr owns the object,
// and the set-up registers the controller as delegate and observer. A controller made by its
// constructor alone has no windows and observes nothing.
std::shared_ptr<KSCorvidScreenController>
KSCorvidScreenController::withConfiguration(std::shared_ptr<KSCorvidSessionConfiguration> configuration) {
    auto controller = std::make_shared<KSCorvidScreenController>(std::move(configuration));
    controller->_initWithConfiguration();
    return controller;
}

KSCorvidScreenController::KSCorvidScreenController(
    std::shared_ptr<KSCorvidSessionConfiguration> configuration)
    : _configuration(std::move(configuration)),
      _dizDisplay(_configuration ? _configuration->display() : nullptr) {
    // The initializers run before this check, which is why _dizDisplay tests the configuration for
    // itself.
    KS_ASSERT(_configuration, "Invalid parameter not satisfying: configuration");
    _screen = _configuration->screen();
}

KSCorvidScreenController::~KSCorvidScreenController() {
    // Nothing may throw from here: a controller still connected is a fault of
    // its owner, reported in the log.
    if (_connected) {
        WKLogWorkspace().fault("%s but we still think we're connected!",
                               "-[KSCorvidScreenController dealloc]");
    }
    _delegate.reset();
    // A controller that was invalidated has no screen left, and its teardown is already done.
    if (_screen) {
        if (_observingNotifications) {
            NotificationCenter::defaultCenter()->removeObserver(this);
        }
        if (_settings) {
            _settings->removeKeyObserver(this);
        }
        // Calls the teardown directly and not invalidate(), whose _didChangeFromState needs a
        // shared owner that no longer exists here. Observers therefore hear nothing of this
        // teardown.
        _tearDownAndInvalidate(true);
    }
}

void KSCorvidScreenController::_initWithConfiguration() {
    const auto self = sharedFromThis<KSCorvidScreenController>();
    _makeFocusController();
    if (const auto prototypes = KSShellServices::current().settings().prototypeController()) {
        // The settings are kept even when prototyping is off, because _updateLockOutMode and
        // _setLockOutModeOnViewController read them. Only following their changes depends on
        // prototyping.
        _settings = prototypes->rootSettings()->carDisplaySettings();
        if (prototypes->isPrototypingEnabled()) {
            _settings->addKeyObserver(self);
        }
    }
    _externalDevice = _configuration->device();
    if (_externalDevice) {
        _externalDevice->setDelegate(self);
    }
    // Has to come after _externalDevice is set, as it reads the device's serial number. It fills
    // in the paired flag that _computedLockOutMode tests later.
    updateVehicleInfo();

    WKLogWorkspace().info("[KSCorvidScreenController] initWithConfiguration: corvidScreen: taking");
    const Rect displayBounds = _configuration->screenBounds();
    _oemScreenLayoutElement =
        makeLayoutElement(kOEMScreenLayoutElementIdentifier, kOEMLayoutElementLevel, displayBounds);
    if (_externalDevice) {
        _externalDevice->takeScreenForClientReason(kClientIdentifier, "initWithConfiguration");
    }
    _externalDeviceScreenAvailable = true;
    _lockOutLayoutElement = makeLayoutElement(WKSDisplayLayoutElementLockScreenIdentifier,
                                              kLockOutLayoutElementLevel, displayBounds);

    _lockOutViewController = std::make_shared<KSCorvidLockOutViewController>(_configuration);
    _lockOutViewController->setScreenController(self);
    // The lowest of the windows made here, one level below the launcher. It is shown from the
    // start and stays through lock-outs and home screens alike, so hiding the launcher and the
    // status bar is enough to uncover it.
    _lockOutWindow = makeWindow<KSCorvidLockOutWindow>(_configuration, _screen, KSCarWindowLayout::FullScreen,
                                                       TKWindowLevelNormal - 2, "CorvidLockOut");
    _lockOutWindow->setRootViewController(_lockOutViewController);
    _lockOutWindow->setHidden(false);

    _animationWindow =
        makeWindow<KSCorvidAnimationWindow>(_configuration, _screen, KSCarWindowLayout::FullScreen,
                                            TKWindowLevelNormal + 1, "CorvidAnimationWindow");
    _animationWindow->setHidden(false);

    // The notification center holds the closures below. A strong reference in them would keep the
    // controller alive, and its destructor, which removes them at the latest, would not run.
    const std::weak_ptr<KSCorvidScreenController> weakSelf = self;
    const auto update = [weakSelf](const Notification&) {
        if (const auto controller = weakSelf.lock()) {
            controller->_updateLockOutMode();
        }
    };
    const auto center = NotificationCenter::defaultCenter();
    // The assistant's preferences, and its plug-in's own switch, decide
    // whether the car is locked out for want of the assistant.
    for (const std::string_view name :
         {KSFUserAuthenticationStateDidChangeNotification, KSFDeviceBlockStateDidChangeNotification,
          KSInGreetelModeDidChangeNotification, KSUIAssistantPreferences::kDidChangeNotification,
          KSUIPluginActivationSettingsDidChangeNotification}) {
        center->addObserver(self, std::string(name), nullptr, update);
    }
    // The car hands its screen to its own interface and back.
    for (const auto& [name, available] :
         {std::pair{RLCarDeviceScreenBecameAvailableNotification, true},
          std::pair{RLCarDeviceScreenBecameUnavailableNotification, false}}) {
        center->addObserver(self, std::string(name), nullptr,
                            [weakSelf, available](const Notification& notification) {
                                const auto controller = weakSelf.lock();
                                // The observer is registered for every sender, so notifications
                                // about a device other than this controller's own are dropped
                                // here.
                                if (!controller || !controller->_externalDevice ||
                                    notification.object().get() != controller->_externalDevice.get()) {
                                    return;
                                }
                                // The change is handled in a later turn of the main queue. The
                                // controller may be gone by then, so the weak reference is locked
                                // a second time.
                                DispatchQueue::main()->async([weakSelf, available] {
                                    if (const auto controller = weakSelf.lock()) {
                                        controller->_screenAvailabilityChanged(available);
                                    }
                                });
                            });
    }
    // Pairs "will appear" with "did disappear", so a sheet counts from just before it is seen
    // until it has gone.
    for (const auto& [name, appears] : {std::pair{TKAlertControllerWillAppearNotification, true},
                                        std::pair{TKAlertControllerDidDisappearNotification, false}}) {
        center->addObserver(self, std::string(name), nullptr, [weakSelf, appears](const Notification& notification) {
            if (const auto controller = weakSelf.lock()) {
                appears ? controller->_alertSheetWillAppear(notification)
                        : controller->_alertSheetDidDisappear(notification);
            }
        });
    }
    _focusMovementManager = std::make_shared<KSCorvidFocusMovementManager>();
    _observingNotifications = true;
}

// Also called by _tearDownAndInvalidate(false), because an invalidated focus controller is
// replaced and not used again. Without a display the identifier is empty.
void KSCorvidScreenController::_makeFocusController() {
    _focusController = std::make_shared<KSCorvidScreenFocusController>(
        _screen, _dizDisplay ? _dizDisplay->identifier() : std::string());
}

// Like _dropFocus, does nothing once invalidation has dropped the focus controller, so callers
// don't have to check.
void KSCorvidScreenController::_takeFocus(double priority, const std::string& reason,
                                          const std::shared_ptr<TKWindow>& window,
                                          const std::string& bundleIdentifier, pid_t pid) {
    if (_focusController) {
        _focusController->takeWithPriority(priority, reason, window, bundleIdentifier, pid);
    }
}

void KSCorvidScreenController::_dropFocus(const std::string& reason) {
    if (_focusController) {
        _focusController->dropReason(reason);
    }
}

void KSCorvidScreenController::_alertSheetWillAppear(const Notification& notification) {
    const auto sheet = std::dynamic_pointer_cast<TKAlertController>(notification.object());
    const auto window = sheet ? sheet->alertWindow() : nullptr;
    if (!sheet || !window) {
        WKLogWorkspace().fault("notification appears malformed : alertSheet=%@ window=%@", sheet, window);
        return;
    }
    // Sheets on other screens are announced here too; only those on this screen are tracked.
    if (window->screen() != _screen) {
        return;
    }
    // Erasing before inserting keeps a sheet in the list once even if it is announced twice, and
    // moves it to the front: with [B, A], a new announcement of A gives [A, B].
    std::erase(_alertSheets, sheet);
    _alertSheets.insert(_alertSheets.begin(), sheet);
    _alertSheetsToWindowMap[sheet] = window;
    _updateAlertSheetFocus();
}

void KSCorvidScreenController::_alertSheetDidDisappear(const Notification& notification) {
    const auto sheet = std::dynamic_pointer_cast<TKAlertController>(notification.object());
    if (!sheet) {
        WKLogWorkspace().fault("notification appears malformed : alertSheet=%@", sheet);
        return;
    }
    // The map holds only sheets of this screen, so a sheet that isn't in it belongs elsewhere or
    // has been handled already, and the focus stays as it is.
    if (!_alertSheetsToWindowMap.erase(sheet)) {
        return;
    }
    std::erase(_alertSheets, sheet);
    _updateAlertSheetFocus();
}

// The sheet that appeared last gets the focus, and the one before it gets it back. With [A, B],
// the departure of A hands the focus to B's window, and the departure of B then drops it. The list
// and the map must be changed together, because the front sheet's window is read from the map.
void KSCorvidScreenController::_updateAlertSheetFocus() {
    if (_alertSheets.empty()) {
        _dropFocus(kAlertSheetFocusReason);
        return;
    }
    _takeFocus(kAlertSheetFocusPriority, kAlertSheetFocusReason, _alertSheetsToWindowMap[_alertSheets.front()],
               kClientIdentifier, ::getpid());
}

std::shared_ptr<TKWindow> KSCorvidScreenController::focusWindow() const {
    return _focusController ? _focusController->focusWindow() : nullptr;
}

KSCorvidScreenControllerState KSCorvidScreenController::state() const {
    // The screen is tested first because _screenState isn't reset by an invalidation: a controller
    // that was connected would otherwise still report Active.
    if (!_screen) {
        return KSCorvidScreenControllerState::Invalid;
    }
    switch (_screenState) {
    case ScreenWaitingForConnect:
        return KSCorvidScreenControllerState::Connecting;
    case ScreenConnected:
        return KSCorvidScreenControllerState::Active;
    case ScreenLockedOut:
        return KSCorvidScreenControllerState::LockedOut;
    default:
        return KSCorvidScreenControllerState::Invalid;
    }
}

void KSCorvidScreenController::addObserver(
    const std::shared_ptr<KSCorvidScreenControllerObserver>& observer) {
    if (observer) {
        _observers.add(observer);
    }
}

void KSCorvidScreenController::removeObserver(const KSCorvidScreenControllerObserver* observer) {
    _observers.remove(observer);
}

void KSCorvidScreenController::invalidate() {
    // Read before the teardown, which clears _screen and so turns state() into Invalid. A second
    // call finds Invalid both before and after, and tells nobody.
    const auto previous = state();
    _tearDownAndInvalidate(true);
    if (state() != previous) {
        _didChangeFromState(previous);
    }
}

// Makes the first decision between lock-out and home screen. _updateLockOutMode asks the delegate
// whether to wait, and _buildHomeScreen tells it that the relock UI is wanted, so a delegate set
// after this call can miss both.
void KSCorvidScreenController::_noteInitializationCompleted() {
    _updateLockOutMode();
}

void KSCorvidScreenController::_noteConnectSetupCompleted() {
    KS_ASSERT(!_connected, fmt::format("{} but we already think we're connected!",
                                       "-[KSCorvidScreenController _noteConnectSetupCompleted]"));
    _connected = true;
    // While the screen is locked out there is no home screen to reveal, so only the connection is
    // recorded.
    if (_screenState != ScreenWaitingForConnect) {
        return;
    }
    const auto previous = state();
    _screenState = ScreenConnected;
    // From here the preparations made in _buildHomeScreen are undone one for one: the alert
    // hosting, the suspended banners and the hidden windows.
    if (const auto alertHosting = _alertManager ? _alertManager->contextHostManager() : nullptr) {
        alertHosting->disableHostingForRequester(kLockOutAlertHostingRequester);
    }
    if (_notificationController) {
        _notificationController->setSuspendedForReason(false, kLockOutSuspensionReason);
    }
    _hideWindowsForSetup(false);
    // The launcher claims the focus before the lock-out gives up its claim, so there is no moment
    // between the two without a claim.
    _takeFocus(kLauncherFocusPriority, kTopDisplayFocusReason, _iconWindow, kClientIdentifier, ::getpid());
    _dropFocus(kLockOutFocusReason);
    // _updateLockOutMode holds this back during the wait, so the lock-out's content changes only
    // now that the launcher has been shown above it.
    _setLockOutModeOnViewController();
    _didChangeFromState(previous);
}

// The scene manager is kept while either _connected or _screen is set, so whichever of
// disconnection and invalidation comes last has it destroyed.
void KSCorvidScreenController::noteDisconnectCompleted() {
    _connected = false;
    _tearDownSceneManagerIfAppropriate();
}

// The first reason that applies wins, so the order is a ranking. Pairing excuses a vehicle from
// the passcode check only: with the phone unauthenticated and thermally blocked, an unpaired
// vehicle gives PasscodeLocked and a paired one ThermalTrap. None needs every check to pass,
// including an assistant that is supported and enabled.
KSCorvidLockOutMode KSCorvidScreenController::_computedLockOutMode() const {
    const auto authentication = KSUserAuthenticationController::sharedInstance();
    const auto lockOut = KSDeviceLockOutController::sharedInstance();
    if (!authentication->isAuthenticated() && !_configuration->isPairedVehicle()) {
        return KSCorvidLockOutMode::PasscodeLocked;
    }
    if (lockOut->isThermallyBlocked()) {
        return KSCorvidLockOutMode::ThermalTrap;
    }
    if (lockOut->isBlocked()) {
        return KSCorvidLockOutMode::PasscodeBlocked;
    }
    if (KSShellServices::current().update().setupManager()->isInSetupMode()) {
        return KSCorvidLockOutMode::SetupShowing;
    }
    if (KSShellServices::current().assistant().assistantController()->supportedAndEnabled()) {
        return KSCorvidLockOutMode::None;
    }
    return KSCorvidLockOutMode::AssistantOff;
}

void KSCorvidScreenController::_updateLockOutMode() {
    if (!_screen) {
        return;
    }
    // The delegate can put the update off. Nothing is remembered or retried here: the mode is
    // worked out afresh at the next call.
    if (const auto delegate = _delegate.lock();
        delegate && delegate->corvidScreenControllerShouldDelayUpdateLockoutMode(*this)) {
        return;
    }
    const auto oldMode = _lockOutMode;
    const auto oldState = state();
    KSCorvidLockOutMode mode = _computedLockOutMode();
    // A setting from 1 to 6 replaces the computed mode; any other value, such as 0 or 7, leaves it
    // alone.
    if (_settings && _settings->lockOutMode() >= 1 && _settings->lockOutMode() <= 6) {
        mode = static_cast<KSCorvidLockOutMode>(_settings->lockOutMode());
    }
    // Several notifications can arrive for one change. Stopping here keeps them from building a
    // second home screen over the first.
    if (mode == oldMode) {
        return;
    }
    // Stored before the work below, so that a nested call that arrives at the same mode returns at
    // once.
    _lockOutMode = mode;
    if (mode == KSCorvidLockOutMode::None) {
        _buildHomeScreen();
    } else {
        // The lock-out's element is activated before the home screen is torn down and deactivated
        // last when one is built, so it stays active throughout either change.
        _lockOutLayoutElement->activate();
        _screenState = ScreenLockedOut;
        _tearDownAndInvalidate(false);
        // Has to follow the teardown, which replaces the focus controller; a claim made earlier
        // would be lost with the old one.
        _takeFocus(kLockOutFocusPriority, kLockOutFocusReason, _lockOutWindow, kClientIdentifier, ::getpid());
    }
    // The car's windows come or go in one frame.
    TKWindow::synchronizeDrawing();
    // A change from one lock-out mode to another, say from ThermalTrap to PasscodeBlocked, leaves
    // the state at LockedOut. Observers aren't told, but the view controller below still gets the
    // new mode.
    if (state() != oldState) {
        _didChangeFromState(oldState);
    }
    if (_screenState != ScreenWaitingForConnect) {
        _setLockOutModeOnViewController();
    }
}

// Builds the home screen and leaves it waiting for the connection. It overwrites the members
// without clearing them, so no home screen may exist yet; _updateLockOutMode sees to that by
// calling it only when the mode changes to None. From back to front, the levels relative to
// TKWindowLevelNormal are lock-out - 2, launcher - 1, now playing 0, animation + 1, assistant + 3,
// status bar + 5 and notifications + 6.
void KSCorvidScreenController::_buildHomeScreen() {
    const auto self = sharedFromThis<KSCorvidScreenController>();
    _nowPlayingScene = _newNowPlayingScene();
    _nowPlayingSceneHostManager = _nowPlayingScene ? _nowPlayingScene->hostManager() : nullptr;
    if (_nowPlayingScene) {
        // The scene starts in the background and leaves it when a layer is added. Observing before
        // the window is given the scene makes sure the first layer isn't missed.
        _nowPlayingScene->layerManager()->addObserver(std::static_pointer_cast<WKSceneLayerManagerObserver>(self));
    }
    _nowPlayingController = KSCorvidNowPlayingController::make();
    _nowPlayingWindow = KSCorvidNowPlayingWindow::withScreenLayoutStrategyDebugNameScene(
        _screen, KSCarWindowLayoutStrategy::strategyWithConfigurationLayout(_configuration, KSCarWindowLayout::NowPlaying),
        "CorvidNowPlaying", _nowPlayingScene);
    _nowPlayingWindow->setWindowLevel(TKWindowLevelNormal);
    _nowPlayingWindow->setRootViewController(_nowPlayingController);
    // Shown at once, but it takes touches only while now playing is in front:
    // until then the launcher below it gets them.
    _nowPlayingWindow->setUserInteractionEnabled(_showingNowPlaying);
    _nowPlayingWindow->setHidden(false);
    _nowPlayingWindow->setCorvidWindowDelegate(std::static_pointer_cast<KSCorvidWindowDelegate>(self));
    // The window draws into its scene: until now playing comes to the front,
    // this controller hosts the scene, so that it is seen nowhere.
    _toggleNowPlayingVisible(_showingNowPlaying);
    // Comes before the icon controller, which is handed the result below.
    _createFakeIconOperationController();
    _iconWindow = makeWindow<KSCorvidIconWindow>(_configuration, _screen, KSCarWindowLayout::Content,
                                                 TKWindowLevelNormal - 1, "CorvidIcons");
    _iconController = KSCorvidIconController::make(_configuration, self);
    _iconController->setFakeIconOperationController(_fakeIconOperationController);
    _iconWindow->setRootViewController(_iconController);
    // The launcher and the status bar are unhidden here but hidden again by
    // _hideWindowsForSetup(true) further down, before _updateLockOutMode synchronizes the drawing.
    _iconWindow->setHidden(false);
    _statusBarWindow = KSCorvidStatusBarWindow::withScreenLayoutStrategyDebugNameConfiguration(
        _screen, KSCarWindowLayoutStrategy::strategyWithConfigurationLayout(_configuration, KSCarWindowLayout::FullScreen),
        "CorvidStatusBar", _configuration);
    _statusBarWindow->setWindowLevel(TKWindowLevelNormal + 5);
    _statusBarViewController = std::make_shared<KSCorvidStatusBarViewController>(_configuration, self);
    _statusBarViewController->setStatusBarStyleDelegate(self);
    _statusBarWindow->setRootViewController(_statusBarViewController);
    _statusBarWindow->setHidden(false);
    _notificationWindow =
        makeWindow<KSCorvidNotificationWindow>(_configuration, _screen, KSCarWindowLayout::FullScreen,
                                               TKWindowLevelNormal + 6, "CorvidNotifications");
    // On any other display _systemGestureManager stays null, and the notification controller is
    // made with that null.
    if (_dizDisplay && _dizDisplay->isCarDisplay()) {
        _systemGestureManager = std::make_shared<KSCorvidSystemGestureManager>(_dizDisplay);
    }
    // The window shows itself while a banner is up.
    const auto presenter = KSCorvidNotificationViewController::make(_configuration, _systemGestureManager);
    _notificationWindow->setFocusController(_focusController);
    _notificationWindow->setNotificationViewController(presenter);
    _notificationController = presenter;
    // Hidden until the assistant shows on the car.
    _veskaWindow = makeWindow<KSAssistantWindow>(_configuration, _screen, KSCarWindowLayout::Content,
                                                 TKWindowLevelNormal + 3, "CorvidVeska");
    _veskaWindow->setBackgroundColor(TKColor::clearColor());
    _alertManager = KSAlertManager::withScreenDelegate(_screen, self);
    _alertManager->addObserver(self);

    // Has to be set before the delegate is told below, because _noteConnectSetupCompleted reveals
    // the home screen only in this state.
    _screenState = ScreenWaitingForConnect;
    _hideWindowsForSetup(true);
    // Until the car has connected, the car's alerts are hosted by the lock-out
    // and shown in no view.
    if (const auto alertHosting = _alertManager->contextHostManager()) {
        alertHosting->enableHostingForRequesterPriority(kLockOutAlertHostingRequester, 0);
    }
    presenter->setSuspendedForReason(true, kLockOutSuspensionReason);
    if (const auto delegate = _delegate.lock()) {
        delegate->corvidScreenControllerWantsRelockUI(self);
    }
    _lockOutLayoutElement->deactivate();
}

// Takes the home screen down for a lock-out (false) or for good (true). A lock-out keeps the
// screen, the settings, the notification observers and the lock-out and animation windows, so that
// a home screen can be built again; an invalidation drops those too. Calling it again after an
// invalidation does nothing, as the screen is gone.
void KSCorvidScreenController::_tearDownAndInvalidate(bool invalidate) {
    if (!_screen) {
        return;
    }
    if (invalidate) {
        if (_observingNotifications) {
            NotificationCenter::defaultCenter()->removeObserver(this);
            _observingNotifications = false;
        }
        _alertSheets.clear();
        _alertSheetsToWindowMap.clear();
        if (_lockOutViewController) {
            // The link back is cut before the reference is dropped, since another owner may keep
            // the view controller alive.
            _lockOutViewController->setScreenController(nullptr);
            _lockOutViewController = nullptr;
        }
        hideAndDrop(_lockOutWindow);
        if (_lockOutLayoutElement) {
            _lockOutLayoutElement->deactivate();
            _lockOutLayoutElement = nullptr;
        }
        hideAndDrop(_animationWindow);
        if (_settings) {
            _settings->removeKeyObserver(this);
            _settings = nullptr;
        }
        // From here state() is Invalid and _updateLockOutMode returns at once, so a callback
        // during the rest of the teardown can't build a home screen. It also has to be cleared
        // before the last call below, which keeps the scene manager as long as a screen is set.
        _screen = nullptr;
        if (_externalDevice) {
            _externalDevice->setDelegate(nullptr);
        }
        if (_oemScreenLayoutElement) {
            _oemScreenLayoutElement->deactivate();
            _oemScreenLayoutElement = nullptr;
        }
        if (_focusController) {
            _focusController->invalidate();
            _focusController = nullptr;
        }
    } else {
        // The old claims name windows that are dropped below, so they go with their controller and
        // a fresh one starts without any.
        if (_focusController) {
            _focusController->invalidate();
        }
        _makeFocusController();
    }
    _actualTopDisplay = nullptr;
    // While the controller goes away its weak hold on the alert has lapsed already.
    const auto alert = std::dynamic_pointer_cast<KSAlert>(_effectiveTopDisplay);
    if (const auto self = weak_from_this().lock(); alert && self) {
        alert->removeObserver(std::dynamic_pointer_cast<KSAlertObserver>(self));
    }
    _effectiveTopDisplay = nullptr;
    // _buildHomeScreen reads this flag for the now playing window's touches and its scene's
    // hosting, so the next home screen starts with the launcher in front.
    _showingNowPlaying = false;
    _tearDownNowPlaying();
    if (_iconController) {
        _iconController->setFakeIconOperationController(nullptr);
        _iconController->invalidate();
        _iconController = nullptr;
    }
    hideAndDrop(_iconWindow);
    _fakeIconOperationController = nullptr;
    if (_statusBarViewController) {
        _statusBarViewController->setStatusBarStyleDelegate(nullptr);
        _statusBarViewController = nullptr;
    }
    hideAndDrop(_statusBarWindow);
    if (_notificationWindow) {
        _notificationWindow->setFocusController(nullptr);
    }
    hideAndDrop(_notificationWindow);
    _notificationController = nullptr;
    _systemGestureManager = nullptr;
    // The assistant is dismissed while its window still exists, with no animation factory and no
    // completion to wait for.
    dismissVeskaWithAnimationFactoryCompletion(0, nullptr, nullptr);
    hideAndDrop(_veskaWindow);
    // Dropping the reference gives the borrowed screen back. The log line comes first because it
    // reads the reason from the token.
    if (_veskaBorrowScreenToken) {
        WKLogWorkspace().info(
            "[KSCorvidScreenController] tearDownAndInvalidate: corvidScreen: borrow release: %p - %{public}@",
            _veskaBorrowScreenToken.get(), _veskaBorrowScreenToken->reason());
        _veskaBorrowScreenToken = nullptr;
    }
    if (_alertManager) {
        // The alerts are deactivated while this controller is still the manager's delegate and
        // observer, so it can still be called about them. The token of the screen borrowed for
        // alerts is let go only after that.
        _alertManager->deactivateAll();
        _alertManager->setDelegate(nullptr);
        _alertManager->removeObserver(this);
        _alertManager = nullptr;
    }
    if (_alertBorrowScreenToken) {
        WKLogWorkspace().info(
            "[KSCorvidScreenController] tearDownAndInvalidate: corvidScreen: borrow release: %p - %{public}@",
            _alertBorrowScreenToken.get(), _alertBorrowScreenToken->reason());
        _alertBorrowScreenToken = nullptr;
    }
    _tearDownSceneManagerIfAppropriate();
}

// Puts this object's address into the identifier, so two controllers alive at the same time get
// different scenes. The scene has no layers yet and therefore starts in the background; its frame
// is the one used for alerts, beside the status bar.
std::shared_ptr<WKScene> KSCorvidScreenController::_newNowPlayingScene() const {
    auto settings = std::make_shared<WKSMutableSceneSettings>();
    settings->setFrame(sceneFrameForAlerts(_screen));
    settings->setLevel(TKWindowLevelNormal);
    settings->setBackgrounded(true);
    settings->setInterfaceOrientation(TKInterfaceOrientation::Portrait);
    return WKSceneManager::sharedInstance()
        ->createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
            fmt::format("com.orvane.kestrine.car.nowPlaying-{}", static_cast<const void*>(this)), _dizDisplay,
            settings, nullptr,
            std::make_shared<WKSystemApplicationSceneClientProvider>(
                std::string(KSSDisplayLayoutElementNowPlayingIdentifier)),
            nullptr);
}

std::shared_ptr<WKScene>
KSCorvidScreenController::carSceneForApplication(const std::shared_ptr<KSApplication>& application) const {
    // The scene's identifier is derived from the application and the display together, so neither
    // may be missing.
    if (!application || !_dizDisplay) {
        return nullptr;
    }
    return WKSceneManager::sharedInstance()->sceneWithIdentifier(
        KSAppView::sceneIdentifierForApplicationOnDisplay(*application, _dizDisplay));
}

void KSCorvidScreenController::sceneLayerManagerDidAddLayer(const std::shared_ptr<WKSceneLayerManager>& manager,
                                                            const std::shared_ptr<WKSceneLayer>&) {
    _setNowPlayingSceneBackgroundedForLayerManager(manager, false);
}

void KSCorvidScreenController::sceneLayerManagerDidRemoveLayer(const std::shared_ptr<WKSceneLayerManager>& manager,
                                                               const std::shared_ptr<WKSceneLayer>&) {
    // The scene goes to the background only with its last layer: of two layers, removing the first
    // changes nothing and removing the second sends it back.
    if (manager && manager->layers().empty()) {
        _setNowPlayingSceneBackgroundedForLayerManager(manager, true);
    }
}

void KSCorvidScreenController::_setNowPlayingSceneBackgroundedForLayerManager(
    const std::shared_ptr<WKSceneLayerManager>& manager, bool backgrounded) {
    // Ignores a call about another scene's layers or one that comes after the teardown. It also
    // skips an update that would change nothing, as when a second layer is added to a scene
    // already in the foreground.
    if (!_nowPlayingScene || manager != _nowPlayingScene->layerManager() ||
        _nowPlayingScene->settings()->isBackgrounded() == backgrounded) {
        return;
    }
    _nowPlayingScene->updateSettingsWithBlock(
        [backgrounded](WKSMutableSceneSettings& settings) { settings.setBackgrounded(backgrounded); });
}

void KSCorvidScreenController::_tearDownNowPlaying() {
    _nowPlayingController = nullptr;
    if (_nowPlayingWindow) {
        _nowPlayingWindow->setHidden(true);
        _nowPlayingWindow->setCorvidWindowDelegate({});
        _nowPlayingWindow = nullptr;
    }
    if (_nowPlayingScene) {
        // The observer goes before the scene is destroyed, so that layers removed with it don't
        // call back into this controller.
        _nowPlayingScene->layerManager()->removeObserver(this);
        const auto manager = WKSceneManager::sharedInstanceIfExists();
        // The scene may have been destroyed by someone else already, so it is destroyed here only
        // if the scene manager still knows its identifier. Asking for an existing manager keeps a
        // teardown from creating one.
        if (manager && manager->sceneWithIdentifier(_nowPlayingScene->identifier())) {
            manager->destroySceneWithTransitionContext(_nowPlayingScene->identifier(), nullptr);
        }
        _nowPlayingScene = nullptr;
    }
    _nowPlayingSceneHostManager = nullptr;
}

void KSCorvidScreenController::_tearDownSceneManagerIfAppropriate() {
    // During a lock-out _screen is still set, so the display's scenes survive it.
    if (_connected || _screen || !_dizDisplay) {
        return;
    }
    // Never made again here: this also runs while the process tears down.
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    if (!coordinator) {
        return;
    }
    if (const auto manager = coordinator->sceneManagerForDisplay(_dizDisplay)) {
        WKLogWorkspace().info(
            "[KSCorvidScreenController] tearDownSceneManagerIfAppropriate: corvidScreen: destroying "
            "scene manager for display=%{public}@ -> %@",
            _dizDisplay, manager);
        manager->destroyAllScenes();
        // Removed once its scenes are gone, so a repeated call finds no manager and only logs.
        // That happens when noteDisconnectCompleted follows an invalidation made while not
        // connected.
        coordinator->removeManagerForDisplay(_dizDisplay);
    } else {
        WKLogWorkspace().info(
            "[KSCorvidScreenController] tearDownSceneManagerIfAppropriate: corvidScreen: scene "
            "manager already destroyed for display=%{public}@",
            _dizDisplay);
    }
}

// Covers or uncovers the launcher and the status bar only. The now playing window stays unhidden
// during the wait, and the hosting of its scene decides whether it is seen.
void KSCorvidScreenController::_hideWindowsForSetup(bool hidden) {
    if (_statusBarWindow) {
        _statusBarWindow->setHidden(hidden);
    }
    if (_iconWindow) {
        _iconWindow->setHidden(hidden);
    }
}

// Callers pass the state they read before the change, and observers can ask state() for the new
// one. It needs a shared owner, so it must not be reached from the destructor.
void KSCorvidScreenController::_didChangeFromState(KSCorvidScreenControllerState previousState) {
    _observers.notify(&KSCorvidScreenControllerObserver::corvidScreenControllerDidChangeStateFromState,
                      sharedFromThis<KSCorvidScreenController>(), previousState);
}

void KSCorvidScreenController::_setLockOutModeOnViewController() {
    // There is no view controller after an invalidation. Without settings the change is animated.
    if (_lockOutViewController) {
        _lockOutViewController->setLockOutModeAnimated(static_cast<std::int64_t>(_lockOutMode),
                                                       _settings ? _settings->animateLockOutModeChanges()
                                                                 : true);
    }
}

// Finds the vehicle whose certificate serial number equals the device's; the first match wins. A
// match marked Paired sets both flags, while one marked Unknown sets neither but still supplies
// its layout identifier. With no match all three are cleared, so details of an earlier vehicle
// don't linger. The lock-out mode isn't worked out again here: a changed paired flag counts from
// the next _updateLockOutMode.
void KSCorvidScreenController::updateVehicleInfo() {
    const std::string serialNumber =
        _externalDevice ? _externalDevice->accessoryCertificateSerialNumber() : "";
    std::optional<RLPairedVehicle> match;
    for (const auto& vehicle : RLPairedVehicleManager().allVehicles()) {
        if (vehicle.certificateSerialNumber == serialNumber) {
            match = vehicle;
            break;
        }
    }
    _configuration->setKnownVehicle(match && match->pairingStatus != RLPairedVehicle::Unknown);
    _configuration->setPairedVehicle(match && match->pairingStatus == RLPairedVehicle::Paired);
    _configuration->setLayoutId(match ? std::optional<std::string>(match->identifier.UUIDString())
                                      : std::nullopt);
}

Rect KSCorvidScreenController::sceneFrameForAlerts(const std::shared_ptr<TKScreen>& screen) const {
    // Beside the status bar: the screen's bounds less the status bar's strip.
    return KSCarWindowLayoutStrategy::statusBarEdgeInsetsForConfiguration(_configuration.get())
        .insetRect(screen ? screen->bounds() : Rect());
}

double KSCorvidScreenController::sceneLevelForAlerts() const {
    return KSCorvidAlertWindow::kWindowLevel;
}

// Reacts to every key alike, because _updateLockOutMode reads the forced mode itself and stops if
// the mode comes out the same.
void KSCorvidScreenController::settingsChangedValueForKey(const std::shared_ptr<TKSettings>&,
                                                          const std::string&) {
    _updateLockOutMode();
}

std::string KSCorvidScreenController::description() const {
    SWDescriptionBuilder builder = SWDescriptionBuilder::builderWithObject(this);
    builder.appendObjectWithName(_dizDisplay, "display");
    builder.appendIntegerWithName(static_cast<std::int64_t>(state()), "state");
    builder.appendIntegerWithName(static_cast<std::int64_t>(_lockOutMode), "lockOutMode");
    builder.appendBoolWithName(_connected, "connected");
    return builder.build();
}

std::shared_ptr<TKView> KSCorvidScreenController::nowPlayingSnapshot() const {
    // There is no host manager before a home screen is built or after one is torn down, and so no
    // snapshot either.
    if (!_nowPlayingSceneHostManager) {
        return nullptr;
    }
    return _nowPlayingSceneHostManager->snapshotViewWithContext(
        _nowPlayingSceneHostManager->snapshotContextForRequester("KSCorvidNowPlayingSnapshot"));
}

#include "alerts/KSAlertManager.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertImpersonation.h"
#include "alerts/KSAlertManagerDelegate.h"
#include "alerts/KSAlertManagerObserver.h"
#include "alerts/KSAlertView.h"
#include "alerts/KSAlertWallpaperTunnelManager.h"
#include "alerts/KSAlertWindow.h"
#include "alerts/KSAlertWindowViewController.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSDeactivationSettings.h"
#include "applications/KSStateSettings.h"
#include "base/KSShellServices.h"
#include "scenes/KSSceneManager.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineui/KSUINotificationNames.h"
#include "rearward/RWSTouchInjector.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneLayerManager.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSceneClientProvider.h"
#include "welkin/WKSceneHostManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <ranges>

namespace {

// Grows by one per manager, so that two managers of one screen get scenes of their own.
unsigned sceneCounter = 0;

std::vector<std::shared_ptr<KSAlert>> without(std::vector<std::shared_ptr<KSAlert>> alerts,
                                              const std::shared_ptr<KSAlert>& alert) {
    std::erase(alerts, alert);
    return alerts;
}

bool isPortraitOrLandscape(TKInterfaceOrientation orientation) {
    return orientation >= TKInterfaceOrientation::Portrait &&
           orientation <= TKInterfaceOrientation::LandscapeLeft;
}

// The orientation when the mask allows it, else the first the mask allows of
// portrait, landscape left, landscape right and upside down.
TKInterfaceOrientation orientationAllowedByMask(TKInterfaceOrientation orientation, TKInterfaceOrientationMask mask) {
    if (TKInterfaceOrientationMaskContainsInterfaceOrientation(mask, orientation)) {
        return orientation;
    }
    for (const TKInterfaceOrientation candidate :
         {TKInterfaceOrientation::Portrait, TKInterfaceOrientation::LandscapeLeft,
          TKInterfaceOrientation::LandscapeRight, TKInterfaceOrientation::PortraitUpsideDown}) {
        if (TKInterfaceOrientationMaskContainsInterfaceOrientation(mask, candidate)) {
            return candidate;
        }
    }
    return orientation;
}

} // namespace

KSAlertManager::KSAlertManager(std::shared_ptr<TKScreen> screen,
                               const std::shared_ptr<KSAlertManagerDelegate>& delegate)
    : _screen(std::move(screen)), _delegate(delegate) {
    KS_ASSERT(_screen != nullptr, "screen cannot be nil");
    KS_ASSERT(delegate != nullptr, "delegate cannot be nil");
}

KSAlertManager::~KSAlertManager() {
    if (_alertScene) {
        _alertScene->layerManager()->removeObserver(this);
        if (_alertScene->isValid()) {
            if (const auto scenes = WKSceneManager::sharedInstanceIfExists()) {
                scenes->destroySceneWithTransitionContext(_alertScene->identifier(), nullptr);
            }
        }
    }
    for (const auto& alert : _alerts) {
        alert->setAlertDelegate(nullptr);
    }
    for (const auto& window : {_alertWindow, _deferredAlertWindow}) {
        if (window) {
            window->setAlertWindowDelegate(nullptr);
        }
    }
}

void KSAlertManager::_finishInitialization() {
    if (_initialized) {
        return;
    }
    _initialized = true;
    KSAlertWallpaperTunnelManager::registerAlertManagerForScreen(_self(), _screen);
}

std::shared_ptr<WKSDisplay> KSAlertManager::_displayForScreen(const std::shared_ptr<TKScreen>& screen) {
    const auto displays = WKDisplayManager::sharedInstance();
    for (const auto& display : displays->displays()) {
        if (displays->screenForDisplay(display) == screen) {
            return display;
        }
    }
    return nullptr;
}

Rect KSAlertManager::_sceneFrame() const {
    const auto delegate = _delegate.lock();
    return delegate ? delegate->sceneFrameForAlerts(_screen) : _screen->bounds();
}

double KSAlertManager::_sceneLevel() const {
    const auto delegate = _delegate.lock();
    return delegate ? delegate->sceneLevelForAlerts() : KSAlertWindow::kWindowLevel;
}

std::shared_ptr<WKScene> KSAlertManager::alertScene() {
    if (_alertScene) {
        return _alertScene;
    }
    const auto display = _displayForScreen(_screen);
    const std::string identifier = fmt::format(
        "com.orvane.kestrine.alerts-{}{{{}, {}}}-{}", display ? display->identifier() : std::string(),
        _screen->bounds().size.width, _screen->bounds().size.height, sceneCounter++);
    auto settings = std::make_shared<WKSMutableSceneSettings>();
    settings->setFrame(_sceneFrame());
    settings->setLevel(_sceneLevel());
    settings->setBackgrounded(true);
    settings->setInterfaceOrientation(TKInterfaceOrientation::Portrait);
    settings->setDeviceOrientationEventsEnabled(true);
    _alertScene =
        WKSceneManager::sharedInstance()
            ->createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
                identifier, display, settings, nullptr,
                std::make_shared<WKSystemApplicationSceneClientProvider>(
                    std::string(KSSceneManager::kAlertSceneWorkspaceIdentifier)),
                nullptr);
    if (_alertScene) {
        _alertScene->layerManager()->addObserver(_self());
    }
    return _alertScene;
}

std::shared_ptr<WKSceneHostManager> KSAlertManager::contextHostManager() {
    const auto scene = alertScene();
    return scene ? scene->hostManager() : nullptr;
}

std::shared_ptr<KSAlert> KSAlertManager::activeAlert() const {
    return _alerts.empty() ? nullptr : _alerts.front();
}

bool KSAlertManager::hasStackedAlerts() const {
    return _alertWindow && _alertWindow->stackedDisplayCount() > 0;
}

std::vector<std::shared_ptr<KSAlert>>
KSAlertManager::stackedAlertsIncludingActiveAlert(bool includeActive) const {
    return _alertWindow ? _alertWindow->stackedAlertsIncludingActiveAlert(includeActive)
                        : std::vector<std::shared_ptr<KSAlert>>{};
}

std::shared_ptr<KSAlertManager> KSWorkspaceMainAlertManager() {
    return std::dynamic_pointer_cast<KSAlertManager>(KSWorkspaceMainFullScreenAlertManager());
}

std::shared_ptr<KSFullScreenAlert> KSAlertManager::activeFullScreenAlert() const { return activeAlert(); }

std::vector<std::shared_ptr<KSFullScreenAlert>> KSAlertManager::allFullScreenAlerts() const {
    return {_alerts.begin(), _alerts.end()};
}

std::optional<TKInterfaceOrientation> KSAlertManager::alertWindowInterfaceOrientation() const {
    if (!_alertWindow) {
        return std::nullopt;
    }
    return _alertWindow->interfaceOrientation();
}

bool KSAlertManager::containsAlert(const std::shared_ptr<KSFullScreenAlert>& alert) const {
    return alert && std::ranges::find(_alerts, alert) != _alerts.end();
}

std::optional<std::size_t> KSAlertManager::_indexOfAlert(const std::shared_ptr<KSAlert>& alert) const {
    const auto found = std::ranges::find(_alerts, alert);
    if (found == _alerts.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - _alerts.begin());
}

template <class Method, class... Arguments>
void KSAlertManager::_notify(Method method, const Arguments&... arguments) {
    const auto self = _self();
    _observers.notify(method, self, arguments...);
}

void KSAlertManager::addObserver(const std::shared_ptr<KSAlertManagerObserver>& observer) {
    if (observer) {
        _observers.add(observer);
    }
}

void KSAlertManager::removeObserver(const KSAlertManagerObserver* observer) {
    if (observer) {
        _observers.remove(observer);
    }
}

void KSAlertManager::activate(const std::shared_ptr<KSAlert>& alert) {
    KS_ASSERT(alert != nullptr, "No alert to activate");
    _finishInitialization();
    if (alert == activeAlert()) {
        KSLogCommon().error("ignoring attempt to reactivate the topAlert -> %@", alert);
        return;
    }
    if (const auto display = _displayForScreen(_screen)) {
        RWSHIDServicesCancelTouchesOnDisplay(display->identifier());
    }
    KSLogCommon().info("activating alert: %@", alert);

    const auto self = _self();
    alert->setAlertManager(self);
    const auto overAlerts = without(_alerts, alert);
    const auto previous = activeAlert();
    _notify(&KSAlertManagerObserver::alertManagerWillActivateAlertOverAlerts, alert, overAlerts);

    if (previous) {
        if (previous->flagForDeactivationSetting(kKSDeactivationSettingAlertEventOnly) ==
            SWSettingFlagNotSet) {
            previous->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertEventOnly);
        }
        _notify(&KSAlertManagerObserver::alertManagerWillDeactivateAlertTop, previous, true);
        _deactivate(previous);
        _notify(&KSAlertManagerObserver::alertManagerDidDeactivateAlertTop, previous, true);
        previous->clearDeactivationSettings();
    }

    KS_ASSERT(!alert->alertDelegate() || alert->alertDelegate().get() == static_cast<KSAlertDelegate*>(this),
              "you can't switch the alertManager that an alert is tied to");
    alert->setAlertDelegate(self);
    _activate(alert);
    _notify(&KSAlertManagerObserver::alertManagerDidActivateAlertOverAlerts, alert, overAlerts);
    alert->clearActivationSettings();
}

void KSAlertManager::_activate(const std::shared_ptr<KSAlert>& alert) {
    std::erase(_alerts, alert);
    _alerts.insert(_alerts.begin(), alert);
    _noteWillDisplayAlert(alert);
    _alertWindow->displayAlert(alert);
    _updateSceneClientSettings();
    alert->activate();
    NotificationCenter::defaultCenter()->post(
        std::string(KSDisplayDidLaunchNotification), _self(),
        Value(Value::Dictionary{{std::string(kKSNotificationKeyDisplayIdentifier), Value("")},
                                {std::string(kKSNotificationKeyDisplaySuspended), Value(false)}}));
    const auto below = _alerts.size() > 1 ? _alerts[1] : nullptr;
    _notify(&KSAlertManagerObserver::alertManagerDidChangeTopAlertFromAlertToAlert, below, alert);
    alert->setFlagForStateSetting(SWSettingFlagYes, kKSStateSettingFinishedLaunchingFrontmost);
}

void KSAlertManager::_noteWillDisplayAlert(const std::shared_ptr<KSAlert>& alert) {
    const auto shown = stackedAlertsIncludingActiveAlert(true);
    if (std::ranges::find(shown, alert) == shown.end()) {
        alert->displayWillAppear();
    }
    // The alert is about to be shown on this screen, with or without a view.
    alert->_setTargetScreen(_screen);
    TKInterfaceOrientation orientation = alert->preferredInterfaceOrientationForPresentation();
    if (orientation == TKInterfaceOrientation::Unknown) {
        orientation = defaultInterfaceOrientationForPresentationOfAlert(alert.get());
        if (!isPortraitOrLandscape(orientation)) {
            orientation = TKInterfaceOrientation::Portrait;
        }
    }
    TKInterfaceOrientationMask mask = alert->supportedInterfaceOrientations() & TKInterfaceOrientationMaskAll;
    if (!mask) {
        mask = defaultSupportedInterfaceOrientationsForAlert(alert.get());
    }
    _createAlertWindowIfNecessaryForAlert(alert);
    if (_alertWindow) {
        _alertWindow->noteInterfaceOrientationChangingToAnimatedWithActivatingAlert(
            orientationAllowedByMask(orientation, mask), false, alert);
    }
    if (alert->hasTranslucentBackground()) {
        _makeAlertWindowOpaque(false);
    }
}

void KSAlertManager::_createAlertWindowIfNecessaryForAlert(const std::shared_ptr<KSAlert>& alert) {
    if (_alertWindow) {
        return;
    }
    const auto scene = alertScene();
    KS_ASSERT(scene != nullptr,
              fmt::format("cannot activate alert without a scene -> {}", alert->description()));
    const auto self = _self();
    std::shared_ptr<KSAlertWindow> window;
    if (const auto delegate = _delegate.lock()) {
        window = delegate->alertManagerNewAlertWindowForScene(self, scene);
    }
    if (!window) {
        window = KSAlertWindow::withScreenRootViewControllerDebugNameScene(
            _screen, std::make_shared<KSAlertWindowViewController>(_screen), "FullscreenAlerts", scene);
    }
    _alertWindow = window;
    _alertWindow->setAlertWindowDelegate(self);
    _notify(&KSAlertManagerObserver::alertManagerDidCreateAlertWindow, _alertWindow);
}

bool KSAlertManager::deactivate(const std::shared_ptr<KSFullScreenAlert>& workspaceAlert) {
    const auto alert = KSAlert::fromWorkspace(workspaceAlert);
    KS_ASSERT(alert != nullptr, "No alert to deactivate");
    if (!containsAlert(alert)) {
        KSLogCommon().info("deactivate called on unknown alert: %@", alert);
        return false;
    }
    KSLogCommon().info("deactivating alert: %@", alert);
    const auto self = _self();
    alert->setFlagForDeactivationSetting(SWSettingFlagNo, kKSDeactivationSettingAlertEventOnly);
    const bool top = alert == activeAlert();
    _notify(&KSAlertManagerObserver::alertManagerWillDeactivateAlertTop, alert, top);
    _deactivate(alert);
    _notify(&KSAlertManagerObserver::alertManagerDidDeactivateAlertTop, alert, top);
    alert->clearDeactivationSettings();
    alert->setAlertManager(nullptr);
    return true;
}

void KSAlertManager::_deactivate(const std::shared_ptr<KSAlert>& alert) {
    const bool eventOnly = alert->boolForDeactivationSetting(kKSDeactivationSettingAlertEventOnly);
    const bool top = alert == activeAlert();
    const auto index = _indexOfAlert(alert);

    if (!eventOnly) {
        std::erase(_alerts, alert);
        alert->displayWillDisappear();
        if (alert->_isLockAlert() && !top && !_alerts.empty() && !_deactivatingAllAlerts) {
            // The styles of the alerts above the lock screen were asked over it; they are asked again.
            for (const auto& remaining : _alerts) {
                if (remaining->wantsCustomBackgroundStyle()) {
                    remaining->setBackgroundStyleWithAnimationFactoryForce(remaining->customBackgroundStyle(),
                                                                           nullptr, true);
                }
            }
            alert->setFlagForDeactivationSetting(
                SWSettingFlagYes, kKSDeactivationSettingAlertDeactivatingLockScreenInBackground);
        }
    }
    if (top && !_deactivatingAllAlerts) {
        std::shared_ptr<KSAlert> newTop;
        if (eventOnly) {
            newTop = _alerts.size() > 1 ? _alerts[1] : nullptr;
        } else {
            newTop = activeAlert();
        }
        _notify(&KSAlertManagerObserver::alertManagerDidChangeTopAlertFromAlertToAlert, alert, newTop);
    }
    NotificationCenter::defaultCenter()->post(
        std::string(KSDisplayDidDeactivateNotification), alert,
        Value(Value::Dictionary{{std::string(kKSNotificationKeyDisplayIdentifier), Value("")}}));

    const auto display = alert->display();
    alert->deactivate();
    if (!eventOnly) {
        alert->setFlagForStateSetting(SWSettingFlagNotSet, kKSStateSettingFinishedLaunchingFrontmost);
    }
    if (!display || alert->_isLockAlert() || display->isReadyToBeRemovedFromView()) {
        _removeFromViewOldAlertIndex(alert, index);
    } else {
        _removalPendingAlerts.insert(alert);
        if (_alertWindow && _alertWindow->stackedDisplayCount() == 1) {
            // The window stays for the leaving view; the next activation gets a new one.
            if (_deferredAlertWindow) {
                _deferredAlertWindow->setAlertWindowDelegate(nullptr);
            }
            _deferredAlertWindow = std::move(_alertWindow);
        }
    }

    if (top && !_alerts.empty() && !eventOnly && !_deactivatingAllAlerts) {
        const auto next = _alerts.front();
        next->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromDeactivatingAlert);
        const auto overAlerts = without(_alerts, next);
        _notify(&KSAlertManagerObserver::alertManagerWillActivateAlertOverAlerts, next, overAlerts);
        _activate(next);
        _notify(&KSAlertManagerObserver::alertManagerDidActivateAlertOverAlerts, next, overAlerts);
        next->clearActivationSettings();
    }
    _updateSceneClientSettings();
    KSAlertRemoveFromImpersonatedAppIfNecessary(alert);
}

void KSAlertManager::_removeFromViewOldAlertIndex(const std::shared_ptr<KSAlert>& alert,
                                                  std::optional<std::size_t> index) {
    std::shared_ptr<KSAlertWindow> window;
    bool finished = false;
    bool tearDown = true;
    if (_deferredAlertWindow) {
        window = _deferredAlertWindow;
        _noteFinishedWithAlertAtIndex(alert, index);
        finished = true;
    } else {
        window = _alertWindow;
        finished = window && window->deactivateAlert(alert);
        if (finished) {
            _noteFinishedWithAlertAtIndex(alert, index);
        }
        tearDown = !(window && window->hasActiveAlertsOrDisplays());
    }
    if (!containsAlert(alert)) {
        alert->setAlertDelegate(nullptr);
        if (finished) {
            alert->clearDisplay();
        }
    }
    _notify(&KSAlertManagerObserver::alertManagerDidRemoveAlertFromWindow, alert, window);

    if (!tearDown) {
        _resetAlertWindowOpacity();
    } else if (window) {
        _notify(&KSAlertManagerObserver::alertManagerWillTearDownAlertWindow, window);
        window->setHidden(true);
        if (window == _deferredAlertWindow) {
            _deferredAlertWindow = nullptr;
        } else {
            _alertWindow = nullptr;
        }
        const std::weak_ptr<KSAlertManager> weakSelf = _self();
        DispatchQueue::main()->async([weakSelf, window] {
            if (const auto self = weakSelf.lock()) {
                self->_notify(&KSAlertManagerObserver::alertManagerDidTearDownAlertWindow, window);
            }
            window->setAlertWindowDelegate(nullptr);
        });
    }
    _removalPendingAlerts.erase(alert);
}

void KSAlertManager::_noteFinishedWithAlertAtIndex(const std::shared_ptr<KSAlert>& alert,
                                                   std::optional<std::size_t> /*index*/) {
    alert->displayDidDisappear();
}

void KSAlertManager::deactivateAll() {
    const auto alerts = _alerts;
    _deactivatingAllAlerts = true;
    for (const auto& alert : alerts) {
        deactivate(alert);
    }
    _deactivatingAllAlerts = false;
    if (!alerts.empty()) {
        _notify(&KSAlertManagerObserver::alertManagerDidChangeTopAlertFromAlertToAlert, alerts.front(),
                std::shared_ptr<KSAlert>());
    }
}

void KSAlertManager::setAlertsShouldDeactivateAfterLaunch() {
    for (const auto& alert : _alerts) {
        alert->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertAfterNextLaunch);
    }
}

void KSAlertManager::deactivateAlertsAfterLaunch() {
    const auto alerts = _alerts;
    for (const auto& alert : std::views::reverse(alerts)) {
        if (alert->boolForDeactivationSetting(kKSDeactivationSettingAlertAfterNextLaunch)) {
            alert->setFlagForDeactivationSetting(SWSettingFlagNo, kKSDeactivationSettingAlertAfterNextLaunch);
            deactivate(alert);
        }
    }
}

void KSAlertManager::applicationWillAnimateActivation() {
    _makeAlertWindowOpaque(false);
}

void KSAlertManager::applicationFinishedAnimatingBeneathAlert() {
    _resetAlertWindowOpacity();
}

void KSAlertManager::_makeAlertWindowOpaque(bool opaque) {
    if (_alertWindow) {
        _alertWindow->setBackgroundColor(opaque ? TKColor::blackColor() : nullptr);
    }
    if (const auto hostManager = contextHostManager()) {
        hostManager->setDefaultBackgroundColorWhileHosting(opaque ? TKColor::blackColor() : nullptr);
    }
}

void KSAlertManager::_resetAlertWindowOpacity() {
    if (const auto top = activeAlert()) {
        _makeAlertWindowOpaque(!top->hasTranslucentBackground());
    }
}

void KSAlertManager::alertRequestsBackgroundStyleChangeWithAnimationFactory(
    const std::shared_ptr<KSAlert>& alert, const std::shared_ptr<SWUIAnimationFactory>& factory) {
    if (alert == activeAlert() || alert->wantsCustomBackgroundStyleForAllWallpaperVariants()) {
        _notify(&KSAlertManagerObserver::alertManagerTopAlertRequestsWallpaperStyleChangeWithAnimationFactory,
                alert, factory);
    }
}

void KSAlertManager::alertDidChangeOrientationEventsEnabled(const std::shared_ptr<KSAlert>& alert) {
    if (alert == activeAlert()) {
        _notify(&KSAlertManagerObserver::alertManagerTopAlertDidChangeOrientationEventsEnabled, alert);
    }
}

void KSAlertManager::alertDidChangeOccluding(const std::shared_ptr<KSAlert>& /*alert*/) {
    // The scene host keeps no client-side occlusions of the shell's own scenes.
}

void KSAlertManager::alertWillDismiss(const std::shared_ptr<KSAlert>& alert) {
    _noteAlertWillDismiss(alert);
}

void KSAlertManager::alertIsReadyToBeDeactivated(const std::shared_ptr<KSAlert>& alert) {
    if (!containsAlert(alert)) {
        return;
    }
    if (const auto delegate = _delegate.lock()) {
        const auto answer = delegate->alertManagerShouldDeactivateDismissedAlert(_self(), alert);
        if (answer.has_value() && !*answer) {
            return;
        }
    }
    deactivate(alert);
}

void KSAlertManager::alertIsReadyToBeRemovedFromView(const std::shared_ptr<KSAlert>& alert) {
    _removeFromViewOldAlertIndex(alert, _indexOfAlert(alert));
}

void KSAlertManager::alertWantsToForceWallpaperTunnelUpdate(const std::shared_ptr<KSAlert>& /*alert*/) {
    const auto tunnels = KSShellServices::current().alerts().alertWallpaperTunnelManager();
    for (const auto& alert : allAlerts()) {
        if (alert->isWallpaperTunnelActive()) {
            tunnels->pushTunnelToWallpaperForAlert(alert);
        }
    }
}

bool KSAlertManager::defaultShouldAutorotateForAlert(const KSAlert* alert) const {
    const auto delegate = _delegate.lock();
    if (!_canAutorotate() || !delegate) {
        return false;
    }
    return delegate->alertManagerDefaultShouldAutorotateForAlert(*this, alert).value_or(false);
}

TKInterfaceOrientation
KSAlertManager::defaultInterfaceOrientationForPresentationOfAlert(const KSAlert* alert) const {
    const auto delegate = _delegate.lock();
    const auto answer =
        delegate ? delegate->alertManagerDefaultInterfaceOrientationForPresentationOfAlert(*this, alert)
                 : std::nullopt;
    return answer && isPortraitOrLandscape(*answer) ? *answer : TKInterfaceOrientation::Unknown;
}

TKInterfaceOrientationMask
KSAlertManager::defaultSupportedInterfaceOrientationsForAlert(const KSAlert* alert) const {
    const auto delegate = _delegate.lock();
    const auto answer =
        delegate ? delegate->alertManagerDefaultSupportedInterfaceOrientationsForAlert(*this, alert)
                 : std::nullopt;
    const TKInterfaceOrientationMask mask = answer.value_or(0) & TKInterfaceOrientationMaskAll;
    return mask ? mask : TKInterfaceOrientationMaskPortrait;
}

void KSAlertManager::alertDidChangeFaceContactExpectation(const std::shared_ptr<KSAlert>& alert,
                                                          bool /*expectsFaceContact*/) {
    if (alert == activeAlert()) {
        _updateSceneClientSettings();
    }
}

void KSAlertManager::_updateSceneClientSettings() {
    constexpr std::uint64_t kPlainProximityDetectionMode = 1;
    constexpr std::uint64_t kFaceContactProximityDetectionMode = 4;
    const auto scene = alertScene();
    if (!scene) {
        return;
    }
    const auto top = activeAlert();
    const std::uint64_t modes = top && top->expectsFaceContact() ? kFaceContactProximityDetectionMode
                                                                 : kPlainProximityDetectionMode;
    WKSceneManager::sharedInstance()->updateClientSettingsOfLocalScene(
        scene, [modes](WKSMutableSceneClientSettings& settings) { settings.setProximityDetectionModes(modes); });
}

bool KSAlertManager::defaultShouldAutorotateForAlertWindow(const KSAlertWindow&) const {
    return defaultShouldAutorotateForAlert(nullptr);
}

TKInterfaceOrientation
KSAlertManager::defaultInterfaceOrientationForPresentationOfAlertWindow(const KSAlertWindow&) const {
    return defaultInterfaceOrientationForPresentationOfAlert(nullptr);
}

TKInterfaceOrientationMask
KSAlertManager::defaultSupportedInterfaceOrientationsForAlertWindow(const KSAlertWindow&) const {
    return defaultSupportedInterfaceOrientationsForAlert(nullptr);
}

void KSAlertManager::sceneLayerManagerDidAddLayer(const std::shared_ptr<WKSceneLayerManager>& /*manager*/,
                                                  const std::shared_ptr<WKSceneLayer>& /*layer*/) {
    if (_alertScene && _alertScene->settings()->isBackgrounded()) {
        _alertScene->updateSettingsWithBlock(
            [](WKSMutableSceneSettings& settings) { settings.setBackgrounded(false); });
    }
}

void KSAlertManager::sceneLayerManagerDidRemoveLayer(const std::shared_ptr<WKSceneLayerManager>& manager,
                                                     const std::shared_ptr<WKSceneLayer>& /*layer*/) {
    if (_alertScene && manager->layers().empty() && !_alertScene->settings()->isBackgrounded() &&
        _alerts.empty()) {
        _alertScene->updateSettingsWithBlock(
            [](WKSMutableSceneSettings& settings) { settings.setBackgrounded(true); });
    }
}

SWDescriptionBuilder KSAlertManager::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendUnsignedIntegerWithName(_alerts.size(), "alertCount");
    return builder;
}

SWDescriptionBuilder
KSAlertManager::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock(
        {}, multilinePrefix, [&] { builder.appendArraySectionWithNameSkipIfEmpty(_alerts, "alerts", true); });
    return builder;
}

#include "alerts/KSUIAnimationRemoteAlertFades.h"

#include "alerts/KSMainAlertManager.h"
#include "alerts/KSRemoteAlertAdapter.h"
#include "applications/KSApplication.h"
#include "base/KSScreenScale.h"
#include "base/KSSecureWindow.h"
#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "scenes/KSWindowSelfHostWrapper.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "welkin/WKSceneHostManager.h"

namespace {

// The transition windows lie just above the lock screen's windows.
constexpr TKWindowLevel kLockScreenWindowLevel = 1050;
constexpr TKWindowLevel kTransitionWindowLevel = kLockScreenWindowLevel + 5;

std::shared_ptr<KSMainAlertManager> mainAlertManagerOf(const KSWorkspaceTransitionRequest& request) {
    auto manager = std::dynamic_pointer_cast<KSMainAlertManager>(request.alertManager());
    KS_ASSERT(manager != nullptr, "Invalid parameter not satisfying: alertManager is a KSMainAlertManager");
    return manager;
}

std::shared_ptr<KSRemoteAlertAdapter> remoteAlertToActivate(const KSWorkspaceTransitionRequest& request) {
    const auto entity = KSAlertAnimationWorkspaceAlertToActivate(request);
    KS_ASSERT(entity && entity->representsAlertOfClass<KSRemoteAlertAdapter>(),
              "Invalid parameter not satisfying: alertToActivate represents a KSRemoteAlertAdapter");
    return std::static_pointer_cast<KSRemoteAlertAdapter>(entity->alert());
}

std::shared_ptr<KSRemoteAlertAdapter> remoteAlertToDeactivate(const KSWorkspaceTransitionRequest& request) {
    const auto entity = KSAlertAnimationWorkspaceAlertToDeactivate(request);
    KS_ASSERT(entity && entity->representsAlertOfClass<KSRemoteAlertAdapter>(),
              "Invalid parameter not satisfying: alertToDeactivate represents a KSRemoteAlertAdapter");
    return std::static_pointer_cast<KSRemoteAlertAdapter>(entity->alert());
}

std::shared_ptr<WKSceneHostManager> alertSceneHostManager(const std::shared_ptr<KSAlertManager>& manager) {
    return manager ? manager->contextHostManager() : nullptr;
}

// The alert scene's content, hosted for `requester` (enabled and ordered front).
std::shared_ptr<TKView> hostAlertScene(const std::shared_ptr<KSAlertManager>& manager,
                                       const std::string& requester) {
    const auto hostManager = alertSceneHostManager(manager);
    return hostManager ? hostManager->hostViewForRequesterEnableAndOrderFront(requester, true) : nullptr;
}

void endAlertSceneHosting(const std::shared_ptr<KSAlertManager>& manager, const std::string& requester) {
    if (const auto hostManager = alertSceneHostManager(manager))
        hostManager->disableHostingForRequester(requester);
}

std::shared_ptr<TKView> hostViewOf(const std::shared_ptr<KSWindowSelfHostWrapper>& wrapper) {
    return wrapper ? wrapper->contextHostView() : nullptr;
}

void stopHosting(std::shared_ptr<KSWindowSelfHostWrapper>& wrapper) {
    if (wrapper) {
        wrapper->stopHosting();
        wrapper.reset();
    }
}

void removeView(std::shared_ptr<TKView>& view) {
    if (view) {
        view->removeFromSuperview();
        view.reset();
    }
}

std::shared_ptr<SWUIAnimationFactory> factoryForDuration(TimeInterval duration) {
    return duration > 0 ? SWUIAnimationFactory::factoryWithDuration(duration) : nullptr;
}

// One transition window per kind of fade, kept for the life of the process.
template <class Kind> struct TransitionWindowHolder final : Object {
    std::shared_ptr<KSSecureWindow> window;
};

template <class Kind> const std::shared_ptr<KSSecureWindow>& sharedTransitionWindow(const char* debugName) {
    const auto holder = SharedInstance<TransitionWindowHolder<Kind>>::get([debugName] {
        auto made = std::make_shared<TransitionWindowHolder<Kind>>();
        made->window = KSSecureWindow::withScreenDebugName(TKScreen::mainScreen(), debugName);
        made->window->setWindowLevel(kTransitionWindowLevel);
        return made;
    });
    return holder->window;
}

} // namespace

// --- What the fades share

KSUIAnimationRemoteAlertFade::KSUIAnimationRemoteAlertFade(std::shared_ptr<KSWorkspaceTransitionRequest> request,
                                                           bool alertActivates)
    : KSUIMainScreenAnimationController(std::move(request)),
      _alertManager(alertActivates ? mainAlertManagerOf(*transitionRequest())
                                   : std::dynamic_pointer_cast<KSMainAlertManager>(transitionRequest()->alertManager())),
      _alert(alertActivates ? remoteAlertToActivate(*transitionRequest()) : remoteAlertToDeactivate(*transitionRequest())) {}

TimeInterval KSUIAnimationRemoteAlertFade::animationDuration() const {
    return KSAlertAnimationDeviceDuration();
}

std::shared_ptr<const SWAnimationSettings> KSUIAnimationRemoteAlertFade::animationSettings() const {
    return SWAnimationSettings::settingsWithDuration(animationDuration());
}

std::shared_ptr<TKWindow> KSUIAnimationWindowedRemoteAlertFade::_getTransitionWindow() const {
    return _transitionWindow();
}

void KSUIAnimationWindowedRemoteAlertFade::_setHidden(bool hidden) {
    _transitionWindow()->setHidden(hidden);
    KSUIMainScreenAnimationController::_setHidden(hidden);
}

// --- Applications to a remote alert

TimeInterval KSUIAnimationFadeAppsToRemoteAlert::animationDuration() const {
    return _alert->disablesFadeInAnimation() ? 0 : KSAlertAnimationDeviceDuration();
}

const std::shared_ptr<KSSecureWindow>& KSUIAnimationFadeAppsToRemoteAlert::transitionWindow() {
    return sharedTransitionWindow<KSUIAnimationFadeAppsToRemoteAlert>(kWindowDebugName);
}

void KSUIAnimationFadeAppsToRemoteAlert::_prepareAnimation() {
    _appContextHostWrapper = KSAlertAnimationHostApplicationsInWindow(transitionWindow(), kHostRequester);
    _alertContextHostView = hostAlertScene(_alertManager, kHostRequester);
    const auto appHostView = hostViewOf(_appContextHostWrapper);
    if (const auto& container = containerView()) {
        if (appHostView)
            container->addSubview(appHostView);
        if (_alertContextHostView)
            container->addSubview(_alertContextHostView);
    }
    if (appHostView) {
        KSSetShouldRasterizeLayer(appHostView->layer(), true);
        appHostView->setAlpha(1);
    }
    if (_alertContextHostView)
        _alertContextHostView->setAlpha(0);
    if (!deactivatingApps().empty()) {
        _statusBarHiding.begin(_animationIdentifier());
        if (const auto application = KSWorkspaceFrontmostApplication()) {
            KSAlertAnimationConfigureFakeStatusBar(application->statusBar().effectiveStatusBarStyleRequest());
        }
    }
}

void KSUIAnimationFadeAppsToRemoteAlert::startAnimation() {
    const TimeInterval duration = animationDuration();
    const auto alert = _alert;
    const auto appHostView = hostViewOf(_appContextHostWrapper);
    const auto alertHostView = _alertContextHostView;
    std::weak_ptr<KSUIAnimationFadeAppsToRemoteAlert> weakSelf =
        sharedFromThis<KSUIAnimationFadeAppsToRemoteAlert>();
    KSAlertAnimationPlainFade(
        duration,
        [manager = _alertManager, alert, appHostView, alertHostView] {
            // With nothing to fade out, the wallpaper shows through as the alert comes.
            if (!appHostView && alert->wantsWallpaperTunnel())
                KSAlertAnimationSetWallpaperTunnel(alert, true);
            KSAlertAnimationSetHostedAccessoryViewsAlpha(manager, alert, 0, true);
            if (appHostView)
                appHostView->setAlpha(0);
            if (alertHostView)
                alertHostView->setAlpha(1);
        },
        [weakSelf, alert, appHostView] {
            if (appHostView && alert->wantsWallpaperTunnel())
                KSAlertAnimationSetWallpaperTunnel(alert, true);
            if (const auto self = weakSelf.lock())
                self->_animationFinished();
        });
    if (const std::int64_t style = _alert->requestedBackgroundStyle(); style != 0) {
        _alert->setBackgroundStyleWithAnimationFactory(style, factoryForDuration(duration));
    }
    if (!deactivatingApps().empty()) {
        KSAlertAnimationRestyleFakeStatusBarForStyle(KSAlertAnimationHomeScreenStatusBarStyle(), duration);
    }
    KSAlertAnimationHandOffAlertItems();
}

void KSUIAnimationFadeAppsToRemoteAlert::_animationFinished() {
    std::weak_ptr<KSUIAnimationFadeAppsToRemoteAlert> weakSelf =
        sharedFromThis<KSUIAnimationFadeAppsToRemoteAlert>();
    KSAlertAnimationDismissOverlays(KSAlertOverlayDismissalFor(*_alert), [weakSelf] {
        if (const auto self = weakSelf.lock())
            self->_noteAnimationDidFinish();
    });
}

void KSUIAnimationFadeAppsToRemoteAlert::_cleanupAnimation() {
    KSAlertAnimationRemoveFakeStatusBar();
    _statusBarHiding.end();
    stopHosting(_appContextHostWrapper);
    endAlertSceneHosting(_alertManager, kHostRequester);
    removeView(_alertContextHostView);
    KSUIMainScreenAnimationController::_cleanupAnimation();
}

// --- A remote alert to the applications

const std::shared_ptr<KSSecureWindow>& KSUIAnimationFadeRemoteAlertToApps::transitionWindow() {
    return sharedTransitionWindow<KSUIAnimationFadeRemoteAlertToApps>(kWindowDebugName);
}

void KSUIAnimationFadeRemoteAlertToApps::_prepareAnimation() {
    _alertContextHostView = hostAlertScene(_alertManager, kHostRequester);
    _appContextHostWrapper = KSAlertAnimationHostApplicationsInWindow(transitionWindow(), kAppHostRequester);
    const auto appHostView = hostViewOf(_appContextHostWrapper);
    if (const auto& container = containerView()) {
        if (appHostView)
            container->addSubview(appHostView);
        if (_alertContextHostView)
            container->addSubview(_alertContextHostView);
    }
    if (appHostView)
        appHostView->setAlpha(0);
    if (_alertContextHostView)
        _alertContextHostView->setAlpha(1);
    _statusBarHiding.begin(_animationIdentifier());
    KSAlertAnimationConfigureFakeStatusBarForStyle(KSAlertAnimationHomeScreenStatusBarStyle());
}

void KSUIAnimationFadeRemoteAlertToApps::startAnimation() {
    const auto appHostView = hostViewOf(_appContextHostWrapper);
    const auto alertHostView = _alertContextHostView;
    const auto fakeStatusBar = KSAlertAnimationFakeStatusBarView();
    std::weak_ptr<KSUIAnimationFadeRemoteAlertToApps> weakSelf =
        sharedFromThis<KSUIAnimationFadeRemoteAlertToApps>();
    KSAlertAnimationPlainFade(
        animationDuration(),
        [manager = _alertManager, alert = _alert, appHostView, alertHostView, fakeStatusBar] {
            KSAlertAnimationSetHostedAccessoryViewsAlpha(manager, alert, 1);
            if (appHostView)
                appHostView->setAlpha(1);
            if (alertHostView)
                alertHostView->setAlpha(0);
            if (fakeStatusBar)
                fakeStatusBar->setAlpha(0);
        },
        [weakSelf] {
            if (const auto self = weakSelf.lock())
                self->_noteAnimationDidFinish();
        });
}

void KSUIAnimationFadeRemoteAlertToApps::_cleanupAnimation() {
    _alert->removeBackgroundStyleWithAnimationFactory(nullptr);
    KSAlertAnimationRemoveFakeStatusBar();
    _statusBarHiding.end();
    endAlertSceneHosting(_alertManager, kHostRequester);
    stopHosting(_appContextHostWrapper);
    removeView(_alertContextHostView);
    KSUIMainScreenAnimationController::_cleanupAnimation();
}

// --- A remote alert to the home screen

void KSUIAnimationFadeRemoteAlertToHome::_prepareAnimation() {
    _statusBarHiding.begin(_animationIdentifier());
    KSAlertAnimationConfigureFakeStatusBarForStyle(KSAlertAnimationHomeScreenStatusBarStyle());
    _alert->noteShouldStopDisablingStatusBarOverrides();
    _targetStatusBarStyle = KSAlertAnimationHomeScreenStatusBarStyle();
    // Held only so that the applications' scene stays hosted meanwhile; never shown.
    _appHostWrapper = KSAlertAnimationHostApplications(kHostRequester);
    if (const auto hostView = hostViewOf(_appHostWrapper))
        hostView->setAlpha(0);
}

void KSUIAnimationFadeRemoteAlertToHome::startAnimation() {
    const TimeInterval duration = animationDuration();
    const auto alert = _alert;
    const auto alertView = _alert->viewIfLoaded();
    std::weak_ptr<KSUIAnimationFadeRemoteAlertToHome> weakSelf =
        sharedFromThis<KSUIAnimationFadeRemoteAlertToHome>();
    KSAlertAnimationStandardFade(
        duration, 0,
        [manager = _alertManager, alert, alertView] {
            KSAlertAnimationSetWallpaperTunnel(alert, false);
            KSAlertAnimationSetHostedAccessoryViewsAlpha(manager, alert, 1);
            if (alertView)
                alertView->setAlpha(0);
        },
        [weakSelf] {
            if (const auto self = weakSelf.lock())
                self->_noteAnimationDidFinish();
        });
    _alert->removeBackgroundStyleWithAnimationFactory(SWUIAnimationFactory::factoryWithDuration(duration));
    if (const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists())
        icons->updateNumberOfRowsWithDuration(duration);
    KSAlertAnimationRestyleFakeStatusBarForStyle(_targetStatusBarStyle, duration);
}

void KSUIAnimationFadeRemoteAlertToHome::_cleanupAnimation() {
    KSAlertAnimationRemoveFakeStatusBar();
    stopHosting(_appHostWrapper);
    _statusBarHiding.end();
    KSUIMainScreenAnimationController::_cleanupAnimation();
}

#include "alerts/KSUIAnimationZoomAppsAlert.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertView.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationStatusBar.h"
#include "scenes/KSLayoutRole.h"
#include "scenes/KSWindowSelfHostWrapper.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKView.h"

namespace {

const AffineTransform kZoomed = AffineTransform::makeScale(KSUIAnimationZoomDownAppsToAlert::kZoomedScale,
                                                           KSUIAnimationZoomDownAppsToAlert::kZoomedScale);

// The hosted applications' view, placed in the container as the zoom begins.
std::shared_ptr<KSWindowSelfHostWrapper> hostApplicationsInContainer(const std::shared_ptr<TKView>& container,
                                                                     const char* requester,
                                                                     const AffineTransform& transform, double alpha) {
    auto wrapper = KSAlertAnimationHostApplications(requester);
    const auto hostView = wrapper ? wrapper->contextHostView() : nullptr;
    if (hostView) {
        if (container) container->addSubview(hostView);
        hostView->setTransform(transform);
        hostView->setAlpha(alpha);
    }
    return wrapper;
}

// The primary application of the request, before the transition or after it.
std::shared_ptr<KSWorkspaceApplication> primaryApplication(const KSWorkspaceTransitionRequest& request, bool previous) {
    const auto& context = request.applicationContext();
    if (!context) return nullptr;
    return previous ? context->previousApplicationForLayoutRole(KSLayoutRole::Primary)
                    : context->applicationForLayoutRole(KSLayoutRole::Primary);
}

std::shared_ptr<const TKStatusBarStyleRequest> statusBarStyleRequestOf(const std::shared_ptr<KSWorkspaceApplication>& entity) {
    const auto& application = entity ? entity->application() : nullptr;
    return application ? application->statusBar().effectiveStatusBarStyleRequest() : nullptr;
}

void stopHosting(std::shared_ptr<KSWindowSelfHostWrapper>& wrapper) {
    if (wrapper) {
        wrapper->stopHosting();
        wrapper.reset();
    }
}

} // namespace

KSUIAnimationZoomDownAppsToAlert::KSUIAnimationZoomDownAppsToAlert(std::shared_ptr<KSWorkspaceTransitionRequest> request)
    : KSUIMainScreenAnimationController(std::move(request)),
      _primaryApp(primaryApplication(*transitionRequest(), true)) {}

TimeInterval KSUIAnimationZoomDownAppsToAlert::animationDuration() const { return KSAlertAnimationDeviceDuration(); }

std::shared_ptr<const SWAnimationSettings> KSUIAnimationZoomDownAppsToAlert::animationSettings() const {
    return SWAnimationSettings::settingsWithDuration(animationDuration());
}

void KSUIAnimationZoomDownAppsToAlert::_prepareAnimation() {
    _appContextHostWrapper =
        hostApplicationsInContainer(containerView(), kHostRequester, AffineTransform::identity(), 1);
    if (!deactivatingApps().empty()) {
        _statusBarHiding.begin(_animationIdentifier());
        KSAlertAnimationConfigureFakeStatusBar(statusBarStyleRequestOf(_primaryApp));
    }
}

void KSUIAnimationZoomDownAppsToAlert::startAnimation() {
    const auto hostView = _appContextHostWrapper ? _appContextHostWrapper->contextHostView() : nullptr;
    std::weak_ptr<KSUIAnimationZoomDownAppsToAlert> weakSelf = sharedFromThis<KSUIAnimationZoomDownAppsToAlert>();
    KSAlertAnimationStandardFade(
        animationDuration(), 0,
        [hostView] {
            if (!hostView) return;
            hostView->setTransform(kZoomed);
            hostView->setAlpha(0);
        },
        [weakSelf] {
            if (const auto self = weakSelf.lock()) self->_animationFinished();
        });
    KSAlertAnimationRestyleFakeStatusBarForStyle(KSAlertAnimationHomeScreenStatusBarStyle(), animationDuration());
    KSAlertAnimationHandOffAlertItems();
}

void KSUIAnimationZoomDownAppsToAlert::_animationFinished() {
    KSAlertAnimationDismissOverlays(KSAlertOverlayDismissal::All, [this] { _noteAnimationDidFinish(); });
}

void KSUIAnimationZoomDownAppsToAlert::_cleanupAnimation() {
    KSAlertAnimationRemoveFakeStatusBar();
    _statusBarHiding.end();
    stopHosting(_appContextHostWrapper);
    KSUIMainScreenAnimationController::_cleanupAnimation();
}

KSUIAnimationZoomUpAppsFromAlert::KSUIAnimationZoomUpAppsFromAlert(std::shared_ptr<KSWorkspaceTransitionRequest> request)
    : KSUIMainScreenAnimationController(std::move(request)),
      _alert(KSAlertAnimationAlertToDeactivate(*transitionRequest())),
      _primaryApp(primaryApplication(*transitionRequest(), false)) {}

std::shared_ptr<const SWAnimationSettings> KSUIAnimationZoomUpAppsFromAlert::animationSettings() const {
    return SWAnimationSettings::settingsWithDurationDelay(animationDuration(), animationDelay());
}

void KSUIAnimationZoomUpAppsFromAlert::_prepareAnimation() {
    _appContextHostWrapper = hostApplicationsInContainer(containerView(), kHostRequester, kZoomed, 0);
    if (!deactivatingApps().empty()) {
        _statusBarHiding.begin(_animationIdentifier());
        KSAlertAnimationConfigureFakeStatusBarForStyle(KSAlertAnimationHomeScreenStatusBarStyle());
    }
}

void KSUIAnimationZoomUpAppsFromAlert::startAnimation() {
    if (const auto display = _alert ? _alert->display() : nullptr) {
        display->dismiss();
    }
    const auto hostView = _appContextHostWrapper ? _appContextHostWrapper->contextHostView() : nullptr;
    std::weak_ptr<KSUIAnimationZoomUpAppsFromAlert> weakSelf = sharedFromThis<KSUIAnimationZoomUpAppsFromAlert>();
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        SWUIAnimationFactory::factoryWithSettings(animationSettings()),
        [hostView] {
            if (!hostView) return;
            hostView->setTransform(AffineTransform::identity());
            hostView->setAlpha(1);
        },
        [weakSelf](bool) {
            if (const auto self = weakSelf.lock()) self->_noteAnimationDidFinish();
        });
    KSAlertAnimationRestyleFakeStatusBar(statusBarStyleRequestOf(_primaryApp), animationDuration());
}

void KSUIAnimationZoomUpAppsFromAlert::_cleanupAnimation() {
    KSAlertAnimationRemoveFakeStatusBar();
    _statusBarHiding.end();
    stopHosting(_appContextHostWrapper);
    KSUIMainScreenAnimationController::_cleanupAnimation();
}

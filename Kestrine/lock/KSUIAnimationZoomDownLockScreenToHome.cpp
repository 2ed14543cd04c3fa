#include "lock/KSUIAnimationZoomDownLockScreenToHome.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSAlertTransitionAnimationSupport.h"
#include "alerts/KSAlertWindow.h"
#include "base/KSShellServices.h"
#include "base/KSWindow.h"
#include "homescreen/KSCenterAppIconZoomAnimator.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconFadeAnimator.h"
#include "homescreen/KSUIController.h"
#include "lock/KSLockToAppStatusBarAnimator.h"
#include "scenes/KSWindowSelfHostWrapper.h"
#include "settings/KSAnimationSettings.h"
#include "settings/KSCenterAppSuspendSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReducedMotionFadeSettings.h"
#include "settings/KSRootAnimationSettings.h"
#include "settings/KSRootSettings.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/InterfaceOrientation.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

std::shared_ptr<KSAlert> alertToDeactivate(const KSWorkspaceTransitionRequest& request) {
    auto alert = KSAlertAnimationAlertToDeactivate(request);
    KS_PARAMETER_ASSERT(alert != nullptr);
    return alert;
}

void removeAnimationsOfLayerTree(TKLayer& layer) {
    layer.removeAllAnimations();
    for (const auto& sublayer : layer.sublayers()) {
        removeAnimationsOfLayerTree(*sublayer);
    }
}

std::shared_ptr<KSRootAnimationSettings> rootAnimationSettings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->rootAnimationSettings();
}

} // namespace

KSUIAnimationZoomDownFromLockToHome::KSUIAnimationZoomDownFromLockToHome(
    std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest)
    : KSUIAnimationZoomApp(std::move(transitionRequest), ZoomDirection::Down, false),
      _dismissingAlert(alertToDeactivate(*this->transitionRequest())) {}

std::shared_ptr<const SWAnimationSettings> KSUIAnimationZoomDownFromLockToHome::animationSettings() const {
    const auto& settings = _iconAnimator ? _iconAnimator->settings() : nullptr;
    const auto& central = settings ? settings->centralAnimationSettings() : nullptr;
    return central ? central->SWAnimationSettings() : KSUIAnimationZoomApp::animationSettings();
}

bool KSUIAnimationZoomDownFromLockToHome::_shouldDismissBanner() const {
    return !_isShowingModalBanner();
}

std::shared_ptr<KSIconAnimator> KSUIAnimationZoomDownFromLockToHome::_makeIconAnimator() const {
    const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists();
    const auto folderController = icons ? icons->currentFolderController() : nullptr;
    if (!folderController || !_viewToAnimate) {
        return nullptr;
    }
    const auto root = rootAnimationSettings();
    if (TKAccessibilitySettings::sharedInstance()->isReduceMotionEnabled()) {
        auto fade = std::make_shared<KSIconFadeAnimator>(folderController, _viewToAnimate);
        fade->setSettings(root->reducedMotionSettings());
        return fade;
    }
    auto zoom = std::make_shared<KSCenterAppIconZoomAnimator>(folderController, _viewToAnimate);
    std::shared_ptr<KSCenterAppSuspendSettings> settings = root->centerSuspendSettings();
    if (_zoomsBelowIcons()) {
        settings = std::static_pointer_cast<KSCenterAppSuspendSettings>(settings->copy());
        settings->appViewBelowIcons = true;
        settings->useTwoPhases = false;
    }
    zoom->setSettings(std::move(settings));
    zoom->setDistantScale(kDistantScale);
    return zoom;
}

void KSUIAnimationZoomDownFromLockToHome::_prepareAnimation() {
    // The zoom's own preparation is for an application's picture; this one
    // shows the lock screen's window.
    KSUIMainScreenAnimationController::_prepareAnimation();
    const auto& manager = transitionRequest()->alertManager();
    const std::shared_ptr<KSWindow> alertWindow = manager ? manager->alertWindow() : nullptr;
    const auto transitionWindow = std::dynamic_pointer_cast<KSWindow>(_getTransitionWindow());
    if (alertWindow && transitionWindow) {
        _alertWindowHostWrapper =
            ks_hostWrapperForUseInWindowHostRequester(alertWindow, transitionWindow, kHostRequester);
    }
    if (_alertWindowHostWrapper) {
        _viewToAnimate = _alertWindowHostWrapper->contextHostView();
        _viewToAnimate->setAlpha(1);
    }
    if (const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists()) {
        ui->restoreContentUpdatingStatusBar(false);
    }
    _statusBarAnimator = std::make_shared<KSLockToAppStatusBarAnimator>();

    // A lock screen that stands in another orientation than the home screen
    // is turned upright for it.
    const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists();
    const auto homeView = icons ? icons->contentView() : nullptr;
    const auto homeWindow = homeView ? homeView->window() : nullptr;
    const auto lockView = _dismissingAlert->viewIfLoaded();
    const auto lockWindow = lockView ? lockView->window() : nullptr;
    if (homeWindow && lockWindow &&
        homeWindow->interfaceOrientation() != lockWindow->interfaceOrientation()) {
        const double angle = TKInterfaceOrientationAngle(homeWindow->interfaceOrientation());
        lockView->setTransform(lockView->transform().concat(AffineTransform::makeRotation(angle).invert()));
    }

    _iconAnimator = _makeIconAnimator();
    if (_iconAnimator) {
        _iconAnimator->prepare();
        _iconAnimator->setFraction(1);
    }
}

void KSUIAnimationZoomDownFromLockToHome::startAnimation() {
    _statusBarAnimator->animateStatusBarFromLockToHome();
    if (!_iconAnimator) {
        _noteAnimationDidFinish();
        return;
    }
    const auto settings = animationSettings();
    const double delay = settings ? settings->delay() : 0;
    const std::weak_ptr<KSUIAnimationZoomDownFromLockToHome> weakSelf =
        sharedFromThis<KSUIAnimationZoomDownFromLockToHome>();
    _iconAnimator->animateToFraction(0, delay, [weakSelf](bool finished) {
        if (const auto self = weakSelf.lock())
            self->_noteZoomEnded(finished);
    });
    // The icons' heavier springs (the dock's mass 5) still settle after the
    // picture has landed; the unlock is over when the picture is.
    if (const auto landing = _pictureLandingDuration()) {
        DispatchQueue::main()->after(delay + *landing, [weakSelf] {
            if (const auto self = weakSelf.lock())
                self->_noteZoomEnded(true);
        });
    }
}

std::optional<double> KSUIAnimationZoomDownFromLockToHome::_pictureLandingDuration() const {
    const auto zoom = std::dynamic_pointer_cast<KSCenterAppIconZoomAnimator>(_iconAnimator);
    const auto settings = zoom ? zoom->appSettings() : nullptr;
    if (!settings) {
        return std::nullopt;
    }
    const double headStart = settings->appHeadStart() < 0 ? -settings->appHeadStart() : 0;
    const auto zoomSettings = settings->appZoomSettings()->SWAnimationSettings();
    const auto fadeSettings = settings->appFadeSettings()->SWAnimationSettings();
    return headStart + std::max(zoomSettings->delay() + zoomSettings->duration(),
                                fadeSettings->delay() + fadeSettings->duration());
}

void KSUIAnimationZoomDownFromLockToHome::_noteZoomEnded(bool finished) {
    if (animationState() != KSUIAnimationControllerState::Running) {
        return;
    }
    if (finished) {
        _noteAnimationDidFinish();
    } else {
        _noteAnimationDidFail();
    }
}

void KSUIAnimationZoomDownFromLockToHome::_cleanupAnimation() {
    if (_iconAnimator) {
        // What is left of the icons' and the dock's springs ends at rest.
        if (const auto reference = _iconAnimator->referenceView()) {
            removeAnimationsOfLayerTree(*reference->layer());
        }
        _iconAnimator->cleanup();
    }
    if (const auto wrapper = std::exchange(_alertWindowHostWrapper, nullptr)) {
        wrapper->stopHosting();
    }
    KSUIAnimationZoomApp::_cleanupAnimation();
}

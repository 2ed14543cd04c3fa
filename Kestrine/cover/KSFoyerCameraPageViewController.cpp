#include "cover/KSFoyerCameraPageViewController.h"

#include "base/KSShellServices.h"
#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerComponent.h"
#include "cover/KSFoyerPageViewBase.h"
#include "cover/KSFoyerViewControllerProtocol.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerEvent.h"

#include "applications/KSApplicationController.h"
#include "assistant/KSPolicyAggregator.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "telephony/KSConferenceManager.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSWorkspaceApplication.h"

#include "graphics/AffineTransform.h"
#include "graphics/TKColor.h"
#include "sillwork/SWChildViewControllers.h"
#include "sillwork/SWInterval.h"
#include "toolkit/TKWindow.h"

namespace {

// Fall back to a lesser display mode that has content; a system
// application may show its launch interface as static content.
constexpr std::uint64_t kCameraDisplayOptions = 0x10001;
// How far the page must have come in before the camera goes live.
constexpr double kLiveProgress = 0.2;
// Pushes the slideable content far out of sight sideways (to the left in a
// left-to-right layout).
constexpr double kSlideableContentAway = -303030;

} // namespace

bool KSFoyerCameraPageViewController::isLockScreenCameraSupported() {
    const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto policy = manager ? manager->policyAggregator() : nullptr;
    return policy && policy->allowsCapability(KSPolicyAggregatorCapability::LockScreenCameraSupported);
}

KSAppViewController::Actions KSFoyerCameraPageViewController::actionsToDeliver() const {
    return _appViewController ? _appViewController->actionsToDeliver() : KSAppViewController::Actions{};
}

void KSFoyerCameraPageViewController::setActionsToDeliver(KSAppViewController::Actions actions) {
    if (_appViewController) {
        _appViewController->setActionsToDeliver(std::move(actions));
    }
}

bool KSFoyerCameraPageViewController::canHostAnApp() const {
    return _appViewController && _appViewController->canHostAnApp();
}

bool KSFoyerCameraPageViewController::isHostingAnApp() const {
    return _appViewController && _appViewController->isHostingAnApp();
}

std::shared_ptr<KSApplication> KSFoyerCameraPageViewController::hostedApp() const {
    return _appViewController ? _appViewController->hostedApp() : nullptr;
}

void KSFoyerCameraPageViewController::hostedAppWillRotateToInterfaceOrientation(TKInterfaceOrientation orientation) {
    if (_appViewController) {
        _appViewController->hostedAppWillRotateToInterfaceOrientation(orientation);
    }
}

bool KSFoyerCameraPageViewController::wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>& event) const {
    return event && event->type() == KSFoyerEventType::HomeButton;
}

bool KSFoyerCameraPageViewController::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    if (KSFoyerPageViewController::handleEvent(event) && event->isConsumable()) {
        return event->isConsumable();
    }
    switch (event->type()) {
    case KSFoyerEventType::HomeButton:
        dismiss();
        return event->isConsumable();
    case KSFoyerEventType::IdleTimerWillRefresh:
        rebuildBehavior();
        return event->isConsumable();
    case KSFoyerEventType::WillDisappear:
        // A video call coming in takes the screen: leave the camera.
        if (KSShellServices::current().telephony().conferenceManager()->inVidlink()) {
            dismiss();
        }
        return false;
    default:
        return false;
    }
}

void KSFoyerCameraPageViewController::aggregateAppearance(KSFoyerAppearance& appearance) {
    KSFoyerPageViewController::aggregateAppearance(appearance);
    appearance.addComponent(KSFoyerComponent::pageContent()->flag(SWSettingFlagNo));
    appearance.addComponent(KSFoyerComponent::dateView()->hidden(true));
    appearance.addComponent(KSFoyerComponent::wallpaper()->hidden(false));
    appearance.addComponent(KSFoyerComponent::statusBar()->hidden(true)->flag(SWSettingFlagYes));
    const auto root = foyerViewController();
    const double away = root && root->isLayoutRightToLeft() ? -kSlideableContentAway : kSlideableContentAway;
    appearance.addComponent(KSFoyerComponent::slideableContent()->offset(Point{away, 0}));
    appearance.addComponent(KSFoyerComponent::tinting()->hidden(false));
    if (_appViewController) {
        appearance.unionAppearance(_appViewController.get());
    }
}

void KSFoyerCameraPageViewController::aggregateBehavior(KSFoyerBehavior& behavior) {
    KSFoyerPageViewController::aggregateBehavior(behavior);
    behavior.addRestrictedCapabilities(KSFoyerCapabilityTapmark);
    behavior.setScrollingStrategy(KSFoyerScrollingStrategy::Disabled);
    if (_appViewController) {
        behavior.unionBehavior(_appViewController.get());
    }
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    if (workspace && workspace->wantsIdleTimerDisabled()) {
        behavior.setIdleTimerDuration(KSFoyerIdleTimerDuration::NoTimeout);
        behavior.setIdleWarnMode(KSFoyerIdleWarnMode::Disabled);
        behavior.setIdleTimerMode(KSFoyerIdleTimerMode::Disabled);
    } else {
        behavior.setIdleTimerDuration(KSFoyerIdleTimerDuration::DeepInteraction);
        behavior.setIdleWarnMode(KSFoyerIdleWarnMode::Warn);
        behavior.setIdleTimerMode(KSFoyerIdleTimerMode::Automatic);
    }
}

bool KSFoyerCameraPageViewController::foyerHostedAppViewControllerShouldTransitionToMode(
    KSFoyerHostedAppViewController&, KSAppViewControllerMode mode) {
    return !(appearState() == TKViewControllerAppearState::Appearing && mode == KSAppViewControllerMode::Live);
}

void KSFoyerCameraPageViewController::updateTransitionToVisibleProgressMode(bool visible, double progress,
                                                                           std::int64_t mode) {
    KSFoyerPageViewController::updateTransitionToVisibleProgressMode(visible, progress, mode);
    _transitionAppViewWithProgress(visible ? progress : 1 - progress);
    if (visible && progress > kLiveProgress && _appViewController) {
        _appViewController->setMode(KSAppViewControllerMode::Live);
    }
}

void KSFoyerCameraPageViewController::didTransitionToVisible(bool visible) {
    KSFoyerPageViewController::didTransitionToVisible(visible);
    _transitionAppViewWithProgress(visible ? 1 : 0);
}

void KSFoyerCameraPageViewController::loadView() {
    KSFoyerPageViewController::loadView();
    const auto pageView = view();
    const Rect bounds = pageView->bounds();
    const TKViewAutoresizing flexible = TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight;
    _maskView = std::make_shared<TKView>(bounds);
    _maskView->setClipsToBounds(true);
    _maskView->setBackgroundColor(TKColor::blackColor());
    _maskView->setAutoresizingMask(flexible);
    pageView->addSubview(_maskView);
    if (isLockScreenCameraSupported()) {
        const auto camera = KSWorkspaceApplication::entityForApplication(
            KSShellServices::current().applications().applicationController()->cameraApplication());
        if (camera) {
            _appViewController = KSFoyerHostedAppViewController::withApplication(camera);
            _appViewController->setOptions(kCameraDisplayOptions);
            _appViewController->setDelegate(sharedFromThis<KSFoyerCameraPageViewController>());
            const auto mask = _maskView;
            const auto hosted = _appViewController;
            sw_addChildViewControllerAnimatedTransitionBlock(
                sharedFromThis<KSFoyerCameraPageViewController>(), hosted, false,
                [mask, hosted](const std::function<void()>& completion) {
                    mask->addSubview(hosted->view());
                    completion();
                });
        }
    }
    _tintView = std::make_shared<TKView>(bounds);
    _tintView->setBackgroundColor(TKColor::blackColor());
    _tintView->setAutoresizingMask(flexible);
    _maskView->addSubview(_tintView);
}

void KSFoyerCameraPageViewController::viewWillAppear(bool animated) {
    KSFoyerPageViewController::viewWillAppear(animated);
    if (_appViewController && _appViewController->mode() != KSAppViewControllerMode::Live) {
        _appViewController->setMode(KSAppViewControllerMode::Static);
    }
}

void KSFoyerCameraPageViewController::_transitionAppViewWithProgress(double progress) {
    const SWInterval unit{0, true, 1, true};
    if (_appViewController && _appViewController->isViewLoaded()) {
        const auto appView = _appViewController->view();
        if (const auto window = _maskView->window()) {
            const Rect windowBounds = window->bounds();
            const Point windowCenter{windowBounds.midX(), windowBounds.midY()};
            appView->setTransform(AffineTransform::identity());
            appView->setBounds(Rect{Point{0, 0}, windowBounds.size});
            appView->setCenter(_maskView->convertPointFromView(windowCenter, window));
        }
        const double scale = SWIntervalSubIntervalValueForValue(unit, SWInterval{0.13, true, 1, true},
                                                                SWInterval{0.96, true, 1, true}, progress);
        appView->setTransform(AffineTransform::makeScale(scale, scale));
    }
    _tintView->setAlpha(SWIntervalSubIntervalValueForValue(unit, SWInterval{0.06666, true, 0.6, true},
                                                          SWInterval{0.8, true, 0, true}, progress));
}

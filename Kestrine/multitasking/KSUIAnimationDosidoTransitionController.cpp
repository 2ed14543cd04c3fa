#include "multitasking/KSUIAnimationDosidoTransitionController.h"

#include "alerts/KSAlertItemsController.h"
#include "animations/KSUIControllerAnimations.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSStateSettings.h"
#include "backlight/KSOrientationLockManager.h"
#include "banners/KSBulletinWindow.h"
#include "banners/KSBulletinWindowController.h"
#include "base/KSDeviceClass.h"
#include "base/KSSecureWindow.h"
#include "base/KSShellServices.h"
#include "base/KSViewSnapshotting.h"
#include "base/KSWindowHost.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSUIController.h"
#include "multitasking/KSReducedMotionDosidoAnimator.h"
#include "multitasking/KSSlideOverDosidoAnimator.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationBannerDestination.h"
#include "scenes/KSAppView.h"
#include "scenes/KSLayoutElementViewController.h"
#include "scenes/KSLayoutRole.h"
#include "scenes/KSSceneLayoutAnimationWrapperView.h"
#include "scenes/KSSceneLayoutElementAnimationWrapperView.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSWindowSelfHostWrapper.h"
#include "settings/KSAnimationSettings.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReducedMotionFadeSettings.h"
#include "settings/KSRootAnimationSettings.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSActivationSource.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSPresentationHost.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "dispatch/DispatchGroup.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "rearward/RWSDisplayServices.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKScreen.h"

#include <algorithm>

namespace {

// Above the status bar of the applications' level.
constexpr unsigned kHideStatusBarLevel = 3;
constexpr auto kApplicationStylePriority = static_cast<std::int64_t>(KSWallpaperStylePriority::Application);
constexpr auto kApplicationAnimationStylePriority =
    static_cast<std::int64_t>(KSWallpaperStylePriority::ApplicationAnimation);
const KSLayoutRoleMask kPrimaryRoleMask = KSLayoutRoleMaskForRole(KSLayoutRole::Primary);

bool reduceMotionEnabled() {
    const auto accessibility = TKAccessibilitySettings::sharedInstance();
    return accessibility && accessibility->isReduceMotionEnabled();
}

// The window every swap plays in, made on first use.
struct TransitionWindow {
    std::shared_ptr<KSSecureWindow> window;
};

std::shared_ptr<KSSecureWindow> transitionWindow() {
    return SharedInstance<TransitionWindow>::get([] {
               auto holder = std::make_shared<TransitionWindow>();
               holder->window = KSSecureWindow::withScreenDebugName(TKScreen::mainScreen(), "DosiDoTransitionWindow");
               holder->window->setWindowLevel(TKWindowLevelNormal - 1);
               holder->window->setUserInteractionEnabled(false);
               return holder;
           })
        ->window;
}


// A main-workspace request that returns to the search through its breadcrumb.
bool isFromBreadcrumb(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    const auto main = std::dynamic_pointer_cast<KSMainWorkspaceTransitionRequest>(request);
    return main && main->source() == KSActivationSource::Breadcrumb;
}

void invalidateWrapperView(const std::shared_ptr<TKView>& view) {
    if (const auto layout = std::dynamic_pointer_cast<KSSceneLayoutAnimationWrapperView>(view)) {
        layout->invalidate();
    } else if (const auto element = std::dynamic_pointer_cast<KSSceneLayoutElementAnimationWrapperView>(view)) {
        element->invalidate();
    }
}

} // namespace

KSUIAnimationDosidoTransitionController::KSUIAnimationDosidoTransitionController(
    std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest)
    : KSUIMainScreenAnimationController(std::move(transitionRequest)) {
    captureFlagsForActivatingApp(activatingApp());
    _fromOrientation = orientationAtLaunch();
}

KSUIAnimationDosidoTransitionController::~KSUIAnimationDosidoTransitionController() {
    if (_hideStatusBarAssertion) {
        _hideStatusBarAssertion->invalidate();
    }
}

void KSUIAnimationDosidoTransitionController::captureFlagsForActivatingApp(
    const std::shared_ptr<KSWorkspaceApplication>& application) {
    _requiresHostView = application && application->boolForActivationSetting(kKSAppActivationSettingAnimateWithoutPNG);
}

TKInterfaceOrientation KSUIAnimationDosidoTransitionController::orientationAtLaunch() const {
    if (const auto leaving = deactivatingApp()) {
        const auto& record = leaving->application();
        const Value stored = record ? record->objectForStateSetting(kKSStateSettingStatusBarOrientation) : Value();
        return static_cast<TKInterfaceOrientation>(stored.integerValue());
    }
    const auto& host = KSShellServices::current().base().windowHost();
    return host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
}

std::shared_ptr<const SWAnimationSettings> KSUIAnimationDosidoTransitionController::animationSettings() const {
    const auto root = KSShellServices::current().settings().prototypeController()->rootSettings();
    if (reduceMotionEnabled()) {
        return root->rootAnimationSettings()->reducedMotionSettings()->centralAnimationSettings()->SWAnimationSettings();
    }
    return root->appSwitcherSettings()->dosidoAnimationSettings()->SWAnimationSettings();
}

bool KSUIAnimationDosidoTransitionController::isReasonableMomentToInterrupt() const {
    return _dosidoDidComplete && !_finishedActivating && !_requiresHostView;
}

void KSUIAnimationDosidoTransitionController::enableSteppingWithAnimationSettings(
    const std::shared_ptr<const SWAnimationSettings>& settings) {
    KSUIMainScreenAnimationController::enableSteppingWithAnimationSettings(settings ? settings : animationSettings());
}

std::shared_ptr<TKWindow> KSUIAnimationDosidoTransitionController::_getTransitionWindow() const {
    return transitionWindow();
}

void KSUIAnimationDosidoTransitionController::__startAnimation() {
    // Once what is on screen now has been committed; not after clean-up.
    const std::weak_ptr<KSUIAnimationDosidoTransitionController> weak =
        sharedFromThis<KSUIAnimationDosidoTransitionController>();
    TKLayerTransaction::addCommitHandler([weak] {
        DispatchQueue::main()->async([weak] {
            const auto self = weak.lock();
            if (self && self->_dosidoAnimator) {
                self->KSUIMainScreenAnimationController::__startAnimation();
            }
        });
    });
}

std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>>
KSUIAnimationDosidoTransitionController::_animationProgressDependencies() const {
    if (_isTransitionToQuesa()) {
        return std::nullopt;
    }
    const auto& context = transitionRequest()->applicationContext();
    if (!context) {
        return std::nullopt;
    }
    auto arriving = context->applications();
    const auto previous = context->previousApplications();
    std::erase_if(arriving, [&previous](const auto& application) {
        return std::ranges::any_of(previous, [&application](const auto& other) {
            return other->bundleIdentifier() == application->bundleIdentifier();
        });
    });
    return arriving;
}

void KSUIAnimationDosidoTransitionController::_setHidden(bool hidden) {
    transitionWindow()->setHidden(hidden);
    KSUIMainScreenAnimationController::_setHidden(hidden);
}

bool KSUIAnimationDosidoTransitionController::_isTransitionToQuesa() const {
    const auto activating = activatingApp();
    return isFromBreadcrumb(transitionRequest()) && !(activating && activating->application());
}

std::shared_ptr<TKView> KSUIAnimationDosidoTransitionController::_mainScreenSnapshot() const {
    std::vector<std::shared_ptr<TKWindow>> excluded;
    const auto leaving = deactivatingApp();
    if (leaving && leaving->application() && leaving->application()->isTranslucent()) {
        if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists();
            wallpaper && wallpaper->_window()) {
            excluded.push_back(wallpaper->_window());
        }
    }
    if (const auto bulletins = KSShellServices::current().banners().bulletinWindowControllerIfExists();
        bulletins && bulletins->window()) {
        excluded.push_back(bulletins->window());
    }
    const auto& host = KSShellServices::current().base().windowHost();
    if (host) {
        host->pushTransientActiveInterfaceOrientationForReason(TKInterfaceOrientation::Portrait, _animationIdentifier());
    }
    auto snapshot = ks_mainScreenSnapshotView(excluded);
    if (host) {
        host->popTransientActiveInterfaceOrientationForReason(_animationIdentifier());
    }
    return snapshot;
}

std::shared_ptr<KSSceneLayoutViewController> KSUIAnimationDosidoTransitionController::_layoutController() const {
    const auto manager = KSShellServices::current().scenes().sceneManagerCoordinator()->sceneManagerForDisplay(
        transitionRequest()->display());
    return manager ? manager->layoutController() : nullptr;
}

std::shared_ptr<SWUIAnimationFactory> KSUIAnimationDosidoTransitionController::_animationFactory() const {
    return SWUIAnimationFactory::factoryWithSettings(animationSettings());
}

void KSUIAnimationDosidoTransitionController::_setupDisplayModeForAppViewDisplayMode(
    const std::shared_ptr<KSAppView>& appView, std::int64_t mode) {
    if (!appView) {
        return;
    }
    const auto displayMode = static_cast<KSAppViewDisplayMode>(mode);
    appView->setDisplayModeOptionsWithAnimationFactoryCompletion(
        displayMode, displayMode == KSAppViewDisplayMode::StaticContent ? 1 : 0, nullptr, nullptr);
}

void KSUIAnimationDosidoTransitionController::_setupDisplayModeForActivatingAppView(
    const std::shared_ptr<KSAppView>& appView) {
    _setupDisplayModeForAppViewDisplayMode(appView, static_cast<std::int64_t>(
                                                        _requiresHostView ? KSAppViewDisplayMode::LiveContent
                                                                          : KSAppViewDisplayMode::StaticContent));
}

void KSUIAnimationDosidoTransitionController::_setupDisplayModeForDeactivatingAppView(
    const std::shared_ptr<KSAppView>& appView) {
    if (!appView) {
        return;
    }
    auto mode = KSAppViewDisplayMode::StaticContent;
    const auto& application = appView->application();
    if (application && application->isRunning() &&
        KSApplicationLifecycle::shouldHaveContextsForActivationState(
            application->lifecycle().activationState())) {
        mode = _fromAppWantsLiveContent ? KSAppViewDisplayMode::LiveContent : KSAppViewDisplayMode::LiveSnapshot;
    }
    _setupDisplayModeForAppViewDisplayMode(appView, static_cast<std::int64_t>(mode));
}

void KSUIAnimationDosidoTransitionController::_evaluateTransparency() {
    const auto arriving = activatingApps();
    if (arriving.size() == 1 && arriving.front()->application() && arriving.front()->application()->isTranslucent()) {
        _dosidoAnimator->setTransparent(true);
    }
}

void KSUIAnimationDosidoTransitionController::_prepareAnimation() {
    const auto& request = transitionRequest();
    if (reduceMotionEnabled()) {
        _dosidoAnimator = std::make_shared<KSReducedMotionDosidoAnimator>(containerView(), _fromOrientation);
    } else {
        auto slideOver = std::make_shared<KSSlideOverDosidoAnimator>(containerView(), _fromOrientation);
        slideOver->setSlideOverDirection(isFromBreadcrumb(request) ? 1 : 0);
        _dosidoAnimator = std::move(slideOver);
    }
    _dosidoAnimator->setSpacingBetweenViews(kSpacingBetweenViews);
    _dosidoAnimator->setDirection(_direction);
    const auto layout = _layoutController();
    const auto& context = request->applicationContext();
    const auto layoutState = context ? context->layoutState() : nullptr;
    const auto orientation = layoutState ? layoutState->interfaceOrientation() : TKInterfaceOrientation::Portrait;

    if (_isTransitionToQuesa()) {
        const auto ui = KSShellServices::current().homeScreen().uiController();
        ui->restoreContent();
        _finishedActivating = true;
        _homeScreenHostWrapper =
            ks_hostWrapperForUseInWindowHostRequester(ui->window(), transitionWindow(), _animationIdentifier());
        if (_homeScreenHostWrapper) {
            const auto& hostView = _homeScreenHostWrapper->contextHostView();
            const Rect frame = hostView->frame();
            auto view = std::make_shared<TKView>(frame);
            view->addSubview(hostView);
            hostView->setFrame(Rect::make(0, 0, frame.width(), frame.height()));
            const auto style = ui->fakeStatusBarStyleRequestForStyle(0);
            const Rect statusBarFrame =
                KSUIControllerAnimations::statusBarFrameForSnapshotFrameOrientationStatusBarStyleRequestHidden(frame, orientation,
                                                                                                     style, false);
            KSUIControllerAnimations::
                addStatusBarToViewWithSizeDestinationFrameInterfaceOrientationScaleFactorStyleRequestStatusBarDescriptorHidden(
                    view, statusBarFrame.size, statusBarFrame, orientation, 1, style, nullptr, false);
            setToView(view);
        }
    } else if (layout && layoutState) {
        if (layout->shouldPerformFullscreenAnimationForTransitionRequest(request)) {
            const auto wrapper = layout->animationWrapperViewForLayoutStateInterfaceOrientation(layoutState, orientation);
            if (wrapper) {
                for (const auto& element : wrapper->elementWrapperViews()) {
                    _setupDisplayModeForActivatingAppView(element->appView());
                }
            }
            setToView(wrapper);
        } else {
            const auto wrapper =
                layout->animationWrapperViewForLayoutStateRoleMaskInterfaceOrientation(layoutState, kPrimaryRoleMask,
                                                                                       orientation);
            const auto element = wrapper ? wrapper->elementWrapperViewForLayoutRole(KSLayoutRole::Primary) : nullptr;
            if (element) {
                _setupDisplayModeForActivatingAppView(element->appView());
                setToView(element);
            }
        }
        _evaluateTransparency();
    }
    if (KSHomeScreenRotationStyle() != 0) {
        RWSDisplayServicesSetTetheredOrientationNotificationsDisabled(true);
    }
    KSShellServices::current().banners().bulletinWindowController()->setBusyForReason(true, _animationIdentifier());
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
        true, _animationIdentifier());
}

void KSUIAnimationDosidoTransitionController::startAnimation() {
    const auto& request = transitionRequest();
    const auto layout = _layoutController();
    if (layout) {
        if (const auto leaving = layout->transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Primary)) {
            leaving->view()->setHidden(true);
        }
    }
    const auto activating = activatingApp();
    const bool mainRequest = request->isMainWorkspaceTransitionRequest();
    const auto& host = KSShellServices::current().workspace().presentationHost();
    const auto& dispatcher = host ? host->notificationDispatcher() : nullptr;
    const auto bannerDestination = dispatcher ? dispatcher->bannerDestination() : nullptr;
    if (deactivatingApp()) {
        const auto& context = request->applicationContext();
        const auto previous = context ? context->previousLayoutState() : nullptr;
        const auto orientation = previous ? previous->interfaceOrientation() : _fromOrientation;
        if (layout && previous && layout->shouldPerformFullscreenAnimationForTransitionRequest(request)) {
            const auto wrapper = layout->animationWrapperViewForLayoutStateInterfaceOrientation(previous, orientation);
            if (wrapper) {
                for (const auto& element : wrapper->elementWrapperViews()) {
                    _setupDisplayModeForDeactivatingAppView(element->appView());
                }
            }
            _fromView = wrapper;
            if (const auto side = layout->transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Side)) {
                side->view()->setHidden(true);
            }
        } else if (layout && previous) {
            const auto wrapper = layout->animationWrapperViewForLayoutStateRoleMaskInterfaceOrientation(
                previous, kPrimaryRoleMask, orientation);
            const auto element = wrapper ? wrapper->elementWrapperViewForLayoutRole(KSLayoutRole::Primary) : nullptr;
            if (element) {
                _setupDisplayModeForDeactivatingAppView(element->appView());
            }
            _fromView = element;
        }
        if (mainRequest && activating &&
            activating->boolForActivationSetting(kKSAppActivationSettingBannerLongLookVisible) && bannerDestination) {
            bannerDestination->_dismissPresentedBannerAnimated(true);
        }
    } else {
        _fromView = _mainScreenSnapshot();
        if (mainRequest && activating &&
            (activating->boolForActivationSetting(kKSAppActivationSettingQuesaVisible) ||
             activating->boolForActivationSetting(kKSAppActivationSettingTodayViewVisible))) {
            if (const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists()) {
                icons->dismissQuesaOrTodayViewAnimated(false);
            }
        }
        if (mainRequest && activating &&
            activating->boolForActivationSetting(kKSAppActivationSettingBannerLongLookVisible) && bannerDestination) {
            bannerDestination->_dismissPresentedBannerAnimated(false);
        }
    }
    _hideStatusBarAssertion =
        std::make_shared<KSAppStatusBarSettingsAssertion>(true, kHideStatusBarLevel, _animationIdentifier());
    const auto alerts = KSShellServices::current().alerts().alertItemsController();
    alerts->deactivateAlertForMenuClickOrSystemGestureWithAnimation(false);
    alerts->moveActiveUnlockedAlertsToPendingWithAnimation(false);
    if (!deactivatingApp() && activating) {
        KSShellServices::current().homeScreen().uiController()->tearDownIconListAndBar();
    }
    const auto factory = _animationFactory();
    _dosidoAnimator->setFromView(_fromView);
    _dosidoAnimator->setToView(_toView);
    const std::weak_ptr<KSUIAnimationDosidoTransitionController> weak =
        sharedFromThis<KSUIAnimationDosidoTransitionController>();
    _dosidoAnimator->animateDosidoWithFactoryCompletion(factory, [weak](bool) {
        if (const auto self = weak.lock()) {
            self->_dosidoDidComplete = true;
            self->_maybeStartCrossfade();
        }
    });
    if (const auto& arriving = activating ? activating->application() : nullptr) {
        KSShellServices::current()
            .wallpaper().wallpaperController()
            ->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
                arriving->wallpaperStyle(), arriving->bundleIdentifier(), kApplicationAnimationStylePriority,
                factory);
    }
}

void KSUIAnimationDosidoTransitionController::_applicationDependencyStateChanged() {
    bool allActivated = true;
    bool settled = true;
    for (const auto& application : activatingApps()) {
        const auto& record = application->application();
        const auto state =
            record ? record->lifecycle().activationState() : KSApplicationActivationState::NotRunning;
        allActivated = allActivated && state == KSApplicationActivationState::Activated;
        settled = settled && (state == KSApplicationActivationState::Activated ||
                              state == KSApplicationActivationState::NotRunning);
    }
    if (allActivated) {
        _finishedActivating = true;
        _maybeStartCrossfade();
    } else if (settled) {
        const auto activating = activatingApp();
        if (const auto& arriving = activating ? activating->application() : nullptr) {
            KSShellServices::current()
                .wallpaper().wallpaperController()
                ->removeHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
                    arriving->bundleIdentifier(), kApplicationStylePriority, nullptr);
        }
        _activationFailed = true;
        _maybeReportAnimationFinished();
    }
}

void KSUIAnimationDosidoTransitionController::_maybeStartCrossfade() {
    if (_finishedActivating && _dosidoDidComplete) {
        _performCrossfadeIfNeeded();
    } else {
        _maybeReportAnimationFinished();
    }
}

void KSUIAnimationDosidoTransitionController::_performCrossfadeIfNeeded() {
    const std::weak_ptr<KSUIAnimationDosidoTransitionController> weak =
        sharedFromThis<KSUIAnimationDosidoTransitionController>();
    const auto done = [weak] {
        if (const auto self = weak.lock()) {
            self->_crossfadeDidComplete = true;
            self->_maybeReportAnimationFinished();
        }
    };
    if (_requiresHostView) {
        done();
        return;
    }
    const auto factory = KSAppView::defaultDisplayModeAnimationFactory();
    if (const auto element = std::dynamic_pointer_cast<KSSceneLayoutElementAnimationWrapperView>(_toView);
        element && element->appView()) {
        element->appView()->setDisplayModeOptionsWithAnimationFactoryCompletion(KSAppViewDisplayMode::LiveContent, 0,
                                                                                factory, done);
        return;
    }
    if (const auto layout = std::dynamic_pointer_cast<KSSceneLayoutAnimationWrapperView>(_toView)) {
        const auto group = std::make_shared<DispatchGroup>();
        for (const auto& element : layout->elementWrapperViews()) {
            if (!element->appView()) {
                continue;
            }
            group->enter();
            element->appView()->setDisplayModeOptionsWithAnimationFactoryCompletion(
                KSAppViewDisplayMode::LiveContent, 0, factory, [group] { group->leave(); });
        }
        group->notify(DispatchQueue::main(), done);
        return;
    }
    done();
}

void KSUIAnimationDosidoTransitionController::_maybeReportAnimationFinished() {
    if (!_dosidoDidComplete || !(_crossfadeDidComplete || _activationFailed)) {
        return;
    }
    _noteAnimationDidFinish();
    if (_hideStatusBarAssertion) {
        _hideStatusBarAssertion->invalidate();
        _hideStatusBarAssertion = nullptr;
    }
}

void KSUIAnimationDosidoTransitionController::_cleanupAnimation() {
    KSShellServices::current().banners().bulletinWindowController()->setBusyForReason(false, _animationIdentifier());
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
        false, _animationIdentifier());
    if (_dosidoAnimator) {
        _dosidoAnimator->cancelDosido();
        _dosidoAnimator = nullptr;
    }
    if (KSHomeScreenRotationStyle() != 0) {
        RWSDisplayServicesSetTetheredOrientationNotificationsDisabled(false);
    }
    invalidateWrapperView(_fromView);
    invalidateWrapperView(_toView);
    if (_homeScreenHostWrapper) {
        _homeScreenHostWrapper->stopHosting();
    }
    KSUIMainScreenAnimationController::_cleanupAnimation();
}

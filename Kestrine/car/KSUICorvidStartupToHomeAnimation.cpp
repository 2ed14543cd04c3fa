#include "car/KSUICorvidStartupToHomeAnimation.h"

#include "base/KSShellServices.h"
#include "car/KSCorvidIconController.h"
#include "car/KSCorvidIconWindow.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "car/KSCorvidStatusBarViewController.h"
#include "homescreen/KSCenterAppIconZoomAnimator.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSIconFadeAnimator.h"
#include "settings/KSAnimationSettings.h"
#include "settings/KSCenterAppSuspendSettings.h"
#include "settings/KSIconAnimationSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReducedMotionFadeSettings.h"
#include "settings/KSRootAnimationSettings.h"
#include "settings/KSRootSettings.h"

#include "dispatch/DispatchQueue.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWSpringAnimationSettings.h"
#include "sillwork/SWTimingFunction.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKStatusBarView.h"
#include "toolkit/TKView.h"

namespace {

constexpr double kSeparatorDuration = 0.25;
constexpr double kSeparatorDelay = 0.6;
constexpr double kFakeStatusBarFadeDuration = 0.25;
constexpr double kFakeStatusBarSlideMass = 12;
constexpr double kFakeStatusBarSlideStiffness = 800;
constexpr double kFakeStatusBarSlideDamping = 250;
constexpr double kFakeStatusBarSlideDelay = 0.25;

std::shared_ptr<KSIconAnimationSettings> iconAnimationSettings() {
    const auto& root =
        KSShellServices::current().settings().prototypeController()->rootSettings()->rootAnimationSettings();
    if (KSUICorvidScreenAnimationController::reduceMotionEnabled()) {
        return root->reducedMotionSettings();
    }
    return root->centerSuspendSettings();
}

} // namespace

KSUICorvidStartupToHomeAnimation::KSUICorvidStartupToHomeAnimation(
    std::shared_ptr<TKView> fromLockoutView, std::shared_ptr<KSCorvidScreenController> corvidScreenController)
    : KSUICorvidStartupAnimation(nullptr, std::move(fromLockoutView), std::move(corvidScreenController)) {}

std::shared_ptr<TKWindow> KSUICorvidStartupToHomeAnimation::_getTransitionWindow() const {
    return corvidScreenController()->iconWindow();
}

std::shared_ptr<const SWAnimationSettings> KSUICorvidStartupToHomeAnimation::animationSettings() const {
    const auto settings = _iconAnimator ? _iconAnimator->settings() : iconAnimationSettings();
    const auto& central = settings ? settings->centralAnimationSettings() : nullptr;
    if (!central) {
        return SWAnimationSettings::settingsWithDurationDelay(0, 0);
    }
    const auto exported = central->SWAnimationSettings();
    return SWAnimationSettings::settingsWithDurationDelay(exported->duration(), exported->delay());
}

void KSUICorvidStartupToHomeAnimation::_prepareAnimation() {
    const auto controller = corvidScreenController();
    if (const auto& launcher = controller->iconController()) {
        launcher->setHiddenWithAnimationFactory(true, nullptr);
    }
    if (const auto& statusBar = controller->statusBarViewController()) {
        statusBar->setStatusBarHiddenForReasonWithAnimationFactory(true, _animationIdentifier(), nullptr);
        statusBar->setSeparatorHidden(true);
        _fakeStatusBar = _addFakeStatusBarWithStyle(KSCorvidStatusBarViewController::kStartupStyle);
    }
    if (_fakeStatusBar) {
        const double width = _fakeStatusBar->bounds().size.width;
        const bool rightHandDrive =
            controller->sessionConfiguration()->layoutJustification() == KSCorvidLayoutJustification::RightHandDrive;
        _fakeStatusBar->setTransform(AffineTransform::makeTranslation(rightHandDrive ? width : -width, 0));
        _fakeStatusBar->setAlpha(0);
    }
    KSUICorvidStartupAnimation::_prepareAnimation();
}

void KSUICorvidStartupToHomeAnimation::__startAnimation() {
    const std::weak_ptr<KSUICorvidStartupToHomeAnimation> weak =
        sharedFromThis<KSUICorvidStartupToHomeAnimation>();
    DispatchQueue::main()->async([weak] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        const auto& launcher = self->corvidScreenController()->iconController();
        if (launcher) {
            launcher->setHiddenWithAnimationFactory(false, nullptr);
        }
        const auto folderController =
            launcher && launcher->isLoaded() ? launcher->currentFolderController() : nullptr;
        if (folderController) {
            auto view = std::make_shared<TKView>(Rect::make(0, 0, 1, 1));
            if (reduceMotionEnabled()) {
                self->_iconAnimator = std::make_shared<KSIconFadeAnimator>(folderController, std::move(view));
            } else {
                auto zoom = std::make_shared<KSCenterAppIconZoomAnimator>(folderController, std::move(view));
                zoom->setDistantScale(kDistantScale);
                self->_iconAnimator = std::move(zoom);
            }
            self->_iconAnimator->setSettings(iconAnimationSettings());
            self->_iconAnimator->prepare();
            self->_iconAnimator->setFraction(1);
        }
        self->KSUICorvidStartupAnimation::__startAnimation();
    });
}

void KSUICorvidStartupToHomeAnimation::startAnimation() {
    if (const auto& from = fromLockoutView()) {
        TKView::animateWithDurationAnimations(kFadeOutDuration, [from] { from->setAlpha(0); });
    }
    if (const auto fake = _fakeStatusBar) {
        const auto curve = SWTimingFunction::functionWithControlPoints(Point{0.25, 0.1}, Point{0.25, 1.0});
        SWUIAnimationFactory::animateWithFactoryActions(
            SWUIAnimationFactory::factoryWithSettings(
                SWAnimationSettings::settingsWithDurationDelayTimingFunction(kFakeStatusBarFadeDuration, 0, curve)),
            [fake] { fake->setAlpha(1); });
        SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
            SWUIAnimationFactory::factoryWithSettings(std::make_shared<SWSpringAnimationSettings>(
                kFakeStatusBarSlideMass, kFakeStatusBarSlideStiffness, kFakeStatusBarSlideDamping)),
            kFakeStatusBarSlideDelay, TKViewAnimationOptions{}, [fake] { fake->setTransform(AffineTransform::identity()); },
            nullptr);
    }
    if (const auto& statusBar = corvidScreenController()->statusBarViewController()) {
        const auto settings = SWAnimationSettings::settingsWithDurationDelayTimingFunction(
            kSeparatorDuration, kSeparatorDelay,
            SWTimingFunction::functionWithControlPoints(Point{0.25, 0.1}, Point{0.25, 1.0}));
        SWUIAnimationFactory::animateWithFactoryActions(
            SWUIAnimationFactory::factoryWithSettings(settings),
            [statusBar] { statusBar->setSeparatorHidden(false); });
    }
    if (!_iconAnimator) {
        _noteAnimationDidFinish();
        return;
    }
    _iconAnimator->animateToFraction(0, 0, _completionNotingAnimationEnd());
}

void KSUICorvidStartupToHomeAnimation::_cleanupEverything() {
    if (std::exchange(_finishedCleanup, true)) {
        return;
    }
    if (_iconAnimator) {
        _iconAnimator->cleanup();
    }
    if (const auto& statusBar = corvidScreenController()->statusBarViewController()) {
        statusBar->setStatusBarHiddenForReasonWithAnimationFactory(false, _animationIdentifier(), nullptr);
    }
    if (const auto fake = std::exchange(_fakeStatusBar, nullptr)) {
        fake->removeFromSuperview();
    }
}

void KSUICorvidStartupToHomeAnimation::_abortAnimation() {
    _cleanupEverything();
    KSUICorvidStartupAnimation::_abortAnimation();
}

void KSUICorvidStartupToHomeAnimation::_cleanupAnimation() {
    _cleanupEverything();
    KSUICorvidStartupAnimation::_cleanupAnimation();
}

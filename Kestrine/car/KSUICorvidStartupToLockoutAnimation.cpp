#include "car/KSUICorvidStartupToLockoutAnimation.h"

#include "car/KSCorvidLockOutView.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidSessionConfiguration.h"

#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWTimingFunction.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"

namespace {

std::shared_ptr<SWUIAnimationFactory> cubicFactory(double duration, double delay, Point c1, Point c2) {
    return SWUIAnimationFactory::factoryWithDurationDelayTimingFunction(
        duration, delay, SWTimingFunction::functionWithControlPoints(c1, c2));
}

} // namespace

KSUICorvidStartupToLockoutAnimation::KSUICorvidStartupToLockoutAnimation(
    std::shared_ptr<TKView> fromLockoutView, std::shared_ptr<KSCorvidLockOutView> toLockoutView,
    std::shared_ptr<KSCorvidScreenController> corvidScreenController)
    : KSUICorvidStartupAnimation(nullptr, std::move(fromLockoutView), std::move(corvidScreenController)),
      _toLockoutView(std::move(toLockoutView)) {}

std::vector<std::shared_ptr<TKView>> KSUICorvidStartupToLockoutAnimation::_listedViews() const {
    std::vector<std::shared_ptr<TKView>> views;
    if (!_toLockoutView) {
        return views;
    }
    for (const std::shared_ptr<TKView>& view :
         {std::static_pointer_cast<TKView>(_toLockoutView->titleLabel()),
          std::static_pointer_cast<TKView>(_toLockoutView->imageView()),
          std::static_pointer_cast<TKView>(_toLockoutView->messageLabel()),
          std::static_pointer_cast<TKView>(_toLockoutView->backToOEMButton())}) {
        if (view) {
            views.push_back(view);
        }
    }
    return views;
}

void KSUICorvidStartupToLockoutAnimation::_prepareAnimation() {
    _viewsToSlideUp = _listedViews();
    for (std::size_t i = 0; i < _viewsToSlideUp.size(); ++i) {
        _viewsToSlideUp[i]->setTransform(
            AffineTransform::makeTranslation(0, kFirstOffset + kOffsetIncrement * static_cast<double>(i)));
        _viewsToSlideUp[i]->setAlpha(0);
    }
    KSUICorvidStartupAnimation::_prepareAnimation();
}

double KSUICorvidStartupToLockoutAnimation::_animationDelay() const {
    return fromLockoutView() ? 0 : kDelayWithoutPreviousScreen;
}

double KSUICorvidStartupToLockoutAnimation::_animationDuration() const {
    const auto count = _listedViews().size();
    double duration = count == 0 ? 0 : kSlideDuration + kDelayIncrement * static_cast<double>(count - 1);
    if (fromLockoutView()) {
        duration += kFadeOutDuration;
    }
    return duration;
}

std::shared_ptr<const SWAnimationSettings> KSUICorvidStartupToLockoutAnimation::animationSettings() const {
    return SWAnimationSettings::settingsWithDurationDelay(_animationDuration(), _animationDelay());
}

void KSUICorvidStartupToLockoutAnimation::startAnimation() {
    const double delay = _animationDelay();
    const auto slide = cubicFactory(kSlideDuration, delay, {0.2551, 0.737}, {0.0255, 1.0});
    const auto fade = cubicFactory(kSlideDuration, delay, {0.0102, 0.753}, {0.25, 1.0});
    const auto& from = fromLockoutView();
    if (!from) {
        _slideUpViewsWithSlideFactoryFadeFactoryDelayIncrement(slide, fade, kDelayIncrement);
        return;
    }
    ++_significantAnimationsRemaining;
    const std::weak_ptr<KSUICorvidStartupToLockoutAnimation> weak =
        sharedFromThis<KSUICorvidStartupToLockoutAnimation>();
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        SWUIAnimationFactory::factoryWithDuration(kFadeOutDuration), [from] { from->setAlpha(0); },
        [weak, slide, fade](bool) {
            if (const auto self = weak.lock()) {
                self->_slideUpViewsWithSlideFactoryFadeFactoryDelayIncrement(slide, fade, kDelayIncrement);
                self->_noteSignificantAnimationFinished();
            }
        });
}

void KSUICorvidStartupToLockoutAnimation::_slideUpViewsWithSlideFactoryFadeFactoryDelayIncrement(
    const std::shared_ptr<SWUIAnimationFactory>& slide, const std::shared_ptr<SWUIAnimationFactory>& fade,
    double increment) {
    if (animationState() != KSUIAnimationControllerState::Running) {
        return;
    }
    double additionalDelay = slide->settings()->delay();
    _significantAnimationsRemaining += _viewsToSlideUp.size() + 1;
    if (_toLockoutView && (corvidScreenController()->sessionConfiguration()->interactionAffordances() &
                           kKSCorvidInteractionAffordanceKnob)) {
        _toLockoutView->backToOEMButton()->becomeFirstResponder();
    }
    const std::weak_ptr<KSUICorvidStartupToLockoutAnimation> weak =
        sharedFromThis<KSUICorvidStartupToLockoutAnimation>();
    const auto finished = [weak](bool) {
        if (const auto self = weak.lock()) {
            self->_noteSignificantAnimationFinished();
        }
    };
    const auto views = _viewsToSlideUp;
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        slide,
        [views] {
            for (const auto& view : views) {
                view->setTransform(AffineTransform::identity());
            }
        },
        finished);
    for (const auto& view : views) {
        SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
            fade, additionalDelay, 0, [view] { view->setAlpha(1); }, finished);
        additionalDelay += increment;
    }
}

void KSUICorvidStartupToLockoutAnimation::_noteSignificantAnimationFinished() {
    if (_significantAnimationsRemaining == 0) {
        return;
    }
    if (--_significantAnimationsRemaining == 0 && animationState() == KSUIAnimationControllerState::Running) {
        _noteAnimationDidFinish();
    }
}

void KSUICorvidStartupToLockoutAnimation::_finishViewForSlideUp(TKView& view) {
    view.setTransform(AffineTransform::identity());
    view.setAlpha(1);
}

void KSUICorvidStartupToLockoutAnimation::_cleanupAnimation() {
    for (const auto& view : _listedViews()) {
        _finishViewForSlideUp(*view);
    }
    KSUICorvidStartupAnimation::_cleanupAnimation();
}

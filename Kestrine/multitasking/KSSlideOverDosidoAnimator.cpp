#include "multitasking/KSSlideOverDosidoAnimator.h"

#include "graphics/TKColor.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKView.h"

#include <utility>

namespace {

constexpr double kScaledDown = 0.95;
constexpr double kCoveredDimming = 0.4;
constexpr double kUncoveredDimming = 0.2;

std::shared_ptr<TKView> dimmingView() {
    auto view = std::make_shared<TKView>(Rect());
    view->setBackgroundColor(TKColor::blackColor());
    return view;
}

// Puts `view` at the origin of `container`, at its own size, with the container that size too.
void holdInContainer(const std::shared_ptr<TKView>& view, const std::shared_ptr<TKView>& container) {
    if (!view) {
        return;
    }
    const Rect frame = Rect::make(0, 0, view->frame().width(), view->frame().height());
    container->setFrame(frame);
    view->setFrame(frame);
    container->addSubview(view);
}

void moveToX(TKView& view, double x) {
    Rect frame = view.frame();
    frame.origin = {x, 0};
    view.setFrame(frame);
}

} // namespace

KSSlideOverDosidoAnimator::KSSlideOverDosidoAnimator(const std::shared_ptr<TKView>& parentView,
                                                     TKInterfaceOrientation fromOrientation)
    : KSDosidoAnimator(parentView, fromOrientation), _fromContainerView(std::make_shared<TKView>(Rect())),
      _toContainerView(std::make_shared<TKView>(Rect())), _fromDimmingView(dimmingView()),
      _toDimmingView(dimmingView()) {}

void KSSlideOverDosidoAnimator::setFromView(std::shared_ptr<TKView> view) {
    KSDosidoAnimator::setFromView(view);
    holdInContainer(view, _fromContainerView);
}

void KSSlideOverDosidoAnimator::setToView(std::shared_ptr<TKView> view) {
    KSDosidoAnimator::setToView(view);
    holdInContainer(view, _toContainerView);
}

void KSSlideOverDosidoAnimator::_prepareDosido() {
    const auto& container = animationContainerView();
    const auto& content = _transformedContentView();
    _rotateViewIfNecessaryInverted(*container, false);
    _rotateViewIfNecessaryInverted(*_fromContainerView, true);
    _rotateViewIfNecessaryInverted(*_toContainerView, true);
    _normalizeContainer();
    const double fromWidth = _fromContainerView->frame().width();
    if (_slideOverDirection == 1) {
        _fromDimmingView->setFrame(container->bounds());
        _fromDimmingView->setAlpha(kCoveredDimming);
        container->addSubview(_fromDimmingView);
        _toDimmingView->setFrame(_fromContainerView->bounds());
        _toDimmingView->setAlpha(0);
        _fromContainerView->addSubview(_toDimmingView);
        _toContainerView->setAlpha(0);
        content->addSubview(_toContainerView);
        container->addSubview(_fromContainerView);
        moveToX(*_fromContainerView, 0);
        moveToX(*_toContainerView, 0);
        content->setTransform(AffineTransform::makeScale(kScaledDown, kScaledDown));
    } else if (_slideOverDirection == 0) {
        _fromDimmingView->setFrame(container->bounds());
        _fromDimmingView->setAlpha(0);
        container->addSubview(_fromDimmingView);
        _toDimmingView->setFrame(_toContainerView->bounds());
        _toDimmingView->setAlpha(kUncoveredDimming);
        _toContainerView->addSubview(_toDimmingView);
        content->addSubview(_fromContainerView);
        container->addSubview(_toContainerView);
        moveToX(*_fromContainerView, 0);
        moveToX(*_toContainerView, fromWidth);
        content->setTransform(AffineTransform::identity());
    }
}

void KSSlideOverDosidoAnimator::_animateDosidoWithFactoryCompletion(
    const std::shared_ptr<SWUIAnimationFactory>& factory, std::function<void(bool finished)> completion) {
    const double width = animationContainerView()->bounds().width();
    const auto content = _transformedContentView();
    const auto from = _fromContainerView;
    const auto to = _toContainerView;
    const auto fromDimming = _fromDimmingView;
    const auto toDimming = _toDimmingView;
    const auto direction = _slideOverDirection;
    const bool transparent = isTransparent();
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [=] {
            if (direction == 1) {
                moveToX(*from, width);
                fromDimming->setAlpha(0);
                to->setAlpha(1);
                toDimming->setAlpha(kUncoveredDimming);
                content->setTransform(AffineTransform::identity());
            } else if (direction == 0) {
                moveToX(*to, 0);
                if (transparent) {
                    from->setAlpha(0);
                } else {
                    fromDimming->setAlpha(1);
                }
                toDimming->setAlpha(0);
                content->setTransform(AffineTransform::makeScale(kScaledDown, kScaledDown));
            }
        },
        std::move(completion));
}

void KSSlideOverDosidoAnimator::_cleanupDosido() {
    if (const auto& from = fromView()) {
        from->setHidden(true);
    }
    KSDosidoAnimator::_cleanupDosido();
}

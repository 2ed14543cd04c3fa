/*
 * Stacks two views and fades between them once. The builder installs both with the end view
 * transparent; crossfadeWithCompletion then sets _crossfaded, starts one fade or two, and joins
 * their completions through a shared counter. The factory, group opacity and curve settings are
 * read when the fade starts, so they have to be set before it.
 */
#include "animations/KSZoomableCrossfadeView.h"

#include "sillwork/SWMutableAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKLayer.h"

namespace {

// The factory with its timing curve replaced by the one of these control points.
std::shared_ptr<const SWUIAnimationFactory> withCurve(const std::shared_ptr<const SWUIAnimationFactory>& factory,
                                                      Point controlPoint1, Point controlPoint2) {
    if (!factory || !factory->settings())
        return factory;
    // The factory is shared and const, so the curve is changed in a copy of its settings.
    const auto settings = factory->settings()->mutableCopy();
    settings->setTimingFunction(SWTimingFunction::functionWithControlPoints(controlPoint1, controlPoint2));
    return SWUIAnimationFactory::factoryWithSettings(settings);
}

} // namespace

std::shared_ptr<KSZoomableCrossfadeView>
KSZoomableCrossfadeView::crossfadeViewWithStartView(std::shared_ptr<TKView> startView, std::shared_ptr<TKView> endView,
                                                    bool translucent) {
    auto view = std::make_shared<KSZoomableCrossfadeView>(std::move(startView), std::move(endView), translucent);
    view->addSubview(view->_endView);
    view->addSubview(view->_startView);
    // Kept out of any animation block the caller may be in, where this change would itself fade.
    TKView::performWithoutAnimation([end = view->_endView] { end->setAlpha(0); });
    return view;
}

// The base is initialised before the members, so the frame is read before startView is moved from.
// startView must not be null.
KSZoomableCrossfadeView::KSZoomableCrossfadeView(std::shared_ptr<TKView> startView, std::shared_ptr<TKView> endView,
                                                 bool translucent)
    : KSZoomableView(startView->frame()), _startView(std::move(startView)), _endView(std::move(endView)),
      _translucent(translucent), _animationFactory(SWUIAnimationFactory::factoryWithDuration(kDefaultDuration)) {}

bool KSZoomableCrossfadeView::_shouldAnimatePropertyWithKey(const std::string& key) const {
    return key == "zPosition" || TKViewAnimatesPropertyByDefault(key);
}

// This view took over the start view's frame, so the children fill its bounds: a start view built
// at (20, 40) moves to the origin of a container at (20, 40).
void KSZoomableCrossfadeView::layoutSubviews() {
    _startView->setFrame(bounds());
    _endView->setFrame(bounds());
}

void KSZoomableCrossfadeView::crossfadeWithCompletion(std::function<void()> completion) {
    if (_crossfaded)
        return;
    _crossfaded = true;
    // Both touch settings are saved before they are cleared, so that finishOne restores what the
    // owner had chosen.
    const bool startTookTouches = _startView->isUserInteractionEnabled();
    const bool startWasHitTestable = _startView->layer()->allowsHitTesting();
    _startView->setUserInteractionEnabled(false);
    _startView->layer()->setAllowsHitTesting(false);
    _endView->setHidden(false);

    // Runs once per fade; the last one gives the start view its touches back.
    auto pending = std::make_shared<int>(1);
    // The lambda is copied into each fade's completion, so the count lives behind a shared
    // pointer. It holds the start view and not this view, and so does not depend on this view's
    // lifetime.
    const auto finishOne = [pending, start = _startView, startTookTouches, startWasHitTestable,
                            completion = std::move(completion)] {
        if (--*pending > 0)
            return;
        start->layer()->setAllowsHitTesting(startWasHitTestable);
        start->setUserInteractionEnabled(startTookTouches);
        if (completion)
            completion();
    };

    auto factory = _animationFactory;
    if (_translucent) {
        *pending = 2;
        _startView->layer()->setAllowsGroupOpacity(_allowsGroupOpacityDuringCrossfade);
        _endView->layer()->setAllowsGroupOpacity(_allowsGroupOpacityDuringCrossfade);
        // The end view comes in early: about 31% into the fade it is already at 69% opacity.
        if (_adaptsAnimationFactoryTimingFunction)
            factory = withCurve(factory, Point{0.25, 0.75}, Point{0.25, 0.75});
        SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
            factory, 0, TKViewAnimationOptionAllowUserInteraction, [end = _endView] { end->setAlpha(1); },
            [start = _startView, end = _endView, finishOne](bool) {
                start->layer()->setAllowsGroupOpacity(false);
                end->layer()->setAllowsGroupOpacity(false);
                finishOne();
            });
        // The mirrored curve lets the start view go late: about 69% into the fade it has lost only
        // 31%, so the pair stays well covered in the middle.
        if (_adaptsAnimationFactoryTimingFunction)
            factory = withCurve(factory, Point{0.75, 0.25}, Point{0.75, 0.25});
    } else {
        // The builder left the end view at alpha 0; without this the start view would fade out
        // over nothing.
        TKView::performWithoutAnimation([end = _endView] { end->setAlpha(1); });
    }
    SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        factory, 0, TKViewAnimationOptionAllowUserInteraction, [start = _startView] { start->setAlpha(0); },
        [finishOne](bool) { finishOne(); });
}

/*
 * Slides two car views side by side inside one content view. Each view is put in a wrapper, the
 * content is placed so that the leaving view stays where it was while the arriving one waits to
 * its left, and a single translation of the content then moves both. The driving side, read from
 * the session configuration, decides the inset and the distance.
 */
#include "car/KSCarDosidoAnimator.h"

#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidSessionConfiguration.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKView.h"

#include <cmath>

KSCarDosidoAnimator::KSCarDosidoAnimator(const std::shared_ptr<TKView>& parentView,
                                         TKInterfaceOrientation fromOrientation,
                                         std::shared_ptr<KSCorvidScreenController> corvidScreenController)
    : KSDosidoAnimator(parentView, fromOrientation), _screenController(std::move(corvidScreenController)) {
    KS_PARAMETER_ASSERT(_screenController != nullptr);
}

void KSCarDosidoAnimator::_prepareDosido() {
    // The car lays the two views out itself, as they move.
    for (const auto& view : {fromView(), toView()}) {
        if (view) {
            view->setHidden(false);
        }
    }
}

void KSCarDosidoAnimator::_animateDosidoWithFactoryCompletion(
    const std::shared_ptr<SWUIAnimationFactory>& factory, std::function<void(bool finished)> completion) {
    const auto& container = animationContainerView();
    const auto& content = _transformedContentView();
    const auto& from = fromView();
    const auto& to = toView();
    container->setClipsToBounds(false);
    content->setClipsToBounds(false);

    const double fromMaxX = from ? from->frame().maxX() : 0;
    const double toMaxX = to ? to->frame().maxX() : 0;
    const double height = from ? from->bounds().height() : 0;
    const double fromWidth = from ? from->bounds().width() : 0;
    const double spacing = spacingBetweenViews();

    // Each wrapper runs from x 0 to its view's right edge, so the view keeps its own x inside it.
    // A missing view counts as zero wide.
    const auto fromWrapper = std::make_shared<TKView>(Rect::make(0, 0, fromMaxX, height));
    const auto toWrapper = std::make_shared<TKView>(Rect::make(0, 0, toMaxX, height));
    if (from) {
        fromWrapper->addSubview(from);
    }
    if (to) {
        toWrapper->addSubview(to);
    }
    content->addSubview(fromWrapper);
    content->addSubview(toWrapper);

    const double containerWidth = container->frame().width();
    const double total = spacing + fromMaxX + toMaxX;
    // Aligns the content's right edge with the container's. Example for left-hand drive, container
    // 400 wide, both views at x 44 and 356 wide, gap 20: total is 820 and content x is -420; the
    // leaving wrapper goes to 420, its view to 464, and the arriving wrapper to 464 - 20 - 400 =
    // 44. The shift of 20 + 356 = 376 then brings the arriving wrapper to 0 in the container, so
    // its view ends at x 44.
    content->setFrame(Rect::make(containerWidth - total, 0, total, content->frame().height()));

    const bool rightHandDrive = _screenController->sessionConfiguration()->layoutJustification() ==
                                KSCorvidLayoutJustification::RightHandDrive;
    const double inset = rightHandDrive ? std::floor(containerWidth - fromWidth) : 0;
    Rect fromWrapperFrame = fromWrapper->frame();
    fromWrapperFrame.origin = {content->frame().width() - inset - fromMaxX, 0};
    fromWrapper->setFrame(fromWrapperFrame);
    const double fromOriginX =
        from ? fromWrapper->convertPointToView(from->frame().origin, content).x : fromWrapperFrame.origin.x;
    Rect toWrapperFrame = toWrapper->frame();
    toWrapperFrame.origin = {fromOriginX - spacing - toMaxX, 0};
    toWrapper->setFrame(toWrapperFrame);

    const double shift = spacing + (rightHandDrive ? toMaxX : fromWidth);
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory, [content, shift] { content->setTransform(AffineTransform::makeTranslation(shift, 0)); },
        [completion = std::move(completion)](bool finished) {
            if (completion) {
                completion(finished);
            }
        });

    // The depth animation takes its own fixed 0.5 seconds, whatever timing the factory gives the
    // slide.
    _addZPositionInOutAnimationWithDuration(defaultDuration());
}

void KSCarDosidoAnimator::_cleanupDosido() {
    // Animations still on the content layer are removed before the base cleans up.
    _transformedContentView()->layer()->removeAllAnimations();
    KSDosidoAnimator::_cleanupDosido();
}

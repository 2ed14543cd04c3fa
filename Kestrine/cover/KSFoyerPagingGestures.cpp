/*
 * Connects the scroll gesture controller to the cover and answers its questions as its delegate.
 * Starting creates the controller for a loaded view and invalidating drops it. Whether a pan may
 * page is decided by looking for anything under the finger that needs the horizontal movement
 * itself, first in the active page and layers, then in the root view.
 */
#include "cover/KSFoyerPagingGestures.h"

#include "base/KSShellServices.h"
#include "cover/KSFoyerPageViewController.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerRegion.h"
#include "cover/KSFoyerView.h"
#include "cover/KSFoyerViewController.h"

#include "toolkit/TKActionSlider.h"
#include "toolkit/TKGestureRecognizer.h"

#include <vector>

namespace {

// A hit test at the gesture's place in `view` lands on a slider.
bool isOverSlidingControl(const TKGestureRecognizer& recognizer, const std::shared_ptr<TKView>& view) {
    if (!view)
        return false;
    // The deepest view hit is often a part inside the slider, so the walk goes up through the
    // superviews. It stops at `view` after testing it, so a slider that merely contains `view`
    // does not count.
    for (auto hit = view->hitTestWithEvent(recognizer.locationInView(view), nullptr); hit;
         hit = hit->superview()) {
        if (std::dynamic_pointer_cast<TKActionSlider>(hit))
            return true;
        if (hit == view)
            break;
    }
    return false;
}

} // namespace

KSFoyerPagingGestures::KSFoyerPagingGestures(KSFoyerViewController& foyer) : _foyer(foyer) {}

void KSFoyerPagingGestures::startWithFoyerView(const std::shared_ptr<KSFoyerView>& view) {
    _scrollGestureController = KSFoyerScrollGestureController::withFoyerViewSystemGestureManager(
        view, KSShellServices::current().hardware().mainDisplaySystemGestureManager());
    // The gestures live as long as the controller: their handle shares the controller's.
    _scrollGestureController->setDelegate(std::shared_ptr<KSFoyerScrollGestureControllerDelegate>(
        _foyer.sharedFromThis<KSFoyerViewController>(), this));
}

void KSFoyerPagingGestures::invalidate() {
    // A second call, or one before any start, does nothing.
    if (_scrollGestureController) {
        _scrollGestureController->invalidate();
        _scrollGestureController = nullptr;
    }
}

void KSFoyerPagingGestures::controllerWillCancelHorizontalScrolling(KSFoyerScrollGestureController&) {
    if (const auto view = _foyer.foyerView())
        view->setTargetPageIndexForDraggingEnded(
            static_cast<std::int64_t>(_foyer.pages().lastSettledPageIndex()));
}

bool KSFoyerPagingGestures::controllerShouldAllowPanScrollingWithSystemGestureRecognizer(
    KSFoyerScrollGestureController&, const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    const auto& pages = _foyer.pages();
    const auto& layers = _foyer.layers();
    // Page and layers are gathered as one type so the same checks run on each. Inactive or missing
    // ones are left out, and their regions cannot block paging.
    std::vector<std::shared_ptr<KSFoyerViewControllerBase>> active;
    if (const auto page = pages.pageViewControllerAtIndex(pages.lastSettledPageIndex());
        page && page->participantState() == KSFoyerParticipantState::Active) {
        active.push_back(page);
    }
    for (const auto& layer : {layers.bottomPresentationController(), layers.modalPresentationController()}) {
        if (layer && layer->participantState() == KSFoyerParticipantState::Active) {
            active.push_back(layer);
        }
    }
    for (const auto& controller : active) {
        for (const auto& region : controller->presentationRegions()) {
            // The location has to be converted into the region's own space before it is compared
            // with the extent, which only works when that space is a view; other regions are
            // passed over.
            const auto view = std::dynamic_pointer_cast<TKView>(region->coordinateSpace());
            if (region->isReservedForHorizontalScrolling() && view &&
                region->extent().containsPoint(recognizer->locationInView(view))) {
                return false;
            }
        }
        const auto& isolated = controller->isolatedViewController();
        // Isolated content is tested through its own view, and only while the controller is
        // isolating.
        if (isOverSlidingControl(*recognizer, controller->viewIfLoaded()) ||
            (controller->isIsolatingContent() && isolated &&
             isOverSlidingControl(*recognizer, isolated->viewIfLoaded()))) {
            return false;
        }
    }
    return !isOverSlidingControl(*recognizer, _foyer.foyerView());
}

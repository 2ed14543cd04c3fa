#pragma once

#include "cover/KSFoyerScrollGestureController.h"

#include <memory>

class KSFoyerView;
class KSFoyerViewController;
class TKGestureRecognizer;

// The cover's paging gestures while its root view is loaded: the scroll
// gesture controller over the root view, and what it asks of the cover (a
// drag may page unless it starts over a horizontally scrolling region or a
// slider; a cancelled drag ends on the page it started from). Made and owned
// by the cover's root controller. Main thread only.
class KSFoyerPagingGestures final : public KSFoyerScrollGestureControllerDelegate {
public:
    explicit KSFoyerPagingGestures(KSFoyerViewController& foyer);
    KSFoyerPagingGestures(const KSFoyerPagingGestures&) = delete;
    KSFoyerPagingGestures& operator=(const KSFoyerPagingGestures&) = delete;

    // A new controller over the freshly loaded root view.
    void startWithFoyerView(const std::shared_ptr<KSFoyerView>& view);
    // The controller goes with the view.
    void invalidate();
    // nullptr while the view is not loaded.
    const std::shared_ptr<KSFoyerScrollGestureController>& scrollGestureController() const {
        return _scrollGestureController;
    }

    // false over a horizontally scrolling region of the settled page or of an
    // active layer, and over a slider (of theirs, of their isolated content
    // or of the root view).
    bool controllerShouldAllowPanScrollingWithSystemGestureRecognizer(
        KSFoyerScrollGestureController& controller,
        const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    void controllerWillCancelHorizontalScrolling(KSFoyerScrollGestureController& controller) override;

private:
    KSFoyerViewController& _foyer;
    std::shared_ptr<KSFoyerScrollGestureController> _scrollGestureController;
};

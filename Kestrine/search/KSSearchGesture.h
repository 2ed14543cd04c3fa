#pragma once

#include "search/KSSearchGestureObserver.h"

#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKScrollViewDelegate.h"

#include <memory>
#include <set>
#include <string>

class TKGestureRecognizer;
class TKPanGestureRecognizer;

// The hidden scroll view behind the search pull: its own pan never begins
// upwards, so a pull only starts downwards.
class KSSearchScrollView final : public TKScrollView {
public:
    using TKScrollView::TKScrollView;

protected:
    bool _panGestureRecognizerShouldBegin(TKPanGestureRecognizer& recognizer) override;
};

// The one-finger pull that brings search down over the home screen's icon
// pages. It is no recognizer of its own: a hidden scroll view tracks the pull
// (resting at an offset of 94 points with search hidden, 0 with search shown)
// and its pan recognizer sits on a target view, the home screen's page
// scroll view. Its scrolling becomes progress, start, completion and reset
// messages for the observers. One instance for the process; main thread only.
class KSSearchGesture final : public Object, public TKScrollViewDelegate {
public:
    static constexpr double kRestingOffset = 94;
    static constexpr double kPanHysteresis = 18.5;
    static constexpr double kPictureInPictureInsetsDuration = 0.2;

    static std::shared_ptr<KSSearchGesture> create();

    // Use sharedInstance; `_setUp` completes it.
    KSSearchGesture();
    ~KSSearchGesture() override;

    // Moves the hidden scroll view and the pan recognizer to `view`.
    void setTargetView(const std::shared_ptr<TKView>& view);
    const std::shared_ptr<TKView>& targetView() const { return _targetView; }
    // Refits the hidden scroll view to the target view's bounds.
    void updateForRotation();

    // Held weakly.
    void addObserver(const std::shared_ptr<KSSearchGestureObserver>& observer) { _observers.add(observer); }
    void removeObserver(const KSSearchGestureObserver* observer) { _observers.remove(observer); }

    void revealAnimated(bool animated);
    // Back to rest; the observers hear of it first.
    void resetAnimated(bool animated);
    // Any reason turns the pull off; removing a reason not held does nothing.
    void setDisabledForReason(bool disabled, const std::string& reason);
    bool isActivated() const { return _activated; }
    bool isAnimatingResetOrReveal() const { return _animatingResetOrReveal; }
    void requireGestureRecognizerToFail(const std::shared_ptr<TKGestureRecognizer>& recognizer);

    const std::shared_ptr<KSSearchScrollView>& scrollView() const { return _scrollView; }
    const std::shared_ptr<TKPanGestureRecognizer>& panGestureRecognizer() const { return _panGestureRecognizer; }

    // --- TKScrollViewDelegate
    void scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<TKScrollView>& scrollView,
                                                                  const Point& velocity,
                                                                  Point* targetContentOffset) override;
    void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<TKScrollView>& scrollView,
                                                bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<TKScrollView>& scrollView) override;

    // For tests and the shared instance.
    void _setUp();
    void updateScrollingEnabled();

private:
    void _tellObserversStartedShowing();
    void _updateForScrollingEnded();
    void _updateForFinalContentOffset();
    void _displayLaunched(const std::shared_ptr<Object>& object);
    template <class Body> void _withCallbacksSuppressed(Body&& body);

    ObserverList<KSSearchGestureObserver> _observers;
    std::shared_ptr<KSSearchScrollView> _scrollView;
    std::shared_ptr<TKPanGestureRecognizer> _panGestureRecognizer;
    std::shared_ptr<TKView> _targetView;
    double _lastOffset = 0;
    std::set<std::string> _disabledReasons;
    bool _activated = false;
    bool _dismissing = false;
    bool _animatingResetOrReveal = false;
    bool _suppressObserverCallbacks = false;

    bool _isShowingSearch() const;
};

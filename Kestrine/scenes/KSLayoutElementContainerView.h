#pragma once

#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKGestureRecognizerDelegate.h"
#include "toolkit/TKPropertyAnimating.h"
#include "toolkit/TKView.h"

#include <memory>

class KSLayoutElementAdornmentView;
class KSLayoutElementContainerView;
class KSLayoutState;
class KSOrientationTransformWrapperView;
class Notification;
class TKGestureRecognizer;

// The element view controller that owns a container view.
class KSLayoutElementContainerViewDelegate {
public:
    virtual ~KSLayoutElementContainerViewDelegate() = default;

    // The user asked to return from the dimmed element.
    virtual void handleReturnActionForLayoutElementContainingView(KSLayoutElementContainerView& view) = 0;
    // Whether a swipe starting at `location` (in the container) may act on the dimming view.
    virtual bool shouldAllowSwipeInDimmingViewAtStartLocationInLayoutElementContainingView(
        const Point& location, KSLayoutElementContainerView& view) = 0;
    virtual std::shared_ptr<KSLayoutState>
    layoutStateForLayoutElementContainingView(KSLayoutElementContainerView& view) = 0;
};

// The rectangle one layout element occupies on its display. Its content is
// laid out in `orientation` inside an orientation wrapper, under an
// adornment view with the dimming overlay and the pin-resize grabber. On
// side-by-side devices a tap or a swipe on the overlay returns to the
// undimmed element, and the grabber stays centred in the part of the element
// above the software keyboard. Call init() once after making it.
class KSLayoutElementContainerView : public TKView,
                                     public TKPropertyAnimating,
                                     public TKGestureRecognizerDelegate {
public:
    explicit KSLayoutElementContainerView(const Rect& frame);
    ~KSLayoutElementContainerView() override;
    virtual void init();

    const std::shared_ptr<KSLayoutElementAdornmentView>& adornmentView() const { return _adornmentView; }
    const std::shared_ptr<KSOrientationTransformWrapperView>& _contentWrapperView() const {
        return _contentWrapper;
    }

    std::shared_ptr<KSLayoutElementContainerViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSLayoutElementContainerViewDelegate>& delegate) {
        _delegate = delegate;
    }

    // Forwarded to the adornment view.
    std::int64_t dimmingLevel() const;
    void setDimmingLevel(std::int64_t level);
    void setDimmingLevelWithPercent(std::int64_t level, double percent);
    std::int64_t sideSwitcherGrabberStyle() const;
    void setSideSwitcherGrabberStyle(std::int64_t style);
    bool isSideSwitcherGrabberPressed() const;
    void setSideSwitcherGrabberPressed(bool pressed);
    bool wantsPinResizeGrabber() const;
    void setPinResizeGrabberHorizontalOffset(double offset);

    void setWantsPinResizeGrabber(bool wants) { setWantsPinResizeGrabberWithPercent(wants, 1); }
    // Shown only while the primary element of the delegate's layout can be
    // resized side by side (trellis-capable and dynamic resizing).
    void setWantsPinResizeGrabberWithPercent(bool wants, double percent);
    // In the container's coordinates.
    Rect pinResizeGrabberFrame() const;

    // Hidden, untransformed, undimmed, without content, keyboard and resize.
    virtual void prepareForReuse();
    // Around layout transitions: the grabber's look is evaluated again.
    void willBeginTransition() { updateVibrancyForPinResizeGrabberView(); }
    void didEndTransition() { updateVibrancyForPinResizeGrabberView(); }
    // Around a resize by the user.
    void willBeginResize();
    void didEndResize();
    bool isResizing() const { return _resizing; }
    void setResizing(bool resizing) { _resizing = resizing; }
    // Vibrant beside an overlaid side application, beside a pinned one only while resizing.
    void updateVibrancyForPinResizeGrabberView();
    virtual void setLayoutElementViewAlpha(double) {}

    TKInterfaceOrientation orientation() const { return _orientation; }
    virtual void setOrientation(TKInterfaceOrientation orientation);
    virtual TKInterfaceOrientationMask _supportedOrientations() const {
        return TKInterfaceOrientationMaskAll;
    }

    const std::shared_ptr<TKView>& contentView() const { return _contentView; }
    void setContentView(const std::shared_ptr<TKView>& view);

    bool isKeyboardVisible() const { return _keyboardVisible; }
    const Rect& keyboardFrame() const { return _keyboardFrame; }

    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;

    bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;

private:
    // Depth changes animate inside a view animation.
    bool _shouldAnimatePropertyWithKey(const std::string& key) const override;
    void _handleDimmingViewGesture();

    std::shared_ptr<KSLayoutElementAdornmentView> _adornmentView;
    std::shared_ptr<TKView> _contentView;
    std::shared_ptr<KSOrientationTransformWrapperView> _contentWrapper;
    std::shared_ptr<TKGestureRecognizer> _dismissTapRecognizer;
    std::shared_ptr<TKGestureRecognizer> _dismissSwipeRecognizer;
    std::weak_ptr<KSLayoutElementContainerViewDelegate> _delegate;
    TKInterfaceOrientation _orientation = TKInterfaceOrientation::Portrait;
    bool _keyboardVisible = false;
    Rect _keyboardFrame;
    bool _resizing = false;

    void _keyboardFrameWillChange(const Notification& notification);
    void _updatePinResizeGrabberVerticalOffsetWithAnimationDuration(double duration);
};

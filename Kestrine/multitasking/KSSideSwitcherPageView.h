#pragma once

#include "switcher/KSAppSwitcherPageView.h"

#include "toolkit/TKGestureRecognizerDelegate.h"

#include <memory>

class KSIconViewMap;
class KSSideSwitcherPageView;
class TKGestureRecognizer;
class TKLongPressGestureRecognizer;
class TKTapGestureRecognizer;

// The side switcher controller, as the cards see it.
class KSSideSwitcherPageViewDelegate : public KSAppSwitcherPageViewDelegate {
public:
    virtual std::shared_ptr<KSIconViewMap> iconViewMapForSwitcherPageView(const KSSideSwitcherPageView& pageView) = 0;
    virtual AffineTransform overlayViewTransformForPageView(const KSSideSwitcherPageView& pageView) = 0;
    virtual bool canSelectPageViewNumberOfTaps(const KSSideSwitcherPageView& pageView, unsigned long numberOfTaps) = 0;
    virtual void selectedPageView(const std::shared_ptr<KSSideSwitcherPageView>& pageView) = 0;
};

// One card of the side switcher: an application's content with its icon
// laid over it. A tap or a double tap picks the card (after the delegate
// allows it): the card squishes, and 25 ms later the delegate hears of the
// pick. A long press squishes the card while the finger stays on it.
// Made with make(); main thread only.
class KSSideSwitcherPageView final : public KSAppSwitcherPageView, public TKGestureRecognizerDelegate {
public:
    static constexpr double kLongPressMinimumDuration = 0.12;
    static constexpr double kTapDeliveryDelay = 0.025;
    static constexpr double kSquishScale = 0.9;

    static std::shared_ptr<KSSideSwitcherPageView> make(const Rect& frame);
    // Use make.
    explicit KSSideSwitcherPageView(const Rect& frame) : KSAppSwitcherPageView(frame) {}

    // Also keeps the delegate's icon view map (dropped with the delegate).
    void setDelegate(const std::shared_ptr<KSAppSwitcherPageViewDelegate>& delegate) override;
    const std::shared_ptr<KSIconViewMap>& iconViewMap() const { return _iconViewMap; }

    bool shouldShowAppIconAsOverlay() const { return _shouldShowAppIconAsOverlay; }
    void setShouldShowAppIconAsOverlay(bool shows) { _shouldShowAppIconAsOverlay = shows; }
    bool isShowingAppIconAsOverlay() const { return _isShowingAppIconAsOverlay; }
    bool isActivating() const { return _isActivating; }

    const std::shared_ptr<TKTapGestureRecognizer>& tapGestureRecognizer() const { return _tapGestureRecognizer; }
    const std::shared_ptr<TKTapGestureRecognizer>& doubleTapGestureRecognizer() const {
        return _doubleTapGestureRecognizer;
    }
    const std::shared_ptr<TKLongPressGestureRecognizer>& longPressGestureRecognizer() const {
        return _longPressGestureRecognizer;
    }
    const std::shared_ptr<TKLongPressGestureRecognizer>& pressDownGestureRecognizer() const {
        return _pressDownGestureRecognizer;
    }

    void prepareToBecomeVisibleIfNecessary() override;
    void respondToBecomingInvisibleIfNecessary() override;
    void invalidate() override;
    void layoutSubviews() override;

    // Any two of the card's recognizers may recognize together.
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) override;
    bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;

    void _handleLongPressGesture(TKGestureRecognizer& recognizer);
    void handleTapGesture(TKGestureRecognizer& recognizer);

protected:
    AffineTransform _overlayTransform() const override;

private:
    void _installGestureRecognizers();
    std::shared_ptr<KSSideSwitcherPageViewDelegate> _sideSwitcherDelegate() const;
    void _showAppIconOverlayIfNecessary();
    void _removeAppIconOverlay();
    void _squish(bool squished);

    bool _shouldShowAppIconAsOverlay = false;
    bool _isShowingAppIconAsOverlay = false;
    bool _isActivating = false;
    std::shared_ptr<KSIconViewMap> _iconViewMap;
    std::shared_ptr<TKTapGestureRecognizer> _tapGestureRecognizer;
    std::shared_ptr<TKTapGestureRecognizer> _doubleTapGestureRecognizer;
    std::shared_ptr<TKLongPressGestureRecognizer> _longPressGestureRecognizer;
    std::shared_ptr<TKLongPressGestureRecognizer> _pressDownGestureRecognizer;
};

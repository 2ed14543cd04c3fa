#pragma once

#include "graphics/AffineTransform.h"
#include "toolkit/TKPropertyAnimating.h"
#include "toolkit/TKView.h"

#include <cstdint>
#include <memory>

class KSAppSwitcherPageContentView;
class KSAppSwitcherPageView;
class KSAppSwitcherSoftOutlineShadowView;
class KSDisplayItem;
class KSWorkspaceTransitionRequest;

// How a page's content is sized.
enum class KSAppSwitcherPageResizingPolicy : std::int64_t {
    // The content fills the page's bounds.
    FillBounds = 1,
    // The content takes the delegate's content size, at the origin.
    DelegateSize = 2,
};

// Sizes and transforms a page's content.
class KSAppSwitcherPageViewDelegate {
public:
    virtual ~KSAppSwitcherPageViewDelegate() = default;
    // Any value but the policies above leaves the content's frame alone.
    virtual std::int64_t resizingPolicyForPageView(const KSAppSwitcherPageView& pageView) = 0;
    virtual AffineTransform contentViewTransformForPageView(const KSAppSwitcherPageView& pageView) = 0;
    // Asked for the DelegateSize policy; the page's own size unless a delegate says otherwise.
    virtual Size contentViewSizeForPageView(const KSAppSwitcherPageView& pageView);
};

// The frame of every switcher card: it holds one page content, rounds its
// corners, draws a soft outline shadow around it, darkens it, lays an overlay
// over it and, unless told otherwise, swallows touches so that the switcher's
// own recognizers get them. Main thread only.
//
// Subviews, back to front: anything else, the shadow, the content, the
// darkening, the overlay and the touch blocker.
class KSAppSwitcherPageView : public TKView, public TKPropertyAnimating {
public:
    // The shadow reaches this far beyond the content on every side.
    static constexpr double kShadowOutset = 22;
    static double shadowOutset() { return kShadowOutset; }

    static std::shared_ptr<KSAppSwitcherPageView> withFrame(const Rect& frame);
    explicit KSAppSwitcherPageView(const Rect& frame);

    const std::shared_ptr<KSAppSwitcherPageContentView>& view() const { return _view; }
    void setView(std::shared_ptr<KSAppSwitcherPageContentView> view) { setViewAnimated(std::move(view), false); }
    // Animated, the new content fades in over 0.35 s over the old, which goes at the end.
    virtual void setViewAnimated(std::shared_ptr<KSAppSwitcherPageContentView> view, bool animated);

    const std::shared_ptr<const KSDisplayItem>& displayItem() const { return _displayItem; }
    void setDisplayItem(std::shared_ptr<const KSDisplayItem> item) { _displayItem = std::move(item); }

    const std::shared_ptr<TKView>& overlay() const { return _overlayView; }
    void setOverlay(std::shared_ptr<TKView> overlay);
    double overlayAlpha() const;
    void setOverlayAlpha(double alpha);
    double contentAlpha() const;
    void setContentAlpha(double alpha);

    // Nothing assigns one so far; when there is one its layer follows the corner radius.
    std::shared_ptr<TKView> auxiliaryView() const { return _auxiliaryView.lock(); }

    bool blocksTouches() const;
    void setBlocksTouches(bool blocks);

    double cornerRadius() const { return _cornerRadius; }
    void setCornerRadius(double radius);
    // A change of the page's corner radius inside a view animation animates with it.
    bool _shouldAnimatePropertyWithKey(const std::string& key) const override;
    // 0 no shadow; any other value the soft outline shadow.
    std::int64_t shadowStyle() const { return _shadowStyle; }
    void setShadowStyle(std::int64_t style);
    double shadowAlpha() const { return _shadowAlpha; }
    void setShadowAlpha(double alpha);
    const std::shared_ptr<KSAppSwitcherSoftOutlineShadowView>& shadowView() const { return _shadowView; }
    bool shouldClipShadow() const;
    void setShouldClipShadow(bool clip);
    // In the page's coordinates.
    Rect shadowClippingFrame() const;
    void setShadowClippingFrame(const Rect& frame);

    double darkeningAlpha() const;
    void setDarkeningAlpha(double alpha);
    const std::shared_ptr<TKView>& contentDarkeningView() const { return _contentDarkeningView; }

    std::shared_ptr<KSAppSwitcherPageViewDelegate> delegate() const { return _delegate.lock(); }
    virtual void setDelegate(const std::shared_ptr<KSAppSwitcherPageViewDelegate>& delegate) { _delegate = delegate; }

    // Ends the content's life and empties the page.
    virtual void invalidate();

    // Forwarded to the content.
    virtual void prepareToBecomeVisibleIfNecessary();
    virtual void respondToBecomingInvisibleIfNecessary();
    void viewPresenting(const std::shared_ptr<const KSDisplayItem>& item, bool interactive, double initialProgress,
                        const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
    void viewDismissing(const std::shared_ptr<const KSDisplayItem>& item, bool interactive, double initialProgress,
                        const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
    void updateTransitionProgress(double progress);
    void interactionDidEnd(bool committed);
    // Also drops the darkening.
    void transitionDidEnd(bool finished, bool presentation);

    void layoutSubviews() override;

protected:
    virtual Point _centerForSubviewLayout() const;
    virtual AffineTransform _scaleTransform() const;
    virtual AffineTransform _overlayTransform() const;
    void _orderSubviews();
    // Adds what every page holds from the start; factories call it once.
    void _installSubviews();

private:
    void _updateShadow();
    void _removeOldContent(const std::shared_ptr<KSAppSwitcherPageContentView>& oldView);

    std::shared_ptr<TKView> _hitTestBlocker;
    std::shared_ptr<KSAppSwitcherPageContentView> _view;
    std::shared_ptr<TKView> _overlayView;
    std::shared_ptr<const KSDisplayItem> _displayItem;
    std::shared_ptr<TKView> _contentDarkeningView;
    std::int64_t _shadowStyle = 0;
    double _shadowAlpha = 0;
    double _cornerRadius = 0;
    std::shared_ptr<KSAppSwitcherSoftOutlineShadowView> _shadowView;
    std::weak_ptr<TKView> _auxiliaryView;
    std::weak_ptr<KSAppSwitcherPageViewDelegate> _delegate;
};

#pragma once

#include "graphics/AffineTransform.h"
#include "graphics/Geometry.h"
#include "toolkit/TKCoordinateSpace.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayerDelegate.h"
#include "toolkit/TKLayoutDirection.h"
#include "toolkit/TKResponder.h"
#include "toolkit/TKViewAnimation.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TKColor;
class TKEvent;
class TKGestureRecognizer;
class TKLayoutGuide;
class TKViewDelegate;
class TKWindow;

// How a view follows a change of its superview's bounds size: the flexible
// parts (margins and size, per axis) share the change in proportion to their
// current lengths; with no flexible part on an axis the view keeps its place.
using TKViewAutoresizing = unsigned long;
constexpr TKViewAutoresizing TKViewAutoresizingNone = 0;
constexpr TKViewAutoresizing TKViewAutoresizingFlexibleLeftMargin = 1 << 0;
constexpr TKViewAutoresizing TKViewAutoresizingFlexibleWidth = 1 << 1;
constexpr TKViewAutoresizing TKViewAutoresizingFlexibleRightMargin = 1 << 2;
constexpr TKViewAutoresizing TKViewAutoresizingFlexibleTopMargin = 1 << 3;
constexpr TKViewAutoresizing TKViewAutoresizingFlexibleHeight = 1 << 4;
constexpr TKViewAutoresizing TKViewAutoresizingFlexibleBottomMargin = 1 << 5;

// A rectangle of the interface: geometry, appearance, a tree of subviews (the
// first at the back, the last in front) and event handling. Views are held by
// std::shared_ptr: a view holds its subviews; its superview and its controller
// are weak back-pointers. Main-thread only.
//
// Every view has a layer (layer()), which keeps the view's geometry and
// appearance: the frame, bounds, centre (the layer's position), transform,
// alpha (its opacity), hidden flag, background colour and clipping (its
// masking to bounds) are the layer's, and the layers of the subviews are
// sublayers of the view's layer in the order of the subviews. The view is
// its layer's delegate; a view's layer never animates a change by itself.
//
// Layout: setNeedsLayout() marks a view; once per run-loop turn, at the
// commit of the layer transaction before the loop waits, every window lays out
// its marked views, parents before children (TKLayoutScheduler).
// layoutIfNeeded() does the same at once. A change of the bounds size first
// resizes the subviews by their autoresizing masks, then marks the view, so
// the masks are applied before layoutSubviews() runs.
class TKView : public TKResponder, public TKLayerDelegate, public TKCoordinateSpace {
public:
    // A view with an empty frame.
    TKView();
    explicit TKView(const Rect& frame);
    ~TKView() override;

    // The layer that shows this view.
    std::shared_ptr<TKLayer> layer() const;

    // --- Animation blocks (see TKViewAnimation): changes of the frame,
    // bounds, centre, transform, alpha and background colour made in
    // `animations` animate; the completion gets whether they all finished.
    using AnimationCompletion = TKViewAnimation::Completion;
    static void animateWithDurationDelayOptionsAnimationsCompletion(TimeInterval duration, TimeInterval delay,
                                                                    TKViewAnimationOptions options,
                                                                    const std::function<void()>& animations,
                                                                    AnimationCompletion completion);
    static void animateWithDurationAnimationsCompletion(TimeInterval duration, const std::function<void()>& animations,
                                                        AnimationCompletion completion);
    static void animateWithDurationAnimations(TimeInterval duration, const std::function<void()>& animations);
    // A spring coming to rest around `duration`: damping ratio 1 does not
    // overshoot; the velocity is in distances per second.
    static void animateWithDurationDelayUsingSpringWithDampingInitialSpringVelocityOptionsAnimationsCompletion(
        TimeInterval duration, TimeInterval delay, double dampingRatio, double velocity,
        TKViewAnimationOptions options, const std::function<void()>& animations, AnimationCompletion completion);
    static void animateKeyframesWithDurationDelayOptionsAnimationsCompletion(TimeInterval duration, TimeInterval delay,
                                                                             TKViewAnimationOptions options,
                                                                             const std::function<void()>& animations,
                                                                             AnimationCompletion completion);
    static void addKeyframeWithRelativeStartTimeRelativeDurationAnimations(double startTime, double duration,
                                                                           const std::function<void()>& animations);
    static void performWithoutAnimation(const std::function<void()>& animations);

    // --- Geometry (see TKViewGeometry)
    Rect frame() const;
    virtual void setFrame(const Rect& frame);
    Rect bounds() const override;
    virtual void setBounds(const Rect& bounds);
    Point center() const;
    virtual void setCenter(const Point& center);
    AffineTransform transform() const;
    virtual void setTransform(const AffineTransform& transform);

    // --- Appearance
    double alpha() const { return _layer->opacity(); }
    virtual void setAlpha(double alpha);
    bool isHidden() const { return _layer->isHidden(); }
    virtual void setHidden(bool hidden);
    std::shared_ptr<const TKColor> backgroundColor() const { return _layer->backgroundColor(); }
    virtual void setBackgroundColor(std::shared_ptr<const TKColor> color);
    bool clipsToBounds() const { return _layer->masksToBounds(); }
    void setClipsToBounds(bool clips) { _layer->setMasksToBounds(clips); }
    bool isUserInteractionEnabled() const { return _userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { _userInteractionEnabled = enabled; }
    long tag() const { return _tag; }
    void setTag(long tag) { _tag = tag; }

    // --- Drawing as a backdrop overlay
    // A view drawn as a backdrop overlay blends its picture with what lies
    // behind it: mode 1 over it as it is, 2 darker (plus-darker), 3 lighter
    // (plus-lighter). Mode 0 (the default) draws the view as any other; any
    // other mode is refused (logged) and changes nothing.
    bool _drawsAsBackdropOverlay() const { return _overlayBlendMode != 0; }
    std::int64_t _backdropOverlayBlendMode() const { return _overlayBlendMode; }
    void _setDrawsAsBackdropOverlayWithBlendMode(std::int64_t mode);

    // --- Layout direction
    TKSemanticContentAttribute semanticContentAttribute() const { return _semanticContentAttribute; }
    // Marks the view for layout on a change.
    void setSemanticContentAttribute(TKSemanticContentAttribute attribute);
    // The direction the view lays out in: fixed by its own attribute unless it
    // is unspecified; then by the nearest ancestor whose attribute is not, and
    // failing that the application's.
    TKUserInterfaceLayoutDirection effectiveUserInterfaceLayoutDirection() const;
    // Whether the view lays out right to left.
    bool _shouldReverseLayoutDirection() const {
        return effectiveUserInterfaceLayoutDirection() == TKUserInterfaceLayoutDirection::RightToLeft;
    }
    // The direction of an attribute, where unspecified means the application's.
    static TKUserInterfaceLayoutDirection userInterfaceLayoutDirectionForSemanticContentAttribute(
        TKSemanticContentAttribute attribute);

    // --- The view tree
    std::shared_ptr<TKView> superview() const { return _superview.lock(); }
    // Back to front; a copy, so the tree may change while a caller walks it.
    std::vector<std::shared_ptr<TKView>> subviews() const { return _subviews; }
    // The nearest window at or above this view; nullptr when it is in none.
    std::shared_ptr<TKWindow> window() const;

    // Adds `view` in front of the other subviews, taking it from its current
    // superview. Adding this view, one of its ancestors or a window is a
    // programming error.
    void addSubview(const std::shared_ptr<TKView>& view);
    // At `index` in the subviews (after `view` has left its place, when it was
    // already one of them); an index past the end adds in front, below 0 at the back.
    void insertSubviewAtIndex(const std::shared_ptr<TKView>& view, long index);
    // Directly in front of, or behind, `siblingSubview`, which must be a subview.
    void insertSubviewAboveSubview(const std::shared_ptr<TKView>& view,
                                   const std::shared_ptr<TKView>& siblingSubview);
    void insertSubviewBelowSubview(const std::shared_ptr<TKView>& view,
                                   const std::shared_ptr<TKView>& siblingSubview);
    void removeFromSuperview();
    // Reorder subviews; a view that is not a subview is left alone. No move hooks run.
    void bringSubviewToFront(const std::shared_ptr<TKView>& view);
    void sendSubviewToBack(const std::shared_ptr<TKView>& view);
    // Both indexes must be valid.
    void exchangeSubviewAtIndexWithSubviewAtIndex(long index1, long index2);

    // True for the view itself and for every view below it.
    bool isDescendantOfView(const std::shared_ptr<TKView>& view) const;
    // The first view with `tag` in a depth-first search from this view (itself included).
    std::shared_ptr<TKView> viewWithTag(long tag);

    // Hooks, called around every change of superview and of window. The window
    // hooks run for the moving view and then every view below it; when a view
    // moves to a new superview the order is willMoveToSuperview,
    // willMoveToWindow, didMoveToWindow, didMoveToSuperview, then the new
    // superview's didAddSubview (the old superview first got willRemoveSubview).
    virtual void willMoveToSuperview(const std::shared_ptr<TKView>& newSuperview);
    virtual void didMoveToSuperview();
    virtual void willMoveToWindow(const std::shared_ptr<TKWindow>& newWindow);
    virtual void didMoveToWindow();
    virtual void didAddSubview(const std::shared_ptr<TKView>& subview);
    virtual void willRemoveSubview(const std::shared_ptr<TKView>& subview);

    // --- Layout guides, in the order added. Adding a guide takes it from the
    // view that owned it; removing one this view does not own does nothing.
    std::vector<std::shared_ptr<TKLayoutGuide>> layoutGuides() const { return _layoutGuides; }
    void addLayoutGuide(const std::shared_ptr<TKLayoutGuide>& guide);
    void removeLayoutGuide(const std::shared_ptr<TKLayoutGuide>& guide);

    // --- Coordinates. Between any two views, in the same window, in different
    // windows (through the fixed coordinate space of the screen, so windows of
    // any level and transform convert) or outside windows. A nullptr view
    // stands for this view's window (for a view in no window, the top of its tree).
    Point convertPointToView(const Point& point, const std::shared_ptr<TKView>& view) const;
    Point convertPointFromView(const Point& point, const std::shared_ptr<TKView>& view) const;
    Rect convertRectToView(const Rect& rect, const std::shared_ptr<TKView>& view) const;
    Rect convertRectFromView(const Rect& rect, const std::shared_ptr<TKView>& view) const;
    // TKCoordinateSpace: with a view as the other space, the conversions
    // above; any other space is asked to convert from or to this view.
    Point convertPointToCoordinateSpace(const Point& point, const TKCoordinateSpace& coordinateSpace) const override;
    Point convertPointFromCoordinateSpace(const Point& point, const TKCoordinateSpace& coordinateSpace) const override;
    Rect convertRectToCoordinateSpace(const Rect& rect, const TKCoordinateSpace& coordinateSpace) const override;
    Rect convertRectFromCoordinateSpace(const Rect& rect, const TKCoordinateSpace& coordinateSpace) const override;

    // --- Sizing
    // The size the view would like within `size`; the default is its current bounds size.
    virtual Size sizeThatFits(const Size& size) const;
    // Resizes the bounds to sizeThatFits(current size), keeping the centre.
    void sizeToFit();
    TKViewAutoresizing autoresizingMask() const { return _autoresizingMask; }
    void setAutoresizingMask(TKViewAutoresizing mask) { _autoresizingMask = mask; }
    // Whether a change of bounds size resizes the subviews by their masks (YES by default).
    bool autoresizesSubviews() const { return _autoresizesSubviews; }
    void setAutoresizesSubviews(bool autoresizes) { _autoresizesSubviews = autoresizes; }

    // --- Layout
    virtual void setNeedsLayout();
    bool needsLayout() const { return _needsLayout; }
    // Lays out now whatever is marked in this view's tree: from the outermost
    // marked ancestor (or this view) down, parents before children.
    void layoutIfNeeded();
    // Positions the subviews; the default does nothing (the masks already ran).
    virtual void layoutSubviews();

    // --- Display: the mark is the layer's, which is displayed at the commit.
    // A view that draws its own content (drawRect, with _drawsContent saying
    // so) draws it into a backing image, its layer's contents, which is kept
    // until the view is marked again or its bounds' size changes.
    virtual void setNeedsDisplay();
    bool needsDisplay() const { return _layer->needsDisplay(); }
    // Draws the content into the current graphics context, in the bounds'
    // space; `rect` is the part to draw (the bounds). The default draws nothing.
    virtual void drawRect(const Rect& rect);
    // Makes the backing image from drawRect, at the scale of the view's screen.
    void displayLayer(TKLayer& layer) override;
    // For the renderer: displays the layer now when it is marked, or when the
    // view draws and its backing image is missing or of another size.
    void _displayIfNeeded();

    // --- Hit testing
    // The deepest view at `point` (in this view's bounds space) that takes
    // touches: nullptr when this view is hidden, nearly transparent (alpha
    // below 0.01), does not take user interaction, is in flight in an
    // animation block that did not allow user interaction, or the point is
    // not inside it; otherwise the first subview hit, front to back, or this view. A
    // subview outside this view's bounds is never reached, clipped or not.
    virtual std::shared_ptr<TKView> hitTestWithEvent(const Point& point,
                                                     const std::shared_ptr<TKEvent>& event);
    // Whether `point` lies in the bounds; answers for hidden and transparent views alike.
    virtual bool pointInsideWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event);

    // --- Gesture recognizers attached to this view, in the order added.
    void addGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer);
    std::vector<std::shared_ptr<TKGestureRecognizer>> gestureRecognizers();

    // --- Responder chain: the view controller managing this view when there
    // is one, else the superview.
    std::shared_ptr<TKResponder> nextResponder() const override;
    std::shared_ptr<TKViewDelegate> _viewDelegate() const { return _viewDelegateReference.lock(); }
    // Called by the view controller that takes this view (nullptr to let go).
    void _setViewDelegate(const std::shared_ptr<TKViewDelegate>& controller);

    // "<TKView: 0x...; frame = {{0, 0}, {10, 10}}; tag = 1; hidden = YES>"
    // (tag, alpha and hidden only when not the default).
    std::string description() const override;

    std::shared_ptr<TKWindow> _responderWindow() const override;

protected:
    // A view shown by a layer of a subclass of TKLayer (a layer host).
    TKView(const Rect& frame, std::shared_ptr<TKLayer> layer);

    // The transform from this view's bounds space to the space its topmost
    // ancestor sits in: the screen's for a view in a window.
    AffineTransform _transformToRootSpace() const;
    // From this view's bounds space to `view`'s.
    AffineTransform _transformToView(const TKView& view) const;

    // Whether the view draws its own content with drawRect (NO by default).
    virtual bool _drawsContent() const { return false; }

private:
    const TKView* _topView() const;
    bool _isDescendantOf(const TKView* view) const;
    std::size_t _indexOfSubview(const TKView* view) const;
    // Inserts `view` just below (above = 0) or above (above = 1) a subview.
    void _insertSubviewBesideSubview(const std::shared_ptr<TKView>& view, const std::shared_ptr<TKView>& siblingSubview,
                                     std::size_t above);
    void _moveToSuperview(const std::shared_ptr<TKView>& newSuperview, std::size_t index);
    void _moveSubviewToIndex(const std::shared_ptr<TKView>& view, std::size_t index);
    // Puts the layer of the subview at `index` among the layers of the
    // subviews around it, so that sublayers follow the subviews' order.
    void _placeLayerOfSubviewAtIndex(std::size_t index);
    void _resignFirstResponderLeaving(const std::shared_ptr<TKWindow>& oldWindow);
    void _notifyWillMoveToWindow(const std::shared_ptr<TKWindow>& newWindow);
    void _notifyDidMoveToWindow();
    void _boundsDidChange(const Rect& oldBounds);
    void _resizeWithOldSuperviewSize(const Size& oldSize);
    void _layoutTreeIfNeeded();
    void _layoutNow();
    // Marks this view and its ancestors as holding a view that needs layout,
    // up to the first one marked already.
    void _markSubtreeNeedsLayout();
    // Runs `change`, which sets the layer properties `keyPaths`, so that an
    // open animation block animates them.
    void _changeLayer(std::initializer_list<const char*> keyPaths, const std::function<void()>& change);

    std::shared_ptr<TKLayer> _layer;
    bool _userInteractionEnabled = true;
    long _tag = 0;
    TKSemanticContentAttribute _semanticContentAttribute = TKSemanticContentAttribute::Unspecified;
    std::int64_t _overlayBlendMode = 0;
    TKViewAutoresizing _autoresizingMask = TKViewAutoresizingNone;
    bool _autoresizesSubviews = true;
    bool _needsLayout = false;
    // This view or one below it may need layout; a layout pass walks only
    // into marked views. Every ancestor of a marked view is marked.
    bool _subtreeNeedsLayout = false;
    // The bounds' size the backing image was drawn at; none yet.
    std::optional<Size> _drawnSize;

    std::weak_ptr<TKView> _superview;
    std::vector<std::shared_ptr<TKView>> _subviews;
    std::vector<std::shared_ptr<TKLayoutGuide>> _layoutGuides;
    std::weak_ptr<TKViewDelegate> _viewDelegateReference;
};

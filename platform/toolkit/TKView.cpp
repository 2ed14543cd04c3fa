/*
 * Backs a view tree with a parallel layer tree: geometry and appearance live in each view's layer,
 * while the view keeps subview order, layout marks and the links to its controller and superview.
 * Animatable setters go through _changeLayer, and a change of bounds then resizes subviews and
 * marks layout. Tree changes meet in _moveToSuperview, which runs the hooks, moves the layer and
 * carries layout marks upwards. Marks wait until a layout walk from the window or from
 * layoutIfNeeded clears them from the top down. Coordinate conversion and hit testing are computed
 * from the layers' transforms.
 */
#include "toolkit/TKView.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "toolkit/TKBackdropOverlay.h"
#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKGestureEnvironment.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayoutGuide.h"
#include "toolkit/TKLayoutScheduler.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKViewDelegate.h"
#include "toolkit/TKWindow.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

namespace {

// Below this a view is too transparent to take touches.
constexpr double kMinimumHitTestAlpha = 0.01;

// One axis of autoresizing: the flexible parts among the margin before, the
// length and the margin after share the change of the superview's extent in
// proportion to their lengths (equally when all of them are empty).
struct AxisResize {
    double origin;
    double length;
};

// With origin 10 and length 80 in an extent growing from 100 to 200, all three parts flexible
// weigh 10, 80 and 10, so the result is origin 20 and length 160. With the length alone flexible
// it takes the whole change: origin 10, length 180.
AxisResize resizeAxis(double origin, double length, double oldExtent, double newExtent, bool flexibleBefore,
                      bool flexibleLength, bool flexibleAfter) {
    const double change = newExtent - oldExtent;
    const int flexibleParts = int(flexibleBefore) + int(flexibleLength) + int(flexibleAfter);
    // Besides saving work, this keeps flexibleParts from being zero in the division below.
    if (change == 0 || flexibleParts == 0) {
        return {origin, length};
    }
    // Parts that are not flexible weigh nothing, and a negative margin (a view reaching past its
    // superview's edge) counts as empty, so the weights cannot turn a share against the direction
    // of the change.
    const double before = flexibleBefore ? std::max(origin, 0.0) : 0;
    const double middle = flexibleLength ? std::max(length, 0.0) : 0;
    const double after = flexibleAfter ? std::max(oldExtent - origin - length, 0.0) : 0;
    const double total = before + middle + after;
    const auto share = [&](bool flexible, double part) {
        if (!flexible) {
            return 0.0;
        }
        // The equal split covers flexible parts that are all empty: a view filling an extent of
        // 100 with both margins flexible gets origin 50 when the extent becomes 200, because each
        // margin takes half of the change.
        return total > 0 ? change * part / total : change / flexibleParts;
    };
    // A shrinking superview can ask for more than the length has: 80 inside an extent going from
    // 100 to 10 would become -10, so it stops at 0. The margin after is not returned, since it
    // follows from the other two.
    return {origin + share(flexibleBefore, before), std::max(length + share(flexibleLength, middle), 0.0)};
}

// From the bounds space of `from` to that of `to`, through the space both trees hang in.
AffineTransform transformBetween(const AffineTransform& fromToRoot, const AffineTransform& toToRoot) {
    // The left transform is applied first: up from the source to the common space, then down into
    // the target. Both arguments must therefore lead to the same space, which holds for two views
    // of one tree.
    return fromToRoot.concat(toToRoot.invert());
}

// The layer's compositing filter for a backdrop overlay's blend mode; none
// for a mode the toolkit does not know.
std::optional<std::string> compositingFilterOfBackdropOverlay(std::int64_t mode) {
    switch (mode) {
    case TKBackdropOverlayNone:
        // An empty name is still a value, so this mode passes the caller's check and is stored
        // like the others; nullopt alone means refusal.
        return std::string();
    case TKBackdropOverlaySourceOver:
        return TKCompositingFilterSourceOver;
    case TKBackdropOverlayPlusDarker:
        return TKCompositingFilterPlusDarker;
    case TKBackdropOverlayPlusLighter:
        return TKCompositingFilterPlusLighter;
    default:
        return std::nullopt;
    }
}

} // namespace

TKView::TKView() : TKView(Rect{}) {}

TKView::TKView(const Rect& frame) : TKView(frame, std::make_shared<TKLayer>()) {}

TKView::TKView(const Rect& frame, std::shared_ptr<TKLayer> layer) : _layer(std::move(layer)) {
    // A layer backs at most one view and must arrive detached, because from here on its place in a
    // layer tree is decided by the view's place among its siblings.
    KS_PARAMETER_ASSERT(_layer != nullptr && _layer->superlayer() == nullptr && !_layer->_isViewBacked());
    _layer->_setViewBacked(true);
    _layer->setFrame(frame);
}

TKView::~TKView() {
    // Guides are shared and can outlive the view, but they point back to it with a plain pointer,
    // which would dangle if it were not cleared here.
    for (const auto& guide : _layoutGuides) {
        guide->_owningView = nullptr;
    }
}

// The view becomes its layer's delegate once it is owned (a view under
// construction has no shared self yet).
std::shared_ptr<TKLayer> TKView::layer() const {
    // The delegate is attached lazily on the first call made after a shared owner exists. Code
    // that needs the layer to reach its view has to call layer() instead of reading _layer
    // directly.
    if (_layer->delegate().expired()) {
        if (std::shared_ptr<Object> self = std::const_pointer_cast<Object>(weak_from_this().lock())) {
            _layer->setDelegate(std::dynamic_pointer_cast<TKLayerDelegate>(self));
        }
    }
    return _layer;
}

// --- Animation blocks

void TKView::animateWithDurationDelayOptionsAnimationsCompletion(TimeInterval duration, TimeInterval delay,
                                                                 TKViewAnimationOptions options,
                                                                 const std::function<void()>& animations,
                                                                 AnimationCompletion completion) {
    // The block and keyframe entry points hold no animation state here; they pick a prototype
    // (basic or spring) or pass their arguments straight on to TKViewAnimation.
    TKViewAnimation::animateWithPrototypeDelayOptionsAnimationsCompletion(
        TKViewAnimation::basicPrototype(duration, options), delay, options, animations, std::move(completion));
}

void TKView::animateWithDurationAnimationsCompletion(TimeInterval duration, const std::function<void()>& animations,
                                                     AnimationCompletion completion) {
    animateWithDurationDelayOptionsAnimationsCompletion(duration, 0, 0, animations, std::move(completion));
}

void TKView::animateWithDurationAnimations(TimeInterval duration, const std::function<void()>& animations) {
    animateWithDurationDelayOptionsAnimationsCompletion(duration, 0, 0, animations, {});
}

void TKView::animateWithDurationDelayUsingSpringWithDampingInitialSpringVelocityOptionsAnimationsCompletion(
    TimeInterval duration, TimeInterval delay, double dampingRatio, double velocity, TKViewAnimationOptions options,
    const std::function<void()>& animations, AnimationCompletion completion) {
    TKViewAnimation::animateWithPrototypeDelayOptionsAnimationsCompletion(
        TKViewAnimation::springPrototype(duration, dampingRatio, velocity), delay, options, animations,
        std::move(completion));
}

void TKView::animateKeyframesWithDurationDelayOptionsAnimationsCompletion(TimeInterval duration, TimeInterval delay,
                                                                          TKViewAnimationOptions options,
                                                                          const std::function<void()>& animations,
                                                                          AnimationCompletion completion) {
    TKViewAnimation::animateKeyframesWithDurationDelayOptionsAnimationsCompletion(duration, delay, options, animations,
                                                                                  std::move(completion));
}

void TKView::addKeyframeWithRelativeStartTimeRelativeDurationAnimations(double startTime, double duration,
                                                                        const std::function<void()>& animations) {
    TKViewAnimation::addKeyframeWithRelativeStartTimeRelativeDurationAnimations(startTime, duration, animations);
}

void TKView::performWithoutAnimation(const std::function<void()>& animations) {
    TKViewAnimation::performWithoutAnimation(animations);
}

// The key paths name the layer properties the closure is about to change, so a new animatable
// setter must list all that it touches. The closures capture the setters' arguments by reference
// and so must not be kept past the call.
void TKView::_changeLayer(std::initializer_list<const char*> keyPaths, const std::function<void()>& change) {
    TKViewAnimation::_performViewPropertyChange(*this, keyPaths, change);
}

// --- Geometry

Rect TKView::frame() const {
    return _layer->frame();
}

void TKView::setFrame(const Rect& frame) {
    // Read before the change, because _boundsDidChange compares this value with what the layer
    // holds afterwards.
    const Rect oldBounds = _layer->bounds();
    // A frame is not stored as such: setting it moves the layer's position and resizes its bounds,
    // hence two key paths.
    _changeLayer({"bounds", "position"}, [&] { _layer->setFrame(frame); });
    _boundsDidChange(oldBounds);
}

Rect TKView::bounds() const {
    return _layer->bounds();
}

void TKView::setBounds(const Rect& bounds) {
    const Rect oldBounds = _layer->bounds();
    _changeLayer({"bounds"}, [&] { _layer->setBounds(bounds); });
    _boundsDidChange(oldBounds);
}

Point TKView::center() const {
    return _layer->position();
}

void TKView::setCenter(const Point& center) {
    // Moving the centre leaves the bounds alone, so neither subviews nor layout need attention.
    _changeLayer({"position"}, [&] { _layer->setPosition(center); });
}

AffineTransform TKView::transform() const {
    return _layer->affineTransform();
}

void TKView::setTransform(const AffineTransform& transform) {
    _changeLayer({"transform"}, [&] { _layer->setAffineTransform(transform); });
}

// Any change of the bounds marks the view (a scroller lays out as its origin
// moves); a change of size first resizes the subviews by their masks.
void TKView::_boundsDidChange(const Rect& oldBounds) {
    // A frame change that merely moves the view ends here: 100 by 40 stays 100 by 40, and no
    // layout is asked for.
    if (oldBounds == bounds()) {
        return;
    }
    if (oldBounds.size != bounds().size && _autoresizesSubviews) {
        for (const auto& subview : subviews()) {
            // The old size has to be handed over, since this view's bounds already hold the new
            // one and the subviews need both to work out the change.
            subview->_resizeWithOldSuperviewSize(oldBounds.size);
        }
    }
    setNeedsLayout();
}

void TKView::_resizeWithOldSuperviewSize(const Size& oldSize) {
    std::shared_ptr<TKView> parent = superview();
    // Without a mask the frame stays exactly as it is, leaving the view to be placed by its
    // superview's layoutSubviews or by hand.
    if (!parent || _autoresizingMask == TKViewAutoresizingNone) {
        return;
    }
    const Size newSize = parent->bounds().size;
    const Rect current = frame();
    const AxisResize x = resizeAxis(current.minX(), current.width(), oldSize.width, newSize.width,
                                    _autoresizingMask & TKViewAutoresizingFlexibleLeftMargin,
                                    _autoresizingMask & TKViewAutoresizingFlexibleWidth,
                                    _autoresizingMask & TKViewAutoresizingFlexibleRightMargin);
    const AxisResize y = resizeAxis(current.minY(), current.height(), oldSize.height, newSize.height,
                                    _autoresizingMask & TKViewAutoresizingFlexibleTopMargin,
                                    _autoresizingMask & TKViewAutoresizingFlexibleHeight,
                                    _autoresizingMask & TKViewAutoresizingFlexibleBottomMargin);
    // Going through setFrame carries the resize down: if this view's size changes, its own
    // subviews are resized by their masks in turn.
    setFrame(Rect::make(x.origin, y.origin, x.length, y.length));
}

// --- Appearance

void TKView::setAlpha(double alpha) {
    _changeLayer({"opacity"}, [&] { _layer->setOpacity(alpha); });
}

void TKView::setHidden(bool hidden) {
    // Set straight on the layer without _changeLayer, so hiding is not announced to the animation
    // code as a property change.
    _layer->setHidden(hidden);
}

void TKView::setBackgroundColor(std::shared_ptr<const TKColor> color) {
    _changeLayer({"backgroundColor"}, [&] { _layer->setBackgroundColor(std::move(color)); });
}

void TKView::_setDrawsAsBackdropOverlayWithBlendMode(std::int64_t mode) {
    const std::optional<std::string> filter = compositingFilterOfBackdropOverlay(mode);
    // A refused mode leaves both the stored mode and the layer's filter as they were, so the two
    // keep matching.
    if (!filter) {
        TKLogLayer().error("Refusing the backdrop overlay blend mode %lld for %@", static_cast<long long>(mode),
                           description());
        return;
    }
    _overlayBlendMode = mode;
    _layer->setCompositingFilter(*filter);
}

// --- Layout direction

void TKView::setSemanticContentAttribute(TKSemanticContentAttribute attribute) {
    if (attribute == _semanticContentAttribute) {
        return;
    }
    _semanticContentAttribute = attribute;
    setNeedsLayout();
}

TKUserInterfaceLayoutDirection TKView::effectiveUserInterfaceLayoutDirection() const {
    // The view's own attribute wins, then that of the nearest superview that has one, then the
    // application's direction. A view left Unspecified inside a ForceRightToLeft container is
    // therefore right to left, whatever is set further up.
    if (_semanticContentAttribute != TKSemanticContentAttribute::Unspecified) {
        return userInterfaceLayoutDirectionForSemanticContentAttribute(_semanticContentAttribute);
    }
    for (auto view = superview(); view; view = view->superview()) {
        if (view->_semanticContentAttribute != TKSemanticContentAttribute::Unspecified) {
            return userInterfaceLayoutDirectionForSemanticContentAttribute(view->_semanticContentAttribute);
        }
    }
    return TKApplicationUserInterfaceLayoutDirection();
}

TKUserInterfaceLayoutDirection TKView::userInterfaceLayoutDirectionForSemanticContentAttribute(
    TKSemanticContentAttribute attribute) {
    switch (attribute) {
    case TKSemanticContentAttribute::Unspecified: return TKApplicationUserInterfaceLayoutDirection();
    case TKSemanticContentAttribute::ForceRightToLeft: return TKUserInterfaceLayoutDirection::RightToLeft;
    // Playback and spatial content keep left to right even when the application itself runs right
    // to left.
    case TKSemanticContentAttribute::Playback:
    case TKSemanticContentAttribute::Spatial:
    case TKSemanticContentAttribute::ForceLeftToRight: break;
    }
    return TKUserInterfaceLayoutDirection::LeftToRight;
}

// --- The view tree

const TKView* TKView::_topView() const {
    // The result is a plain pointer that owns nothing; it is good for as long as the tree stays
    // together. A view without a superview is its own top.
    const TKView* view = this;
    while (std::shared_ptr<TKView> parent = view->superview()) {
        view = parent.get();
    }
    return view;
}

std::shared_ptr<TKWindow> TKView::window() const {
    // Only the top of a tree can be a window. A view not yet owned (still in
    // its constructor) has no shared self, and is in no window.
    const TKView* top = _topView();
    const auto* window = dynamic_cast<const TKWindow*>(top);
    if (!window) {
        return nullptr;
    }
    return std::const_pointer_cast<TKWindow>(
        std::dynamic_pointer_cast<const TKWindow>(window->weak_from_this().lock()));
}

std::size_t TKView::_indexOfSubview(const TKView* view) const {
    // A view that is not among the subviews yields the size of the list, one past the last index.
    // _insertSubviewBesideSubview relies on this.
    auto position = std::find_if(_subviews.begin(), _subviews.end(),
                                 [view](const auto& subview) { return subview.get() == view; });
    return static_cast<std::size_t>(position - _subviews.begin());
}

void TKView::addSubview(const std::shared_ptr<TKView>& view) {
    insertSubviewAtIndex(view, static_cast<long>(_subviews.size()));
}

void TKView::insertSubviewAtIndex(const std::shared_ptr<TKView>& view, long index) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(view != nullptr);
    // A view counts as its own descendant here, so this rejects adding a view to itself as well as
    // adding one of its superviews, either of which would close a loop and make the upward walks
    // endless.
    KS_PARAMETER_ASSERT(!_isDescendantOf(view.get()));
    KS_PARAMETER_ASSERT(!view->isKindOf<TKWindow>());
    const bool alreadySubview = view->superview().get() == this;
    // A view that is already a subview is taken out before it is put back, so it does not count:
    // among three subviews the valid targets for moving one are 0 to 2, while a newcomer may use 0
    // to 3.
    const auto others = static_cast<long>(_subviews.size()) - (alreadySubview ? 1 : 0);
    const auto position = static_cast<std::size_t>(std::clamp(index, 0L, others));
    // Reordering inside the same superview runs no hooks and marks no layout; only the order of
    // views and layers changes.
    if (alreadySubview) {
        _moveSubviewToIndex(view, position);
    } else {
        view->_moveToSuperview(sharedFromThis<TKView>(), position);
    }
}

void TKView::insertSubviewAboveSubview(const std::shared_ptr<TKView>& view,
                                       const std::shared_ptr<TKView>& siblingSubview) {
    _insertSubviewBesideSubview(view, siblingSubview, 1);
}

void TKView::insertSubviewBelowSubview(const std::shared_ptr<TKView>& view,
                                       const std::shared_ptr<TKView>& siblingSubview) {
    _insertSubviewBesideSubview(view, siblingSubview, 0);
}

void TKView::_insertSubviewBesideSubview(const std::shared_ptr<TKView>& view,
                                         const std::shared_ptr<TKView>& siblingSubview, std::size_t above) {
    KS_PARAMETER_ASSERT(siblingSubview != nullptr && siblingSubview->superview().get() == this);
    if (view == siblingSubview) {
        return;
    }
    // The sibling's index once `view` has left its place among the subviews.
    std::size_t sibling = _indexOfSubview(siblingSubview.get());
    // For subviews A, B, C, inserting A above C finds C at 2. Once A leaves, C is at 1, and adding
    // 1 for "above" gives 2, so the order becomes B, C, A. A newcomer's index equals the size of
    // the list and never triggers the step.
    if (view && _indexOfSubview(view.get()) < sibling) {
        --sibling;
    }
    insertSubviewAtIndex(view, static_cast<long>(sibling + above));
}

void TKView::removeFromSuperview() {
    // A view without a superview is left alone, with no hooks and no check of the thread.
    if (superview()) {
        KS_ASSERT_MAIN_THREAD();
        _moveToSuperview(nullptr, 0);
    }
}

void TKView::bringSubviewToFront(const std::shared_ptr<TKView>& view) {
    if (view && view->superview().get() == this) {
        // The last index is also the end of the list once the view has been taken out, so this
        // puts it in front of its siblings.
        _moveSubviewToIndex(view, _subviews.size() - 1);
    }
}

void TKView::sendSubviewToBack(const std::shared_ptr<TKView>& view) {
    if (view && view->superview().get() == this) {
        _moveSubviewToIndex(view, 0);
    }
}

void TKView::exchangeSubviewAtIndexWithSubviewAtIndex(long index1, long index2) {
    const auto count = static_cast<long>(_subviews.size());
    // Unlike insertion, which clamps its index, an exchange needs two existing subviews.
    KS_PARAMETER_ASSERT(index1 >= 0 && index1 < count && index2 >= 0 && index2 < count);
    std::swap(_subviews[static_cast<std::size_t>(index1)], _subviews[static_cast<std::size_t>(index2)]);
    // Swapping the list does not touch the layers, so both are placed again. With A, B, C and
    // indexes 0 and 2 the list becomes C, B, A: C's layer goes below B's, then A's goes above B's.
    _placeLayerOfSubviewAtIndex(static_cast<std::size_t>(index1));
    _placeLayerOfSubviewAtIndex(static_cast<std::size_t>(index2));
}

void TKView::_moveSubviewToIndex(const std::shared_ptr<TKView>& view, std::size_t index) {
    std::erase(_subviews, view);
    // Clamped after the removal, because the list may have become one shorter than the caller
    // counted.
    const std::size_t position = std::min(index, _subviews.size());
    _subviews.insert(_subviews.begin() + static_cast<long>(position), view);
    _placeLayerOfSubviewAtIndex(position);
}

// Beside the nearest subview whose layer is in place: layers a caller put
// into this view's layer itself keep their places among them.
void TKView::_placeLayerOfSubviewAtIndex(std::size_t index) {
    // layer() instead of _layer, so that the subview is attached as its layer's delegate before
    // the layer joins the tree.
    const std::shared_ptr<TKLayer> layer = _subviews[index]->layer();
    // A subview's layer may sit elsewhere if a caller moved it, and a layer outside this one
    // cannot serve as a reference for the insertion.
    const auto isInPlace = [this](std::size_t at) { return _subviews[at]->_layer->superlayer() == _layer; };
    // The unsigned index is tested before it is decremented, so the loop covers index - 1 down to
    // 0 and does nothing for index 0.
    for (std::size_t below = index; below-- > 0;) {
        if (isInPlace(below)) {
            _layer->insertSublayerAbove(layer, _subviews[below]->_layer);
            return;
        }
    }
    for (std::size_t above = index + 1; above < _subviews.size(); ++above) {
        if (isInPlace(above)) {
            _layer->insertSublayerBelow(layer, _subviews[above]->_layer);
            return;
        }
    }
    // No sibling's layer can serve as a reference, as with the first subview, so the layer is
    // simply added to this one.
    _layer->addSublayer(layer);
}

// Every change of superview, removal included, goes through here so that the
// hooks always run in the same order.
void TKView::_moveToSuperview(const std::shared_ptr<TKView>& newSuperview, std::size_t index) {
    // The superview's list may hold the last owning reference, so this one keeps the view alive
    // after it is erased from there.
    const std::shared_ptr<TKView> self = sharedFromThis<TKView>();
    const std::shared_ptr<TKView> oldSuperview = superview();
    // Both windows are worked out before anything moves, since window() follows the superviews and
    // would give a different answer once _superview has changed.
    const std::shared_ptr<TKWindow> oldWindow = window();
    const std::shared_ptr<TKWindow> newWindow = newSuperview ? newSuperview->window() : nullptr;
    const bool windowChanges = oldWindow != newWindow;

    if (oldSuperview) {
        oldSuperview->willRemoveSubview(self);
    }
    willMoveToSuperview(newSuperview);
    if (windowChanges) {
        if (oldWindow) {
            // Must come before the tree changes and before the window hooks, while the first
            // responder can still act inside its old window.
            _resignFirstResponderLeaving(oldWindow);
        }
        _notifyWillMoveToWindow(newWindow);
    }

    if (oldSuperview) {
        std::erase(oldSuperview->_subviews, self);
        // Marked after the removal, so that the old superview lays out without this view.
        oldSuperview->setNeedsLayout();
    }
    _superview = newSuperview;
    if (newSuperview) {
        auto& siblings = newSuperview->_subviews;
        // Clamped again because the hooks above run caller code, which may have changed the new
        // superview's subviews since the index was computed.
        const std::size_t position = std::min(index, siblings.size());
        siblings.insert(siblings.begin() + static_cast<long>(position), self);
        newSuperview->_placeLayerOfSubviewAtIndex(position);
        // Whatever is marked below this view is now below the new superview too.
        if (_subtreeNeedsLayout) {
            // The marks climb through superviews, and those set while the view was detached
            // stopped at its top. Without this step a layout walk from the window would skip the
            // branch.
            newSuperview->_markSubtreeNeedsLayout();
        }
    } else {
        _layer->removeFromSuperlayer();
    }

    // A move between two superviews in one window sends no window hooks and cancels no touches.
    if (windowChanges) {
        _notifyDidMoveToWindow();
        // Touches on a view that left its window are cancelled at once.
        if (auto dispatcher = TKEventDispatcher::sharedInstanceIfExists()) {
            dispatcher->_viewHierarchyDidChange();
        }
    }
    didMoveToSuperview();
    if (newSuperview) {
        newSuperview->didAddSubview(self);
        newSuperview->setNeedsLayout();
        // Marks made while the view was outside a window scheduled nothing; marking it now that it
        // has its new place does schedule the layout.
        setNeedsLayout();
    }
}

// A first responder inside a tree that leaves its window resigns (and loses
// the status even when it would rather not: it is no longer in the window).
void TKView::_resignFirstResponderLeaving(const std::shared_ptr<TKWindow>& oldWindow) {
    std::shared_ptr<TKResponder> responder = oldWindow->firstResponder();
    if (!responder) {
        return;
    }
    const TKView* responderView = dynamic_cast<const TKView*>(responder.get());
    std::shared_ptr<TKView> controllerView;
    // The first responder may be a controller instead of a view, in which case its view decides
    // whether it belongs to the departing tree. controllerView keeps that view alive for the
    // check.
    if (auto* controller = dynamic_cast<TKViewDelegate*>(responder.get()); !responderView && controller) {
        controllerView = controller->view();
        responderView = controllerView.get();
    }
    // A responder elsewhere in the old window keeps its status.
    if (!responderView || !responderView->_isDescendantOf(this)) {
        return;
    }
    if (!responder->resignFirstResponder()) {
        oldWindow->_setFirstResponder(nullptr);
    }
}

void TKView::_notifyWillMoveToWindow(const std::shared_ptr<TKWindow>& newWindow) {
    // Notices run from the top down: the view, then its controller, then the subviews. A null
    // window means the tree is leaving its window.
    willMoveToWindow(newWindow);
    Message(_viewDelegateReference,
            [&](TKViewDelegate& controller) { controller._viewWillMoveToWindow(newWindow); });
    for (const auto& subview : subviews()) {
        subview->_notifyWillMoveToWindow(newWindow);
    }
}

void TKView::_notifyDidMoveToWindow() {
    didMoveToWindow();
    Message(_viewDelegateReference, [](TKViewDelegate& controller) { controller._viewDidMoveToWindow(); });
    for (const auto& subview : subviews()) {
        subview->_notifyDidMoveToWindow();
    }
}

bool TKView::_isDescendantOf(const TKView* view) const {
    for (const TKView* current = this; current;) {
        if (current == view) {
            // The view itself counts as its own descendant, which both the loop check on insertion
            // and the first responder check depend on.
            return true;
        }
        std::shared_ptr<TKView> parent = current->superview();
        current = parent.get();
    }
    return false;
}

bool TKView::isDescendantOfView(const std::shared_ptr<TKView>& view) const {
    return view && _isDescendantOf(view.get());
}

std::shared_ptr<TKView> TKView::viewWithTag(long tag) {
    // The search is depth first, with a view before its subviews and subviews from back to front,
    // so a duplicated tag gives the first match in that order.
    if (_tag == tag) {
        return sharedFromThis<TKView>();
    }
    for (const auto& subview : _subviews) {
        if (std::shared_ptr<TKView> found = subview->viewWithTag(tag)) {
            return found;
        }
    }
    return nullptr;
}

void TKView::addLayoutGuide(const std::shared_ptr<TKLayoutGuide>& guide) {
    if (!guide) {
        return;
    }
    // A guide has one owner at a time, so adding it here takes it from the previous one. Adding it
    // again to the same view moves it to the end of the list.
    if (TKView* const owner = guide->owningView()) {
        owner->removeLayoutGuide(guide);
    }
    guide->_owningView = this;
    _layoutGuides.push_back(guide);
}

void TKView::removeLayoutGuide(const std::shared_ptr<TKLayoutGuide>& guide) {
    // A guide owned by another view is ignored, so its owner's list and its back pointer stay in
    // agreement.
    if (!guide || guide->owningView() != this) {
        return;
    }
    std::erase(_layoutGuides, guide);
    guide->_owningView = nullptr;
}

// The base hooks do nothing. _moveToSuperview passes a null superview here when the view is being
// removed.
void TKView::willMoveToSuperview(const std::shared_ptr<TKView>&) {}
void TKView::didMoveToSuperview() {}
void TKView::willMoveToWindow(const std::shared_ptr<TKWindow>&) {}
void TKView::didMoveToWindow() {}

void TKView::addGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    // Recognizers are kept by the gesture environment and not by the view, which is why it is
    // asked for them as well.
    TKGestureEnvironment::sharedInstance()->addGestureRecognizerToView(recognizer, sharedFromThis<TKView>());
}

void TKView::removeGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    TKGestureEnvironment::sharedInstance()->removeGestureRecognizerFromView(recognizer, sharedFromThis<TKView>());
}

std::vector<std::shared_ptr<TKGestureRecognizer>> TKView::gestureRecognizers() {
    // Reading must not bring the environment into being; without one, no recognizer has been added
    // and the list is empty.
    auto environment = TKGestureEnvironment::sharedInstanceIfExists();
    return environment ? environment->gestureRecognizersOfView(sharedFromThis<TKView>())
                       : std::vector<std::shared_ptr<TKGestureRecognizer>>{};
}
void TKView::didAddSubview(const std::shared_ptr<TKView>&) {}
void TKView::willRemoveSubview(const std::shared_ptr<TKView>&) {}

// --- Coordinates

AffineTransform TKView::_transformToRootSpace() const {
    AffineTransform transform;
    for (const TKView* view = this; view;) {
        // Each step takes the result one superview further out, ending above the top view's own
        // layer. A view at (10, 20) in a top view at (5, 5), with plain offsets, maps its point
        // (1, 1) to (11, 21) and then (16, 26).
        transform = transform.concat(view->_layer->_transformToSuperlayer());
        std::shared_ptr<TKView> parent = view->superview();
        view = parent.get();
    }
    return transform;
}

AffineTransform TKView::_transformToView(const TKView& view) const {
    return transformBetween(_transformToRootSpace(), view._transformToRootSpace());
}

Point TKView::convertPointToView(const Point& point, const std::shared_ptr<TKView>& view) const {
    // A null view stands for the top of this view's tree, which is the window when the view is in
    // one.
    return _transformToView(view ? *view : *_topView()).applyToPoint(point);
}

Point TKView::convertPointFromView(const Point& point, const std::shared_ptr<TKView>& view) const {
    return (view ? *view : *_topView())._transformToView(*this).applyToPoint(point);
}

Rect TKView::convertRectToView(const Rect& rect, const std::shared_ptr<TKView>& view) const {
    return _transformToView(view ? *view : *_topView()).applyToRect(rect);
}

Rect TKView::convertRectFromView(const Rect& rect, const std::shared_ptr<TKView>& view) const {
    return (view ? *view : *_topView())._transformToView(*this).applyToRect(rect);
}

Point TKView::convertPointToCoordinateSpace(const Point& point, const TKCoordinateSpace& coordinateSpace) const {
    if (const auto* view = dynamic_cast<const TKView*>(&coordinateSpace)) {
        return _transformToView(*view).applyToPoint(point);
    }
    // A space that is not a view knows its own geometry, so it is asked for the opposite
    // conversion with this view as the other side. It has to do that work itself, because handing
    // it back here would recurse without end.
    return coordinateSpace.convertPointFromCoordinateSpace(point, *this);
}

Point TKView::convertPointFromCoordinateSpace(const Point& point, const TKCoordinateSpace& coordinateSpace) const {
    if (const auto* view = dynamic_cast<const TKView*>(&coordinateSpace)) {
        return view->_transformToView(*this).applyToPoint(point);
    }
    return coordinateSpace.convertPointToCoordinateSpace(point, *this);
}

Rect TKView::convertRectToCoordinateSpace(const Rect& rect, const TKCoordinateSpace& coordinateSpace) const {
    if (const auto* view = dynamic_cast<const TKView*>(&coordinateSpace)) {
        return _transformToView(*view).applyToRect(rect);
    }
    return coordinateSpace.convertRectFromCoordinateSpace(rect, *this);
}

Rect TKView::convertRectFromCoordinateSpace(const Rect& rect, const TKCoordinateSpace& coordinateSpace) const {
    if (const auto* view = dynamic_cast<const TKView*>(&coordinateSpace)) {
        return view->_transformToView(*this).applyToRect(rect);
    }
    return coordinateSpace.convertRectToCoordinateSpace(rect, *this);
}

// --- Sizing

Size TKView::sizeThatFits(const Size&) const {
    // The default answers with the current size whatever is proposed, so sizeToFit changes nothing
    // until a subclass measures its content.
    return bounds().size;
}

void TKView::sizeToFit() {
    const Rect oldFrame = frame();
    setBounds({bounds().origin, sizeThatFits(bounds().size)});
    // Keep the frame's top left where it was.
    const Rect newFrame = frame();
    // Changing the bounds keeps the centre and so moves the edges. A frame from 0 to 100 fitted to
    // 60 spans 20 to 80 about its centre 50; adding 0 - 20 puts the centre at 30 and the frame at
    // 0 to 60.
    setCenter(
        {center().x + oldFrame.minX() - newFrame.minX(), center().y + oldFrame.minY() - newFrame.minY()});
}

// --- Layout

void TKView::setNeedsLayout() {
    // Two marks work together: _needsLayout says this view must lay out its subviews, and
    // _subtreeNeedsLayout says that it or something below it must, which lets a layout walk skip
    // clean branches.
    _needsLayout = true;
    _markSubtreeNeedsLayout();
    // Outside a window the marks are merely kept; nothing is scheduled until the view joins one.
    if (std::shared_ptr<TKWindow> window = this->window()) {
        TKLayoutScheduler::sharedInstance()->scheduleLayoutForWindow(window);
    }
}

void TKView::layoutIfNeeded() {
    TKView* start = this;
    for (std::shared_ptr<TKView> ancestor = superview(); ancestor; ancestor = ancestor->superview()) {
        if (ancestor->_needsLayout) {
            // The loop does not stop at the first match, so the outermost marked superview wins.
            // Its layout may change the frames further in, this view's included, so it has to run
            // first.
            start = ancestor.get();
        }
    }
    start->_layoutTreeIfNeeded();
}

// The climb stops at the first view already marked, relying on its superviews having been marked
// with it. Clearing a mark without visiting the subviews would break that and leave later marks
// unseen.
void TKView::_markSubtreeNeedsLayout() {
    // Each superview is held by its own superview or owner while this runs.
    for (TKView* view = this; view && !view->_subtreeNeedsLayout; view = view->superview().get()) {
        view->_subtreeNeedsLayout = true;
    }
}

void TKView::_layoutTreeIfNeeded() {
    // Layout code may drop this view from the tree; keep it alive for the walk.
    const std::shared_ptr<Object> keepAlive = weak_from_this().lock();
    // Cleared first: a view marked while this tree is laid out marks it again.
    _subtreeNeedsLayout = false;
    // The walk may have come here for a descendant alone, in which case this view's own layout is
    // skipped.
    if (_needsLayout) {
        _layoutNow();
    }
    for (const auto& subview : subviews()) {
        // Layout code, this view's or an earlier sibling's, may have moved the subview away, and
        // it must then be left to its new superview.
        if (subview->_subtreeNeedsLayout && subview->superview().get() == this) {
            subview->_layoutTreeIfNeeded();
        }
    }
}

void TKView::_layoutNow() {
    // Cleared before any layout code runs, so a request made during the layout survives. It is not
    // served again by this call but waits for the next walk.
    _needsLayout = false;
    // Held for the whole call, so the controller that got the first notice also gets the second
    // even if the layout detaches it.
    std::shared_ptr<TKViewDelegate> controller = _viewDelegate();
    if (controller) {
        controller->viewWillLayoutSubviews();
    }
    layoutSubviews();
    if (controller) {
        controller->viewDidLayoutSubviews();
    }
}

// Empty because resizing by masks has already happened when the bounds changed; subclasses place
// their subviews here.
void TKView::layoutSubviews() {}

// --- Display

void TKView::setNeedsDisplay() {
    // Asking through layer() attaches the view as delegate first, so that the layer can call back
    // into displayLayer.
    layer()->setNeedsDisplay();
}

void TKView::drawRect(const Rect& /*rect*/) {}

void TKView::displayLayer(TKLayer& layer) {
    // A view that does not draw leaves its layer's contents untouched, whatever they were set to.
    if (!_drawsContent()) {
        return;
    }
    const Rect bounds = this->bounds();
    // Recorded even when the bounds are empty, so that _displayIfNeeded does not keep displaying a
    // view that has nothing to show.
    _drawnSize = bounds.size;
    if (bounds.isEmpty()) {
        layer.setContents(nullptr);
        return;
    }
    const std::shared_ptr<TKWindow> window = this->window();
    const double scale = (window && window->screen() ? window->screen() : TKScreen::mainScreen())->scale();
    TKGraphicsBeginImageContextWithOptions(bounds.size, false, scale);
    std::shared_ptr<TKGraphicsContext> context = TKGraphicsGetCurrentContext();
    if (!context) {
        return;
    }
    // drawRect works in bounds coordinates while the image starts at zero. With a bounds origin of
    // (0, 50), something drawn at y 50 lands on the image's top edge.
    context->translateCTM(-bounds.minX(), -bounds.minY());
    drawRect(bounds);
    // The image has to be taken before the context is ended, as it is read from the current one.
    std::shared_ptr<TKImage> image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    // The scale goes with the image: 100 by 40 points drawn at scale 2 make 200 by 80 pixels,
    // which the layer must map back to 100 by 40.
    layer.setContentsScale(scale);
    layer.setContents(std::move(image));
}

void TKView::_displayIfNeeded() {
    // There are two reasons to draw: an explicit mark, or a size that differs from the one last
    // drawn. A change of the bounds origin alone does not draw again.
    if (_layer->needsDisplay()) {
        _layer->displayIfNeeded();
    } else if (_drawsContent() && _drawnSize != bounds().size) {
        _layer->display();
    }
}

// --- Hit testing

std::shared_ptr<TKView> TKView::hitTestWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) {
    // A refusal here covers the whole subtree, since the subviews are not asked. The alpha tested
    // is the view's own, not multiplied with that of its superviews.
    if (isHidden() || !_userInteractionEnabled || !_layer->allowsHitTesting() || alpha() < kMinimumHitTestAlpha ||
        TKViewAnimation::_viewRefusesTouchesWhileAnimating(*this)) {
        return nullptr;
    }
    // Parts of subviews that reach outside this view's bounds take no touches unless a subclass
    // widens pointInsideWithEvent.
    if (!pointInsideWithEvent(point, event)) {
        return nullptr;
    }
    const auto children = subviews();
    // Walked backwards because later subviews lie in front, so the frontmost view under the point
    // wins.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        // The child's transform leads out to this view's space, so its inverse brings the point
        // into the child's own bounds space, which the recursive call expects.
        const Point inChild = (*child)->_layer->_transformToSuperlayer().invert().applyToPoint(point);
        if (std::shared_ptr<TKView> hit = (*child)->hitTestWithEvent(inChild, event)) {
            return hit;
        }
    }
    return sharedFromThis<TKView>();
}

bool TKView::pointInsideWithEvent(const Point& point, const std::shared_ptr<TKEvent>&) {
    return bounds().containsPoint(point);
}

// --- Responder chain

std::shared_ptr<TKResponder> TKView::nextResponder() const {
    // Events pass from a view to its controller, if it has one, and otherwise straight to the
    // superview.
    if (auto controller = std::dynamic_pointer_cast<TKResponder>(_viewDelegate())) {
        return controller;
    }
    return superview();
}

void TKView::_setViewDelegate(const std::shared_ptr<TKViewDelegate>& controller) {
    _viewDelegateReference = controller;
}

std::shared_ptr<TKWindow> TKView::_responderWindow() const {
    return window();
}

std::string TKView::description() const {
    // Tag, alpha and hidden state are added only when they differ from 0, 1 and not hidden, which
    // keeps the log text of an ordinary view short.
    std::string text = fmt::format("<{}: {}; frame = {}", className(), static_cast<const void*>(this),
                                   frame().description());
    if (_tag != 0) {
        text += fmt::format("; tag = {}", _tag);
    }
    if (alpha() != 1) {
        text += fmt::format("; alpha = {}", alpha());
    }
    if (isHidden()) {
        text += "; hidden = YES";
    }
    return text + ">";
}

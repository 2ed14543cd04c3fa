#pragma once

#include "foundation/Object.h"
#include "graphics/AffineTransform.h"
#include "graphics/Geometry.h"
#include "graphics/Transform3D.h"
#include "toolkit/TKAnimatableValue.h"
#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKMediaTiming.h"
#include "toolkit/TKViewGeometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Logger;
class TKAnimation;
class TKBezierPath;
class TKColor;
class TKLayerDelegate;
class TKLayerFilter;

// The log of the compositing model ("com.orvane.toolkit", "Layer").
Logger& TKLogLayer();

// The names a layer accepts for its contents gravity: where contents that do
// not fill the bounds go ("resize", the default, stretches them to fill).
extern const std::string TKLayerContentsGravityCenter;           // "center"
extern const std::string TKLayerContentsGravityTop;              // "top"
extern const std::string TKLayerContentsGravityBottom;           // "bottom"
extern const std::string TKLayerContentsGravityLeft;             // "left"
extern const std::string TKLayerContentsGravityRight;            // "right"
extern const std::string TKLayerContentsGravityTopLeft;          // "topLeft"
extern const std::string TKLayerContentsGravityTopRight;         // "topRight"
extern const std::string TKLayerContentsGravityBottomLeft;       // "bottomLeft"
extern const std::string TKLayerContentsGravityBottomRight;      // "bottomRight"
extern const std::string TKLayerContentsGravityResize;           // "resize"
extern const std::string TKLayerContentsGravityResizeAspect;     // "resizeAspect"
extern const std::string TKLayerContentsGravityResizeAspectFill; // "resizeAspectFill"

// The names of the scaling filters for contents drawn larger or smaller than
// their pixels ("linear" by default).
extern const std::string TKLayerScalingFilterLinear;    // "linear"
extern const std::string TKLayerScalingFilterNearest;   // "nearest"
extern const std::string TKLayerScalingFilterTrilinear; // "trilinear"

// The names of the blend modes a layer can be composited with (its
// compositing filter); the empty name is the normal source-over blending.
extern const std::string TKCompositingFilterSourceOver;  // "sourceOver"
extern const std::string TKCompositingFilterMultiply;    // "multiply"
extern const std::string TKCompositingFilterScreen;      // "screen"
extern const std::string TKCompositingFilterOverlay;     // "overlay"
extern const std::string TKCompositingFilterDarken;      // "darken"
extern const std::string TKCompositingFilterLighten;     // "lighten"
extern const std::string TKCompositingFilterColorDodge;  // "colorDodge"
extern const std::string TKCompositingFilterColorBurn;   // "colorBurn"
extern const std::string TKCompositingFilterSoftLight;   // "softLight"
extern const std::string TKCompositingFilterHardLight;   // "hardLight"
extern const std::string TKCompositingFilterDifference;  // "difference"
extern const std::string TKCompositingFilterExclusion;   // "exclusion"
extern const std::string TKCompositingFilterPlusDarker;  // "plusDarker"
extern const std::string TKCompositingFilterPlusLighter; // "plusLighter"

// The edges of a layer, for its edge antialiasing mask.
using TKLayerEdgeMask = unsigned;
constexpr TKLayerEdgeMask TKLayerEdgeLeft = 1 << 0;
constexpr TKLayerEdgeMask TKLayerEdgeRight = 1 << 1;
constexpr TKLayerEdgeMask TKLayerEdgeBottom = 1 << 2;
constexpr TKLayerEdgeMask TKLayerEdgeTop = 1 << 3;
constexpr TKLayerEdgeMask TKLayerEdgeAll =
    TKLayerEdgeLeft | TKLayerEdgeRight | TKLayerEdgeBottom | TKLayerEdgeTop;

// A rectangle of composited content: the model of what the renderer draws.
// Every view has one (TKView::layer()); layers can also stand alone inside a
// view's layer. A layer holds its sublayers (the first at the back) and its
// mask; its superlayer and its delegate are weak back-pointers.
//
// Geometry: the layer's bounds are its own coordinate space; the point of the
// bounds at `anchorPoint` (unit coordinates) sits at `position` in the
// superlayer, and `transform` applies about it. The superlayer's
// `sublayerTransform` applies to all its sublayers, about its own anchor point.
// `frame` is derived (TKViewGeometry).
//
// Changes: every property takes its new value at once (the model value). A
// change begins the turn's implicit transaction when no transaction is open
// (TKLayerTransaction), whose commit lays out and displays the marked layers
// and starts the animations added since. A changed property does not animate
// by itself, with one exception: a layer that backs no view and has no
// delegate animates a change of an animatable property inside an explicit
// transaction with an animation duration set (by it or a transaction around
// it) and actions not disabled: from the value it showed to the new one, with
// the transaction's duration and timing function, under the property's name.
//
// Animations and time: animations are added under keys and evaluated by
// presentationLayer() at the clock's media time. Time is hierarchical: a
// layer's local time is (its parent's time - beginTime) x speed + timeOffset,
// the media time being the parent of the root, so a layer with speed 0 shows
// its animations at the instant of its time offset. An animation whose begin
// time is 0 begins at the layer's local time of the commit that starts it.
// When an animation's active interval has passed (on the clock, at that media
// time exactly), its delegate is told it stopped, finished, once; it leaves
// the layer unless it is not removed on completion. An animation removed or
// replaced first is told it stopped unfinished; so is every animation of a
// layer that goes away.
//
// Main-thread only.
class TKLayer : public Object {
public:
    TKLayer();
    ~TKLayer() override;
    TKLayer(const TKLayer&) = delete;
    TKLayer& operator=(const TKLayer&) = delete;

    // --- Geometry
    Rect bounds() const { return _model.geometry.bounds; }
    void setBounds(const Rect& bounds);
    Point position() const { return _model.geometry.position; }
    void setPosition(const Point& position);
    // Setting the anchor point keeps the position, so the frame moves.
    Point anchorPoint() const { return _model.geometry.anchorPoint; }
    void setAnchorPoint(const Point& anchorPoint);
    // Sets the anchor point and moves the position so that the frame stays
    // where it is (a layer scaled about a new point without jumping).
    void setAnchorPointKeepingFrame(const Point& anchorPoint);
    Rect frame() const { return _model.geometry.frame(); }
    // See TKViewGeometry::setFrame.
    void setFrame(const Rect& frame);
    // Order among siblings for the renderer (higher in front); 0 by default.
    double zPosition() const { return _model.zPosition; }
    void setZPosition(double zPosition);
    Transform3D transform() const { return _model.geometry.transform; }
    void setTransform(const Transform3D& transform);
    // The transform's affine part, and setting an affine transform.
    AffineTransform affineTransform() const { return _model.geometry.transform.affine(); }
    void setAffineTransform(const AffineTransform& transform);
    Transform3D sublayerTransform() const { return _model.sublayerTransform; }
    void setSublayerTransform(const Transform3D& transform);
    // The whole geometry record (the view reads and writes it here).
    const TKViewGeometry& geometry() const { return _model.geometry; }

    // --- Appearance
    double opacity() const { return _model.opacity; }
    void setOpacity(double opacity);
    bool isHidden() const { return _model.hidden; }
    void setHidden(bool hidden);
    bool masksToBounds() const { return _model.masksToBounds; }
    void setMasksToBounds(bool masks);
    double cornerRadius() const { return _model.cornerRadius; }
    void setCornerRadius(double radius);
    double borderWidth() const { return _model.borderWidth; }
    void setBorderWidth(double width);
    // Opaque black by default.
    std::shared_ptr<const TKColor> borderColor() const { return _model.borderColor; }
    void setBorderColor(std::shared_ptr<const TKColor> color);
    // None (nullptr) by default.
    std::shared_ptr<const TKColor> backgroundColor() const { return _model.backgroundColor; }
    void setBackgroundColor(std::shared_ptr<const TKColor> color);

    // --- Contents: an image (or any object the renderer knows how to draw)
    std::shared_ptr<Object> contents() const { return _model.contents; }
    void setContents(std::shared_ptr<Object> contents);
    // The part of the contents shown, in unit coordinates; (0, 0, 1, 1) by default.
    Rect contentsRect() const { return _model.contentsRect; }
    void setContentsRect(const Rect& rect);
    // The part of the shown contents, in unit coordinates of what
    // contentsRect shows, that stretches when they are drawn at another size:
    // the parts beside it keep their size at the corners and stretch only
    // along the edges. (0, 0, 1, 1), the default, stretches them whole.
    Rect contentsCenter() const { return _model.contentsCenter; }
    void setContentsCenter(const Rect& rect);
    // One of the TKLayerContentsGravity names; an unknown name is refused with a log line.
    const std::string& contentsGravity() const { return _model.contentsGravity; }
    void setContentsGravity(const std::string& gravity);
    // Pixels of the contents per point; 1 by default.
    double contentsScale() const { return _model.contentsScale; }
    void setContentsScale(double scale);
    // How contents drawn larger (magnification) or smaller are scaled: one of
    // the TKLayerScalingFilter names; an unknown name is refused with a log line.
    const std::string& magnificationFilter() const { return _model.magnificationFilter; }
    void setMagnificationFilter(const std::string& filter);
    const std::string& minificationFilter() const { return _model.minificationFilter; }
    void setMinificationFilter(const std::string& filter);

    // --- Shadow
    // Opaque black by default.
    std::shared_ptr<const TKColor> shadowColor() const { return _model.shadowColor; }
    void setShadowColor(std::shared_ptr<const TKColor> color);
    // 0 (no shadow) by default.
    double shadowOpacity() const { return _model.shadowOpacity; }
    void setShadowOpacity(double opacity);
    // (0, -3) by default.
    Size shadowOffset() const { return _model.shadowOffset; }
    void setShadowOffset(const Size& offset);
    // 3 by default.
    double shadowRadius() const { return _model.shadowRadius; }
    void setShadowRadius(double radius);
    // The shape casting the shadow, in the layer's bounds space; nullptr, the
    // default, casts it from the layer's content.
    std::shared_ptr<const TKBezierPath> shadowPath() const { return _model.shadowPath; }
    void setShadowPath(std::shared_ptr<const TKBezierPath> path);

    // --- Compositing
    // A layer whose alpha channel masks this one; it belongs to this layer
    // (it has no superlayer) and runs on this layer's time. A layer already
    // in a tree or masking another cannot become a mask.
    std::shared_ptr<TKLayer> mask() const { return _model.mask; }
    void setMask(std::shared_ptr<TKLayer> mask);
    bool shouldRasterize() const { return _model.shouldRasterize; }
    void setShouldRasterize(bool rasterize);
    // 1 by default.
    double rasterizationScale() const { return _model.rasterizationScale; }
    void setRasterizationScale(double scale);
    // Whether the layer and its sublayers take its opacity as one group
    // (YES by default), and blend with what is behind them as one group (YES).
    bool allowsGroupOpacity() const { return _model.allowsGroupOpacity; }
    void setAllowsGroupOpacity(bool allows);
    bool allowsGroupBlending() const { return _model.allowsGroupBlending; }
    void setAllowsGroupBlending(bool allows);
    // A promise that the contents cover every pixel of the bounds (NO by
    // default): nothing behind them needs drawing.
    bool contentsOpaque() const { return _model.contentsOpaque; }
    void setContentsOpaque(bool opaque);
    // Whether a view backed by the layer, and so everything in it, can be
    // hit by a touch (YES by default).
    bool allowsHitTesting() const { return _model.allowsHitTesting; }
    void setAllowsHitTesting(bool allows);
    // Match-move: the layer is drawn with its bounds over `rect` of `layer`
    // (in that layer's coordinates), however it and its superlayers are
    // placed: a picture pinned to another layer, such as the screen's rectangle
    // in a window. The other layer must be drawn first (an ancestor, or a
    // layer of a window below); while it is gone or not drawn, the layer is
    // drawn where it is.
    void setMatchMoveLayerRect(const std::shared_ptr<TKLayer>& layer, const Rect& rect);
    void removeMatchMove() { _matchMoveLayer.reset(); }
    std::shared_ptr<TKLayer> matchMoveLayer() const { return _matchMoveLayer.lock(); }
    const Rect& matchMoveRect() const { return _matchMoveRect; }
    // Which edges are antialiased; all by default.
    TKLayerEdgeMask edgeAntialiasingMask() const { return _model.edgeAntialiasingMask; }
    void setEdgeAntialiasingMask(TKLayerEdgeMask mask);
    // One of the TKCompositingFilter names, or empty (the default) for the
    // normal blending; an unknown name is refused with a log line.
    const std::string& compositingFilter() const { return _model.compositingFilter; }
    void setCompositingFilter(const std::string& filter);
    // Applied to the layer's content, in order, by the renderer.
    const std::vector<std::shared_ptr<const TKLayerFilter>>& filters() const { return _model.filters; }
    void setFilters(std::vector<std::shared_ptr<const TKLayerFilter>> filters);

    // --- Identity and hooks
    const std::string& name() const { return _model.name; }
    void setName(std::string name);
    std::weak_ptr<TKLayerDelegate> delegate() const { return _delegate; }
    void setDelegate(std::weak_ptr<TKLayerDelegate> delegate);

    // --- The layer tree
    std::shared_ptr<TKLayer> superlayer() const { return _superlayer.lock(); }
    // Back to front; a copy.
    std::vector<std::shared_ptr<TKLayer>> sublayers() const { return _sublayers; }
    // In front of the other sublayers, taken from its current superlayer.
    // Adding this layer, an ancestor of it or a mask is a programming error.
    void addSublayer(const std::shared_ptr<TKLayer>& layer);
    // At `index` among the sublayers (after the layer has left its place,
    // when it was already one of them); an index past the end adds in front.
    void insertSublayerAtIndex(const std::shared_ptr<TKLayer>& layer, std::size_t index);
    // Directly in front of, or behind, `sibling`, which must be a sublayer.
    void insertSublayerAbove(const std::shared_ptr<TKLayer>& layer, const std::shared_ptr<TKLayer>& sibling);
    void insertSublayerBelow(const std::shared_ptr<TKLayer>& layer, const std::shared_ptr<TKLayer>& sibling);
    void removeFromSuperlayer();
    // True for the layer itself and every layer below it.
    bool isDescendantOfLayer(const std::shared_ptr<TKLayer>& layer) const;

    // --- Coordinates, between any two layers of one tree or of different
    // trees (through the space each root sits in). A nullptr layer stands for
    // the root space of this layer's tree.
    Point convertPointFromLayer(const Point& point, const std::shared_ptr<TKLayer>& layer) const;
    Point convertPointToLayer(const Point& point, const std::shared_ptr<TKLayer>& layer) const;
    Rect convertRectFromLayer(const Rect& rect, const std::shared_ptr<TKLayer>& layer) const;
    Rect convertRectToLayer(const Rect& rect, const std::shared_ptr<TKLayer>& layer) const;

    // --- Time (see TKMediaTiming; only the begin time, speed and time offset count for a layer)
    TimeInterval beginTime() const { return _model.timing.beginTime; }
    void setBeginTime(TimeInterval beginTime);
    float speed() const { return _model.timing.speed; }
    void setSpeed(float speed);
    TimeInterval timeOffset() const { return _model.timing.timeOffset; }
    void setTimeOffset(TimeInterval timeOffset);
    // Between this layer's local time and another layer's; a nullptr layer
    // stands for media time. A layer whose time stands still (speed 0 at it
    // or above it) has every one of its times stand for the current media time.
    TimeInterval convertTimeFromLayer(TimeInterval time, const std::shared_ptr<TKLayer>& layer) const;
    TimeInterval convertTimeToLayer(TimeInterval time, const std::shared_ptr<TKLayer>& layer) const;

    // --- Layout and display, run at the commit (or at once by the ...IfNeeded calls)
    void setNeedsLayout();
    bool needsLayout() const { return _needsLayout; }
    // Lays out the marked layers of this layer's tree, from the outermost
    // marked ancestor down.
    void layoutIfNeeded();
    // Positions the sublayers; the default asks the delegate.
    virtual void layoutSublayers();
    // Whether a change of the bounds' size marks the layer for layout (YES by
    // default; a view's layer leaves that to its view).
    bool needsLayoutOnGeometryChange() const { return _model.needsLayoutOnGeometryChange; }
    void setNeedsLayoutOnGeometryChange(bool needs);
    void setNeedsDisplay();
    bool needsDisplay() const { return _needsDisplay; }
    void displayIfNeeded();
    // Provides the contents; the default asks the delegate.
    virtual void display();

    // --- Animations
    // Adds a copy of `animation` under `key`, replacing (and stopping,
    // unfinished) one already there. An empty key adds an animation that
    // nothing replaces and animationKeys() does not list. The copy starts at
    // the commit of the current transaction (begun when none is open).
    void addAnimationForKey(const std::shared_ptr<TKAnimation>& animation, const std::string& key);
    // Stops (unfinished) and removes the animation under `key`, when there is one.
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    // The layer's copy under `key`; nullptr when there is none.
    std::shared_ptr<const TKAnimation> animationForKey(const std::string& key) const;
    // The keys in the order their animations were added.
    std::vector<std::string> animationKeys() const;

    // A detached copy of this layer (no tree, no animations) showing what is
    // on screen now: the model values with every animation applied, in the
    // order they were added, at the clock's media time.
    std::shared_ptr<const TKLayer> presentationLayer() const;

    // --- Properties by key path, the names animations use: "bounds",
    // "bounds.origin", "bounds.size", "bounds.origin.x", "bounds.origin.y",
    // "bounds.size.width", "bounds.size.height", "position", "position.x",
    // "position.y", "anchorPoint", "anchorPoint.x", "anchorPoint.y",
    // "zPosition", "transform", "sublayerTransform", "opacity", "hidden",
    // "masksToBounds", "cornerRadius", "borderWidth", "borderColor",
    // "backgroundColor", "contents", "contentsRect", "contentsCenter",
    // "contentsScale", "shadowColor", "shadowOpacity", "shadowOffset",
    // "shadowOffset.width", "shadowOffset.height", "shadowRadius",
    // "shouldRasterize", "rasterizationScale", and "filters.<name>.<input>"
    // for a numeric input of the filter of that name.
    //
    // No value for a key path the layer does not have.
    TKAnimatableValue valueForKeyPath(const std::string& keyPath) const;
    // False, with a log line, for an unknown key path or a value of the wrong kind.
    bool setValueForKeyPath(const TKAnimatableValue& value, const std::string& keyPath);

    // "<TKLayer: 0x...; position = {1, 2}; bounds = {{0, 0}, {3, 4}}>"
    // (then the name, opacity and hidden when not the default).
    std::string description() const override;

    // --- For the toolkit
    // A view's layer never animates a change by itself.
    bool _isViewBacked() const { return _viewBacked; }
    void _setViewBacked(bool backed) { _viewBacked = backed; }
    // From this layer's bounds space to its superlayer's bounds space (its
    // geometry, then the superlayer's sublayer transform).
    AffineTransform _transformToSuperlayer() const;
    // From this layer's bounds space to the space its root sits in.
    AffineTransform _transformToRootSpace() const;
    // Called by the transaction that commits: starts the animations added
    // since the last commit.
    void _commit();
    // Called by the animation scheduler: the media time of the next start or
    // end among the started animations (now when one is due, infinity when
    // none will come), and the starts and ends due at `now`.
    TimeInterval _nextAnimationEventTime(TimeInterval now) const;
    bool _hasAnimations() const { return !_animations.empty(); }
    // Whether what the layer shows moves with the clock: it runs at a speed
    // and has a committed animation that has not stopped (one that repeats for
    // ever among them).
    bool _hasAnimationsInFlight() const;
    void _fireDueAnimationEvents(TimeInterval now);
    // Changes each time something the renderer draws of this layer changes
    // (a property, its delegate, its place among its superlayer's sublayers),
    // and differs between any two layers made: the renderer redraws only the
    // layers whose stamp, place or what lies above them changed since the
    // last picture.
    std::uint64_t _drawingStamp() const { return _stamp; }
    // For a delegate that draws the layer with settings of its own (a
    // backdrop's blur and tint): they changed.
    void _drawingDidChange();

protected:
    // A new layer of this class with this layer's model values (for presentationLayer()).
    virtual std::shared_ptr<TKLayer> _newLayerWithModelValues() const;
    void _copyModelValuesFrom(const TKLayer& other) { _model = other._model; }
    // A change of a property that does not animate: begins the implicit
    // transaction (for a subclass's own properties).
    void _didChangeProperty();

private:
    struct Model {
        TKViewGeometry geometry;
        double zPosition = 0;
        Transform3D sublayerTransform;
        double opacity = 1;
        bool hidden = false;
        bool masksToBounds = false;
        double cornerRadius = 0;
        double borderWidth = 0;
        std::shared_ptr<const TKColor> borderColor;
        std::shared_ptr<const TKColor> backgroundColor;
        std::shared_ptr<Object> contents;
        Rect contentsRect = Rect::make(0, 0, 1, 1);
        Rect contentsCenter = Rect::make(0, 0, 1, 1);
        std::string contentsGravity;
        double contentsScale = 1;
        std::string magnificationFilter;
        std::string minificationFilter;
        std::shared_ptr<const TKColor> shadowColor;
        double shadowOpacity = 0;
        Size shadowOffset{0, -3};
        double shadowRadius = 3;
        std::shared_ptr<const TKBezierPath> shadowPath;
        std::shared_ptr<TKLayer> mask;
        bool shouldRasterize = false;
        double rasterizationScale = 1;
        bool allowsGroupOpacity = true;
        bool allowsGroupBlending = true;
        bool contentsOpaque = false;
        bool allowsHitTesting = true;
        TKLayerEdgeMask edgeAntialiasingMask = TKLayerEdgeAll;
        std::string compositingFilter;
        std::vector<std::shared_ptr<const TKLayerFilter>> filters;
        std::string name;
        bool needsLayoutOnGeometryChange = true;
        TKMediaTiming timing;
    };

    struct AnimationEntry {
        std::string key;
        std::shared_ptr<TKAnimation> animation;
        // The transactions whose completion blocks wait for this animation.
        std::vector<std::shared_ptr<TKLayerTransaction::Completion>> completions;
        bool committed = false;
        bool started = false;
    };

    // Stores `value` when it differs and does what follows a change of the
    // property `keyPath`: begins the implicit transaction and, when actions
    // run, animates from the value shown before.
    template <class T> void _setProperty(T& storage, T value, const std::string& keyPath);
    // The same for a property that does not animate.
    template <class T> void _setPlainProperty(T& storage, T value);
    bool _runsActions() const;
    // Stores a name from `names`; refuses any other with a log line.
    void _setNamedValue(std::string& storage, const std::string& value, const char* what,
                        const std::vector<std::string>& names);
    void _needsCommit();
    std::shared_ptr<TKLayer> _sharedSelf();
    void _insertSublayer(const std::shared_ptr<TKLayer>& layer, std::size_t index);
    std::size_t _indexOfSublayer(const TKLayer* layer) const;
    void _layoutTreeIfNeeded();
    // The layer whose time this one runs on: its superlayer, or the layer it masks.
    std::shared_ptr<TKLayer> _timeParent() const;
    // The timings from the root down to this layer.
    std::vector<TKMediaTiming> _timingChain() const;
    TimeInterval _localTimeForMediaTime(TimeInterval mediaTime) const;
    // How fast this layer's time runs against media time (0 when some level is frozen).
    double _effectiveSpeed() const;
    static void _timingDidChange();
    void _removeEntry(std::shared_ptr<AnimationEntry> entry);
    static void _stopEntry(const std::shared_ptr<AnimationEntry>& entry, bool finished);

    Model _model;
    std::uint64_t _stamp;
    bool _viewBacked = false;
    bool _isPresentation = false;
    bool _needsLayout = false;
    bool _needsDisplay = false;
    bool _awaitingCommit = false;
    std::weak_ptr<TKLayerDelegate> _delegate;
    std::weak_ptr<TKLayer> _superlayer;
    std::weak_ptr<TKLayer> _maskedLayer;
    std::weak_ptr<TKLayer> _matchMoveLayer;
    Rect _matchMoveRect;
    std::vector<std::shared_ptr<TKLayer>> _sublayers;
    std::vector<std::shared_ptr<AnimationEntry>> _animations;
    // The contents the last commit left, kept from the first change after it
    // for a contents transition added in the same transaction.
    std::optional<std::shared_ptr<Object>> _committedContents;
};

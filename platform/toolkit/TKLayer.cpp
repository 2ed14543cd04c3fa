/*
 * Keeps one node of a layer tree: its model values, its place among other layers, its own time and
 * its running animations. A setter stores into _model, takes a new drawing stamp and activates the
 * transaction, and may add an implicit animation from the value shown so far. Animations wait in
 * _animations until _commit gives them a begin time; after that _nextAnimationEventTime and
 * _fireDueAnimationEvents report their start and end. presentationLayer copies the model and
 * writes the animated values over it through the key-path table, which setValueForKeyPath also
 * uses. Speed and offset are inherited from the superlayer or the masked layer.
 */
#include "toolkit/TKLayer.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/Scheduler.h"
#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "graphics/TKBezierPath.h"
#include "graphics/TKColor.h"
#include "toolkit/TKAnimation.h"
#include "toolkit/TKBasicAnimation.h"
#include "toolkit/TKDistanceFieldLayer.h"
#include "toolkit/TKLayerAnimationScheduler.h"
#include "toolkit/TKLayerDelegate.h"
#include "toolkit/TKLayerFilter.h"
#include "toolkit/TKPropertyAnimating.h"
#include "toolkit/TKTransitionAnimation.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <limits>
#include <map>
#include <utility>

// The setters check these names against the lists further down, so a new name has to be added to
// its list as well, or the setter refuses it and keeps the old value.
const std::string TKLayerContentsGravityCenter = "center";
const std::string TKLayerContentsGravityTop = "top";
const std::string TKLayerContentsGravityBottom = "bottom";
const std::string TKLayerContentsGravityLeft = "left";
const std::string TKLayerContentsGravityRight = "right";
const std::string TKLayerContentsGravityTopLeft = "topLeft";
const std::string TKLayerContentsGravityTopRight = "topRight";
const std::string TKLayerContentsGravityBottomLeft = "bottomLeft";
const std::string TKLayerContentsGravityBottomRight = "bottomRight";
const std::string TKLayerContentsGravityResize = "resize";
const std::string TKLayerContentsGravityResizeAspect = "resizeAspect";
const std::string TKLayerContentsGravityResizeAspectFill = "resizeAspectFill";

const std::string TKLayerScalingFilterLinear = "linear";
const std::string TKLayerScalingFilterNearest = "nearest";
const std::string TKLayerScalingFilterTrilinear = "trilinear";

const std::string TKCompositingFilterSourceOver = "sourceOver";
const std::string TKCompositingFilterMultiply = "multiply";
const std::string TKCompositingFilterScreen = "screen";
const std::string TKCompositingFilterOverlay = "overlay";
const std::string TKCompositingFilterDarken = "darken";
const std::string TKCompositingFilterLighten = "lighten";
const std::string TKCompositingFilterColorDodge = "colorDodge";
const std::string TKCompositingFilterColorBurn = "colorBurn";
const std::string TKCompositingFilterSoftLight = "softLight";
const std::string TKCompositingFilterHardLight = "hardLight";
const std::string TKCompositingFilterDifference = "difference";
const std::string TKCompositingFilterExclusion = "exclusion";
const std::string TKCompositingFilterPlusDarker = "plusDarker";
const std::string TKCompositingFilterPlusLighter = "plusLighter";

Logger& TKLogLayer() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.toolkit", "Layer");
    return logger;
}

namespace {

// Local times this close count as the same instant, on top of the run
// loop's own tolerance scaled by how fast the layer's time runs.
constexpr double kTimeEpsilon = 1e-9;

// Colours go through ObjectsEqual, not the template below, whose == on shared pointers compares
// addresses and would tell apart two equal colours held in separate objects.
bool isSameValue(const std::shared_ptr<const TKColor>& a, const std::shared_ptr<const TKColor>& b) {
    return ObjectsEqual(a, b);
}

// Order counts, and lists of different lengths differ: std::equal is given both ends of both
// lists.
bool isSameValue(const std::vector<std::shared_ptr<const TKLayerFilter>>& a,
                 const std::vector<std::shared_ptr<const TKLayerFilter>>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return ObjectsEqual(x, y); });
}

// For contents, masks and paths this is identity of the object, not equality of what it holds. A
// NaN is not equal to itself, so setting one counts as a change each time.
template <class T> bool isSameValue(const T& a, const T& b) {
    return a == b;
}

// Property values to and from animatable values.
TKAnimatableValue toValue(double value) {
    return value;
}
TKAnimatableValue toValue(bool value) {
    return TKAnimatableValue::withBool(value);
}
TKAnimatableValue toValue(const Point& value) {
    return value;
}
TKAnimatableValue toValue(const Size& value) {
    return value;
}
TKAnimatableValue toValue(const Rect& value) {
    return value;
}
TKAnimatableValue toValue(const Transform3D& value) {
    return value;
}
TKAnimatableValue toValue(const std::shared_ptr<const TKColor>& value) {
    return value;
}
TKAnimatableValue toValue(const std::shared_ptr<Object>& value) {
    return TKAnimatableValue::withContents(value);
}

// The type of `out` picks the overload. None of these check the kind of the value;
// setValueForKeyPath does so before it calls an accessor.
void fromValue(const TKAnimatableValue& value, double& out) {
    out = value.numberValue();
}
void fromValue(const TKAnimatableValue& value, bool& out) {
    out = value.boolValue();
}
void fromValue(const TKAnimatableValue& value, Point& out) {
    out = value.pointValue();
}
void fromValue(const TKAnimatableValue& value, Size& out) {
    out = value.sizeValue();
}
void fromValue(const TKAnimatableValue& value, Rect& out) {
    out = value.rectValue();
}
void fromValue(const TKAnimatableValue& value, Transform3D& out) {
    out = value.transformValue();
}
void fromValue(const TKAnimatableValue& value, std::shared_ptr<const TKColor>& out) {
    out = value.colorValue();
}
void fromValue(const TKAnimatableValue& value, std::shared_ptr<Object>& out) {
    out = value.contentsValue();
}

// One property by its key path: how to read it and how to set it (through
// the layer's setter, so that a change does what a change always does). The
// kind of the values is the kind of what it reads.
struct KeyPathAccessor {
    // Gives a value of no kind when the layer lacks the property, which is how callers learn that
    // a key path does not apply.
    std::function<TKAnimatableValue(const TKLayer&)> get;
    // Called only after setValueForKeyPath has found a value of the same kind through `get`.
    std::function<void(TKLayer&, const TKAnimatableValue&)> set;
};

// The getter's result type without const or reference, so that the accessors can declare a local
// of it and write to it.
template <class Getter>
using PropertyType = std::decay_t<decltype((std::declval<const TKLayer&>().*std::declval<Getter>())())>;

// A whole property ("position").
template <class Getter, class Setter> KeyPathAccessor propertyAccessor(Getter getter, Setter setter) {
    // The member pointers are captured by value because the lambdas live on in the static table
    // after this call has returned.
    return {[=](const TKLayer& layer) { return toValue((layer.*getter)()); },
            [=](TKLayer& layer, const TKAnimatableValue& value) {
                PropertyType<Getter> property;
                fromValue(value, property);
                (layer.*setter)(property);
            }};
}

// A property that only a distance-field layer has ("sharpness"): no value
// on any other layer, so setValueForKeyPath refuses it there.
template <class Getter, class Setter> KeyPathAccessor distanceFieldAccessor(Getter getter, Setter setter) {
    return {[=](const TKLayer& layer) {
                // Returning no value here, and not failing, lets the same table serve every kind
                // of layer.
                const auto* field = dynamic_cast<const TKDistanceFieldLayer*>(&layer);
                return field ? toValue((field->*getter)()) : TKAnimatableValue();
            },
            [=](TKLayer& layer, const TKAnimatableValue& value) {
                // The static_cast below relies on `get` having found a distance-field layer first;
                // calling `set` without that check on another layer would be undefined behaviour.
                std::decay_t<decltype((std::declval<const TKDistanceFieldLayer&>().*getter)())> property;
                fromValue(value, property);
                (static_cast<TKDistanceFieldLayer&>(layer).*setter)(property);
            }};
}

// A part of a property of a struct type ("position.x", "bounds.size").
template <class Part, class Getter, class Setter>
KeyPathAccessor partAccessor(Getter getter, Setter setter, Part& (*part)(PropertyType<Getter>&)) {
    return {[=](const TKLayer& layer) {
                PropertyType<Getter> whole = (layer.*getter)();
                return toValue(part(whole));
            },
            [=](TKLayer& layer, const TKAnimatableValue& value) {
                // The whole struct is read, one part changed and the whole set again. Writing 5 to
                // "position.x" of a layer at (1, 2) calls setPosition with (5, 2), so the change
                // is handled, and keyed, as one of "position".
                PropertyType<Getter> whole = (layer.*getter)();
                fromValue(value, part(whole));
                (layer.*setter)(whole);
            }};
}

const std::map<std::string, KeyPathAccessor, std::less<>>& keyPathAccessors() {
    // Built at first use and then shared by all layers. The key paths that setters pass to
    // _setProperty have to appear here: the value shown before a change is read by that name, and
    // a name that is not found gives nothing to animate from.
    static const std::map<std::string, KeyPathAccessor, std::less<>> accessors{
        {"bounds", propertyAccessor(&TKLayer::bounds, &TKLayer::setBounds)},
        {"bounds.origin",
         partAccessor<Point>(
             &TKLayer::bounds, &TKLayer::setBounds, +[](Rect& rect) -> Point& { return rect.origin; })},
        {"bounds.size",
         partAccessor<Size>(
             &TKLayer::bounds, &TKLayer::setBounds, +[](Rect& rect) -> Size& { return rect.size; })},
        {"bounds.origin.x",
         partAccessor<double>(
             &TKLayer::bounds, &TKLayer::setBounds, +[](Rect& rect) -> double& { return rect.origin.x; })},
        {"bounds.origin.y",
         partAccessor<double>(
             &TKLayer::bounds, &TKLayer::setBounds, +[](Rect& rect) -> double& { return rect.origin.y; })},
        {"bounds.size.width",
         partAccessor<double>(
             &TKLayer::bounds, &TKLayer::setBounds, +[](Rect& rect) -> double& { return rect.size.width; })},
        {"bounds.size.height",
         partAccessor<double>(
             &TKLayer::bounds, &TKLayer::setBounds, +[](Rect& rect) -> double& { return rect.size.height; })},
        {"position", propertyAccessor(&TKLayer::position, &TKLayer::setPosition)},
        {"position.x",
         partAccessor<double>(
             &TKLayer::position, &TKLayer::setPosition, +[](Point& point) -> double& { return point.x; })},
        {"position.y",
         partAccessor<double>(
             &TKLayer::position, &TKLayer::setPosition, +[](Point& point) -> double& { return point.y; })},
        {"anchorPoint", propertyAccessor(&TKLayer::anchorPoint, &TKLayer::setAnchorPoint)},
        {"anchorPoint.x", partAccessor<double>(
                              &TKLayer::anchorPoint, &TKLayer::setAnchorPoint,
                              +[](Point& point) -> double& { return point.x; })},
        {"anchorPoint.y", partAccessor<double>(
                              &TKLayer::anchorPoint, &TKLayer::setAnchorPoint,
                              +[](Point& point) -> double& { return point.y; })},
        {"zPosition", propertyAccessor(&TKLayer::zPosition, &TKLayer::setZPosition)},
        {"transform", propertyAccessor(&TKLayer::transform, &TKLayer::setTransform)},
        {"sublayerTransform", propertyAccessor(&TKLayer::sublayerTransform, &TKLayer::setSublayerTransform)},
        {"opacity", propertyAccessor(&TKLayer::opacity, &TKLayer::setOpacity)},
        {"hidden", propertyAccessor(&TKLayer::isHidden, &TKLayer::setHidden)},
        {"masksToBounds", propertyAccessor(&TKLayer::masksToBounds, &TKLayer::setMasksToBounds)},
        {"cornerRadius", propertyAccessor(&TKLayer::cornerRadius, &TKLayer::setCornerRadius)},
        {"borderWidth", propertyAccessor(&TKLayer::borderWidth, &TKLayer::setBorderWidth)},
        {"borderColor", propertyAccessor(&TKLayer::borderColor, &TKLayer::setBorderColor)},
        {"backgroundColor", propertyAccessor(&TKLayer::backgroundColor, &TKLayer::setBackgroundColor)},
        {"contents", propertyAccessor(&TKLayer::contents, &TKLayer::setContents)},
        {"contentsRect", propertyAccessor(&TKLayer::contentsRect, &TKLayer::setContentsRect)},
        {"contentsCenter", propertyAccessor(&TKLayer::contentsCenter, &TKLayer::setContentsCenter)},
        {"contentsScale", propertyAccessor(&TKLayer::contentsScale, &TKLayer::setContentsScale)},
        {"shadowColor", propertyAccessor(&TKLayer::shadowColor, &TKLayer::setShadowColor)},
        {"shadowOpacity", propertyAccessor(&TKLayer::shadowOpacity, &TKLayer::setShadowOpacity)},
        {"shadowOffset", propertyAccessor(&TKLayer::shadowOffset, &TKLayer::setShadowOffset)},
        {"shadowOffset.width", partAccessor<double>(
                                   &TKLayer::shadowOffset, &TKLayer::setShadowOffset,
                                   +[](Size& size) -> double& { return size.width; })},
        {"shadowOffset.height", partAccessor<double>(
                                    &TKLayer::shadowOffset, &TKLayer::setShadowOffset,
                                    +[](Size& size) -> double& { return size.height; })},
        {"shadowRadius", propertyAccessor(&TKLayer::shadowRadius, &TKLayer::setShadowRadius)},
        {"shouldRasterize", propertyAccessor(&TKLayer::shouldRasterize, &TKLayer::setShouldRasterize)},
        {"rasterizationScale",
         propertyAccessor(&TKLayer::rasterizationScale, &TKLayer::setRasterizationScale)},
        {"foregroundColor", distanceFieldAccessor(&TKDistanceFieldLayer::foregroundColor,
                                                  &TKDistanceFieldLayer::setForegroundColor)},
        {"offset", distanceFieldAccessor(&TKDistanceFieldLayer::offset, &TKDistanceFieldLayer::setOffset)},
        {"sharpness",
         distanceFieldAccessor(&TKDistanceFieldLayer::sharpness, &TKDistanceFieldLayer::setSharpness)},
    };
    return accessors;
}

// "filters.<name>.<input>", split; nullopt for any other key path.
struct FilterKeyPath {
    std::string name;
    std::string input;
};

std::optional<FilterKeyPath> parseFilterKeyPath(const std::string& keyPath) {
    constexpr std::string_view prefix = "filters.";
    if (!keyPath.starts_with(prefix)) {
        return std::nullopt;
    }
    // Searching from the end lets a filter's name contain dots; an input's name cannot.
    // "filters.blur.radius" has its last dot at 12, which gives the name from 8 to 11, "blur", and
    // the input "radius".
    const std::size_t dot = keyPath.rfind('.');
    // Refuses an empty name or input. In "filters.blur" the last dot is at 7, inside the prefix;
    // in "filters..x" it is at 8, right after the prefix; in "filters.blur." nothing follows it.
    if (dot <= prefix.size() || dot + 1 == keyPath.size()) {
        return std::nullopt;
    }
    return FilterKeyPath{keyPath.substr(prefix.size(), dot - prefix.size()), keyPath.substr(dot + 1)};
}

const std::vector<std::string>& contentsGravityNames() {
    static const std::vector<std::string> names{
        TKLayerContentsGravityCenter,       TKLayerContentsGravityTop,
        TKLayerContentsGravityBottom,       TKLayerContentsGravityLeft,
        TKLayerContentsGravityRight,        TKLayerContentsGravityTopLeft,
        TKLayerContentsGravityTopRight,     TKLayerContentsGravityBottomLeft,
        TKLayerContentsGravityBottomRight,  TKLayerContentsGravityResize,
        TKLayerContentsGravityResizeAspect, TKLayerContentsGravityResizeAspectFill};
    return names;
}

const std::vector<std::string>& scalingFilterNames() {
    static const std::vector<std::string> names{TKLayerScalingFilterLinear, TKLayerScalingFilterNearest,
                                                TKLayerScalingFilterTrilinear};
    return names;
}

const std::vector<std::string>& compositingFilterNames() {
    static const std::vector<std::string> names{"",
                                                TKCompositingFilterSourceOver,
                                                TKCompositingFilterMultiply,
                                                TKCompositingFilterScreen,
                                                TKCompositingFilterOverlay,
                                                TKCompositingFilterDarken,
                                                TKCompositingFilterLighten,
                                                TKCompositingFilterColorDodge,
                                                TKCompositingFilterColorBurn,
                                                TKCompositingFilterSoftLight,
                                                TKCompositingFilterHardLight,
                                                TKCompositingFilterDifference,
                                                TKCompositingFilterExclusion,
                                                TKCompositingFilterPlusDarker,
                                                TKCompositingFilterPlusLighter};
    return names;
}

// A new stamp for a layer made or changed (main-thread only).
std::uint64_t nextDrawingStamp() {
    // The first stamp is 1 and the count only rises, so a later change has a higher stamp than an
    // earlier one, even on different layers.
    static std::uint64_t stamps = 0;
    return ++stamps;
}

} // namespace

// The defaults go straight into the model. The setters would activate a transaction and could try
// to animate, while no shared pointer owns the layer yet.
TKLayer::TKLayer() : _stamp(nextDrawingStamp()) {
    _model.borderColor = TKColor::blackColor();
    _model.shadowColor = TKColor::blackColor();
    _model.contentsGravity = TKLayerContentsGravityResize;
    _model.magnificationFilter = TKLayerScalingFilterLinear;
    _model.minificationFilter = TKLayerScalingFilterLinear;
}

// A layer that goes away takes its animations with it, unfinished.
TKLayer::~TKLayer() {
    // The list is emptied before anyone is told, so the loop walks its own copy whatever the
    // callbacks do.
    for (const auto& entry : std::exchange(_animations, {})) {
        _stopEntry(entry, false);
    }
}

// --- Changing properties

bool TKLayer::_runsActions() const {
    // Implicit animations are for a model layer that stands alone. A presentation copy must not
    // animate itself, and a layer with a view or a living delegate leaves the choice to others. A
    // delegate that has gone away counts as none.
    return !_isPresentation && !_viewBacked && _delegate.expired();
}

// The way in for animatable properties. An equal value does nothing; a change that the view's
// animation takes over is handed to it; otherwise the value is stored here, with an implicit
// animation if the transaction asks for one.
template <class T> void TKLayer::_setProperty(T& storage, T value, const std::string& keyPath) {
    if (isSameValue(storage, value)) {
        return;
    }
    if (_viewBacked && !_isPresentation && TKAnimatesLayerChangeOfView(*this, keyPath)) {
        // The closure refers to the parameters of this call, so it has to run before the call
        // returns.
        TKPerformLayerChangeOfView(*this, keyPath, [&] {
            storage = std::move(value);
            _didChangeProperty();
        });
        return;
    }
    std::optional<TimeInterval> action =
        _runsActions() ? TKLayerTransaction::_implicitActionDuration() : std::nullopt;
    TKAnimatableValue shown;
    if (action) {
        // Read before the new value is stored, because afterwards there would be no old value to
        // start from. It is the presented value, not the model's, so a change made in
        // mid-animation carries on from what is on screen: if opacity is at 0.5 on its way to 0
        // and is set to 1, the new animation starts at 0.5.
        shown = presentationLayer()->valueForKeyPath(keyPath);
    }
    storage = std::move(value);
    _didChangeProperty();
    // A kind of value that cannot be interpolated just changes at once.
    if (action && shown.isInterpolable()) {
        std::shared_ptr<TKBasicAnimation> animation = TKBasicAnimation::animationWithKeyPath(keyPath);
        // Only the start is set. The model value stored above is handed to the animation by
        // presentationLayer each time it is evaluated.
        animation->setFromValue(shown);
        animation->setDuration(*action);
        animation->setTimingFunction(TKLayerTransaction::animationTimingFunction());
        // Using the key path as the key makes a later implicit change of the same property replace
        // this animation; the two do not pile up.
        addAnimationForKey(animation, keyPath);
    }
}

// For properties that change at once and have no key path of their own. The stamp and the
// transaction are handled as in _setProperty.
template <class T> void TKLayer::_setPlainProperty(T& storage, T value) {
    if (!isSameValue(storage, value)) {
        storage = std::move(value);
        _didChangeProperty();
    }
}

void TKLayer::_didChangeProperty() {
    _stamp = nextDrawingStamp();
    // presentationLayer writes animated values into its copy on each read; if those writes
    // activated transactions, merely looking at a layer would cause work to commit.
    if (!_isPresentation) {
        TKLayerTransaction::activate();
    }
}

void TKLayer::_drawingDidChange() {
    // Marks the drawing as changed without activating a transaction, unlike _didChangeProperty.
    _stamp = nextDrawingStamp();
}

void TKLayer::setDelegate(std::weak_ptr<TKLayerDelegate> delegate) {
    // Setting a delegate also switches implicit animations off, and setting an empty one switches
    // them on again, through _runsActions.
    _delegate = std::move(delegate);
    _stamp = nextDrawingStamp();
}

void TKLayer::_setNamedValue(std::string& storage, const std::string& value, const char* what,
                             const std::vector<std::string>& names) {
    // An unknown name is logged and dropped, and the property keeps the value it had.
    if (std::find(names.begin(), names.end(), value) == names.end()) {
        TKLogLayer().error("Refusing the unknown %s \"%s\" for %@", what, value, description());
        return;
    }
    _setPlainProperty(storage, value);
}

// --- Geometry

void TKLayer::setBounds(const Rect& bounds) {
    // Taken before the setter runs, since that may overwrite the model. Only a change of size asks
    // for layout; moving the bounds' origin does not.
    const Size oldSize = _model.geometry.bounds.size;
    _setProperty(_model.geometry.bounds, bounds, "bounds");
    // A view's layer leaves layout to its view, which marks itself.
    if (oldSize != bounds.size && _model.needsLayoutOnGeometryChange && !_viewBacked) {
        setNeedsLayout();
    }
}

void TKLayer::setPosition(const Point& position) {
    _setProperty(_model.geometry.position, position, "position");
}

void TKLayer::setAnchorPoint(const Point& anchorPoint) {
    _setProperty(_model.geometry.anchorPoint, anchorPoint, "anchorPoint");
}

void TKLayer::setAnchorPointKeepingFrame(const Point& anchorPoint) {
    // Changing the anchor alone moves the frame, so the position is shifted back by the distance
    // its middle moved. A 100 x 100 layer at position (50, 50) with its anchor in the centre has
    // its middle at 50; with the anchor at (0, 0) the middle goes to 100, so the position becomes
    // 50 + 50 - 100 = 0 and the frame is where it was.
    const Rect before = frame();
    setAnchorPoint(anchorPoint);
    const Rect after = frame();
    setPosition({position().x + before.midX() - after.midX(), position().y + before.midY() - after.midY()});
}

void TKLayer::setFrame(const Rect& frame) {
    // The frame is not stored. A scratch copy of the geometry works out the bounds and position
    // that give it, and both then go through their own setters, so each is compared, stamped and
    // animated separately.
    TKViewGeometry geometry = _model.geometry;
    geometry.setFrame(frame);
    setBounds(geometry.bounds);
    setPosition(geometry.position);
}

void TKLayer::setZPosition(double zPosition) {
    _setProperty(_model.zPosition, zPosition, "zPosition");
}

void TKLayer::setTransform(const Transform3D& transform) {
    _setProperty(_model.geometry.transform, transform, "transform");
}

void TKLayer::setAffineTransform(const AffineTransform& transform) {
    setTransform(Transform3D::makeAffine(transform));
}

void TKLayer::setSublayerTransform(const Transform3D& transform) {
    _setProperty(_model.sublayerTransform, transform, "sublayerTransform");
}

// --- Appearance, contents, shadow, compositing

void TKLayer::setOpacity(double opacity) {
    _setProperty(_model.opacity, opacity, "opacity");
}

void TKLayer::setHidden(bool hidden) {
    _setProperty(_model.hidden, hidden, "hidden");
}

void TKLayer::setMasksToBounds(bool masks) {
    _setProperty(_model.masksToBounds, masks, "masksToBounds");
}

void TKLayer::setCornerRadius(double radius) {
    _setProperty(_model.cornerRadius, radius, "cornerRadius");
}

void TKLayer::setBorderWidth(double width) {
    _setProperty(_model.borderWidth, width, "borderWidth");
}

void TKLayer::setBorderColor(std::shared_ptr<const TKColor> color) {
    _setProperty(_model.borderColor, std::move(color), "borderColor");
}

void TKLayer::setBackgroundColor(std::shared_ptr<const TKColor> color) {
    _setProperty(_model.backgroundColor, std::move(color), "backgroundColor");
}

void TKLayer::setContents(std::shared_ptr<Object> contents) {
    // Compared by pointer before anything is recorded, so setting the same object again does not
    // register the layer for a commit.
    if (contents == _model.contents) {
        return;
    }
    // Remembers what the last commit showed, for a transition added later in the same transaction.
    // Only the first change records it: going from A to B to C keeps A. The optional tells "was
    // empty" from "has not changed".
    if (!_isPresentation && !_committedContents) {
        _committedContents = _model.contents;
        // Ensures that _commit comes round to clear the remembered contents.
        _needsCommit();
    }
    _setProperty(_model.contents, std::move(contents), "contents");
}

void TKLayer::setContentsRect(const Rect& rect) {
    _setProperty(_model.contentsRect, rect, "contentsRect");
}

void TKLayer::setContentsCenter(const Rect& rect) {
    _setProperty(_model.contentsCenter, rect, "contentsCenter");
}

void TKLayer::setContentsGravity(const std::string& gravity) {
    _setNamedValue(_model.contentsGravity, gravity, "contents gravity", contentsGravityNames());
}

void TKLayer::setContentsScale(double scale) {
    _setProperty(_model.contentsScale, scale, "contentsScale");
}

void TKLayer::setMagnificationFilter(const std::string& filter) {
    _setNamedValue(_model.magnificationFilter, filter, "magnification filter", scalingFilterNames());
}

void TKLayer::setMinificationFilter(const std::string& filter) {
    _setNamedValue(_model.minificationFilter, filter, "minification filter", scalingFilterNames());
}

void TKLayer::setShadowColor(std::shared_ptr<const TKColor> color) {
    _setProperty(_model.shadowColor, std::move(color), "shadowColor");
}

void TKLayer::setShadowOpacity(double opacity) {
    _setProperty(_model.shadowOpacity, opacity, "shadowOpacity");
}

void TKLayer::setShadowOffset(const Size& offset) {
    _setProperty(_model.shadowOffset, offset, "shadowOffset");
}

void TKLayer::setShadowRadius(double radius) {
    _setProperty(_model.shadowRadius, radius, "shadowRadius");
}

void TKLayer::setShadowPath(std::shared_ptr<const TKBezierPath> path) {
    _setPlainProperty(_model.shadowPath, std::move(path));
}

void TKLayer::setMask(std::shared_ptr<TKLayer> mask) {
    if (mask == _model.mask) {
        return;
    }
    if (mask) {
        // A mask must be free: not this layer, not in a tree and not masking another layer.
        // Otherwise it would have more than one parent to take its time from.
        KS_PARAMETER_ASSERT(mask.get() != this && mask->superlayer() == nullptr &&
                            mask->_maskedLayer.expired());
        mask->_maskedLayer = sharedFromThis<TKLayer>();
    }
    // The old mask's link back is cleared so that it can be used elsewhere and no longer follows
    // this layer's time.
    if (_model.mask) {
        _model.mask->_maskedLayer.reset();
    }
    _setPlainProperty(_model.mask, std::move(mask));
    // The masks on both sides have a new time parent, so animations in them may now be due at
    // other moments.
    _timingDidChange();
}

void TKLayer::setMatchMoveLayerRect(const std::shared_ptr<TKLayer>& layer, const Rect& rect) {
    KS_PARAMETER_ASSERT(layer.get() != this);
    // There is no comparison with the old pair, so each call counts as a change.
    _matchMoveLayer = layer;
    _matchMoveRect = rect;
    _didChangeProperty();
}

void TKLayer::setShouldRasterize(bool rasterize) {
    _setProperty(_model.shouldRasterize, rasterize, "shouldRasterize");
}

void TKLayer::setRasterizationScale(double scale) {
    _setProperty(_model.rasterizationScale, scale, "rasterizationScale");
}

void TKLayer::setAllowsGroupOpacity(bool allows) {
    _setPlainProperty(_model.allowsGroupOpacity, allows);
}

void TKLayer::setAllowsGroupBlending(bool allows) {
    _setPlainProperty(_model.allowsGroupBlending, allows);
}

void TKLayer::setContentsOpaque(bool opaque) {
    _setPlainProperty(_model.contentsOpaque, opaque);
}

void TKLayer::setAllowsHitTesting(bool allows) {
    _setPlainProperty(_model.allowsHitTesting, allows);
}

void TKLayer::setEdgeAntialiasingMask(TKLayerEdgeMask mask) {
    // Bits outside the known edges are dropped before the comparison, so they neither reach the
    // model nor count as a change.
    _setPlainProperty(_model.edgeAntialiasingMask, mask & TKLayerEdgeAll);
}

void TKLayer::setCompositingFilter(const std::string& filter) {
    _setNamedValue(_model.compositingFilter, filter, "compositing filter", compositingFilterNames());
}

void TKLayer::setFilters(std::vector<std::shared_ptr<const TKLayerFilter>> filters) {
    // With null entries taken out here, the key-path code can use each filter without checking it.
    std::erase(filters, nullptr);
    _setPlainProperty(_model.filters, std::move(filters));
}

void TKLayer::setName(std::string name) {
    _setPlainProperty(_model.name, std::move(name));
}

void TKLayer::setNeedsLayoutOnGeometryChange(bool needs) {
    _setPlainProperty(_model.needsLayoutOnGeometryChange, needs);
}

// --- The layer tree

std::size_t TKLayer::_indexOfSublayer(const TKLayer* layer) const {
    // Returns the number of sublayers when the layer is not found. That is not a valid index to
    // erase, so callers make sure first that the layer is one of the sublayers.
    auto position = std::find_if(_sublayers.begin(), _sublayers.end(),
                                 [layer](const auto& sublayer) { return sublayer.get() == layer; });
    return static_cast<std::size_t>(position - _sublayers.begin());
}

// A layer counts as its own descendant, which lets the one test in insertSublayerAtIndex refuse
// both a layer added to itself and one added below itself. For nullptr the answer is false.
bool TKLayer::isDescendantOfLayer(const std::shared_ptr<TKLayer>& layer) const {
    for (std::shared_ptr<const TKLayer> current = sharedFromThis<TKLayer>(); current;
         current = current->superlayer()) {
        if (current == layer) {
            return true;
        }
    }
    return false;
}

void TKLayer::addSublayer(const std::shared_ptr<TKLayer>& layer) {
    insertSublayerAtIndex(layer, _sublayers.size());
}

void TKLayer::insertSublayerAtIndex(const std::shared_ptr<TKLayer>& layer, std::size_t index) {
    KS_PARAMETER_ASSERT(layer != nullptr);
    // If this layer were the new one or lay below it, the tree would become a ring, and the walks
    // up through superlayers would not end.
    KS_PARAMETER_ASSERT(!isDescendantOfLayer(layer));
    // The counterpart of the check in setMask: a layer is either a sublayer or a mask, not both.
    KS_PARAMETER_ASSERT(layer->_maskedLayer.expired());
    _insertSublayer(layer, index);
}

void TKLayer::insertSublayerAbove(const std::shared_ptr<TKLayer>& layer,
                                  const std::shared_ptr<TKLayer>& sibling) {
    KS_PARAMETER_ASSERT(sibling != nullptr && sibling->superlayer().get() == this);
    // A layer is already next to itself; going on would take it out and put it back for nothing.
    if (layer == sibling) {
        return;
    }
    // The index is counted with `layer` still in the list if it is a sublayer already;
    // _insertSublayer corrects for that.
    insertSublayerAtIndex(layer, _indexOfSublayer(sibling.get()) + 1);
}

void TKLayer::insertSublayerBelow(const std::shared_ptr<TKLayer>& layer,
                                  const std::shared_ptr<TKLayer>& sibling) {
    KS_PARAMETER_ASSERT(sibling != nullptr && sibling->superlayer().get() == this);
    if (layer == sibling) {
        return;
    }
    insertSublayerAtIndex(layer, _indexOfSublayer(sibling.get()));
}

// `index` counts the sublayers as they are now; when the layer is already
// one of them, taking it out first shifts the ones after it.
void TKLayer::_insertSublayer(const std::shared_ptr<TKLayer>& layer, std::size_t index) {
    // Holds the layer while it is in neither list.
    const std::shared_ptr<TKLayer> keepAlive = layer;
    if (layer->superlayer().get() == this) {
        const std::size_t current = _indexOfSublayer(layer.get());
        _sublayers.erase(_sublayers.begin() + static_cast<long>(current));
        // In [a, b, c], moving a to index 2 means placing it before c. Taking a out leaves [b, c],
        // where c is at 1, so the index drops to 1 and the result is [b, a, c].
        if (current < index) {
            --index;
        }
    } else {
        // Does nothing for a layer without a parent; otherwise the old parent lets go before this
        // one takes it, so it is not in two lists at once.
        layer->removeFromSuperlayer();
    }
    // An index past the end is brought back to the end, so the layer is appended.
    _sublayers.insert(_sublayers.begin() + static_cast<long>(std::min(index, _sublayers.size())), layer);
    layer->_superlayer = sharedFromThis<TKLayer>();
    // The layer moved; what its superlayer draws itself did not change.
    layer->_didChangeProperty();
    // A new superlayer brings a new clock: its speed and offsets now apply to the moved layer and
    // everything below it.
    _timingDidChange();
}

void TKLayer::removeFromSuperlayer() {
    // Holding the parent keeps its list alive while it is changed. Without a parent nothing
    // happens, not even a new stamp.
    std::shared_ptr<TKLayer> parent = superlayer();
    if (!parent) {
        return;
    }
    std::erase_if(parent->_sublayers, [this](const auto& sublayer) { return sublayer.get() == this; });
    _superlayer.reset();
    _didChangeProperty();
    _timingDidChange();
}

// --- Coordinates

AffineTransform TKLayer::_transformToSuperlayer() const {
    AffineTransform transform = _model.geometry.transformToSuperview();
    std::shared_ptr<TKLayer> parent = superlayer();
    if (parent && !parent->_model.sublayerTransform.isIdentity()) {
        // The superlayer's sublayerTransform works about its anchor point, so the point is moved
        // to the anchor, transformed and moved back. With the anchor at (50, 50) and a scale of 2,
        // (60, 50) becomes (10, 0), then (20, 0), then (70, 50).
        const Point anchor = parent->_model.geometry.anchorPointInBounds();
        transform = transform.concat(AffineTransform::makeTranslation(-anchor.x, -anchor.y))
                        .concat(parent->_model.sublayerTransform.affine())
                        .concat(AffineTransform::makeTranslation(anchor.x, anchor.y));
    }
    return transform;
}

// Goes one step past the topmost layer, whose own transform is included: root space is the space
// that layer sits in, not its own coordinates. All of this reads model values, so running
// animations have no effect on conversions.
AffineTransform TKLayer::_transformToRootSpace() const {
    AffineTransform transform = _transformToSuperlayer();
    for (std::shared_ptr<TKLayer> layer = superlayer(); layer; layer = layer->superlayer()) {
        transform = transform.concat(layer->_transformToSuperlayer());
    }
    return transform;
}

Point TKLayer::convertPointFromLayer(const Point& point, const std::shared_ptr<TKLayer>& layer) const {
    // nullptr stands for root space, whose transform to itself is the identity. The point goes
    // from the other layer up to root space and down into this one by the inverse, which is
    // meaningful only when both are in the same tree.
    const AffineTransform source = layer ? layer->_transformToRootSpace() : AffineTransform();
    return source.concat(_transformToRootSpace().invert()).applyToPoint(point);
}

Point TKLayer::convertPointToLayer(const Point& point, const std::shared_ptr<TKLayer>& layer) const {
    const AffineTransform target = layer ? layer->_transformToRootSpace() : AffineTransform();
    return _transformToRootSpace().concat(target.invert()).applyToPoint(point);
}

Rect TKLayer::convertRectFromLayer(const Rect& rect, const std::shared_ptr<TKLayer>& layer) const {
    const AffineTransform source = layer ? layer->_transformToRootSpace() : AffineTransform();
    return source.concat(_transformToRootSpace().invert()).applyToRect(rect);
}

Rect TKLayer::convertRectToLayer(const Rect& rect, const std::shared_ptr<TKLayer>& layer) const {
    // The reverse path of convertRectFromLayer: up from this layer, then down into the target.
    const AffineTransform target = layer ? layer->_transformToRootSpace() : AffineTransform();
    return _transformToRootSpace().concat(target.invert()).applyToRect(rect);
}

// --- Time

std::shared_ptr<TKLayer> TKLayer::_timeParent() const {
    std::shared_ptr<TKLayer> parent = superlayer();
    // A mask has no superlayer, so it takes its time from the layer it masks. The checks in
    // setMask and insertSublayerAtIndex keep a layer from having both.
    return parent ? parent : _maskedLayer.lock();
}

std::vector<TKMediaTiming> TKLayer::_timingChain() const {
    std::vector<TKMediaTiming> chain{_model.timing};
    for (std::shared_ptr<TKLayer> layer = _timeParent(); layer; layer = layer->_timeParent()) {
        chain.push_back(layer->_model.timing);
    }
    // Gathered from this layer upwards, then turned round, because media time enters at the root
    // and each level works on the time of the one above.
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// Both walk up through the time parents and apply each level from the root
// down, as TKMediaTiming::localTimeForMediaTime does with a chain, without
// gathering one: the animation scheduler asks them of every animated layer
// at each change of the layer tree.
TimeInterval TKLayer::_localTimeForMediaTime(TimeInterval mediaTime) const {
    const std::shared_ptr<TKLayer> parent = _timeParent();
    const TimeInterval parentTime = parent ? parent->_localTimeForMediaTime(mediaTime) : mediaTime;
    return _model.timing.localTimeForParentTime(parentTime);
}

double TKLayer::_effectiveSpeed() const {
    const std::shared_ptr<TKLayer> parent = _timeParent();
    // Speeds multiply on the way down: 0.5 below a layer at 2 runs at 1. A single 0 stops
    // everything below it, and a negative speed turns time round.
    return (parent ? parent->_effectiveSpeed() : 1.0) * _model.timing.speed;
}

TimeInterval TKLayer::convertTimeFromLayer(TimeInterval time, const std::shared_ptr<TKLayer>& layer) const {
    TimeInterval mediaTime = time;
    if (layer) {
        // Goes back to media time first, the one scale that all layers share. Where the local time
        // leads back to no media time, the present moment stands in. Without a layer, `time` is
        // taken as media time already.
        mediaTime = TKMediaTiming::mediaTimeForLocalTime(layer->_timingChain(), time)
                        .value_or(Clock::current().mediaTime());
    }
    return _localTimeForMediaTime(mediaTime);
}

TimeInterval TKLayer::convertTimeToLayer(TimeInterval time, const std::shared_ptr<TKLayer>& layer) const {
    const TimeInterval mediaTime =
        TKMediaTiming::mediaTimeForLocalTime(_timingChain(), time).value_or(Clock::current().mediaTime());
    return layer ? layer->_localTimeForMediaTime(mediaTime) : mediaTime;
}

void TKLayer::setBeginTime(TimeInterval beginTime) {
    // Timing has no key path and does not animate. It does move the moments at which animations
    // here and in the layers below begin and end, so the scheduler is told as well.
    _setPlainProperty(_model.timing.beginTime, beginTime);
    _timingDidChange();
}

void TKLayer::setSpeed(float speed) {
    _setPlainProperty(_model.timing.speed, speed);
    _timingDidChange();
}

void TKLayer::setTimeOffset(TimeInterval timeOffset) {
    _setPlainProperty(_model.timing.timeOffset, timeOffset);
    _timingDidChange();
}

void TKLayer::_timingDidChange() {
    // Layers may be changed on other threads, but the scheduler is only told from the main one.
    if (!DispatchQueue::isMainThread()) {
        return;
    }
    // Uses the scheduler only if there is one already, so building or changing a tree without
    // animations does not create it.
    if (std::shared_ptr<TKLayerAnimationScheduler> scheduler =
            TKLayerAnimationScheduler::sharedInstanceIfExists()) {
        scheduler->setNeedsUpdate();
    }
}

// --- Layout and display

void TKLayer::setNeedsLayout() {
    // A set flag means that the request was made earlier, so a layer is handed to the transaction
    // once until its layout has run. Presentation copies are not laid out.
    if (_isPresentation || _needsLayout) {
        return;
    }
    _needsLayout = true;
    // While no shared pointer owns the layer, only the flag is set; layoutIfNeeded still finds it.
    if (std::shared_ptr<TKLayer> self = _sharedSelf()) {
        TKLayerTransaction::_layerNeedsLayout(self);
    }
}

void TKLayer::layoutIfNeeded() {
    // Layout starts at the topmost ancestor that needs it, since laying that one out may resize
    // everything below. The loop goes all the way up, so with both parent and root marked, the
    // root wins.
    TKLayer* start = this;
    for (std::shared_ptr<TKLayer> ancestor = superlayer(); ancestor; ancestor = ancestor->superlayer()) {
        if (ancestor->_needsLayout) {
            start = ancestor.get();
        }
    }
    start->_layoutTreeIfNeeded();
}

void TKLayer::_layoutTreeIfNeeded() {
    // Layout code may drop this layer from the tree; keep it alive for the walk.
    const std::shared_ptr<Object> keepAlive = weak_from_this().lock();
    if (_needsLayout) {
        // Cleared before the layout code runs, so that a setNeedsLayout made during it is recorded
        // as a new request and not lost.
        _needsLayout = false;
        layoutSublayers();
    }
    for (const auto& sublayer : sublayers()) {
        // Layout code may have moved a sublayer elsewhere or taken it out since the loop began;
        // such a layer is left to its new tree.
        if (sublayer->superlayer().get() == this) {
            sublayer->_layoutTreeIfNeeded();
        }
    }
}

void TKLayer::layoutSublayers() {
    Message(_delegate, [this](TKLayerDelegate& delegate) { delegate.layoutSublayersOfLayer(*this); });
}

void TKLayer::setNeedsDisplay() {
    if (_isPresentation || _needsDisplay) {
        return;
    }
    // Works like setNeedsLayout: the flag keeps repeated calls from queueing the layer again
    // before it has been displayed.
    _needsDisplay = true;
    if (std::shared_ptr<TKLayer> self = _sharedSelf()) {
        TKLayerTransaction::_layerNeedsDisplay(self);
    }
}

void TKLayer::displayIfNeeded() {
    if (_needsDisplay) {
        // Cleared first, so that display can ask for another round.
        _needsDisplay = false;
        display();
    }
}

void TKLayer::display() {
    Message(_delegate, [this](TKLayerDelegate& delegate) { delegate.displayLayer(*this); });
}

// --- Animations

void TKLayer::_needsCommit() {
    std::shared_ptr<TKLayer> self = _sharedSelf();
    // A layer is registered once for each commit: the flag stays set until _commit clears it.
    // Other threads and layers without an owner register nothing.
    if (_awaitingCommit || !self || !DispatchQueue::isMainThread()) {
        return;
    }
    _awaitingCommit = true;
    TKLayerTransaction::_layerNeedsCommit(self);
}

// nullptr while the layer is not yet (or no longer) owned.
std::shared_ptr<TKLayer> TKLayer::_sharedSelf() {
    // shared_from_this would throw for a layer without an owner; locking the weak pointer gives
    // nullptr, which callers check for.
    return std::dynamic_pointer_cast<TKLayer>(weak_from_this().lock());
}

void TKLayer::addAnimationForKey(const std::shared_ptr<TKAnimation>& animation, const std::string& key) {
    KS_PARAMETER_ASSERT(animation != nullptr);
    KS_PARAMETER_ASSERT(!_isPresentation);
    // The layer keeps its own copy, so changes that the caller makes to its animation afterwards
    // do not reach it, and one animation can be added to several layers.
    std::shared_ptr<TKAnimation> copy = animation->copy();
    // With instant animations nothing is added to the list. Start and stop are still reported, one
    // turn of the main queue later, so the caller's code runs on before its delegate hears of
    // them. The block holds only the copy, not the layer.
    if (TKAnimation::areAnimationsInstant()) {
        // The model value already shows; the animation only reports itself done.
        DispatchQueue::main()->async([copy] {
            copy->_notifyDidStart();
            copy->_notifyDidStop(true);
        });
        return;
    }
    if (std::shared_ptr<TKTransitionAnimation> transition = SafeCast<TKTransitionAnimation>(copy)) {
        // A transition starts from what was shown before this transaction touched the contents. If
        // they have not changed since the last commit, that is the present contents.
        transition->setFromContents(_committedContents.value_or(_model.contents));
    }
    for (const std::string& keyPath : copy->animatedKeyPaths()) {
        // This is a report, not a refusal: the animation is still added, and presentationLayer
        // skips the key paths that the layer lacks.
        if (!keyPath.empty() && valueForKeyPath(keyPath).isNone()) {
            TKLogLayer().error("Animation %@ for \"%s\" animates \"%s\", which %@ does not have",
                               copy->description(), key, keyPath, description());
        }
    }
    // The replaced animation leaves the list now but is told only at the end, so a delegate that
    // looks at the layer from its stop callback finds the new animation in place.
    std::shared_ptr<AnimationEntry> replaced;
    if (!key.empty()) {
        auto existing = std::find_if(_animations.begin(), _animations.end(),
                                     [&](const auto& entry) { return entry->key == key; });
        if (existing != _animations.end()) {
            replaced = *existing;
            _animations.erase(existing);
        }
    }
    auto entry = std::make_shared<AnimationEntry>();
    entry->key = key;
    entry->animation = std::move(copy);
    // The completions belong to the transaction open now, and each is told when this animation
    // stops, finished or not.
    entry->completions = TKLayerTransaction::_completionsForNewAnimation();
    // Position in the list is the order in which presentationLayer applies animations, so a
    // replacement moves to the end and does not take the old one's place.
    _animations.push_back(entry);
    _needsCommit();
    if (replaced) {
        _stopEntry(replaced, false);
    }
}

// The entry is passed by value because callers hand over an element of the list itself; a
// reference to it would not survive the erase.
void TKLayer::_removeEntry(std::shared_ptr<AnimationEntry> entry) {
    std::erase(_animations, entry);
    _stopEntry(entry, false);
    _timingDidChange();
}

void TKLayer::_stopEntry(const std::shared_ptr<AnimationEntry>& entry, bool finished) {
    entry->animation->_notifyDidStop(finished);
    // Emptied as they are told, so that no completion hears twice: an animation kept after it
    // ended comes through here again when it is removed.
    for (const auto& completion : std::exchange(entry->completions, {})) {
        completion->_animationDidStop();
    }
}

void TKLayer::removeAnimationForKey(const std::string& key) {
    // An empty key means that the animation has no name. Such animations are not found by key, so
    // removeAnimationForKey leaves them alone and they go when they end or with
    // removeAllAnimations.
    if (key.empty()) {
        return;
    }
    auto existing = std::find_if(_animations.begin(), _animations.end(),
                                 [&](const auto& entry) { return entry->key == key; });
    if (existing != _animations.end()) {
        _removeEntry(*existing);
    }
}

void TKLayer::removeAllAnimations() {
    if (_animations.empty()) {
        return;
    }
    // Callbacks work on the emptied list, so an animation added from one of them stays.
    for (const auto& entry : std::exchange(_animations, {})) {
        _stopEntry(entry, false);
    }
    _timingDidChange();
}

std::shared_ptr<const TKAnimation> TKLayer::animationForKey(const std::string& key) const {
    // An animation without a key is not returned for the empty string. What comes back is the
    // layer's own copy, not the object passed to addAnimationForKey.
    if (key.empty()) {
        return nullptr;
    }
    auto existing = std::find_if(_animations.begin(), _animations.end(),
                                 [&](const auto& entry) { return entry->key == key; });
    return existing == _animations.end() ? nullptr : (*existing)->animation;
}

std::vector<std::string> TKLayer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& entry : _animations) {
        if (!entry->key.empty()) {
            keys.push_back(entry->key);
        }
    }
    return keys;
}

void TKLayer::_commit() {
    _awaitingCommit = false;
    _committedContents.reset();
    // Read once, so that animations added in the same transaction without a begin time start at
    // exactly the same local time.
    const TimeInterval now = _localTimeForMediaTime(Clock::current().mediaTime());
    for (const auto& entry : _animations) {
        if (!entry->committed) {
            entry->committed = true;
            // 0 stands for "not set". At local time 12.5 such an animation begins at 12.5, while
            // one given 14 keeps 14 and waits.
            if (entry->animation->beginTime() == 0) {
                entry->animation->setBeginTime(now);
            }
        }
    }
}

// An event at local time `eventTime` is due when the layer's time has
// reached it; otherwise it comes when the running clock brings it there.
TimeInterval TKLayer::_nextAnimationEventTime(TimeInterval now) const {
    // Infinity means that no event is coming, so callers can take the least of many layers without
    // a special case.
    TimeInterval next = std::numeric_limits<TimeInterval>::infinity();
    if (_animations.empty()) {
        return next;
    }
    const TimeInterval local = _localTimeForMediaTime(now);
    const double speed = _effectiveSpeed();
    // The run loop's tolerance is in media time but events are compared in local time, so it is
    // scaled by the speed: at speed 2 the same wait covers twice as much local time.
    const double tolerance = std::fabs(speed) * Scheduler::kDueTolerance + kTimeEpsilon;
    const auto consider = [&](TimeInterval eventTime) {
        // An event that is due gives `now`. For a later one the local distance is divided by the
        // speed: with local time 10, an event at 11 and speed 2, it comes at now + 0.5. At speed 0
        // or below a future event is not getting closer, so it is left out.
        if (eventTime <= local + tolerance) {
            next = now;
        } else if (speed > 0) {
            next = std::min(next, now + (eventTime - local) / speed);
        }
    };
    for (const auto& entry : _animations) {
        // An uncommitted animation may have no begin time yet, and a stopped one that stays on the
        // layer has no events left.
        if (!entry->committed || entry->animation->_didStop()) {
            continue;
        }
        if (!entry->started) {
            consider(entry->animation->beginTime());
        }
        consider(entry->animation->endTime());
    }
    return next;
}

bool TKLayer::_hasAnimationsInFlight() const {
    // At speed 0 the layer's time stands still, so its animations are not moving even though they
    // have not ended.
    return _effectiveSpeed() != 0 &&
           std::any_of(_animations.begin(), _animations.end(),
                       [](const auto& entry) { return entry->committed && !entry->animation->_didStop(); });
}

void TKLayer::_fireDueAnimationEvents(TimeInterval now) {
    // Delegates may let go of this layer.
    const std::shared_ptr<TKLayer> keepAlive = sharedFromThis<TKLayer>();
    const TimeInterval local = _localTimeForMediaTime(now);
    // The same tolerance as in _nextAnimationEventTime. A smaller one here would leave an event
    // unfired that was just called due, and it would be called due again at once.
    const double tolerance = std::fabs(_effectiveSpeed()) * Scheduler::kDueTolerance + kTimeEpsilon;
    // Walks a copy, since callbacks may add or remove animations. Ones added meanwhile are not
    // looked at in this pass.
    for (const auto& entry : std::vector<std::shared_ptr<AnimationEntry>>(_animations)) {
        TKAnimation& animation = *entry->animation;
        // Asked again before each callback, because an earlier one may have stopped this animation
        // or taken it off the layer.
        const auto isCurrent = [&] {
            return !animation._didStop() &&
                   std::find(_animations.begin(), _animations.end(), entry) != _animations.end();
        };
        if (!entry->committed || !isCurrent()) {
            continue;
        }
        if (!entry->started && animation.beginTime() <= local + tolerance) {
            // Set before the callback, so that a nested call does not report the start twice.
            entry->started = true;
            animation._notifyDidStart();
        }
        // Start and end can both fall in one pass, when the animation is very short or the pass
        // comes late; they are still reported in that order.
        if (isCurrent() && animation.endTime() <= local + tolerance) {
            if (animation.isRemovedOnCompletion()) {
                // Taken off before the stop is told, so the delegate finds it gone. An animation
                // that is kept goes on being applied by presentationLayer, while the _didStop test
                // keeps it from ending again.
                std::erase(_animations, entry);
            }
            _stopEntry(entry, true);
        }
    }
}

// --- Presentation

std::shared_ptr<TKLayer> TKLayer::_newLayerWithModelValues() const {
    auto layer = std::make_shared<TKLayer>();
    layer->_copyModelValuesFrom(*this);
    return layer;
}

std::shared_ptr<const TKLayer> TKLayer::presentationLayer() const {
    // Each call builds a new snapshot for the present moment; one kept by the caller does not move
    // on with time.
    std::shared_ptr<TKLayer> presentation = _newLayerWithModelValues();
    // Set before the animated values are written: the setters used below would otherwise activate
    // transactions and could add implicit animations to the copy.
    presentation->_isPresentation = true;
    if (_animations.empty()) {
        return presentation;
    }
    const TimeInterval layerTime = _localTimeForMediaTime(Clock::current().mediaTime());
    for (const auto& entry : _animations) {
        const TKAnimation& animation = *entry->animation;
        // An animation waiting for its commit shows as beginning now.
        const TimeInterval time = !entry->committed && animation.beginTime() == 0 ? 0 : layerTime;
        for (const std::string& keyPath : animation.animatedKeyPaths()) {
            const TKAnimatableValue model = valueForKeyPath(keyPath);
            if (model.isNone()) {
                continue;
            }
            // `model` is the value without animations, while the last argument is what the
            // animations before this one have left on the copy. An animation can therefore build
            // on the earlier ones, and where several set the same key path outright, the last in
            // the list shows.
            std::optional<TKAnimatableValue> value =
                animation.valueForKeyPathAtTime(keyPath, time, model, presentation->valueForKeyPath(keyPath));
            // No value means that the animation has nothing to show at this time, so the copy
            // keeps what it has.
            if (value && !value->isNone()) {
                presentation->setValueForKeyPath(*value, keyPath);
            }
        }
    }
    return presentation;
}

// --- Key paths

TKAnimatableValue TKLayer::valueForKeyPath(const std::string& keyPath) const {
    const auto& accessors = keyPathAccessors();
    if (auto accessor = accessors.find(keyPath); accessor != accessors.end()) {
        return accessor->second.get(*this);
    }
    if (std::optional<FilterKeyPath> path = parseFilterKeyPath(keyPath)) {
        for (const auto& filter : _model.filters) {
            // The first filter with the name decides, and an input it lacks gives no value, even
            // if a later filter of the same name has one.
            if (filter->name() == path->name) {
                std::optional<double> number = filter->numberForInput(path->input);
                return number ? TKAnimatableValue(*number) : TKAnimatableValue();
            }
        }
    }
    return {};
}

bool TKLayer::setValueForKeyPath(const TKAnimatableValue& value, const std::string& keyPath) {
    const TKAnimatableValue current = valueForKeyPath(keyPath);
    // One read answers two questions: whether the property exists here and which kind it takes.
    // The kinds have to be the same, with no conversion between them. The unchecked steps below,
    // the cast in distanceFieldAccessor and the dereferenced parse, depend on this test.
    if (current.isNone() || value.kind() != current.kind()) {
        TKLogLayer().error("Refusing the value %@ for \"%s\" of %@", value.description(), keyPath,
                           description());
        return false;
    }
    const auto& accessors = keyPathAccessors();
    if (auto accessor = accessors.find(keyPath); accessor != accessors.end()) {
        accessor->second.set(*this, value);
        return true;
    }
    const FilterKeyPath path = *parseFilterKeyPath(keyPath);
    // Filters are shared and constant, so the one to change is swapped for an altered version in a
    // copy of the list. setFilters then compares the lists and marks the layer only if something
    // differs.
    std::vector<std::shared_ptr<const TKLayerFilter>> filters = _model.filters;
    for (auto& filter : filters) {
        if (filter->name() == path.name) {
            filter = filter->withNumberForInput(value.numberValue(), path.input);
            // Stops at the first match, the same filter that valueForKeyPath reads.
            break;
        }
    }
    setFilters(std::move(filters));
    return true;
}

std::string TKLayer::description() const {
    std::string text =
        fmt::format("<{}: {}; position = {}; bounds = {}", className(), static_cast<const void*>(this),
                    position().description(), bounds().description());
    // Name, opacity and hidden appear only when they differ from a plain layer's, which keeps log
    // lines short.
    if (!_model.name.empty()) {
        text += fmt::format("; name = {}", _model.name);
    }
    if (_model.opacity != 1) {
        text += fmt::format("; opacity = {}", _model.opacity);
    }
    if (_model.hidden) {
        text += "; hidden = YES";
    }
    return text + ">";
}

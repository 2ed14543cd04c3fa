/*
 * Converts rectangles and points between one interface orientation and any other coordinate space,
 * by way of the portrait reference space. Each conversion has two steps: the rotation between this
 * orientation and portrait, and the step between portrait and the other space, which the two
 * helpers choose by the kind of that space. The point conversions go through the rectangle ones.
 */
#include "scenes/KSSceneLayoutCoordinateSpace.h"

#include "toolkit/TKView.h"

namespace {

// A rectangle of the portrait reference space into `space`; nullptr is the
// reference space itself.
Rect rectFromReferenceSpace(const Rect& rect, const TKCoordinateSpace* space) {
    if (!space) {
        return rect;
    }
    // The other layout space is called with a null space, which brings it back here to the early
    // return above, so the recursion ends after one level.
    if (const auto* layoutSpace = dynamic_cast<const KSSceneLayoutCoordinateSpace*>(space)) {
        return layoutSpace->convertRectFromCoordinateSpace(rect, nullptr);
    }
    if (const auto* view = dynamic_cast<const TKView*>(space)) {
        return view->convertRectFromView(rect, nullptr);
    }
    // A space of neither kind is taken to coincide with the reference space.
    return rect;
}

// The inverse of rectFromReferenceSpace; the two must treat the same kinds of space alike, or a
// rectangle converted there and back would not return to its place.
Rect rectToReferenceSpace(const Rect& rect, const TKCoordinateSpace* space) {
    if (!space) {
        return rect;
    }
    if (const auto* layoutSpace = dynamic_cast<const KSSceneLayoutCoordinateSpace*>(space)) {
        return layoutSpace->convertRectToCoordinateSpace(rect, nullptr);
    }
    if (const auto* view = dynamic_cast<const TKView*>(space)) {
        return view->convertRectToView(rect, nullptr);
    }
    return rect;
}

} // namespace

std::shared_ptr<KSSceneLayoutCoordinateSpace>
KSSceneLayoutCoordinateSpace::coordinateSpaceForInterfaceOrientation(TKInterfaceOrientation orientation,
                                                                     const Rect& referenceBounds) {
    return std::make_shared<KSSceneLayoutCoordinateSpace>(orientation, referenceBounds);
}

KSSceneLayoutCoordinateSpace::KSSceneLayoutCoordinateSpace(TKInterfaceOrientation orientation,
                                                           const Rect& referenceBounds)
    : _referenceBounds(referenceBounds), _orientation(orientation) {}

Rect KSSceneLayoutCoordinateSpace::bounds() const {
    // With reference bounds of 320 by 480, landscape gives 480 by 320 at the origin.
    if (TKInterfaceOrientationIsLandscape(_orientation)) {
        return {0, 0, _referenceBounds.size.height, _referenceBounds.size.width};
    }
    return _referenceBounds;
}

Rect KSSceneLayoutCoordinateSpace::convertRectToCoordinateSpace(const Rect& rect,
                                                                const TKCoordinateSpace* space) const {
    // The rotation needs the portrait size, not the swapped size that bounds() gives in landscape.
    const Rect portrait = TKRectFromInterfaceOrientationToPortrait(rect, _referenceBounds.size, _orientation);
    return rectFromReferenceSpace(portrait, space);
}

Rect KSSceneLayoutCoordinateSpace::convertRectFromCoordinateSpace(const Rect& rect,
                                                                  const TKCoordinateSpace* space) const {
    // The steps run in the opposite order here: first from the other space into portrait, then
    // from portrait into this orientation.
    return TKRectFromPortraitToInterfaceOrientation(rectToReferenceSpace(rect, space), _referenceBounds.size,
                                                    _orientation);
}

// A point converts as the origin of a rectangle without size.
Point KSSceneLayoutCoordinateSpace::convertPointToCoordinateSpace(const Point& point,
                                                                  const TKCoordinateSpace* space) const {
    // Turning a rectangle makes another of its corners the origin. Without a size all four corners
    // are the same point, so the origin of the result is the converted point.
    return convertRectToCoordinateSpace(Rect{point, Size{}}, space).origin;
}

Point KSSceneLayoutCoordinateSpace::convertPointFromCoordinateSpace(const Point& point,
                                                                    const TKCoordinateSpace* space) const {
    return convertRectFromCoordinateSpace(Rect{point, Size{}}, space).origin;
}

SWDescriptionBuilder
KSSceneLayoutCoordinateSpace::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendRectWithName(bounds(), "bounds");
        // An orientation that fails this check is left out of the description instead of being
        // named.
        if (TKInterfaceOrientationIsValid(_orientation)) {
            builder.appendStringWithName("TKInterfaceOrientation" + TKInterfaceOrientationName(_orientation),
                                         "interfaceOrientation");
        }
    });
    return builder;
}

#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"
#include "sillwork/SWDescriptionProviding.h"
#include "toolkit/TKCoordinateSpace.h"

#include <memory>

// The space of one interface orientation over a display's reference bounds
// (its bounds in portrait, in points). Rectangles laid out in the rotated
// layout convert into the display's fixed portrait reference space and back.
// The portrait reference space is the common ground of every conversion: a
// null space stands for it, and a view is taken to be in it through its
// window, which fills the portrait display. Immutable.
class KSSceneLayoutCoordinateSpace final : public Object,
                                           public TKCoordinateSpace,
                                           public SWDescriptionProviding {
public:
    static std::shared_ptr<KSSceneLayoutCoordinateSpace>
    coordinateSpaceForInterfaceOrientation(TKInterfaceOrientation orientation, const Rect& referenceBounds);

    KSSceneLayoutCoordinateSpace(TKInterfaceOrientation orientation, const Rect& referenceBounds);

    const Rect& referenceBounds() const { return _referenceBounds; }
    TKInterfaceOrientation orientation() const { return _orientation; }
    // At (0, 0); width and height of the reference bounds swap in landscape.
    Rect bounds() const override;

    // From this space; to `space`, or to the portrait reference space when it is null.
    Rect convertRectToCoordinateSpace(const Rect& rect, const TKCoordinateSpace* space) const;
    // Into this space; from `space`, or from the portrait reference space when it is null.
    Rect convertRectFromCoordinateSpace(const Rect& rect, const TKCoordinateSpace* space) const;
    Point convertPointToCoordinateSpace(const Point& point, const TKCoordinateSpace* space) const;
    Point convertPointFromCoordinateSpace(const Point& point, const TKCoordinateSpace* space) const;

    Rect convertRectToCoordinateSpace(const Rect& rect, const TKCoordinateSpace& space) const override {
        return convertRectToCoordinateSpace(rect, &space);
    }
    Rect convertRectFromCoordinateSpace(const Rect& rect, const TKCoordinateSpace& space) const override {
        return convertRectFromCoordinateSpace(rect, &space);
    }
    Point convertPointToCoordinateSpace(const Point& point, const TKCoordinateSpace& space) const override {
        return convertPointToCoordinateSpace(point, &space);
    }
    Point convertPointFromCoordinateSpace(const Point& point, const TKCoordinateSpace& space) const override {
        return convertPointFromCoordinateSpace(point, &space);
    }

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override { return SWDescriptionBuilder(this); }
    // Adds "bounds" and "interfaceOrientation".
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    const Rect _referenceBounds;
    const TKInterfaceOrientation _orientation;
};

/*
 * Derives equality, hash, value form and description of a region from the same two rectangles, so
 * a field added to the class has to be added to each of them.
 */
#include "rearward/RWSHitTestRegion.h"

#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWHashBuilder.h"

namespace {

Value rectValue(const Rect& rect) {
    return Value::array({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height});
}

} // namespace

RWSHitTestRegion::RWSHitTestRegion(const Rect& rect)
    : _rect(rect), _exclusiveTouchNormalizedSubRect{{0, 0}, {1, 1}} {}

void RWSHitTestRegion::setExclusiveTouchNormalizedSubRect(const Rect& subRect) {
    _exclusiveTouchNormalizedSubRect = subRect;
}

Value RWSHitTestRegion::valueForm() const {
    return Value{{"rect", rectValue(_rect)},
                 {"exclusiveTouchNormalizedSubRect", rectValue(_exclusiveTouchNormalizedSubRect)}};
}

bool RWSHitTestRegion::isEqual(const Object& other) const {
    // Gives nullptr for an object of another class, which then compares as unequal.
    const auto* region = dynamic_cast<const RWSHitTestRegion*>(&other);
    return region && region->_rect == _rect &&
           region->_exclusiveTouchNormalizedSubRect == _exclusiveTouchNormalizedSubRect;
}

std::size_t RWSHitTestRegion::hash() const {
    return SWHashBuilder().appendRect(_rect).appendRect(_exclusiveTouchNormalizedSubRect).hash();
}

std::string RWSHitTestRegion::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendRectWithName(_rect, "rect");
    builder.appendRectWithName(_exclusiveTouchNormalizedSubRect, "exclusiveTouchNormalizedSubRect");
    return builder.build();
}

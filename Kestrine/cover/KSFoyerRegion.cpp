/*
 * Ties a rectangle to a coordinate space, converts and compares such regions, and keeps region
 * settings for views in a side table. The factories go through the constructor, which settles
 * identifier, identity and extent; a move to another space builds a new region in one shared
 * helper that carries the rest over. Spaces are held weakly, so code locks them before use and has
 * an answer for one that is gone. The table is a single process-wide map without a lock of its
 * own, so its callers must not overlap on different threads.
 */
#include "cover/KSFoyerRegion.h"

#include "workspace/KSFoyerValueNames.h"

#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWGeometry.h"

#include "toolkit/TKView.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>

namespace {

// KSFoyerRegion has Object and TKCoordinateSpace as separate bases, so getting from one to the
// other takes a dynamic cast. Null in gives null out.
const Object* asObject(const TKCoordinateSpace* space) {
    return dynamic_cast<const Object*>(space);
}

// Present and equal as objects; a space that is no object equals only itself.
bool spacesEqual(const std::shared_ptr<TKCoordinateSpace>& a, const std::shared_ptr<TKCoordinateSpace>& b) {
    // Two missing spaces do not match either. A region whose space or identity is gone therefore
    // equals only itself, through the address check at the top of isEqual.
    if (!a || !b) {
        return false;
    }
    const Object* objectA = asObject(a.get());
    const Object* objectB = asObject(b.get());
    return objectA && objectB ? objectA->isEqual(*objectB) : a == b;
}

bool extentsEqual(const Rect& a, const Rect& b) {
    // Null rects match each other whatever coordinates they hold, and a null rect never matches a
    // real one, so the comparison by origin and size sees real rects only.
    if (a.isNull() || b.isNull()) {
        return a.isNull() && b.isNull();
    }
    return SWPointEqualToPoint(a.origin, b.origin) && SWSizeEqualToSize(a.size, b.size);
}

// What the view extensions keep for each view, by the view's identity.
struct ViewRegionValues {
    // These defaults are also what a view without a table entry answers.
    KSFoyerRegionRole role = KSFoyerRegionRole::None;
    bool reservedForHorizontalScrolling = false;
};
using ViewRegionTable = std::map<std::weak_ptr<const Object>, ViewRegionValues, std::owner_less<>>;

// Built on first use. The keys are weak, so the table keeps no view alive, and owner_less orders
// them by control block, which stays valid after a view is destroyed; a new view at a reused
// address does not pick up the old one's values.
ViewRegionTable& viewRegionTable() {
    static ViewRegionTable table;
    return table;
}

ViewRegionValues viewRegionValues(const TKView& view) {
    const ViewRegionTable& table = viewRegionTable();
    // Looks up with find, not operator[], so that asking about a view adds no entry. The view must
    // be owned by a shared_ptr, since otherwise weak_from_this gives an empty key.
    const auto found = table.find(view.weak_from_this());
    return found == table.end() ? ViewRegionValues() : found->second;
}

// Changes the view's values; views that are gone leave the table.
void updateViewRegionValues(TKView& view, const std::function<void(ViewRegionValues&)>& change) {
    ViewRegionTable& table = viewRegionTable();
    // An entry outlives its view until the next write of any view's values. The sweep walks the
    // whole table, which is why it is done on writes and not on reads.
    std::erase_if(table, [](const auto& entry) { return entry.first.expired(); });
    // The first write creates the entry with defaults and changes one field. Setting Content on a
    // new view stores Content and false; reserving it afterwards gives Content and true, the role
    // untouched.
    change(table[view.weak_from_this()]);
}

} // namespace

std::string_view KSFoyerRegionRoleDescription(KSFoyerRegionRole role) {
    // A name's position is the role's number, 0 to 3, so a role added to the enum needs its name
    // at the matching place.
    static constexpr std::array<std::string_view, 4> names{"None", "Accessory", "Content", "Overlay"};
    return KSFoyerNameOfValue(role, names, "(unknown)");
}

// The identifier is text taken now and does not follow later changes of the space. An extent of no
// width, such as 0 by 40 at (10, 10), becomes null and loses its origin, so later code can test
// isNull alone.
KSFoyerRegion::KSFoyerRegion(const std::shared_ptr<TKCoordinateSpace>& coordinateSpace, const Rect& extent,
                             KSFoyerRegionRole role)
    : _identifier(SWDescriptionBuilder::succinctDescriptionForObject(asObject(coordinateSpace.get()))),
      _role(role), _coordinateSpace(coordinateSpace), _identity(coordinateSpace),
      _extent(extent.isEmpty() ? Rect::null() : extent) {}

std::shared_ptr<KSFoyerRegion>
KSFoyerRegion::regionForCoordinateSpace(const std::shared_ptr<TKCoordinateSpace>& space) {
    // The bounds are read once: if the space is resized later, the region keeps the old extent.
    return space ? regionForCoordinateSpaceWithExtent(space, space->bounds()) : nullptr;
}

std::shared_ptr<KSFoyerRegion>
KSFoyerRegion::regionForCoordinateSpaceWithExtent(const std::shared_ptr<TKCoordinateSpace>& space,
                                                  const Rect& extent) {
    return space ? std::make_shared<KSFoyerRegion>(space, extent, KSFoyerRegionRole::None) : nullptr;
}

std::shared_ptr<KSFoyerRegion> KSFoyerRegion::role(KSFoyerRegionRole role) {
    // Changes this region in place and makes no copy, so other holders see the new role too. The
    // region must already be owned by a shared_ptr.
    setRole(role);
    return sharedFromThis<KSFoyerRegion>();
}

std::shared_ptr<KSFoyerRegion>
KSFoyerRegion::convertedRegionForCoordinateSpace(const std::shared_ptr<TKCoordinateSpace>& space) {
    const std::shared_ptr<TKCoordinateSpace> ownSpace = coordinateSpace();
    // Also true when `space` is null and the region's own space is gone; the region then answers
    // itself.
    if (space == ownSpace) {
        return sharedFromThis<KSFoyerRegion>();
    }
    // With either space missing or nothing to convert, the result is still a region, with a null
    // extent, and not a null pointer.
    const Rect extent = ownSpace && space && !_extent.isNull()
                            ? ownSpace->convertRectToCoordinateSpace(_extent, *space)
                            : Rect::null();
    return _regionInCoordinateSpaceWithExtent(space, extent);
}

std::shared_ptr<KSFoyerRegion>
KSFoyerRegion::regionReadInCoordinateSpace(const std::shared_ptr<TKCoordinateSpace>& space) const {
    return _regionInCoordinateSpaceWithExtent(space, _extent);
}

std::shared_ptr<KSFoyerRegion>
KSFoyerRegion::_regionInCoordinateSpaceWithExtent(const std::shared_ptr<TKCoordinateSpace>& space,
                                                  const Rect& extent) const {
    auto region = std::make_shared<KSFoyerRegion>(space, extent, _role);
    // The constructor has just taken both identifier and identity from `space`. Putting the
    // originals back keeps the new region tied to the piece it describes, which
    // intersectsCoordinateSpace relies on to leave that piece out.
    region->_identifier = _identifier;
    region->_identity = _identity;
    region->_provider = _provider;
    region->_reservedForHorizontalScrolling = _reservedForHorizontalScrolling;
    return region;
}

bool KSFoyerRegion::intersectsCoordinateSpace(const std::shared_ptr<TKCoordinateSpace>& space) const {
    const std::shared_ptr<TKCoordinateSpace> ownSpace = coordinateSpace();
    if (_hidden || !space || !ownSpace || space == identity() || _extent.isNull()) {
        return false;
    }
    // The other space's bounds are brought into this region's space, where the extent is measured.
    // With an extent of 100 by 100 at (0, 0), bounds that land at (80, 80) with size 50 by 50
    // overlap it; at (120, 0) they do not.
    return space->convertRectToCoordinateSpace(space->bounds(), *ownSpace).intersects(_extent);
}

Point KSFoyerRegion::convertPointToCoordinateSpace(const Point& point,
                                                   const TKCoordinateSpace& coordinateSpace) const {
    // This and the three conversions below hand the values straight to the region's space. They
    // are not shifted by the extent: (0, 0) means the origin of that space, not the corner of the
    // region. The helper holds a strong reference while the conversion runs.
    return KSFoyerConvertInCoordinateSpace<Point>(_coordinateSpace, [&](const TKCoordinateSpace& own) {
        return own.convertPointToCoordinateSpace(point, coordinateSpace);
    });
}

Point KSFoyerRegion::convertPointFromCoordinateSpace(const Point& point,
                                                     const TKCoordinateSpace& coordinateSpace) const {
    return KSFoyerConvertInCoordinateSpace<Point>(_coordinateSpace, [&](const TKCoordinateSpace& own) {
        return own.convertPointFromCoordinateSpace(point, coordinateSpace);
    });
}

Rect KSFoyerRegion::convertRectToCoordinateSpace(const Rect& rect,
                                                 const TKCoordinateSpace& coordinateSpace) const {
    return KSFoyerConvertInCoordinateSpace<Rect>(_coordinateSpace, [&](const TKCoordinateSpace& own) {
        return own.convertRectToCoordinateSpace(rect, coordinateSpace);
    });
}

Rect KSFoyerRegion::convertRectFromCoordinateSpace(const Rect& rect,
                                                   const TKCoordinateSpace& coordinateSpace) const {
    return KSFoyerConvertInCoordinateSpace<Rect>(_coordinateSpace, [&](const TKCoordinateSpace& own) {
        return own.convertRectFromCoordinateSpace(rect, coordinateSpace);
    });
}

std::shared_ptr<KSFoyerRegion> KSFoyerRegion::copy() const {
    // Copies all fields, then clears two. As isEqual compares the hidden flag, the copy of a
    // hidden region is not equal to its source.
    auto region = std::make_shared<KSFoyerRegion>(*this);
    region->_hidden = false;
    region->_provider.reset();
    return region;
}

// Both regions need an identifier, so two without one are unequal even if all else matches. The
// role must stay part of this comparison: hash is made from it, and equal regions have to hash
// alike.
bool KSFoyerRegion::isEqual(const Object& other) const {
    if (this == &other) {
        return true;
    }
    const auto* region = dynamic_cast<const KSFoyerRegion*>(&other);
    return region && _role == region->_role && _hidden == region->_hidden &&
           extentsEqual(_extent, region->_extent) &&
           _reservedForHorizontalScrolling == region->_reservedForHorizontalScrolling && _identifier &&
           _identifier == region->_identifier && spacesEqual(coordinateSpace(), region->coordinateSpace()) &&
           spacesEqual(identity(), region->identity());
}

std::string KSFoyerRegion::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(KSFoyerRegionRoleDescription(_role), "role");
    builder.appendBoolWithNameIfEqualTo(_hidden, "hidden", true);
    if (!_extent.isEmpty()) {
        builder.appendRectWithName(_extent, "extent");
    }
    builder.appendBoolWithNameIfEqualTo(_reservedForHorizontalScrolling, "reservedForHorizontalScrolling",
                                        true);
    if (_identifier) {
        builder.appendStringWithName(*_identifier, "identifier");
    }
    return builder.build();
}

void setFoyerRegionRole(TKView& view, KSFoyerRegionRole role) {
    updateViewRegionValues(view, [role](ViewRegionValues& values) { values.role = role; });
}

KSFoyerRegionRole foyerRegionRole(const TKView& view) {
    return viewRegionValues(view).role;
}

void setFoyerRegionReservedForHorizontalScrolling(TKView& view, bool reserved) {
    updateViewRegionValues(
        view, [reserved](ViewRegionValues& values) { values.reservedForHorizontalScrolling = reserved; });
}

bool foyerRegionIsReservedForHorizontalScrolling(const TKView& view) {
    return viewRegionValues(view).reservedForHorizontalScrolling;
}

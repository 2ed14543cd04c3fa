#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "toolkit/TKCoordinateSpace.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TKView;

// What a piece of cover content is to the pieces around it.
enum class KSFoyerRegionRole : std::int64_t {
    // No role of its own: a region made from a registered view takes the view's role.
    None = 0,
    // A secondary piece; its view yields to content and overlays.
    Accessory = 1,
    // Primary content; its view yields to other content, not to overlays.
    Content = 2,
    // Something over the cover; its view yields to content and overlays.
    Overlay = 3,
};

// "None", "Accessory", "Content", "Overlay"; "(unknown)" for any other value.
std::string_view KSFoyerRegionRoleDescription(KSFoyerRegionRole role);

// Where one visible piece of cover content is: a rectangle (`extent`) in a
// coordinate space, with a role. It is itself a coordinate space, whose
// bounds are the extent and whose conversions are those of its space. It
// holds its space, the object it describes (`identity`) and its provider
// weakly; once its space is gone it converts to zero values. Regions compare
// by value (the provider does not count) and hash by role.
class KSFoyerRegion final : public Object, public TKCoordinateSpace {
public:
    // Both the space and the identity are `coordinateSpace`; an empty extent
    // becomes the null rect; the identifier is the space's short description.
    KSFoyerRegion(const std::shared_ptr<TKCoordinateSpace>& coordinateSpace, const Rect& extent,
                  KSFoyerRegionRole role);

    // Over the space's bounds, role None; nothing for no space.
    static std::shared_ptr<KSFoyerRegion>
    regionForCoordinateSpace(const std::shared_ptr<TKCoordinateSpace>& space);
    // With that extent, role None; nothing for no space.
    static std::shared_ptr<KSFoyerRegion>
    regionForCoordinateSpaceWithExtent(const std::shared_ptr<TKCoordinateSpace>& space, const Rect& extent);

    // Sets the role and answers the region, so that calls chain.
    std::shared_ptr<KSFoyerRegion> role(KSFoyerRegionRole role);

    // This region in `space`: itself when that is its own space, else a new
    // region over the converted extent with the same role, identifier,
    // identity, provider and reservation, and not hidden.
    std::shared_ptr<KSFoyerRegion>
    convertedRegionForCoordinateSpace(const std::shared_ptr<TKCoordinateSpace>& space);
    // The same extent, read in `space` with the same role, identifier,
    // identity, provider and reservation, and not hidden: for a space that
    // shows another one's drawing in its own place.
    std::shared_ptr<KSFoyerRegion>
    regionReadInCoordinateSpace(const std::shared_ptr<TKCoordinateSpace>& space) const;
    // false when hidden or when `space` is what the region describes; else
    // whether the space's bounds overlap the extent.
    bool intersectsCoordinateSpace(const std::shared_ptr<TKCoordinateSpace>& space) const;

    bool isHidden() const { return _hidden; }
    void setHidden(bool hidden) { _hidden = hidden; }
    // The piece scrolls sideways by itself: a horizontal drag that starts in
    // it belongs to the piece, not to paging.
    bool isReservedForHorizontalScrolling() const { return _reservedForHorizontalScrolling; }
    void setReservedForHorizontalScrolling(bool reserved) { _reservedForHorizontalScrolling = reserved; }
    const std::optional<std::string>& identifier() const { return _identifier; }
    void setIdentifier(std::optional<std::string> identifier) { _identifier = std::move(identifier); }
    KSFoyerRegionRole role() const { return _role; }
    void setRole(KSFoyerRegionRole role) { _role = role; }
    std::shared_ptr<TKCoordinateSpace> coordinateSpace() const { return _coordinateSpace.lock(); }
    std::shared_ptr<TKCoordinateSpace> identity() const { return _identity.lock(); }
    void setIdentity(const std::shared_ptr<TKCoordinateSpace>& identity) { _identity = identity; }
    // The view or participant that published the region.
    std::shared_ptr<Object> provider() const { return _provider.lock(); }
    void setProvider(const std::shared_ptr<Object>& provider) { _provider = provider; }
    const Rect& extent() const { return _extent; }

    // TKCoordinateSpace
    Rect bounds() const override { return _extent; }
    Point convertPointToCoordinateSpace(const Point& point,
                                        const TKCoordinateSpace& coordinateSpace) const override;
    Point convertPointFromCoordinateSpace(const Point& point,
                                          const TKCoordinateSpace& coordinateSpace) const override;
    Rect convertRectToCoordinateSpace(const Rect& rect,
                                      const TKCoordinateSpace& coordinateSpace) const override;
    Rect convertRectFromCoordinateSpace(const Rect& rect,
                                        const TKCoordinateSpace& coordinateSpace) const override;

    // Neither hidden nor with a provider.
    std::shared_ptr<KSFoyerRegion> copy() const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return static_cast<std::size_t>(_role); }
    // "<KSFoyerRegion: 0x...; role = Content; extent = ...; identifier = ...>"
    std::string description() const override;

private:
    std::shared_ptr<KSFoyerRegion>
    _regionInCoordinateSpaceWithExtent(const std::shared_ptr<TKCoordinateSpace>& space,
                                       const Rect& extent) const;

    bool _hidden = false;
    bool _reservedForHorizontalScrolling = false;
    std::optional<std::string> _identifier;
    KSFoyerRegionRole _role;
    std::weak_ptr<TKCoordinateSpace> _coordinateSpace;
    std::weak_ptr<TKCoordinateSpace> _identity;
    std::weak_ptr<Object> _provider;
    Rect _extent;
};

// Runs `convert` with the space when it is still there; zero values once it is gone.
template <class Result, class Convert>
Result KSFoyerConvertInCoordinateSpace(const std::weak_ptr<TKCoordinateSpace>& coordinateSpace,
                                       Convert convert) {
    const std::shared_ptr<TKCoordinateSpace> space = coordinateSpace.lock();
    return space ? convert(*space) : Result();
}

// A region role and a horizontal-scroll reservation kept with any view; a
// view that never had them answers None and false. The cover content base sets
// them on the views it registers.
void setFoyerRegionRole(TKView& view, KSFoyerRegionRole role);
KSFoyerRegionRole foyerRegionRole(const TKView& view);
void setFoyerRegionReservedForHorizontalScrolling(TKView& view, bool reserved);
bool foyerRegionIsReservedForHorizontalScrolling(const TKView& view);

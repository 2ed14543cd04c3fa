#pragma once

#include "cover/KSFoyerPresentationProviding.h"
#include "cover/KSFoyerRegion.h"

#include "sillwork/SWDescriptionProviding.h"

#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "toolkit/TKCoordinateSpace.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The regions of everything shown at a time, gathered into one coordinate
// space (normally the window), in the order they were added. Containers
// gather their children's regions into one and hand it back to each child,
// which hides its views that collide with the regions of others or asks
// where to place its content. It is itself a coordinate space, that of its
// space. Presentations compare by identifier and regions (the space does not
// count); every presentation hashes to 0.
class KSFoyerPresentation final : public Object,
                                  public SWDescriptionProviding,
                                  public KSFoyerPresentationProviding,
                                  public TKCoordinateSpace {
public:
    KSFoyerPresentation() = default;

    // Empty, without a space.
    static std::shared_ptr<KSFoyerPresentation> presentation();
    static std::shared_ptr<KSFoyerPresentation>
    presentationWithCoordinateSpace(const std::shared_ptr<TKCoordinateSpace>& coordinateSpace);
    // In the provider's space, with its regions, named by its participant
    // identifier when it is a participant.
    static std::shared_ptr<KSFoyerPresentation>
    presentationForProvider(const KSFoyerPresentationProviding* provider);

    const std::vector<std::shared_ptr<KSFoyerRegion>>& regions() const { return _regions; }
    std::shared_ptr<TKCoordinateSpace> coordinateSpace() const { return _coordinateSpace.lock(); }
    void setCoordinateSpace(const std::shared_ptr<TKCoordinateSpace>& coordinateSpace) {
        _coordinateSpace = coordinateSpace;
    }
    const std::optional<std::string>& identifier() const { return _identifier; }
    void setIdentifier(std::optional<std::string> identifier) { _identifier = std::move(identifier); }

    // Appends the region brought into this presentation's space (the region
    // itself when it is already in it); no region, nothing.
    void addRegion(const std::shared_ptr<KSFoyerRegion>& region);
    void addRegions(const std::vector<std::shared_ptr<KSFoyerRegion>>& regions);
    // Adds the provider's regions in their order; no provider, nothing.
    void unionPresentation(const KSFoyerPresentationProviding* provider);
    void reset() { _regions.clear(); }

    // In the same space with the same identifier, the regions of exactly that
    // role in order; for None an empty presentation.
    std::shared_ptr<KSFoyerPresentation> presentationForRole(KSFoyerRegionRole role) const;

    bool intersectsCoordinateSpace(const std::shared_ptr<TKCoordinateSpace>& space) const;
    // The first region, in order, that is not hidden and intersects the space; nothing for no space.
    std::shared_ptr<KSFoyerRegion>
    firstRegionIntersectingCoordinateSpace(const std::shared_ptr<TKCoordinateSpace>& space) const;
    std::shared_ptr<KSFoyerRegion> firstRegionIntersectingCoordinateSpaceExcludingRegionsWithRole(
        const std::shared_ptr<TKCoordinateSpace>& space, KSFoyerRegionRole role) const;
    // Copies of every region that is not hidden and intersects the space, in order.
    std::vector<std::shared_ptr<KSFoyerRegion>>
    regionsIntersectingCoordinateSpace(const std::shared_ptr<TKCoordinateSpace>& space) const;

    // Top and bottom insets (left and right 0) for content that wants
    // `frame`, in this presentation's space: clear of the content in line
    // with it above and of the accessories in line with it below.
    EdgeInsets suggestedInsetsForPreferredContentFrame(const Rect& frame) const;

    // KSFoyerPresentationProviding
    std::shared_ptr<TKCoordinateSpace> presentationCoordinateSpace() const override {
        return coordinateSpace();
    }
    std::vector<std::shared_ptr<KSFoyerRegion>> presentationRegions() const override { return _regions; }

    // TKCoordinateSpace: those of the space; zero values once it is gone.
    Rect bounds() const override;
    Point convertPointToCoordinateSpace(const Point& point,
                                        const TKCoordinateSpace& coordinateSpace) const override;
    Point convertPointFromCoordinateSpace(const Point& point,
                                          const TKCoordinateSpace& coordinateSpace) const override;
    Rect convertRectToCoordinateSpace(const Rect& rect,
                                      const TKCoordinateSpace& coordinateSpace) const override;
    Rect convertRectFromCoordinateSpace(const Rect& rect,
                                        const TKCoordinateSpace& coordinateSpace) const override;

    // In the same space with the same identifier, holding the same region objects.
    std::shared_ptr<KSFoyerPresentation> copy() const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return 0; }

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    std::shared_ptr<KSFoyerPresentation> emptyCopy() const;

    std::vector<std::shared_ptr<KSFoyerRegion>> _regions;
    std::weak_ptr<TKCoordinateSpace> _coordinateSpace;
    std::optional<std::string> _identifier;
};

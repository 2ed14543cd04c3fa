/*
 * Gathers regions that come in different coordinate spaces into one list in a common space, then
 * answers questions about that list. Regions from outside pass through addRegion, which converts
 * them, so the space has to be set before they come in. Queries walk the list in the order of
 * adding, which makes the first match the earliest added. The space is held weakly, so bounds and
 * conversions go through a helper that deals with one that has gone.
 */
#include "cover/KSFoyerPresentation.h"

#include "workspace/KSFoyerParticipating.h"

#include <algorithm>

namespace {

// Whether the region's extent overlaps `frame` horizontally (touching edges count).
bool isInLineWith(const KSFoyerRegion& region, const Rect& frame) {
    const Rect& extent = region.extent();
    // A null extent is ruled out first, since it has no edges to compare. A region from x 0 to 100
    // is in line with a frame from 100 to 200, as 0 <= 200 and 100 >= 100; one that ends at 99 is
    // not.
    return !extent.isNull() && extent.minX() <= frame.maxX() && extent.maxX() >= frame.minX();
}

} // namespace

std::shared_ptr<KSFoyerPresentation> KSFoyerPresentation::presentation() {
    return std::make_shared<KSFoyerPresentation>();
}

std::shared_ptr<KSFoyerPresentation> KSFoyerPresentation::presentationWithCoordinateSpace(
    const std::shared_ptr<TKCoordinateSpace>& coordinateSpace) {
    auto presentation = KSFoyerPresentation::presentation();
    presentation->setCoordinateSpace(coordinateSpace);
    return presentation;
}

std::shared_ptr<KSFoyerPresentation>
KSFoyerPresentation::presentationForProvider(const KSFoyerPresentationProviding* provider) {
    // The space goes in before the union, so that the provider's regions are converted into it as
    // they are added.
    auto presentation =
        presentationWithCoordinateSpace(provider ? provider->presentationCoordinateSpace() : nullptr);
    presentation->unionPresentation(provider);
    // No provider, or one that is not a participant, fails the cast and leaves the identifier
    // unset.
    if (const auto* participant = dynamic_cast<const KSFoyerParticipating*>(provider)) {
        presentation->setIdentifier(participant->foyerIdentifier());
    }
    return presentation;
}

void KSFoyerPresentation::addRegion(const std::shared_ptr<KSFoyerRegion>& region) {
    if (region) {
        // Converted once, against the space set now; setCoordinateSpace does not go back over the
        // regions already in the list.
        _regions.push_back(region->convertedRegionForCoordinateSpace(coordinateSpace()));
    }
}

void KSFoyerPresentation::addRegions(const std::vector<std::shared_ptr<KSFoyerRegion>>& regions) {
    for (const std::shared_ptr<KSFoyerRegion>& region : regions) {
        addRegion(region);
    }
}

void KSFoyerPresentation::unionPresentation(const KSFoyerPresentationProviding* provider) {
    if (provider) {
        addRegions(provider->presentationRegions());
    }
}

std::shared_ptr<KSFoyerPresentation> KSFoyerPresentation::emptyCopy() const {
    auto presentation = presentationWithCoordinateSpace(coordinateSpace());
    presentation->setIdentifier(_identifier);
    return presentation;
}

std::shared_ptr<KSFoyerPresentation> KSFoyerPresentation::presentationForRole(KSFoyerRegionRole role) const {
    std::shared_ptr<KSFoyerPresentation> presentation = emptyCopy();
    if (role != KSFoyerRegionRole::None) {
        // Copied straight into the list without addRegion: the regions are already in the shared
        // space, and both presentations then hold the same region objects.
        std::copy_if(_regions.begin(), _regions.end(), std::back_inserter(presentation->_regions),
                     [role](const auto& region) { return region->role() == role; });
    }
    return presentation;
}

bool KSFoyerPresentation::intersectsCoordinateSpace(const std::shared_ptr<TKCoordinateSpace>& space) const {
    return firstRegionIntersectingCoordinateSpace(space) != nullptr;
}

std::shared_ptr<KSFoyerRegion> KSFoyerPresentation::firstRegionIntersectingCoordinateSpace(
    const std::shared_ptr<TKCoordinateSpace>& space) const {
    if (!space) {
        return nullptr;
    }
    const auto found = std::find_if(_regions.begin(), _regions.end(), [&](const auto& region) {
        return region->intersectsCoordinateSpace(space);
    });
    return found == _regions.end() ? nullptr : *found;
}

std::shared_ptr<KSFoyerRegion>
KSFoyerPresentation::firstRegionIntersectingCoordinateSpaceExcludingRegionsWithRole(
    const std::shared_ptr<TKCoordinateSpace>& space, KSFoyerRegionRole role) const {
    if (!space) {
        return nullptr;
    }
    const auto found = std::find_if(_regions.begin(), _regions.end(), [&](const auto& region) {
        return region->role() != role && region->intersectsCoordinateSpace(space);
    });
    return found == _regions.end() ? nullptr : *found;
}

std::vector<std::shared_ptr<KSFoyerRegion>> KSFoyerPresentation::regionsIntersectingCoordinateSpace(
    const std::shared_ptr<TKCoordinateSpace>& space) const {
    std::vector<std::shared_ptr<KSFoyerRegion>> intersecting;
    if (!space) {
        return intersecting;
    }
    for (const std::shared_ptr<KSFoyerRegion>& region : _regions) {
        if (region->intersectsCoordinateSpace(space)) {
            // Copies here, while the two first-region lookups hand out the presentation's own
            // object, so a change to one of these results leaves this presentation alone.
            intersecting.push_back(region->copy());
        }
    }
    return intersecting;
}

EdgeInsets KSFoyerPresentation::suggestedInsetsForPreferredContentFrame(const Rect& frame) const {
    // A null rectangle is the neutral start of a union: the first region that counts replaces it
    // whole. Starting from a zero rectangle would stretch the union to the origin.
    Rect contentAbove = Rect::null();
    for (const std::shared_ptr<KSFoyerRegion>& region : _regions) {
        if (region->role() == KSFoyerRegionRole::Content && !region->isHidden() &&
            isInLineWith(*region, frame)) {
            contentAbove = contentAbove.unionWith(region->extent());
        }
    }
    EdgeInsets insets;
    // The inset is the lowest edge of the content in line. With content at y 0 to 120 and y 130 to
    // 200 the union ends at 200, so the top inset is 200; with none it is 0.
    insets.top = contentAbove.isEmpty() ? 0 : contentAbove.maxY();

    Rect accessoriesBelow = Rect::null();
    for (const std::shared_ptr<KSFoyerRegion>& region : _regions) {
        // Needs the top inset from above: an accessory counts as below only when it starts past
        // it. With a top of 200, one that starts at 700 counts and one at 150 does not.
        if (region->role() == KSFoyerRegionRole::Accessory && region->extent().minY() > insets.top &&
            isInLineWith(*region, frame)) {
            accessoriesBelow = accessoriesBelow.unionWith(region->extent());
        }
    }
    // Measured up from the bottom edge of the space. With bounds 800 high and the highest counted
    // accessory starting at 700, the inset is 100.
    insets.bottom = accessoriesBelow.isEmpty() ? 0 : bounds().height() - accessoriesBelow.minY();
    return insets;
}

Rect KSFoyerPresentation::bounds() const {
    return KSFoyerConvertInCoordinateSpace<Rect>(
        _coordinateSpace, [](const TKCoordinateSpace& space) { return space.bounds(); });
}

Point KSFoyerPresentation::convertPointToCoordinateSpace(const Point& point,
                                                         const TKCoordinateSpace& coordinateSpace) const {
    return KSFoyerConvertInCoordinateSpace<Point>(_coordinateSpace, [&](const TKCoordinateSpace& space) {
        return space.convertPointToCoordinateSpace(point, coordinateSpace);
    });
}

Point KSFoyerPresentation::convertPointFromCoordinateSpace(const Point& point,
                                                           const TKCoordinateSpace& coordinateSpace) const {
    return KSFoyerConvertInCoordinateSpace<Point>(_coordinateSpace, [&](const TKCoordinateSpace& space) {
        return space.convertPointFromCoordinateSpace(point, coordinateSpace);
    });
}

Rect KSFoyerPresentation::convertRectToCoordinateSpace(const Rect& rect,
                                                       const TKCoordinateSpace& coordinateSpace) const {
    return KSFoyerConvertInCoordinateSpace<Rect>(_coordinateSpace, [&](const TKCoordinateSpace& space) {
        return space.convertRectToCoordinateSpace(rect, coordinateSpace);
    });
}

Rect KSFoyerPresentation::convertRectFromCoordinateSpace(const Rect& rect,
                                                         const TKCoordinateSpace& coordinateSpace) const {
    return KSFoyerConvertInCoordinateSpace<Rect>(_coordinateSpace, [&](const TKCoordinateSpace& space) {
        return space.convertRectFromCoordinateSpace(rect, coordinateSpace);
    });
}

std::shared_ptr<KSFoyerPresentation> KSFoyerPresentation::copy() const {
    std::shared_ptr<KSFoyerPresentation> copy = emptyCopy();
    copy->unionPresentation(this);
    return copy;
}

bool KSFoyerPresentation::isEqual(const Object& other) const {
    if (this == &other) {
        return true;
    }
    const auto* presentation = dynamic_cast<const KSFoyerPresentation*>(&other);
    // An unset identifier matches nothing but the same object, so two unnamed presentations with
    // equal regions still differ. The regions are compared pairwise in order, and a different
    // count fails.
    return presentation && _identifier && _identifier == presentation->_identifier &&
           std::equal(_regions.begin(), _regions.end(), presentation->_regions.begin(),
                      presentation->_regions.end(),
                      [](const auto& a, const auto& b) { return a->isEqual(*b); });
}

SWDescriptionBuilder KSFoyerPresentation::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_identifier.value_or("(null)"), "identifier");
    builder.appendUnsignedIntegerWithName(_regions.size(), "regions");
    return builder;
}

SWDescriptionBuilder
KSFoyerPresentation::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendArraySectionWithNameSkipIfEmpty(_regions, "regions", true);
    });
    return builder;
}

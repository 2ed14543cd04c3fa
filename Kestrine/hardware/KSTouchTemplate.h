#pragma once

#include "hardware/KSPolygon.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

enum class KSTouchTemplateMatch : std::int64_t { Possible = 0, Match = 1, NoMatch = 2 };
// "possible", "match", "noMatch"; nothing for any other value.
std::optional<std::string> KSTouchTemplateMatchDescription(KSTouchTemplateMatch match);

// The transforms a match may apply to a candidate.
using KSTouchTemplateMatchTransforms = std::uint32_t;
constexpr KSTouchTemplateMatchTransforms KSTouchTemplateMatchTransformRotation = 1;
constexpr KSTouchTemplateMatchTransforms KSTouchTemplateMatchTransformScaling = 2;
constexpr KSTouchTemplateMatchTransforms KSTouchTemplateMatchTransformTranslation = 4;
constexpr KSTouchTemplateMatchTransforms KSTouchTemplateMatchTransformMirroring = 8;
constexpr KSTouchTemplateMatchTransforms KSTouchTemplateMatchTransformAll = 15;

// A hand shape that candidates of fingertips are matched against: the
// candidate is mirrored to the template's hand, turned to its fingertip row,
// scaled to its size (by 2/3 to 1.5 at most) and moved onto its weighted
// centroid; it matches when the weighted distance left is under 55 points
// times the acceptance factor.
class KSTouchTemplate final : public KSPolygon {
public:
    static constexpr double kMatchThreshold = 55;

    using KSPolygon::KSPolygon;
    static std::shared_ptr<KSTouchTemplate> withPointsPointCount(const Point* points, std::size_t count);

    KSTouchTemplateMatch matchesPolygonMatchTransformsAllowedAcceptanceFactorOutMorphedCandidate(
        const KSPolygon& candidate, KSTouchTemplateMatchTransforms transforms, double acceptanceFactor,
        std::shared_ptr<KSPolygon>* outMorphedCandidate) const;
};

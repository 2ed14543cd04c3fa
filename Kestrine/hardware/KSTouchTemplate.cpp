/*
 * Decides whether a candidate polygon has a template's hand shape. Point counts are compared
 * first; with equal counts a copy of the candidate is fitted to the template by the allowed
 * transforms, and the distance that remains decides between match and no match. The candidate
 * itself stays unchanged.
 */
#include "hardware/KSTouchTemplate.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"

#include <algorithm>
#include <cmath>

std::optional<std::string> KSTouchTemplateMatchDescription(KSTouchTemplateMatch match) {
    switch (match) {
    case KSTouchTemplateMatch::Possible:
        return "possible";
    case KSTouchTemplateMatch::Match:
        return "match";
    case KSTouchTemplateMatch::NoMatch:
        return "noMatch";
    }
    return std::nullopt;
}

std::shared_ptr<KSTouchTemplate> KSTouchTemplate::withPointsPointCount(const Point* points, std::size_t count) {
    KS_ASSERT(count <= kMaximumPointCount,
              LogFormat::format("The max number of points allowed is %d", {static_cast<int>(kMaximumPointCount)}));
    // The points are copied, so the caller keeps its array and may release it after the call.
    return std::make_shared<KSTouchTemplate>(std::vector<Point>(points, points + count));
}

KSTouchTemplateMatch KSTouchTemplate::matchesPolygonMatchTransformsAllowedAcceptanceFactorOutMorphedCandidate(
    const KSPolygon& candidate, KSTouchTemplateMatchTransforms transforms, double acceptanceFactor,
    std::shared_ptr<KSPolygon>* outMorphedCandidate) const {
    // Fewer points give Possible, not NoMatch, because further fingers can still complete the
    // shape. Both early returns leave outMorphedCandidate untouched.
    if (candidate.pointCount() < pointCount()) {
        return KSTouchTemplateMatch::Possible;
    }
    if (candidate.pointCount() > pointCount()) {
        return KSTouchTemplateMatch::NoMatch;
    }
    // Each step measures the copy as the steps before it left it, so the row angle is read after
    // mirroring. Translation comes last so that the weighted centroids coincide when the distances
    // are taken.
    auto morph = std::make_shared<KSPolygon>(candidate._points());
    if ((transforms & KSTouchTemplateMatchTransformMirroring) && isLeftHanded() != morph->isLeftHanded()) {
        morph->flipHorizontally();
    }
    if (transforms & KSTouchTemplateMatchTransformRotation) {
        morph->_rotate(meanFingertipRowAngle() - morph->meanFingertipRowAngle());
    }
    if (transforms & KSTouchTemplateMatchTransformScaling) {
        const double radius = morph->meanRadius();
        // A candidate without extent takes the largest factor instead of dividing by zero. Radii
        // of 200 for the template and 100 for the candidate give 2, clamped to 1.5, so a size
        // difference remains and counts as error.
        const double ratio = radius > 0 ? meanRadius() / radius : 1.5;
        morph->_scale(std::clamp(ratio, 2.0 / 3.0, 1.5));
    }
    if (transforms & KSTouchTemplateMatchTransformTranslation) {
        morph->_translate({_weightedCentroid().x - morph->_weightedCentroid().x,
                           _weightedCentroid().y - morph->_weightedCentroid().y});
    }
    if (outMorphedCandidate) {
        *outMorphedCandidate = morph;
    }
    float weighted = 0;
    float weights = 0;
    for (std::size_t index = 0; index < pointCount(); ++index) {
        const float weight = static_cast<float>(_weightAtIndex(index));
        const Point a = _pointAtIndex(index);
        const Point b = morph->_pointAtIndex(index);
        const float distance = static_cast<float>(std::hypot(a.x - b.x, a.y - b.y));
        // Points are paired by index, so both polygons must list the fingers in the same order.
        // The result is a root mean square with squared weights: a point of weight 2 counts four
        // times as much as one of weight 1.
        weighted += weight * weight * distance * distance;
        weights += weight * weight;
    }
    const float error = weights > 0 ? std::sqrt(weighted / weights) : 0;
    return error < kMatchThreshold * acceptanceFactor ? KSTouchTemplateMatch::Match : KSTouchTemplateMatch::NoMatch;
}

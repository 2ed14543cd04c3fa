/*
 * Splits the movement of a set of touches since their previous positions into sliding, spreading
 * and turning. Each call returns the raw values of one event and also blends them into smoothed
 * values that last between calls. The smoothed values, multiplied by the weights, then decide
 * which component dominates. Calls therefore depend on the ones before them, and the order and
 * number of calls matter.
 */
#include "hardware/TKGestureRecognizerTransformAnalyzer.h"

#include "sillwork/SWDescriptionBuilder.h"
#include "toolkit/TKTouch.h"

#include <cmath>

namespace {

// The share of the new value. From rest, a steady 10 gives 4, then 6.4, then 7.84.
constexpr double kSmoothing = 0.4;
constexpr double kDominance = 1.4;

Point sceneLocation(const TKTouch& touch) {
    return touch._screenLocation();
}

// The previous location is converted from the window to the screen, so that it can be subtracted
// from the current screen location.
Point previousSceneLocation(const TKTouch& touch) {
    const auto window = touch.window();
    return TKTouch::_convertPointInViewToScreen(touch.previousLocationInView(nullptr), window, nullptr);
}

double smooth(double raw, double previous) {
    return kSmoothing * raw + (1 - kSmoothing) * previous;
}

// When the other value is 0 there is no ratio, and the value itself must exceed the limit, so a
// tiny movement does not dominate merely by being the only one.
bool dominates(double value, double other) {
    return (other > 0 ? value / other : value) > kDominance;
}

} // namespace

void TKGestureRecognizerTransformAnalyzerInfo::_reset() {
    _translation = {0, 0};
    _translationMagnitude = 0;
    _absoluteTranslation = {0, 0};
    _scale = 0;
    _rotation = 0;
}

std::string TKGestureRecognizerTransformAnalyzerInfo::description() const {
    auto builder = SWDescriptionBuilder::builderWithObject(this);
    builder.appendPointWithName(_translation, "translation");
    builder.appendDoubleWithName(_translationMagnitude, "translationMagnitude");
    builder.appendPointWithName(_absoluteTranslation, "absoluteTranslation");
    builder.appendDoubleWithName(_scale, "scale");
    builder.appendDoubleWithName(_rotation, "rotation");
    return builder.build();
}

// Gives the origin when no touch is counted, which cannot be told from a real average at the
// origin.
Point KSAverageTouchLocationInSceneSpace(const TKTouchSet& touches, bool onlyActive) {
    Point sum;
    std::size_t count = 0;
    for (const auto& touch : touches) {
        if (onlyActive && static_cast<int>(touch->phase()) > 2) {
            continue;
        }
        const Point location = sceneLocation(*touch);
        sum = {sum.x + location.x, sum.y + location.y};
        ++count;
    }
    return count ? Point{sum.x / count, sum.y / count} : Point{};
}

TKGestureRecognizerTransformAnalyzer::TKGestureRecognizerTransformAnalyzer()
    : _smoothedInfo(std::make_shared<TKGestureRecognizerTransformAnalyzerInfo>()) {}

std::shared_ptr<TKGestureRecognizerTransformAnalyzerInfo>
TKGestureRecognizerTransformAnalyzer::analyzeTouches(const TKTouchSet& touches) {
    Point translation;
    Point absolute;
    double scale = 0;
    double rotation = 0;
    const std::size_t count = touches.size();
    // A single touch lies on its own centroid, so it can only translate; scale and rotation stay
    // 0. With no touches everything stays 0, and the smoothed values decay.
    if (count == 1) {
        const Point now = sceneLocation(*touches[0]);
        const Point before = previousSceneLocation(*touches[0]);
        translation = {now.x - before.x, now.y - before.y};
        absolute = {std::fabs(translation.x), std::fabs(translation.y)};
    } else if (count >= 2) {
        // All touches are included whatever their phase, to agree with the division by the full
        // count below.
        const Point centroid = KSAverageTouchLocationInSceneSpace(touches, false);
        for (const auto& touch : touches) {
            const Point now = sceneLocation(*touch);
            const Point before = previousSceneLocation(*touch);
            const Point step{now.x - before.x, now.y - before.y};
            translation = {translation.x + step.x, translation.y + step.y};
            // Opposite steps cancel in the translation but not here: (10, 0) and (-10, 0) average
            // to 0 there and to 10 here.
            absolute = {absolute.x + std::fabs(step.x), absolute.y + std::fabs(step.y)};
            const Point radius{now.x - centroid.x, now.y - centroid.y};
            const float length = std::hypot(static_cast<float>(radius.x), static_cast<float>(radius.y));
            // A touch on the centroid has no radial direction: it adds nothing to either.
            if (length > 0) {
                const Point unit{radius.x / length, radius.y / length};
                // The step is split along and across the line from the centroid. For a finger
                // straight to the right, a step of (3, 4) adds 3 to the scale, positive being
                // outward, and 3 * 0 - 4 * 1 = -4 to the rotation. Both are lengths, not a ratio
                // or an angle.
                scale += step.x * unit.x + step.y * unit.y;
                rotation += step.x * unit.y - step.y * unit.x;
            }
        }
        const double n = static_cast<double>(count);
        translation = {translation.x / n, translation.y / n};
        absolute = {absolute.x / n, absolute.y / n};
        scale /= n;
        rotation /= n;
    }
    auto info = std::make_shared<TKGestureRecognizerTransformAnalyzerInfo>();
    info->_setTranslation(translation);
    info->_setTranslationMagnitude(std::hypot(static_cast<float>(translation.x), static_cast<float>(translation.y)));
    info->_setAbsoluteTranslation(absolute);
    info->_setScale(scale);
    info->_setRotation(rotation);

    auto& smoothed = *_smoothedInfo;
    // The magnitude is smoothed on its own, not derived from the smoothed translation. Steps of 10
    // and then -10 along x bring the magnitude to 6.4 but the translation to -1.6, so shaking
    // still counts as sliding.
    smoothed._setTranslationMagnitude(smooth(info->translationMagnitude(), smoothed.translationMagnitude()));
    smoothed._setScale(smooth(scale, smoothed.scale()));
    smoothed._setRotation(smooth(rotation, smoothed.rotation()));
    smoothed._setTranslation(
        {smooth(translation.x, smoothed.translation().x), smooth(translation.y, smoothed.translation().y)});
    smoothed._setAbsoluteTranslation({smooth(absolute.x, smoothed.absoluteTranslation().x),
                                      smooth(absolute.y, smoothed.absoluteTranslation().y)});

    const double t = std::fabs(smoothed.translationMagnitude()) * _translationWeight;
    const double s = std::fabs(smoothed.scale()) * _pinchingWeight;
    const double r = std::fabs(smoothed.rotation()) * _rotationWeight;
    // A component must beat both others by more than the limit, so at most one can win. Weighted
    // values of 14, 10 and 5 give None, because 14 / 10 only equals 1.4.
    if (dominates(t, s) && dominates(t, r)) {
        _dominantComponent = Translation;
    } else if (dominates(s, t) && dominates(s, r)) {
        _dominantComponent = Scale;
    } else if (dominates(r, t) && dominates(r, s)) {
        _dominantComponent = Rotation;
    } else {
        _dominantComponent = None;
    }
    return info;
}

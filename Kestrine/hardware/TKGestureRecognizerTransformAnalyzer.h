#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "toolkit/TKResponder.h"

#include <cstdint>
#include <memory>
#include <string>

// How a group of touches moved in one event: the mean slide, its length, the
// mean of the absolute slides, the mean radial step (positive when the
// fingers spread) and the mean tangential step, all in points.
class TKGestureRecognizerTransformAnalyzerInfo final : public Object {
public:
    const Point& translation() const { return _translation; }
    double translationMagnitude() const { return _translationMagnitude; }
    const Point& absoluteTranslation() const { return _absoluteTranslation; }
    double scale() const { return _scale; }
    double rotation() const { return _rotation; }

    void _setTranslation(const Point& translation) { _translation = translation; }
    void _setTranslationMagnitude(double magnitude) { _translationMagnitude = magnitude; }
    void _setAbsoluteTranslation(const Point& translation) { _absoluteTranslation = translation; }
    void _setScale(double scale) { _scale = scale; }
    void _setRotation(double rotation) { _rotation = rotation; }
    void _reset();

    std::string description() const override;

private:
    Point _translation;
    double _translationMagnitude = 0;
    Point _absoluteTranslation;
    double _scale = 0;
    double _rotation = 0;
};

// Analyses one set of touches per event in the screen's space (so no window's
// orientation matters), keeps exponentially smoothed values across events,
// and names the component that dominates them under per-component weights
// that each recognizer sets for its own kind of motion. Main thread only.
class TKGestureRecognizerTransformAnalyzer final : public Object {
public:
    enum DominantComponent : std::int32_t { None = 0, Translation = 1, Scale = 2, Rotation = 3 };

    TKGestureRecognizerTransformAnalyzer();

    double translationWeight() const { return _translationWeight; }
    void setTranslationWeight(double weight) { _translationWeight = weight; }
    double pinchingWeight() const { return _pinchingWeight; }
    void setPinchingWeight(double weight) { _pinchingWeight = weight; }
    double rotationWeight() const { return _rotationWeight; }
    void setRotationWeight(double weight) { _rotationWeight = weight; }
    const std::shared_ptr<TKGestureRecognizerTransformAnalyzerInfo>& smoothedInfo() const { return _smoothedInfo; }
    std::int32_t dominantComponent() const { return _dominantComponent; }

    // This event's raw values; the smoothed values and the dominant component follow.
    std::shared_ptr<TKGestureRecognizerTransformAnalyzerInfo> analyzeTouches(const TKTouchSet& touches);
    // The smoothed values back to zero; the dominant component stays until the next analysis.
    void reset() { _smoothedInfo->_reset(); }

private:
    double _translationWeight = 1;
    double _pinchingWeight = 1;
    double _rotationWeight = 1;
    std::shared_ptr<TKGestureRecognizerTransformAnalyzerInfo> _smoothedInfo;
    std::int32_t _dominantComponent = None;
};

// The mean location of the touches in the screen's space; with `onlyActive`
// only those that have not ended or been cancelled. (0, 0) when none counts.
Point KSAverageTouchLocationInSceneSpace(const TKTouchSet& touches, bool onlyActive);

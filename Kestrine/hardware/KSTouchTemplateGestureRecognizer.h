#pragma once

#include "hardware/KSTouchTemplate.h"

#include "graphics/InterfaceOrientation.h"

#include "toolkit/TKGestureRecognizer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Logger;
class TKGestureRecognizerTransformAnalyzer;
class TKGestureRecognizerTransformAnalyzerInfo;
class TKTouch;

// A multi-finger system gesture recognised in two stages. First the
// fingertips are matched against hand-shape templates (tried in order, only
// those with as many points as fingers; more than ten failed tries fail the
// gesture). Once one matches, further fingers are ignored and the motion
// along one measure (a subclass's: translation, or spreading for a pinch) is
// accumulated, clamped to the animation distance; the gesture begins when the
// motion and every finger have gone a commit distance (20 points over the
// finger count, at most 10) and the subclass agrees. It reports progress as a
// fraction of the animation distance and projects whether a release now
// completes it. Abstract; main thread only.
class KSTouchTemplateGestureRecognizer : public TKGestureRecognizer {
public:
    static constexpr std::size_t kMaximumFailedAttempts = 10;

    KSTouchTemplateGestureRecognizer(std::shared_ptr<const void> target, Action action);
    ~KSTouchTemplateGestureRecognizer() override;

    const std::vector<std::shared_ptr<KSTouchTemplate>>& templates() const { return _templates; }
    void setTemplates(std::vector<std::shared_ptr<KSTouchTemplate>> templates) { _templates = std::move(templates); }
    virtual double animationDistance() const { return _animationDistance; }
    void setAnimationDistance(double distance) { _animationDistance = distance; }
    // 1: only non-negative motion counts; -1: only non-positive; else both.
    std::int64_t requiredDirectionality() const { return _requiredDirectionality; }
    void setRequiredDirectionality(std::int64_t directionality) { _requiredDirectionality = directionality; }
    const std::shared_ptr<TKGestureRecognizerTransformAnalyzer>& transformAnalyzer() const { return _transformAnalyzer; }
    // Counts the recognised sequences, from 1.
    std::uint64_t sequenceNumber() const { return _sequenceNumber; }
    bool recognitionBegan() const { return _recognitionBegan; }
    const std::shared_ptr<KSTouchTemplate>& _matchedTemplate() const { return _matchedTemplateValue; }
    const std::shared_ptr<KSPolygon>& _matchedPolygon() const { return _matchedPolygonValue; }
    std::size_t failedRecognitionAttempts() const { return _failedRecognitionAttempts; }
    std::size_t trackingTouchCount() const { return _trackingTouchCount; }
    double cumulativeMotion() const { return _cumulativeMotion; }
    double cumulativeMotionEnvelope() const { return _cumulativeMotionEnvelope; }
    double smoothedIncrementalMotion() const { return _smoothedIncrementalMotion; }
    // 0 while possible, else the motion as a fraction of the animation distance.
    double cumulativePercentage() const;
    // 1 when the motion projected over `interval` seconds completes the gesture, else -1.
    std::int64_t projectedCompletionTypeForInterval(double interval) const;

    void reset() override;

protected:
    // This event's signed motion.
    virtual double
    incrementalGestureMotionForCandidateWithTransformAnalyzerInfo(const KSPolygon& candidate,
                                                                  const TKGestureRecognizerTransformAnalyzerInfo& info) = 0;
    virtual bool hasSignificantMotionToBegin();
    virtual Logger& logCategory() const = 0;
    // Logged at debug level to the recognizer's category, "<class> <message>",
    // while the system gestures' debug log is on.
    void log(const std::string& message) const;
    bool _directionallyAcceptMotion(double motion) const;

    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;

private:
    void _setState(TKGestureRecognizerState state);
    std::shared_ptr<KSPolygon> _polygonForTouches(const TKTouchSet& touches) const;
    bool _attemptTemplateMatchWithTouchesPolygon(const TKTouchSet& touches, const KSPolygon& polygon);
    void _computeGestureMotionWithTouchesPolygon(const TKTouchSet& touches, const KSPolygon& polygon);
    void _updateForTouchesBeganOrMoved(const TKTouchSet& touches);
    void _updateForTouchesCancelledOrEnded(const TKTouchSet& touches);
    double _projectedMotionForInterval(double interval) const;
    void _failMeForReason(const std::string& reason);
    void _reset();

    std::vector<std::shared_ptr<KSTouchTemplate>> _templates;
    double _animationDistance = 0;
    std::int64_t _requiredDirectionality = 0;
    std::shared_ptr<TKGestureRecognizerTransformAnalyzer> _transformAnalyzer;
    std::uint64_t _sequenceNumber = 1;
    bool _recognitionBegan = false;
    std::shared_ptr<KSTouchTemplate> _matchedTemplateValue;
    std::shared_ptr<KSPolygon> _matchedPolygonValue;
    std::map<const TKTouch*, Point> _initialTouchPointMap;
    std::size_t _failedRecognitionAttempts = 0;
    std::size_t _trackingTouchCount = 0;
    double _cumulativeMotion = 0;
    double _cumulativeMotionEnvelope = 0;
    double _smoothedIncrementalMotion = 0;
};

// Measures the common translation of the fingers along one axis, in the
// frame of the system gestures' interface orientation: the x axis when
// horizontal panning is on (both senses, within a quarter turn), else the y
// axis (within a third of a turn); with both on, any direction along x. With
// only one axis on, the smoothed motion must be dominated by that axis.
class KSTouchTemplatePanGestureRecognizer : public KSTouchTemplateGestureRecognizer {
public:
    KSTouchTemplatePanGestureRecognizer(std::shared_ptr<const void> target, Action action);

    // Four fingers in a row, four fingertips in an arc, a right hand.
    static std::vector<std::shared_ptr<KSTouchTemplate>> defaultTemplates();
    bool recognizesHorizontalPanning() const { return _recognizesHorizontalPanning; }
    void setRecognizesHorizontalPanning(bool recognizes) { _recognizesHorizontalPanning = recognizes; }
    bool recognizesVerticalPanning() const { return _recognizesVerticalPanning; }
    void setRecognizesVerticalPanning(bool recognizes) { _recognizesVerticalPanning = recognizes; }

protected:
    double incrementalGestureMotionForCandidateWithTransformAnalyzerInfo(
        const KSPolygon& candidate, const TKGestureRecognizerTransformAnalyzerInfo& info) override;
    bool hasSignificantMotionToBegin() override;
    double _arcCenter() const;
    double _arcSize() const;
    static Point _convertPortraitPointToOrientation(const Point& point, TKInterfaceOrientation orientation);
    using KSTouchTemplateGestureRecognizer::_directionallyAcceptMotion;
    // Whether the smoothed translation goes along the recognised axis.
    bool _directionallyAcceptMotion() const;

private:
    bool _recognizesHorizontalPanning = false;
    bool _recognizesVerticalPanning = false;
};

// Measures the spreading of the fingers: the mean radial step, faster for
// quick pinches and for small hands; only while spreading dominates.
class KSTouchTemplatePinchGestureRecognizer : public KSTouchTemplateGestureRecognizer {
public:
    KSTouchTemplatePinchGestureRecognizer(std::shared_ptr<const void> target, Action action);

protected:
    double incrementalGestureMotionForCandidateWithTransformAnalyzerInfo(
        const KSPolygon& candidate, const TKGestureRecognizerTransformAnalyzerInfo& info) override;
    bool hasSignificantMotionToBegin() override;
    static double _computeNonlinearSpeedGain(double smoothedScale);
    static double _computeHandSizeCompensationGain(double handRadius);
};

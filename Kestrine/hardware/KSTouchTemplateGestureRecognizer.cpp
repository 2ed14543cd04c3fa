/*
 * Turns touch events into a system gesture: the fingers are matched to a template, then their
 * motion is added up until it is large enough to begin. Began and moved touches share one path,
 * which builds a polygon, tries the templates while none has matched, runs the transform analyzer
 * and asks the subclass for this event's motion. The pan and the pinch differ in that measure, in
 * their analyzer weights and in the last check before beginning. Ended and cancelled touches share
 * a second path that ends or fails the gesture. State lasts for one sequence and is cleared by
 * reset, which must run before the next one.
 */
#include "hardware/KSTouchTemplateGestureRecognizer.h"

#include "hardware/TKGestureRecognizerTransformAnalyzer.h"

#include "base/KSLog.h"
#include "base/KSStateDescriptions.h"
#include "base/KSSystemGestureOrientationLock.h"

#include "foundation/LogFormat.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKTouch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The share a new motion gets in the smoothed motion: the fast one when it is larger in size than
// the smoothed value, the slow one otherwise, so speeding up shows sooner than slowing down.
constexpr float kFastSmoothing = 0.7F;
constexpr float kSlowSmoothing = 0.3F;
// A release completes the gesture only if its projected motion exceeds this share of the furthest
// motion reached.
constexpr float kEnvelopeShare = 0.9F;
// The interval between two touch events the projection assumes.
constexpr double kEventInterval = 0.016;
// Divided by the number of fingers to give the commit distance, which the next constant caps.
constexpr double kCommitSpread = 20;
constexpr double kMaximumCommitDistance = 10;
constexpr float kPinchTranslationLimit = 1.8F;
// The hand radius at which a pinch is neither sped up nor slowed down.
constexpr double kReferenceHandRadius = 500;

const char* yesOrNo(bool value) {
    return value ? "YES" : "NO";
}

std::string stateName(TKGestureRecognizerState state) {
    return KSGestureRecognizerStateDescription(state).value_or("unknown");
}

} // namespace

KSTouchTemplateGestureRecognizer::KSTouchTemplateGestureRecognizer(std::shared_ptr<const void> target, Action action)
    : TKGestureRecognizer(std::move(target), std::move(action)),
      _transformAnalyzer(std::make_shared<TKGestureRecognizerTransformAnalyzer>()) {}

KSTouchTemplateGestureRecognizer::~KSTouchTemplateGestureRecognizer() = default;

void KSTouchTemplateGestureRecognizer::log(const std::string& message) const {
    if (KSLogSystemGesture().isEnabled(LogLevel::Debug)) {
        logCategory().debug("%@ %@", className(), message);
    }
}

// The sign is kept, so a motion of -50 over a distance of 200 gives -0.25. The zero check avoids a
// division by the default distance.
double KSTouchTemplateGestureRecognizer::cumulativePercentage() const {
    if (state() == TKGestureRecognizerState::Possible || animationDistance() == 0) {
        return 0;
    }
    return _cumulativeMotion / animationDistance();
}

// Only the logging depends on a real change: setState is called even for an equal state, so
// repeated Changed updates are passed on. The first Began marks the sequence as begun, which later
// makes _reset advance the sequence number.
void KSTouchTemplateGestureRecognizer::_setState(TKGestureRecognizerState newState) {
    if (newState != state()) {
        log(LogFormat::format("Recognizer changing state to %@", {stateName(newState)}));
    }
    if (newState == TKGestureRecognizerState::Began && !_recognitionBegan) {
        _recognitionBegan = true;
        log(LogFormat::format("Beginning gesture recognition sequence number %lu", {_sequenceNumber}));
    }
    setState(newState);
}

void KSTouchTemplateGestureRecognizer::_failMeForReason(const std::string& reason) {
    log(LogFormat::format("Failed: %@", {reason}));
    _setState(TKGestureRecognizerState::Failed);
}

// Returns null for no touches, which the caller takes as nothing to do. The points keep the order
// of the touches.
std::shared_ptr<KSPolygon> KSTouchTemplateGestureRecognizer::_polygonForTouches(const TKTouchSet& touches) const {
    if (touches.empty()) {
        return nullptr;
    }
    std::vector<Point> points;
    for (const auto& touch : touches) {
        points.push_back(touch->locationInView(nullptr));
    }
    return std::make_shared<KSPolygon>(std::move(points));
}

void KSTouchTemplateGestureRecognizer::touchesBeganWithEvent(const TKTouchSet& touches,
                                                             const std::shared_ptr<TKEvent>& event) {
    // Counted before the check for a match; the loop below takes each ignored touch off again, so
    // the late fingers do not change the count used when touches end.
    _trackingTouchCount += touches.size();
    if (_matchedTemplateValue) {
        for (const auto& touch : touches) {
            ignoreTouchForEvent(touch, event);
            --_trackingTouchCount;
            log(LogFormat::format("%s - Got another touch but we're already matching, so ignore this one",
                                  {"-[KSTouchTemplateGestureRecognizer touchesBegan:withEvent:]"}));
        }
        return;
    }
    _updateForTouchesBeganOrMoved(_trackedTouches());
}

void KSTouchTemplateGestureRecognizer::touchesMovedWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {
    _updateForTouchesBeganOrMoved(_trackedTouches());
}

void KSTouchTemplateGestureRecognizer::touchesEndedWithEvent(const TKTouchSet& touches,
                                                             const std::shared_ptr<TKEvent>&) {
    _updateForTouchesCancelledOrEnded(touches);
}

void KSTouchTemplateGestureRecognizer::touchesCancelledWithEvent(const TKTouchSet& touches,
                                                                 const std::shared_ptr<TKEvent>&) {
    _updateForTouchesCancelledOrEnded(touches);
}

void KSTouchTemplateGestureRecognizer::_updateForTouchesBeganOrMoved(const TKTouchSet& touches) {
    const auto polygon = _polygonForTouches(touches);
    if (!polygon) {
        return;
    }
    // Matching is tried only until a template is found. Motion is computed below even without a
    // match, so the analyzer and the sums already follow the fingers, but the gesture cannot begin
    // until one matches.
    if (state() == TKGestureRecognizerState::Possible && !_matchedTemplateValue) {
        _attemptTemplateMatchWithTouchesPolygon(touches, *polygon);
        if (state() == TKGestureRecognizerState::Failed) {
            return;
        }
    }
    _computeGestureMotionWithTouchesPolygon(touches, *polygon);
    // The motion step may just have set Began, in which case the same event goes on to Changed. A
    // failure there leaves the state alone.
    if (state() == TKGestureRecognizerState::Began || state() == TKGestureRecognizerState::Changed) {
        _setState(TKGestureRecognizerState::Changed);
    }
}

bool KSTouchTemplateGestureRecognizer::_attemptTemplateMatchWithTouchesPolygon(const TKTouchSet& touches,
                                                                               const KSPolygon& polygon) {
    constexpr const char* kMethod = "-[KSTouchTemplateGestureRecognizer _attemptTemplateMatchWithTouches:polygon:]";
    std::vector<Point> touchPoints;
    for (const auto& touch : touches) {
        touchPoints.push_back(touch->locationInView(nullptr));
    }
    log(LogFormat::format("%s - candidate: %@ from points: (%@)",
                          {kMethod, polygon.description(), KSPolygonPointsDescription(touchPoints)}));
    bool matched = false;
    for (const auto& touchTemplate : _templates) {
        // A template with another number of points could only answer Possible or NoMatch, so it is
        // passed over.
        if (touchTemplate->pointCount() != touches.size()) {
            continue;
        }
        // With a factor of 1 the threshold is the plain 55 points. All transforms are allowed, so
        // position and hand side do not matter, and size only beyond the scaling limits.
        const auto result = touchTemplate->matchesPolygonMatchTransformsAllowedAcceptanceFactorOutMorphedCandidate(
            polygon, KSTouchTemplateMatchTransformAll, 1.0, nullptr);
        log(LogFormat::format("%s - result: %@ template: %@",
                              {kMethod, KSTouchTemplateMatchDescription(result).value_or("(null)"),
                               touchTemplate->description()}));
        if (result == KSTouchTemplateMatch::Match) {
            // The first match wins, so the order of the templates is their priority. The polygon
            // is kept as touched, not as morphed.
            _matchedTemplateValue = touchTemplate;
            _matchedPolygonValue = std::make_shared<KSPolygon>(polygon._points());
            // Each finger's way is measured from where it is at the match. In this same event that
            // way is 0, so the gesture can begin with the next event at the earliest.
            for (const auto& touch : touches) {
                _initialTouchPointMap[touch.get()] = touch->locationInView(nullptr);
            }
            matched = true;
            break;
        }
    }
    log(LogFormat::format("%s - attemptedTemplateMatch: %@ # of attempts so far: %lu",
                          {kMethod, yesOrNo(matched), static_cast<std::uint64_t>(_failedRecognitionAttempts)}));
    // The counter is cleared because it is used again after the match, to count how often the
    // subclass refuses to begin.
    if (matched) {
        _failedRecognitionAttempts = 0;
        return true;
    }
    // Ten failures are tolerated and the eleventh fails the gesture. Every began or moved event
    // without a match counts, even when no template has the right number of points.
    if (++_failedRecognitionAttempts > kMaximumFailedAttempts) {
        _failMeForReason(LogFormat::format("%s - >%d attempts and still no template matches",
                                           {kMethod, static_cast<int>(kMaximumFailedAttempts)}));
    }
    return false;
}

void KSTouchTemplateGestureRecognizer::_computeGestureMotionWithTouchesPolygon(const TKTouchSet& touches,
                                                                               const KSPolygon& polygon) {
    // This must come before the motion is asked for, as the subclasses read the smoothed values it
    // updates. It must run once per event, because each call advances the smoothing.
    const auto info = _transformAnalyzer->analyzeTouches(touches);
    const double motion = incrementalGestureMotionForCandidateWithTransformAnalyzerInfo(polygon, *info);
    const double distance = animationDistance();
    // The distance must not be negative, since std::clamp needs ordered bounds. At a distance of 0
    // the sum stays 0 and never reaches the commit distance.
    _cumulativeMotion = std::clamp(_cumulativeMotion + motion, -distance, distance);
    // With a smoothed motion of 10, a step of 20 gives 0.7 * 20 + 0.3 * 10 = 17, while a step of 0
    // gives 0.7 * 10 = 7.
    const double share = std::fabs(motion) > std::fabs(_smoothedIncrementalMotion) ? kFastSmoothing : kSlowSmoothing;
    _smoothedIncrementalMotion = share * motion + (1 - share) * _smoothedIncrementalMotion;
    // The envelope holds the furthest motion on the current side of zero. Going to 50 and back to
    // 40 leaves it at 50; crossing over to -5 sets it to -5.
    if (std::fabs(_cumulativeMotion) > std::fabs(_cumulativeMotionEnvelope) ||
        _cumulativeMotion * _cumulativeMotionEnvelope < 0) {
        _cumulativeMotionEnvelope = _cumulativeMotion;
    }
    if (state() != TKGestureRecognizerState::Possible || !_matchedTemplateValue) {
        return;
    }
    // Four fingers need 20 / 4 = 5 points and five need 4; a single finger would need 20 but is
    // capped at 10.
    const double commit = std::min(static_cast<double>(static_cast<float>(kCommitSpread / polygon.pointCount())),
                                   kMaximumCommitDistance);
    bool accepted = std::fabs(_cumulativeMotion) >= commit;
    for (const auto& touch : touches) {
        if (!accepted) {
            break;
        }
        const auto initial = _initialTouchPointMap.find(touch.get());
        // A touch with no recorded start has no way to measure and does not hold the gesture back.
        // The map's pointers serve only as keys.
        if (initial == _initialTouchPointMap.end()) {
            continue;
        }
        const Point now = touch->locationInView(nullptr);
        accepted = std::hypot(now.x - initial->second.x, now.y - initial->second.y) >= commit;
    }
    log(LogFormat::format("motionAccepted: %@, _cumulativeMotion: %f commitDistance: %f",
                          {yesOrNo(accepted), _cumulativeMotion, commit}));
    if (!accepted) {
        return;
    }
    // The sum restarts at 0 after beginning, so the commit distance is not part of the reported
    // progress.
    if (hasSignificantMotionToBegin()) {
        _setState(TKGestureRecognizerState::Began);
        _cumulativeMotion = 0;
    } else if (++_failedRecognitionAttempts > kMaximumFailedAttempts) {
        _failMeForReason("Have enough motion, but the subclass doesn't agree'");
    }
}

void KSTouchTemplateGestureRecognizer::_updateForTouchesCancelledOrEnded(const TKTouchSet& touches) {
    // With three or more fingers tracked, lifting some of them does not end the gesture. If four
    // lift one by one, the count goes 4, 3, 2, and the third lift ends it; if all four lift in one
    // event, it ends at once. A cancelled touch takes the same path and also leads to Ended.
    if (_trackingTouchCount < 3 || touches.size() >= _trackingTouchCount) {
        if (state() == TKGestureRecognizerState::Began || state() == TKGestureRecognizerState::Changed) {
            _setState(TKGestureRecognizerState::Ended);
        } else if (state() == TKGestureRecognizerState::Possible) {
            _failMeForReason(LogFormat::format(
                "%s - hadn't recognized yet and we were tracking this touch",
                {"-[KSTouchTemplateGestureRecognizer _updateForTouchesCancelledOrEnded:]"}));
        }
    }
    // The count is unsigned, so the subtraction is limited to keep it from wrapping below zero.
    _trackingTouchCount -= std::min(_trackingTouchCount, touches.size());
}

bool KSTouchTemplateGestureRecognizer::hasSignificantMotionToBegin() {
    if (_directionallyAcceptMotion(_cumulativeMotion)) {
        return true;
    }
    log(LogFormat::format("hasSignificantMotionToBegin is NO because it hasn't been directionally accepted for "
                          "required direction: %d cumulativeMotion: %f",
                          {_requiredDirectionality, _cumulativeMotion}));
    return false;
}

// A motion of 0 is accepted for either required direction.
bool KSTouchTemplateGestureRecognizer::_directionallyAcceptMotion(double motion) const {
    if (_requiredDirectionality == 1) {
        return motion >= 0;
    }
    if (_requiredDirectionality == -1) {
        return motion <= 0;
    }
    return true;
}

// Assumes the smoothed motion repeats at each coming event. For 0.16 seconds that is 10 events, so
// a sum of 100 with a smoothed motion of 5 projects to 150.
double KSTouchTemplateGestureRecognizer::_projectedMotionForInterval(double interval) const {
    return _cumulativeMotion + interval / kEventInterval * _smoothedIncrementalMotion;
}

std::int64_t KSTouchTemplateGestureRecognizer::projectedCompletionTypeForInterval(double interval) const {
    const double projected = _projectedMotionForInterval(interval);
    // Besides the required direction, the projection must pass half the distance, stay near the
    // furthest point and not change sides. At a distance of 400, a projection of 230 passes the
    // half of 200, but after an envelope of 300 it is refused, as it must exceed 270.
    const bool completes = _directionallyAcceptMotion(projected) && std::fabs(projected) > animationDistance() / 2 &&
                           std::fabs(projected) > kEnvelopeShare * std::fabs(_cumulativeMotionEnvelope) &&
                           projected * _cumulativeMotion >= 0;
    return completes ? 1 : -1;
}

void KSTouchTemplateGestureRecognizer::reset() {
    _reset();
    TKGestureRecognizer::reset();
}

void KSTouchTemplateGestureRecognizer::_reset() {
    // Only sequences that began use up a number; a gesture that failed before beginning leaves it
    // unchanged.
    if (_recognitionBegan) {
        log(LogFormat::format("Ending gesture recognition sequence %lu", {_sequenceNumber}));
        _recognitionBegan = false;
        ++_sequenceNumber;
    }
    _failedRecognitionAttempts = 0;
    _matchedTemplateValue = nullptr;
    _matchedPolygonValue = nullptr;
    // Without this the smoothed values of the last gesture would carry over into the next one's
    // dominant component. The templates, distance and direction are settings and are kept.
    _transformAnalyzer->reset();
    _initialTouchPointMap.clear();
    _trackingTouchCount = 0;
    _cumulativeMotion = 0;
    _cumulativeMotionEnvelope = 0;
    _smoothedIncrementalMotion = 0;
}

// --- The pan

KSTouchTemplatePanGestureRecognizer::KSTouchTemplatePanGestureRecognizer(std::shared_ptr<const void> target,
                                                                         Action action)
    : KSTouchTemplateGestureRecognizer(std::move(target), std::move(action)) {
    // Translation weighs eight times as much as the others, so some spreading does not stop a pan.
    // A smoothed translation of 1 against a spreading of 5 compares as 4 to 2.5, a ratio of 1.6,
    // enough to dominate.
    transformAnalyzer()->setPinchingWeight(0.5);
    transformAnalyzer()->setRotationWeight(0.5);
    transformAnalyzer()->setTranslationWeight(4);
}

// The templates are new objects on each call. Both four-point shapes can match four fingers, and
// the row is tried before the arc.
std::vector<std::shared_ptr<KSTouchTemplate>> KSTouchTemplatePanGestureRecognizer::defaultTemplates() {
    static const std::vector<std::vector<Point>> hands{
        {{200, 750}, {300, 750}, {400, 750}, {500, 750}},
        {{0, 268}, {80, 81}, {189, 0}, {318, 8}},
        {{0, 268}, {80, 81}, {189, 0}, {318, 8}, {452, 111}},
    };
    std::vector<std::shared_ptr<KSTouchTemplate>> templates;
    for (const auto& points : hands) {
        templates.push_back(KSTouchTemplate::withPointsPointCount(points.data(), points.size()));
    }
    return templates;
}

double KSTouchTemplatePanGestureRecognizer::_arcCenter() const {
    return _recognizesHorizontalPanning ? 0 : std::numbers::pi / 2;
}

// The full width of the accepted arc, in radians; the caller halves it to get the largest angle
// off the axis.
double KSTouchTemplatePanGestureRecognizer::_arcSize() const {
    if (_recognizesHorizontalPanning && _recognizesVerticalPanning) {
        return 2 * std::numbers::pi;
    }
    return _recognizesHorizontalPanning ? std::numbers::pi / 2 : 2 * std::numbers::pi / 3;
}

// Turns a vector by quarter turns about the origin, which suits translations but not positions on
// a screen. For LandscapeRight a step of (0, 10) becomes (10, 0).
Point KSTouchTemplatePanGestureRecognizer::_convertPortraitPointToOrientation(const Point& point,
                                                                              TKInterfaceOrientation orientation) {
    switch (orientation) {
    case TKInterfaceOrientation::PortraitUpsideDown:
        return {-point.x, -point.y};
    case TKInterfaceOrientation::LandscapeRight:
        return {point.y, -point.x};
    case TKInterfaceOrientation::LandscapeLeft:
        return {-point.y, point.x};
    default:
        return point;
    }
}

double KSTouchTemplatePanGestureRecognizer::incrementalGestureMotionForCandidateWithTransformAnalyzerInfo(
    const KSPolygon&, const TKGestureRecognizerTransformAnalyzerInfo& info) {
    const Point& raw = info.translation();
    // A step of no length has no direction to test against the arc.
    if (SWFloatIsZero(static_cast<float>(std::hypot(raw.x, raw.y)))) {
        return 0;
    }
    const Point translation = _convertPortraitPointToOrientation(raw, KSSystemGestureInterfaceOrientation());
    const double centre = _arcCenter();
    const float alignment = static_cast<float>(std::cos(std::atan2(translation.y, translation.x) - centre));
    const float halfArc = static_cast<float>(std::cos(_arcSize() / 2));
    // The second comparison accepts the opposite sense of the axis. For horizontal panning the
    // limit is cos 45°, about 0.71: a step of (10, 5) has 0.89 and returns 10, its part along x,
    // while (10, 20) has 0.45 and returns 0. With both axes on the limit is -1, which lets every
    // direction through.
    if (alignment > halfArc || alignment < -halfArc) {
        return translation.x * std::cos(centre) + translation.y * std::sin(centre);
    }
    return 0;
}

// Unlike the base's overload, which checks the sign of a motion, this one compares the axes. The
// comparison is strict, so an exact diagonal is refused when only one axis is on.
bool KSTouchTemplatePanGestureRecognizer::_directionallyAcceptMotion() const {
    const Point smoothed = _convertPortraitPointToOrientation(transformAnalyzer()->smoothedInfo()->translation(),
                                                              KSSystemGestureInterfaceOrientation());
    if (_recognizesHorizontalPanning && _recognizesVerticalPanning) {
        return true;
    }
    if (_recognizesHorizontalPanning) {
        return std::fabs(smoothed.x) > std::fabs(smoothed.y);
    }
    return std::fabs(smoothed.y) > std::fabs(smoothed.x);
}

bool KSTouchTemplatePanGestureRecognizer::hasSignificantMotionToBegin() {
    // The required direction is checked first, then the kind of motion. A refusal here is counted
    // by the caller and fails the gesture after too many events.
    if (!KSTouchTemplateGestureRecognizer::hasSignificantMotionToBegin()) {
        return false;
    }
    const auto dominant = transformAnalyzer()->dominantComponent();
    const bool directional = _directionallyAcceptMotion();
    if (dominant == TKGestureRecognizerTransformAnalyzer::Translation && directional) {
        return true;
    }
    log(LogFormat::format("hasSignificantMotionToBegin is NO because the dominantComponent is %d, expecting "
                          "translation, directionallyAcceptedMotion: %@",
                          {dominant, directional ? "YES" : "NO"}));
    return false;
}

// --- The pinch

KSTouchTemplatePinchGestureRecognizer::KSTouchTemplatePinchGestureRecognizer(std::shared_ptr<const void> target,
                                                                             Action action)
    : KSTouchTemplateGestureRecognizer(std::move(target), std::move(action)) {
    // The pan's weights turned round: spreading gets the factor of eight over sliding and turning.
    transformAnalyzer()->setPinchingWeight(4);
    transformAnalyzer()->setRotationWeight(0.5);
    transformAnalyzer()->setTranslationWeight(0.5);
}

// Grows slowly and without a jump: 2 gives 1 and 4 gives 2^0.1, about 1.07. Values up to 2,
// negative ones included, keep the gain at 1.
double KSTouchTemplatePinchGestureRecognizer::_computeNonlinearSpeedGain(double smoothedScale) {
    return smoothedScale > 2 ? std::pow(static_cast<float>(smoothedScale / 2), 0.1F) : 1;
}

// A radius of 125 gives sqrt(4) = 2 and one of 2000 gives 0.5, so hands of different size reach
// the same progress with more similar effort. A radius of 0 gives 1 instead of a division by zero.
double KSTouchTemplatePinchGestureRecognizer::_computeHandSizeCompensationGain(double handRadius) {
    return handRadius > 0 ? std::sqrt(static_cast<float>(kReferenceHandRadius / handRadius)) : 1;
}

double KSTouchTemplatePinchGestureRecognizer::incrementalGestureMotionForCandidateWithTransformAnalyzerInfo(
    const KSPolygon& candidate, const TKGestureRecognizerTransformAnalyzerInfo& info) {
    const auto& smoothed = *transformAnalyzer()->smoothedInfo();
    // Fingers that mostly slide add nothing to the pinch: at a smoothed scale of 5, a smoothed
    // translation above 9 gives 0. The test uses smoothed values so that one uneven event does not
    // decide it, while the result below is built on this event's own scale.
    if (smoothed.translationMagnitude() > std::fabs(smoothed.scale() * kPinchTranslationLimit)) {
        return 0;
    }
    return info.scale() * _computeNonlinearSpeedGain(smoothed.scale()) *
           _computeHandSizeCompensationGain(candidate.distanceOfFarthestPointFromCentroid());
}

bool KSTouchTemplatePinchGestureRecognizer::hasSignificantMotionToBegin() {
    if (!KSTouchTemplateGestureRecognizer::hasSignificantMotionToBegin()) {
        return false;
    }
    // Checked on top of the direction, so a hand that slides or turns as much as it spreads cannot
    // begin a pinch.
    const auto dominant = transformAnalyzer()->dominantComponent();
    if (dominant == TKGestureRecognizerTransformAnalyzer::Scale) {
        return true;
    }
    log(LogFormat::format("hasSignificantMotionToBegin is NO because the dominantComponent is %d, expecting scale",
                          {dominant}));
    return false;
}

#pragma once

#include "graphics/Geometry.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKSettingsKeyObserver.h"

#include <cstdint>
#include <memory>
#include <vector>

class TKView;

// Watches every drag that starts on the cover and begins as soon as it turns
// too vertical (beyond a vertical allowance, steeper than the top or bottom
// angle fixed at touch-down) or a second finger arrives; whoever listens
// then stops the page scroll. Its locations are measured in the view its
// delegate gives for system gestures (a KSSystemGestureRecognizerDelegate),
// so they mean the same wherever it runs. Main thread only.
class KSHorizontalScrollFailureRecognizer final : public TKGestureRecognizer, public TKSettingsKeyObserver {
public:
    // Loaded from the lock-screen settings, and following them while prototyping.
    static std::shared_ptr<KSHorizontalScrollFailureRecognizer> withTargetAction(std::shared_ptr<const void> target,
                                                                                Action action);
    KSHorizontalScrollFailureRecognizer(std::shared_ptr<const void> target, Action action);
    ~KSHorizontalScrollFailureRecognizer() override;

    bool allowMultiTouch() const { return _allowMultiTouch; }
    void setAllowMultiTouch(bool allow) { _allowMultiTouch = allow; }
    std::uint64_t maxAllowableVerticalOffset() const { return _maxAllowableVerticalOffset; }
    void setMaxAllowableVerticalOffset(std::uint64_t offset) { _maxAllowableVerticalOffset = offset; }
    double maxAllowedTopAngle() const { return _maxAllowedTopAngle; }
    double minAllowedTopAngle() const { return _minAllowedTopAngle; }
    double maxAllowedBottomAngle() const { return _maxAllowedBottomAngle; }
    double minAllowedBottomAngle() const { return _minAllowedBottomAngle; }
    void setTopAngles(double minimum, double maximum);
    void setBottomAngles(double minimum, double maximum);
    // The angles fixed at touch-down; 0 while idle.
    double effectiveTopAngle() const { return _effectiveTopAngle; }
    double effectiveBottomAngle() const { return _effectiveBottomAngle; }
    // The allowed corridor is drawn over the relative view from touch-down
    // until the recognizer resets: a yellow band of free vertical travel and
    // the four wedges of the angles.
    bool viewDebugArea() const { return _viewDebugArea; }
    const std::vector<std::shared_ptr<TKView>>& debugViews() const { return _debugViews; }
    bool isRunningAsSystemGesture() const { return _runningAsSystemGesture; }
    void setRunningAsSystemGesture(bool running) { _runningAsSystemGesture = running; }

    // The vertical travel allowed at a point: the setting on a phone; on a
    // tablet the full setting at the screen's middle, a third of it at the
    // top and bottom edges.
    double allowedVerticalOffsetAtPoint(const Point& point) const;
    // Beyond the allowance and steeper than the angle for its direction.
    bool isPointOutOfBounds(const Point& point) const;
    const Point& startingLocation() const { return _startingLocation; }

    bool canBePreventedByGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>&) const override { return false; }
    // Reloads every setting.
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings, const std::string& key) override;

protected:
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void reset() override;

private:
    void _loadSettings();
    std::shared_ptr<TKView> _relativeView() const;
    Point _averagePointFromTouches() const;
    void _removeTouches(const TKTouchSet& touches);
    bool _hasBegun() const;
    std::string _describeTouches(const TKTouchSet& touches) const;
    static double _effectiveAngle(double minimum, double maximum);
    void _showDebugViews();
    void _removeDebugViews();

    Point _startingLocation;
    std::uint64_t _maxAllowableVerticalOffset = 0;
    double _maxAllowedTopAngle = 0;
    double _minAllowedTopAngle = 0;
    double _effectiveTopAngle = 0;
    double _minAllowedBottomAngle = 0;
    double _maxAllowedBottomAngle = 0;
    double _effectiveBottomAngle = 0;
    TKTouchSet _touches;
    bool _tracking = false;
    bool _allowMultiTouch = false;
    bool _viewDebugArea = false;
    bool _runningAsSystemGesture = false;
    std::vector<std::shared_ptr<TKView>> _debugViews;
};

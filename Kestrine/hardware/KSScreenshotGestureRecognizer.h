#pragma once

#include "toolkit/TKGestureRecognizer.h"

#include <memory>
#include <set>

class SWTimer;

// The home and lock buttons pressed together: recognized when both were down
// at the same time and one of them comes up; failed when either comes up
// before both were down, or when the second does not follow the first
// within `maximumIntervalBetweenPresses`. Takes no touches. Main thread only.
class KSScreenshotGestureRecognizer final : public TKGestureRecognizer {
public:
    static constexpr double kDefaultMaximumIntervalBetweenPresses = 0.3;

    KSScreenshotGestureRecognizer(std::shared_ptr<const void> target, Action action);
    KSScreenshotGestureRecognizer();
    ~KSScreenshotGestureRecognizer() override;

    double maximumIntervalBetweenPresses() const { return _maximumIntervalBetweenPresses; }
    void setMaximumIntervalBetweenPresses(double interval) { _maximumIntervalBetweenPresses = interval; }

protected:
    void pressesBeganWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;
    void pressesChangedWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>&) override {}
    void pressesEndedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;
    void pressesCancelledWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;
    void reset() override;

private:
    void _configure();
    void _cancelDownTimer();
    void _processPresses(const TKPressSet& presses);
    bool _allRequiredButtonsDown() const;
    void _succeed();
    void _fail();
    void _resetDelayState();

    std::shared_ptr<SWTimer> _downTimer;
    std::set<long> _currentlyPressedTypes;
    bool _didGetRequiredSimultaneousDowns = false;
    double _maximumIntervalBetweenPresses = kDefaultMaximumIntervalBetweenPresses;
};

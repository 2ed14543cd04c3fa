#pragma once

#include "hardware/KSPressTuple.h"

#include "foundation/Object.h"

#include <memory>

class KSPressCollector;
class SWTimer;

class KSPressCollectorDelegate {
public:
    virtual ~KSPressCollectorDelegate() = default;
    // `sequence` may be empty.
    virtual void pressCollectorDidCollectSequence(KSPressCollector& collector,
                                                  const KSPressSequence& sequence) = 0;
};

// Records every press of a button without judging it and hands the presses
// to its delegate as one sequence once the button has been idle longer than
// `maxPressUpDuration` (or held longer than `maxPressDownDuration`). A hold
// longer than that is not recorded. The last press of a sequence ended by
// inactivity is reported with a gap of `maxPressUpDuration`. Time stamps in
// seconds of the system up-time. Main thread only.
class KSPressCollector final : public Object {
public:
    static constexpr double kDefaultMaxPressDuration = 2.0;

    ~KSPressCollector() override;

    void registerPressDownWithTimeStamp(double timestamp);
    void registerPressUpWithTimeStamp(double timestamp);
    // Reports the sequence in progress now, its open gap measured up to now.
    void endCurrentSequence();
    // The system up-time in seconds, the clock of the press events.
    static double currentTimeStamp();

    double maxPressDownDuration() const { return _maxPressDownDuration; }
    void setMaxPressDownDuration(double duration) { _maxPressDownDuration = duration; }
    double maxPressUpDuration() const { return _maxPressUpDuration; }
    void setMaxPressUpDuration(double duration) { _maxPressUpDuration = duration; }
    std::shared_ptr<KSPressCollectorDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSPressCollectorDelegate>& delegate) { _delegate = delegate; }

private:
    void _handlePressDownWithTimeStamp(double timestamp);
    void _handlePressUpWithTimeStamp(double timestamp);
    void _armEndTimer(double delay);
    void _cancelEndTimer();
    void _end();

    std::shared_ptr<SWTimer> _hardEndTimer;
    KSPressSequence _currentSequence;
    std::shared_ptr<KSPressTuple> _currentTuple;
    double _lastHandledDownEvent = 0;
    double _lastHandledUpEvent = 0;
    std::weak_ptr<KSPressCollectorDelegate> _delegate;
    double _maxPressDownDuration = kDefaultMaxPressDuration;
    double _maxPressUpDuration = kDefaultMaxPressDuration;
};

#pragma once

#include "hardware/KSPressTuple.h"

#include "foundation/Object.h"

#include <cstddef>
#include <memory>

class KSPressSequenceRecognizer;
class KSPressSequenceValidator;
class SWTimer;

class KSPressSequenceRecognizerDelegate {
public:
    virtual ~KSPressSequenceRecognizerDelegate() = default;
    virtual void pressSequenceRecognizerDidCompleteSequence(KSPressSequenceRecognizer& recognizer) = 0;
    // `index`: the press now beginning (1 for the second press).
    virtual void pressSequenceRecognizerDidBeginPressDownAtIndex(KSPressSequenceRecognizer&, std::size_t) {}
    virtual void pressSequenceRecognizerDidFail(KSPressSequenceRecognizer&) {}
};

// Follows the presses of one button as they happen and judges each hold (on
// release) and each gap (on the next press-down) with its validator. Reports
// a complete sequence of `numberOfPresses` presses, a failed one (a hold out
// of bounds after the first press, or no next event within ten times its
// longest allowed duration), and each further press that begins. A gap out
// of bounds restarts silently. Time stamps in seconds on one clock. Main
// thread only.
class KSPressSequenceRecognizer final : public Object {
public:
    // `validator` must be given.
    static std::shared_ptr<KSPressSequenceRecognizer>
    recognizerWithValidator(std::shared_ptr<KSPressSequenceValidator> validator, std::size_t numberOfPresses);
    ~KSPressSequenceRecognizer() override;

    void registerPressDownWithTimestamp(double timestamp);
    void registerPressUpWithTimestamp(double timestamp);
    // Drops the sequence in progress and reports it failed.
    void resetWithNewValidator(std::shared_ptr<KSPressSequenceValidator> validator,
                               std::size_t numberOfPresses);

    const std::shared_ptr<KSPressSequenceValidator>& validator() const { return _validator; }
    std::size_t numberOfPresses() const { return _numberOfPresses; }
    std::shared_ptr<KSPressSequenceRecognizerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSPressSequenceRecognizerDelegate>& delegate) {
        _delegate = delegate;
    }

    // Use recognizerWithValidator.
    KSPressSequenceRecognizer(std::shared_ptr<KSPressSequenceValidator> validator,
                              std::size_t numberOfPresses);

private:
    void _handlePressDownWithTimestamp(double timestamp);
    void _handlePressUpWithTimestamp(double timestamp);
    void _resetAfterDelay(double bound);
    void _complete();
    void _reset();
    void _resetAndNotify();

    double _lastPressDownEvent = 0;
    double _lastPressUpEvent = 0;
    std::shared_ptr<SWTimer> _watchdogTimer;
    std::shared_ptr<KSPressTuple> _currentPressTuple;
    KSPressSequence _currentSequence;
    std::weak_ptr<KSPressSequenceRecognizerDelegate> _delegate;
    std::shared_ptr<KSPressSequenceValidator> _validator;
    std::size_t _numberOfPresses;
};

#pragma once

#include "toolkit/TKGestureRecognizer.h"

#include <memory>
#include <vector>

class RunLoopTimer;
class TKHBClickGestureRecognizer;

// How the event server counts the home button's clicks: the counts and times
// of the button definition it applied last. It numbers each press of the home
// button (or of a touch on it) within its sequence: a press that goes down
// within the multiple-press interval of the last one coming up, while the
// sequence has fewer than the most presses, is the next one; any other press
// starts a new sequence at 1. A singleton of the registry; main thread only.
class TKHBClickSequence final : public Object {
public:
    struct Timing {
        long maximumPressCount = 2;
        long maximumTapCount = 1;
        TimeInterval maximumMultiplePressInterval = 0.35;
        TimeInterval maximumLongPressInterval = 0.5;
    };

    static std::shared_ptr<TKHBClickSequence> sharedInstance();

    const Timing& timing() const { return _timing; }
    // For the event server, when it applies a new definition.
    void setTiming(const Timing& timing) { _timing = timing; }

    // The number of `press` in its sequence; the same for every recognizer
    // that asks about the same press.
    long clickIndexOfPress(const std::shared_ptr<TKPress>& press);
    // For the recognizers: `press` came up now.
    void notePressEnded(const std::shared_ptr<TKPress>& press);
    // The most presses of `press`'s kind in one sequence.
    long maximumCountForPress(const TKPress& press) const;
    // For the recognizers: `recognizer` reached its count and waits to be
    // allowed to recognize; a further press of the sequence fails it.
    void noteAwaitingRecognition(const std::shared_ptr<TKHBClickGestureRecognizer>& recognizer);

private:
    struct Track {
        std::weak_ptr<TKPress> press;
        long index = 0;
        TimeInterval lastUpTime = -1;
    };
    Track& _trackForType(TKPressType type);

    Timing _timing;
    Track _clicks;
    Track _taps;
    std::vector<std::weak_ptr<TKHBClickGestureRecognizer>> _awaitingRecognition;
};

// Recognizes the clickCount-th press of a home-button sequence: when it goes
// down (recognizesOnPressPhaseBegan) or when it comes up. It fails on a press
// beyond its count, on a sequence it did not see begin, when the sequence
// ends before its count (the multiple-press interval passes after a press
// came up), and for a count the event server does not report. Takes presses
// of the home button unless told otherwise.
class TKHBClickGestureRecognizer : public TKGestureRecognizer {
public:
    // With no action (see addTargetAction).
    TKHBClickGestureRecognizer();
    TKHBClickGestureRecognizer(std::shared_ptr<const void> target, Action action);

    // At least 1 (1 by default).
    long clickCount() const { return _clickCount; }
    void setClickCount(long count);
    bool recognizesOnPressPhaseBegan() const { return _recognizesOnPressPhaseBegan; }
    void setRecognizesOnPressPhaseBegan(bool onBegan) { _recognizesOnPressPhaseBegan = onBegan; }

    // For TKHBClickSequence: the sequence reached press `index` while this
    // recognizer waited to recognize.
    void _sequenceDidContinueToIndex(long index);

protected:
    void pressesBeganWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;
    void pressesEndedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;
    void pressesCancelledWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;
    void reset() override;

private:
    long _clickCount = 1;
    bool _recognizesOnPressPhaseBegan = false;
    // The index of the last press seen; 0 before the first.
    long _lastIndex = 0;
    std::shared_ptr<RunLoopTimer> _timer;
};

// Begins once a home-button press has been held for the definition's
// long-press time and ends when it comes up; a press that comes up sooner
// fails it.
class TKHBLongClickGestureRecognizer : public TKGestureRecognizer {
public:
    TKHBLongClickGestureRecognizer();
    TKHBLongClickGestureRecognizer(std::shared_ptr<const void> target, Action action);

protected:
    void pressesBeganWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;
    void pressesEndedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;
    void pressesCancelledWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;
    void reset() override;

private:
    std::shared_ptr<RunLoopTimer> _timer;
};

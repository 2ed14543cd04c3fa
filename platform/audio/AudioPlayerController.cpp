/*
 * Plays a queue of items by running a one-shot timer for each item's duration. play() starts the
 * timer for the current item; when it fires, _currentItemEnded() moves the index on, queues the
 * notification and starts the next timer. This goes on until the queue runs out or pause() cancels
 * the timer. An index at or past the queue's size means that the queue has run out.
 */
#include "audio/AudioPlayerController.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/NotificationCenter.h"

AudioPlayerController::AudioPlayerController(std::vector<std::shared_ptr<AudioPlayerItem>> queue)
    : _queue(std::move(queue)) {}

AudioPlayerController::~AudioPlayerController() {
    _cancelItemTimer();
}

std::optional<std::string> AudioPlayerController::setAttributeForKey(const Value& value,
                                                                     const std::string& key) {
    // Only these three keys are taken; the type and range of the value are not checked.
    if (key != kAudioPlayerAttributeAudioCategory && key != kAudioPlayerAttributeAllowsGaplessTransitions &&
        key != kAudioPlayerAttributeVolume) {
        return "Unknown attribute";
    }
    _attributes[key] = value;
    return std::nullopt;
}

Value AudioPlayerController::attributeForKey(const std::string& key) const {
    const auto found = _attributes.find(key);
    return found == _attributes.end() ? Value() : found->second;
}

void AudioPlayerController::play() {
    KS_ASSERT_MAIN_THREAD();
    if (_playing) {
        return;
    }
    _playing = true;
    // A queue that ran out plays again from its first item.
    if (_currentIndex >= _queue.size()) {
        _currentIndex = 0;
    }
    _startCurrentItem();
}

void AudioPlayerController::pause() {
    KS_ASSERT_MAIN_THREAD();
    _playing = false;
    // The index stays but the elapsed time is not kept, so the next play() runs the current item
    // for its full duration.
    _cancelItemTimer();
}

void AudioPlayerController::_startCurrentItem() {
    if (_currentIndex >= _queue.size()) {
        // An empty queue has nothing to play: it runs out at once.
        _currentItemEnded();
        return;
    }
    // The controller owns the timer and the timer owns this closure; a strong reference here would
    // form a cycle and keep the controller alive.
    std::weak_ptr<AudioPlayerController> weakSelf = sharedFromThis<AudioPlayerController>();
    _itemTimer =
        RunLoopTimer::withTimeInterval(_queue[_currentIndex]->duration(), false, [weakSelf](RunLoopTimer&) {
            if (auto self = weakSelf.lock()) {
                // Cleared before the call below, which may store the timer of the next item in
                // this same field.
                self->_itemTimer.reset();
                self->_currentItemEnded();
            }
        });
    RunLoop::main().addTimerForMode(_itemTimer, RunLoopMode::Common);
}

void AudioPlayerController::_currentItemEnded() {
    // With three items, the end of index 2 gives 3, which wraps to 0 when repeating and otherwise
    // marks the queue as run out.
    std::size_t next = _currentIndex + 1;
    if (next >= _queue.size() && _repeats && !_queue.empty()) {
        next = 0;
    }
    Value userInfo;
    if (next < _queue.size()) {
        userInfo.set(std::string(kAudioPlayerControllerNextItemKey), _queue[next]->path());
    }
    _currentIndex = next;
    std::weak_ptr<AudioPlayerController> weakSelf = sharedFromThis<AudioPlayerController>();
    // Delivered in a later turn of the main queue, when the index has already moved and the next
    // item's timer has been set.
    DispatchQueue::main()->async([weakSelf, userInfo] {
        if (auto self = weakSelf.lock()) {
            NotificationCenter::defaultCenter()->post(
                std::string(AudioPlayerControllerItemWillChangeNotification), self, userInfo);
        }
    });
    if (_playing && _currentIndex < _queue.size()) {
        _startCurrentItem();
    } else {
        _playing = false;
    }
}

void AudioPlayerController::_cancelItemTimer() {
    if (_itemTimer) {
        _itemTimer->invalidate();
        _itemTimer.reset();
    }
}

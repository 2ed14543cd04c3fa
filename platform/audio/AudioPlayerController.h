#pragma once

#include "audio/AudioPlayerItem.h"

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RunLoopTimer;

// Posted (object: the controller) when the current item is about to change;
// the user info holds the next item's path under kAudioPlayerControllerNextItemKey,
// and no entry when the queue has run out.
inline constexpr std::string_view AudioPlayerControllerItemWillChangeNotification =
    "AudioPlayerControllerItemWillChangeNotification";
inline constexpr std::string_view kAudioPlayerControllerNextItemKey = "nextItem";

// The attributes the player takes.
inline constexpr std::string_view kAudioPlayerAttributeAudioCategory = "audioCategory";
inline constexpr std::string_view kAudioPlayerAttributeAllowsGaplessTransitions = "allowsGaplessTransitions";
inline constexpr std::string_view kAudioPlayerAttributeVolume = "volume";

// The media player: plays its queue of items in turn on the clock, repeating
// the queue when asked, and posts the item-will-change notification on the
// main queue as each item ends. Main thread only.
class AudioPlayerController final : public Object {
public:
    explicit AudioPlayerController(std::vector<std::shared_ptr<AudioPlayerItem>> queue);
    ~AudioPlayerController() override;

    // nullopt when taken, else the reason (an unknown key).
    std::optional<std::string> setAttributeForKey(const Value& value, const std::string& key);
    Value attributeForKey(const std::string& key) const;
    void setRepeats(bool repeats) { _repeats = repeats; }
    bool repeats() const { return _repeats; }
    void setVibrationPattern(Value pattern) { _vibrationPattern = std::move(pattern); }
    const Value& vibrationPattern() const { return _vibrationPattern; }
    void setVibrationEnabled(bool enabled) { _vibrationEnabled = enabled; }
    bool isVibrationEnabled() const { return _vibrationEnabled; }

    void beginInterruption() { _interrupting = true; }
    void endInterruptionWithStatus(const Value&) { _interrupting = false; }
    bool isInterrupting() const { return _interrupting; }

    // A queue that ran out starts again from its first item.
    void play();
    void pause();
    bool isPlaying() const { return _playing; }
    const std::vector<std::shared_ptr<AudioPlayerItem>>& queue() const { return _queue; }

private:
    void _startCurrentItem();
    void _currentItemEnded();
    void _cancelItemTimer();

    std::vector<std::shared_ptr<AudioPlayerItem>> _queue;
    std::size_t _currentIndex = 0;
    std::map<std::string, Value> _attributes;
    bool _repeats = false;
    Value _vibrationPattern;
    bool _vibrationEnabled = false;
    bool _interrupting = false;
    bool _playing = false;
    std::shared_ptr<RunLoopTimer> _itemTimer;
};

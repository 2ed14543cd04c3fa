#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class RunLoopTimer;

using SystemSoundID = std::uint32_t;

// The ID that only vibrates.
inline constexpr SystemSoundID kSystemSoundIDVibrate = 4095;

// Short system sounds, played by ID. A sound plays for kPlaybackDuration
// seconds on the clock, then its completion (if one is registered for the ID)
// runs on the main run loop. IDs made from files start at 10000. A singleton
// of the registry; main thread only.
class SystemSoundServices final : public Object {
public:
    static constexpr double kPlaybackDuration = 1.0;

    using Completion = std::function<void(SystemSoundID soundID)>;

    struct PlayRecord {
        SystemSoundID soundID = 0;
        std::int64_t behavior = 0;
        Value vibrationPattern;
    };

    static std::shared_ptr<SystemSoundServices> sharedInstance();

    // False when no file is at the path.
    bool createSystemSoundIDFromPath(const std::string& path, SystemSoundID& outSoundID);
    // ID 0 names no sound: refused.
    bool addSystemSoundCompletion(SystemSoundID soundID, Completion completion);
    void removeSystemSoundCompletion(SystemSoundID soundID);
    void playSystemSoundWithBehaviorAndVibrationPattern(SystemSoundID soundID, std::int64_t behavior,
                                                        const Value& vibrationPattern);
    // Stops the sound now, without its completion.
    void stopSystemSound(SystemSoundID soundID);

    bool isPlaying(SystemSoundID soundID) const { return _playing.contains(soundID); }
    const std::vector<PlayRecord>& playRecords() const { return _playRecords; }

private:
    void _finish(SystemSoundID soundID);

    SystemSoundID _nextFileSoundID = 10000;
    std::map<std::string, SystemSoundID> _soundIDsByPath;
    std::map<SystemSoundID, Completion> _completions;
    std::map<SystemSoundID, std::shared_ptr<RunLoopTimer>> _playing;
    std::vector<PlayRecord> _playRecords;
};

/*
 * Gives sound files numeric IDs and simulates playing them. Each play is recorded, then a one-shot
 * timer on the main run loop stands for the sound's length. When it fires, the registered
 * completion runs; a sound stopped earlier never reaches its completion.
 */
#include "audio/SystemSoundServices.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/FileManager.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<SystemSoundServices> SystemSoundServices::sharedInstance() {
    return SharedInstance<SystemSoundServices>::get([] { return std::make_shared<SystemSoundServices>(); });
}

bool SystemSoundServices::createSystemSoundIDFromPath(const std::string& path, SystemSoundID& outSoundID) {
    KS_ASSERT_MAIN_THREAD();
    if (path.empty() || !FileManager::fileExists(path)) {
        return false;
    }
    // A known path keeps its first ID, and the counter moves on only for a new path.
    auto [entry, inserted] = _soundIDsByPath.try_emplace(path, _nextFileSoundID);
    if (inserted) {
        ++_nextFileSoundID;
    }
    outSoundID = entry->second;
    return true;
}

bool SystemSoundServices::addSystemSoundCompletion(SystemSoundID soundID, Completion completion) {
    KS_ASSERT_MAIN_THREAD();
    if (soundID == 0 || !completion) {
        return false;
    }
    // Replaces any earlier completion for this ID, and stays registered after it has run.
    _completions[soundID] = std::move(completion);
    return true;
}

void SystemSoundServices::removeSystemSoundCompletion(SystemSoundID soundID) {
    KS_ASSERT_MAIN_THREAD();
    _completions.erase(soundID);
}

void SystemSoundServices::playSystemSoundWithBehaviorAndVibrationPattern(SystemSoundID soundID,
                                                                         std::int64_t behavior,
                                                                         const Value& vibrationPattern) {
    KS_ASSERT_MAIN_THREAD();
    _playRecords.push_back(PlayRecord{soundID, behavior, vibrationPattern});
    // Ends a play of the same ID still under way; its old timer would otherwise fire early and
    // finish the new play.
    stopSystemSound(soundID);
    // Held weakly so that a pending timer does not keep the service alive.
    std::weak_ptr<SystemSoundServices> weakSelf = sharedFromThis<SystemSoundServices>();
    auto timer = RunLoopTimer::withTimeInterval(kPlaybackDuration, false, [weakSelf, soundID](RunLoopTimer&) {
        if (auto self = weakSelf.lock()) {
            self->_finish(soundID);
        }
    });
    _playing[soundID] = timer;
    RunLoop::main().addTimerForMode(timer, RunLoopMode::Common);
}

void SystemSoundServices::stopSystemSound(SystemSoundID soundID) {
    KS_ASSERT_MAIN_THREAD();
    if (auto found = _playing.find(soundID); found != _playing.end()) {
        found->second->invalidate();
        _playing.erase(found);
    }
}

void SystemSoundServices::_finish(SystemSoundID soundID) {
    // Erased before the completion runs, so a completion that replays the sound keeps its new
    // entry.
    _playing.erase(soundID);
    if (auto found = _completions.find(soundID); found != _completions.end()) {
        // Called through a copy, because the completion may remove or replace its own registration
        // while running.
        Completion completion = found->second;
        completion(soundID);
    }
}

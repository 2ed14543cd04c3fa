#include "audio/AudioSystemController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<AudioSystemController> AudioSystemController::sharedInstance() {
    return SharedInstance<AudioSystemController>::get([] { return std::make_shared<AudioSystemController>(); });
}

void AudioSystemController::setActiveAudioRoute(std::string route) {
    KS_ASSERT_MAIN_THREAD();
    if (route == _activeAudioRoute) {
        return;
    }
    _activeAudioRoute = std::move(route);
    NotificationCenter::defaultCenter()->post(std::string(AudioSystemControllerActiveAudioRouteDidChangeNotification),
                                              sharedFromThis<AudioSystemController>());
}

void AudioSystemController::setActiveAudioCategory(std::string category) {
    KS_ASSERT_MAIN_THREAD();
    _activeAudioCategory = std::move(category);
}

void AudioSystemController::setRecordingPID(std::int32_t pid) {
    KS_ASSERT_MAIN_THREAD();
    if (pid == _recordingPID) {
        return;
    }
    _recordingPID = pid;
    NotificationCenter::defaultCenter()->post(
        std::string(AudioSystemControllerRecordingStateDidChangeNotification), sharedFromThis<AudioSystemController>(),
        Value{{std::string(kAudioSystemControllerIsRecordingKey), Value(pid > 0)},
              {std::string(kAudioSystemControllerRecordingPIDKey), Value(pid)}});
}

void AudioSystemController::setSomeClientPlaying(bool playing) {
    KS_ASSERT_MAIN_THREAD();
    if (playing == _someClientPlaying) {
        return;
    }
    _someClientPlaying = playing;
    NotificationCenter::defaultCenter()->post(
        std::string(AudioSystemControllerSomeClientIsPlayingDidChangeNotification),
        sharedFromThis<AudioSystemController>());
}

void AudioSystemController::_serverConnectionDied() {
    KS_ASSERT_MAIN_THREAD();
    NotificationCenter::defaultCenter()->post(std::string(AudioSystemControllerServerConnectionDiedNotification),
                                              sharedFromThis<AudioSystemController>());
}

#include "base/KSShellServices.h"
#include "core/Kestrine.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "base/KSDeviceClass.h"
#include "base/KSLog.h"
#include "icons/KSIconStrings.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "audio/AudioSystemController.h"
#include "audio/NowPlayingService.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "kestrineservices/KSSNowRecording.h"
#include "kestrineservices/KSSStatusBarStyleOverridesAssertion.h"

namespace {

// The recording band of the status bar.
constexpr std::uint32_t kRecordingStatusBarStyleOverride = 4;

std::shared_ptr<KSApplication> applicationWithPID(std::int64_t pid) {
    const auto registry = KSShellServices::current().applicationControllerIfExists();
    return registry && pid > 0 ? registry->applicationWithPid(static_cast<int>(pid)) : nullptr;
}

} // namespace

void Kestrine::_registerForAudioSystemControllerNotifications() {
    KS_ASSERT_MAIN_THREAD();
    const auto audio = AudioSystemController::sharedInstance();
    if (const auto recording = applicationWithPID(audio->recordingPID())) {
        _nowRecordingApp = recording;
        KSWorkspaceSetApplicationRecordingAudio(recording, true);
    }
    const std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(weakSelf, std::string(AudioSystemControllerRecordingStateDidChangeNotification), audio,
                        [weakSelf](const Notification& notification) {
                            if (const auto self = weakSelf.lock()) {
                                self->_recordingStateChanged(notification);
                            }
                        });
    center->addObserver(weakSelf, std::string(AudioSystemControllerServerConnectionDiedNotification), audio,
                        [weakSelf](const Notification&) {
                            if (const auto self = weakSelf.lock()) {
                                self->_mediaServerConnectionDied();
                            }
                        });
    if (KSHardwareEvents::shouldHandleVolumeAndPowerButtonPriorities()) {
        center->addObserver(weakSelf, std::string(AudioSystemControllerSomeClientIsPlayingDidChangeNotification),
                            audio, [weakSelf](const Notification&) {
                                if (const auto self = weakSelf.lock()) {
                                    self->_hardwareEvents
                                        ->updateVolumeAndPowerButtonPrioritiesForNotification();
                                }
                            });
        // The now-playing application starting or stopping changes whether audio plays too.
        center->addObserver(weakSelf, std::string(NowPlayingService::kDidChangeNotification), nullptr,
                            [weakSelf](const Notification&) {
                                if (const auto self = weakSelf.lock()) {
                                    self->_hardwareEvents
                                        ->updateVolumeAndPowerButtonPrioritiesForNotification();
                                }
                            });
    }
}

void Kestrine::_unregisterForAudioSystemControllerNotifications() {
    const auto audio = AudioSystemController::sharedInstance();
    const auto center = NotificationCenter::defaultCenter();
    for (const std::string_view name :
         {AudioSystemControllerRecordingStateDidChangeNotification, AudioSystemControllerServerConnectionDiedNotification,
          AudioSystemControllerSomeClientIsPlayingDidChangeNotification}) {
        center->removeObserver(this, name, audio.get());
    }
    center->removeObserver(this, std::string(NowPlayingService::kDidChangeNotification), nullptr);
}

void Kestrine::_mediaServerConnectionDied() {
    _unregisterForAudioSystemControllerNotifications();
    _registerForAudioSystemControllerNotifications();
}

void Kestrine::_recordingStateChanged(const Notification& notification) {
    KS_ASSERT_MAIN_THREAD();
    const Value& info = notification.userInfo();
    const bool recording = info[kAudioSystemControllerIsRecordingKey].boolValue();
    const std::int64_t pid = info[kAudioSystemControllerRecordingPIDKey].integerValue();
    if (_nowRecordingApp) {
        KSWorkspaceSetApplicationRecordingAudio(_nowRecordingApp, false);
        _nowRecordingApp = nullptr;
    }
    const auto application = recording ? applicationWithPID(pid) : nullptr;
    if (application) {
        KSWorkspaceSetApplicationRecordingAudio(application, true);
        _nowRecordingApp = application;
    }
    if (!application || application->isSystemApplication()) {
        _removeRecordingStatusBarStyleOverrideAssertion();
        KSSSetNowRecordingPid(0);
        return;
    }
    KSSSetNowRecordingPid(static_cast<std::int32_t>(pid));
    if (_recordingStatusBarStyleOverrideAssertion || !application->info()->supportsBackgroundMode("audio")) {
        return;
    }
    // The band shows while the recording application is in the background.
    auto assertion = std::make_shared<KSSStatusBarStyleOverridesAssertion>(kRecordingStatusBarStyleOverride,
                                                                          static_cast<std::int32_t>(pid), true, false);
    _recordingStatusBarStyleOverrideAssertion = assertion;
    // A tablet's wide bar names what records.
    assertion->setStatusString(KSDeviceIsTablet() ? KSIconStringWithName(KSIconLocalizedString("RECORDING_STATUS_BAR_TEXT"),
                                                                          application->displayName())
                                                  : application->displayName());
    const std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    assertion->acquireWithHandlerInvalidationHandler(
        [](bool acquired) {
            if (!acquired) {
                KSLogCommon().info("Failed to acquire status bar style override assertion for recording");
            }
        },
        [weakSelf] {
            DispatchQueue::main()->async([weakSelf] {
                if (const auto self = weakSelf.lock()) {
                    self->_removeRecordingStatusBarStyleOverrideAssertion();
                }
            });
        });
}

void Kestrine::_removeRecordingStatusBarStyleOverrideAssertion() {
    if (_recordingStatusBarStyleOverrideAssertion) {
        _recordingStatusBarStyleOverrideAssertion->invalidate();
        _recordingStatusBarStyleOverrideAssertion = nullptr;
    }
}

#include "core/KSShellRecording.h"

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
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    return registry && pid > 0 ? registry->applicationWithPid(static_cast<int>(pid)) : nullptr;
}

} // namespace

std::weak_ptr<KSShellRecording> KSShellRecording::weakHandle() {
    return std::shared_ptr<KSShellRecording>(_application.sharedFromThis<Kestrine>(), this);
}

void KSShellRecording::registerForAudioSystemControllerNotifications() {
    KS_ASSERT_MAIN_THREAD();
    const auto audio = AudioSystemController::sharedInstance();
    if (const auto recording = applicationWithPID(audio->recordingPID())) {
        _nowRecordingApp = recording;
        KSWorkspaceSetApplicationRecordingAudio(recording, true);
    }
    // The application object stands as the observer; the handlers hold this weakly.
    const std::weak_ptr<Object> observer = _application.sharedFromThis<Kestrine>();
    const auto weakSelf = weakHandle();
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(observer, std::string(AudioSystemControllerRecordingStateDidChangeNotification),
                        audio, [weakSelf](const Notification& notification) {
                            if (const auto self = weakSelf.lock()) {
                                self->recordingStateChanged(notification);
                            }
                        });
    center->addObserver(observer, std::string(AudioSystemControllerServerConnectionDiedNotification), audio,
                        [weakSelf](const Notification&) {
                            if (const auto self = weakSelf.lock()) {
                                self->mediaServerConnectionDied();
                            }
                        });
    if (KSHardwareEvents::shouldHandleVolumeAndPowerButtonPriorities()) {
        center->addObserver(
            observer, std::string(AudioSystemControllerSomeClientIsPlayingDidChangeNotification), audio,
            [weakSelf](const Notification&) {
                if (const auto self = weakSelf.lock()) {
                    self->_application.hardwareEvents().updateVolumeAndPowerButtonPrioritiesForNotification();
                }
            });
        // The now-playing application starting or stopping changes whether audio plays too.
        center->addObserver(
            observer, std::string(NowPlayingService::kDidChangeNotification), nullptr,
            [weakSelf](const Notification&) {
                if (const auto self = weakSelf.lock()) {
                    self->_application.hardwareEvents().updateVolumeAndPowerButtonPrioritiesForNotification();
                }
            });
    }
}

void KSShellRecording::unregisterForAudioSystemControllerNotifications() {
    const auto audio = AudioSystemController::sharedInstance();
    const auto center = NotificationCenter::defaultCenter();
    for (const std::string_view name : {AudioSystemControllerRecordingStateDidChangeNotification,
                                        AudioSystemControllerServerConnectionDiedNotification,
                                        AudioSystemControllerSomeClientIsPlayingDidChangeNotification}) {
        center->removeObserver(&_application, name, audio.get());
    }
    center->removeObserver(&_application, std::string(NowPlayingService::kDidChangeNotification), nullptr);
}

void KSShellRecording::mediaServerConnectionDied() {
    unregisterForAudioSystemControllerNotifications();
    registerForAudioSystemControllerNotifications();
}

void KSShellRecording::recordingStateChanged(const Notification& notification) {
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
        removeRecordingStatusBarStyleOverrideAssertion();
        KSSSetNowRecordingPid(0);
        return;
    }
    KSSSetNowRecordingPid(static_cast<std::int32_t>(pid));
    if (_recordingStatusBarStyleOverrideAssertion || !application->info()->supportsBackgroundMode("audio")) {
        return;
    }
    // The band shows while the recording application is in the background.
    auto assertion = std::make_shared<KSSStatusBarStyleOverridesAssertion>(
        kRecordingStatusBarStyleOverride, static_cast<std::int32_t>(pid), true, false);
    _recordingStatusBarStyleOverrideAssertion = assertion;
    // A tablet's wide bar names what records.
    assertion->setStatusString(KSDeviceIsTablet()
                                   ? KSIconStringWithName(KSIconLocalizedString("RECORDING_STATUS_BAR_TEXT"),
                                                          application->displayName())
                                   : application->displayName());
    const auto weakSelf = weakHandle();
    assertion->acquireWithHandlerInvalidationHandler(
        [](bool acquired) {
            if (!acquired) {
                KSLogCommon().info("Failed to acquire status bar style override assertion for recording");
            }
        },
        [weakSelf] {
            DispatchQueue::main()->async([weakSelf] {
                if (const auto self = weakSelf.lock()) {
                    self->removeRecordingStatusBarStyleOverrideAssertion();
                }
            });
        });
}

void KSShellRecording::removeRecordingStatusBarStyleOverrideAssertion() {
    if (_recordingStatusBarStyleOverrideAssertion) {
        _recordingStatusBarStyleOverrideAssertion->invalidate();
        _recordingStatusBarStyleOverrideAssertion = nullptr;
    }
}

#include "statusbar/KSMediaController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "audio/AudioRoutes.h"
#include "audio/AudioSystemController.h"
#include "audio/NowPlayingService.h"
#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "dispatch/DelayedMessages.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "display/ExternalScreen.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "icons/KSModelsHost.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSSoundDefaults.h"
#include "kestrinefoundation/KSStatusBarDefaults.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSSideSwitch.h"
#include "kestrineservices/KSSStatusBarStyleOverridesAssertion.h"
#include "rearward/RWSHIDEvent.h"
#include "sillwork/SWProcessInfo.h"
#include "statusbar/KSStatusBarHost.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "workspace/KSApplicationActivityHost.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSWorkspaceFunctions.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kTracePointWillBeMade = 730083304;
constexpr std::uint32_t kTracePointMade = 730083308;
constexpr std::uint32_t kResetPlaybackTimeoutCommand = 116;
constexpr const char* kMediaCategory = AudioSystemController::kMediaVolumeCategory;
constexpr std::string_view kCommitVolumeChangeMessage = "_commitVolumeChange";
constexpr std::string_view kMediaVolumeChangedNotification = "KSMediaVolumeChangedNotification";
constexpr const char* kMediaNewVolumeParameter = "KSMediaNewVolumeParameter";
constexpr const char* kNowPlayingAppChangedNotification = "com.orvane.kestrine.nowPlayingAppChanged";

// Application states of the event server: in front (8, 32), in the background (4, 2).
bool isForegroundState(std::uint32_t state) { return state == 8 || state == 32; }
bool isBackgroundState(std::uint32_t state) { return state == 4 || state == 2; }

// What the status bar asks of the shell above it (none before the shell starts).
const std::shared_ptr<KSStatusBarHost>& statusBarHost() {
    return KSShellServices::current().statusBar().statusBarHost();
}

// The main display's policy lets media commands through.
bool mediaCommandsAllowed() {
    const auto& host = statusBarHost();
    return !host || host->allowsMediaCommands();
}

void setApplicationNowPlayingWithAudio(std::int32_t pid, bool nowPlaying) {
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    const auto application = applications && pid > 0 ? applications->applicationWithPid(pid) : nullptr;
    if (application && application->process()) {
        application->process()->setNowPlayingWithAudio(nowPlaying);
    }
}

} // namespace

std::shared_ptr<KSMediaController> KSMediaController::create() {
    KS_ASSERT_MAIN_THREAD();
    KSTracePoint(kTracePointWillBeMade);
    auto controller = std::make_shared<KSMediaController>(AudioSystemController::sharedInstance(),
                                                          SystemNotificationCenter::sharedInstance());
    controller->_startObserving();
    KSTracePoint(kTracePointMade);
    return controller;
}

std::shared_ptr<KSMediaController> KSStatusBarServices::mediaController() {
    return _made(_mediaController, &KSMediaController::create);
}

float KSMediaController::volume() const {
    const auto audio = _audio.lock();
    return !audio || audio->isFullMuted() ? 0 : audio->volumeForCategory(kMediaCategory);
}

void KSMediaController::_startObserving() {
    const std::weak_ptr<KSMediaController> weakSelf = sharedFromThis<KSMediaController>();
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(weakSelf, std::string(NowPlayingService::kDidChangeNotification), nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto self = weakSelf.lock()) {
                                self->_nowPlayingServiceChanged();
                            }
                        });
    center->addObserver(weakSelf, std::string(AudioRoutes::kDidChangeNotification), nullptr,
                        [](const Notification&) {
                            NotificationCenter::defaultCenter()->post("KSAudioRoutesChangedNotification");
                        });
    center->addObserver(weakSelf, std::string(ExternalScreen::kDidChangeNotification), nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto self = weakSelf.lock()) {
                                self->_updateAVRoutes();
                            }
                        });
    center->addObserver(weakSelf, std::string(KSFUserAuthenticationStateDidChangeNotification), nullptr,
                        [weakSelf](const Notification&) {
                            const auto self = weakSelf.lock();
                            const auto& host = KSShellServices::current().workspace().deviceAccessHost();
                            const auto& authentication = host ? host->authenticationController() : nullptr;
                            if (self && authentication && authentication->isAuthenticated()) {
                                self->updateScreenSharingStatusBarStyleOverride();
                            }
                        });
    _registerForAudioSystemNotifications();
    if (const auto system = _systemCenter.lock()) {
        _videoOutAdapterToken = system->registerDispatch(kVideoOutAdapterConnectedNotification,
                                                         DispatchQueue::main(), [weakSelf](int) {
                                                             if (const auto self = weakSelf.lock()) {
                                                                 self->_startVideoOutStatusBarStyleOverride();
                                                             }
                                                         });
    }
    DispatchQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_updateAVRoutes();
        }
    });
}

KSMediaController::~KSMediaController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (const auto system = _systemCenter.lock()) {
        system->cancel(_videoOutAdapterToken);
    }
    for (const auto& band :
         {_screenSharingStatusBarStyleOverrideAssertion, _videoOutStatusBarStyleOverrideAssertion}) {
        if (band) {
            band->invalidate();
        }
    }
}

void KSMediaController::_updateAVRoutes() {
    KS_ASSERT_MAIN_THREAD();
    _screenSharing = isScreenSharing();
    updateScreenSharingStatusBarStyleOverride();
    NotificationCenter::defaultCenter()->post(std::string(KSScreenSharingStatusChangedNotificationName),
                                              sharedFromThis<KSMediaController>());
}

std::shared_ptr<KSSStatusBarStyleOverridesAssertion>
KSMediaController::_acquireBand(std::uint32_t styleOverride, const char* failure,
                                void (KSMediaController::*clear)()) {
    auto band = std::make_shared<KSSStatusBarStyleOverridesAssertion>(
        styleOverride, WKProcessManager::kSystemApplicationPID, true, true);
    const std::weak_ptr<KSMediaController> weakSelf = sharedFromThis<KSMediaController>();
    band->acquireWithHandlerInvalidationHandler(
        [failure](bool acquired) {
            if (!acquired) {
                KSLogCommon().info("%s", failure);
            }
        },
        [weakSelf, clear] {
            DispatchQueue::main()->async([weakSelf, clear] {
                if (const auto self = weakSelf.lock()) {
                    (self.get()->*clear)();
                }
            });
        });
    return band;
}

void KSMediaController::updateScreenSharingStatusBarStyleOverride() {
    KS_ASSERT_MAIN_THREAD();
    const bool suppressed = KSShellServices::current()
                                .base().localDefaults()
                                ->statusBarDefaults()
                                ->suppressStatusBarOverrideForScreenSharing();
    if (!_screenSharing || suppressed) {
        _clearScreenSharingStatusBarStyleOverride();
        return;
    }
    if (!_screenSharingStatusBarStyleOverrideAssertion) {
        _screenSharingStatusBarStyleOverrideAssertion =
            _acquireBand(kScreenSharingStyleOverride,
                         "Failed to acquire screen sharing status barstyle override assertion",
                         &KSMediaController::_clearScreenSharingStatusBarStyleOverride);
    }
    _startBandTimer(&KSMediaController::_screenSharingTimer, kScreenSharingBandDuration,
                    &KSMediaController::_clearScreenSharingStatusBarStyleOverride);
}

void KSMediaController::_startBandTimer(std::uint64_t KSMediaController::*timer, double duration,
                                        void (KSMediaController::*clear)()) {
    const std::uint64_t started = ++(this->*timer);
    const std::weak_ptr<KSMediaController> weakSelf = sharedFromThis<KSMediaController>();
    DispatchQueue::main()->after(duration, [weakSelf, timer, started, clear] {
        const auto self = weakSelf.lock();
        if (self && (*self).*timer == started) {
            (self.get()->*clear)();
        }
    });
}

void KSMediaController::_clearScreenSharingStatusBarStyleOverride() {
    ++_screenSharingTimer;
    if (!_screenSharingStatusBarStyleOverrideAssertion) {
        return;
    }
    // While the device is locked the band stays: only the user's return lets it go.
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const auto& authentication = host ? host->authenticationController() : nullptr;
    if (_screenSharing && authentication && !authentication->isAuthenticated()) {
        return;
    }
    _screenSharingStatusBarStyleOverrideAssertion->invalidate();
    _screenSharingStatusBarStyleOverrideAssertion.reset();
}

void KSMediaController::_startVideoOutStatusBarStyleOverride() {
    KS_ASSERT_MAIN_THREAD();
    if (!_videoOutTimerRunning && !_videoOutStatusBarStyleOverrideAssertion) {
        _videoOutStatusBarStyleOverrideAssertion = _acquireBand(
            kVideoOutStyleOverride, "Failed to acquire video out status bar style override assertion",
            &KSMediaController::_clearVideoOutStatusBarStyleOverride);
    }
    _videoOutTimerRunning = true;
    _startBandTimer(&KSMediaController::_videoOutTimer, kVideoOutBandDuration,
                    &KSMediaController::_clearVideoOutStatusBarStyleOverride);
}

void KSMediaController::_clearVideoOutStatusBarStyleOverride() {
    ++_videoOutTimer;
    _videoOutTimerRunning = false;
    if (_videoOutStatusBarStyleOverrideAssertion) {
        _videoOutStatusBarStyleOverrideAssertion->invalidate();
        _videoOutStatusBarStyleOverrideAssertion.reset();
    }
}

bool KSMediaController::isScreenSharing() const {
    return ExternalScreen::current()->state().type == ExternalScreenType::WirelessDisplay;
}

bool KSMediaController::handsetRouteIsSelected() const {
    return nameOfPickedRoute().empty();
}

std::string KSMediaController::nameOfPickedRoute() const {
    for (const AudioRoute& route : AudioRoutes::current()->state().pickableRoutes) {
        if (route.picked) {
            return route.uid;
        }
    }
    return {};
}

void KSMediaController::_softMuteChanged(const Value& userInfo) {
    // Only while the side switch is not the ringer's does the audio system's
    // soft mute stand for it.
    const Value& muted = userInfo[std::string(kAudioSystemControllerSoftMuteKey)];
    if (KSSGetSideSwitchPreference() != 0 && (muted.isBoolean() || muted.isNumber())) {
        setRingerMuted(muted.boolValue());
    }
}

void KSMediaController::setRingerMuted(bool muted) {
    KS_ASSERT_MAIN_THREAD();
    const auto systemNotifications = _systemCenter.lock();
    if (!systemNotifications) {
        return;
    }
    if (_ringerStateToken == -1) {
        // Nothing was published yet: the first state always is.
        _ringerStateToken = systemNotifications->registerCheck(kRingerStateNotification);
        _ringerMuted = !muted;
    }
    if (muted == _ringerMuted) {
        return;
    }
    _ringerMuted = muted;
    if (systemNotifications->isValidToken(_ringerStateToken)) {
        systemNotifications->setState(_ringerStateToken, muted ? 0 : 1);
        systemNotifications->post(kRingerStateNotification);
    }
    NotificationCenter::defaultCenter()->post(std::string(kRingerChangedNotification));
    KSShellServices::current().base().localDefaults()->soundDefaults()->setRingerMuted(muted);
}

bool KSMediaController::lastSavedRingerMutedState() const {
    return KSShellServices::current().base().localDefaults()->soundDefaults()->isRingerMuted();
}

bool KSMediaController::routeOtherThanHandsetIsAvailable() const {
    return !AudioRoutes::current()->state().pickableRoutes.empty();
}

bool KSMediaController::applicationCanBeConsideredNowPlaying(const KSApplication& application) {
    const std::uint32_t state = application.lifecycle().applicationState();
    return isForegroundState(state) ||
           (application.info()->supportsBackgroundMode("audio") && isBackgroundState(state));
}

std::shared_ptr<KSApplication> KSMediaController::nowPlayingApplication() const {
    if (_lastNowPlayingAppPID <= 0) {
        return nullptr;
    }
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    auto application = applications ? applications->applicationWithPid(_lastNowPlayingAppPID) : nullptr;
    if (application && applicationCanBeConsideredNowPlaying(*application)) {
        return application;
    }
    KSLogCommon().info("The now-playing service reports pid %d, which is not a running application "
                       "(it may be suspended in the background); answering no now-playing application",
                       _lastNowPlayingAppPID);
    return nullptr;
}

std::optional<Value::Dictionary> KSMediaController::nowPlayingInfo() const {
    const auto& activity = KSShellServices::current().workspace().applicationActivityHost();
    const auto pid = activity ? activity->nowPlayingProcessPID() : std::nullopt;
    if (!pid || *pid != _nowPlayingProcessPID) {
        return std::nullopt;
    }
    return _nowPlayingInfo;
}

void KSMediaController::setNowPlayingInfo(std::optional<Value::Dictionary> info) {
    KS_ASSERT_MAIN_THREAD();
    if (info && _nowPlayingInfo == info) {
        return;
    }
    _nowPlayingInfo = std::move(info);
    NotificationCenter::defaultCenter()->post("KSMediaNowPlayingChangedNotification", sharedFromThis<KSMediaController>());
}

bool KSMediaController::_trackFlag(const char* key) const {
    const auto info = nowPlayingInfo();
    const auto found = info ? info->find(key) : Value::Dictionary::const_iterator();
    return !info || found == info->end() || found->second.boolValue();
}

void KSMediaController::_nowPlayingServiceChanged() {
    KS_ASSERT_MAIN_THREAD();
    const NowPlayingState state = NowPlayingService::current()->state();
    static const NowPlayingState kNothingReported{};
    const auto previous = _lastNowPlayingState;
    const NowPlayingState& last = previous ? *previous : kNothingReported;
    _lastNowPlayingState = std::make_shared<const NowPlayingState>(state);
    if (state.applicationPID != last.applicationPID) {
        _nowPlayingPIDChanged(state);
    }
    if (state.applicationIsPlaying != last.applicationIsPlaying) {
        _nowPlayingAppIsPlayingDidChange(state);
    }
    if (state.info != last.info || state.applicationPID != last.applicationPID) {
        _nowPlayingInfoChanged(state);
    }
    if (state.activityStatus != last.activityStatus) {
        _applicationActivityStatusDidChange(state);
    }
}

void KSMediaController::_nowPlayingInfoChanged(const NowPlayingState& state) {
    const std::int32_t pid = state.applicationPID;
    if (pid <= 0 || !SWPIDExists(pid)) {
        _offerNowPlayingInfoForProcess(std::nullopt, 0);
        return;
    }
    std::optional<Value::Dictionary> info;
    if (state.info) {
        const NowPlayingInfo& reported = *state.info;
        const bool queue = reported.repeatMode && reported.queueIndex && reported.totalQueueCount;
        const bool repeatsOne = queue && *reported.repeatMode == 1;
        info = Value::Dictionary{
            {"isFirstTrack", Value(repeatsOne && *reported.queueIndex == 0 ? 1 : 0)},
            {"isLastTrack", Value(repeatsOne && *reported.totalQueueCount == *reported.queueIndex ? 1 : 0)},
        };
    }
    _offerNowPlayingInfoForProcess(std::move(info), pid);
    _nowPlayingProcessPID = pid;
}

void KSMediaController::_offerNowPlayingInfoForProcess(std::optional<Value::Dictionary> info, std::int32_t pid) {
    const auto& activity = KSShellServices::current().workspace().applicationActivityHost();
    const auto playing = activity ? activity->nowPlayingProcessPID() : std::nullopt;
    if (!playing) {
        return;
    }
    const std::int32_t current = *playing;
    if (pid != 0 && current != 0 && current != pid && !isPlaying()) {
        // Another process holds now playing: only the application in front may take it over.
        const auto front = KSWorkspaceFrontmostApplication();
        if (!front || front->pid() != pid) {
            return;
        }
    }
    if (!info) {
        pid = 0;
    }
    activity->setNowPlayingProcessPID(pid);
    _nowPlayingProcessPID = pid;
    setNowPlayingInfo(std::move(info));
    if (const auto system = _systemCenter.lock()) {
        system->post(kNowPlayingAppChangedNotification);
    }
    const auto& host = statusBarHost();
    if (host && host->isOnAC()) {
        host->resetIdleTimer();
    }
}

void KSMediaController::_nowPlayingPIDChanged(const NowPlayingState& state) {
    const std::int32_t pid = state.applicationPID;
    if (pid != _lastNowPlayingAppPID) {
        setApplicationNowPlayingWithAudio(_lastNowPlayingAppPID, false);
        setApplicationNowPlayingWithAudio(pid, _playing);
        _lastNowPlayingAppPID = pid;
        KSLogCommon().info("Now-playing application changed to pid %d", pid);
    }
    NotificationCenter::defaultCenter()->post("KSMediaNowPlayingAppChangedNotification",
                                              sharedFromThis<KSMediaController>());
}

void KSMediaController::_nowPlayingAppIsPlayingDidChange(const NowPlayingState& state) {
    const bool changed = state.applicationIsPlaying != _playing;
    setPlaying(state.applicationIsPlaying);
    if (changed) {
        setApplicationNowPlayingWithAudio(_lastNowPlayingAppPID, _playing);
        if (const auto& host = statusBarHost()) {
            host->resetIdleTimerIfMade();
        }
    }
}

void KSMediaController::_applicationActivityStatusDidChange(const NowPlayingState& state) {
    // No activity reported: nothing to tell.
    if (!state.activityStatus) {
        return;
    }
    const std::int32_t status = *state.activityStatus;
    if (status == 1 || status == 2) {
        setApplicationActivityActive(true);
    } else if (status == 3 || status == 4) {
        setApplicationActivityActive(false);
    }
}

bool KSMediaController::_sendMediaCommand(std::uint32_t command) {
    KS_ASSERT_MAIN_THREAD();
    if (!mediaCommandsAllowed()) {
        return false;
    }
    if (!NowPlayingService::current()->sendCommand(command)) {
        KSLogCommon().info("Unable to send command %d to now playing app.", command);
        return false;
    }
    return true;
}

bool KSMediaController::setPlaybackSpeed(std::int32_t speed) {
    if (!mediaCommandsAllowed()) {
        return false;
    }
    NowPlayingService::current()->setPlaybackSpeed(speed);
    return true;
}

void KSMediaController::sendResetPlaybackTimeoutCommand() {
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    const auto music = applications ? applications->applicationWithBundleIdentifier(
                                          KSApplicationController::kMusicApplicationBundleIdentifier)
                                    : nullptr;
    if (!music || music->pid() < 1) {
        return;
    }
    if (!NowPlayingService::current()->sendCommand(kResetPlaybackTimeoutCommand, music->pid())) {
        KSLogCommon().info("Sending the reset-playback-timeout command to the music application failed");
    }
}

void KSMediaController::setSuppressHUD(bool suppress) {
    if (suppress == _suppressHUD) {
        return;
    }
    _suppressHUD = suppress;
    if (const auto& host = statusBarHost()) {
        host->setVolumeHUDCategoryAlwaysHidden(std::string(kMediaCategory), suppress);
    }
}

void KSMediaController::setPlaying(bool playing) {
    if (playing == _playing) {
        return;
    }
    _playing = playing;
    _hasNowPlayingInfo = true;
    _lastActivityDate = Date::now();
    NotificationCenter::defaultCenter()->post("KSMediaNowPlayingChangedNotification",
                                              sharedFromThis<KSMediaController>());
}

void KSMediaController::setApplicationActivityActive(bool active) {
    if (active == _applicationActivityActive) {
        return;
    }
    _applicationActivityActive = active;
    _lastActivityDate = Date::now();
    NotificationCenter::defaultCenter()->post(active ? "KSMediaApplicationActivityDidBeginNotification"
                                                     : "KSMediaApplicationActivityDidEndNotification");
}

void KSMediaController::setVolume(float volume) {
    KS_ASSERT_MAIN_THREAD();
    if (!std::isfinite(volume)) {
        KSLogCommon().error("Ignoring a volume that is not a number: %f", volume);
        return;
    }
    _pendingVolume = std::clamp(volume, 0.0f, 1.0f);
    if (RunLoop::main().delayedMessages().hasPendingRequest(this, kCommitVolumeChangeMessage, Value())) {
        return;
    }
    std::weak_ptr<KSMediaController> weakSelf = sharedFromThis<KSMediaController>();
    RunLoop::main().delayedMessages().performAfterDelay(this, std::string(kCommitVolumeChangeMessage), Value(),
                                                       kVolumeCommitDelay, [weakSelf] {
                                                           if (const auto self = weakSelf.lock()) {
                                                               self->_commitVolumeChange();
                                                           }
                                                       });
}

void KSMediaController::_commitVolumeChange() {
    const auto audio = _audio.lock();
    if (_pendingVolume && audio && audio->setVolumeForCategory(*_pendingVolume, kMediaCategory)) {
        ++_manualVolumeChangeCount;
    }
    _cancelPendingVolumeChange();
}

void KSMediaController::_cancelPendingVolumeChange() {
    cancelVolumeEvent();
    _pendingVolume.reset();
    RunLoop::main().delayedMessages().cancelPreviousPerformRequests(this, kCommitVolumeChangeMessage, Value());
}

void KSMediaController::_registerForAudioSystemNotifications() {
    const std::weak_ptr<KSMediaController> weakSelf = sharedFromThis<KSMediaController>();
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(weakSelf, std::string(AudioSystemControllerVolumeDidChangeNotification), nullptr,
                        [weakSelf](const Notification& notification) {
                            if (const auto self = weakSelf.lock()) {
                                self->_systemVolumeChanged(notification.userInfo());
                            }
                        });
    center->addObserver(weakSelf, std::string(AudioSystemControllerFullMuteDidChangeNotification), nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto self = weakSelf.lock()) {
                                NotificationCenter::defaultCenter()->post(
                                    std::string(kMediaVolumeChangedNotification), self,
                                    Value{{kMediaNewVolumeParameter, Value(static_cast<double>(self->volume()))}});
                            }
                        });
    center->addObserver(weakSelf, std::string(AudioSystemControllerSoftMuteDidChangeNotification), nullptr,
                        [weakSelf](const Notification& notification) {
                            if (const auto self = weakSelf.lock()) {
                                self->_softMuteChanged(notification.userInfo());
                            }
                        });
    center->addObserver(weakSelf, std::string(AudioSystemControllerServerConnectionDiedNotification), nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto self = weakSelf.lock()) {
                                self->_cancelPendingVolumeChange();
                                NotificationCenter::defaultCenter()->removeObserver(
                                    self.get(), AudioSystemControllerVolumeDidChangeNotification, nullptr);
                                NotificationCenter::defaultCenter()->removeObserver(
                                    self.get(), AudioSystemControllerFullMuteDidChangeNotification, nullptr);
                                NotificationCenter::defaultCenter()->removeObserver(
                                    self.get(), AudioSystemControllerSoftMuteDidChangeNotification, nullptr);
                                NotificationCenter::defaultCenter()->removeObserver(
                                    self.get(), AudioSystemControllerServerConnectionDiedNotification, nullptr);
                                self->_registerForAudioSystemNotifications();
                                self->_updateAVRoutes();
                            }
                        });
}

void KSMediaController::_systemVolumeChanged(const Value& info) {
    if (_manualVolumeChangeCount > 0) {
        --_manualVolumeChangeCount;
        return;
    }
    const std::string reason = info[kAudioSystemControllerChangeReasonKey].stringValue();
    const Value& volume = info[kAudioSystemControllerVolumeKey];
    if ((reason == AudioSystemController::kExplicitVolumeChange || reason == AudioSystemController::kRouteChange) &&
        info[kAudioSystemControllerAudioCategoryKey].stringValue() == kMediaCategory && volume.isNumber()) {
        NotificationCenter::defaultCenter()->post(std::string(kMediaVolumeChangedNotification),
                                                  sharedFromThis<KSMediaController>(),
                                                  Value{{kMediaNewVolumeParameter, volume}});
    }
}

void KSMediaController::handleVolumeEvent(const std::shared_ptr<const RWSHIDEvent>& event) {
    KS_ASSERT_MAIN_THREAD();
    if (!event) {
        return;
    }
    const auto& host = KSShellServices::current().icons().modelsHost();
    const bool lockedAtPress = host && host->isUILocked();
    _volumeButtons.handleVolumeEvent(*event);
    if (lockedAtPress) {
        if (const auto& statusBar = statusBarHost()) {
            statusBar->resetLockScreenIdleTimer();
        }
    }
}

KSVolumeButtonRepeater::Steps KSMediaController::_volumeButtonSteps() {
    // The steps are the volume control's; the repeater is this controller's
    // own, so it never outlives it.
    return {[this] {
                const auto& host = statusBarHost();
                _changeVolumeBy(host ? host->volumeStepUp() : 0);
            },
            [this](bool wholeVolume) {
                const auto& host = statusBarHost();
                _changeVolumeBy(-(wholeVolume ? volume() : host ? host->volumeStepDown() : 0));
            },
            [] {
                if (const auto& host = statusBarHost()) {
                    host->sendEUVolumeLimitAcknowledgementIfNecessary();
                }
            }};
}

void KSMediaController::_changeVolumeBy(float delta) {
    if (const auto audio = _audio.lock(); audio && delta != 0) {
        audio->setVolumeForCategory(audio->volumeForCategory(kMediaCategory) + delta, kMediaCategory);
    }
}

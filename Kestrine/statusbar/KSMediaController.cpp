#include "statusbar/KSMediaController.h"

#include "assistant/KSPolicyAggregator.h"
#include "audio/AudioRoutes.h"
#include "audio/NowPlayingService.h"
#include "base/KSDefaults.h"
#include "base/KSTracePointSink.h"
#include "core/Kestrine.h"
#include "dispatch/DispatchQueue.h"
#include "display/ExternalScreen.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSSoundDefaults.h"
#include "kestrinefoundation/KSStatusBarDefaults.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSStatusBarStyleOverridesAssertion.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "welkin/WKProcessManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kTracePointWillBeMade = 730083304;
constexpr std::uint32_t kTracePointMade = 730083308;

} // namespace

std::shared_ptr<KSMediaController> KSMediaController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSMediaController>::get([] {
        KSTracePoint(kTracePointWillBeMade);
        auto controller = std::make_shared<KSMediaController>();
        controller->_startObserving();
        KSTracePoint(kTracePointMade);
        return controller;
    });
}

std::shared_ptr<KSMediaController> KSMediaController::sharedInstanceIfExists() {
    return SharedInstance<KSMediaController>::ifExists();
}

float KSMediaController::volume() const {
    return _ringerMuted ? 0.0f : _audioVideoVolume.value_or(kDefaultVolume);
}

void KSMediaController::_startObserving() {
    const std::weak_ptr<KSMediaController> weakSelf = sharedFromThis<KSMediaController>();
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(weakSelf, std::string(ExternalScreen::kDidChangeNotification), nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto self = weakSelf.lock()) {
                                self->_updateAVRoutes();
                            }
                        });
    center->addObserver(weakSelf, std::string(KSFUserAuthenticationStateDidChangeNotification), nullptr,
                        [weakSelf](const Notification&) {
                            const auto self = weakSelf.lock();
                            const auto app = KSApp();
                            const auto& authentication = app ? app->authenticationController() : nullptr;
                            if (self && authentication && authentication->isAuthenticated()) {
                                self->updateScreenSharingStatusBarStyleOverride();
                            }
                        });
    _videoOutAdapterToken = SystemNotificationCenter::sharedInstance()->registerDispatch(
        kVideoOutAdapterConnectedNotification, DispatchQueue::main(), [weakSelf](int) {
            if (const auto self = weakSelf.lock()) {
                self->_startVideoOutStatusBarStyleOverride();
            }
        });
    DispatchQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_updateAVRoutes();
        }
    });
}

KSMediaController::~KSMediaController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (const auto system = SystemNotificationCenter::sharedInstanceIfExists()) {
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
    const bool suppressed =
        KSDefaults::localDefaults()->statusBarDefaults()->suppressStatusBarOverrideForScreenSharing();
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
    const auto app = KSApp();
    const auto& authentication = app ? app->authenticationController() : nullptr;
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

void KSMediaController::setRingerMuted(bool muted) {
    KS_ASSERT_MAIN_THREAD();
    const auto systemNotifications = SystemNotificationCenter::sharedInstance();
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
    NotificationCenter::defaultCenter()->post("KSRingerChangedNotification");
    KSDefaults::localDefaults()->soundDefaults()->setRingerMuted(muted);
}

bool KSMediaController::lastSavedRingerMutedState() const {
    return KSDefaults::localDefaults()->soundDefaults()->isRingerMuted();
}

void KSMediaController::setPlaying(bool playing) {
    if (playing == _playing) {
        return;
    }
    _playing = playing;
    _hasNowPlayingInfo = true;
    _lastActivityDate = Date::now();
    NotificationCenter::defaultCenter()->post("KSMediaNowPlayingChangedNotification");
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
    if (_commitScheduled) {
        return;
    }
    _commitScheduled = true;
    std::weak_ptr<KSMediaController> weakSelf = sharedFromThis<KSMediaController>();
    DispatchQueue::main()->after(kVolumeCommitDelay, [weakSelf] {
        if (const std::shared_ptr<KSMediaController> self = weakSelf.lock()) {
            self->_commitPendingVolume();
        }
    });
}

void KSMediaController::_commitPendingVolume() {
    _commitScheduled = false;
    if (_pendingVolume) {
        _audioVideoVolume = *_pendingVolume;
        _pendingVolume.reset();
    }
}

bool KSMediaController::_mediaCommandsAllowed() {
    const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto aggregator = manager ? manager->policyAggregator() : nullptr;
    return aggregator && aggregator->allowsCapability(KSPolicyAggregatorCapability::SendMediaCommand);
}

bool KSMediaController::_sendMediaCommand(std::uint32_t command) {
    if (!_mediaCommandsAllowed()) {
        return false;
    }
    if (!NowPlayingService::sharedInstance()->sendCommand(command, Value())) {
        KSLogCommon().info("Unable to send command %d to now playing app.", command);
        return false;
    }
    return true;
}

bool KSMediaController::setPlaybackSpeed(std::int32_t speed) {
    if (!_mediaCommandsAllowed()) {
        return false;
    }
    NowPlayingService::sharedInstance()->setPlaybackSpeed(speed);
    return true;
}

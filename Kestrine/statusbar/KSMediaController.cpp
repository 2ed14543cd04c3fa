#include "statusbar/KSMediaController.h"

#include "base/KSTracePointSink.h"
#include "audio/AudioRoutes.h"
#include "dispatch/DispatchQueue.h"
#include "display/ExternalScreen.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineservices/KSLoggingSubsystem.h"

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
    if (muted == _ringerMuted) {
        return;
    }
    _ringerMuted = muted;
    NotificationCenter::defaultCenter()->post("KSRingerChangedNotification");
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

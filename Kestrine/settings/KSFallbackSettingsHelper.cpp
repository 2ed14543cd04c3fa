#include "settings/KSFallbackSettingsHelper.h"

#include "base/KSShellServices.h"
#include "settings/KSPrototypeController.h"

#include "deviceinfo/DeviceInfo.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"

namespace {

constexpr std::string_view kRingerSwitchCapability = "ringer-switch";

} // namespace

bool KSFallbackSettingsHelper::useFallbackSettingsHelperOnThisDevice() {
    return !DeviceInfo::capabilityAnswer(kRingerSwitchCapability).boolValue();
}

KSFallbackSettingsHelper::~KSFallbackSettingsHelper() {
    if (_clearTimer) {
        _clearTimer->invalidate();
    }
}

void KSFallbackSettingsHelper::handleVolumeDecrease() {
    if (!_clearTimer) {
        std::weak_ptr<KSFallbackSettingsHelper> weakSelf = sharedFromThis<KSFallbackSettingsHelper>();
        _clearTimer = RunLoopTimer::withTimeInterval(kPressInterval, false, [weakSelf](RunLoopTimer&) {
            if (auto helper = weakSelf.lock()) {
                helper->handleTimerFired();
            }
        });
        RunLoop::main().addTimerForMode(_clearTimer, RunLoopMode::Common);
    }
    ++_pressesWithinInterval;
    if (shouldUseFallbackAction()) {
        KSShellServices::current().settings().prototypeController()->showSettingsForFallback();
        reset();
    }
}

void KSFallbackSettingsHelper::reset() {
    if (_clearTimer) {
        _clearTimer->invalidate();
        _clearTimer.reset();
    }
    _pressesWithinInterval = 0;
}

void KSFallbackSettingsHelper::handleTimerFired() {
    reset();
}

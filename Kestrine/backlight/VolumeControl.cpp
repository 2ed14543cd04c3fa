#include "backlight/VolumeControl.h"

#include "backlight/KSBacklightController.h"
#include "core/KSLog.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "statusbar/KSMediaController.h"

#include "dispatch/DelayedMessages.h"
#include "dispatch/RunLoop.h"
#include "foundation/SingletonRegistry.h"
#include "rearward/RWSHIDEvent.h"
#include "sillwork/SWPlatform.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kVolumeIncrementUsage = 0xE9;
constexpr std::uint32_t kVolumeDecrementUsage = 0xEA;
constexpr std::string_view kIncreaseVolumeMessage = "increaseVolume";
constexpr std::string_view kDecreaseVolumeMessage = "decreaseVolume";
constexpr std::int64_t kTabletDeviceClass = 2;

DelayedMessages& delayedMessages() {
    return RunLoop::main().delayedMessages();
}

bool isUILocked() {
    const auto lockScreenManager = KSLockScreenManager::sharedInstanceIfExists();
    return lockScreenManager && lockScreenManager->isUILocked();
}

} // namespace

std::shared_ptr<VolumeControl> VolumeControl::sharedVolumeControl() {
    return SharedInstance<VolumeControl>::get([] { return std::make_shared<VolumeControl>(); });
}

void VolumeControl::handleVolumeEvent(const std::shared_ptr<const RWSHIDEvent>& event) {
    if (!event) {
        return;
    }
    const bool down = event->isDown();
    const bool lockedAtPress = isUILocked();
    if (event->usage() == kVolumeIncrementUsage) {
        KSLogVolume().log("VolumeControl -- volume increment down:%d", down ? 1 : 0);
        if (down) {
            delayedMessages().cancelPreviousPerformRequests(this, kDecreaseVolumeMessage, Value());
            _volumeUpButtonIsDown = true;
            _debounce = true;
            increaseVolume();
        } else {
            _volumeUpButtonIsDown = false;
            delayedMessages().cancelPreviousPerformRequests(this, kIncreaseVolumeMessage, Value());
        }
    } else if (event->usage() == kVolumeDecrementUsage) {
        KSLogVolume().log("VolumeControl -- volume decrement down:%d", down ? 1 : 0);
        if (down) {
            delayedMessages().cancelPreviousPerformRequests(this, kIncreaseVolumeMessage, Value());
            _volumeDownButtonIsDown = true;
            _debounce = true;
            _numberOfVolumeDecreasesSinceDownButtonDown = 0;
            decreaseVolume();
        } else {
            _volumeDownButtonIsDown = false;
            delayedMessages().cancelPreviousPerformRequests(this, kDecreaseVolumeMessage, Value());
        }
    }
    if (lockedAtPress) {
        const auto lockScreen = KSLockScreenManager::sharedInstance()->lockScreenViewController();
        if (!lockScreen || !lockScreen->isInScreenOffMode()) {
            KSBacklightController::sharedInstance()->resetLockScreenIdleTimer();
        }
    }
}

void VolumeControl::increaseVolume() {
    const double delay = _calcButtonRepeatDelay();
    delayedMessages().cancelPreviousPerformRequests(this, kIncreaseVolumeMessage, Value());
    _changeVolumeBy(kVolumeStep);
    std::weak_ptr<VolumeControl> weakSelf = sharedFromThis<VolumeControl>();
    delayedMessages().performAfterDelay(this, std::string(kIncreaseVolumeMessage), Value(), delay, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->increaseVolume();
        }
    });
    _debounce = false;
}

void VolumeControl::decreaseVolume() {
    const double delay = _calcButtonRepeatDelay();
    delayedMessages().cancelPreviousPerformRequests(this, kDecreaseVolumeMessage, Value());
    // On a tablet a held button empties the volume from its third step on.
    const bool dropToZero = SWPlatform::sharedInstance()->deviceClass() == kTabletDeviceClass &&
                            _numberOfVolumeDecreasesSinceDownButtonDown > 1;
    _changeVolumeBy(-(dropToZero ? volume() : kVolumeStep));
    std::weak_ptr<VolumeControl> weakSelf = sharedFromThis<VolumeControl>();
    delayedMessages().performAfterDelay(this, std::string(kDecreaseVolumeMessage), Value(), delay, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->decreaseVolume();
        }
    });
    _debounce = false;
    ++_numberOfVolumeDecreasesSinceDownButtonDown;
}

float VolumeControl::volume() const {
    return KSMediaController::sharedInstance()->volumeIncludingPendingChange();
}

void VolumeControl::_changeVolumeBy(float delta) {
    // On the lock screen the buttons change a volume only while something plays.
    const auto lockScreenManager = KSLockScreenManager::sharedInstanceIfExists();
    const auto media = KSMediaController::sharedInstance();
    if (!(lockScreenManager && !lockScreenManager->isUILocked()) && !media->isPlaying()) {
        return;
    }
    float changed = std::clamp(volume() + delta, 0.0F, 1.0F);
    // A decrease never leaves less than one step behind.
    if (delta < 0 && changed > 0 && changed < kVolumeStep) {
        changed = 0;
    }
    media->setVolume(changed);
}

#include "backlight/VolumeControl.h"

#include "applications/KSApplication.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSHUDController.h"
#include "backlight/KSVolumeHUDView.h"
#include "base/KSLog.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "statusbar/KSMediaController.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "audio/AudioSystemController.h"
#include "kestrineservices/KSLoggingSubsystem.h"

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
constexpr const char* kAllCategoriesHidden = "AllCategoriesHidden";
// The category of the media controller's volume, which the buttons change.
constexpr const char* kMediaCategory = "Audio/Video";
constexpr const char* kExplicitVolumeChange = "ExplicitVolumeChange";
constexpr const char* kFullMuteChange = "FullMuteChange";
constexpr const char* kCannotExceedEUVolumeLimit = "CannotExceedEUVolumeLimit";

const std::string& categoryOrAll(const std::string& category) {
    static const std::string all = kAllCategoriesHidden;
    return category.empty() ? all : category;
}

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
    _changeVolumeBy(volumeStepUp());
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
    _changeVolumeBy(-(dropToZero ? volume() : volumeStepDown()));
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

float VolumeControl::getMediaVolume() const { return KSMediaController::sharedInstance()->volume(); }

void VolumeControl::setMediaVolume(float volume) { KSMediaController::sharedInstance()->setVolume(volume); }

void VolumeControl::_changeVolumeBy(float delta) {
    // On the lock screen the buttons change a volume only while something plays.
    const auto lockScreenManager = KSLockScreenManager::sharedInstanceIfExists();
    const auto media = KSMediaController::sharedInstance();
    if (!(lockScreenManager && !lockScreenManager->isUILocked()) && !media->isPlaying()) {
        return;
    }
    float changed = std::clamp(volume() + delta, 0.0F, 1.0F);
    // A decrease never leaves less than one step behind.
    if (delta < 0 && changed > 0 && changed < volumeStepUp()) {
        changed = 0;
    }
    media->setVolume(changed);
    _effectiveVolumeChanged(kMediaCategory, changed, kExplicitVolumeChange);
}

void VolumeControl::toggleMute() {
    const auto audio = AudioSystemController::sharedInstance();
    audio->setFullMuted(!audio->isFullMuted());
    _effectiveVolumeChanged(kMediaCategory, volume(), kFullMuteChange);
}

void VolumeControl::_effectiveVolumeChanged(const std::string& category, float volume, const std::string& reason) {
    KSLogCommon().info("_effectiveVolumeChanged for AudioSystemController reason:%{public}@", reason);
    if (reason != kExplicitVolumeChange && reason != kFullMuteChange && reason != kCannotExceedEUVolumeLimit) {
        return;
    }
    _lastEventCategory = category;
    const bool blocked = reason == kCannotExceedEUVolumeLimit;
    _mode = _volumeModeForCategory(category);
    // A volume above 0 always fills at least one block.
    const float shown = volume > 0 && volume < volumeStepUp() ? volumeStepUp() : volume;
    _hudHandledLastVolumeChange = blocked || _HUDIsDisplayableForCategory(category);
    if (_hudHandledLastVolumeChange) {
        _presentVolumeHUDWithModeVolume(_mode, shown);
    }
}

bool VolumeControl::_HUDIsDisplayableForCategory(const std::string& category) const {
    const auto lockScreenManager = KSLockScreenManager::sharedInstanceIfExists();
    const bool locked = lockScreenManager && lockScreenManager->isUILocked();
    const auto lockScreen = lockScreenManager ? lockScreenManager->lockScreenViewController() : nullptr;
    if (!locked || (lockScreen && lockScreen->isInScreenOffMode())) {
        for (const auto& application : KSWorkspaceForegroundApplications()) {
            if (!application->showSystemVolumeHUDForCategory(category)) {
                return false;
            }
        }
    }
    return !_isCategoryAlwaysHidden(category);
}

std::int32_t VolumeControl::_volumeModeForCategory(const std::string& category) {
    if (category == "Voicemail" || category == "VoicemailGreeting") {
        return KSVolumeHUDView::kModeVoicemail;
    }
    if (category == "PhoneCall") {
        const std::string& route = AudioSystemController::sharedInstance()->activeAudioRoute();
        return route == "HeadsetBT" || route == "HeadphonesBT" ? KSVolumeHUDView::kModeBluetoothPhoneCall
                                                                : KSVolumeHUDView::kModePhoneCall;
    }
    if (category == "Ringtone" || category == "RingtonePreview") {
        return KSVolumeHUDView::kModeRinger;
    }
    return KSVolumeHUDView::kModeMedia;
}

bool VolumeControl::headphonesPresent() const {
    const std::string& route = AudioSystemController::sharedInstance()->activeAudioRoute();
    return route == "Headphone" || route == "Headset";
}

void VolumeControl::_presentVolumeHUDWithModeVolume(std::int32_t mode, float volume) {
    const auto controller = KSHUDController::sharedHUDController();
    auto view = std::dynamic_pointer_cast<KSVolumeHUDView>(controller->visibleHUDView());
    if (!view) {
        view = std::make_shared<KSVolumeHUDView>();
    }
    view->setMode(mode);
    view->setProgress(volume);
    view->setEUVolumeLimit(_euVolumeLimit);
    view->setShowsProgress(true);
    view->setHeadphonesPresent(headphonesPresent());
    // The category each HUD showed for, as the services requests ask.
    _lastDisplayedCategory = _lastEventCategory;
    controller->presentHUDViewAutoDismissWithDelay(view, mode == KSVolumeHUDView::kModeBluetoothPhoneCall ? 3.0 : 1.5);
}

float VolumeControl::volumeStepUp() const {
    return KSVolumeHUDView::volumeStepUpForCurrentVolumeEuVolumeLimit(volume(), _euVolumeLimit);
}

float VolumeControl::volumeStepDown() const {
    return KSVolumeHUDView::volumeStepDownForCurrentVolumeEuVolumeLimit(volume(), _euVolumeLimit);
}

void VolumeControl::addAlwaysHiddenCategory(const std::string& category) {
    _alwaysHiddenCategories.insert(categoryOrAll(category));
}

void VolumeControl::removeAlwaysHiddenCategory(const std::string& category) {
    _alwaysHiddenCategories.erase(categoryOrAll(category));
}

bool VolumeControl::_isCategoryAlwaysHidden(const std::string& category) const {
    return _alwaysHiddenCategories.contains(category) || _alwaysHiddenCategories.contains(kAllCategoriesHidden);
}

void VolumeControl::hideVolumeHUDIfVisible() {
    const auto controller = KSHUDController::sharedHUDControllerIfExists();
    if (controller && std::dynamic_pointer_cast<KSVolumeHUDView>(controller->visibleHUDView())) {
        controller->hideHUDView();
    }
}

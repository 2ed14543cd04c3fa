/*
 * Turns switch changes and brightness keys into HUDs. The ringer and rotation controllers may
 * first light a locked screen, then fill in a view and present it; a view of the right kind
 * already on screen is reused, so each activation must set whatever may differ from last time.
 * Brightness keys also drive a repeat loop: a press steps the level and schedules the next step by
 * delayed message, and a release or a cancel removes that message.
 */
#include "backlight/KSSwitchHUDs.h"

#include "backlight/KSHUDController.h"
#include "backlight/KSHUDSymbols.h"
#include "backlight/KSSoundController.h"
#include "backlight/KSSoundPreferences.h"
#include "backlight/VolumeControl.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "lock/KSLockScreenManager.h"
#include "workspace/KSUILockOptions.h"

#include "kestrineui/KSUISound.h"

#include "audio/AudioSystemController.h"

#include "dispatch/DelayedMessages.h"
#include "dispatch/RunLoop.h"
#include "foundation/SingletonRegistry.h"
#include "rearward/RWSDisplayBrightness.h"
#include "rearward/RWSDisplayBrightnessTransaction.h"
#include "rearward/RWSHIDEvent.h"
#include "rearward/RWSHIDUsage.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::uint32_t kVendorKeyboardPage = 0xFF01;
constexpr std::string_view kIncreaseMessage = "increaseBrightnessAndRepeat";
constexpr std::string_view kDecreaseMessage = "decreaseBrightnessAndRepeat";

// With no lock screen manager the UI counts as unlocked, so the screen is not lit.
bool isUILocked() {
    const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
    return manager && manager->isUILocked();
}

void lightTheScreen() {
    KSShellServices::current().lock().lockScreenManager()->unlockUIFromSourceWithOptions(
        KSUnlockSource::SideSwitch, {.turnOnScreenFirst = true});
}

// The HUD on screen when it is of this kind, else a new one.
template <typename View>
std::shared_ptr<View> visibleOrNewHUDView() {
    // A visible HUD of another kind fails the cast and gives null, so a fresh view is made.
    if (auto visible =
            std::dynamic_pointer_cast<View>(KSShellServices::current().backlight().hudController()->visibleHUDView())) {
        return visible;
    }
    return std::make_shared<View>();
}

void present(const std::shared_ptr<KSHUDView>& view) {
    KSShellServices::current().backlight().hudController()->presentHUDViewAutoDismissWithDelay(view,
                                                                                   kKSSwitchHUDDismissDelay);
}

} // namespace

// --- Ringer

KSRingerHUDView::KSRingerHUDView() : KSHUDView(0) {
    // setSilent ignores an unchanged value, so without this call a new view could be presented
    // with no title or image.
    _updateSilentImage();
}

void KSRingerHUDView::setSilent(bool silent) {
    if (silent != _silent) {
        _silent = silent;
        _updateSilentImage();
    }
}

void KSRingerHUDView::_updateSilentImage() {
    const auto volume = KSShellServices::current().backlight().volumeControl();
    // Without a volume control the ringer title is used.
    setTitle(KSIconLocalizedString(volume && volume->headphonesPresent() ? "HEADPHONES_VOLUME" : "RINGER_VOLUME"));
    setImage(KSHUDSymbolImageNamed(_silent ? "ringer-silence" : "ringer"));
    setSubtitle(_silent ? KSIconLocalizedString("SILENT_VOLUME") : std::string());
}

// A switchState of 0 means silent and 1 means ringing with a volume bar. Any other value plays the
// ringer-on feedback and shows the ringer image, but no bar.
void KSRingerHUDController::activate(std::int32_t switchState) {
    const bool tablet = KSDeviceIsTablet();
    // Either preference is enough, whichever way the switch moved. With vibrateWhenSilent off and
    // vibrateWhenRinging on, a locked phone stays dark even when switched to silent.
    const bool vibrates = KSSoundPreferences::vibrateWhenSilent() || KSSoundPreferences::vibrateWhenRinging();
    // A phone that does not vibrate for the switch shows it instead.
    if (isUILocked() && (tablet || !vibrates)) {
        lightTheScreen();
    }
    if (!tablet) {
        KSShellServices::current().backlight().soundController()->playSoundWithDefaultEnvironment(
            KSUISound::soundWithFeedbackEventType(switchState != 0 ? kFeedbackRingerOn : kFeedbackSilent));
    }
    const auto view = visibleOrNewHUDView<KSRingerHUDView>();
    // Set on every activation, because a reused view still carries the previous switch position.
    view->setSilent(switchState == 0);
    // Ringing: the ringtone's volume shows as the progress.
    view->setShowsProgress(switchState == 1);
    if (switchState == 1) {
        view->setProgress(AudioSystemController::sharedInstance()->volumeForCategory(
            AudioSystemController::kRingtoneCategory));
    }
    present(view);
}

// --- Rotation lock

KSRotationLockHUDView::KSRotationLockHUDView() : KSHUDView(0) {
    // Draws the initial state, since setLocked does nothing when the value is unchanged.
    _updateLockedImage();
}

void KSRotationLockHUDView::setLocked(bool locked) {
    if (locked != _locked) {
        _locked = locked;
        _updateLockedImage();
    }
}

void KSRotationLockHUDView::_updateLockedImage() {
    setImage(KSHUDSymbolImageNamed(_locked ? "locked" : "unlocked"));
}

void KSRotationLockHUDController::activateWithLocked(bool locked) {
    // Unlike the ringer switch, this lights a locked screen on phones and tablets alike, whatever
    // the vibration preferences.
    if (isUILocked()) {
        lightTheScreen();
    }
    const auto view = visibleOrNewHUDView<KSRotationLockHUDView>();
    view->setLocked(locked);
    present(view);
}

// --- Brightness

KSBrightnessHUDView::KSBrightnessHUDView() : KSHUDView(0) {
    setImage(KSHUDSymbolImageNamed("brightness"));
    setShowsProgress(true);
}

std::shared_ptr<KSBrightnessController> KSBrightnessController::create() {
    return std::make_shared<KSBrightnessController>();
}

std::shared_ptr<KSBrightnessController> KSBacklightServices::brightnessController() {
    return _made(_brightnessController, &KSBrightnessController::create);
}

// Accepts brightness usages from the consumer page and from the vendor keyboard page. Anything
// else returns before any state is touched, so unrelated keys cannot disturb a running repeat.
void KSBrightnessController::handleBrightnessEvent(const RWSHIDEvent& event) {
    const std::uint32_t usage = event.usage();
    const bool consumer = event.usagePage() == kRWSHIDPageConsumer;
    const bool vendor = event.usagePage() == kVendorKeyboardPage;
    bool up = false;
    if ((consumer && usage == kRWSHIDUsageConsumerBrightnessUp) || (vendor && usage == 0x20)) {
        up = true;
    } else if (!((consumer && usage == kRWSHIDUsageConsumerBrightnessDown) || (vendor && usage == 0x21))) {
        return;
    }
    // A reference to the member, so the assignments below create or drop the stored transaction.
    // Each direction has its own, held from key down to key up.
    auto& transaction = up ? _brightnessUpTransaction : _brightnessDownTransaction;
    // Must be set before _stepAndRepeat, which reads it to give the first repeat its own delay.
    _debounce = true;
    if (event.isDown()) {
        // Stops the opposite direction, so pressing down while up is held leaves only down
        // repeating.
        _cancelRepeat(!up);
        // A second down event without a release keeps the transaction already held.
        if (!transaction) {
            transaction = RWSDisplayBrightnessTransactionCreate();
        }
        _stepAndRepeat(up);
    } else {
        _cancelRepeat(up);
        transaction = nullptr;
    }
}

void KSBrightnessController::cancelBrightnessEvent() {
    _cancelRepeat(true);
    _cancelRepeat(false);
    _debounce = true;
}

void KSBrightnessController::_cancelRepeat(bool up) {
    // Target, name and empty Value are the same as those _stepAndRepeat schedules with. The
    // separate names let one direction be cancelled without the other.
    RunLoop::main().delayedMessages().cancelPreviousPerformRequests(this, up ? kIncreaseMessage : kDecreaseMessage,
                                                                    Value());
}

void KSBrightnessController::adjustBacklightLevel(bool up) {
    // Read anew for each step, so a level changed elsewhere between repeats is the new starting
    // point. At 1.0, a step up is clamped to 1.0 and the HUD is still presented.
    const float current = RWSDisplayBrightnessGetCurrent();
    _setBrightnessLevelShowHUD(up ? std::min(current + kStep, 1.0F) : std::max(current - kStep, 0.0F), true);
}

void KSBrightnessController::_stepAndRepeat(bool up) {
    // Drops a step already pending for this direction, so repeated down events do not build up
    // parallel loops.
    _cancelRepeat(up);
    adjustBacklightLevel(up);
    // Weak, so a pending step does not keep the controller alive. sharedFromThis needs an owning
    // shared_ptr, which create() provides.
    const std::weak_ptr<KSBrightnessController> weakSelf = sharedFromThis<KSBrightnessController>();
    RunLoop::main().delayedMessages().performAfterDelay(
        this, std::string(up ? kIncreaseMessage : kDecreaseMessage), Value(), _calcButtonRepeatDelay(),
        [weakSelf, up] {
            if (const auto self = weakSelf.lock()) {
                self->_stepAndRepeat(up);
            }
        });
    // Cleared only after the delay was chosen: the press schedules with kFirstRepeatDelay, and the
    // steps that follow use kRepeatDelay.
    _debounce = false;
}

double KSBrightnessController::_calcButtonRepeatDelay() const {
    return _debounce ? VolumeControl::kFirstRepeatDelay : VolumeControl::kRepeatDelay;
}

void KSBrightnessController::_setBrightnessLevelShowHUD(float level, bool showHUD) {
    RWSDisplayBrightnessSet(level, 1);
    const auto view = visibleOrNewHUDView<KSBrightnessHUDView>();
    // Updated even when showHUD is false, so a brightness HUD already on screen follows the level
    // without being presented again.
    view->setProgress(level);
    if (showHUD) {
        present(view);
    }
}

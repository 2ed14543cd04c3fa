/*
 * Carries volume button presses to the audio system and the resulting changes back to the volume
 * HUD. Presses go through the repeater, whose steps end in _changeVolumeBy(); the HUD is not shown
 * from there but when the audio system announces the change and _effectiveVolumeChanged() runs.
 * The volume is asked of the audio system each time, whereas the limit, its enforcement and the
 * device flag are cached and kept current by notifications. The limit feeds the step sizes, the
 * acknowledgement and the decision to light a locked screen.
 */
#include "backlight/VolumeControl.h"

#include "applications/KSApplication.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSHUDController.h"
#include "backlight/KSVolumeHUDView.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "statusbar/KSMediaController.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "audio/AudioSystemController.h"
#include "kestrineservices/KSLoggingSubsystem.h"

#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "rearward/RWSHIDEvent.h"

#include <algorithm>

namespace {

constexpr const char* kAllCategoriesHidden = "AllCategoriesHidden";
constexpr const char* kExplicitVolumeChange = AudioSystemController::kExplicitVolumeChange;
constexpr const char* kFullMuteChange = AudioSystemController::kFullMuteChange;
constexpr const char* kCannotExceedEUVolumeLimit = AudioSystemController::kCannotExceedEUVolumeLimit;
constexpr const char* kMediaPlaybackCategory = "MediaPlayback";
// The volume buttons, when they light the screen for the EU warning.

std::shared_ptr<AudioSystemController> audioSystem() { return AudioSystemController::sharedInstance(); }

// An empty category stands for all categories. The result may refer to the argument itself, so it
// must not be kept longer than the argument; the fallback is static for the same reason.
const std::string& categoryOrAll(const std::string& category) {
    static const std::string all = kAllCategoriesHidden;
    return category.empty() ? all : category;
}

bool isUILocked() {
    // Without a lock screen manager the UI counts as unlocked, and asking does not create one.
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    return lockScreenManager && lockScreenManager->isUILocked();
}

} // namespace

std::shared_ptr<VolumeControl> VolumeControl::create() {
    auto control = std::make_shared<VolumeControl>();
    // Registration needs an owning shared_ptr, so it cannot happen in the constructor. It comes
    // before the first reading of the limits, so that a change announced after that reading is not
    // missed.
    control->_registerForAudioSystemControllerNotifications();
    control->_initializeEUVolumeLimits();
    return control;
}

std::shared_ptr<VolumeControl> KSBacklightServices::volumeControl() {
    return _made(_volumeControl, &VolumeControl::create);
}

VolumeControl::~VolumeControl() { _unregisterForAudioSystemControllerNotifications(); }

void VolumeControl::_registerForAudioSystemControllerNotifications() {
    const std::weak_ptr<VolumeControl> weakSelf = sharedFromThis<VolumeControl>();
    const auto center = NotificationCenter::defaultCenter();
    const auto observe = [&](std::string_view name, std::function<void(VolumeControl&, const Notification&)> handler) {
        // The handler holds the control weakly, so a registration does not keep it alive, and
        // locks it for the length of the call.
        center->addObserver(weakSelf, std::string(name), nullptr, [weakSelf, handler](const Notification& notification) {
            if (const auto self = weakSelf.lock()) {
                handler(*self, notification);
            }
        });
    };
    observe(AudioSystemControllerVolumeDidChangeNotification, [](VolumeControl& self, const Notification& notification) {
        const Value& info = notification.userInfo();
        self._effectiveVolumeChanged(info[kAudioSystemControllerAudioCategoryKey].stringValue(),
                                     static_cast<float>(info[kAudioSystemControllerVolumeKey].doubleValue()),
                                     info[kAudioSystemControllerChangeReasonKey].stringValue());
    });
    observe(AudioSystemControllerEUVolumeLimitDidChangeNotification,
            [](VolumeControl& self, const Notification& notification) { self._EUVolumeLimitChanged(notification); });
    observe(AudioSystemControllerEUVolumeEnforcementDidChangeNotification,
            [](VolumeControl& self, const Notification& notification) {
                self._EUVolumeEnforcementChanged(notification);
            });
    observe(AudioSystemControllerServerConnectionDiedNotification,
            [](VolumeControl& self, const Notification&) { self._serverConnectionDied(); });
}

void VolumeControl::_unregisterForAudioSystemControllerNotifications() {
    // Runs from the destructor too, where a weak reference can no longer be locked, so the
    // observer is named by its plain pointer.
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void VolumeControl::_serverConnectionDied() {
    // Removing the old observers first keeps a notification from being handled twice after
    // registering again. The limits are read again because the cached values came from the
    // connection that died.
    _unregisterForAudioSystemControllerNotifications();
    _registerForAudioSystemControllerNotifications();
    _initializeEUVolumeLimits();
}

void VolumeControl::_initializeEUVolumeLimits() {
    const auto audio = audioSystem();
    // A missing limit becomes 1.0, the value the step functions take as "no limit".
    _euVolumeLimit = audio->EUVolumeLimit().value_or(1.0F);
    _euVolumeLimitEnforced = audio->isEUVolumeLimitEnforced();
    _euDevice = audio->isEUDevice();
}

void VolumeControl::_EUVolumeLimitChanged(const Notification& notification) {
    const Value& limit = notification.userInfo()[kAudioSystemControllerEUVolumeLimitKey];
    KSLogCommon().info("Got a new EUVolumeLimit: %@", limit.isNull() ? std::string("(null)") : limit.description());
    // A null limit lifts the restriction by going back to 1.0, the same value used at start.
    _euVolumeLimit = limit.isNull() ? 1.0F : static_cast<float>(limit.doubleValue(1.0));
}

void VolumeControl::_EUVolumeEnforcementChanged(const Notification& notification) {
    _euVolumeLimitEnforced = notification.userInfo()[kAudioSystemControllerEUVolumeLimitEnforcedKey].boolValue(false);
    KSLogCommon().info("EU Volume Enforcement is now %@", _euVolumeLimitEnforced ? "enforced" : "un-enforced");
}

void VolumeControl::sendEUVolumeLimitAcknowledgementIfNecessary() {
    // A press made while the volume HUD is on screen or still fading out counts as the user's
    // acknowledgement.
    if (_isVolumeHUDVisibleOrFading() || (_lastVolumeChangedWasBlocked && !_hudHandledLastVolumeChange)) {
        _userAcknowledgedEUEnforcement();
    }
}

void VolumeControl::_userAcknowledgedEUEnforcement() {
    // Acknowledges only if the next step up would pass an enforced limit. With a limit of 0.85 and
    // a block step of 0.0625, 0.75 leads to 0.8125 and nothing is sent; 0.8125 leads to 0.875 and
    // the audio system is told to let the user through.
    if (!_euVolumeLimitEnforced || _euVolumeLimit == 1.0F || volume() + volumeStepUp() <= _euVolumeLimit) {
        return;
    }
    KSLogCommon().info("Acknowledging I'm about to pass the EU Volume Limit");
    audioSystem()->allowUserToExceedEUVolumeLimit();
}

bool VolumeControl::_turnOnScreenIfNecessaryForEULimit(bool buttonDown) {
    // The argument lets a caller that already knows of a volume change skip the repeater's button
    // state; with false, one of the two buttons must be down.
    if (!_euDevice || _euVolumeLimit == 1.0F || !(buttonDown || _repeater.isVolumeDownButtonDown() || _repeater.isVolumeUpButtonDown())) {
        return false;
    }
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto lockScreen = lockScreenManager ? lockScreenManager->lockScreenViewController() : nullptr;
    // Goes on only if the UI is locked and the lock screen is in its screen-off mode; otherwise
    // there is no screen to light.
    if (!lockScreenManager || !lockScreenManager->isUILocked() || !lockScreen || !lockScreen->isInScreenOffMode()) {
        return false;
    }
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    // An enabled and latched case keeps the screen off, as does a volume whose next step stays
    // within the limit.
    if ((host && host->caseIsEnabledAndLatched()) ||
        !KSVolumeHUDView::wouldShowAtLeastAYellowBlockForVolumeEuVolumeLimit(volume(), _euVolumeLimit)) {
        return false;
    }
    lockScreenManager->unlockUIFromSourceWithOptions(KSUnlockSource::VolumeButtons,
                                                     {.turnOnScreenFirst = true});
    return true;
}

bool VolumeControl::_isMusicPlayingSomewhere() const {
    // The media controller's word counts too: it also hears of playback the
    // now-playing service has not reported yet.
    const auto media = KSShellServices::current().statusBar().mediaControllerIfExists();
    return audioSystem()->isAudioPlayingSomewhere() || (media && media->isPlaying());
}

void VolumeControl::handleVolumeEvent(const std::shared_ptr<const RWSHIDEvent>& event) {
    if (!event) {
        return;
    }
    // Taken before the press is handled, because lighting the screen below goes through an unlock
    // request and could change the answer.
    const bool lockedAtPress = isUILocked();
    _repeater.handleVolumeEvent(*event);
    _turnOnScreenIfNecessaryForEULimit(false);
    if (lockedAtPress) {
        const auto lockScreen = KSShellServices::current().lock().lockScreenManager()->lockScreenViewController();
        // A press on a lit lock screen restarts its idle timer; in screen-off mode the timer is
        // left alone.
        if (!lockScreen || !lockScreen->isInScreenOffMode()) {
            KSShellServices::current().backlight().backlightController()->resetLockScreenIdleTimer();
        }
    }
}

KSVolumeButtonRepeater::Steps VolumeControl::_buttonSteps() {
    // The repeater is the control's own, so it never outlives it.
    return {[this] { _changeVolumeBy(volumeStepUp()); },
            [this](bool wholeVolume) { _changeVolumeBy(-(wholeVolume ? volume() : volumeStepDown())); },
            [this] { sendEUVolumeLimitAcknowledgementIfNecessary(); }};
}

void VolumeControl::increaseVolume() { _repeater.increaseVolume(); }

void VolumeControl::decreaseVolume() { _repeater.decreaseVolume(); }

void VolumeControl::cancelVolumeEvent() { _repeater.cancelVolumeEvent(); }

float VolumeControl::volume() const {
    // This is the volume of whichever category is active at the moment, so two calls may speak of
    // different categories.
    const auto audio = audioSystem();
    return audio->volumeForCategory(audio->activeVolumeCategory());
}

float VolumeControl::getMediaVolume() const {
    return audioSystem()->volumeForCategory(AudioSystemController::volumeCategoryForAudioCategory(kMediaPlaybackCategory));
}

void VolumeControl::setMediaVolume(float volume) {
    const float current = getMediaVolume();
    // Acknowledges only when the change starts at or below the limit and reaches it: with 0.85,
    // going from 0.5 to 0.9 does, going from 0.9 to 0.95 does not. The permission is given before
    // the volume is set, so that it is in place for the change.
    if (_euVolumeLimitEnforced && _euVolumeLimit != 1.0F && current <= _euVolumeLimit && volume >= _euVolumeLimit) {
        KSLogCommon().info("Acknowledging I'm about to pass the EU Volume Limit");
        audioSystem()->allowUserToExceedEUVolumeLimit();
    }
    audioSystem()->setVolumeForCategory(
        volume, AudioSystemController::volumeCategoryForAudioCategory(kMediaPlaybackCategory));
}

void VolumeControl::_changeVolumeBy(float delta) {
    // On the lock screen the buttons change a volume only while something plays.
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    // A missing lock screen manager counts as locked here, unlike in isUILocked(), so something
    // must then be playing for the buttons to work.
    if (!(lockScreenManager && !lockScreenManager->isUILocked()) && !_isMusicPlayingSomewhere()) {
        return;
    }
    const auto audio = audioSystem();
    const std::string active = audio->activeVolumeCategory();
    // On a route without volume control only the ringtone volume can change, unless the audio
    // system is fully muted, in which case the press still goes through.
    if (active != AudioSystemController::kRingtoneCategory && !audio->currentRouteHasVolumeControl() &&
        !audio->isFullMuted()) {
        return;
    }
    std::string category;
    float changed = 0;
    // The call fills in the category it changed and the volume it arrived at; the remainder check
    // below relies on that volume.
    const bool succeeded =
        audio->changeActiveCategoryVolumeBy(delta, AudioSystemController::kRingtoneCategory, category, changed);
    // A decrease never leaves less than one step behind.
    if (delta < 0 && succeeded && changed > 0 && changed < volumeStepUp()) {
        audio->changeActiveCategoryVolumeBy(-changed, AudioSystemController::kRingtoneCategory, category, changed);
    }
}

void VolumeControl::toggleMute() {
    const auto audio = audioSystem();
    audio->setFullMuted(!audio->isFullMuted());
}

void VolumeControl::_effectiveVolumeChanged(const std::string& category, float volume, const std::string& reason) {
    KSLogCommon().info("_effectiveVolumeChanged for AudioSystemController reason:%{public}@", reason);
    // Changes made for other reasons leave the HUD and the remembered state untouched.
    if (reason != kExplicitVolumeChange && reason != kFullMuteChange && reason != kCannotExceedEUVolumeLimit) {
        return;
    }
    // Stored before the HUD is presented, since _presentVolumeHUDWithModeVolume() copies this
    // category as the last displayed one.
    _lastEventCategory = category;
    _lastVolumeChangedWasBlocked = reason == kCannotExceedEUVolumeLimit;
    _mode = _volumeModeForCategory(category);
    // A volume above 0 always fills at least one block.
    const float shown = volume > 0 && volume < volumeStepUp() ? volumeStepUp() : volume;
    // Called before the HUD decision because lighting the screen is by itself a reason to show the
    // HUD, even for a category that would stay hidden. A change blocked by the limit shows it as
    // well.
    const bool screenTurnedOn = _turnOnScreenIfNecessaryForEULimit(true);
    _hudHandledLastVolumeChange =
        screenTurnedOn || _HUDIsDisplayableForCategory(category) || _lastVolumeChangedWasBlocked;
    if (_hudHandledLastVolumeChange) {
        _presentVolumeHUDWithModeVolume(_mode, shown);
    }
}

bool VolumeControl::_HUDIsDisplayableForCategory(const std::string& category) const {
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const bool locked = lockScreenManager && lockScreenManager->isUILocked();
    const auto lockScreen = lockScreenManager ? lockScreenManager->lockScreenViewController() : nullptr;
    // The foreground applications are asked only when the UI is unlocked or the lock screen is in
    // screen-off mode. A single refusal hides the HUD; the list of hidden categories applies in
    // every case.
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
        // A phone call has its own mode only on the two Bluetooth routes; on any other route it is
        // an ordinary call. Categories not named in this method fall back to media.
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
    // Matches the two wired route names exactly, so a Bluetooth route such as "HeadphonesBT" does
    // not count.
    return route == "Headphone" || route == "Headset";
}

std::shared_ptr<KSVolumeHUDView> VolumeControl::_volumeHUDViewWithModeVolume(std::int32_t mode, float volume) const {
    const auto controller = KSShellServices::current().backlight().hudController();
    // A volume HUD already visible is updated in place. The cast gives null when no HUD or one of
    // another kind is visible, and a new view is made.
    auto view = std::dynamic_pointer_cast<KSVolumeHUDView>(controller->visibleHUDView());
    if (!view) {
        view = std::make_shared<KSVolumeHUDView>();
    }
    view->setMode(mode);
    view->setProgress(volume);
    // The limit may follow the progress because its setter rebuilds the title and symbol again.
    view->setEUVolumeLimit(_euVolumeLimit);
    view->setShowsProgress(audioSystem()->currentRouteHasVolumeControl());
    view->setHeadphonesPresent(headphonesPresent());
    return view;
}

std::shared_ptr<KSVolumeHUDView> VolumeControl::volumeHUDForCurrentCategory() const {
    const auto audio = audioSystem();
    const std::string category = audio->activeVolumeCategory();
    // Passes the volume as it is, without raising small values to one block as
    // _effectiveVolumeChanged() does.
    return _volumeHUDViewWithModeVolume(_volumeModeForCategory(category), audio->volumeForCategory(category));
}

void VolumeControl::_presentVolumeHUDWithModeVolume(std::int32_t mode, float volume) {
    // The category each HUD showed for, as the services requests ask.
    _lastDisplayedCategory = _lastEventCategory;
    // A Bluetooth call keeps the HUD up twice as long, with a delay of 3.0 against 1.5.
    KSShellServices::current().backlight().hudController()->presentHUDViewAutoDismissWithDelay(
        _volumeHUDViewWithModeVolume(mode, volume),
        mode == KSVolumeHUDView::kModeBluetoothPhoneCall ? 3.0 : 1.5);
}

bool VolumeControl::_isVolumeHUDVisible() const {
    const auto controller = KSShellServices::current().backlight().hudControllerIfExists();
    // Asking does not create a HUD controller, and a HUD of another kind gives false.
    return controller && std::dynamic_pointer_cast<KSVolumeHUDView>(controller->visibleHUDView());
}

bool VolumeControl::_isVolumeHUDVisibleOrFading() const {
    const auto controller = KSShellServices::current().backlight().hudControllerIfExists();
    return controller && std::dynamic_pointer_cast<KSVolumeHUDView>(controller->visibleOrFadingHUDView());
}

float VolumeControl::volumeStepUp() const {
    // Both the volume and the limit are current at the call, so the result must not be kept across
    // a volume change.
    return KSVolumeHUDView::volumeStepUpForCurrentVolumeEuVolumeLimit(volume(), _euVolumeLimit);
}

float VolumeControl::volumeStepDown() const {
    return KSVolumeHUDView::volumeStepDownForCurrentVolumeEuVolumeLimit(volume(), _euVolumeLimit);
}

void VolumeControl::addAlwaysHiddenCategory(const std::string& category) {
    _alwaysHiddenCategories.insert(categoryOrAll(category));
}

void VolumeControl::removeAlwaysHiddenCategory(const std::string& category) {
    // Removing with an empty category drops only the catch-all entry; categories added by name
    // stay hidden.
    _alwaysHiddenCategories.erase(categoryOrAll(category));
}

bool VolumeControl::_isCategoryAlwaysHidden(const std::string& category) const {
    // A category is hidden by its own entry or by the catch-all, so removing one of the two may
    // not be enough to show it.
    return _alwaysHiddenCategories.contains(category) || _alwaysHiddenCategories.contains(kAllCategoriesHidden);
}

void VolumeControl::hideVolumeHUDIfVisible() {
    // Only a volume HUD is hidden; one of another kind stays on screen.
    if (_isVolumeHUDVisible()) {
        KSShellServices::current().backlight().hudController()->hideHUDView();
    }
}

#pragma once

#include "base/KSVolumeButtonRepeater.h"
#include "base/KSVolumeEventHandling.h"

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class KSVolumeHUDView;
class Notification;
class RWSHIDEvent;

// The volume buttons as volume steps of the audio system's active category,
// repeated while a button is held: one step at once, the next after
// kFirstRepeatDelay, then one every kRepeatDelay until the button is let go
// or the other button is pressed. The audio system owns every volume and
// reports each change back; the report shows the volume HUD. With an EU
// volume limit the audio system refuses to raise the media volume past it
// until the user presses volume-up again while the warning shows. A
// registry singleton; main thread.
class VolumeControl final : public Object, public KSVolumeEventHandling {
public:
    static constexpr double kFirstRepeatDelay = KSVolumeButtonRepeater::kFirstRepeatDelay;
    static constexpr double kRepeatDelay = KSVolumeButtonRepeater::kRepeatDelay;

    static std::shared_ptr<VolumeControl> create();

    // A volume-up or volume-down key's press or release.
    void handleVolumeEvent(const std::shared_ptr<const RWSHIDEvent>& event) override;
    // One step, repeated until cancelled.
    void increaseVolume();
    void decreaseVolume();
    // Cancels the repeats of both buttons.
    void cancelVolumeEvent() override;
    // The active category's volume.
    float volume() const;
    // The media-playback volume, 0 to 1, and setting it for another process:
    // held to 0...1, and a value that is not a number changes nothing.
    float getMediaVolume() const;
    void setMediaVolume(float volume);
    // The step up or down from the current volume, by the volume HUD's rules.
    float volumeStepUp() const;
    float volumeStepDown() const;
    // The mute key: silences every sound of the device, or lets them sound again.
    void toggleMute();

    // Categories for which the volume HUD never shows; an empty name stands
    // for every category.
    void addAlwaysHiddenCategory(const std::string& category);
    void removeAlwaysHiddenCategory(const std::string& category);
    void clearAlwaysHiddenCategories() { _alwaysHiddenCategories.clear(); }
    // The route sound plays through is a wired headset or headphones.
    bool headphonesPresent() const;
    // Fades the volume HUD out when it shows.
    void hideVolumeHUDIfVisible();
    // The volume HUD of the active category at its volume, as it would show now.
    std::shared_ptr<KSVolumeHUDView> volumeHUDForCurrentCategory() const;
    // A volume-up press while the limit's warning shows is the user's
    // acknowledgement: the audio system lets the volume pass the limit.
    void sendEUVolumeLimitAcknowledgementIfNecessary();
    float euVolumeLimit() const { return _euVolumeLimit; }
    // The audio category of the volume HUD shown last (empty before any).
    const std::string& lastDisplayedCategory() const { return _lastDisplayedCategory; }

    // Made through sharedVolumeControl, which starts it.
    VolumeControl() = default;
    ~VolumeControl() override;

private:
    KSVolumeButtonRepeater::Steps _buttonSteps();
    void _registerForAudioSystemControllerNotifications();
    void _unregisterForAudioSystemControllerNotifications();
    void _initializeEUVolumeLimits();
    void _serverConnectionDied();
    void _EUVolumeLimitChanged(const Notification& notification);
    void _EUVolumeEnforcementChanged(const Notification& notification);
    void _userAcknowledgedEUEnforcement();
    // Lights a dark locked EU device for the high-volume warning; whether it did.
    bool _turnOnScreenIfNecessaryForEULimit(bool buttonDown);
    bool _isMusicPlayingSomewhere() const;
    bool _isVolumeHUDVisible() const;
    bool _isVolumeHUDVisibleOrFading() const;
    std::shared_ptr<KSVolumeHUDView> _volumeHUDViewWithModeVolume(std::int32_t mode, float volume) const;
    void _changeVolumeBy(float delta);
    bool _HUDIsDisplayableForCategory(const std::string& category) const;
    static std::int32_t _volumeModeForCategory(const std::string& category);
    void _presentVolumeHUDWithModeVolume(std::int32_t mode, float volume);

    KSVolumeButtonRepeater _repeater{"VolumeControl", _buttonSteps()};
    std::int32_t _mode = 0;
    std::set<std::string> _alwaysHiddenCategories;
    std::string _lastEventCategory;
    bool _hudHandledLastVolumeChange = false;
    std::string _lastDisplayedCategory;
    bool _euDevice = false;
    // 1.0: no volume limit.
    float _euVolumeLimit = 1.0F;
    bool _euVolumeLimitEnforced = false;
    bool _lastVolumeChangedWasBlocked = false;

    friend class VolumeControlTestApi;

    bool _isCategoryAlwaysHidden(const std::string& category) const;
    // The audio system's report of a volume change: the HUD shows it when
    // the category may show one.
    void _effectiveVolumeChanged(const std::string& category, float volume, const std::string& reason);
};

#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class RWSHIDEvent;

// The volume buttons as volume steps, repeated while a button is held: one
// step at once, the next after kFirstRepeatDelay, then one every
// kRepeatDelay until the button is let go or the other button is pressed.
// The platform's audio system has no volumes yet: the steps change the media
// controller's volume, and each change is reported back at once, for the
// media category. A registry singleton; main thread.
class VolumeControl final : public Object {
public:
    static constexpr double kFirstRepeatDelay = 0.6;
    static constexpr double kRepeatDelay = 0.1;

    static std::shared_ptr<VolumeControl> sharedVolumeControl();

    // A volume-up or volume-down key's press or release.
    void handleVolumeEvent(const std::shared_ptr<const RWSHIDEvent>& event);
    // One step, repeated until cancelled.
    void increaseVolume();
    void decreaseVolume();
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
    bool _isCategoryAlwaysHidden(const std::string& category) const;
    // The route sound plays through is a wired headset or headphones.
    bool headphonesPresent() const;
    // Fades the volume HUD out when it shows.
    void hideVolumeHUDIfVisible();
    // The audio category of the volume HUD shown last (empty before any).
    const std::string& lastDisplayedCategory() const { return _lastDisplayedCategory; }

    // The audio system's report of a volume change: the HUD shows it when
    // the category may show one.
    void _effectiveVolumeChanged(const std::string& category, float volume, const std::string& reason);

private:
    void _changeVolumeBy(float delta);
    bool _HUDIsDisplayableForCategory(const std::string& category) const;
    static std::int32_t _volumeModeForCategory(const std::string& category);
    void _presentVolumeHUDWithModeVolume(std::int32_t mode, float volume);
    double _calcButtonRepeatDelay() const { return _debounce ? kFirstRepeatDelay : kRepeatDelay; }

    bool _debounce = false;
    int _numberOfVolumeDecreasesSinceDownButtonDown = 0;
    bool _volumeDownButtonIsDown = false;
    bool _volumeUpButtonIsDown = false;
    std::int32_t _mode = 0;
    std::set<std::string> _alwaysHiddenCategories;
    std::string _lastEventCategory;
    bool _hudHandledLastVolumeChange = false;
    std::string _lastDisplayedCategory;
    // 1.0: no volume limit.
    float _euVolumeLimit = 1.0F;
};

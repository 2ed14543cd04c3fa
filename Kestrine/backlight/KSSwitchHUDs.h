#pragma once

#include "backlight/KSHUDView.h"

#include "foundation/Object.h"

#include <cstdint>
#include <memory>

class RWSHIDEvent;
class RWSDisplayBrightnessTransaction;

// How long the ringer, rotation-lock and brightness HUDs stay up.
inline constexpr double kKSSwitchHUDDismissDelay = 1.5;

// The ringer switch's HUD: the ringer symbol, or the silenced one with a
// "silent" subtitle.
class KSRingerHUDView final : public KSHUDView {
public:
    KSRingerHUDView();

    bool isSilent() const { return _silent; }
    void setSilent(bool silent);

private:
    void _updateSilentImage();

    bool _silent = false;
};

// Shows the ringer HUD after the side switch moved: lights a locked screen
// when the device would not vibrate for it (always on a tablet) and plays
// the switch's feedback sound on a phone.
class KSRingerHUDController final : public Object {
public:
    static constexpr std::int64_t kFeedbackRingerOn = 1005;
    static constexpr std::int64_t kFeedbackSilent = 1004;

    // `switchState`: 1 the ringer on, 0 silent.
    static void activate(std::int32_t switchState);
};

// The rotation-lock switch's HUD: a locked or an open padlock.
class KSRotationLockHUDView final : public KSHUDView {
public:
    KSRotationLockHUDView();

    bool isLocked() const { return _locked; }
    void setLocked(bool locked);

private:
    void _updateLockedImage();

    bool _locked = false;
};

class KSRotationLockHUDController final : public Object {
public:
    static void activateWithLocked(bool locked);
};

// The display brightness as a row of blocks, without a title.
class KSBrightnessHUDView final : public KSHUDView {
public:
    KSBrightnessHUDView();
    bool displaysLabel() const override { return false; }
};

// A hardware keyboard's brightness keys: one step at once, again after
// 0.6 s, then every 0.1 s while the key is held, with the brightness HUD.
// Main thread only.
class KSBrightnessController final : public Object {
public:
    static constexpr float kStep = 0.0625F;

    static std::shared_ptr<KSBrightnessController> create();

    // Consumer 0x6F / 0x70 and the vendor keyboard page's 0x20 / 0x21; others are ignored.
    void handleBrightnessEvent(const RWSHIDEvent& event);
    // Stops the repeats (a held key keeps its transaction until its release).
    void cancelBrightnessEvent();
    void adjustBacklightLevel(bool up);
    // Sets the level; a brightness HUD on screen follows without coming up again.
    void setBrightnessLevel(float level) { _setBrightnessLevelShowHUD(level, false); }
    void increaseBrightnessAndRepeat() { _stepAndRepeat(true); }
    void decreaseBrightnessAndRepeat() { _stepAndRepeat(false); }

    bool holdsTransaction(bool up) const { return (up ? _brightnessUpTransaction : _brightnessDownTransaction) != nullptr; }

private:
    void _stepAndRepeat(bool up);
    void _cancelRepeat(bool up);
    double _calcButtonRepeatDelay() const;
    void _setBrightnessLevelShowHUD(float level, bool showHUD);

    bool _debounce = false;
    std::shared_ptr<RWSDisplayBrightnessTransaction> _brightnessDownTransaction;
    std::shared_ptr<RWSDisplayBrightnessTransaction> _brightnessUpTransaction;
};

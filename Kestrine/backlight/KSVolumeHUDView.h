#pragma once

#include "backlight/KSHUDView.h"

#include <cstdint>

// The volume HUD: the volume as lit blocks, for what the volume is for
// (media, the ringer, a call, a call over Bluetooth, voicemail), under the
// volume limit. Its step rules are the volume buttons' steps. Main thread
// only.
class KSVolumeHUDView final : public KSHUDView {
public:
    // Modes: what the volume is for.
    static constexpr std::int32_t kModeMedia = 0;
    static constexpr std::int32_t kModeRinger = 1;
    static constexpr std::int32_t kModePhoneCall = 2;
    static constexpr std::int32_t kModeBluetoothPhoneCall = 3;
    static constexpr std::int32_t kModeVoicemail = 4;

    KSVolumeHUDView();

    std::int32_t mode() const { return _mode; }
    void setMode(std::int32_t mode);
    bool headphonesPresent() const { return _headphonesPresent; }
    void setHeadphonesPresent(bool headphonesPresent);
    // 1.0: no limit.
    float EUVolumeLimit() const { return _euVolumeLimit; }
    void setEUVolumeLimit(float limit);
    // The symbol and the texts follow the volume too.
    void setProgress(float progress) override;

    // The step from `volume`, shortened so that it lands on the edge of the
    // block that holds the limit.
    static float volumeStepUpForCurrentVolumeEuVolumeLimit(float volume, float euVolumeLimit);
    static float volumeStepDownForCurrentVolumeEuVolumeLimit(float volume, float euVolumeLimit);
    static bool wouldShowAtLeastAYellowBlockForVolumeEuVolumeLimit(float volume, float euVolumeLimit);

protected:
    // Up to the limit white, the block that holds it yellow, above it red.
    std::shared_ptr<const TKColor> _blockColorForValue(float value) const override;

private:
    void _updateImage();
    void _updateLabels();

    std::int32_t _mode = kModeMedia;
    bool _headphonesPresent = false;
    float _euVolumeLimit = 1.0F;
};

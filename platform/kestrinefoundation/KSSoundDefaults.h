#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

#include <optional>
#include <string>

// Ringer, vibration and system sounds.
// Stored in the shell's own domain, each under its property's name.
class KSSoundDefaults final : public KSAbstractDefaults {
public:
    bool isRingerMuted() const;
    void setRingerMuted(bool value);
    bool playSoundOnBasebandReset() const;
    bool playSoundOnDeviceWake() const;
    void setPlaySoundOnDeviceWake(bool value);
    bool vibrateWhenRinging() const;
    bool vibrateWhenSilent() const;
    std::optional<std::string> calendarAlarmPath() const;
    void setCalendarAlarmPath(const std::optional<std::string>& value);

private:
    void _bindAndRegisterDefaults() override;
};

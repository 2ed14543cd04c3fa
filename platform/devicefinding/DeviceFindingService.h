#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>
#include <string_view>

// Posted system-wide when the device enters or leaves the lost state.
inline constexpr std::string_view kDeviceFindingLostModeChangedNotification =
    "com.orvane.devicefinding.lostModeChanged";

// The device-finding service as the shell's process sees it: whether the
// owner has put the device in the lost state from afar. The state is
// changed by simulation. A registry singleton; main thread only.
class DeviceFindingService final : public Object {
public:
    static std::shared_ptr<DeviceFindingService> sharedInstance();

    bool isLostModeActive() const { return _lostModeActive; }
    // Simulation: posts the change, only when there is one.
    void setLostModeActive(bool active);
    // The footnote the owner left for whoever finds the device (lines
    // separated by newlines); empty when none was left.
    const std::string& lostModeFootnote() const { return _lostModeFootnote; }
    void setLostModeFootnote(std::string footnote) { _lostModeFootnote = std::move(footnote); }

private:
    bool _lostModeActive = false;
    std::string _lostModeFootnote;
};

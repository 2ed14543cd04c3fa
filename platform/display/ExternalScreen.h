#pragma once

#include "foundation/PlatformStateService.h"

#include <string_view>

// The screen the device's picture also goes to, if any.
enum class ExternalScreenType {
    None,
    Wired,
    // A wireless display: the screen is shared.
    WirelessDisplay,
};

struct ExternalScreenState {
    ExternalScreenType type = ExternalScreenType::None;

    bool operator==(const ExternalScreenState& other) const = default;
};

// The device's external screen, as its audio and video routing reports it.
// Without an installed implementation there is none.
class ExternalScreen : public PlatformStateService<ExternalScreen, ExternalScreenState> {
public:
    static constexpr std::string_view kDidChangeNotification = "ExternalScreenDidChangeNotification";
};

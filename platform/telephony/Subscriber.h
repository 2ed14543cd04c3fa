#pragma once

#include "foundation/PlatformStateService.h"

#include <string>
#include <string_view>

// The cellular provider of the identification module in the device: its
// name and its two-letter ISO country code (lower case, "fr"), both empty
// without one.
struct SubscriberState {
    std::string carrierName;
    std::string isoCountryCode;

    bool operator==(const SubscriberState& other) const = default;
};

// The device's subscriber. Without an installed implementation there is no
// identification module.
class Subscriber : public PlatformStateService<Subscriber, SubscriberState> {
public:
    static constexpr std::string_view kDidChangeNotification = "SubscriberDidChangeNotification";
};

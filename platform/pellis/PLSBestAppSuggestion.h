#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One activity that another of the owner's devices offers to continue here.
// Immutable once made.
class PLSBestAppSuggestion final : public Object {
public:
    // The kinds of offer the library names by number.
    static constexpr std::int64_t kTypeLocationBased = 5;
    static constexpr std::int64_t kTypeOpenURL = 10;
    static constexpr std::int64_t kTypeCall = 12;
    // The option that marks an offer made from a notification (a boolean).
    static constexpr std::string_view kIsNotificationOptionKey = "PLSBestAppSuggestionIsNotification";

    struct Description {
        std::string uniqueIdentifier;
        std::string bundleIdentifier;
        std::string activityType;
        std::optional<Date> lastUpdateTime;
        std::string originatingDeviceIdentifier;
        std::string originatingDeviceName;
        std::string originatingDeviceType;
        std::int64_t type = 0;
        // A dictionary, or null.
        Value options;
    };

    explicit PLSBestAppSuggestion(Description description) : _description(std::move(description)) {}

    const std::string& uniqueIdentifier() const { return _description.uniqueIdentifier; }
    const std::string& bundleIdentifier() const { return _description.bundleIdentifier; }
    const std::string& activityType() const { return _description.activityType; }
    const std::optional<Date>& lastUpdateTime() const { return _description.lastUpdateTime; }
    const std::string& originatingDeviceIdentifier() const { return _description.originatingDeviceIdentifier; }
    const std::string& originatingDeviceName() const { return _description.originatingDeviceName; }
    const std::string& originatingDeviceType() const { return _description.originatingDeviceType; }
    std::int64_t type() const { return _description.type; }
    const Value& options() const { return _description.options; }

    std::string description() const override;

private:
    const Description _description;
};

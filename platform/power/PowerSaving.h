#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// The device's power-saving service: the power mode it runs in (0 normal,
// 1 low power). A request may be refused (simulated: the refusal set last is
// answered until cleared). A registry singleton; safe from any thread.
class PowerSaving final : public Object {
public:
    static constexpr std::int64_t kNormalMode = 0;
    static constexpr std::int64_t kLowPowerMode = 1;

    static std::shared_ptr<PowerSaving> sharedInstance();

    std::int64_t powerMode() const;
    // Answers the reason of a refusal, or nothing when the mode was set.
    std::optional<std::string> setPowerMode(std::int64_t mode);

    // Simulation: the reason with which the next requests are refused.
    void setRefusal(std::optional<std::string> reason);

private:
    mutable std::mutex _mutex;
    std::int64_t _mode = kNormalMode;
    std::optional<std::string> _refusal;
};

#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <vector>

// Whether the country the phone is in supports car integration. The answer
// can be refreshed; those who asked for an update hear when it is. Main
// thread only.
class RLCountryConfiguration final : public Object {
public:
    static std::shared_ptr<RLCountryConfiguration> sharedInstance();

    bool isCarIntegrationSupported() const { return _supported; }
    // `block` runs once the configuration has been refreshed (each time).
    void requestUpdateWithCompletion(std::function<void()> block);

    // Simulation: a refreshed answer; every update block runs.
    void setCarIntegrationSupported(bool supported);

private:
    bool _supported = true;
    std::vector<std::function<void()>> _updateBlocks;
};

#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class KSApplication;

// Holds the assertions with which other processes ask for a status-bar style
// override (a coloured bar while they record or navigate, say). Made at
// start-up. A registry singleton; main thread only.
class KSStatusBarStyleOverridesAssertionManager final : public Object {
public:
    static std::shared_ptr<KSStatusBarStyleOverridesAssertionManager> sharedInstance();
    static std::shared_ptr<KSStatusBarStyleOverridesAssertionManager> sharedInstanceIfExists();

    KSStatusBarStyleOverridesAssertionManager() = default;

    // The applications that own the main display's foreground scenes changed.
    // Which overrides they suppress is not worked out yet: the manager keeps
    // them and calls `completion` (when given).
    void updateForegroundApplicationsWithOptionsCompletion(
        std::vector<std::shared_ptr<KSApplication>> applications, std::uint64_t options,
        const std::function<void()>& completion);
    const std::vector<std::shared_ptr<KSApplication>>& foregroundApplications() const {
        return _foregroundApplications;
    }

private:
    std::vector<std::shared_ptr<KSApplication>> _foregroundApplications;
};

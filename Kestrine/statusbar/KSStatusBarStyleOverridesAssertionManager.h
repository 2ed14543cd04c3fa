#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class KSApplication;
class KSSStatusBarStyleOverridesAssertion;

// Style-override assertions filed by the override bits they carry: each bit
// that at least one assertion carries has the set of those assertions.
using KSStatusBarStyleOverridesAssertionSet = std::set<std::shared_ptr<KSSStatusBarStyleOverridesAssertion>>;
using KSStatusBarStyleOverridesAssertionsByStyleOverride =
    std::map<std::uint32_t, KSStatusBarStyleOverridesAssertionSet>;
// Files `assertion` under every bit it carries; answers the bits that got
// their first assertion.
std::uint32_t
KSStatusBarStyleOverridesAddAssertion(const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion,
                                      KSStatusBarStyleOverridesAssertionsByStyleOverride& table);
// Takes `assertion` out of every bit it carries; answers the bits left
// without an assertion (also those that had none), whose entries go.
std::uint32_t KSStatusBarStyleOverridesRemoveAssertion(
    const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion,
    KSStatusBarStyleOverridesAssertionsByStyleOverride& table);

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

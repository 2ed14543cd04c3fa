#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>

class KSSStatusBarStyleOverridesAssertion;

// Style-override assertions filed by the override bits they carry: each bit
// that at least one assertion carries has the set of those assertions.
using KSStatusBarStyleOverridesAssertionSet = std::set<std::shared_ptr<KSSStatusBarStyleOverridesAssertion>>;
using KSStatusBarStyleOverridesAssertionsByStyleOverride =
    std::map<std::uint32_t, KSStatusBarStyleOverridesAssertionSet>;
// Files `assertion` under every override bit it carries; answers the bits
// that got their first assertion.
std::uint32_t
KSStatusBarStyleOverridesAddAssertion(const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion,
                                      KSStatusBarStyleOverridesAssertionsByStyleOverride& table);
// Takes `assertion` out of every bit it carries; answers the bits left
// without an assertion (also those that had none), whose entries go.
std::uint32_t KSStatusBarStyleOverridesRemoveAssertion(
    const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion,
    KSStatusBarStyleOverridesAssertionsByStyleOverride& table);

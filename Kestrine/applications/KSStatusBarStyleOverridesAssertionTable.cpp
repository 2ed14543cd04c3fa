/*
 * Keeps an index from each override bit to the assertions that carry it, in a map the caller owns.
 * Adding and removing walk the bits of one assertion and answer those that gained their first
 * holder or are left with none. Both read the bits from the assertion itself, so these must stay
 * the same while it is filed, or an entry would be left behind.
 */
#include "applications/KSStatusBarStyleOverridesAssertionTable.h"

#include "kestrineservices/KSSStatusBarStyleOverridesAssertion.h"
#include "toolkit/TKStatusBar.h"

namespace {

template <class Body> void forEachStyleOverride(std::uint32_t bits, Body body) {
    for (const std::uint32_t bit : TKStatusBar::allStyleOverrides()) {
        if ((bits & bit) != 0) {
            body(bit);
        }
    }
}

} // namespace

std::uint32_t
KSStatusBarStyleOverridesAddAssertion(const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion,
                                      KSStatusBarStyleOverridesAssertionsByStyleOverride& table) {
    std::uint32_t newlyHeld = 0;
    forEachStyleOverride(assertion->statusBarStyleOverrides(), [&](std::uint32_t bit) {
        auto [entry, inserted] = table.try_emplace(bit);
        // An entry exists only while its set has members, because removal erases emptied sets; a
        // fresh entry therefore means a first assertion.
        if (inserted) {
            newlyHeld |= bit;
        }
        entry->second.insert(assertion);
    });
    return newlyHeld;
}

std::uint32_t KSStatusBarStyleOverridesRemoveAssertion(
    const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion,
    KSStatusBarStyleOverridesAssertionsByStyleOverride& table) {
    std::uint32_t emptied = 0;
    forEachStyleOverride(assertion->statusBarStyleOverrides(), [&](std::uint32_t bit) {
        const auto entry = table.find(bit);
        if (entry != table.end()) {
            entry->second.erase(assertion);
            if (!entry->second.empty()) {
                // Leaves the lambda for this bit alone; the walk goes on with the next one.
                return;
            }
            table.erase(entry);
        }
        emptied |= bit;
    });
    return emptied;
}

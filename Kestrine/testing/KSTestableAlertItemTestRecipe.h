#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KSAlertItem;

// The test recipe "Test Kestrine KSAlertItems": a fixed list of test cases,
// each one alert item of the shell made with sample values, for the
// settings window's "Test Item" choice. The volume buttons do nothing while
// it is the active recipe.
class KSTestableAlertItemTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Test Kestrine KSAlertItems"; }

    // The case numbers, from 0, in order.
    static std::vector<std::int64_t> testCases();
    // The name a case shows; empty for a number that is no case.
    static std::string nameForCase(std::int64_t testCase);
    // A new alert item of the case; nullptr for a number that is no case
    // (every negative one among them).
    std::shared_ptr<KSAlertItem> alertForIndex(std::int64_t index) const;

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};

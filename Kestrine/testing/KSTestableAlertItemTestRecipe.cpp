#include "testing/KSTestableAlertItemTestRecipe.h"

#include "alerts/KSBluetoothAccessoryLowPowerAlertItem.h"
#include "alerts/KSDiskSpaceAlertItem.h"
#include "alerts/KSDismissOnlyAlertItem.h"
#include "alerts/KSLowPowerAlertItem.h"
#include "telephony/KSActivationFailedAlertItem.h"
#include "telephony/KSDataPlanUsageAlertItem.h"
#include "telephony/KSNetworkReselectionAlertItem.h"
#include "telephony/KSSIMLockAlertItem.h"
#include "telephony/KSSIMLockManager.h"
#include "telephony/KSTelephonyAirplaneModeAlertItem.h"
#include "update/KSRestoreFailureAlertItem.h"

#include <functional>
#include <numeric>
#include <optional>
#include <span>

namespace {

struct TestCase {
    const char* name;
    std::function<std::shared_ptr<KSAlertItem>()> make;
};

std::shared_ptr<KSAlertItem> simLock(std::int64_t status) {
    return std::make_shared<KSSIMLockAlertItem>(status);
}

std::span<const TestCase> cases() {
    static const TestCase table[] = {
        {"Low Power 20%", [] { return std::make_shared<KSLowPowerAlertItem>(20); }},
        {"Low Power 10%", [] { return std::make_shared<KSLowPowerAlertItem>(10); }},
        {"Low Power 5%", [] { return std::make_shared<KSLowPowerAlertItem>(5); }},
        {"Accessory Low Power",
         [] { return std::make_shared<KSBluetoothAccessoryLowPowerAlertItem>("Headphones", 10); }},
        {"Disk Space", [] { return std::make_shared<KSDiskSpaceAlertItem>(); }},
        {"Network Reselection", [] { return std::make_shared<KSNetworkReselectionAlertItem>(); }},
        {"SIM Lock Missing SIM", [] { return simLock(KSSIMStatusMissing); }},
        {"SIM Lock Bad SIM", [] { return simLock(KSSIMStatusBad); }},
        {"SIM Lock PIN Locked", [] { return simLock(KSSIMStatusPINLocked); }},
        {"SIM Lock PUK Locked", [] { return simLock(KSSIMStatusPUKLocked); }},
        {"SIM Lock Permanently Locked", [] { return simLock(KSSIMStatusPUKHopelesslyLocked); }},
        {"SIM Lock Fixed Dialing", [] { return simLock(KSSIMStatusFixedDialingLocked); }},
        {"Airplane Mode", [] { return std::make_shared<KSTelephonyAirplaneModeAlertItem>(); }},
        {"Data Plan Usage", [] { return std::make_shared<KSDataPlanUsageAlertItem>(std::nullopt, 0.1F); }},
        {"Activation Failed", [] { return std::make_shared<KSActivationFailedAlertItem>(1); }},
        {"Restore Failure", [] { return std::make_shared<KSRestoreFailureAlertItem>(); }},
        {"Dismiss Only", [] { return std::make_shared<KSDismissOnlyAlertItem>("Test Alert", "A message."); }},
    };
    return table;
}

const TestCase* caseAt(std::int64_t index) {
    const auto table = cases();
    return index >= 0 && static_cast<std::size_t>(index) < table.size() ? &table[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

} // namespace

std::vector<std::int64_t> KSTestableAlertItemTestRecipe::testCases() {
    std::vector<std::int64_t> numbers(cases().size());
    std::iota(numbers.begin(), numbers.end(), 0);
    return numbers;
}

std::string KSTestableAlertItemTestRecipe::nameForCase(std::int64_t testCase) {
    const TestCase* found = caseAt(testCase);
    return found ? found->name : "";
}

std::shared_ptr<KSAlertItem> KSTestableAlertItemTestRecipe::alertForIndex(std::int64_t index) const {
    const TestCase* found = caseAt(index);
    return found ? found->make() : nullptr;
}

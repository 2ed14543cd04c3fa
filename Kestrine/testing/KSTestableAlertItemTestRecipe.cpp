#include "testing/KSTestableAlertItemTestRecipe.h"

#include "alerts/KSBluetoothAccessoryLowPowerAlertItem.h"
#include "alerts/KSDiskSpaceAlertItem.h"
#include "alerts/KSDismissOnlyAlertItem.h"
#include "alerts/KSInsecureDrawingAlertItem.h"
#include "alerts/KSLaunchAlertItem.h"
#include "alerts/KSLowPowerAlertItem.h"
#include "alerts/KSNoLocalApplicationAlertItem.h"
#include "alerts/KSPixbookLaunchDeniedAlertItem.h"
#include "alerts/KSUnsupportedURLAlertItem.h"
#include "applications/KSApplicationController.h"
#include "car/KSCorvidLoggingAlertItem.h"
#include "lock/KSPasscodeController.h"
#include "telephony/KSActivationFailedAlertItem.h"
#include "telephony/KSCallPermissionAlertItem.h"
#include "telephony/KSDataPlanActivationAlertItem.h"
#include "telephony/KSDataPlanCompletionAlertItem.h"
#include "telephony/KSDataPlanDisableAlertItem.h"
#include "telephony/KSDataPlanExpirationAlertItem.h"
#include "telephony/KSDataPlanFailureAlertItem.h"
#include "telephony/KSDataPlanUsageAlertItem.h"
#include "telephony/KSNetworkReselectionAlertItem.h"
#include "telephony/KSPhoneAlertItem.h"
#include "telephony/KSSIMLockAlertItem.h"
#include "telephony/KSSIMLockManager.h"
#include "telephony/KSTelephonyAirplaneModeAlertItem.h"
#include "testing/KSCarrierDebuggingAlert.h"
#include "update/KSRestoreFailureAlertItem.h"
#include "update/KSSetupUpgradeAlertItem.h"

#include "foundation/Date.h"

#include <functional>
#include <numeric>
#include <optional>
#include <span>

namespace {

struct TestCase {
    const char* name;
    std::function<std::shared_ptr<KSAlertItem>()> make;
};

constexpr const char* kSampleBundleID = "com.example.app";
constexpr const char* kSampleAccountURL = "https://account.example/plan";
constexpr const char* kSampleCarrier = "Carrier";
constexpr const char* kSampleCallURL = "tel:5555550100";
const std::string kMessages(KSApplicationController::kMessagesBundleIdentifier);

std::shared_ptr<KSAlertItem> simLock(std::int64_t status) {
    return std::make_shared<KSSIMLockAlertItem>(status);
}

std::shared_ptr<KSAlertItem> launch(std::int32_t type, bool dataAlert, bool usesCellNetwork, std::string bundleID) {
    return std::make_shared<KSLaunchAlertItem>(type, dataAlert, usesCellNetwork, std::move(bundleID));
}

std::shared_ptr<KSAlertItem> passcode(KSPasscodeMode mode, std::int32_t unlockScreenType,
                                      std::int32_t simplePasscodeType) {
    return std::make_shared<KSPasscodeAlertItem>(mode, unlockScreenType, simplePasscodeType);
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
        {"Low Power 15%", [] { return std::make_shared<KSLowPowerAlertItem>(15); }},
        {"Low Power 1%", [] { return std::make_shared<KSLowPowerAlertItem>(1); }},
        {"Low Power Default Level", [] { return std::make_shared<KSLowPowerAlertItem>(); }},
        {"Accessory Low Power 5%",
         [] { return std::make_shared<KSBluetoothAccessoryLowPowerAlertItem>("Keyboard", 5); }},
        {"Accessory Low Power 20%",
         [] { return std::make_shared<KSBluetoothAccessoryLowPowerAlertItem>("Stylus", 20); }},
        {"Accessory Low Power 1%",
         [] { return std::make_shared<KSBluetoothAccessoryLowPowerAlertItem>("Headphones", 1); }},
        {"SIM Lock Network Personalization", [] { return simLock(KSSIMStatusNetworkPersonalizationLocked); }},
        {"SIM Lock Corporate Personalization", [] { return simLock(KSSIMStatusCorporatePersonalizationLocked); }},
        {"SIM Lock Operator Personalization", [] { return simLock(KSSIMStatusOperatorPersonalizationLocked); }},
        {"SIM Lock Operator Subset Personalization",
         [] { return simLock(KSSIMStatusOperatorSubsetPersonalizationLocked); }},
        {"SIM Lock Service Provider Personalization",
         [] { return simLock(KSSIMStatusServiceProviderPersonalizationLocked); }},
        {"Launch Airplane Mode Data On Cellular", [] { return launch(1, true, true, kSampleBundleID); }},
        {"Launch Airplane Mode Data Off Cellular", [] { return launch(1, true, false, kSampleBundleID); }},
        {"Launch Airplane Mode Messages On Cellular", [] { return launch(1, true, true, kMessages); }},
        {"Launch Airplane Mode Messages Off Cellular", [] { return launch(1, true, false, kMessages); }},
        {"Launch Airplane Mode Without Data", [] { return launch(1, false, false, kSampleBundleID); }},
        {"Launch In Call", [] { return launch(2, false, false, kSampleBundleID); }},
        {"Launch In Call On Cellular", [] { return launch(2, false, true, kSampleBundleID); }},
        {"Data Plan Usage 50%", [] { return std::make_shared<KSDataPlanUsageAlertItem>(std::nullopt, 0.5F); }},
        {"Data Plan Usage With Account",
         [] { return std::make_shared<KSDataPlanUsageAlertItem>(kSampleAccountURL, 0.1F); }},
        {"Data Plan Used Up", [] { return std::make_shared<KSDataPlanUsageAlertItem>(std::nullopt, 0.0F); }},
        {"Data Plan Activation Without URL",
         [] { return std::make_shared<KSDataPlanActivationAlertItem>(std::nullopt, true, false); }},
        {"Data Plan Failure Without URL",
         [] { return std::make_shared<KSDataPlanFailureAlertItem>(std::nullopt, kSampleCarrier, true); }},
        {"Data Plan New Account", [] { return std::make_shared<KSDataPlanCompletionAlertItem>(kSampleCarrier, true); }},
        {"Data Plan Renewed", [] { return std::make_shared<KSDataPlanCompletionAlertItem>(kSampleCarrier, false); }},
        {"Data Plan Complete Without Carrier",
         [] { return std::make_shared<KSDataPlanCompletionAlertItem>(std::nullopt, false); }},
        {"Data Plan Disable", [] { return std::make_shared<KSDataPlanDisableAlertItem>(); }},
        {"Data Plan Failure New Account",
         [] { return std::make_shared<KSDataPlanFailureAlertItem>(kSampleAccountURL, kSampleCarrier, true); }},
        {"Data Plan Failure Renewal",
         [] { return std::make_shared<KSDataPlanFailureAlertItem>(kSampleAccountURL, kSampleCarrier, false); }},
        {"Data Plan Failure Without Carrier",
         [] { return std::make_shared<KSDataPlanFailureAlertItem>(std::nullopt, std::nullopt, false); }},
        {"Data Plan Activation New Account",
         [] { return std::make_shared<KSDataPlanActivationAlertItem>(kSampleAccountURL, true, false); }},
        {"Data Plan Activation Renewal",
         [] { return std::make_shared<KSDataPlanActivationAlertItem>(kSampleAccountURL, false, false); }},
        {"Data Plan Activation Offering To Disable",
         [] { return std::make_shared<KSDataPlanActivationAlertItem>(kSampleAccountURL, false, true); }},
        {"Data Plan Expiration",
         [] { return std::make_shared<KSDataPlanExpirationAlertItem>(kSampleAccountURL, Date::now()); }},
        {"Data Plan Expiration Without URL",
         [] { return std::make_shared<KSDataPlanExpirationAlertItem>(std::nullopt, Date::now()); }},
        {"Activation Failed Twice", [] { return std::make_shared<KSActivationFailedAlertItem>(2); }},
        {"Activation Failed Three Times", [] { return std::make_shared<KSActivationFailedAlertItem>(3); }},
        {"Activation Failed Five Times", [] { return std::make_shared<KSActivationFailedAlertItem>(5); }},
        {"Setup Upgrade Going To Setup", [] { return std::make_shared<KSSetupUpgradeAlertItem>(true); }},
        {"Setup Upgrade", [] { return std::make_shared<KSSetupUpgradeAlertItem>(false); }},
        {"Dismiss Only Without Message",
         [] { return std::make_shared<KSDismissOnlyAlertItem>("Test Alert", std::nullopt); }},
        {"Lock Screen Dismiss Only",
         [] { return std::make_shared<KSGreetelLockScreenDismissOnlyAlertItem>("Test Alert", "A message."); }},
        {"Reorder Info", [] { return std::make_shared<KSReorderInfoAlert>(); }},
        {"Unsupported URL",
         [] { return std::make_shared<KSUnsupportedURLAlertItem>("Cannot Open Page", "The address is not supported."); }},
        {"Unsupported URL Without Message",
         [] { return std::make_shared<KSUnsupportedURLAlertItem>("Cannot Open Page", std::nullopt); }},
        {"Phone", [] { return std::make_shared<KSPhoneAlertItem>("Phone", "A message."); }},
        {"Call Permission", [] { return std::make_shared<KSCallPermissionAlertItem>(kSampleCallURL, nullptr); }},
        {"Video Call Permission",
         [] { return std::make_shared<KSVideoPermissionAlertItem>(kSampleCallURL, nullptr); }},
        {"International Call Permission",
         [] { return std::make_shared<KSCallPermissionAlertItem>("tel:+445555550100", nullptr); }},
        {"Corvid Initiate Logging", [] { return std::make_shared<KSCorvidInitiateLoggingAlertItem>(); }},
        {"Corvid Complete Logging", [] { return std::make_shared<KSCorvidCompleteLoggingAlertItem>(); }},
        {"Carrier Debugging",
         [] { return std::make_shared<KSCarrierDebuggingAlert>("Carrier Debugging", "Carrier logging is on."); }},
        {"No Local Application",
         [] { return std::make_shared<KSNoLocalApplicationAlertItem>("example-scheme://open", nullptr); }},
        {"Pixbook Launch Denied", [] { return std::make_shared<KSPixbookLaunchDeniedAlertItem>(); }},
        {"Pixbook Launch Denied With Migration",
         [] {
             auto item = std::make_shared<KSPixbookLaunchDeniedAlertItem>();
             item->setOffersMigration(true);
             return item;
         }},
        {"Insecure Drawing", [] { return std::make_shared<KSInsecureDrawingAlertItem>(); }},
        {"Insecure Drawing Of A Process",
         [] {
             auto item = std::make_shared<KSInsecureDrawingAlertItem>();
             item->setProcessName("ExampleApp");
             return item;
         }},
        {"Passcode Enter Current", [] { return passcode(KSPasscodeMode::EnterCurrent, 0, 0); }},
        {"Passcode Enter Current Six Digits", [] { return passcode(KSPasscodeMode::EnterCurrent, 0, 1); }},
        {"Passcode Enter New Four Digits", [] { return passcode(KSPasscodeMode::EnterNew, 0, 0); }},
        {"Passcode Enter New Six Digits", [] { return passcode(KSPasscodeMode::EnterNew, 0, 1); }},
        {"Passcode Enter New Numeric", [] { return passcode(KSPasscodeMode::EnterNew, 1, -1); }},
        {"Passcode Enter New Alphanumeric", [] { return passcode(KSPasscodeMode::EnterNew, 2, -1); }},
        {"Passcode Confirm New", [] { return passcode(KSPasscodeMode::ConfirmNew, 0, 0); }},
        {"Passcode Confirm New Alphanumeric", [] { return passcode(KSPasscodeMode::ConfirmNew, 2, -1); }},
        {"Passcode Compliance",
         [] {
             return std::make_shared<KSPasscodeComplianceAlertItem>(
                 "Passcode Requirement", "Your passcode must be changed.", "Continue", "Later");
         }},
        {"Passcode Compliance Without Later",
         [] {
             return std::make_shared<KSPasscodeComplianceAlertItem>(
                 "Passcode Requirement", "Your passcode must be changed now.", "Continue", std::nullopt);
         }},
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

#include "core/KSShellTestingEntryPoints.h"

#include "base/KSShellServices.h"

#include "alerts/KSAlertItemsController.h"
#include "assistant/KSAssistantController.h"
#include "assistant/KSVoiceControlController.h"
#include "base/KSApplicationTestingManager.h"
#include "homescreen/KSIconController.h"

#include "base/KSLog.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/FileManager.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "toolkit/TKApplicationPerformanceTests.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr const char* kPerformanceTestPendReason = "PFT Test Underway";
constexpr std::array<std::string_view, 6> kAppIconFirmpressTests{
    "AppIconFirmpressPeek",          "AppIconFirmpressPeekInDock", "AppIconFirmpressPresent",
    "AppIconFirmpressPresentInDock", "AppIconFirmpressDismiss",    "AppIconFirmpressDismissInDock"};

bool isAppIconFirmpressTest(std::string_view name) {
    return std::find(kAppIconFirmpressTests.begin(), kAppIconFirmpressTests.end(), name) !=
           kAppIconFirmpressTests.end();
}

Value arrayOf(const std::optional<std::vector<std::string>>& texts) {
    if (!texts) {
        return Value();
    }
    return Value(Value::Array(texts->begin(), texts->end()));
}

} // namespace

bool KSShellTestingEntryPoints::runTestOptions(const std::string& name, const Value& options) {
    KS_ASSERT_MAIN_THREAD();
    if (name.empty()) {
        KSLogCommon().error("Not running a performance test without a name");
        return false;
    }
    KSLogCommon().log("Running test %{public}@", name);
    KSShellServices::current().base().applicationTestingManager()->setCurrentTestName(name);
    // The home screen acts its own tests out; the others are driven from
    // outside while the shell watches for their name.
    const auto icons = KSShellServices::current().homeScreen().iconController();
    if (name == "FolderOpen") {
        icons->performanceTests().runFolderOpenTest();
    } else if (name == "FolderClose") {
        icons->performanceTests().runFolderCloseTest();
    } else if (name == "ScrollFolder") {
        icons->performanceTests().runScrollFolderTest(options["index"].integerValue());
    } else if (isAppIconFirmpressTest(name)) {
        icons->performanceTests().runAppIconFirmpressTestWithOptions(name, options);
    }
    return true;
}

void KSShellTestingEntryPoints::failedTestWithResults(const std::optional<std::string>& name,
                                                      const Value& results) {
    KS_ASSERT_MAIN_THREAD();
    const auto tests = TKApplicationPerformanceTests::sharedInstance();
    const auto testing = KSShellServices::current().base().applicationTestingManager();
    const std::optional<std::string> test =
        name ? name : (tests->runningTest() ? tests->runningTest() : testing->currentTestName());
    if (test) {
        tests->failedTestWithFailure(*test, results.isNull() ? std::string() : results.description());
    }
    KSShellServices::current().alerts().alertItemsController()->setForceAlertsToPendForReason(
        false, kPerformanceTestPendReason);
    testing->setCurrentTestName(std::nullopt);
}

void KSShellTestingEntryPoints::performanceTestDidChange(const Notification& notification) {
    const Value& info = notification.userInfo();
    const bool started = info[TKApplicationPerformanceTests::kTestStartedKey].boolValue();
    KSShellServices::current().alerts().alertItemsController()->setForceAlertsToPendForReason(
        started, kPerformanceTestPendReason);
    if (started) {
        return;
    }
    const auto testing = KSShellServices::current().base().applicationTestingManager();
    if (testing->currentTestName() == info[TKApplicationPerformanceTests::kTestNameKey].stringValue()) {
        testing->setCurrentTestName(std::nullopt);
    }
}

bool KSShellTestingEntryPoints::setNextVoiceRecognitionAudioInputPaths(
    const std::optional<std::vector<std::string>>& paths) {
    if (paths &&
        !std::ranges::all_of(*paths, [](const std::string& path) { return FileManager::fileExists(path); })) {
        return false;
    }
    NotificationCenter::defaultCenter()->post(
        std::string(KSTestingConfigureNextVoiceRecognitionAudioInputPathsNotification), nullptr,
        arrayOf(paths));
    return true;
}

void KSShellTestingEntryPoints::setNextAssistantRecognitionStrings(
    const std::optional<std::vector<std::string>>& strings) {
    NotificationCenter::defaultCenter()->post(std::string(KSTestingConfigureNextAssistantRecognitionStrings),
                                              nullptr, arrayOf(strings));
}

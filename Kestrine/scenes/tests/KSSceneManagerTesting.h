#pragma once

#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "base/KSShellServices.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "sillwork/SWProcessTable.h"
#include "simulator/SimulatedDevice.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKDisplayLayout.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKSDisplayLayoutElement.h"
#include "welkin/WKProcessState.h"
#include "welkin/tests/WKSceneTestFixture.h"

#include <memory>
#include <string>
#include <string_view>

// A tablet that runs applications side by side, with the shell's registry
// and scene-manager coordinator, for the scene managers' tests.
namespace KSSceneManagerTesting {

using WKSceneTesting::kMail;
using WKSceneTesting::kNotes;

// Mail can run beside another application; notes wants the full screen.
inline void bootTablet() {
    DeviceProfile device;
    device.deviceClass = 2;
    device.screenSize = WKSceneTesting::kScreenSize;
    device.screenScale = 1;
    device.capabilities = Value{{"trellis-side-app", true}, {"trellis-pinned-side-app", true}};
    ApplicationProfile mail = WKSceneTesting::makeApplication(kMail, "Mail", WKSceneTesting::kMailLatency);
    mail.sdkVersion = "17.0";
    mail.infoDictionary.set("TKDeviceFamily", Value::array({1, 2}));
    mail.infoDictionary.set("TKLaunchStoryboardName", Value("Launch"));
    mail.infoDictionary.set(std::string(ApplicationProfile::kSupportedInterfaceOrientationsKey),
                            Value::array({1, 2, 3, 4}));
    device.applications.push_back(mail);
    device.applications.push_back(
        WKSceneTesting::makeApplication(kNotes, "Notes", WKSceneTesting::kMailLatency));
    SimulatedDevice::sharedInstance()->setProfile(std::move(device));
    WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
    KSShellServices::current().applications().applicationController();
    KSShellServices::current().scenes().sceneManagerCoordinator();
    RunLoop::runUntilIdle();
}

// A process that is not an application (a daemon), running with `pid` and,
// in the system's process table, `entitlements`.
class TestDaemon final : public WKProcess {
public:
    TestDaemon(pid_t pid, Value::Dictionary entitlements)
        : WKProcess(WKProcessType::Unknown, "", "testdaemon", DispatchQueue::main(),
                    std::make_shared<const WKProcessState>(pid, WKProcessTaskState::Running,
                                                           WKProcessVisibility::Background)) {
        SWProcessTable::sharedInstance()->addProcessWithPID(
            pid, {std::nullopt, "testdaemon", "/usr/libexec/testdaemon", Value(std::move(entitlements))});
    }
};

inline std::shared_ptr<TestDaemon> entitledDaemon(pid_t pid) {
    return std::make_shared<TestDaemon>(
        pid, Value::Dictionary{{std::string(WKWorkspace::kRequestSceneEntitlement), Value(true)}});
}

// The element the main display's layout last published under `identifier`.
inline std::shared_ptr<const WKSDisplayLayoutElement> published(std::string_view identifier) {
    for (const auto& element : WKDisplayLayoutTransition::layoutForDisplayType(WKSDisplayType::Main)->elements()) {
        if (element->identifier() == identifier) {
            return element;
        }
    }
    return nullptr;
}

} // namespace KSSceneManagerTesting

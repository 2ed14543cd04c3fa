#pragma once

#include "base/KSShellServices.h"
#include "car/tests/KSCorvidTesting.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "car/KSCorvidConnectWorkspaceTransaction.h"
#include "car/KSCorvidPresenterSuspension.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "scenes/KSAppView.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"

#include "harness/TestEnvironment.h"
#include "roadlink/RLAppPolicy.h"
#include "sillwork/SWSettingFlag.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace KSCorvidTesting {

constexpr const char* kNavigation = "com.example.navigation";
constexpr const char* kPodcasts = "com.example.podcasts";
constexpr const char* kMessages = "com.example.messages";
constexpr const char* kNotes = "com.example.notes";

// Stands in for the car's banner presenter: it keeps the reasons the
// animations hold it for (the top display's own hold is not looked at here).
class RecordingPresenter final : public KSCorvidPresenterSuspension {
public:
    void setSuspendedCancellingCurrentForReason(bool suspended, bool cancellingCurrent,
                                                const std::string& reason) override {
        if (reason == KSCorvidScreenController::kTopDisplaySuppressesNotificationsReason) {
            return;
        }
        calls.emplace_back(suspended, cancellingCurrent, reason);
        if (suspended) {
            reasons.insert(reason);
        } else {
            reasons.erase(reason);
        }
    }

    std::vector<std::tuple<bool, bool, std::string>> calls;
    std::set<std::string> reasons;
};

// A phone with car support running the workspace, with a navigation and a
// messaging application that can run on the car, a podcast player that plays
// through the car's now playing, and notes, which declares nothing.
class KSCorvidPhoneWithCarApplications : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        DeviceProfile device;
        device.deviceClass = 1;
        device.screenSize = Size{375, 667};
        device.screenScale = 2;
        device.capabilities = Value(
            Value::Dictionary{{std::string(KSPlatformController::kCarIntegrationCapability), Value(true)}});
        device.applications = {carApplicationProfile(kNavigation, "screen"), carApplicationProfile(kMessages, "screen"),
                               carApplicationProfile(kPodcasts, "audio"), carApplicationProfile(kNotes, nullptr)};
        device.applications.insert(device.applications.end(), extraApplications.begin(), extraApplications.end());
        KSTestDevice::use(std::move(device));
        KSAssistantTestingInstallPlugin(true);
        // The workspace alone on the phone made current, the person authenticated.
        ASSERT_TRUE(shell.boot(KSTestShell::Options().workspaceOnly()));
        registry = KSShellServices::current().applications().applicationController();
    }

    void launch(const char* bundleIdentifier) {
        const auto workspace = KSShellServices::current().workspace().mainWorkspace();
        const auto entity = KSWorkspaceApplication::entityForApplication(
            registry->applicationWithBundleIdentifier(bundleIdentifier));
        // The car is what these tests look at: the phone switches without its zoom.
        entity->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingNoAnimate);
        ASSERT_TRUE(workspace->executeTransitionRequest(
            workspace->createRequestForApplicationActivationOptions(entity, 0)));
        RunLoop::advance(10);
    }

    std::shared_ptr<WKScene> mainScene(const char* bundleIdentifier) const {
        return WKSceneManager::sharedInstance()->sceneWithIdentifier(
            registry->applicationWithBundleIdentifier(bundleIdentifier)->scenes().mainSceneID());
    }
    std::string carSceneID(const char* bundleIdentifier) const {
        return KSAppView::sceneIdentifierForApplicationOnDisplay(
            *registry->applicationWithBundleIdentifier(bundleIdentifier),
            WKDisplayManager::sharedInstance()->carDisplay());
    }
    static bool ignoresOcclusionForTheCar(const std::shared_ptr<WKScene>& scene) {
        return scene &&
               scene->settings()->ignoreOcclusionReasons().contains(std::string(KSCarIgnoreOcclusionsReason));
    }
    static std::size_t logged(std::string_view fragment) {
        return TestEnvironment::logs().recordsContaining(fragment).size();
    }

    std::shared_ptr<KSApplicationController> registry;
    // Installed besides the car applications; a fixture sets them before SetUp.
    std::vector<ApplicationProfile> extraApplications;
};

} // namespace KSCorvidTesting

#pragma once

#include "base/KSShellServices.h"
#include "base/KSWindow.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSRootFolderView.h"
#include "homescreen/KSUIController.h"
#include "icons/KSFolderIcon.h"
#include "icons/tests/DeviceScreenTestSupport.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "dispatch/RunLoop.h"
#include "simulator/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hometest {

// Long enough for a folder to zoom open or closed.
constexpr double kFolderZoomTime = 10;
constexpr std::size_t kApplicationCount = 13;

inline std::string appID(std::size_t i) {
    return "com.example.app" + std::to_string(i);
}

inline Value leaf(std::size_t i) {
    return Value{{"displayIdentifier", appID(i)}};
}

// The dock holds apps 0 and 1, the first page apps 2 to 9 and, last, a
// folder "Stuff" holding apps 10 and 11; the second page app 12.
inline Value standardIconState() {
    Value::Array firstPage;
    for (std::size_t i = 2; i < 10; ++i)
        firstPage.push_back(leaf(i));
    firstPage.push_back(Value{{"listType", "folder"},
                              {"displayName", "Stuff"},
                              {"iconLists", Value::array({Value::array({leaf(10), leaf(11)})})}});
    return Value::array({Value::array({leaf(0), leaf(1)}), Value(firstPage), Value::array({leaf(12)})});
}

// An unlocked device on its idle home screen, booted in `shell` as the
// workspace alone, with apps 0 to 12 installed (their profiles changed first
// by `adjust`, when given), the device's capability answers `capabilities` (a
// dictionary; null for none) and the standard layout; none (and a test
// failure) when it cannot be shown.
inline std::shared_ptr<KSIconController>
showIdleHomeScreen(KSTestShell& shell, std::int64_t deviceClass, const Size& screen, double scale,
                   const std::function<void(std::vector<ApplicationProfile>&)>& adjust = nullptr,
                   const Value& capabilities = Value()) {
    useDevice(deviceClass, screen, scale);
    std::vector<ApplicationProfile> profiles;
    for (std::size_t i = 0; i < kApplicationCount; ++i) {
        profiles.push_back(KSTestDevice::application(appID(i)));
    }
    if (adjust) adjust(profiles);
    DeviceProfile device = KSTestDevice::device(std::move(profiles), false);
    if (!capabilities.isNull()) {
        device.capabilities = capabilities;
    }
    if (!shell.boot(KSTestShell::Options().onDevice(std::move(device)).workspaceOnly().firstTurnOnly())) {
        return nullptr;
    }
    KSShellServices::current().lock().lockScreenManager()->_noteStartupTransitionWillBegin();
    auto controller = KSShellServices::current().homeScreen().iconController();
    if (!controller || !controller->importIconState(standardIconState())) {
        ADD_FAILURE() << "no home screen";
        return nullptr;
    }
    KSShellServices::current().homeScreen().uiController()->window()->layoutIfNeeded();
    RunLoop::runUntilIdle();
    KSWorkspaceNoteSystemBootComplete();
    EXPECT_TRUE(KSWorkspaceIsIdleOnHomeScreen(false));
    return controller;
}

// Opens the standard layout's folder "Stuff" (the first page's last icon)
// without animation; none (and a test failure) when it does not open.
inline std::shared_ptr<KSFolderIcon> openStandardFolder(const std::shared_ptr<KSIconController>& controller) {
    auto folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(controller->rootIconListAtIndex(0)->icons().back());
    if (!folderIcon) {
        ADD_FAILURE() << "no folder at the end of the first page";
        return nullptr;
    }
    controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr, false, nullptr);
    RunLoop::advance(kFolderZoomTime);
    EXPECT_TRUE(controller->hasOpenFolder());
    return folderIcon;
}

// Tests on the idle phone home screen (375 x 667 points at scale 2) and its root folder view.
class IdlePhoneHomeScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        controller = showIdleHomeScreen(shell, 1, {375, 667}, 2);
        ASSERT_TRUE(controller);
        view = controller->_rootFolderController()->rootFolderView();
        ASSERT_TRUE(view);
    }

    // Declared first, so that it goes last.
    KSTestShell shell;
    std::shared_ptr<KSIconController> controller;
    std::shared_ptr<KSRootFolderView> view;
};

} // namespace hometest

#include "scenes/KSSceneManagerCoordinator.h"

#include "applications/KSApplication.h"
#include "car/KSCarDisplaySceneManager.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneLayoutWindow.h"
#include "scenes/tests/KSSceneManagerTesting.h"
#include "statusbar/KSStatusBarStyleOverridesAssertionManager.h"

#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKWindowList.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSMutableSceneClientSettings.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

using namespace KSSceneManagerTesting;

struct Created {
    bool answered = false;
    std::shared_ptr<WKScene> scene;
};

std::shared_ptr<Created> requestScene(const std::shared_ptr<WKProcess>& process,
                                      const std::string& identifier, double preferredLevel = 0,
                                      TKInterfaceOrientation orientation = TKInterfaceOrientation::Unknown) {
    auto clientSettings = std::make_shared<WKSMutableSceneClientSettings>();
    clientSettings->setPreferredLevel(preferredLevel);
    clientSettings->setPreferredInterfaceOrientation(orientation);
    auto created = std::make_shared<Created>();
    KSSceneManagerCoordinator::sharedInstance()
        ->workspaceDidReceiveCreateSceneRequestForIdentifierInitialClientSettingsWithCompletion(
            WKWorkspace::workspaceForProcess(process), identifier, clientSettings,
            [created](const std::shared_ptr<WKScene>& scene) {
                created->answered = true;
                created->scene = scene;
            });
    return created;
}

bool destroyScene(const std::shared_ptr<WKProcess>& process, const std::string& identifier) {
    auto done = std::make_shared<bool>(false);
    KSSceneManagerCoordinator::sharedInstance()
        ->workspaceDidReceiveDestroySceneRequestForIdentifierWithCompletion(
            WKWorkspace::workspaceForProcess(process), identifier, [done] { *done = true; });
    RunLoop::runUntilIdle();
    return *done;
}

std::size_t logged(std::string_view fragment) {
    return TestEnvironment::logs().recordsContaining(fragment).size();
}

bool isUUID(const std::string& identifier) {
    return identifier.size() == 36 && identifier[8] == '-' && identifier[13] == '-' &&
           identifier[18] == '-' && identifier[23] == '-';
}

TEST(KSSceneManagerCoordinatorTests, ADisconnectedScreenTakesItsLayoutWindowAndMakesNoOtherOne) {
    bootTablet();
    const auto displays = WKDisplayManager::sharedInstance();
    const auto car = displays->connectCarDisplay(Size{80, 40});
    ASSERT_NE(car, nullptr);
    const auto carScreen = displays->screenForDisplay(car);
    const auto carManager = KSSceneManagerCoordinator::sharedInstance()->sceneManagerForDisplay(car);
    ASSERT_NE(carManager, nullptr);
    ASSERT_EQ(carManager->screen(), carScreen);
    const auto controller = carManager->layoutController();
    carManager->sceneLayoutControllerNoteHasVisibleElements(controller, true);
    const std::weak_ptr<KSSceneLayoutWindow> window = carManager->window();
    ASSERT_FALSE(window.lock()->isHidden());

    // A scene keeps the manager alive past the disconnection.
    ASSERT_NE(
        WKSceneManager::sharedInstance()
            ->createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
                "car-scene", car, nullptr, nullptr, WKWorkspace::workspaceForProcess(entitledDaemon(901)),
                nullptr),
        nullptr);
    displays->disconnectDisplay(car);
    EXPECT_EQ(carManager->screen(), nullptr);
    EXPECT_TRUE(window.expired() || window.lock()->isHidden());
    carManager->sceneLayoutControllerNoteHasVisibleElements(controller, true);
    EXPECT_TRUE(TKWindowList::sharedInstance()->windowsOnScreen(carScreen).empty());
    EXPECT_THROW(carManager->window(), InternalInconsistencyException);
}

} // namespace

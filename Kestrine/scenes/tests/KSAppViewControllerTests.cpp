#include "scenes/KSAppViewController.h"
#include "scenes/tests/KSSceneLayoutTesting.h"

#include "applications/KSApplication.h"
#include "dispatch/RunLoop.h"
#include "foundation/LogCapture.h"
#include "scenes/KSOrientationTransformWrapperView.h"
#include "welkin/WKSAction.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneClient.h"
#include "welkin/WKSceneManager.h"
#include "workspace/KSApplicationSceneUpdateTransaction.h"
#include "workspace/KSWorkspaceApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace KSSceneLayoutTesting;
using Mode = KSAppViewControllerMode;

void beginAppearance(TKViewController& controller, bool appearing) {
    controller.beginAppearanceTransitionAnimated(appearing, false);
}

// Until the application's process has started and its scene is drawn.
void settle() {
    RunLoop::advance(3);
}

// An application shown on a lock-screen page, outside the display's layout.
class KSAppViewControllerTests : public Fixture {
protected:
    std::shared_ptr<KSAppViewController> controllerFor(const char* bundleIdentifier,
                                                       bool automatesLifecycle) {
        auto controller = std::make_shared<KSAppViewController>(
            "LockScreenPage", KSWorkspaceApplication::entityForApplication(
                                  registry->applicationWithBundleIdentifier(bundleIdentifier)));
        controller->setAutomatesLifecycle(automatesLifecycle);
        controller->view();
        controllers.push_back(controller);
        return controller;
    }

    std::shared_ptr<WKScene> sceneOf(const char* bundleIdentifier) const {
        return WKSceneManager::sharedInstance()->sceneWithIdentifier(
            registry->applicationWithBundleIdentifier(bundleIdentifier)->scenes().mainSceneID());
    }

    bool inTheForeground(const char* bundleIdentifier) const {
        const auto scene = sceneOf(bundleIdentifier);
        return scene && !scene->settings()->isBackgrounded();
    }

    void TearDown() override {
        for (const auto& controller : controllers) {
            controller->invalidate();
        }
    }

    std::vector<std::shared_ptr<KSAppViewController>> controllers;
};

} // namespace

TEST_F(KSAppViewControllerTests, ItIsLiveFromTheStartOfItsAppearanceUntilItHasGone) {
    const auto controller = controllerFor(kNotes, true);
    EXPECT_EQ(controller->currentMode(), Mode::None);
    beginAppearance(*controller, true);
    EXPECT_EQ(controller->currentMode(), Mode::Live) << "already at will-appear";
    controller->endAppearanceTransition();
    settle();
    EXPECT_TRUE(inTheForeground(kNotes));
    ASSERT_NE(controller->appView(), nullptr);
    EXPECT_EQ(controller->appView()->superview(), controller->orientationWrapperView());

    beginAppearance(*controller, false);
    EXPECT_EQ(controller->currentMode(), Mode::Live) << "still while it goes";
    controller->endAppearanceTransition();
    EXPECT_EQ(controller->currentMode(), Mode::None);
    EXPECT_EQ(controller->appView(), nullptr);
    settle();
    EXPECT_FALSE(inTheForeground(kNotes));
}

TEST_F(KSAppViewControllerTests, WithoutTheAutomaticLifecycleOnlyTheRequestedModeCounts) {
    const auto controller = controllerFor(kNotes, false);
    beginAppearance(*controller, true);
    controller->endAppearanceTransition();
    EXPECT_EQ(controller->currentMode(), Mode::None);
    controller->setRequestedMode(Mode::Static);
    beginAppearance(*controller, false);
    controller->endAppearanceTransition();
    EXPECT_EQ(controller->currentMode(), Mode::Static);
    EXPECT_NE(controller->appView(), nullptr);
}

TEST_F(KSAppViewControllerTests, LeavingItsParentEndsTheApplicationsHosting) {
    const auto parent = std::make_shared<TKViewController>();
    const auto controller = controllerFor(kNotes, true);
    parent->addChildViewController(controller);
    beginAppearance(*controller, true);
    controller->endAppearanceTransition();
    ASSERT_EQ(controller->currentMode(), Mode::Live);

    controller->willMoveToParentViewController(nullptr);
    EXPECT_EQ(controller->currentMode(), Mode::None);
    EXPECT_EQ(controller->appView(), nullptr);
}

TEST_F(KSAppViewControllerTests, GoingStaticLetsGoOfTheRunningUpdatesAndLiveAgainKeepsTheAppView) {
    const auto controller = controllerFor(kNotes, false);
    controller->setRequestedMode(Mode::Live);
    ASSERT_EQ(controller->activeTransitions().size(), 1u);
    const auto appView = controller->appView();

    controller->setRequestedMode(Mode::Static);
    EXPECT_TRUE(controller->activeTransitions().empty()) << "interrupted and forgotten";
    EXPECT_NE(appView->displayMode(), KSAppViewDisplayMode::Automatic) << "a still picture, or its fallback";
    settle();
    EXPECT_FALSE(inTheForeground(kNotes));

    controller->setRequestedMode(Mode::Live);
    settle();
    EXPECT_EQ(controller->appView(), appView);
    EXPECT_EQ(appView->displayMode(), KSAppViewDisplayMode::Automatic);
    EXPECT_TRUE(inTheForeground(kNotes));
    EXPECT_TRUE(controller->activeTransitions().empty()) << "a completed update is forgotten";
}

TEST_F(KSAppViewControllerTests, AnApplicationThatEndsWhileLiveIsActivatedAgain) {
    const auto controller = controllerFor(kNotes, false);
    controller->setRequestedMode(Mode::Live);
    settle();
    ASSERT_TRUE(inTheForeground(kNotes));
    const auto ended = sceneOf(kNotes);

    WKSceneManager::sharedInstance()->destroySceneWithTransitionContext(
        registry->applicationWithBundleIdentifier(kNotes)->scenes().mainSceneID(), nullptr);
    settle();
    ASSERT_NE(sceneOf(kNotes), nullptr);
    EXPECT_NE(sceneOf(kNotes), ended) << "a scene made anew";
    EXPECT_TRUE(inTheForeground(kNotes));
    EXPECT_EQ(controller->currentMode(), Mode::Live);
}

TEST_F(KSAppViewControllerTests, ActionsGoWithTheNextActivationOrAtOnceWhileLive) {
    const auto controller = controllerFor(kNotes, false);
    const auto first = std::make_shared<WKSAction>();
    controller->setActionsToDeliver({first});
    controller->setRequestedMode(Mode::Live);
    ASSERT_EQ(controller->activeTransitions().size(), 1u);
    EXPECT_EQ(controller->activeTransitions().front()->application()->actions(),
              KSAppViewController::Actions{first});
    EXPECT_TRUE(controller->actionsToDeliver().empty());
    settle();

    const auto second = std::make_shared<WKSAction>();
    controller->setActionsToDeliver({second});
    EXPECT_TRUE(controller->actionsToDeliver().empty());
    EXPECT_TRUE(controller->activeTransitions().empty()) << "no new scene update";
    settle();
    const auto& received = sceneOf(kNotes)->client()->receivedActions();
    EXPECT_NE(std::find(received.begin(), received.end(), second), received.end());
}

TEST_F(KSAppViewControllerTests, ReleasedWithoutInvalidatingItSaysSoAndLetsTheApplicationGo) {
    auto controller = std::make_shared<KSAppViewController>(
        "LockScreenPage",
        KSWorkspaceApplication::entityForApplication(registry->applicationWithBundleIdentifier(kNotes)));
    controller->setAutomatesLifecycle(false);
    controller->setRequestedMode(Mode::Live);
    settle();
    ASSERT_TRUE(inTheForeground(kNotes));

    const auto sink = LogCapture::begin();
    controller = nullptr;
    EXPECT_EQ(
        sink->recordsContaining("AppViewController must be explicitly invalidated before it can deallocate.")
            .size(),
        1u);
    LogCapture::end();
    settle();
    EXPECT_FALSE(inTheForeground(kNotes));
}

#include "multitasking/tests/KSTabletWorkspaceTesting.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "applications/KSApplication.h"

#include <gtest/gtest.h>

namespace {

using KSTestDevice::application;

constexpr const char* kPrimary = "com.example.primary";
constexpr const char* kSide = "com.example.side";

// A tablet showing one application with another beside it.
class KSWorkspaceSideApplicationTests : public KSTabletWorkspaceTest {
protected:
    void SetUp() override {
        installApplications({application(kPrimary, true), application(kSide, true)});
        launch(kPrimary);
    }
    static std::shared_ptr<KSMainDisplaySceneLayoutViewController> layout() {
        return std::dynamic_pointer_cast<KSMainDisplaySceneLayoutViewController>(
            KSSceneLayoutViewController::mainDisplayLayoutViewController());
    }
};

} // namespace

TEST_F(KSWorkspaceSideApplicationTests, OnlyASideApplicationOverTheOtherIsOfTheDefaultStyle) {
    EXPECT_FALSE(KSWorkspaceHasSideApplicationOfDefaultStyle()) << "nothing beside the application";
    for (const auto& front : {KSWorkspacePrimaryApplication(), KSWorkspaceTopApplication()}) {
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->bundleIdentifier(), kPrimary);
    }
    EXPECT_EQ(KSWorkspaceNullApplication(), nullptr);

    putInSideRole(entityOf(kSide));
    ASSERT_EQ(identifierInRole(KSLayoutRole::Side), kSide);
    EXPECT_TRUE(KSWorkspaceHasSideApplicationOfDefaultStyle());

    const auto pin = workspace->createRequestWithOptions(0);
    pin->setApplicationContext(layout()->mainDisplayLayoutState()->transitionContextForSettingSideAppPinned(true));
    ASSERT_TRUE(workspace->executeTransitionRequest(pin));
    settle();
    ASSERT_EQ(layout()->mainDisplayLayoutState()->sideAppPresentationStyle(), KSSideAppPresentationStyle::Pinned);
    EXPECT_FALSE(KSWorkspaceHasSideApplicationOfDefaultStyle()) << "a pinned side application shares the screen";
    EXPECT_NE(KSWorkspaceSideApplication(), nullptr);
}

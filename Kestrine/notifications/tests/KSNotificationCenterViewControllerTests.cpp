#include "notifications/KSNotificationCenterViewController.h"

#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class KSNotificationCenterViewControllerTests : public testing::Test {
protected:
    void SetUp() override { controller->view(); }
    // Runs a whole appearance, or disappearance, of the sheet.
    void appear(bool appearing) {
        controller->beginAppearanceTransitionAnimated(appearing, false);
        controller->endAppearanceTransition();
    }
    // The container's views below its content, bottom first.
    std::vector<std::shared_ptr<TKView>> backgroundViews() const {
        std::vector<std::shared_ptr<TKView>> views;
        for (const auto& view : controller->containerView()->subviews()) {
            if (view == controller->backgroundView() || view == controller->tintView()) {
                views.push_back(view);
            }
        }
        return views;
    }

    std::shared_ptr<KSNotificationCenterViewController> controller =
        std::make_shared<KSNotificationCenterViewController>();
};

} // namespace

TEST_F(KSNotificationCenterViewControllerTests, TheBackgroundIsRebuiltAtTheNextAppearanceAfterItsBlurChanges) {
    ASSERT_TRUE(std::dynamic_pointer_cast<TKBackdropView>(controller->backgroundView())) << "blurred at first";
    ASSERT_TRUE(controller->tintView());
    EXPECT_EQ(backgroundViews(), (std::vector<std::shared_ptr<TKView>>{controller->backgroundView(), controller->tintView()}));
    EXPECT_EQ(controller->containerView()->subviews().front(), controller->backgroundView());
    EXPECT_NEAR(controller->tintView()->backgroundColor()->alpha(), 0.35, 1e-6);

    const auto blurred = controller->backgroundView();
    controller->setBlursBackground(true);
    appear(true);
    EXPECT_EQ(controller->backgroundView(), blurred) << "the same value changes nothing";

    controller->setBlursBackground(false);
    EXPECT_EQ(controller->backgroundView(), blurred) << "not before the next appearance";
    appear(false);
    appear(true);
    EXPECT_FALSE(std::dynamic_pointer_cast<TKBackdropView>(controller->backgroundView()));
    EXPECT_FALSE(controller->tintView()) << "no tint without blur";
    EXPECT_EQ(backgroundViews(), (std::vector<std::shared_ptr<TKView>>{controller->backgroundView()}));

    controller->setShowsBackground(false);
    EXPECT_TRUE(backgroundViews().empty());
    controller->setShowsBackground(true);
    EXPECT_EQ(backgroundViews().size(), 1u);
}

TEST_F(KSNotificationCenterViewControllerTests, AnEnabledGrabberIsLockedUntilTheLockIsDisabled) {
    EXPECT_EQ(controller->contentFrame(), controller->containerView()->frame());
    controller->setGrabberViewEnabled(true);
    EXPECT_TRUE(controller->isGrabberLocked());
    EXPECT_EQ(controller->contentFrame(), controller->grabberContentView()->frame()) << "a pull moves only the tab";
    controller->disableGrabberLock();
    EXPECT_TRUE(controller->isGrabberViewEnabled());
    EXPECT_FALSE(controller->isGrabberLocked());
    controller->setGrabberViewEnabled(false);
    controller->setGrabberViewEnabled(true);
    EXPECT_TRUE(controller->isGrabberLocked()) << "enabling again engages the lock again";
    controller->setGrabberViewEnabled(false);
    EXPECT_FALSE(controller->isGrabberViewEnabled());
    EXPECT_FALSE(controller->isGrabberLocked());
}

TEST_F(KSNotificationCenterViewControllerTests, NewClippingInsetsKeepTheSheetInPlaceOnScreen) {
    const auto root = controller->view();
    const auto sheetOnScreen = [&] {
        return controller->containerView()->convertRectToView(controller->containerView()->bounds(), root);
    };
    const Rect before = sheetOnScreen();
    controller->setClippingInsets({40, 0, 10, 0});
    const EdgeInsets insets = controller->clippingInsets();
    EXPECT_EQ(insets.top, 40);
    EXPECT_EQ(insets.bottom, 10);
    EXPECT_EQ(sheetOnScreen(), before);
    controller->setClippingInsets({40, 0, 10, 0});
    EXPECT_EQ(sheetOnScreen(), before);
}

TEST_F(KSNotificationCenterViewControllerTests, AppearingAndDisappearingAreAnnouncedAlsoWithoutACoverController) {
    std::vector<std::string> posted;
    std::vector<std::shared_ptr<Object>> tokens;
    for (const char* name : {"KSNotificationCenterWillAppearNotification", "KSNotificationCenterDidDisappearNotification"}) {
        tokens.push_back(NotificationCenter::defaultCenter()->addObserverForName(
            name, nullptr, nullptr, [&posted](const Notification& n) { posted.push_back(n.name()); }));
    }
    appear(true);
    appear(false);
    EXPECT_EQ(posted, (std::vector<std::string>{"KSNotificationCenterWillAppearNotification",
                                                "KSNotificationCenterDidDisappearNotification"}));
    for (const auto& token : tokens) {
        NotificationCenter::defaultCenter()->removeObserver(token);
    }
}

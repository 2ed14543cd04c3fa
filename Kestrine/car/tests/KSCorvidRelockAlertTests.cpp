/*
 * Checks the alerts that come with a car: the one a phone puts up for a wired car, which locks the
 * phone if left alone, and those drawn on the car's own screen. The fixture extends the shared
 * phone-with-car setup, lets the phone lock and reads the active alert from the phone's workspace.
 * The relock tests plug in a car, act on the alert and use the clock to tell a lock by button from
 * a lock by timer. The car tests raise an alert through a recipe worked by the volume buttons and
 * follow it down to the pixels drawn.
 */
#include "base/KSShellServices.h"
#include "car/tests/KSCorvidWorkspaceTesting.h"

#include "alerts/KSAlertManager.h"
#include "alerts/KSAlertWindowViewController.h"
#include "car/KSCarWindowLayoutStrategy.h"
#include "car/KSCorvidAlertWindow.h"
#include "car/KSCorvidLoggingAlertItem.h"
#include "car/KSCorvidWindowDelegate.h"
#include "car/KSCorvidRelockUIAlert.h"
#include "car/KSTestCorvidAlert.h"
#include "lock/KSLockScreenManager.h"
#include "testing/KSCorvidAlertRecipe.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"

#include <gtest/gtest.h>

namespace {

using namespace KSCorvidTesting;

class KSCorvidRelockAlertTests : public KSCorvidPhoneWithCarApplications {
protected:
    void SetUp() override {
        // The base setup comes first, because the shell's services used below are reached through
        // the phone it starts.
        KSCorvidPhoneWithCarApplications::SetUp();
        // Start-up is over: the phone may lock.
        KSShellServices::current().lock().lockScreenManager()->_noteStartupTransitionWillBegin();
    }

    // Null stands for several cases: no alert manager, no active alert, or an active alert of
    // another kind. A test that needs the alert must therefore assert it before use.
    static std::shared_ptr<KSCorvidRelockUIAlert> relockAlert() {
        const auto& alerts = KSShellServices::current().workspace().mainWorkspace()->alertManager();
        return alerts ? std::dynamic_pointer_cast<KSCorvidRelockUIAlert>(alerts->activeAlert()) : nullptr;
    }
    static bool uiLocked() { return KSShellServices::current().lock().lockScreenManager()->isUILocked(); }
};

TEST_F(KSCorvidRelockAlertTests, LeftAloneTheAlertLocksThePhoneAfterTenSeconds) {
    // A wired car and a phone without passcode.
    ASSERT_NE(plugInCar(), nullptr);
    RunLoop::advance(1);
    ASSERT_NE(relockAlert(), nullptr);
    EXPECT_FALSE(uiLocked());
    // The ten seconds are bracketed: at 9.5 seconds after plugging in the phone is still unlocked,
    // at 14.5 it is locked.
    RunLoop::advance(8.5);
    EXPECT_FALSE(uiLocked());
    RunLoop::advance(5);
    EXPECT_TRUE(uiLocked());
    EXPECT_EQ(relockAlert(), nullptr);
}

TEST_F(KSCorvidRelockAlertTests, TheHomeButtonOnlyDismissesTheAlertAndOnlyOnce) {
    ASSERT_NE(plugInCar(), nullptr);
    RunLoop::advance(1);
    // Kept in a variable, since the alert must still be asked about its dismissal after it has
    // stopped being the active one.
    const auto alert = relockAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->handleMenuButtonTap());
    EXPECT_TRUE(alert->isAnimatingDismiss());
    // A second press during the dismissal is still taken by the alert, so it does not go on to act
    // as a home press elsewhere.
    EXPECT_TRUE(alert->handleMenuButtonTap());
    RunLoop::advance(1);
    EXPECT_FALSE(alert->isAnimatingDismiss());
    EXPECT_EQ(relockAlert(), nullptr);
    // The lock timer went with the alert.
    RunLoop::advance(15);
    EXPECT_FALSE(uiLocked());
}

TEST_F(KSCorvidRelockAlertTests, TheLockButtonDismissesTheAlertAndLocks) {
    ASSERT_NE(plugInCar(), nullptr);
    RunLoop::advance(1);
    const auto alert = relockAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->handleLockButtonPressed());
    // Four seconds after plugging in, well short of ten, so this lock comes from the button and
    // not from the timer.
    RunLoop::advance(3);
    EXPECT_TRUE(uiLocked());
    EXPECT_EQ(relockAlert(), nullptr);
    EXPECT_THROW(KSCorvidRelockUIAlert::withViewController(std::make_shared<TKViewController>()),
                 InternalInconsistencyException);
}

TEST_F(KSCorvidRelockAlertTests, AWirelessCarShowsNoRelockAlert) {
    RLCarDevice::Description car;
    // Only the transport differs from the default car of the other tests, so the missing alert is
    // due to it.
    car.transportType = RLCarTransportType::Wireless;
    ASSERT_NE(plugInCar(car), nullptr);
    RunLoop::advance(1);
    EXPECT_EQ(relockAlert(), nullptr);
}

TEST_F(KSCorvidRelockAlertTests, TheRecipeShowsOneRedAlertOnTheCarAndVolumeDownTakesItAway) {
    KSCorvidAlertRecipe recipe;
    recipe.handleVolumeIncrease();
    EXPECT_EQ(recipe.alert(), nullptr) << "no car connected";

    const auto controller = plugInCar();
    // The car's screen has to become active before it can take an alert; the assertion below keeps
    // a slow start from looking like a failing recipe.
    RunLoop::advance(5);
    ASSERT_EQ(controller->state(), KSCorvidScreenControllerState::Active);
    recipe.handleVolumeIncrease();
    const auto first = recipe.alert();
    ASSERT_NE(first, nullptr);
    RunLoop::advance(2);
    EXPECT_EQ(controller->alertManager()->activeAlert(), first);
    recipe.handleVolumeIncrease();
    // Compared by pointer: a further press keeps the alert already up and does not stack another.
    EXPECT_EQ(recipe.alert(), first);

    recipe.handleVolumeDecrease();
    // The recipe lets go of its alert at once, while the car's alert manager needs time to take it
    // down.
    EXPECT_EQ(recipe.alert(), nullptr);
    RunLoop::advance(2);
    EXPECT_EQ(controller->alertManager()->activeAlert(), nullptr);
    recipe.handleVolumeIncrease();
    EXPECT_NE(recipe.alert(), nullptr);
    // Because `first` still keeps the old alert alive, a new one cannot share its address, so the
    // comparison is reliable.
    EXPECT_NE(recipe.alert(), first);
}

TEST_F(KSCorvidRelockAlertTests, ACarAlertShowsInACarAlertWindowBesideTheStatusBarThatHandsBackPressesToTheCar) {
    const auto controller = plugInCar();
    RunLoop::advance(5);
    ASSERT_EQ(controller->state(), KSCorvidScreenControllerState::Active);
    KSCorvidAlertRecipe recipe;
    recipe.handleVolumeIncrease();
    RunLoop::advance(2);
    ASSERT_NE(controller->alertManager()->activeAlert(), nullptr);
    const auto window = std::dynamic_pointer_cast<KSCorvidAlertWindow>(controller->alertManager()->alertWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_debugName(), "KSCorvidAlertWindow");
    EXPECT_EQ(window->windowLevel(), KSCorvidAlertWindow::kWindowLevel);
    EXPECT_EQ(window->screen(), controller->screen());
    // The scene stands beside the status bar (a left-hand drive car's is on
    // the left); the window fills it.
    const Rect screenBounds = controller->screen()->bounds();
    const double strip = KSCarWindowLayoutStrategy::kStatusBarWidth;
    // The strip is taken off the left and off the width. On a screen 800 wide with a strip of 60,
    // the scene would start at x 60 and be 740 wide, ending at the right edge.
    const Rect sceneFrame({strip, 0}, {screenBounds.width() - strip, screenBounds.height()});
    EXPECT_EQ(controller->sceneFrameForAlerts(controller->screen()), sceneFrame);
    EXPECT_EQ(controller->alertManager()->alertScene()->settings()->frame(), sceneFrame);
    // The window's frame is relative to its scene, so its origin is zero although the scene itself
    // is shifted.
    EXPECT_EQ(window->frame(), Rect({0, 0}, sceneFrame.size));
    // The phone's orientation turns nothing on the car: the alert fills its window.
    EXPECT_EQ(window->alertWindowController()->view()->frame(), window->bounds());
    EXPECT_EQ(controller->alertManager()->activeAlert()->view()->frame(), window->bounds());
    // The controller is cast to its delegate base first, so that both sides are pointers of the
    // same type.
    EXPECT_EQ(window->corvidWindowDelegate().get(), static_cast<KSCorvidWindowDelegate*>(controller.get()));
    // It is drawn where its scene stands: the red alert reaches the car
    // screen's far edge and leaves the strip to the status bar.
    EXPECT_EQ(window->convertPointToScreen({0, 0}), sceneFrame.origin);
    // At scale 1 a point is one pixel, so screen coordinates serve directly as pixel positions.
    const auto drawn = TKRenderer::surfaceWithScreenScale(controller->screen(), 1);
    ASSERT_NE(drawn, nullptr);
    const TKPixel red{255, 0, 0, 255};
    const int middle = static_cast<int>(screenBounds.height() / 2);
    // Sampled two pixels inside each edge, which shows that the red spans the scene without
    // depending on how the edges themselves are drawn.
    EXPECT_EQ(drawn->pixelBuffer().pixelAt(static_cast<int>(strip) + 2, middle), red);
    EXPECT_EQ(drawn->pixelBuffer().pixelAt(static_cast<int>(screenBounds.width()) - 2, middle), red);
    // The middle of the strip must not be red: an alert drawn from the screen's origin instead of
    // its scene's would cover it.
    EXPECT_NE(drawn->pixelBuffer().pixelAt(static_cast<int>(strip / 2), middle), red);
}

TEST_F(KSCorvidRelockAlertTests, TheLoggingItemsShowOnTheCarAndStayWhenThePhoneLocks) {
    const std::shared_ptr<KSCorvidLoggingAlertItem> items[] = {
        std::make_shared<KSCorvidInitiateLoggingAlertItem>(),
        std::make_shared<KSCorvidCompleteLoggingAlertItem>()};
    for (const auto& item : items) {
        EXPECT_TRUE(item->allowInCar());
        EXPECT_FALSE(item->dismissOnLock());
        EXPECT_FALSE(item->alertTitle().empty());
    }
    // The base item has no logging title of its own, and says so with an empty optional rather
    // than an empty string.
    EXPECT_EQ(KSCorvidLoggingAlertItem().loggingTitle(), std::nullopt);
}

} // namespace

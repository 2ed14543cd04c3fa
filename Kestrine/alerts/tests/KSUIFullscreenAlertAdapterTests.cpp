/*
 * Tests the adapter that lets a fullscreen alert controller act as a shell alert, with a
 * controller whose animations end when the test says so. Calls go in through the adapter or its
 * view; the controller's own notifications come back and make the adapter post its began and ended
 * notifications, which the fixture records in order. The remaining tests cover stacking, the
 * launch flag that reaches the controller a turn later, and the pairing of adapter and view, which
 * throws on a wrong type.
 */
#include "alerts/KSUIFullscreenAlertAdapter.h"

#include "alerts/tests/KSAlertTesting.h"
#include "applications/KSDeactivationSettings.h"
#include "applications/KSStateSettings.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUIFullscreenAlertController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A controller that animates only when the test says it has finished.
class SlowController final : public KSUIFullscreenAlertController {
public:
    // The answer the controller gives about stacking, whichever controller it is asked about.
    bool stacksWithOthers = false;
    int finishedLaunching = 0;
    bool allowStackingOfAlert(const std::shared_ptr<KSUIFullscreenAlertController>&) const override {
        return stacksWithOthers;
    }
    // Both animations do nothing, so the adapter stays in its animating state until finishIn() or
    // finishOut() posts the notification that ends it. This gives a test time to look at the state
    // in between.
    void animateViewIn() override {}
    void animateViewOut() override {}
    void didFinishLaunchingFrontmost() override { ++finishedLaunching; }
    void finishIn() { _post(KSPluginFullscreenAlertDidAnimateInNotification); }
    void finishOut() { _post(KSPluginFullscreenAlertAnimatedOutNotification); }
};

class KSUIFullscreenAlertAdapterTests : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {KSUIFullscreenAlertAdapter::kAnimationInBeganNotification,
                                 KSUIFullscreenAlertAdapter::kAnimationInEndedNotification,
                                 KSUIFullscreenAlertAdapter::kAnimationOutBeganNotification,
                                 KSUIFullscreenAlertAdapter::kAnimationOutEndedNotification}) {
            // Observes with the adapter as the sender, so notifications from another adapter, such
            // as the second one in the stacking test, are not recorded.
            tokens.push_back(NotificationCenter::defaultCenter()->addObserverForName(
                name, adapter, nullptr, [this, name](const Notification&) { posted.emplace_back(name); }));
        }
    }
    void TearDown() override {
        // The observer blocks hold a pointer to the fixture, so they must be gone from the default
        // center before the fixture is destroyed.
        for (const auto& token : tokens) {
            NotificationCenter::defaultCenter()->removeObserver(token);
        }
    }

    std::shared_ptr<SlowController> controller = std::make_shared<SlowController>();
    // Built from the controller, so it has to be declared after it: members are initialized in the
    // order of their declaration.
    std::shared_ptr<KSUIFullscreenAlertAdapter> adapter = KSUIFullscreenAlertAdapter::withAlertController(controller);
    std::vector<std::string> posted;
    std::vector<std::shared_ptr<Object>> tokens;
};

} // namespace

TEST_F(KSUIFullscreenAlertAdapterTests, AnimatingInWithoutPreparingStillBeginsOnce) {
    adapter->animateViewIn();
    // The second call comes while the first animation is still running and must not post another
    // began notification; the list below holds one began and one ended.
    adapter->animateViewIn();
    EXPECT_TRUE(adapter->isCurrentlyAnimatingActivation());
    controller->finishIn();
    EXPECT_FALSE(adapter->isCurrentlyAnimatingActivation());
    // Compares with the literal texts and not with the constants, so a changed notification name
    // fails here.
    EXPECT_EQ(posted, (std::vector<std::string>{"KSAlertAnimationInBeganNotification",
                                                "KSAlertAnimationInEndedNotification"}));
}

TEST_F(KSUIFullscreenAlertAdapterTests, ADismissAnimatesOutOnlyWhenOthersResumeAnimated) {
    adapter->setDisplay(adapter->alertDisplayViewWithSize({10, 10}));
    const auto view = std::dynamic_pointer_cast<KSUIFullscreenAlertViewAdapter>(adapter->display());
    ASSERT_NE(view, nullptr);

    // Without the flag a dismiss neither animates nor posts, and it must leave the view able to be
    // dismissed again below.
    view->dismiss();
    EXPECT_FALSE(adapter->currentlyAnimatingDeactivation());
    EXPECT_TRUE(posted.empty());

    adapter->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertAnimateOthersResumption);
    view->dismiss();
    EXPECT_TRUE(view->isAnimatingOut());
    EXPECT_TRUE(adapter->currentlyAnimatingDeactivation());
    controller->finishOut();
    EXPECT_FALSE(view->isAnimatingOut());
    EXPECT_FALSE(adapter->currentlyAnimatingDeactivation());
    EXPECT_EQ(posted, (std::vector<std::string>{"KSAlertAnimationOutBegan", "KSAlertAnimationOutEnded"}));
}

TEST_F(KSUIFullscreenAlertAdapterTests, OnlyTwoFullscreenAdaptersStackAndOnlyWhenTheControllerAllows) {
    const auto other = KSUIFullscreenAlertAdapter::withAlertController(std::make_shared<SlowController>());
    EXPECT_FALSE(adapter->allowsStackingOfAlert(other));
    controller->stacksWithOthers = true;
    EXPECT_TRUE(adapter->allowsStackingOfAlert(other));
    // The controller still says yes here; the plain alert is refused because it is not a
    // fullscreen adapter.
    EXPECT_FALSE(adapter->allowsStackingOfAlert(std::make_shared<KSTestAlert>("plain")));
    EXPECT_FALSE(adapter->_shouldDismissSwitcherOnActivation());
}

TEST_F(KSUIFullscreenAlertAdapterTests, FinishingLaunchingFrontmostReachesTheControllerOnTheNextTurn) {
    // Goes from No to Yes, so that the second call is a real change of the flag. The controller
    // hears of it when the run loop turns and not within the call, hence the 0 before
    // runUntilIdle() and the 1 after it.
    adapter->setFlagForStateSetting(SWSettingFlagNo, kKSStateSettingFinishedLaunchingFrontmost);
    adapter->setFlagForStateSetting(SWSettingFlagYes, kKSStateSettingFinishedLaunchingFrontmost);
    EXPECT_EQ(controller->finishedLaunching, 0);
    RunLoop::runUntilIdle();
    EXPECT_EQ(controller->finishedLaunching, 1);
}

TEST_F(KSUIFullscreenAlertAdapterTests, TheViewTakesOnlyAFullscreenAdapter) {
    const auto view = std::make_shared<KSUIFullscreenAlertViewAdapter>(Rect::make(0, 0, 1, 1));
    EXPECT_THROW(view->setAlert(std::make_shared<KSAlertAdapter>(std::make_shared<TKViewController>())),
                 InternalInconsistencyException);
    // The check runs in both directions: a view refuses a general alert adapter, and a fullscreen
    // adapter refuses a general alert view.
    EXPECT_THROW(adapter->setDisplay(std::make_shared<KSAlertViewAdapter>(Rect::make(0, 0, 1, 1))),
                 InternalInconsistencyException);
    EXPECT_TRUE(view->isReadyToBeRemovedFromView());
}

#include "base/KSShellServices.h"
#include "switcher/KSSwitcherSlideUpSystemGestureRecognizer.h"

#include "applications/KSApplicationController.h"
#include "base/KSSystemGestureOrientationLock.h"
#include "hardware/KSScrunchSystemGestureRecognizer.h"
#include "hardware/KSSystemGestureManager.h"
#include "homescreen/KSUIController.h"
#include "switcher/KSMainSwitcherGestureCoordinator.h"
#include "switcher/KSSwitchAppSystemGestureRecognizer.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/RunLoop.h"
#include "rearward/RWSTouchInjector.h"
#include "simulator/DeviceProfile.h"
#include "simulator/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Four fingers in a row, where the default pan templates put them.
const std::vector<Point> kRow{{200, 750}, {300, 750}, {400, 750}, {500, 750}};

// The tablet past its start-up, unlocked, with the weather application in front.
class KSSwitcherSlideUpSystemGestureTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("tablet")));
        RunLoop::advance(1.1);
        ui = KSShellServices::current().homeScreen().uiController();
        recognizer = ui->switcherSlideUpGestureRecognizer();
        ASSERT_TRUE(recognizer) << "made on tablets";
        const auto weather =
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
                "com.orvane.weather");
        ASSERT_TRUE(weather);
        KSTestLaunch(weather);
        RunLoop::advance(10);
        ASSERT_TRUE(KSWorkspaceFrontmostApplication());
    }

    void putDown() {
        fingers.clear();
        for (const Point& point : kRow) {
            const auto finger = RWSTouchInjector::sharedInstance()->touchDown(point);
            ASSERT_TRUE(finger);
            fingers.push_back(*finger);
        }
        at = {0, 0};
    }

    // Every finger moves by `step` from where it is, `steps` times, a sixtieth of a second apart.
    void move(Point step, int steps) {
        for (int index = 0; index < steps; ++index) {
            RunLoop::advance(1.0 / 60);
            at = {at.x + step.x, at.y + step.y};
            for (std::size_t finger = 0; finger < fingers.size(); ++finger) {
                RWSTouchInjector::sharedInstance()->touchMove(fingers[finger],
                                                              {kRow[finger].x + at.x, kRow[finger].y + at.y});
            }
        }
    }

    void lift() {
        for (const long finger : fingers) {
            RWSTouchInjector::sharedInstance()->touchUp(finger);
        }
        RunLoop::advance(2);
    }

    bool began() const { return recognizer->recognitionBegan(); }

    KSTestShell shell;
    std::shared_ptr<KSUIController> ui;
    std::shared_ptr<KSSwitcherSlideUpSystemGestureRecognizer> recognizer;
    std::vector<long> fingers;
    Point at;
};

} // namespace

TEST_F(KSSwitcherSlideUpSystemGestureTests, IsASystemGestureOfItsOwnTypeWithTheDefaultHands) {
    EXPECT_TRUE(KSShellServices::current().hardware().mainDisplaySystemGestureManager()->isGestureTypeInstalled(
        KSSystemGestureTypeSwitcherSlideUp));
    EXPECT_EQ(recognizer->templates().size(), KSTouchTemplatePanGestureRecognizer::defaultTemplates().size());
    EXPECT_FALSE(recognizer->recognizesHorizontalPanning());
    EXPECT_TRUE(recognizer->recognizesVerticalPanning());
    EXPECT_EQ(recognizer->requiredDirectionality(), -1);
    EXPECT_EQ(recognizer->animationDistance(), 50);
    EXPECT_TRUE(
        KSShellServices::current().hardware().mainDisplaySystemGestureManager()->gesturesPreventedByStylus().empty())
        << "the tablet takes no pen";
}

TEST_F(KSSwitcherSlideUpSystemGestureTests, ProgressIsTheMotionOverFiftyPointsUpToTheWholeGesture) {
    putDown();
    move({0, -4}, 2);
    ASSERT_TRUE(began()) << "four fingers going up begin it";
    EXPECT_EQ(recognizer->cumulativePercentage(), 0) << "progress counts from the start of the gesture";
    move({0, -4}, 1);
    const double motion = recognizer->cumulativeMotion();
    ASSERT_GT(motion, -50);
    ASSERT_LT(motion, 0) << "up counts negative";
    EXPECT_NEAR(recognizer->cumulativePercentage(), motion / 50, 1e-9);
    EXPECT_FALSE(ui->isAppSwitcherShowing()) << "part of the way opens nothing yet";
    move({0, -6}, 20);
    RunLoop::advance(2);
    EXPECT_TRUE(ui->isAppSwitcherShowing()) << "the whole way up opens the switcher";
    EXPECT_TRUE(KSShellServices::current()
                    .switcher().mainSwitcherGestureCoordinator()
                    ->slideUpGestureRevealedOrDismissedSwitcher());
    lift();
    EXPECT_TRUE(ui->isAppSwitcherShowing()) << "the release does not take it back";
}

TEST_F(KSSwitcherSlideUpSystemGestureTests, LettingGoWhileMovingUpFastOpensTheSwitcher) {
    putDown();
    move({0, -4}, 3);
    ASSERT_TRUE(began());
    ASSERT_FALSE(ui->isAppSwitcherShowing());
    ASSERT_EQ(recognizer->projectedCompletionTypeForInterval(
                  KSMainSwitcherGestureCoordinator::kSlideUpProjectionInterval),
              1);
    lift();
    EXPECT_TRUE(ui->isAppSwitcherShowing());
    EXPECT_FALSE(KSShellServices::current()
                     .switcher().mainSwitcherGestureCoordinator()
                     ->slideUpGestureRevealedOrDismissedSwitcher())
        << "opened by the release, not on the way";
}

// Sideways, or down, the fingers never begin the slide up.
TEST_F(KSSwitcherSlideUpSystemGestureTests, SidewaysOrDownwardMotionDoesNotBegin) {
    struct Case {
        const char* name;
        Point step;
    };
    for (const Case& motion : {Case{"sideways", {-8, -3}}, Case{"down", {0, 6}}}) {
        SCOPED_TRACE(motion.name);
        putDown();
        move(motion.step, 20);
        EXPECT_FALSE(began());
        lift();
        EXPECT_FALSE(ui->isAppSwitcherShowing());
    }
}

// Up is up in the interface: held in landscape, fingers moving along the
// portrait x axis slide up, and along the portrait y axis go sideways.
TEST_F(KSSwitcherSlideUpSystemGestureTests, UpIsTakenInTheGesturesInterfaceOrientation) {
    KSSystemGestureSetLockedOrientation(TKInterfaceOrientation::LandscapeRight);
    putDown();
    move({0, -6}, 20);
    EXPECT_FALSE(began()) << "portrait up is sideways in landscape";
    lift();
    KSSystemGestureSetLockedOrientation(TKInterfaceOrientation::LandscapeRight);
    putDown();
    move({6, 0}, 20);
    RunLoop::advance(2);
    EXPECT_TRUE(ui->isAppSwitcherShowing());
    lift();
    KSSystemGestureUnlockOrientation();
}

TEST(KSSwitcherSlideUpSystemGesturePhoneTests, IsMadeOnlyOnTablets) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone")));
    EXPECT_FALSE(KSShellServices::current().homeScreen().uiController()->switcherSlideUpGestureRecognizer());
    EXPECT_FALSE(KSShellServices::current().hardware().mainDisplaySystemGestureManager()->isGestureTypeInstalled(
        KSSystemGestureTypeSwitcherSlideUp));
}

TEST(KSSwitcherSlideUpSystemGestureStylusTests, OnATabletThatTakesAPenThePenHoldsOffTheMultiFingerGestures) {
    const auto device = SimulatedDevice::sharedInstance();
    ASSERT_FALSE(device->loadEmbeddedProfile("tablet"));
    DeviceProfile profile = *device->profile();
    profile.capabilities.set("stylus-input", Value(true));
    device->setProfile(std::move(profile));
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options()));
    const auto ui = KSShellServices::current().homeScreen().uiController();
    ASSERT_TRUE(ui->switcherSlideUpGestureRecognizer());
    const KSSystemGestureManager::RecognizerSet three{
        std::static_pointer_cast<TKGestureRecognizer>(ui->scrunchSystemGestureRecognizer()),
        std::static_pointer_cast<TKGestureRecognizer>(ui->switcherSlideUpGestureRecognizer()),
        std::static_pointer_cast<TKGestureRecognizer>(ui->switchAppSystemGestureRecognizer())};
    EXPECT_EQ(KSShellServices::current().hardware().mainDisplaySystemGestureManager()->gesturesPreventedByStylus(),
              three);
}

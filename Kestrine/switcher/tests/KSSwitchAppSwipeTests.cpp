/*
 * Drives the tablet's four-finger sideways swipe between applications, from injected touches to
 * the application that ends up in front. The fixture boots a shell, opens three applications so
 * that their order of use is known, and has helpers that put fingers down, move them frame by
 * frame in simulated time and lift them. The tests then read the running gesture transaction, its
 * current swipe and that swipe's animation controller. Time passes through RunLoop::advance, so
 * the order of touches and advances decides what a check sees. A swipe has to be fetched while its
 * gesture runs, because the gesture is gone once its last swipe ends.
 */
#include "base/KSShellServices.h"
#include "switcher/KSSwitchAppSystemGestureWorkspaceTransaction.h"

#include "animations/KSStretchTransformer.h"
#include "animations/KSUISwitchAppSwipeAnimationController.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSSystemGestureOrientationLock.h"
#include "base/KSWindowHost.h"
#include "hardware/KSSystemGestureManager.h"
#include "homescreen/KSUIController.h"
#include "multitasking/KSSwitchAppDosidoAnimator.h"
#include "switcher/KSSwitchAppList.h"
#include "switcher/KSSwitchAppSwipeTransaction.h"
#include "switcher/KSSwitchAppSystemGestureRecognizer.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/RunLoop.h"
#include "rearward/RWSTouchInjector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kWeather = "com.orvane.weather";
const std::string kClock = "com.orvane.clock";
const std::string kCamera = "com.orvane.camera";

// Four fingers in a row, where the default pan templates put them.
const std::vector<Point> kRow{{200, 750}, {300, 750}, {400, 750}, {500, 750}};

// An empty string stands for no application in front, so a comparison with an identifier fails
// plainly instead of reading through null.
std::string frontmost() {
    const auto application = KSWorkspaceFrontmostApplication();
    return application ? application->bundleIdentifier() : "";
}

std::string primaryOf(const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& context) {
    return KSUISwitchAppSwipeAnimationController::primaryBundleIdentifier(context);
}

// The tablet past its start-up with weather, clock and camera opened in that
// order: camera in front, clock before it, weather before that.
class KSSwitchAppSwipeTests : public ::testing::Test {
protected:
    // Start-up has to be over before the home interface is asked for its recognizer. A failed
    // ASSERT inside open() returns from open() alone, so the loop still goes on to the next
    // application, and the last check confirms that the launches ended with camera in front.
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("tablet")));
        RunLoop::advance(1.1);
        ui = KSShellServices::current().homeScreen().uiController();
        recognizer = ui->switchAppSystemGestureRecognizer();
        ASSERT_TRUE(recognizer) << "made on tablets";
        for (const std::string& identifier : {kWeather, kClock, kCamera}) {
            open(identifier);
        }
        ASSERT_EQ(frontmost(), kCamera);
    }

    static void open(const std::string& identifier) {
        const auto application =
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(identifier);
        ASSERT_TRUE(application);
        KSTestLaunch(application);
        // Ten seconds let one launch finish before the next begins, which is what gives the
        // applications their order of use.
        RunLoop::advance(10);
    }

    // Keeps the identifier the injector returns for each finger in the order of kRow, because
    // move() pairs the two by index. The offset goes back to 0, so a second swipe in the same test
    // starts from kRow again.
    void putDown() {
        fingers.clear();
        for (const Point& point : kRow) {
            const auto finger = RWSTouchInjector::sharedInstance()->touchDown(point);
            ASSERT_TRUE(finger);
            fingers.push_back(*finger);
        }
        at = 0;
    }

    // Every finger moves sideways by `step`, `steps` times, a sixtieth of a second apart.
    void move(double step, int steps) {
        for (int index = 0; index < steps; ++index) {
            // Time advances before the touches move, so the distance is spread over time and the
            // movement has a speed. With a step of 12 and 20 steps the fingers end 240 points to
            // the right after a third of a second, which is 720 points a second.
            RunLoop::advance(1.0 / 60);
            at += step;
            for (std::size_t finger = 0; finger < fingers.size(); ++finger) {
                // The position is the starting row plus the running offset, so the fingers keep
                // their spacing of 100 points and their height.
                RWSTouchInjector::sharedInstance()->touchMove(fingers[finger], {kRow[finger].x + at, kRow[finger].y});
            }
        }
    }

    // No time passes here. The caller advances the run loop afterwards to let the swipe play out.
    void lift() {
        for (const long finger : fingers) {
            RWSTouchInjector::sharedInstance()->touchUp(finger);
        }
    }

    std::shared_ptr<KSSwitchAppSystemGestureWorkspaceTransaction> gesture() const {
        return ui->switchAppGestureTransaction();
    }
    // Null when no gesture runs. Tests keep the returned pointer, which lets them go on asking a
    // swipe after the gesture has moved to another one or ended.
    std::shared_ptr<KSSwitchAppSwipeTransaction> swipe() const {
        const auto running = gesture();
        return running ? running->trackingSwipeTransaction() : nullptr;
    }

    KSTestShell shell;
    std::shared_ptr<KSUIController> ui;
    std::shared_ptr<KSSwitchAppSystemGestureRecognizer> recognizer;
    std::vector<long> fingers;
    // How far the row has moved from kRow since putDown(), in points, negative to the left.
    double at = 0;
};

} // namespace

TEST_F(KSSwitchAppSwipeTests, IsTheSwitchAppSystemGestureOfTablets) {
    EXPECT_TRUE(KSShellServices::current().hardware().mainDisplaySystemGestureManager()->isGestureTypeInstalled(
        KSSystemGestureTypeSwitchApp));
    EXPECT_TRUE(recognizer->recognizesHorizontalPanning());
    EXPECT_FALSE(recognizer->recognizesVerticalPanning());
}

// From most to least recent the order is camera, clock, weather. Moving right reaches for the next
// entry, clock, and nothing lies on the other side. The first half looks at the swipe with the
// fingers still down, the second at what follows the release.
TEST_F(KSSwitchAppSwipeTests, ASwipeRightSlidesToTheApplicationUsedBeforeAndLaunchesItAfterAPause) {
    putDown();
    move(12, 20);
    ASSERT_TRUE(gesture()) << "the gesture runs as a workspace transaction";
    const auto first = swipe();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isTrackingGesture());
    EXPECT_EQ(primaryOf(first->nextTransitionContext()), kClock);
    EXPECT_EQ(first->previousTransitionContext(), nullptr) << "camera is the most recent";
    const std::string description = first->description();
    EXPECT_NE(description.find("nextApp"), std::string::npos);
    EXPECT_EQ(description.find("previousApp"), std::string::npos) << "described only where it exists";
    const auto animation = first->animationController();
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->currentDirection(), KSUISwitchAppSwipeAnimationController::kDirectionRight);
    EXPECT_EQ(primaryOf(animation->targetTransitionContext()), kClock);
    EXPECT_TRUE(std::dynamic_pointer_cast<KSSwitchAppDosidoAnimator>(animation->currentAnimator()));
    EXPECT_GT(animation->stepPercentage(), 0);
    EXPECT_EQ(frontmost(), kCamera) << "nothing is launched while the fingers move";

    lift();
    // Goes frame by frame, for at most 120 frames or two seconds, and stops in the frame that ends
    // the animation. One long advance could run through the pause as well, and the pending launch
    // checked next would already be over.
    for (int turn = 0; turn < 120 && !first->isFinishedAnimating(); ++turn) {
        RunLoop::advance(1.0 / 60);
    }
    ASSERT_TRUE(first->isFinishedAnimating());
    EXPECT_EQ(primaryOf(first->endingTransitionContext()), kClock);
    EXPECT_TRUE(first->hasPendingAppLaunch()) << "it waits for a further swipe";
    EXPECT_FALSE(first->autoPiPTransaction());
    // The extra hundredth of a second takes the clock just past the delay, so the
    // picture-in-picture step can be seen before the launch is waited for.
    RunLoop::advance(KSSwitchAppSwipeTransaction::kPendingAppLaunchDelay + 0.01);
    EXPECT_FALSE(first->hasPendingAppLaunch());
    EXPECT_TRUE(first->autoPiPTransaction()) << "the leaving application is offered picture in picture first";
    RunLoop::advance(5);
    EXPECT_EQ(frontmost(), kClock);
    EXPECT_FALSE(gesture()) << "the gesture ends with its last swipe";
}

// The left is the side of more recent applications, and camera is already the most recent. There
// is no target context, so a stretch takes the place of the slide, and the swipe ends at the
// application it started from.
TEST_F(KSSwitchAppSwipeTests, WithNothingThatWayTheApplicationStretchesAndComesBack) {
    putDown();
    move(-12, 20);
    const auto only = swipe();
    ASSERT_TRUE(only);
    const auto animation = only->animationController();
    EXPECT_EQ(animation->currentDirection(), KSUISwitchAppSwipeAnimationController::kDirectionLeft);
    EXPECT_EQ(animation->targetTransitionContext(), nullptr);
    const auto stretch = std::dynamic_pointer_cast<KSStretchTransformer>(animation->currentAnimator());
    ASSERT_TRUE(stretch);
    EXPECT_GT(stretch->stretchFactor(), 1);
    lift();
    RunLoop::advance(0.1);
    EXPECT_FALSE(only->hasPendingAppLaunch());
    RunLoop::advance(5);
    EXPECT_EQ(primaryOf(only->endingTransitionContext()), kCamera) << "a finish forward turns into a cancel";
    EXPECT_EQ(frontmost(), kCamera);
    EXPECT_FALSE(gesture());
}

TEST_F(KSSwitchAppSwipeTests, TurningBackMidSwipeRebuildsTheAnimationForTheOtherSide) {
    putDown();
    move(12, 10);
    const auto only = swipe();
    ASSERT_TRUE(only);
    const auto animation = only->animationController();
    const auto rightward = animation->currentAnimator();
    ASSERT_TRUE(std::dynamic_pointer_cast<KSSwitchAppDosidoAnimator>(rightward));
    // Ten steps took the fingers to +120 and twenty back take them to -120, so they cross their
    // starting point without a lift. The controller stays the same object while its animator is
    // replaced, which is why the old animator is kept for comparison.
    move(-12, 20);
    EXPECT_EQ(animation->currentDirection(), KSUISwitchAppSwipeAnimationController::kDirectionLeft);
    EXPECT_NE(animation->currentAnimator(), rightward);
    EXPECT_TRUE(std::dynamic_pointer_cast<KSStretchTransformer>(animation->currentAnimator()));
    lift();
    RunLoop::advance(5);
    EXPECT_EQ(frontmost(), kCamera);
}

TEST_F(KSSwitchAppSwipeTests, ASwipeLetGoPartWayGoesBackAtOnce) {
    putDown();
    move(8, 5);
    // The fingers rest at 40 points for 30 frames, half a second, so the movement has died down by
    // the release and there is just a short distance to go by.
    move(0, 30);
    const auto only = swipe();
    ASSERT_TRUE(only);
    lift();
    RunLoop::advance(0.6);
    EXPECT_EQ(only->completionType(), -1);
    EXPECT_FALSE(only->hasPendingAppLaunch()) << "no wait, no picture-in-picture";
    EXPECT_FALSE(only->autoPiPTransaction());
    RunLoop::advance(5);
    EXPECT_EQ(frontmost(), kCamera);
}

TEST_F(KSSwitchAppSwipeTests, ASecondSwipeInThePauseInterruptsTheFirstAndWalksOn) {
    putDown();
    move(12, 30);
    const auto first = swipe();
    ASSERT_TRUE(first);
    lift();
    // Stops in the first frame with a launch pending, because the second swipe has to begin inside
    // that pause. Waiting longer would launch clock and end the gesture.
    for (int turn = 0; turn < 120 && !first->hasPendingAppLaunch(); ++turn) {
        RunLoop::advance(1.0 / 60);
    }
    ASSERT_TRUE(first->hasPendingAppLaunch());
    putDown();
    move(12, 30);
    EXPECT_TRUE(first->isInterrupted()) << "the first never launches its target";
    EXPECT_FALSE(first->autoPiPTransaction());
    // Fetched anew, since the gesture now tracks another swipe. Clock was never launched, yet it
    // is where this one starts, so the walk goes from camera over clock to weather.
    const auto second = swipe();
    ASSERT_TRUE(second);
    ASSERT_NE(second, first);
    EXPECT_EQ(primaryOf(second->startingTransitionContext()), kClock) << "it starts where the first ended";
    EXPECT_EQ(primaryOf(second->nextTransitionContext()), kWeather);
    lift();
    RunLoop::advance(6);
    EXPECT_EQ(frontmost(), kWeather);
    EXPECT_FALSE(gesture());
}

TEST_F(KSSwitchAppSwipeTests, AFrontApplicationOutsideTheListRefusesTheGesture) {
    // Camera is in front but missing from this list, so there is no place in it to count
    // neighbours from. The movement is the same 240 points that starts a gesture in other tests,
    // so the refusal comes from the list.
    ui->switchAppList()->setList({kWeather, kClock});
    putDown();
    move(12, 20);
    EXPECT_FALSE(gesture());
    lift();
    RunLoop::advance(2);
    EXPECT_EQ(frontmost(), kCamera);
}

TEST_F(KSSwitchAppSwipeTests, TheControlChannelSwipesWithFourFingers) {
    // Goes through the shell's command instead of the fixture's fingers: 400 points to the right
    // in 0.4 seconds. The eleven-finger command uses run(), whose result can be examined for the
    // refusal.
    shell.perform("swipe 250 750 650 750 --fingers 4 --duration 0.4");
    RunLoop::advance(6);
    EXPECT_EQ(frontmost(), kClock);
    EXPECT_FALSE(shell.run("swipe 250 750 650 750 --fingers 11").isOk()) << "ten fingers at most";
}

// The device turned on its side within the hold of an earlier gesture's
// orientation: the next gesture works in the orientation held, and the shell
// takes that one rather than the one the device is held in.
TEST_F(KSSwitchAppSwipeTests, TheShellTakesTheOrientationTheGestureWorksIn) {
    shell.perform("rotate landscape-left");
    RunLoop::advance(2);
    const auto& windows = KSShellServices::current().base().windowHost();
    ASSERT_TRUE(windows);
    ASSERT_TRUE(TKInterfaceOrientationIsLandscape(windows->activeInterfaceOrientation()));
    // Set after the turn has settled and landscape has been confirmed, so the portrait seen
    // further down comes with the gesture and not from the turn itself.
    KSSystemGestureSetLockedOrientation(TKInterfaceOrientation::Portrait);

    putDown();
    move(12, 20);
    ASSERT_TRUE(gesture());
    EXPECT_EQ(windows->activeInterfaceOrientation(), TKInterfaceOrientation::Portrait);
    lift();
    RunLoop::advance(10);
}

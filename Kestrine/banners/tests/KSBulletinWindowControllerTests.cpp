/*
 * Checks the controller that owns the bulletin window: how long the window lives, when it is key,
 * who hears that it is free, where touches go and which pull gestures may begin. Clients keep the
 * window alive, while named reasons keep it busy, and the two are independent lists. The gesture
 * tests first put the banner, notification centre, control centre or lock screen into a state and
 * then ask the matching allows method. Many also read the log, since the message tells which rule
 * refused. Most tests undo what they set, as the next question depends on the same shared state.
 */
#include "banners/KSBannerControllerTestApi.h"
#include "banners/KSBulletinWindowController.h"
#include "base/KSShellServices.h"

#include "banners/KSBannerController.h"
#include "banners/KSBulletinRootViewController.h"
#include "banners/KSBulletinWindow.h"
#include "notifications/KSNotificationCenterController.h"
#include "settings/KSPrototypeController.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSControlCenterPanel.h"

#include "foundation/LogCapture.h"
#include "harness/TestEnvironment.h"
#include "kestrineui/KSUIIconFirmpressController.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKSoftwareKeyboard.h"
#include "toolkit/TKTextField.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKWindowList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Whether it needs the key window is fixed at construction, and it counts how often it is told
// that the window became key.
class Client final : public Object, public KSBulletinWindowClient {
public:
    explicit Client(bool key) : key(key) {}
    bool requiresKeyWindow() const override { return key; }
    void bulletinWindowDidBecomeKey() override { ++becameKey; }
    const bool key;
    int becameKey = 0;
};

class BusyClient final : public Object, public KSBulletinBusyClient {
public:
    // The callback runs from inside the notification, which lets a test change the controller's
    // busy state while it is still going through its clients.
    explicit BusyClient(std::function<void()> onFree = nullptr) : onFree(std::move(onFree)) {}
    void bulletinWindowStoppedBeingBusy() override {
        ++told;
        if (onFree) {
            onFree();
        }
    }
    std::function<void()> onFree;
    int told = 0;
};

// A control centre that is only up or not.
class ShownControlCenter final : public KSControlCenterPanel {
public:
    // Being visible is constant, so the control centre stops being up only when the panel is taken
    // out of the workspace; dismissing it has no effect.
    bool isVisible() const override { return true; }
    void dismissAnimated(bool) override {}
    bool handleMenuButtonTap() override { return false; }
};

// Looked up on each call, so it follows whichever shell services are current at that moment.
std::shared_ptr<KSBulletinWindowController> controller() {
    return KSShellServices::current().banners().bulletinWindowController();
}

} // namespace

TEST(KSBulletinWindowControllerTests, TheWindowLivesWhileItHasClientsAndIsKeyWhileOneRequiresIt) {
    const auto plain = std::make_shared<Client>(false);
    const auto key = std::make_shared<Client>(true);
    EXPECT_FALSE(controller()->window());

    controller()->addWindowClient(plain);
    // This reference keeps the window object alive after the controller lets go of it, so that its
    // hidden state can still be checked at the end.
    const auto window = controller()->window();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(window->windowLevel(), KSPrototypeController::kLockScreenWindowLevel + 45);
    EXPECT_FALSE(window->isKeyWindow());

    controller()->addWindowClient(key);
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(key->becameKey, 1);

    // The stranger requires the key window, so a removal that did not check for membership could
    // take key status away from the client that is still there.
    controller()->removeWindowClient(std::make_shared<Client>(true));
    EXPECT_TRUE(window->isKeyWindow()) << "a client never added changes nothing";

    // Capture starts only now, so the counts below cover the one removal and not the earlier call
    // for the stranger.
    const auto sink = LogCapture::begin();
    controller()->removeWindowClient(key);
    EXPECT_FALSE(window->isKeyWindow()) << "the last key client resigns the key window";
    EXPECT_EQ(controller()->window(), window) << "but the window stays for the other client";
    // The text is matched only as far as "0x" because the address differs from run to run.
    const auto teardown = sink->recordsContaining("Tearing down Notifications window for client 0x");
    EXPECT_EQ(teardown.size(), 1u) << "the log names the client by its address";
    EXPECT_EQ(sink->recordsContaining("Notifications: remaining clients: 1").size(), 1u);
    EXPECT_TRUE(sink->recordsContaining("mismatch").empty());
    LogCapture::end();

    // With the last client gone the controller hides the window and drops it.
    controller()->removeWindowClient(plain);
    EXPECT_FALSE(controller()->window());
    EXPECT_TRUE(window->isHidden());
}

TEST(KSBulletinWindowControllerTests, BusyClientsHearWhenTheLastReasonGoesUntilOneMakesItBusyAgain) {
    // Clients are told in the order they were added, so this one makes the window busy again
    // before the second has had its turn.
    const auto first = std::make_shared<BusyClient>([] { controller()->setBusyForReason(true, "again"); });
    const auto second = std::make_shared<BusyClient>();
    controller()->addBusyClient(first);
    controller()->addBusyClient(second);

    controller()->setBusyForReason(false, "never held");
    EXPECT_EQ(first->told, 0) << "clearing a reason not held tells nobody";

    controller()->setBusyForReason(true, "a");
    // Reasons form a set, not a count: "a" is set twice but one clearing removes it, leaving only
    // "b" to hold the window.
    controller()->setBusyForReason(true, "a");
    controller()->setBusyForReason(true, "b");
    controller()->setBusyForReason(false, "a");
    EXPECT_TRUE(controller()->isBusy());
    EXPECT_EQ(first->told, 0);

    controller()->setBusyForReason(false, "b");
    EXPECT_EQ(first->told, 1);
    // The controller looks at its busy state between clients and stops as soon as a reason is
    // back. The second client is told when the window next becomes free.
    EXPECT_EQ(second->told, 0) << "the first client made the window busy again";
    EXPECT_TRUE(controller()->isBusy());

    // Without this the first client would set "again" once more, and the second would never be
    // reached.
    first->onFree = nullptr;
    controller()->setBusyForReason(false, "again");
    EXPECT_EQ(second->told, 1);
    EXPECT_FALSE(controller()->isBusy());
}

TEST(KSBulletinWindowControllerTests, TouchesOnNoContentReachTheWindowBelow) {
    const auto below = std::make_shared<TKWindow>();
    below->setHidden(false);
    const auto client = std::make_shared<Client>(false);
    controller()->addWindowClient(client);
    const auto window = controller()->window();
    // Covers only the top left 100 by 50 points: (10, 10) lies on it, while (10, 300) lies below
    // it on the bare window.
    const auto content = std::make_shared<TKView>(Rect{{0, 0}, {100, 50}});
    controller()->rootViewController()->view()->addSubview(content);

    const auto list = TKWindowList::sharedInstance();
    EXPECT_EQ(list->hitTestWithEvent({10, 10}, nullptr, nullptr).view, content);
    EXPECT_EQ(list->hitTestWithEvent({10, 300}, nullptr, nullptr).window, below);
    // Opaque hit testing makes the window keep touches that meet no content. The same point, (10,
    // 300), now goes to it and no longer to the window below.
    window->setHitTestsAsOpaque(true);
    EXPECT_EQ(list->hitTestWithEvent({10, 300}, nullptr, nullptr).window, window);
    controller()->removeWindowClient(client);
}

TEST(KSBulletinWindowControllerTests, ThePullDownIsRefusedWhileTheCentreIsUpOrABannerShows) {
    EXPECT_TRUE(controller()->allowsShowNotificationsGesture());
    EXPECT_FALSE(controller()->allowsHideNotificationsGesture());

    // Puts the banner controller straight into its shown state, neither modal nor busy, without
    // posting a bulletin.
    KSBannerControllerTestApi::noteBannerShownModalBusy(*KSShellServices::current().banners().bannerController(), false,
                                                        false);
    EXPECT_FALSE(controller()->allowsShowNotificationsGesture());
    // The ordinary pull down is refused under a banner, but one that starts from the banner itself
    // may begin.
    EXPECT_TRUE(controller()->allowsShowNotificationsSystemGestureFromBanner());
    EXPECT_TRUE(controller()->allowsDismissBannerGesture());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Not allowing gesture because banner is showing."));
    // The banner has to go first, otherwise it could be the cause of the next refusal in place of
    // the notification centre.
    KSShellServices::current().banners().bannerController()->dismissBannerWithAnimationReason(false, 3);

    const auto notificationCenter = KSShellServices::current().notifications().notificationCenterController();
    notificationCenter->presentAnimatedCompletion(false, nullptr);
    EXPECT_FALSE(controller()->allowsShowNotificationsGesture());
    // Showing and hiding swap over: with the centre up there is nothing to pull down, but it can
    // be pushed away.
    EXPECT_TRUE(controller()->allowsHideNotificationsGesture());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Not allowing gesture because NC is already showing (and the grabber isn't visible)."));
    notificationCenter->dismissAnimated(false);
}

TEST(KSBulletinWindowControllerTests, ThePullDownIsRefusedWhileWhatCoversTheScreenHoldsIt) {
    struct Case {
        const char* what;
        std::function<void()> hold;
        std::function<void()> release;
        const char* refusal;
    };
    // Each entry pairs the state with its undoing and the log text expected from it. Both states
    // are held outside the test, so one that is not released would spoil the next case.
    const std::vector<Case> cases{
        {"the control centre",
         [] { KSShellServices::current().workspace().setControlCenterPanel(std::make_shared<ShownControlCenter>()); },
         [] { KSShellServices::current().workspace().setControlCenterPanel(nullptr); },
         "Not allowing gesture because CC is showing."},
        {"an icon's quick actions", [] { KSUIIconFirmpressController::_setPeekingOrShowing(true); },
         [] { KSUIIconFirmpressController::_setPeekingOrShowing(false); },
         "Not allowing gesture because icon firmpress is peeking or showing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Proves that nothing refuses beforehand, so the refusal after hold() is due to this case
        // alone.
        ASSERT_TRUE(controller()->allowsShowNotificationsGesture());
        c.hold();
        const auto sink = LogCapture::begin();
        EXPECT_FALSE(controller()->allowsShowNotificationsGesture());
        EXPECT_FALSE(controller()->allowsShowNotificationsSystemGestureFromBanner()) << "a banner does not help";
        LogCapture::end();
        // Two records, one for each of the two questions asked while capturing. Both were refused
        // for the same reason, the one coming from a banner included.
        EXPECT_EQ(sink->recordsContaining(c.refusal).size(), 2u);
        c.release();
        EXPECT_TRUE(controller()->allowsShowNotificationsGesture());
    }
}

// A banner being pushed away is not pushed away twice; the centre is not
// pushed up while the keyboard types into its window.
TEST(KSBulletinWindowControllerTests, TheBannerAndTheCentreHoldTheirGesturesWhileBusyWithOne) {
    const auto banners = KSShellServices::current().banners().bannerController();
    KSBannerControllerTestApi::noteBannerShownModalBusy(*banners, false, false);
    ASSERT_TRUE(controller()->allowsDismissBannerGesture());
    // From here the banner is being pushed away, and a second push is refused until the gesture
    // ends.
    KSBannerControllerTestApi::handleSystemDismissGestureWithStatePositionVelocity(
        *banners, static_cast<std::int64_t>(TKGestureRecognizerState::Began), {100, 40}, 0);
    EXPECT_FALSE(controller()->allowsDismissBannerGesture());
    // Ends the gesture that was begun above, so that the banner can be dismissed normally and does
    // not carry its state into the second half.
    KSBannerControllerTestApi::handleSystemDismissGestureWithStatePositionVelocity(
        *banners, static_cast<std::int64_t>(TKGestureRecognizerState::Cancelled), {100, 40}, 0);
    banners->dismissBannerWithAnimationReason(false, 3);

    const auto notificationCenter = KSShellServices::current().notifications().notificationCenterController();
    notificationCenter->presentAnimatedCompletion(false, nullptr);
    ASSERT_TRUE(controller()->allowsHideNotificationsGesture());
    const auto field = std::make_shared<TKTextField>(Rect{{10, 100}, {200, 30}});
    // The field has to be in the bulletin window's own view tree before it becomes first
    // responder, since only typing into that window holds the centre in place.
    controller()->rootViewController()->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(TKSoftwareKeyboard::sharedInstance()->isAutomaticKeyboardOnScreenForResponder(*field));
    EXPECT_FALSE(controller()->allowsHideNotificationsGesture());
    field->resignFirstResponder();
    // Taken off screen without animation, so the next line can be checked at once with no waiting.
    TKSoftwareKeyboard::sharedInstance()->orderOutWithAnimation(false);
    EXPECT_TRUE(controller()->allowsHideNotificationsGesture());
    notificationCenter->dismissAnimated(false);
}

// On the lock screen the centre's system gesture needs the lock screen's
// leave, which the cover gives only to the control centre.
TEST(KSBulletinWindowControllerInTheShellTests, TheLockScreenDecidesWhetherTheCentresSystemGestureMayBegin) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone").withoutUnlocking()));
    // Fetched after the boot, and the same controller is asked before and after unlocking, so only
    // the lock state differs between the two answers.
    const auto bulletins = KSShellServices::current().banners().bulletinWindowController();
    const auto sink = LogCapture::begin();
    EXPECT_FALSE(bulletins->allowsShowNotificationsSystemGesture());
    LogCapture::end();
    // The log text ties the refusal to the lock screen and not to a banner or an open centre,
    // which would refuse with other messages.
    EXPECT_EQ(sink->recordsContaining("Not allowing gesture because we are locked and the lock screen view controller "
                                      "doesn't permit it.")
                  .size(),
              1u);
    shell.turnOnScreenAndUnlock();
    // Unlocking takes time to reach the workspace; the question is asked only once that has
    // settled.
    shell.waitForTheWorkspace();
    EXPECT_TRUE(bulletins->allowsShowNotificationsSystemGesture());
}

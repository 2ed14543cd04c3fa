/*
 * Follows isolated content from its registration with the manager, through the tank that holds it,
 * to the hosts that show it by turns. The manager lends one tank per identifier to named
 * requesters, and the registration ends with the last of them. The tank makes one visible host
 * active, which shows the content live and receives its size and hardware event routing, while
 * another host gets a snapshot. The tests with hosts use the shell's shared manager and one
 * identifier, so they depend on each host giving up its claim when it is destroyed.
 */
#include "base/KSShellServices.h"
#include "search/KSIsolationManager.h"
#include "search/KSIsolationTankController.h"
#include "search/KSIsolationTankWindow.h"
#include "search/KSMultiplexedHostView.h"
#include "search/KSMultiplexingViewController.h"

#include "rearward/RWSEventFocusDeferralProperties.h"
#include "rearward/RWSEventFocusManager.h"
#include "welkin/WKSystemApp.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Value.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kIdentifier = "TestIsolation";

class TestHost : public KSMultiplexingViewController {
public:
    // Every TestHost uses the same identifier, which is what makes two of them compete for one
    // tank.
    TestHost() : KSMultiplexingViewController(std::string(kIdentifier)) {}
    // The count tells which host had to make the content; a host that finds it already registered
    // stays at 0.
    std::shared_ptr<TKViewController> createViewControllerForIsolation() override {
        ++created;
        return std::make_shared<TKViewController>();
    }
    // The base class does its part first in both hosting overrides, so an event is recorded only
    // after that has run.
    void willActivateHosting() override {
        KSMultiplexingViewController::willActivateHosting();
        events.push_back("activate");
    }
    void willDeactivateHosting() override {
        KSMultiplexingViewController::willDeactivateHosting();
        events.push_back("deactivate");
    }
    // Called on a const host, hence the mutable record. It hands out the same view each time, so a
    // test can recognise it by pointer.
    std::shared_ptr<TKView> customSnapshotView() const override {
        // Whether this host still hosted the content when the picture was asked for.
        liveWhenPictured = multiplexedHostingView() && multiplexedHostingView()->hostedContextId() != 0;
        return snapshot;
    }
    const std::shared_ptr<TKView> snapshot = std::make_shared<TKView>();
    mutable std::optional<bool> liveWhenPictured;
    int created = 0;
    std::vector<std::string> events;
};

// Does not run the loop itself; callers drain it before they look at hosting or appearance.
std::shared_ptr<TKWindow> showInWindow(const std::shared_ptr<TKViewController>& root) {
    auto window = std::make_shared<TKWindow>();
    window->setRootViewController(root);
    window->setHidden(false);
    return window;
}

TEST(KSIsolationManagerTests, ARegistrationLastsWhileARequesterBorrowsIt) {
    const auto manager = KSShellServices::current().search().isolationManager();
    const auto controller = std::make_shared<TKViewController>();
    // Nothing can be borrowed before a controller is registered for the identifier.
    EXPECT_THROW(manager->registerRequesterForIsolationIdentifier("host", kIdentifier),
                 InternalInconsistencyException);
    manager->registerViewControllerForIsolationIdentifier(controller, kIdentifier);
    // The pairing is one to one: an identifier takes no second controller, and below, a controller
    // takes no second identifier.
    EXPECT_THROW(manager->registerViewControllerForIsolationIdentifier(std::make_shared<TKViewController>(),
                                                                      kIdentifier),
                 InternalInconsistencyException);
    EXPECT_THROW(manager->registerViewControllerForIsolationIdentifier(controller, "Other"),
                 InternalInconsistencyException);

    const auto tank = manager->registerRequesterForIsolationIdentifier("host", kIdentifier);
    // Asking again gives the same tank and is not counted: the single unregistration of "host"
    // below still ends the registration.
    EXPECT_EQ(manager->registerRequesterForIsolationIdentifier("host", kIdentifier), tank);
    EXPECT_EQ(tank->isolatedViewController(), controller);
    EXPECT_EQ(controller->parentViewController(), tank);
    // The tank's window sits below the normal window level, so its content is seen through the
    // host views.
    EXPECT_LT(tank->isolationWindow()->windowLevel(), TKWindowLevelNormal);
    // Unregistering a name that never borrowed neither throws nor ends the loan of "host".
    manager->unregisterRequesterForIsolationIdentifier("stranger", kIdentifier);
    EXPECT_TRUE(manager->hasRegisteredViewControllerForIdentifier(kIdentifier));
    manager->unregisterRequesterForIsolationIdentifier("host", kIdentifier);
    EXPECT_FALSE(manager->hasRegisteredViewControllerForIdentifier(kIdentifier));
    EXPECT_EQ(tank->isolatedViewController(), nullptr);
    EXPECT_EQ(controller->parentViewController(), nullptr);

    int additions = 0;
    int removals = 0;
    // The addition block runs on each call, even for a pair already added, giving 2. The removal
    // block runs only when there is something to remove: "0x7" was never added, and the second
    // "0x2a" finds the pair gone, giving 1. So two additions are undone by one removal.
    manager->addHIDEventDeferralWithSourceIdentifierForReasonAddition("0x2a", "host", [&] { ++additions; });
    manager->addHIDEventDeferralWithSourceIdentifierForReasonAddition("0x2a", "host", [&] { ++additions; });
    manager->removeHIDEventDeferralWithSourceIdentifierForReasonRemoval("0x7", "host", [&] { ++removals; });
    manager->removeHIDEventDeferralWithSourceIdentifierForReasonRemoval("0x2a", "host", [&] { ++removals; });
    manager->removeHIDEventDeferralWithSourceIdentifierForReasonRemoval("0x2a", "host", [&] { ++removals; });
    EXPECT_EQ(additions, 2);
    EXPECT_EQ(removals, 1);
}

TEST(KSIsolationManagerTests, TheDescriptionNamesTheTanksAndTheirRequesters) {
    // A manager of its own starts with no entries; the shell's shared one could hold those of
    // other hosts.
    const auto manager = std::make_shared<KSIsolationManager>();
    EXPECT_EQ(manager->description().find("identifiersTo"), std::string::npos) << "empty sections are left out";
    manager->registerViewControllerForIsolationIdentifier(std::make_shared<TKViewController>(), kIdentifier);
    manager->registerRequesterForIsolationIdentifier("cover", kIdentifier);
    manager->registerRequesterForIsolationIdentifier("home", kIdentifier);
    const std::string description = manager->description();
    EXPECT_NE(description.find("identifiersToViewControllers"), std::string::npos) << description;
    EXPECT_NE(description.find("<KSIsolationTankController"), std::string::npos) << description;
    EXPECT_NE(description.find("identifiersToRequesters"), std::string::npos) << description;
    EXPECT_NE(description.find("cover; home"), std::string::npos) << description;
    manager->unregisterRequesterForIsolationIdentifier("cover", kIdentifier);
    manager->unregisterRequesterForIsolationIdentifier("home", kIdentifier);
}

TEST(KSIsolationManagerTests, AManagerGoneWhileAHostStillBorrowsFreesItsTank) {
    std::weak_ptr<KSIsolationTankController> tank;
    std::weak_ptr<KSIsolationTankWindow> window;
    {
        auto manager = std::make_shared<KSIsolationManager>();
        manager->registerViewControllerForIsolationIdentifier(std::make_shared<TKViewController>(), kIdentifier);
        // This strong reference is declared after the manager and so is destroyed before it. What
        // keeps the tank and its window alive then must be let go by the manager's own end,
        // although "host" never unregistered.
        const auto borrowed = manager->registerRequesterForIsolationIdentifier("host", kIdentifier);
        tank = borrowed;
        window = borrowed->isolationWindow();
    }
    EXPECT_TRUE(tank.expired());
    EXPECT_TRUE(window.expired());
}

TEST(KSIsolationTankTests, TheHostThatAppearsLastShowsTheContentLiveAndTheOtherASnapshot) {
    const auto first = std::make_shared<TestHost>();
    // Made now but with its view not yet shown, so the first host is alone in the tank for the
    // first half of the test.
    const auto second = std::make_shared<TestHost>();
    const auto firstWindow = showInWindow(first);
    RunLoop::runUntilIdle();
    const auto tank = first->hostingDelegate();
    ASSERT_NE(tank, nullptr);
    const auto isolated = tank->isolatedViewController();
    EXPECT_EQ(tank->activeRequester(), first->contextHostRequester());
    EXPECT_TRUE(first->isHosting());
    EXPECT_EQ(isolated->appearState(), TKViewControllerAppearState::Appeared);
    EXPECT_FALSE(tank->isolationWindow()->isHidden());
    EXPECT_NE(first->multiplexedHostingView()->hostView(), nullptr);

    // The active host's window's hardware events go to the tank window.
    const auto focus = RWSEventFocusManager::sharedInstance();
    // Builds new properties from the window's context id. The target is looked up with them twice,
    // since it changes from the tank's window to the host's own once the host stops hosting.
    const auto hostClient = [](const std::shared_ptr<TKWindow>& window) {
        return std::make_shared<RWSEventFocusDeferralProperties>(WKSystemAppBundleID(), 50, "", window->_contextId());
    };
    EXPECT_EQ(focus->deferralTargetForClient(hostClient(firstWindow))->contextID(),
              tank->isolationWindow()->_contextId());

    const auto secondWindow = showInWindow(second);
    RunLoop::runUntilIdle();
    // The content was already registered by the first host, so the second joins its tank instead
    // of making its own.
    EXPECT_EQ(second->created, 0);
    EXPECT_EQ(second->hostingDelegate(), tank);
    EXPECT_NE(first->contextHostRequester(), second->contextHostRequester());
    EXPECT_EQ(tank->activeRequester(), second->contextHostRequester());
    EXPECT_EQ(first->events, (std::vector<std::string>{"activate", "deactivate"}));
    EXPECT_FALSE(first->isHosting());
    EXPECT_EQ(first->multiplexedHostingView()->snapshotView(), first->snapshot);
    // Taken before the live view left it, so that it pictures what it showed.
    EXPECT_EQ(first->liveWhenPictured, std::optional<bool>(true));
    // Changing hosts must not make the content disappear; it does so only when no visible
    // requester is left, at the end.
    EXPECT_EQ(isolated->appearState(), TKViewControllerAppearState::Appeared);
    EXPECT_EQ(focus->deferralTargetForClient(hostClient(firstWindow))->contextID(), firstWindow->_contextId());

    // A size change of a host that is not hosting goes nowhere.
    first->view()->setFrame(Rect{{0, 0}, {100, 100}});
    first->view()->layoutIfNeeded();
    EXPECT_NE(isolated->view()->frame().size, (Size{100, 100}));
    second->view()->setFrame(Rect{{0, 0}, {120, 200}});
    second->view()->layoutIfNeeded();
    // The active host's layout carries its size to the content at once, without a run of the loop.
    EXPECT_EQ(isolated->view()->frame().size, (Size{120, 200}));

    // Both windows go, since a host that stays visible would remain among the tank's visible
    // requesters and keep its window shown.
    secondWindow->setHidden(true);
    firstWindow->setHidden(true);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(tank->visibleRequesters().empty());
    EXPECT_EQ(isolated->appearState(), TKViewControllerAppearState::Disappeared);
    EXPECT_TRUE(tank->isolationWindow()->isHidden());
}

TEST(KSIsolationTankTests, TheLastHostToGoEndsTheIsolationAndANewHostMakesItAgain) {
    std::weak_ptr<KSIsolationTankController> firstTank;
    {
        const auto host = std::make_shared<TestHost>();
        // Loading the view is enough to register and borrow; the host needs no window for it.
        host->view();
        EXPECT_EQ(host->created, 1);
        firstTank = host->hostingDelegate();
    }
    EXPECT_FALSE(
        KSShellServices::current().search().isolationManager()->hasRegisteredViewControllerForIdentifier(kIdentifier));
    const auto next = std::make_shared<TestHost>();
    next->view();
    EXPECT_EQ(next->created, 1);
    // If the old tank is gone, lock() gives null and this asks that the new host has a tank at
    // all; if something still holds it, the new one must differ.
    EXPECT_NE(next->hostingDelegate(), firstTank.lock());

    EXPECT_THROW(KSMultiplexingViewController(std::nullopt), InternalInconsistencyException);
}

} // namespace

TEST(KSIsolationTankTests, AHostViewThatMovesWhileHostingTellsWhereTheTankNowShows) {
    const auto host = std::make_shared<TestHost>();
    const auto window = showInWindow(host);
    RunLoop::runUntilIdle();
    const auto tank = host->hostingDelegate();
    ASSERT_NE(tank, nullptr);
    std::vector<Value> rects;
    // Observes this tank's window only, so that rect changes of other tanks are not counted.
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSIsolationTankRectDidChangeNotification), tank->isolationWindow(), nullptr,
        [&](const Notification& notification) {
            rects.push_back(notification.userInfo()[KSIsolationTankRectInScreenSpaceKey]);
        });
    const auto hostView = host->multiplexedHostingView();
    hostView->setFrame({{40, 60}, {200, 300}});
    // Posted during setFrame itself: the run loop has not run in between.
    ASSERT_EQ(rects.size(), 1u);
    // The expected origin is worked out independently, from the view to its window and from there
    // to the screen.
    const Point origin = window->convertPointToScreen(hostView->convertPointToView({0, 0}, nullptr));
    EXPECT_EQ(rects[0]["x"].doubleValue(), origin.x);
    EXPECT_EQ(rects[0]["y"].doubleValue(), origin.y);
    EXPECT_EQ(rects[0]["width"].doubleValue(), 200);
    EXPECT_EQ(rects[0]["height"].doubleValue(), 300);

    // With the host's interface turned, the rect is in the turned interface's
    // space, where the tank's content is laid out: there the portrait left
    // edge is the top.
    window->_setRotatableViewOrientationDurationForce(TKInterfaceOrientation::LandscapeLeft, 0, true);
    hostView->setFrame({{40, 60}, {200, 300}});
    // The frame is the same as before and is still told, while the turn on its own has added
    // nothing: one more entry, not two.
    ASSERT_EQ(rects.size(), 2u);
    const double screenHeight = TKScreen::mainScreen()->bounds().height();
    // On a screen 667 high with the view's origin at (40, 60), x becomes 667 - 60 - 300 = 307 and
    // y becomes 40. Width and height change places, so 200 by 300 turns into 300 by 200.
    EXPECT_EQ(rects[1]["x"].doubleValue(), screenHeight - origin.y - 300);
    EXPECT_EQ(rects[1]["y"].doubleValue(), origin.x);
    EXPECT_EQ(rects[1]["width"].doubleValue(), 300);
    EXPECT_EQ(rects[1]["height"].doubleValue(), 200);

    // Out of every window, a move is told to nobody.
    hostView->removeFromSuperview();
    hostView->setFrame({{0, 0}, {100, 100}});
    EXPECT_EQ(rects.size(), 2u);
    // The block writes to the local vector by reference, so it must not be called once this test
    // has returned.
    NotificationCenter::defaultCenter()->removeObserver(token);
}

/*
 * Checks how a controller isolates another one: the isolated view lives in a tank found by
 * identifier, and a container in the isolating controller's view hosts that tank in its place. The
 * tests follow what crosses this split. Behavior and regions pass outward from the isolated
 * controller through its presenter to the root, while events and the root's outside presentation
 * pass inward. Some tests judge the result by the captured logs, and those that depend on deferred
 * work drain the run loop before they look.
 */
#include "KSFoyerTestControllers.h"

#include "base/KSShellServices.h"
#include "cover/KSFoyerIsolatingViewController.h"

#include "search/KSIsolationManager.h"
#include "search/KSIsolationTankController.h"
#include "search/KSMultiplexedHostView.h"

#include "cover/KSFoyerRegion.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/AffineTransform.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>

namespace {

// Isolates a new TestContentViewController as soon as its view loads.
class IsolatingContent : public TestContentViewController {
public:
    ViewControllerClass isolationViewControllerClass() const override {
        return [] { return std::make_shared<TestContentViewController>("isolated"); };
    }
    // Null when nothing is isolated or the isolated controller has another type, so the tests
    // assert on the result before using it.
    std::shared_ptr<TestContentViewController> isolated() const {
        return std::dynamic_pointer_cast<TestContentViewController>(isolatedViewController());
    }
};

bool logged(const std::string& message) {
    return TestEnvironment::logs().containsMessage(message);
}

TEST(KSFoyerIsolationTests, APlainViewControllerIsWrappedInACoverControllerAndHostedInItsContainer) {
    const auto base = std::make_shared<TestContentViewController>();
    EXPECT_FALSE(base->isIsolatingContent());
    const auto plain = std::make_shared<TKViewController>();
    // Isolation needs a loaded view: the same call throws here and succeeds once base->view() has
    // run.
    EXPECT_THROW(base->isolateViewController(plain), InternalInconsistencyException);

    base->view();
    base->isolateViewController(plain);
    const auto wrapper = base->isolatedViewController();
    ASSERT_NE(wrapper, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<KSFoyerViewControllerBase>(plain), wrapper);
    // A bare TKViewController isn't isolated directly. The wrapper takes it as a child and
    // stretches its view over its own bounds.
    EXPECT_EQ(plain->parentViewController(), wrapper);
    EXPECT_EQ(plain->view()->superview(), wrapper->view());
    EXPECT_EQ(plain->view()->frame(), wrapper->view()->bounds());
    EXPECT_EQ(wrapper->presenter(), base);
    EXPECT_TRUE(base->isIsolatingContent());

    // base relates to the two controllers differently: it presents the wrapper, but it is the
    // parent of the container, whose view sits in its own.
    const auto container = base->isolatingViewController();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->parentViewController(), base);
    EXPECT_EQ(container->view()->superview(), base->view());
    // The identifier comes from the isolating controller, not the isolated one, and the same
    // string finds the tank in the isolation manager.
    EXPECT_EQ(container->isolationIdentifier(), "TestContentViewController");
    EXPECT_EQ(container->isolatedViewController(), wrapper);
    EXPECT_FALSE(container->wantsToShareTouches());
    EXPECT_EQ(container->multiplexedHostingView()->superview(), container->view());

    const auto tank = KSShellServices::current().search().isolationManager()->tankForIsolationIdentifier(
        "TestContentViewController");
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->isolatedViewController(), wrapper);
    EXPECT_EQ(container->hostingDelegate(), tank);
    EXPECT_TRUE(wrapper->view()->isDescendantOfView(tank->view()));
    EXPECT_NE(container->contextHostRequester().find("<KSFoyerIsolatingViewController: "), std::string::npos);

    // base already isolates a controller, so a second one is refused rather than swapped in.
    EXPECT_THROW(base->isolateViewController(std::make_shared<TKViewController>()),
                 InternalInconsistencyException);
    EXPECT_THROW(base->isolateViewController(nullptr), InternalInconsistencyException);
    EXPECT_THROW(KSFoyerIsolatingViewController(nullptr, wrapper), InternalInconsistencyException);
    EXPECT_THROW(KSFoyerIsolatingViewController(base, nullptr), InternalInconsistencyException);
}

TEST(KSFoyerIsolationTests, TheIsolatedControllerPublishesThroughTheControllerThatIsolatesIt) {
    const auto root = std::make_shared<TestRootViewController>();
    const auto window = showInWindow(root);
    const auto base = std::make_shared<IsolatingContent>();
    EXPECT_TRUE(base->isIsolatingContent());
    root->presentContentViewControllerAnimated(base, false);
    RunLoop::runUntilIdle();

    const auto isolated = base->isolated();
    ASSERT_NE(isolated, nullptr);
    EXPECT_EQ(isolated->presenter(), base);
    EXPECT_EQ(isolated->participantState(), KSFoyerParticipantState::Active);

    isolated->restricted = KSFoyerCapabilityTodayCenter;
    // The restriction is published by the rebuild, and from there it reaches base and then root
    // without a call on either.
    isolated->rebuildBehavior();
    EXPECT_TRUE(base->behavior()->areRestrictedCapabilities(KSFoyerCapabilityTodayCenter));
    EXPECT_TRUE(root->behavior()->areRestrictedCapabilities(KSFoyerCapabilityTodayCenter));

    const auto home = KSFoyerEvent::eventWithType(KSFoyerEventType::HomeButton);
    // The qualified name runs the handler of KSFoyerViewControllerBase itself and bypasses any
    // override below it. Its answer follows the isolated controller: false until handlesButtons is
    // set, then true for the same event.
    EXPECT_FALSE(base->KSFoyerViewControllerBase::handleEvent(home));
    isolated->handlesButtons = true;
    EXPECT_TRUE(base->KSFoyerViewControllerBase::handleEvent(home));
    EXPECT_FALSE(
        base->KSFoyerViewControllerBase::handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::Unlock)));
    // Delivery doesn't depend on the answer: the first HomeButton and the Unlock returned false
    // and are recorded all the same.
    EXPECT_EQ(isolated->events, (std::vector<std::string>{"HomeButton", "HomeButton", "Unlock"}));
}

TEST(KSFoyerIsolationTests, PresentationsInsideTheIsolatedContentRebuildIt) {
    const auto base = std::make_shared<IsolatingContent>();
    base->view();
    const auto container = base->isolatingViewController();
    const auto sheet = std::make_shared<TKViewController>();

    // The callbacks are called on the container by hand, without a window or a real presentation.
    // The rebuild for a presentation is logged before the call returns.
    container->presentationControllerWillBeginPresenting(sheet);
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("ViewkitModalWillBeginPresenting: <TKViewController")
                     .empty());
    EXPECT_TRUE(logged("rebuilding behavior for view controller presentation"));
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("reason = ViewkitModalPresentation").empty());

    container->presentationControllerDidEndPresenting(sheet);
    container->presentationControllerWillBeginDismissing(sheet);
    container->presentationControllerDidEndDismissing(sheet);
    // The rebuild for a dismissal is deferred: there is no record right after the callbacks, and
    // one once the loop has drained.
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("reason = ViewkitModalDismissal").empty());
    RunLoop::runUntilIdle();
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("reason = ViewkitModalDismissal").empty());
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("ViewkitModalDidEndPresenting: ").empty());
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("ViewkitModalWillBeginDismissing: ").empty());
}

TEST(KSFoyerIsolationTests, PresentingOverTheIsolatedContentThroughTheToolkitRebuildsIt) {
    const auto base = std::make_shared<IsolatingContent>();
    const auto window = showInWindow(base);
    RunLoop::runUntilIdle();
    const auto isolated = base->isolated();
    ASSERT_NE(isolated, nullptr);
    ASSERT_TRUE(base->isolatingViewController()->isHosting());

    // Presented from outside the tank: not the isolated content's business.
    const auto outside = std::make_shared<TKViewController>();
    base->presentViewControllerAnimatedCompletion(outside, false, nullptr);
    base->dismissViewControllerAnimatedCompletion(false, nullptr);
    // Since a dismissal rebuilds later, the loop has to drain before the absence of records means
    // anything.
    RunLoop::runUntilIdle();
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("ViewkitModal").empty());

    const auto sheet = std::make_shared<TKViewController>();
    // Presented from inside the tank, the sheet leads to the same records as the direct callbacks
    // in the test above.
    isolated->presentViewControllerAnimatedCompletion(sheet, false, nullptr);
    EXPECT_TRUE(logged("rebuilding behavior for view controller presentation"));
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("reason = ViewkitModalPresentation").empty());
    const auto tank = base->isolatingViewController()->hostingDelegate();
    EXPECT_EQ(tank->presentedViewControllers(), (std::vector<std::shared_ptr<TKViewController>>{sheet}));

    isolated->dismissViewControllerAnimatedCompletion(false, nullptr);
    // The tank drops the sheet at once, ahead of the deferred rebuild.
    EXPECT_TRUE(tank->presentedViewControllers().empty());
    RunLoop::runUntilIdle();
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("reason = ViewkitModalDismissal").empty());
}

TEST(KSFoyerIsolationTests, DrawingIsSynchronizedOnAnAppearanceChangeOnlyWhileShown) {
    const auto base = std::make_shared<IsolatingContent>();
    const auto window = showInWindow(base);
    RunLoop::runUntilIdle();
    const auto appearanceChanged = KSFoyerEvent::eventWithType(KSFoyerEventType::AppearanceChanged);

    // The layout flag is the probe. While base is shown, the view must be laid out before
    // handleEvent returns; the run loop doesn't turn in between, so no later pass can have cleared
    // the flag.
    base->view()->setNeedsLayout();
    base->handleEvent(appearanceChanged);
    EXPECT_FALSE(base->view()->needsLayout());

    window->setHidden(true);
    ASSERT_TRUE(base->isDisappeared());
    base->view()->setNeedsLayout();
    base->handleEvent(appearanceChanged);
    EXPECT_TRUE(base->view()->needsLayout());
}

// The cover turned for a landscape interface inside a window that keeps the
// screen's portrait frame, as the alert window turns its content: the
// isolated content draws upright in its own landscape window, which the
// isolating container shows in its place.
TEST(KSFoyerIsolationTests, RegionsCrossBetweenTheIsolatedWindowAndThePlaceWhereItIsShown) {
    const auto root = std::make_shared<TestRootViewController>();
    const auto window = showInWindow(root);
    const Size screen = TKScreen::mainScreen()->bounds().size;
    const auto turned = root->view();
    // Center and bounds describe the view apart from its rotation, and the bounds swap the
    // screen's sides. On a 400 by 800 screen the cover is 800 wide and 400 high, centered at (200,
    // 400), and so fills the portrait window.
    turned->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
    turned->setCenter({screen.width / 2, screen.height / 2});
    turned->setBounds(Rect::make(0, 0, screen.height, screen.width));
    const auto base = std::make_shared<IsolatingContent>();
    root->presentContentViewControllerAnimated(base, false);
    RunLoop::runUntilIdle();
    const auto isolated = base->isolated();
    ASSERT_NE(isolated, nullptr);
    // Presented, as the main page's content is in its page.
    isolated->willTransitionToPresented(true);
    isolated->didTransitionToPresented(true);
    const auto container = base->isolatingViewController();
    ASSERT_TRUE(container->isHosting());
    const auto isolatedWindow = isolated->view()->window();
    ASSERT_NE(isolatedWindow, window);
    ASSERT_EQ(container->view()->convertRectToView(container->view()->bounds(), turned), turned->bounds());

    // Out: a strip along the bottom of the isolated content is along the
    // bottom of the turned cover, wherever that is in the window.
    const Rect stripFrame = Rect::make(0, screen.width - 60, screen.height, 20);
    const auto strip = std::make_shared<TKView>(stripFrame);
    isolated->view()->addSubview(strip);
    isolated->registerViewForRole(strip, KSFoyerRegionRole::Accessory);
    isolated->rebuildAppearance();
    // The strip was registered in the isolated window, yet base publishes it in the outer window's
    // coordinates, with the strip view still as its identity.
    const auto presentation = base->presentation();
    ASSERT_NE(presentation, nullptr);
    ASSERT_EQ(presentation->coordinateSpace(), window);
    ASSERT_EQ(presentation->regions().size(), 1u);
    // A quarter turn swaps the sides: 20 high in the cover becomes 20 wide in the window. Extents
    // are rounded to whole points, which also absorbs the floating-point error of a rotation by
    // pi/2.
    const Rect stripInWindow = turned->convertRectToView(stripFrame, window);
    EXPECT_EQ(presentation->regions()[0]->extent(), RoundToScale(stripInWindow, 1));
    EXPECT_EQ(presentation->regions()[0]->identity(), strip);
    // Rows 60 to 180 of the cover. On a 400 wide screen the strip takes rows 340 to 360, so they
    // don't meet, although one is given in the turned view's space and the other in the window's.
    const auto topOfCover =
        KSFoyerRegion::regionForCoordinateSpaceWithExtent(turned, Rect::make(0, 60, screen.height, 120));
    EXPECT_FALSE(presentation->intersectsCoordinateSpace(topOfCover));

    // In: an overlay over the top of the turned cover hides what the
    // isolated content shows there, and only that.
    const auto top = std::make_shared<TKView>(Rect::make(0, 0, screen.height, 200));
    const auto bottom = std::make_shared<TKView>(Rect::make(0, screen.width - 100, screen.height, 30));
    isolated->view()->addSubview(top);
    isolated->view()->addSubview(bottom);
    isolated->registerViewForRole(top, KSFoyerRegionRole::Accessory);
    isolated->registerViewForRole(bottom, KSFoyerRegionRole::Accessory);
    // The overlay enters at the root in window coordinates, and the update hands it down until the
    // isolated controller receives it in its own window's space.
    root->outsidePresentation = KSFoyerPresentation::presentationWithCoordinateSpace(window);
    root->outsidePresentation->addRegion(
        KSFoyerRegion::regionForCoordinateSpace(topOfCover)->role(KSFoyerRegionRole::Overlay));
    root->updatePresentationAnimated(false);
    ASSERT_FALSE(isolated->presentations.empty());
    EXPECT_EQ(isolated->presentations.back()->coordinateSpace(), isolatedWindow);
    // What went in comes back out where it was.
    const Rect overlayInWindow = RoundToScale(turned->convertRectToView(topOfCover->extent(), window), 1);
    for (const auto& region : root->presentation()->regions()) {
        if (region->role() == KSFoyerRegionRole::Overlay) {
            EXPECT_EQ(region->extent(), overlayInWindow);
        }
    }
    // The overlay covers rows 60 to 180. On a 400 wide screen, top spans 0 to 200 and is hidden,
    // while bottom at 300 to 330 and the strip at 340 to 360 stay visible.
    EXPECT_EQ(top->alpha(), 0);
    EXPECT_EQ(bottom->alpha(), 1);
    EXPECT_EQ(strip->alpha(), 1);
}

TEST(KSFoyerIsolationTests, AnIsolatedControllerOutlivesNoneOfItsOwners) {
    std::weak_ptr<KSFoyerViewControllerBase> isolated;
    {
        const auto base = std::make_shared<IsolatingContent>();
        // Loading the view starts the isolation. The weak pointer is no owner, so when base goes
        // at the end of the block, the isolated controller and its registration must go too.
        base->view();
        isolated = base->isolatedViewController();
        EXPECT_TRUE(KSShellServices::current().search().isolationManager()->hasRegisteredViewControllerForIdentifier(
            "IsolatingContent"));
    }
    EXPECT_TRUE(isolated.expired());
    EXPECT_FALSE(KSShellServices::current().search().isolationManager()->hasRegisteredViewControllerForIdentifier(
        "IsolatingContent"));
    // The identifier can be taken again, and its tank now holds the new controller.
    const auto next = std::make_shared<IsolatingContent>();
    next->view();
    EXPECT_EQ(KSShellServices::current()
                  .search().isolationManager()
                  ->tankForIsolationIdentifier(next->foyerIdentifier())
                  ->isolatedViewController(),
              next->isolatedViewController());
}

} // namespace

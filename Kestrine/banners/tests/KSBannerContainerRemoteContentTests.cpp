/*
 * Checks how a banner's controller loads and shows the views that a notification extension serves,
 * on a simulated device where that extension takes a set time to launch. SetUp registers a factory
 * for each of four class names, and each factory keeps the service it makes, so a test can look at
 * both the controller and the extension's side. A test names remote content on the context or the
 * bulletin, calls show(), then advances the run loop past the launch time. The names, the inlay
 * and the launch time must be set before show(), since loading starts from there. What the
 * extension asks of its host ends up in the recording delegate.
 */
#include "banners/KSBannerContainerViewController.h"

#include "banners/KSBannerButtonViewController.h"
#include "banners/KSBannerContainerView.h"
#include "banners/KSBannerContainerViewControllerTestApi.h"
#include "banners/KSBannerContextView.h"
#include "banners/tests/KSBannerTesting.h"

#include "dispatch/RunLoop.h"
#include "foundation/LogCapture.h"
#include "simulator/DeviceProfile.h"
#include "simulator/SimulatedDevice.h"
#include "tidings/TDBulletin.h"
#include "toolkit/TKGestureRecognizer.h"
#include "usernotifications/NCBannerAccessoryHostViewController.h"
#include "usernotifications/NCInteractiveNotificationHostViewController.h"
#include "viewservices/TKServiceViewController.h"
#include "viewservices/TKViewServiceRegistry.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace banners_testing;

const std::string kExtension = "com.orvane.messages.notificationcontent";

// An extension's view of a notification: it keeps the context it was given
// and what its host told it, and wants to be 120 points high.
class ContentService : public TKServiceViewController, public NCInteractiveNotificationServiceInterface {
public:
    // The parameter hides the member of the same name. Tests compare the kept value with the
    // bulletin's context to see that it reached the extension.
    void setNotificationContext(const Value& context) override { this->context = context; }
    // Tests look for this size later: the pulled-down banner must allow at least 120 points, and
    // the accessory's view must measure 320 by 120.
    Size preferredContentSize() const override { return {320, 120}; }
    void interactiveNotificationDidAppear() override { heard.push_back("appeared"); }
    void handleActionIdentifier(const std::string& identifier) override { heard.push_back("handle " + identifier); }
    Value actionContext() const override { return Value{{"choice", "thumbs-up"}}; }
    NCInlayViewService inlayViewService() const override { return inlay; }

    // Gives a test the extension's line back to its host, typed by the interface it wants to call.
    // Tests assert that it is not null before using it.
    template <class Host> std::shared_ptr<Host> host() const { return _hostProxy<Host>(); }

    Value context;
    std::vector<std::string> heard;
    NCInlayViewService inlay;
};

// Notes the calls in order as short strings, so a test can compare a whole sequence at once. Raise
// and keyboard calls leave no entry, so these comparisons cannot see them.
class Delegate final : public Object, public KSBannerContextViewControllerDelegate {
public:
    void bannerViewControllerWillSelectActionWithContext(KSBannerContainerViewController&,
                                                         const std::shared_ptr<KSUIBannerAction>&,
                                                         const std::shared_ptr<Object>& context) override {
        // Held here so that a test can still read it after the tap's handler has returned.
        actionContext = context;
        calls.push_back("will-select");
    }
    void bannerViewControllerDidSelectAction(KSBannerContainerViewController&) override { calls.push_back("did-select"); }
    void bannerViewControllerDidRequestDismissal(KSBannerContainerViewController&) override {
        calls.push_back("dismissal");
    }
    void bannerViewControllerDidRequestSticky(KSBannerContainerViewController&) override { calls.push_back("sticky"); }
    // The entry keeps the flag's value, which tells this overload apart from the plain request
    // above.
    void bannerViewControllerDidRequestSticky(KSBannerContainerViewController&, bool sticky) override {
        calls.push_back(sticky ? "sticky yes" : "sticky no");
    }
    void bannerViewControllerDidReceiveRaiseGesture(KSBannerContainerViewController&) override {}
    void bannerViewControllerDidShrinkForKeyboard(KSBannerContainerViewController&) override {}
    void bannerViewControllerDidPullDown(KSBannerContainerViewController&) override { calls.push_back("pull-down"); }
    std::vector<std::string> calls;
    std::shared_ptr<Object> actionContext;
};

// A banner of a bulletin whose application's notification extension serves
// the views its banner names.
class KSBannerContainerRemoteContentTests : public testing::Test {
protected:
    // Prepares the banner without showing it, so that each test can first name its remote content.
    void SetUp() override {
        install();
        const auto registry = TKViewServiceRegistry::sharedInstance();
        for (const char* name : {"Interactive", "Accessory", "Inside", "Inlay"}) {
            registry->registerViewControllerClass(kExtension, name, [this, name] {
                auto service = std::make_shared<ContentService>();
                if (std::string(name) == "Interactive") {
                    // Read when the factory runs, not when it is registered, so a test may set the
                    // inlay after SetUp but before the content loads.
                    service->inlay = inlay;
                }
                // An entry appears once the class is actually created, so a test can tell from the
                // map whether the extension was asked for it.
                services[name] = service;
                return service;
            });
        }
        bulletin->bulletinID = "b1";
        bulletin->context = Value{{"thread", "ada"}};
        item->notification = bulletin;
        // The number of actions matters: this one is enough for buttons to show, and being the
        // only one it lets a text input action take their place.
        item->actions.push_back(std::make_shared<KSUIBannerAction>(
            "Reply", [this](const auto&, const auto&) { ran.push_back("reply"); }));
        controller->setDelegate(delegate);
    }
    void TearDown() override {
        // A test may already have given up its controller, as the inlay test does.
        if (controller) {
            controller->invalidate();
        }
    }

    // The extension launches in `launchTime` seconds.
    static void install(TimeInterval launchTime = 0.3) {
        // The new profile replaces the one before, so a test that needs a slow extension calls
        // this again before show(). The default of 0.3 seconds falls well within the one second
        // that tests usually advance.
        DeviceProfile device;
        ApplicationProfile extension;
        extension.behavior.launchTime = launchTime;
        extension.bundleIdentifier = kExtension;
        extension.infoDictionary = Value{{std::string(ApplicationProfile::kBundleIdentifierKey), kExtension}};
        extension.entitlements = Value::Dictionary();
        device.applications.push_back(extension);
        SimulatedDevice::sharedInstance()->setProfile(std::move(device));
    }
    void show() {
        // Counting, rather than setting a flag, separates a banner still waiting (0) from one
        // shown (1) and from one that completed twice (2).
        controller->setBannerContextWithReplaceReasonCompletion(context, 0, [this] { ++completions; });
        const auto view = controller->bannerContextView();
        // The view gets the frame of a collapsed banner by hand, from its own minimum height.
        view->setFrame(Rect::make(0, 0, 320, view->minimumHeight()));
    }
    static std::shared_ptr<KSUIBannerAction> interactiveAction() {
        auto action = std::make_shared<KSUIBannerAction>("Open", nullptr);
        // This name and the bundle identifier together must match a registered pair; otherwise the
        // load ends as it does for "Missing".
        action->setRemoteViewControllerClassName("Interactive");
        action->setRemoteServiceBundleIdentifier(kExtension);
        return action;
    }

    std::shared_ptr<KSBannerContainerViewController> controller = KSBannerContainerViewController::make();
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
    std::shared_ptr<Source> source = std::make_shared<Source>();
    std::shared_ptr<Item> item = std::make_shared<Item>("a");
    // Built from source and item, so it must stay declared after both: members are initialised in
    // the order of their declaration.
    std::shared_ptr<KSUIBannerContext> context = std::make_shared<KSUIBannerContext>(source, item);
    std::shared_ptr<TDBulletin> bulletin = std::make_shared<TDBulletin>();
    std::map<std::string, std::shared_ptr<ContentService>> services;
    // What the interactive content wants below the banner.
    NCInlayViewService inlay;
    std::vector<std::string> ran;
    int completions = 0;
};

} // namespace

TEST_F(KSBannerContainerRemoteContentTests, AnInteractiveBannerShowsOnceItsExtensionsContentHasLoaded) {
    context->setRemoteInteractiveAction(interactiveAction());
    show();
    // No run loop time has passed yet, so the extension cannot have launched.
    EXPECT_EQ(completions, 0) << "the banner waits for its remote content";
    RunLoop::advance(1);
    ASSERT_EQ(completions, 1);
    const auto host =
        std::dynamic_pointer_cast<NCInteractiveNotificationHostViewController>(controller->interactiveViewController());
    ASSERT_TRUE(host);
    ASSERT_TRUE(services.count("Interactive"));
    const auto service = services["Interactive"];
    EXPECT_EQ(service->context, bulletin->context);
    EXPECT_FALSE(controller->buttonViewController()) << "the content takes the place of the buttons";
    EXPECT_EQ(controller->bannerContextView()->pullDownView(), host->view());
    EXPECT_TRUE(controller->canPullDown());
    // The 120 is the height the service prefers, so the banner must make room for at least that.
    EXPECT_GE(controller->preferredMaximumHeight(), 120);

    // Fully pulled down, the content hears once that it appeared.
    controller->setBannerPullPercentage(1);
    // The repeat is deliberate: the list compared below would hold "appeared" twice if each full
    // pull were announced.
    controller->setBannerPullPercentage(1);
    EXPECT_EQ(service->heard, std::vector<std::string>{"appeared"});

    // Its service turns a tap around the banner off, then asks for dismissal itself.
    const auto exported = service->host<NCInteractiveNotificationHostExportedInterface>();
    ASSERT_TRUE(exported);
    // On a fully pulled down banner this tap would normally request dismissal, so the silence that
    // follows comes from the switch.
    exported->serviceSetsDismissalEnabled(false);
    KSBannerContainerViewControllerTestApi::handleBannerContainerTapGesture(
        *controller, *controller->bannerTapGestureRecognizer());
    // The pull may already have left an entry, so just the last one is checked; testing for empty
    // first keeps back() off an empty vector.
    EXPECT_TRUE(delegate->calls.empty() || delegate->calls.back() != "dismissal");
    // The switch governs taps alone: the service's own request still gets through while it is off.
    exported->serviceRequestsDismissalWithContext(Value());
    EXPECT_EQ(delegate->calls.back(), "dismissal");
}

TEST_F(KSBannerContainerRemoteContentTests, ATapOnAnInteractiveBannerRunsWithTheContentsActionContext) {
    context->setRemoteInteractiveAction(interactiveAction());
    show();
    RunLoop::advance(1);
    ASSERT_TRUE(controller->interactiveViewController());
    KSBannerContainerViewControllerTestApi::handleBannerTapGesture(*controller,
                                                                   *controller->bannerTapGestureRecognizer());
    const auto actionContext = std::dynamic_pointer_cast<NCInteractiveNotificationActionContext>(delegate->actionContext);
    ASSERT_TRUE(actionContext);
    // The value comes from the service's actionContext(), so the answer has travelled from the
    // extension through the controller to the delegate.
    EXPECT_EQ(actionContext->values()["choice"].asString(), "thumbs-up");
    EXPECT_FALSE(controller->interactiveViewController()) << "the content goes before the action runs";
}

TEST_F(KSBannerContainerRemoteContentTests, TheAccessoryAndTheContentInsideTheBannerComeFromTheBulletinsExtension) {
    bulletin->bannerAccessoryRemoteViewControllerClassName = "Accessory";
    bulletin->bannerAccessoryRemoteServiceBundleIdentifier = kExtension;
    bulletin->secondaryContentRemoteViewControllerClassName = "Inside";
    bulletin->secondaryContentRemoteServiceBundleIdentifier = kExtension;
    show();
    // Accessory and inside content do not hold the banner back: the completion has run before the
    // extension could launch, and they are added to the banner afterwards.
    EXPECT_EQ(completions, 1) << "without remote interactive content the banner shows at once";
    ASSERT_TRUE(controller->buttonViewController());
    RunLoop::advance(1);
    const auto accessory = controller->accessoryViewController();
    const auto inside = controller->secondaryContentViewController();
    ASSERT_TRUE(accessory);
    ASSERT_TRUE(inside);
    EXPECT_EQ(controller->bannerContextView()->accessoryView(), accessory->view());
    EXPECT_EQ(controller->bannerContextView()->secondaryContentView(), inside->view());
    EXPECT_EQ(accessory->view()->frame().size, (Size{320, 120}));
    EXPECT_EQ(services["Accessory"]->context, bulletin->context);

    const auto exported = services["Accessory"]->host<NCBannerAccessoryHostExportedInterface>();
    ASSERT_TRUE(exported);
    // A request without a value reaches the delegate's plain sticky call, while an explicit false
    // reaches the overload with a flag, hence "sticky" and then "sticky no".
    exported->serviceRequestsSticky(std::nullopt);
    exported->serviceRequestsSticky(false);
    exported->serviceRequestsDismissal();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"sticky", "sticky no", "dismissal"}));
}

TEST_F(KSBannerContainerRemoteContentTests, ContentTheExtensionDoesNotServeLeavesNoPlaceBehind) {
    auto action = interactiveAction();
    // The extension itself exists and launches; it is the class name that has no registered
    // factory.
    action->setRemoteViewControllerClassName("Missing");
    context->setRemoteInteractiveAction(action);
    bulletin->bannerAccessoryRemoteViewControllerClassName = "Missing";
    bulletin->bannerAccessoryRemoteServiceBundleIdentifier = kExtension;
    show();
    RunLoop::advance(1);
    // A failed load counts as finished, so the banner shows after one second instead of waiting
    // for the loading timeout.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(controller->interactiveViewController());
    EXPECT_FALSE(controller->accessoryViewController());
    EXPECT_FALSE(controller->bannerContextView()->accessoryView());
    EXPECT_FALSE(controller->bannerContextView()->pullDownView());
}

TEST_F(KSBannerContainerRemoteContentTests, TheInteractiveContentsInlayShowsBelowTheBanner) {
    // Must come before show(), because the factory copies it into the "Interactive" service when
    // that is created.
    inlay = {kExtension, "Inlay"};
    context->setRemoteInteractiveAction(interactiveAction());
    show();
    // Two loads follow one another here: the inlay's name is known only once the interactive
    // content has been created.
    RunLoop::advance(2);
    ASSERT_EQ(completions, 1);
    const auto content = controller->inlayContentViewController();
    ASSERT_TRUE(content);
    EXPECT_EQ(controller->containerView()->inlayView(), content->view());
    EXPECT_EQ(services["Inlay"]->context, bulletin->context);

    controller->invalidate();
    // The local pointer keeps the content alive after its controller is gone, so its connection
    // can still be checked.
    controller.reset();
    EXPECT_FALSE(content->isConnected()) << "the banner's remote content ends with it";
}

TEST_F(KSBannerContainerRemoteContentTests, ABannerWhoseRemoteContentIsLateShowsWithoutItAfterTenSeconds) {
    // With T for the timeout, the extension launches at T + 1, and the steps below stop at T - 1
    // (still waiting), T + 0.5 (timed out, not launched) and T + 1.5 (launched). Changing one step
    // means checking the others.
    install(KSBannerContainerViewController::kRemoteLoadingTimeout + 1);
    context->setRemoteInteractiveAction(interactiveAction());
    // Capturing starts before show() so that no message from the load is missed.
    const auto sink = LogCapture::begin();
    show();
    RunLoop::advance(KSBannerContainerViewController::kRemoteLoadingTimeout - 1);
    EXPECT_EQ(completions, 0);
    RunLoop::advance(1.5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(sink->recordsContaining("Remote view controllers loading timed out for context").size(), 1u);
    LogCapture::end();
    EXPECT_FALSE(controller->interactiveViewController());
    EXPECT_FALSE(controller->accessoryViewController());

    // Content that comes later still takes its place in the shown banner.
    RunLoop::advance(1);
    EXPECT_TRUE(controller->interactiveViewController());
}

TEST_F(KSBannerContainerRemoteContentTests, ABannerThatGoesWhileItsExtensionStillLaunchesLeavesNothingWaiting) {
    // Thirty seconds is far beyond what the test advances, so TearDown invalidates the controller
    // in the middle of the launch.
    install(30);
    context->setRemoteInteractiveAction(interactiveAction());
    show();
    RunLoop::advance(1);
    EXPECT_EQ(completions, 0);
    // The test ends with the extension still launching: its connection goes with the test.
}

TEST_F(KSBannerContainerRemoteContentTests, ABannerWhoseOnlyActionAsksForTextShowsItsFieldAtOnce) {
    auto reply = std::make_shared<KSUIBannerAction>("Reply", nullptr);
    reply->setIdentifier("reply");
    reply->setParameters(Value{{NCNotificationTextInputViewController::kActionButtonTitleKey, "Answer"}});
    context->setTextInputAction(reply);
    show();
    // The field is made locally, so the completion runs within show() and no run loop time is
    // needed.
    EXPECT_EQ(completions, 1);
    const auto field =
        std::dynamic_pointer_cast<NCNotificationTextInputViewController>(controller->interactiveViewController());
    ASSERT_TRUE(field);
    EXPECT_EQ(field->actionIdentifier(), "reply");
    EXPECT_EQ(field->buttonTitle(), "Answer");
    EXPECT_FALSE(controller->buttonViewController());

    // With a second action the buttons show instead.
    item->actions.push_back(std::make_shared<KSUIBannerAction>("Mute", nullptr));
    // A new context is needed, since setting the one already shown would complete without loading
    // anything again.
    context = std::make_shared<KSUIBannerContext>(source, item);
    context->setTextInputAction(reply);
    show();
    EXPECT_FALSE(controller->interactiveViewController());
    EXPECT_TRUE(controller->buttonViewController());
}

/*
 * Checks how the older lock screen stacks overlays by priority and what the topmost one does to
 * the view beneath it: hiding the content, holding an underlay and setting the legibility. A test
 * wraps a content controller in a context, passes it to the lock screen controller to add or
 * remove, and reads the outcome from a log of activations, the ordered list of contexts and the
 * alphas of the views. The last tests look at the temperature warning and the user picture on
 * their own. None of them needs a booted shell.
 */
#include "legacylock/KSLockOverlayContext.h"
#include "legacylock/KSLockOverlayTransition.h"
#include "legacylock/KSLockOverlayView.h"
#include "legacylock/KSLockOverlayViewController.h"
#include "legacylock/KSLockScreenNotificationListController.h"
#include "legacylock/KSLockScreenTemperatureWarningView.h"
#include "legacylock/KSLockScreenTemperatureWarningViewTestApi.h"
#include "legacylock/KSLockScreenUserPictureView.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewController.h"
#include "legacylock/KSLockScreenViewControllerTestApi.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "graphics/TKFont.h"
#include "kestrineuiservices/KSLockOverlayStylePropertiesFactory.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLegibilitySettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Asks to stay hidden, which lets a test tell an overlay that is on top from one that can be seen.
class HiddenOverlayController final : public KSLockOverlayViewController {
public:
    bool shouldBeHidden() const override { return true; }
};

class KSLockOverlayTests : public testing::Test {
protected:
    // The view is created up front because the tests read the overlays' effects from its subviews,
    // and there is no shell here to load it.
    void SetUp() override {
        controller = std::make_shared<KSLockScreenViewController>();
        view = KSLockScreenViewControllerTestApi::lockScreenViewCreatingIfNecessary(*controller);
        ASSERT_TRUE(view);
    }

    // A record whose activation and deactivation are counted in `log`.
    std::shared_ptr<KSLockOverlayContext> overlay(std::uint64_t priority, const std::string& name,
                                                  std::shared_ptr<KSLockOverlayViewController> content = nullptr) {
        // Each record without given content gets a controller of its own, so that alpha, superview
        // and delegate can be checked for one overlay at a time.
        if (!content)
            content = std::make_shared<KSLockOverlayViewController>();
        auto context = std::make_shared<KSLockOverlayContext>(content, priority);
        // The name is captured by value because it is a parameter and gone by the time the block
        // runs. The log is reached through the fixture, which outlives the calls made in the test
        // body.
        context->setActivationBlock([this, name] { log.push_back("+" + name); });
        context->setDeactivationBlock([this, name] { log.push_back("-" + name); });
        return context;
    }

    // Lists the priorities from the bottom up: the overlay on top is the last entry.
    std::vector<std::uint64_t> priorities() const {
        std::vector<std::uint64_t> list;
        for (const auto& context : controller->prioritizedOverlays())
            list.push_back(context->priority());
        return list;
    }

    // Adds without animation, so that a test can read the log and the alphas as soon as the call
    // returns.
    void add(const std::shared_ptr<KSLockOverlayContext>& context) {
        controller->addOverlayTransitionIfNecessaryAnimatedCompletion(context, true, false, nullptr);
    }

    std::shared_ptr<KSLockScreenViewController> controller;
    std::shared_ptr<KSLockScreenView> view;
    std::vector<std::string> log;
};

} // namespace

// Setup (4) arrives alone and is activated. Picture (1) is sorted in below it and logs nothing.
// Blocked (101) goes on top, and the log shows the order of a change: the newcomer is activated
// before the old top is deactivated.
TEST_F(KSLockOverlayTests, OnlyTheHighestPriorityOverlayIsShownAndLowerOnesWait) {
    const auto setup = overlay(4, "setup");
    const auto picture = overlay(1, "picture");
    const auto blocked = overlay(101, "blocked");
    add(setup);
    add(picture);
    add(blocked);
    EXPECT_EQ(priorities(), (std::vector<std::uint64_t>{1, 4, 101}));
    EXPECT_EQ(log, (std::vector<std::string>{"+setup", "+blocked", "-setup"}))
        << "the picture came in below the setup overlay and never showed";
    EXPECT_DOUBLE_EQ(blocked->viewController()->overlayView()->alpha(), 1);
    EXPECT_FALSE(setup->viewController()->overlayView()->superview()) << "off screen while not on top";
    EXPECT_EQ(blocked->viewController()->delegate().get(), controller.get());

    log.clear();
    int completions = 0;
    // Setup waits below the top at this point. Adding it again must neither list it twice nor
    // activate it; the log and the priorities checked further down would show either.
    controller->addOverlayTransitionIfNecessaryAnimatedCompletion(setup, true, true, [&] { ++completions; });
    EXPECT_EQ(completions, 1) << "already in the list: only the completion";
    // Taking the top away brings up the next highest, 4 and not 1, again with the newcomer
    // activated first. The completion has run by the time the call returns.
    controller->removeOverlayTransitionIfNecessaryAnimatedCompletion(blocked, true, false, [&] { ++completions; });
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"+setup", "-blocked"}));
    EXPECT_EQ(priorities(), (std::vector<std::uint64_t>{1, 4}));
    EXPECT_FALSE(blocked->viewController()->delegate());
}

// The content stays hidden as long as some full-screen overlay is on top, although the overlay
// that asks for it changes. Equal priorities are used so that the order of arrival alone decides
// which one stands above.
TEST_F(KSLockOverlayTests, FullScreenOverlaysHideTheLockContentAndHandTheHidingOn) {
    const auto info = overlay(5, "info");
    const auto alarm = overlay(5, "alarm");
    add(info);
    EXPECT_DOUBLE_EQ(view->lockContentView()->alpha(), 0);
    add(alarm);
    EXPECT_EQ(controller->prioritizedOverlays().back(), alarm) << "the later of equal priorities stands above";
    EXPECT_DOUBLE_EQ(view->lockContentView()->alpha(), 0) << "the hiding moved from one name to the other";

    controller->removeOverlayTransitionIfNecessaryAnimatedCompletion(alarm, true, false, nullptr);
    EXPECT_EQ(controller->prioritizedOverlays().back(), info);
    EXPECT_DOUBLE_EQ(view->lockContentView()->alpha(), 0);
    // Takes no context: the overlay on top is the one to go, and here it is the only one left.
    controller->removeOverlay();
    EXPECT_TRUE(controller->prioritizedOverlays().empty());
    RunLoop::advance(1);
    EXPECT_DOUBLE_EQ(view->lockContentView()->alpha(), 1) << "back once the last full-screen overlay has gone";
}

TEST_F(KSLockOverlayTests, AnOverlayOnTopHoldsTheUnderlayAndTheLegibilityUnderItsOwnName) {
    const auto content = std::make_shared<KSLockOverlayViewController>();
    // The view is set on the content before the overlay is added, so its style is already known
    // when the overlay comes on top.
    content->setView(KSLockOverlayView::withFrameStyle(Rect::make(0, 0, 320, 568), 4));
    const auto white = overlay(3, "passcode", content);
    add(white);
    // The question leaves out the notification list's own request, so a yes means that somebody
    // else holds the underlay, here the overlay.
    EXPECT_TRUE(view->hasLockContentUnderlayRequesterOtherThanRequester("NotificationList"));
    EXPECT_DOUBLE_EQ(view->whiteUnderlayView()->alpha(), 1) << "style 4 is the white underlay";
    EXPECT_EQ(controller->legibilitySettings()->style(), 2) << "the overlay's legibility";

    // A style change from an overlay that is not on top is ignored.
    const auto other = std::make_shared<KSLockOverlayViewController>();
    // This controller was never added, so it cannot be on top. Had its request been followed, the
    // white underlay would not have kept its full alpha.
    controller->overlayWantsStyleChange(*other, 0);
    EXPECT_DOUBLE_EQ(view->whiteUnderlayView()->alpha(), 1);

    controller->removeOverlayTransitionIfNecessaryAnimatedCompletion(white, true, false, nullptr);
    EXPECT_FALSE(view->hasLockContentUnderlayRequesterOtherThanRequester("NotificationList"));
    EXPECT_DOUBLE_EQ(view->whiteUnderlayView()->alpha(), 0);
}

TEST_F(KSLockOverlayTests, WhileOnlyTheNotificationListAsksForAnUnderlayItHasItsOwnLook) {
    // Takes the expected alpha from the style factory instead of writing out numbers, so the test
    // checks which style is in use and not how strong its tint is.
    const auto tintOf = [](std::int64_t style) {
        return KSLockOverlayStylePropertiesFactory::overlayPropertiesFactoryWithStyle(style)
            ->propertiesWithGraphicsQuality(100)
            .tintAlpha;
    };
    // The list shows, as the controller shows it: its look, then its request.
    view->setLockContentUnderlayPropertiesFactoryOverride(KSLockScreenNotificationListController::underlayPropertiesFactory());
    view->addLockContentUnderlayWithRequester("NotificationList");
    const double listTint = view->lockUnderlayView()->alpha();
    ASSERT_DOUBLE_EQ(listTint, tintOf(1));
    // Guards the checks below: if both styles had the same tint, they could not tell one look from
    // the other.
    ASSERT_NE(tintOf(3), listTint);

    const auto content = std::make_shared<KSLockOverlayViewController>();
    content->setView(KSLockOverlayView::withFrameStyle(Rect::make(0, 0, 320, 568), 3));
    const auto dark = overlay(3, "dark", content);
    add(dark);
    EXPECT_DOUBLE_EQ(view->lockUnderlayView()->alpha(), tintOf(3)) << "an overlay of its own style brings its look";
    controller->removeOverlayTransitionIfNecessaryAnimatedCompletion(dark, true, false, nullptr);
    EXPECT_DOUBLE_EQ(view->lockUnderlayView()->alpha(), listTint) << "the overlay gone, the list's own look is back";

    // An overlay with no view over the list leaves the list's look in place.
    add(dark);
    // A context without a view controller, at priority 4 over the dark overlay's 3. It has no
    // style to bring, and the dark overlay's look has to go although that overlay is still in the
    // list beneath.
    const auto empty = std::make_shared<KSLockOverlayContext>(nullptr, 4);
    add(empty);
    EXPECT_DOUBLE_EQ(view->lockUnderlayView()->alpha(), listTint);
}

TEST_F(KSLockOverlayTests, AnOverlayThatAsksToStayHiddenComesOnTopInvisibleButActive) {
    const auto hidden = overlay(1, "picture", std::make_shared<HiddenOverlayController>());
    add(hidden);
    EXPECT_DOUBLE_EQ(hidden->viewController()->overlayView()->alpha(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"+picture"}));

    // So does any overlay while the view hides its overlays.
    view->setLockContentOverlaysHiddenForRequester(true, "charging");
    // An ordinary overlay above the hidden one. Its controller does not ask to be hidden, so the
    // alpha of 0 can only come from the view's request.
    const auto passcode = overlay(3, "passcode");
    add(passcode);
    EXPECT_DOUBLE_EQ(passcode->viewController()->overlayView()->alpha(), 0);
}

TEST_F(KSLockOverlayTests, RequesterNamesAreTheRecordsOwn) {
    const auto one = overlay(1, "one");
    const auto two = overlay(1, "two");
    // A reverse search that starts at position 0 can match only there, so a result of 0 means that
    // the name begins with this prefix.
    EXPECT_EQ(KSLockOverlayTransition::underlayRequesterNameForContext(one).rfind("OverlayContext:", 0), 0u);
    // The two records have the same priority and the same kind of content, so the names have to
    // come from the records themselves. With a shared name, one overlay letting go of the underlay
    // would let go for the other as well.
    EXPECT_NE(KSLockOverlayTransition::underlayRequesterNameForContext(one),
              KSLockOverlayTransition::underlayRequesterNameForContext(two));
}

TEST_F(KSLockOverlayTests, TheTemperatureViewPlacesItsTextsAtFixedBaselines) {
    const auto warning = KSLockScreenTemperatureWarningView::withFrame(Rect::make(0, 0, 320, 568));
    EXPECT_DOUBLE_EQ(KSLockScreenTemperatureWarningViewTestApi::titleBaseline(*warning), 114);
    EXPECT_DOUBLE_EQ(KSLockScreenTemperatureWarningViewTestApi::iconYPosition(*warning), 220.5);
    // Centring 321 points in a width of 320 gives (320 - 321) / 2 = -0.5. Rounding down would put
    // the icon at -1, cutting off the fraction puts it at 0. The y given here is overwritten by
    // the layout, which keeps its half point.
    warning->warningIconView()->setFrame(Rect::make(0, 0, 321, 10));
    warning->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(warning->warningIconView()->frame().origin.x, 0) << "-0.5 truncates towards zero";
    EXPECT_DOUBLE_EQ(warning->warningIconView()->frame().origin.y, 220.5);
    const auto title = warning->titleLabel();
    // The baseline is the top of the label plus the font's ascender. Half a point of tolerance
    // leaves room for rounding the label's position.
    EXPECT_NEAR(title->frame().origin.y + title->font()->ascender(), 114, 0.5);
}

// Styles 0 and 1 give monogram style 3, while 2 and 5 give 2. The case of 5 shows that the number
// is not simply passed through.
TEST(KSLockScreenUserPictureViewTests, TheMonogramStyleFollowsTheLegibilityStyle) {
    struct Case {
        std::int64_t legibilityStyle;
        std::int64_t monogramStyle;
    };
    for (const Case item : {Case{0, 3}, Case{1, 3}, Case{2, 2}, Case{5, 2}}) {
        const auto settings = std::make_shared<const TKLegibilitySettings>(item.legibilityStyle, nullptr);
        const auto monogrammer = KSLockScreenUserPictureView::monogrammerForLegibilitySettingsDiameter(settings, 80);
        EXPECT_EQ(monogrammer.style(), item.monogramStyle) << "legibility style " << item.legibilityStyle;
        EXPECT_DOUBLE_EQ(monogrammer.diameter(), 80);
    }
}

TEST(KSLockScreenUserPictureViewTests, TheMonogramSitsAboveTheCentreAndNeedsAContact) {
    const auto picture = KSLockScreenUserPictureView::withFrameStyle(Rect::make(0, 0, 320, 568), 1);
    EXPECT_DOUBLE_EQ(picture->diameter(), KSLockScreenUserPictureView::kDefaultDiameter);
    EXPECT_FALSE(picture->monogramLegibilityView()->image()) << "no contact, nothing drawn";

    // The diameter changes after creation, so the view has to be laid out before its frame is
    // read.
    picture->setDiameter(100);
    picture->setContact(CNContact{"Ada", "Quill"});
    picture->layoutIfNeeded();
    const Rect frame = picture->monogramLegibilityView()->frame();
    EXPECT_DOUBLE_EQ(frame.size.width, 100);
    // Horizontally centred: (320 - 100) / 2 = 110. The vertical centre would be (568 - 100) / 2 =
    // 234, and the monogram sits 20 points above that, at 214.
    EXPECT_DOUBLE_EQ(frame.origin.x, 110);
    EXPECT_DOUBLE_EQ(frame.origin.y, 234 - 20);
}

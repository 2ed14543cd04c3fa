/*
 * Checks the cover's modal cards at two levels: the card view, whose layout depends on which texts
 * it was given, and the controllers that fill it and turn its buttons into actions. The view tests
 * build a 375 by 667 card, lay it out and measure from text baselines. The controller tests first
 * set shared services such as sync, thermal level or lock out, then make a card whose presenter
 * records each action sent to it. Those services are shared objects, so each test sets the state
 * it depends on before it reads a card.
 */
#include "KSFoyerTestControllers.h"

#include "base/KSShellServices.h"
#include "cover/KSFoyerComponent.h"
#include "cover/KSFoyerDeviceBlockViewController.h"
#include "cover/KSFoyerModalView.h"
#include "cover/KSFoyerResetRestoreViewController.h"
#include "cover/KSFoyerStatusTextViewController.h"
#include "cover/KSFoyerTemperatureWarningViewController.h"
#include "workspace/KSFoyerAction.h"

#include "backlight/KSThermalController.h"
#include "base/KSResourceImage.h"
#include "update/KSSyncController.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKVisualEffectView.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

constexpr double kWidth = 375;
constexpr double kHeight = 667;

// The last baseline of a label laid out at its fitting height.
double lastBaseline(const TKLabel& label) {
    const auto font = label.font();
    // The part of a line below its baseline is the line height minus the ascender. For a label
    // ending at y = 300 with a line height of 24 and an ascender of 18, the baseline is at 294.
    // Spare height under the text would shift the result, hence the need for a fitting height.
    return label.frame().maxY() - (font->lineHeight() - font->ascender());
}

std::shared_ptr<KSFoyerModalView> laidOutCard(const std::optional<std::string>& subtitle, bool primary,
                                              bool secondary, bool statusText) {
    auto card = KSFoyerModalView::withFrame(Rect::make(0, 0, kWidth, kHeight));
    card->setShowsStatusText(statusText);
    card->setTitleText("Title");
    card->setSubtitleText(subtitle);
    // A missing text leaves the whole element out and not just its wording, so the flags choose
    // which layout is tested.
    card->setPrimaryActionButtonText(primary ? std::optional<std::string>("Go") : std::nullopt);
    card->setSecondaryActionButtonText(secondary ? std::optional<std::string>("Emergency") : std::nullopt);
    card->layoutSubviews();
    return card;
}

// A card held by a root that records what it is sent.
template <class Card> struct Presented {
    // Both members are built by their initialisers before this body runs, the root ahead of the
    // card. A test has to set the shared state before it declares a `Presented`, since the card is
    // made right there.
    Presented() {
        card->setPresenter(root);
        card->view()->setFrame(Rect::make(0, 0, kWidth, kHeight));
    }
    std::shared_ptr<TestRootViewController> root = std::make_shared<TestRootViewController>();
    std::shared_ptr<Card> card = std::make_shared<Card>();
};

} // namespace

TEST(KSFoyerModalViewTests, TheTitleStandsAboveTheMiddleByWhatFollowsIt) {
    // The middle is at 333.5. A title without a button has its baseline there; a button below
    // lifts it by 27 to 306.5. A subtitle alone doesn't move it.
    const double middle = kHeight / 2;
    struct Case {
        const char* name;
        std::optional<std::string> subtitle;
        bool primary;
        double titleOffset;
    };
    for (const Case& layout :
         {Case{"title alone", std::nullopt, false, 0}, Case{"title and button", std::nullopt, true, -27},
          Case{"one-line title, subtitle and button", "Subtitle", true, -27},
          Case{"title and subtitle", "Subtitle", false, 0}}) {
        const auto card = laidOutCard(layout.subtitle, layout.primary, false, true);
        const double title = lastBaseline(*card->titleLabel());
        EXPECT_NEAR(title, middle + layout.titleOffset, 1) << layout.name;
        // `below` holds the lowest baseline so far, from which the button is measured. With title
        // and button only, the button starts at 306.5 + 27 = 333.5, the middle of the card. With a
        // subtitle its baseline is at 341.5 and the button starts at 368.5.
        double below = title;
        if (layout.subtitle) {
            const auto subtitle = card->subtitleLabel();
            // The gap of 35 runs from the title's last baseline to the subtitle's first one, so it
            // is taken from the top of the subtitle. The button below uses the last baseline,
            // which differs once a subtitle wraps.
            EXPECT_NEAR(subtitle->frame().minY() + subtitle->font()->ascender(), title + 35, 1)
                << layout.name;
            below = lastBaseline(*subtitle);
        }
        if (layout.primary) {
            const Rect button = card->primaryActionButton()->frame();
            EXPECT_NEAR(button.minY(), below + 27, 1) << layout.name;
            EXPECT_EQ(button.size.height, 60) << layout.name;
            // 198 is a lower bound, so a longer title may widen the button, while the height stays
            // at 60.
            EXPECT_GE(button.size.width, 198) << layout.name;
            EXPECT_DOUBLE_EQ(button.midX(), kWidth / 2) << layout.name;
        }
    }
}

TEST(KSFoyerModalViewTests, TheSecondaryButtonRestsAboveTheStatusTextOrTheBottom) {
    const auto baselineOf = [](const KSFoyerModalView& card) {
        const auto& button = *card.secondaryActionButton();
        // This takes the title to start at the button's top edge; an inset above the title would
        // have to be added here.
        return button.frame().minY() + button.titleLabel()->font()->ascender();
    };
    const auto bare = laidOutCard(std::nullopt, false, true, false);
    // Without status text the baseline rests 50 above the bottom, at 617. With it, the distance is
    // 20 and counts from the top of the status text view.
    EXPECT_NEAR(baselineOf(*bare), kHeight - 50, 1);
    const auto withStatus = laidOutCard(std::nullopt, false, true, true);
    EXPECT_NEAR(baselineOf(*withStatus), withStatus->statusTextViewController()->view()->frame().minY() - 20,
                1);
}

TEST(KSFoyerModalViewTests, ElementsComeAndGoWithTheirTexts) {
    auto card = KSFoyerModalView::withFrame(Rect::make(0, 0, kWidth, kHeight));
    EXPECT_TRUE(card->showsDateView());
    card->setShowsStatusText(false);
    card->setFooterText(std::nullopt);
    EXPECT_FALSE(card->showsStatusText()) << "no footer leaves the status text off";
    // A footer is shown in the status text, so setting one turns the status text on even though it
    // was switched off above.
    card->setFooterText("Call 555");
    EXPECT_TRUE(card->showsStatusText());
    EXPECT_EQ(card->footerText(), std::optional<std::string>("Call 555"));
    EXPECT_EQ(card->statusTextViewController()->view()->superview(), card);

    card->setTitleText("Title");
    // The test keeps its own reference, so it can still check that the label has left the card
    // after the card lets go of it.
    const auto label = card->titleLabel();
    EXPECT_EQ(label->superview(), card);
    card->setTitleText(std::nullopt);
    EXPECT_EQ(card->titleLabel(), nullptr);
    EXPECT_EQ(label->superview(), nullptr);
    // With the title gone and no subtitle, image or button set, only the footer is left. Layout is
    // expected to log this combination and carry on.
    card->layoutSubviews();
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "-[KSFoyerModalView layoutSubviews] This view component configuration is unsupported"));
}

TEST(KSFoyerModalViewTests, TheVibrantEffectShowsThePillAsALightFillUnderItsWhiteTitle) {
    const auto card = laidOutCard(std::nullopt, true, false, false);
    const auto button = card->primaryActionButton();
    ASSERT_TRUE(std::dynamic_pointer_cast<KSFoyerModalVisualEffect>(button->visualEffect()));
    EXPECT_DOUBLE_EQ(button->pillView()->alpha(), 0.3);
    // Any effect other than the modal one, here a dark blur, brings the pill back to full opacity,
    // so the light fill is tied to the effect's type.
    button->setVisualEffect(TKBlurEffect::effectWithStyle(TKBlurEffectStyle::Dark));
    EXPECT_DOUBLE_EQ(button->pillView()->alpha(), 1);
    const auto config = KSFoyerModalVisualEffect::effectConfig();
    EXPECT_EQ(config.filterType, "vibrantDark");
    EXPECT_DOUBLE_EQ(config.tintColor->alpha(), 0.3);
}

TEST(KSFoyerModalViewTests, ThePrimaryButtonsPillFadesWhilePressed) {
    const auto card = laidOutCard(std::nullopt, true, false, false);
    const auto button = card->primaryActionButton();
    ASSERT_NE(button->pillView(), nullptr);
    // The corner radius is read after layout because it follows the size: 30 is half the button's
    // height of 60, which makes the ends round.
    button->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(button->effectView()->layer()->cornerRadius(), 30);
    button->sendActionsForControlEvents(TKControlEventTouchDown);
    RunLoop::advance(0.2);
    // Pressing fades the alpha of the pill's background colour. The view's own alpha, 0.3 under
    // the modal effect, is a separate value, so the press can't undo it. The 0.2 seconds before
    // each check let the fade finish.
    EXPECT_DOUBLE_EQ(button->pillView()->backgroundColor()->alpha(), 0.5);
    button->sendActionsForControlEvents(TKControlEventTouchUpInside);
    RunLoop::advance(0.2);
    EXPECT_DOUBLE_EQ(button->pillView()->backgroundColor()->alpha(), 1);
}

TEST(KSFoyerModalCardTests, ACardDarkensTheCoverHidesThePagesAndDismissesOnEitherButton) {
    Presented<KSFoyerResetRestoreViewController> presented;
    const auto& card = presented.card;
    EXPECT_EQ(card->presentationType(), 2);
    EXPECT_EQ(card->presentationPriority(), 590);
    // The appearance starts without the card's wishes, and the card adds its own to it.
    KSFoyerAppearance appearance("test");
    card->aggregateAppearance(appearance);
    EXPECT_EQ(appearance.backgroundStyle(), KSFoyerBackgroundStyle::Dark);
    const auto component = [&](KSFoyerComponentType type) {
        // The result is dereferenced by the checks below, so the lookup has to find a component
        // for the two parts that stay visible as well as for the two hidden ones.
        return appearance.componentForTypeProperty(type, KSFoyerComponentPropertyHidden);
    };
    EXPECT_FALSE(component(KSFoyerComponentType::DateView)->isHidden());
    EXPECT_TRUE(component(KSFoyerComponentType::PageContent)->isHidden());
    EXPECT_TRUE(component(KSFoyerComponentType::PageControl)->isHidden());
    EXPECT_FALSE(component(KSFoyerComponentType::StatusBar)->isHidden());
    KSFoyerBehavior behavior;
    card->aggregateBehavior(behavior);
    EXPECT_TRUE(behavior.areRestrictedCapabilities(KSFoyerCapabilityUnlock | KSFoyerCapabilityVeska |
                                                   KSFoyerCapabilityControlCenter |
                                                   KSFoyerCapabilityNotificationCenter));

    // The handlers are called directly, without a tap. Both buttons dismiss this card, and the
    // order of the calls fixes the order of the recorded actions.
    card->handlePrimaryActionForView(*card->modalView());
    card->handleSecondaryActionForView(*card->modalView());
    ASSERT_EQ(presented.root->actions.size(), 2u);
    EXPECT_EQ(presented.root->actions[0].action->type(), KSFoyerActionType::Dismiss);
    EXPECT_EQ(presented.root->actions[1].action->type(), KSFoyerActionType::Dismiss);
}

TEST(KSFoyerModalCardTests, TheResetRestoreCardNamesWhatIsUnderWay) {
    const auto sync = KSShellServices::current().update().syncController();
    struct Case {
        bool restoring;
        bool resetting;
        std::int64_t state;
        std::optional<std::string> title;
    };
    // State 9 has no wording and gives no title at all. With neither flag set, the restore wording
    // is used, even for state 0.
    for (const Case& state :
         {Case{true, false, 1, "Restore in Progress"}, Case{true, false, 4, "Restore Failed"},
          Case{true, false, 9, std::nullopt}, Case{false, true, 1, "Erasing Handra"},
          Case{false, true, 2, "Erase Completed"}, Case{false, false, 0, "Restore in Progress"}}) {
        sync->setRestoring(state.restoring);
        sync->setResetting(state.resetting);
        // Both states get the same number, so only the flags decide which one is read: 1 gives
        // "Restore in Progress" while restoring and "Erasing Handra" while resetting.
        sync->setRestoreState(state.state);
        sync->setResetState(state.state);
        EXPECT_EQ(KSFoyerResetRestoreViewController::currentTextForResetOrRestoreState(), state.title)
            << state.restoring << state.resetting << state.state;
    }
}

TEST(KSFoyerModalCardTests, TheTemperatureCardShowsTheColdThermometerBelowZero) {
    // The levels lie on both sides of the boundary: -1 is cold, while 0 already takes the ordinary
    // picture.
    for (const std::int64_t level : {-1, 0, 2}) {
        KSShellServices::current().backlight().thermalController()->setLevel(level);
        Presented<KSFoyerTemperatureWarningViewController> presented;
        const auto card = presented.card->modalView();
        EXPECT_FALSE(card->showsDateView());
        EXPECT_EQ(card->titleText(), std::optional<std::string>("Temperature"));
        EXPECT_EQ(card->secondaryActionButtonText(), std::optional<std::string>("Emergency"));
        const auto expected = KSResourceImageNamed("cover", level < 0 ? "TemperatureCold" : "Temperature");
        ASSERT_NE(card->image(), nullptr);
        // Pixels are compared because the card's image and the one loaded here needn't be the same
        // object.
        EXPECT_TRUE(*card->image()->pixelBuffer() == *expected->pixelBuffer()) << level;
        // The secondary button opens the emergency dialer here, unlike on the reset and restore
        // card, where it dismisses.
        presented.card->handleSecondaryActionForView(*card);
        ASSERT_EQ(presented.root->actions.size(), 1u);
        EXPECT_EQ(presented.root->actions[0].action->type(), KSFoyerActionType::EmergencyDialer);
    }
}

TEST(KSFoyerModalCardTests, TheDeviceBlockCardFollowsTheBlockWhileOnScreen) {
    const auto lockOut = KSFLockOutController::sharedInstance();
    // Attempts are added until the block begins, so the test doesn't depend on how many that
    // takes. The first block is expected to last one minute, and the next failed attempt raises it
    // to five.
    while (!lockOut->isBlocked()) {
        lockOut->noteFailedAttempt();
    }
    Presented<KSFoyerDeviceBlockViewController> presented;
    const auto& card = presented.card;
    const auto view = card->modalView();
    EXPECT_EQ(view->titleText(), std::optional<std::string>("Handra is disabled"));
    EXPECT_EQ(view->subtitleText(), std::optional<std::string>("try again in 1 minute"));
    EXPECT_EQ(view->secondaryActionButtonText(), std::optional<std::string>("Emergency"));
    // The appearance calls are made by hand, as no window presents the card. Updating runs only
    // between appearing and disappearing.
    card->beginAppearanceTransitionAnimated(true, false);
    card->endAppearanceTransition();
    EXPECT_TRUE(card->isUpdatingText());
    lockOut->noteFailedAttempt();
    // The card refreshes its text as time passes, so the run loop has to move before the new
    // duration can be read.
    RunLoop::advance(1);
    EXPECT_EQ(view->subtitleText(), std::optional<std::string>("try again in 5 minutes"));
    card->beginAppearanceTransitionAnimated(false, false);
    card->endAppearanceTransition();
    EXPECT_FALSE(card->isUpdatingText());

    // A tablet has no emergency button.
    SWPlatform::sharedInstance()->setDeviceClass(2);
    Presented<KSFoyerDeviceBlockViewController> onATablet;
    EXPECT_EQ(onATablet.card->modalView()->secondaryActionButton(), nullptr);
}

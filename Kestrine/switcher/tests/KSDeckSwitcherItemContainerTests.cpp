/*
 * Exercises one card of the deck: its scrolling and killing, its blur, its icon and name, and its
 * dismissal. The card asks a delegate for decisions and reports kills, progress and taps back to
 * it; here a fake deck supplies the answers and records the reports. Most tests build a card with
 * makeCard, change the deck, the settings or a card property, force a layout and read the
 * resulting frames, filters or records. Settings and accessibility switches are shared objects, so
 * they are put in place before a card is built and restored after each test.
 */
#include "base/KSShellServices.h"
#include "switcher/KSDeckSwitcherItemContainer.h"

#include "icons/tests/DeviceScreenTestSupport.h"
#include "scenes/KSDisplayItem.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "switcher/KSDeckSwitcherIconImageContainerView.h"
#include "switcher/KSDeckSwitcherPageView.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Locale.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayerFilter.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The deck, as one card sees it, with its answers set by the test.
class FakeDeck final : public Object, public KSDeckSwitcherItemContainerDelegate {
public:
    bool isDisplayItemOfContainerRemovable(const KSDeckSwitcherItemContainer&) override { return removable; }
    bool shouldShowIconAndLabelOfContainer(const KSDeckSwitcherItemContainer&) override { return showsIcon; }
    // Each call is kept in order, so the list shows both how often the card asked for a kill and
    // with what velocity.
    void killDisplayItemOfContainerWithVelocity(KSDeckSwitcherItemContainer&, double velocity) override {
        kills.push_back(velocity);
    }
    bool canSelectDisplayItemOfContainerNumberOfTaps(const KSDeckSwitcherItemContainer&, unsigned long) override {
        return true;
    }
    void selectedDisplayItemOfContainer(KSDeckSwitcherItemContainer&) override { ++selections; }
    // The page's resting place in the card. Its 60-point top and 360-point foot are the numbers
    // behind the blur strip's expected bounds.
    Rect frameForPageViewOfContainerFullyPresented(const KSDeckSwitcherItemContainer&, bool) override {
        return page;
    }
    void scrollViewKillingProgressUpdatedOfContainer(double progress, KSDeckSwitcherItemContainer&) override {
        progresses.push_back(progress);
    }
    // Added to the page's height of 300, this puts the kill threshold at an offset of 400.
    double minimumVerticalTranslationForKillingOfContainer(const KSDeckSwitcherItemContainer&) override {
        return 100;
    }

    bool removable = true;
    bool showsIcon = true;
    Rect page = Rect::make(0, 60, 200, 300);
    std::vector<double> kills;
    std::vector<double> progresses;
    int selections = 0;
};

class KSDeckSwitcherItemContainerTests : public ::testing::Test {
protected:
    // The 2x scale matters as well as the size: the smallest visible blur is worked out from half
    // a pixel.
    void SetUp() override {
        useDevice(0, Size{375, 667}, 2);
        window = std::make_shared<TKWindow>(Rect::make(0, 0, 375, 667));
        window->makeKeyAndVisible();
    }
    // Both values live in shared objects that outlast the fixture, so a test that changed them
    // would otherwise affect the next one.
    void TearDown() override {
        TKAccessibilitySettings::sharedInstance()->setReduceTransparencyEnabled(false);
        settings()->simplicityOptions = 0;
    }

    static std::shared_ptr<KSAppSwitcherSettings> settings() {
        return KSShellServices::current().settings().prototypeController()->rootSettings()->appSwitcherSettings();
    }

    // A card of 200 x 360 points with its page, in a window.
    std::shared_ptr<KSDeckSwitcherItemContainer> makeCard() {
        auto card = KSDeckSwitcherItemContainer::withFrame(
            Rect::make(0, 0, 200, 360), KSDisplayItem::displayItemWithTypeDisplayIdentifier("App", "com.example.notes"),
            deck);
        card->setPageView(KSDeckSwitcherPageView::withFrame(Rect::make(0, 0, 200, 300)));
        window->addSubview(card);
        card->layoutIfNeeded();
        return card;
    }
    // Gives null when the layer has no such filter. The filter is looked up afresh at each call,
    // so a test reads what the layer holds at that moment.
    static std::shared_ptr<const TKLayerFilter> blurOf(const KSDeckSwitcherItemContainer& card) {
        for (const auto& filter : card.layer()->filters()) {
            if (filter->name() == KSDeckSwitcherItemContainer::kBlurFilterName) return filter;
        }
        return nullptr;
    }

    std::shared_ptr<FakeDeck> deck = std::make_shared<FakeDeck>();
    std::shared_ptr<TKWindow> window;
};

} // namespace

TEST_F(KSDeckSwitcherItemContainerTests, ARemovableCardHasAKillPageAndAFixedOneBounces) {
    const auto card = makeCard();
    const auto& scroller = card->verticalScrollView();
    // The scroller begins 180 points above the 360-point card and ends at its foot, which makes it
    // 540 tall. A removable card has two such pages, hence 1080; the second is the kill page.
    EXPECT_EQ(scroller->frame(), Rect::make(0, -180, 200, 540));
    EXPECT_EQ(scroller->contentSize(), (Size{200, 1080}));
    // The page's top meets the card's top at rest.
    EXPECT_EQ(card->pageView()->frame(), Rect::make(0, 180, 200, 300));

    // Changing the deck's answer is not noticed by itself. The card asks again during layout, so a
    // layout has to be requested.
    deck->removable = false;
    card->setNeedsLayout();
    card->layoutIfNeeded();
    EXPECT_EQ(scroller->contentSize(), (Size{200, 540}));
    // The content is now exactly as tall as the scroller, so without this setting there would be
    // nothing to pull.
    EXPECT_TRUE(scroller->alwaysBounceVertical());
    // Pulled past the threshold anyway: a fixed card is never killed.
    scroller->setContentOffset(Point{0, 500});
    EXPECT_TRUE(deck->kills.empty());
    // Progress is still reported for a fixed card, so a delegate cannot take progress alone as a
    // sign that a kill will follow.
    EXPECT_FALSE(deck->progresses.empty());
}

TEST_F(KSDeckSwitcherItemContainerTests, AKillCarriesTheVelocityOfTheDragThatAimedAtTheKillPage) {
    const auto card = makeCard();
    // The test calls the card's scroll callbacks itself, in the order of a real drag: begin,
    // offset changes, then the end with its velocity and target.
    const auto& scroller = card->verticalScrollView();
    // Threshold: 100 of translation plus the 300-point page.
    card->scrollViewWillBeginDragging(scroller);
    scroller->setContentOffset(Point{0, 200});
    // An offset of 200 out of the 400-point threshold is half way.
    EXPECT_NEAR(card->killingProgress(), 0.5, 1e-9);
    EXPECT_TRUE(deck->kills.empty());
    // Crossed while the finger still drags: no velocity is known yet.
    scroller->setContentOffset(Point{0, 400});
    EXPECT_EQ(deck->kills, std::vector<double>{0});

    // An offset of 540 is one scroller height, which is where the kill page starts.
    Point target{0, 540};
    card->scrollViewWillEndDraggingWithVelocityTargetContentOffset(scroller, Point{0, 2.5}, &target);
    scroller->setContentOffset(Point{0, 450});
    // Every offset change at or past the threshold here asks for a kill again, so the delegate
    // must cope with repeated calls for one card.
    EXPECT_EQ(deck->kills, (std::vector<double>{0, 2.5}));
    // A drag that ends short of the kill page keeps the last velocity.
    target = Point{0, 100};
    // The target of 100 is not the kill page, so the 9 is ignored and the next kill still carries
    // 2.5.
    card->scrollViewWillEndDraggingWithVelocityTargetContentOffset(scroller, Point{0, 9}, &target);
    scroller->setContentOffset(Point{0, 460});
    EXPECT_EQ(deck->kills.back(), 2.5);
}

TEST_F(KSDeckSwitcherItemContainerTests, NoBlurWithReducedTransparencyOrTheNoBlursOption) {
    struct Case {
        const char* name;
        bool reduceTransparency;
        std::int64_t simplicity;
        bool blurs;
    };
    for (const Case& c : {Case{"default", false, 0, true}, Case{"reduce transparency", true, 0, false},
                          Case{"no blurs", false, KSDeckSwitcherItemContainer::kSimplifyBlurs, false}}) {
        SCOPED_TRACE(c.name);
        TKAccessibilitySettings::sharedInstance()->setReduceTransparencyEnabled(c.reduceTransparency);
        // The switches are set before the card is made, so the card is built under them.
        settings()->simplicityOptions = c.simplicity;
        const auto card = makeCard();
        EXPECT_EQ(card->blurEnabled(), c.blurs);
        // The filter is there from the start, before a radius progress has been set.
        EXPECT_EQ(blurOf(*card) != nullptr, c.blurs);
        card->setContentBlurRadiusProgress(0.5);
        if (c.blurs) {
            // Half of the full 8-point radius.
            EXPECT_EQ(blurOf(*card)->inputRadius(), 4);
            EXPECT_EQ(blurOf(*card)->inputQuality(), "low");
        } else {
            // With blurs off there is no filter at all, rather than one with a radius of zero.
            EXPECT_TRUE(card->layer()->filters().empty());
        }
        card->removeFromSuperview();
    }
}

TEST_F(KSDeckSwitcherItemContainerTests, TheBlurGoesBelowHalfAPixel) {
    const auto card = makeCard();
    // On a 2x screen half a pixel is 0.25 points: 0.05 of the 8-point blur is above it.
    card->setContentBlurRadiusProgress(0.05);
    EXPECT_NEAR(blurOf(*card)->inputRadius(), 0.4, 1e-9);
    EXPECT_NEAR(card->layer()->rasterizationScale(), 0.97, 1e-9);
    // 0.03 of 8 points is 0.24, just under the 0.25 limit, so the radius becomes exactly 0 and the
    // layer returns to full rasterization scale.
    card->setContentBlurRadiusProgress(0.03);
    EXPECT_EQ(blurOf(*card)->inputRadius(), 0);
    EXPECT_EQ(card->layer()->rasterizationScale(), 1);
}

TEST_F(KSDeckSwitcherItemContainerTests, TheBlurCoversTheUncoveredStripIconAndName) {
    const auto card = makeCard();
    // The icon and name exist only after this call, and the strip is expected to reach over them.
    card->prepareToBecomeVisibleIfNecessary();
    card->setContentBlurRadiusProgress(1);
    card->setUnobscuredMargin(50);
    card->layoutIfNeeded();
    const Rect strip = *blurOf(*card)->inputBounds();
    // From above the icon (37 points over the page) to the page's foot, 50
    // points of the page wide but reaching over the name, grown by 22.4.
    EXPECT_NEAR(strip.minY(), 60 - 37 - 22.4, 0.5);
    EXPECT_NEAR(strip.maxY(), 360 + 22.4, 0.5);
    EXPECT_NEAR(strip.minX(), -22.4, 0.5);
    // Only a lower bound is checked, since the strip also stretches over the name, whose width
    // depends on the font.
    EXPECT_GE(strip.maxX(), 50 + 22.4);
    // Once dismissing, the whole page blurs.
    card->viewDismissing(card->displayItem(), false, 1, nullptr);
    // Setting the progress refreshes the strip after the dismissal. The strip is still grown by
    // 22.4 at 0.9, so the growth does not shrink with the radius.
    card->setContentBlurRadiusProgress(0.9);
    EXPECT_NEAR(blurOf(*card)->inputBounds()->maxX(), 200 + 22.4, 0.5);
    EXPECT_FALSE(card->verticalScrollView()->isScrollEnabled());
}

TEST_F(KSDeckSwitcherItemContainerTests, ARasterizedCardWidensItsStripInDoublingSteps) {
    auto card = KSDeckSwitcherItemContainer::withFrame(
        Rect::make(0, 0, 375, 600), KSDisplayItem::displayItemWithTypeDisplayIdentifier("App", "com.example.notes"),
        deck);
    // Before rasterizing, the margin is taken as given; this 50 is the starting point for the
    // steps that follow.
    card->setUnobscuredMargin(50);
    card->layer()->setShouldRasterize(true);
    card->setUnobscuredMargin(100);
    // While rasterized, the card takes more than it is asked for: a request for 100 gives 200. The
    // later 80 already fits within that and changes nothing, and 250 goes past 200 but stops at
    // the card's width of 375.
    EXPECT_EQ(card->unobscuredMargin(), 200);
    card->setUnobscuredMargin(80);
    EXPECT_EQ(card->unobscuredMargin(), 200);
    card->setUnobscuredMargin(250);
    EXPECT_EQ(card->unobscuredMargin(), 375);
}

TEST_F(KSDeckSwitcherItemContainerTests, TheIconAndNameShowOnlyWhenTheDeckAndSettingsAllow) {
    struct Case {
        const char* name;
        bool deckShows;
        std::int64_t simplicity;
        bool shown;
    };
    for (const Case& c : {Case{"shown", true, 0, true}, Case{"declined by the deck", false, 0, false},
                          Case{"no icons", true, KSDeckSwitcherItemContainer::kSimplifyIcons, false}}) {
        SCOPED_TRACE(c.name);
        deck->showsIcon = c.deckShows;
        settings()->simplicityOptions = c.simplicity;
        const auto card = makeCard();
        card->prepareToBecomeVisibleIfNecessary();
        // Both the deck and the settings must agree; a refusal from either means the views are not
        // created, so callers have to expect null.
        EXPECT_EQ(card->iconImageView() != nullptr, c.shown);
        EXPECT_EQ(card->iconTitle() != nullptr, c.shown);
        // This also runs in the cases where no icon was made, so it must work with nothing to
        // remove. The container itself stays and is merely emptied.
        card->respondToBecomingInvisibleIfNecessary();
        EXPECT_EQ(card->iconImageView(), nullptr);
        EXPECT_TRUE(card->iconAndLabelContainer()->subviews().empty());
        card->removeFromSuperview();
    }
}

TEST_F(KSDeckSwitcherItemContainerTests, TheIconAndNameKeepTheirSizeAndFadeAsThePageRises) {
    const auto card = makeCard();
    card->prepareToBecomeVisibleIfNecessary();
    card->setContentPageViewScale(0.5);
    card->layoutIfNeeded();
    const auto& container = card->iconAndLabelContainer();
    // The page is drawn at half size, so the container is scaled by 2 to cancel it: 0.5 x 2 = 1.
    // The icon's frame, in the container's own coordinates, stays 29 points.
    EXPECT_EQ(container->transform(), AffineTransform::makeScale(2, 2));
    EXPECT_EQ(card->iconImageView()->frame(), Rect::make(14, 0, 29, 29));
    EXPECT_EQ(container->alpha(), 1);
    // An offset of 120 is part of the way up, so the alpha must lie strictly between 0 and 1; its
    // exact value is left open.
    card->verticalScrollView()->setContentOffset(Point{0, 120});
    EXPECT_LT(container->alpha(), 1);
    EXPECT_GT(container->alpha(), 0);
}

TEST_F(KSDeckSwitcherItemContainerTests, TheNameEndsShortOfTheCardInFront) {
    struct Case {
        const char* name;
        double margin;
        double width; // negative: the name's own width
    };
    // The name starts 51 points in (the icon's 14 and 29, and 8 after it) and
    // stays 8 points clear of where the card in front begins.
    for (const Case& c : {Case{"room for all of it", 400, -1}, Case{"cut", 150, 150 - 51 - 8},
                          Case{"no room for a word's start", 90, 0}}) {
        SCOPED_TRACE(c.name);
        const auto card = makeCard();
        card->prepareToBecomeVisibleIfNecessary();
        card->iconTitle()->setText("A Rather Long Name");
        card->setUnobscuredMargin(c.margin);
        card->layoutIfNeeded();
        // The frame is copied before sizeToFit below resizes the label, so the laid-out width can
        // be compared with the natural one.
        const Rect frame = card->iconTitle()->frame();
        EXPECT_EQ(frame.minX(), 51);
        if (c.width < 0) {
            card->iconTitle()->sizeToFit();
            // Makes sure the text really is wider than 91 points; otherwise the cut case would not
            // show any cutting.
            EXPECT_GT(card->iconTitle()->bounds().width(), 150 - 51 - 8);
            EXPECT_EQ(frame.width(), card->iconTitle()->bounds().width());
        } else {
            EXPECT_EQ(frame.width(), c.width);
        }
        card->removeFromSuperview();
    }
}

TEST_F(KSDeckSwitcherItemContainerTests, ATapOnThePageSelectsTheItem) {
    const auto card = makeCard();
    const auto injector = TKEventInjector::sharedInstance();
    // The card sits at the window's origin, so this window point falls in the middle of the page's
    // width.
    const auto finger = injector->touchDown(Point{100, 200});
    ASSERT_TRUE(finger);
    RunLoop::advance(0.05);
    injector->touchUp(*finger);
    // Leaves time after the short touch for the tap to be recognised and reported to the deck.
    RunLoop::advance(0.5);
    EXPECT_EQ(deck->selections, 1);
}

TEST_F(KSDeckSwitcherItemContainerTests, ADismissedCardCannotBePresentedAgain) {
    const auto card = makeCard();
    // Dismissal is final for a card: a later attempt to present it raises an exception instead of
    // being ignored, so a new card is needed.
    card->viewDismissing(card->displayItem(), false, 1, nullptr);
    EXPECT_THROW(card->viewPresenting(card->displayItem(), false, 0, nullptr), InternalInconsistencyException);
}

TEST_F(KSDeckSwitcherItemContainerTests, RightToLeftTheIconTheNameAndTheUncoveredStripKeepToTheRight) {
    // The language has to be Arabic while the card is built and laid out, because the direction is
    // taken from it. It is reset as soon as the layout is done, and the frames read afterwards
    // keep their mirrored values.
    Locale::setPreferredLanguages({"ar"});
    const auto card = makeCard();
    card->prepareToBecomeVisibleIfNecessary();
    card->iconTitle()->setText("Notes");
    card->setContentBlurRadiusProgress(1);
    card->setUnobscuredMargin(150);
    card->layoutIfNeeded();
    Locale::setPreferredLanguages({});
    // The icon 14 points in from the right edge of the 200-point page, the name 8 points to its left.
    const Rect icon = card->iconImageView()->frame();
    EXPECT_EQ(icon.maxX(), 200 - 14);
    // The icon spans 157 to 186, so the name ends at 149.
    EXPECT_EQ(card->iconTitle()->frame().maxX(), icon.minX() - 8);
    // The strip the card in front leaves uncovered is the page's right 150 points, grown by 22.4.
    const Rect strip = *blurOf(*card)->inputBounds();
    EXPECT_NEAR(strip.maxX(), 200 + 22.4, 0.5);
    // The uncovered 150 points start at 200 - 150 = 50, and the growth moves the left edge out to
    // 27.6.
    EXPECT_NEAR(strip.minX(), 50 - 22.4, 0.5);
}

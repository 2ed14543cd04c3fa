/*
 * Checks how icon badges are drawn, placed, animated and shared. Configuring a badge view from an
 * icon checks a text bitmap out of a counted map; configuring it again or preparing it for reuse
 * gives that bitmap back, so several tests read the map's counts to see who still holds what. The
 * location picks between the plain and the parallax badge class, and that class becomes part of
 * the bitmap's key. Animated changes run against a run loop that the test moves forward by hand.
 * The last test covers the image view that darkens a picture while keeping its alpha.
 */
#include "base/KSShellServices.h"
#include "icons/KSIconBadgeView.h"

#include "core/KSCommonInitialize.h"
#include "dispatch/RunLoop.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "icons/KSDarkeningImageView.h"
#include "icons/KSIcon.h"
#include "icons/KSIconParallaxBadgeView.h"
#include "icons/tests/MotionEffectTestSupport.h"
#include "settings/KSAppParallaxSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "kestrinefoundation/KSFParallaxSettings.h"
#include "toolkit/TKMotionEffect.h"
#include "toolkit/TKMotionEffects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BadgedIcon final : public KSIcon {};

// An empty Value gives an icon without a badge. Calls that write *iconWithBadge(...) hold the icon
// just until the end of that statement, so the later checks rest on what the view took from it
// while being configured.
std::shared_ptr<BadgedIcon> iconWithBadge(const Value& badge) {
    auto icon = std::make_shared<BadgedIcon>();
    icon->setBadge(badge);
    return icon;
}

// Badges draw at the main screen's scale, which the shell caches at start-up.
class KSIconBadgeViewTests : public ::testing::Test {
protected:
    void SetUp() override { KSCommonInitialize(); }
};

} // namespace

TEST_F(KSIconBadgeViewTests, BadgesShareTextBitmapsAndGrowWithTheirText) {
    auto first = std::make_shared<KSIconBadgeView>();
    auto second = std::make_shared<KSIconBadgeView>();
    first->configureForIconLocationHighlighted(*iconWithBadge(Value(7)), KSIconLocation::HomeScreen, false);
    second->configureForIconLocationHighlighted(*iconWithBadge(Value(7)), KSIconLocation::HomeScreen, false);
    EXPECT_TRUE(first->displayingAccessory());
    // Pointer equality: the second view must get the very bitmap the first one drew, not an equal
    // copy.
    EXPECT_EQ(first->_textView()->baseImage(), second->_textView()->baseImage());
    // The key is the view's class name, " - " and the text. The count is the number of holders,
    // here one for each of the two views.
    EXPECT_EQ(KSIconAccessoryImageCountedMap().countForKey("KSIconBadgeView - 7"), 2u);
    // One character: the bare circle.
    EXPECT_EQ(first->bounds().size, (Size{24, 24}));
    // The badge reaches 10 points past the icon's right and top edges: x is 60 + 10 - 24 = 46 and
    // y is 0 - 10 = -10.
    EXPECT_EQ(first->accessoryOriginForIconBounds(Rect::make(0, 0, 60, 60)), (Point{46, -10}));

    // A long text is cut in the middle at 65 points; the badge is 12 wider than it.
    second->configureForIconLocationHighlighted(*iconWithBadge(Value("New messages waiting for you")),
                                                KSIconLocation::HomeScreen, false);
    const Size text = second->_textView()->baseImage()->size();
    EXPECT_LE(text.width, 65);
    // The lower bound shows that the text was shortened to nearly the full width and not reduced
    // to a few characters.
    EXPECT_GT(text.width, 40);
    EXPECT_EQ(second->bounds().width(), text.width + 12);
    // Taking the new text made the second view give up its hold on "7", so the count falls from 2
    // to 1 and the first view keeps the bitmap.
    EXPECT_EQ(KSIconAccessoryImageCountedMap().countForKey("KSIconBadgeView - 7"), 1u);

    // "*" and no badge show no text.
    second->configureForIconLocationHighlighted(*iconWithBadge(Value("*")), KSIconLocation::HomeScreen,
                                                false);
    EXPECT_FALSE(second->displayingAccessory());
    // Without text the size falls back to the bare circle, so nothing is left of the wide badge's
    // bounds.
    EXPECT_EQ(second->bounds().size, (Size{24, 24}));

    // Checking out by hand adds a holder to each image, which takes "7" from 1 to 2. The images
    // must be checked in again below, or the count of 0 at the end of the test could not be
    // reached.
    const auto images = KSIconBadgeViewClass::badgeViewClass()->checkoutAccessoryImagesForIconLocation(
        *iconWithBadge(Value(7)), KSIconLocation::HomeScreen);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0]->countedMapKey(), "KSIconBadgeView - 7");
    EXPECT_EQ(images[1]->countedMapKey(), "BadgeBackground");
    KSIconAccessoryImageCountedMap().checkinValues(images);
    // An icon without a badge gets no images at all, not even the background, so there is nothing
    // to check in.
    EXPECT_TRUE(
        KSIconBadgeViewClass::badgeViewClass()
            ->checkoutAccessoryImagesForIconLocation(*iconWithBadge(Value()), KSIconLocation::HomeScreen)
            .empty());

    // The first view is the last holder of "7", so reuse takes the count from 1 to 0.
    first->prepareForReuse();
    EXPECT_FALSE(first->displayingAccessory());
    EXPECT_EQ(KSIconAccessoryImageCountedMap().countForKey("KSIconBadgeView - 7"), 0u);
}

TEST_F(KSIconBadgeViewTests, ARightToLeftBadgeSticksOutOfTheIconsLeftCorner) {
    auto badge = std::make_shared<KSIconBadgeView>();
    badge->setSemanticContentAttribute(TKSemanticContentAttribute::ForceRightToLeft);
    for (const Rect& icon : {Rect::make(0, 0, 60, 60), Rect::make(20, 5, 76, 76)}) {
        // The left x is -10 for both icons, while y follows the icon's top edge: 0 - 10 = -10 for
        // the first and 5 - 10 = -5 for the second.
        EXPECT_EQ(badge->accessoryOriginForIconBounds(icon), (Point{-10, icon.minY() - 10}));
    }
}

TEST_F(KSIconBadgeViewTests, OnlyAnIconShowingABadgeTakesABadgeClass) {
    EXPECT_EQ(KSIconAccessoryViewClassForIcon(*iconWithBadge(Value(3)), KSIconLocation::FolderPage),
              KSIconBadgeViewClass::badgeViewClass());
    // A null class means that the icon gets no accessory view, so callers have to test for it.
    EXPECT_EQ(KSIconAccessoryViewClassForIcon(*iconWithBadge(Value()), KSIconLocation::HomeScreen), nullptr);
    // These three places take the floating badge; the folder page above takes the plain one.
    for (const KSIconLocation location : {KSIconLocation::HomeScreen, KSIconLocation::Dock, KSIconLocation::AppSwitcher}) {
        EXPECT_EQ(KSIconAccessoryViewClassForIcon(*iconWithBadge(Value(3)), location),
                  KSIconParallaxBadgeViewClass::badgeViewClass())
            << static_cast<int>(location);
    }
}

TEST_F(KSIconBadgeViewTests, TheSameTextInAFolderAndOnAPageTakesTwoBitmaps) {
    const auto icon = iconWithBadge(Value(5));
    const auto onPage = std::make_shared<KSIconParallaxBadgeView>();
    const auto inFolder = std::make_shared<KSIconBadgeView>();
    onPage->configureForIconLocationHighlighted(*icon, KSIconLocation::HomeScreen, false);
    inFolder->configureForIconLocationHighlighted(*icon, KSIconLocation::FolderPage, false);
    EXPECT_NE(onPage->_textView()->baseImage(), inFolder->_textView()->baseImage());
    // Because the key begins with the class name, the two badges with text 5 are counted apart,
    // with one holder each.
    EXPECT_EQ(KSIconAccessoryImageCountedMap().countForKey("KSIconParallaxBadgeView - 5"), 1u);
    EXPECT_EQ(KSIconAccessoryImageCountedMap().countForKey("KSIconBadgeView - 5"), 1u);
}

TEST_F(KSIconBadgeViewTests, AFloatingBadgeSlidesWithTheTiltByItsSettings) {
    // This settings object belongs to the shell, not to the test, which is why the test ends by
    // putting the default values back.
    const auto settings = KSShellServices::current()
                              .settings().prototypeController()
                              ->rootSettings()
                              ->parallaxSettings()
                              ->iconBadgeSettings();
    const auto icon = std::make_shared<TKView>(Rect::make(0, 0, 60, 60));
    auto badge = std::make_shared<KSIconParallaxBadgeView>();
    EXPECT_TRUE(TKMotionEffects::sharedInstance()->motionEffectsForView(*badge).empty()) << "not before it is placed";
    // Joining a superview is what registers the two motion effects; before that the badge has
    // none.
    icon->addSubview(badge);
    ASSERT_EQ(TKMotionEffects::sharedInstance()->motionEffectsForView(*badge).size(), 2u);
    EXPECT_EQ(tiltedTransform(*badge, 1), Transform3D::makeTranslation(4, 4, 0)) << "half of the 8 pixels each way";
    EXPECT_EQ(tiltedTransform(*badge, -1), Transform3D::makeTranslation(-4, -4, 0));
    EXPECT_EQ(tiltedTransform(*badge, 0), Transform3D::identity()) << "at rest the badge stays put";

    // With 20 pixels a full tilt moves the badge 20 / 2 = 10 across. The vertical distance is
    // still 8, but the direction of -1 turns 4 into -4.
    settings->setSlidePixelsX(20);
    settings->setSlideDirectionY(-1);
    ASSERT_EQ(TKMotionEffects::sharedInstance()->motionEffectsForView(*badge).size(), 2u) << "replaced, not added";
    EXPECT_EQ(tiltedTransform(*badge, 1), Transform3D::makeTranslation(10, -4, 0));
    settings->setDefaultValues();
}

TEST_F(KSIconBadgeViewTests, ChangesAnimateOneAtATimeAndOnlyTheLatestWaits) {
    auto badge = std::make_shared<KSIconBadgeView>();
    std::vector<std::string> events;
    // The blocks capture the name by value because they can run long after configure has returned
    // and its string is gone. The event list is taken by reference and outlives the run loop steps
    // below.
    const auto configure = [&](const Value& value, const std::string& name) {
        badge->configureAnimatedForIconLocationHighlightedWithPreparationAnimationCompletion(
            *iconWithBadge(value), KSIconLocation::HomeScreen, false,
            [&events, name] { events.push_back(name + " prepared"); },
            [&events, name] { events.push_back(name + " animated"); },
            [&events, name](bool finished) {
                events.push_back(name + (finished ? " finished" : " cut short"));
            });
    };

    configure(Value(3), "in");
    EXPECT_TRUE(badge->isAnimating());
    // The transform already holds its final value while the zoom-in is still running.
    EXPECT_EQ(badge->_backgroundView()->transform(), AffineTransform::identity());
    // The next call replaces this waiting change, and none of its three blocks shows up in the
    // events, not even the completion.
    configure(Value(4), "waiting");
    configure(Value(5), "latest");
    EXPECT_TRUE(badge->hasQueuedAnimation());
    EXPECT_EQ(events, (std::vector<std::string>{"in prepared", "in animated"}));

    // The zoom-in ends, and the latest change crossfades to 5.
    RunLoop::advance(KSIconBadgeView::kAnimationDuration + 0.01);
    EXPECT_EQ(events, (std::vector<std::string>{"in prepared", "in animated", "in finished",
                                                "latest prepared", "latest animated"}));
    EXPECT_EQ(badge->text(), "5");
    // The extra 0.01 seconds carries the loop just past the end of the crossfade, so its
    // completion has run by the next line.
    RunLoop::advance(KSIconBadgeView::kAnimationDuration + 0.01);
    EXPECT_FALSE(badge->isAnimating());
    EXPECT_EQ(events.back(), "latest finished");

    // The same text again: every block runs at once, without an animation.
    events.clear();
    configure(Value(5), "same");
    EXPECT_EQ(events, (std::vector<std::string>{"same prepared", "same animated", "same finished"}));

    // Going away zooms the badge out and leaves it scaled down.
    configure(Value(), "out");
    RunLoop::advance(KSIconBadgeView::kAnimationDuration + 0.01);
    EXPECT_FALSE(badge->displayingAccessory());
    // The a component is the horizontal scale, which rests at 0.01 and not at exactly zero.
    EXPECT_NEAR(badge->_backgroundView()->transform().a, 0.01, 1e-9);
}

TEST_F(KSIconBadgeViewTests, DarkeningClampsTheBrightnessAndKeepsTransparency) {
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        Size{4, 4}, 1, TKBitmapColorModel::RGB, false);
    context->setFillColor(TKColor(1, 1, 1, 1));
    // Fills the two left columns with opaque white and leaves the two right ones clear, so one
    // image tests both kinds of pixel.
    context->fillRect(Rect::make(0, 0, 2, 4));
    const auto image = context->makeImage();

    auto view = std::make_shared<KSDarkeningImageView>();
    view->setImageBrightness(image, 1.5);
    EXPECT_EQ(view->brightness(), 1);
    // At full brightness the view hands out the image it was given, without making a darkened
    // copy.
    EXPECT_EQ(view->image(), image);

    view->setBrightness(-0.2);
    EXPECT_EQ(view->brightness(), 0);
    const auto& pixels = *view->image()->pixelBuffer();
    EXPECT_EQ(pixels.pixelAt(0, 0), (TKPixel{0, 0, 0, 255}));
    // A clear pixel must stay clear: blackening it too would show a dark box around the picture.
    EXPECT_EQ(pixels.pixelAt(3, 0), (TKPixel{0, 0, 0, 0}));
    // Darkening leaves the base image alone, so a later brightness can start from the original
    // again.
    EXPECT_EQ(view->baseImage(), image);
}

/*
 * Checks how a page control turns taps into directions and which pictures its indicators show. The
 * fixture joins a control of three pages to a recording delegate and an image cache, and gtest
 * builds a fresh fixture for each test. Taps go straight into the control and come back through
 * the delegate's list. For the shared pictures, a test gives the same settings object to the cache
 * and then to the control, because the cache keeps images only for the settings object it stores,
 * and fetches the indicators again after a change.
 */
#include "homescreen/KSIconListPageControl.h"

#include "homescreen/KSIconPageIndicatorImageSetCache.h"
#include "icons/tests/DeviceScreenTestSupport.h"

#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "homescreen/KSIconListPageControlTestApi.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKLegibilityView.h"
#include "toolkit/TKPageControl.h"
#include "toolkit/TKTouch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingPageControlDelegate final : public KSIconListPageControlDelegate {
public:
    void pageControlDidRecieveTouchInDirection(KSIconListPageControl&, std::int64_t direction) override {
        directions.push_back(direction);
    }
    std::vector<std::int64_t> directions;
};

class KSIconListPageControlTests : public ::testing::Test {
protected:
    void SetUp() override {
        useDevice(1, {375, 667}, 2);
        // The width of 200 fixes the numbers of the touch test: the halves meet at 100, and 260
        // lies past the right edge.
        control = std::make_shared<KSIconListPageControl>(Rect{{0, 0}, {200, 37}});
        control->setDelegate(delegate);
        control->setImageSetCache(cache);
        control->setNumberOfPages(3);
    }

    // A touch that went up at `x` of the control (the control stands at the screen's origin).
    static std::shared_ptr<TKTouch> touchAt(double x) {
        return std::make_shared<TKTouch>(Point{x, 10}, TKTouchType::Direct, 1);
    }

    // A dot with a shadow is a legibility view and one without is a plain image view, so both
    // classes are tried. The result is null for any other view and for one that has no image yet,
    // so tests that need a picture assert on it first.
    static std::shared_ptr<TKImage> imageOf(const std::shared_ptr<TKView>& indicator) {
        if (const auto* legible = dynamic_cast<const TKLegibilityView*>(indicator.get())) return legible->image();
        const auto* imageView = dynamic_cast<const TKImageView*>(indicator.get());
        return imageView ? imageView->image() : nullptr;
    }

    std::shared_ptr<KSIconListPageControl> control;
    std::shared_ptr<RecordingPageControlDelegate> delegate = std::make_shared<RecordingPageControlDelegate>();
    std::shared_ptr<KSIconPageIndicatorImageSetCache> cache = std::make_shared<KSIconPageIndicatorImageSetCache>();
};

} // namespace

TEST_F(KSIconListPageControlTests, ATapOnEitherHalfIsADirectionForTheDelegate) {
    control->touchesEndedWithEvent({touchAt(20)}, nullptr);
    control->touchesEndedWithEvent({touchAt(100)}, nullptr);
    control->touchesEndedWithEvent({touchAt(180)}, nullptr);
    EXPECT_EQ(delegate->directions, (std::vector<std::int64_t>{0, 1, 1})) << "the midpoint counts as the next page";

    // Three directions are recorded by now, so a size still at 3 shows that neither call added
    // one. The first call carries two touches at once, one in each half.
    control->touchesEndedWithEvent({touchAt(20), touchAt(180)}, nullptr);
    control->touchesEndedWithEvent({touchAt(260)}, nullptr);
    EXPECT_EQ(delegate->directions.size(), 3u) << "two fingers, or a touch outside, reach nobody";
    EXPECT_EQ(control->currentPage(), 0) << "the control does not step pages itself";

    // Cleared so that the next comparison sees the right-to-left taps alone: 20 and 180 trade
    // their answers, 100 keeps its 1.
    delegate->directions.clear();
    control->setSemanticContentAttribute(TKSemanticContentAttribute::ForceRightToLeft);
    control->touchesEndedWithEvent({touchAt(20)}, nullptr);
    control->touchesEndedWithEvent({touchAt(100)}, nullptr);
    control->touchesEndedWithEvent({touchAt(180)}, nullptr);
    EXPECT_EQ(delegate->directions, (std::vector<std::int64_t>{1, 1, 0}))
        << "right to left, the leading half is the right one; the midpoint still counts as the next page";
}

// Follows slot 0 from dot to glyph and back, with slot 1 for comparison. Images are compared by
// pointer, so finding firstDot again at the end shows that the glyph did not displace the cached
// dot.
TEST_F(KSIconListPageControlTests, TheSearchGlyphTakesThePlaceOfTheFirstDotOnlyWhenAsked) {
    const auto settings = std::make_shared<const TKLegibilitySettings>(1, nullptr);
    cache->setLegibilitySettings(settings);
    control->setLegibilitySettings(settings);
    const auto firstDot = imageOf(control->indicators()[0]);
    const auto otherDot = imageOf(control->indicators()[1]);
    ASSERT_NE(firstDot, nullptr);

    control->setShouldShowSearchIndicator(true);
    KSIconListPageControlTestApi::invalidateIndicators(*control);
    const auto glyph = imageOf(control->indicators()[0]);
    ASSERT_NE(glyph, nullptr);
    EXPECT_NE(glyph, firstDot) << "index 0 is the search glyph";
    EXPECT_EQ(imageOf(control->indicators()[1]), otherDot) << "index 1 is an ordinary dot";
    EXPECT_EQ(cache->searchIndicatorImageSetForLegibilitySettings(settings)->enabledPageIndicatorSet()->image, glyph)
        << "the glyph is kept in the cache for other page controls";

    control->setShouldShowSearchIndicator(false);
    KSIconListPageControlTestApi::invalidateIndicators(*control);
    EXPECT_EQ(imageOf(control->indicators()[0]), firstDot);
}

TEST_F(KSIconListPageControlTests, TheSearchGlyphIsAMagnifierInADotsSlotInTheLegibilityColours) {
    const auto settings = std::make_shared<const TKLegibilitySettings>(1, nullptr);
    cache->setLegibilitySettings(settings);
    control->setLegibilitySettings(settings);
    control->setShouldShowSearchIndicator(true);
    KSIconListPageControlTestApi::invalidateIndicators(*control);
    const auto current = imageOf(control->indicators()[0]);
    // Page 0 stops being the current one, so the same slot now gives the glyph in its other
    // colour. The shared pointer in current keeps the first glyph alive whatever happens to its
    // indicator.
    control->setCurrentPage(1);
    const auto other = imageOf(control->indicators()[0]);
    ASSERT_NE(current, nullptr);
    ASSERT_NE(other, nullptr);
    // The shape is checked on both glyphs, since a change of colour must leave it alone.
    for (const auto& glyph : {current, other}) {
        EXPECT_EQ(glyph->size(),
                  (Size{TKPageControl::kIndicatorDiameter, TKPageControl::kIndicatorDiameter}));
        const TKPixelBuffer& pixels = *glyph->pixelBuffer();
        EXPECT_EQ(pixels.pixelAt(2, 2).alpha, 0) << "the lens is open";
        EXPECT_EQ(pixels.pixelAt(6, 0).alpha, 0);
        EXPECT_GT(pixels.pixelAt(6, 6).alpha, 0) << "the handle reaches the corner";
    }
    // The rim in the primary colour on the current page, the secondary colour otherwise.
    const TKPixel rim = current->pixelBuffer()->pixelAt(1, 1);
    EXPECT_GT(rim.alpha, 230);
    // Pixels hold premultiplied colour, so white has red equal to alpha at any opacity; a
    // comparison with 255 would fail on a rim that is slightly transparent.
    EXPECT_EQ(rim.red, rim.alpha) << "white";
    const TKPixel faintRim = other->pixelBuffer()->pixelAt(1, 1);
    // The secondary colour has 0.3 of the primary's alpha: a rim of 240 would give 72. The
    // tolerance takes up rounding.
    EXPECT_NEAR(faintRim.alpha, rim.alpha * 0.3, 2);
}

// Equality here means the same image object, not a similar one. Pages 1 and 2 hold one image
// between them, and a second control with another page count gets the very dot the first one
// shows.
TEST_F(KSIconListPageControlTests, DotsAreEmptyUntilLegibilityIsSetThenShareTheCachedImages) {
    ASSERT_EQ(control->indicators().size(), 3u);
    EXPECT_EQ(imageOf(control->indicators()[0]), nullptr) << "plain views before any legibility";

    const auto settings = std::make_shared<const TKLegibilitySettings>(1, nullptr);
    cache->setLegibilitySettings(settings);
    control->setLegibilitySettings(settings);
    const auto current = imageOf(control->indicators()[0]);
    const auto other = imageOf(control->indicators()[1]);
    ASSERT_NE(current, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(current, other) << "the current page has its own dot";
    EXPECT_EQ(imageOf(control->indicators()[2]), other);

    const auto second = std::make_shared<KSIconListPageControl>(Rect{{0, 0}, {200, 37}});
    second->setImageSetCache(cache);
    second->setNumberOfPages(2);
    second->setLegibilitySettings(settings);
    EXPECT_EQ(imageOf(second->indicators()[0]), current) << "one set of images per cache and settings";

    control->setCurrentPage(1);
    EXPECT_EQ(imageOf(control->indicators()[1]), current);
    EXPECT_EQ(imageOf(control->indicators()[0]), other);
}

TEST_F(KSIconListPageControlTests, OverADarkBackgroundEachDotStandsOverAShadowSharedThroughTheCache) {
    const auto dark = std::make_shared<const TKLegibilitySettings>(1, nullptr);
    cache->setLegibilitySettings(dark);
    control->setLegibilitySettings(dark);
    // These raw pointers are borrowed from the control's indicators, so once the page or the
    // settings change, the indicator is fetched again and not read through them. The cast gives
    // null for a dot without a shadow, hence the asserts.
    const auto* current = dynamic_cast<const TKLegibilityView*>(control->indicators()[0].get());
    const auto* other = dynamic_cast<const TKLegibilityView*>(control->indicators()[1].get());
    ASSERT_NE(current, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(current->settings(), dark);
    EXPECT_DOUBLE_EQ(current->strength(), 0.2);
    ASSERT_NE(current->shadowImage(), nullptr);
    EXPECT_NE(current->shadowImage(), other->shadowImage()) << "each dot has the shadow of its own image";
    EXPECT_EQ(current->bounds().size, current->image()->size()) << "the shadow spills past the dot";
    const auto& stored = cache->pageIndicatorImageSetForLegibilitySettings(dark)->enabledPageIndicatorSet();
    EXPECT_EQ(stored->shadowImage, current->shadowImage()) << "kept for the other page controls";

    const auto second = std::make_shared<KSIconListPageControl>(Rect{{0, 0}, {200, 37}});
    second->setImageSetCache(cache);
    second->setNumberOfPages(2);
    second->setLegibilitySettings(dark);
    const auto* shared = dynamic_cast<const TKLegibilityView*>(second->indicators()[0].get());
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->shadowImage(), current->shadowImage());

    control->setCurrentPage(1);
    const auto* stepped = dynamic_cast<const TKLegibilityView*>(control->indicators()[1].get());
    ASSERT_NE(stepped, nullptr);
    EXPECT_EQ(stepped->shadowImage(), stored->shadowImage) << "the shadow follows the current page";

    // Over a light background the dots are plain images, and no shadow is made.
    const auto light = std::make_shared<const TKLegibilitySettings>(2, nullptr);
    // A failed cast to the legibility view, together with an image found by imageOf, means a plain
    // image view. The images in stored are not read past this point, as new settings drop them
    // from the cache.
    cache->setLegibilitySettings(light);
    control->setLegibilitySettings(light);
    EXPECT_EQ(dynamic_cast<const TKLegibilityView*>(control->indicators()[0].get()), nullptr);
    EXPECT_NE(imageOf(control->indicators()[0]), nullptr);
    EXPECT_EQ(cache->pageIndicatorImageSetForLegibilitySettings(light)->enabledPageIndicatorSet()->shadowImage,
              nullptr);
}

TEST_F(KSIconListPageControlTests, TheCurrentDotTakesThePrimaryColourAndTheOthersTheSecondary) {
    // The middle pixel lies well inside the dot, away from its soft edge, so it gives the colour
    // unmixed.
    const auto middleOf = [](const std::shared_ptr<TKImage>& image) {
        const auto& pixels = *image->pixelBuffer();
        return pixels.pixelAt(pixels.width() / 2, pixels.height() / 2);
    };
    // Over a dark background, then on the same control over a light one: the
    // dots drawn for the new settings take only the new colours.
    const struct {
        std::int64_t style;
        std::uint8_t colour;
    } cases[] = {{1, 255}, {2, 0}};
    for (const auto& c : cases) {
        const auto settings = std::make_shared<const TKLegibilitySettings>(c.style, nullptr);
        cache->setLegibilitySettings(settings);
        control->setLegibilitySettings(settings);
        const TKPixel current = middleOf(imageOf(control->indicators()[0]));
        EXPECT_EQ(current, (TKPixel{c.colour, c.colour, c.colour, 255})) << "style " << c.style;
        const TKPixel other = middleOf(imageOf(control->indicators()[1]));
        // An alpha of 0.3 comes to 0.3 * 255 = 76.5, hence 77 give or take 1. With premultiplied
        // colour, white at that alpha has a red of 77 too, while black stays at 0.
        EXPECT_NEAR(other.alpha, 77, 1) << "style " << c.style;
        EXPECT_NEAR(other.red, c.colour == 0 ? 0 : 77, 1) << "style " << c.style;
        const auto& stored = cache->pageIndicatorImageSetForLegibilitySettings(settings)->enabledPageIndicatorSet();
        EXPECT_EQ(middleOf(stored->image), current) << "the shared set keeps the same dot, style " << c.style;
    }
}

// The cache compares settings in two ways. A lookup goes by the identity of the settings object,
// while storing goes by value, so an equal object is turned away and the images survive. Callers
// that want shared images must therefore look up with the object the cache holds.
TEST_F(KSIconListPageControlTests, TheCacheKeepsImagesForTheVerySettingsItStores) {
    const auto settings = std::make_shared<const TKLegibilitySettings>(2, nullptr);
    cache->setLegibilitySettings(settings);
    const auto result = cache->pageIndicatorImageSetForLegibilitySettings(settings);
    EXPECT_EQ(cache->pageIndicatorImageSetForLegibilitySettings(settings), result);

    const auto equal = std::make_shared<const TKLegibilitySettings>(2, nullptr);
    EXPECT_NE(cache->pageIndicatorImageSetForLegibilitySettings(equal), result)
        << "another object, even an equal one, gets a fresh result";
    cache->setLegibilitySettings(equal);
    EXPECT_NE(cache->pageIndicatorImageSetForLegibilitySettings(equal), result) << "equal settings are not stored";
    EXPECT_EQ(cache->pageIndicatorImageSetForLegibilitySettings(settings), result);

    // Style 1 differs from the stored style 2, so these settings do replace the old ones. They are
    // read back from the cache because the stored object is the one that counts.
    cache->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(1, nullptr));
    EXPECT_NE(cache->pageIndicatorImageSetForLegibilitySettings(cache->legibilitySettings()), result)
        << "new settings drop every image";
}

TEST_F(KSIconListPageControlTests, WithoutLegibilityThePlatformDotsShow) {
    // Switched off before any settings arrive, so the settings on the next line are not taken up
    // and hasSetLegibility stays false.
    control->setLegibilityEnabled(false);
    control->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(1, nullptr));
    EXPECT_FALSE(control->hasSetLegibility());
    control->setNumberOfPages(2);
    ASSERT_EQ(control->indicators().size(), 2u);
    EXPECT_NE(imageOf(control->indicators()[0]), nullptr) << "the platform draws its own dots";
}

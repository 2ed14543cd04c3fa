/*
 * Checks how zoom views are built from a configuration and how their geometry comes out. The
 * fixture loads a phone profile and offers a base configuration in which a split is allowed; the
 * tests change one thing at a time and compare the split offset, the subview frames or the
 * background. Snapshots are backed by real image files, because the background depends on the
 * image's own alpha as well as on what the snapshot says about it. The last tests cover the one
 * layer property that animates and the rounding of scaled rectangles to pixels.
 */
#include "animations/KSFullscreenZoomView.h"
#include "animations/KSZoomViewScaledRect.h"
#include "base/KSScreenScale.h"
#include "core/KSCommonInitialize.h"
#include "vistage/VGApplicationSnapshot.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A snapshot with a 100 x 200 image on file; `alpha` keeps the image's alpha channel.
std::shared_ptr<VGApplicationSnapshot> snapshotWithImage(bool alpha, bool saysOpaque) {
    const auto surface = TKPixelSurface::surfaceWithPixelSize(100, 200);
    const auto image = TKImage::imageWithPixelSurfaceScaleOpaque(*surface, 1, !alpha);
    // The path depends on `alpha` alone, so snapshots with the same alpha share a file, which a
    // later call rewrites with an image made the same way.
    const std::string path = FileManager::temporaryDirectory() + (alpha ? "/alpha.png" : "/opaque.png");
    FileManager::writeAtomically(path, *image->pngData());
    auto snapshot = std::make_shared<VGApplicationSnapshot>("snapshot", "group", Date());
    // The snapshot is told its opacity separately from the file, which lets a test make the two
    // disagree.
    snapshot->_setImage(path, 1, saysOpaque);
    return snapshot;
}

class KSZoomViewTests : public ::testing::Test {
protected:
    void SetUp() override {
        // The profile is loaded before the common initialization, so that runs with the phone in
        // place.
        SimulatedDevice::sharedInstance()->loadEmbeddedProfile("phone");
        KSCommonInitialize();
    }

    // The base case that does split: portrait, a double-height bar 40 high and content starting at
    // the top. A test that expects no split has to change one of these conditions or the device.
    static KSFullscreenZoomView::Configuration phoneConfiguration() {
        KSFullscreenZoomView::Configuration configuration;
        configuration.containingBounds = Rect::make(0, 0, 100, 200);
        configuration.contentFrame = Rect::make(0, 0, 100, 200);
        configuration.statusBarFrame = Rect::make(0, 0, 100, 40);
        configuration.snapshot = snapshotWithImage(false, true);
        configuration.doubleHeightStatusBar = true;
        return configuration;
    }
};

} // namespace

TEST_F(KSZoomViewTests, ASingleHeightSnapshotSplitsUnderADoubleHeightBarOnlyWhereItMay) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(KSFullscreenZoomView::Configuration&);
        double offset;
    };
    // The expected offsets fit the smaller of half the bar's height and the part of the bar that
    // covers the content. With a bar of 40, content at 0 gives min(20, 40) = 20, content at 30
    // gives min(20, 10) = 10, and content at 40 gives 0.
    const std::vector<Case> cases = {
        {"portrait under a double-height bar", [](auto&) {}, 20},
        {"content below half the bar", [](auto& c) { c.contentFrame = Rect::make(0, 30, 100, 170); }, 10},
        {"content below the bar", [](auto& c) { c.contentFrame = Rect::make(0, 40, 100, 160); }, 0},
        {"single-height bar", [](auto& c) { c.doubleHeightStatusBar = false; }, 0},
        {"the application prevents it", [](auto& c) { c.preventSplit = true; }, 0},
        {"landscape", [](auto& c) { c.snapshotOrientation = TKInterfaceOrientation::LandscapeLeft; }, 0},
        {"no status bar", [](auto& c) { c.statusBarFrame = Rect::make(0, 0, 100, 0); }, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts from a new base configuration, so changes do not add up.
        KSFullscreenZoomView::Configuration configuration = phoneConfiguration();
        test.change(configuration);
        const auto view = KSFullscreenZoomView::withConfiguration(configuration);
        EXPECT_EQ(view->splitOffset(), test.offset);
        // Without an offset the single subview fills the content frame, and there are no halves to
        // check.
        if (test.offset == 0) {
            ASSERT_EQ(view->subviews().size(), 1u);
            EXPECT_EQ(view->subviews()[0]->frame(), configuration.contentFrame);
            continue;
        }
        // Two clipping halves inside the content: the upper one starts at the offset.
        ASSERT_EQ(view->subviews().size(), 1u);
        const auto& halves = view->subviews()[0]->subviews();
        ASSERT_EQ(halves.size(), 2u);
        const double height = configuration.contentFrame.height();
        // The upper half is rounded down and the lower one takes the rest, so together with the
        // offset they fill the content. For height 200 and offset 20, upper is floor(180 * 0.5) =
        // 90: the upper half covers 20 to 110, the lower one 110 to 200.
        const double upper = std::floor((height - test.offset) * 0.5);
        EXPECT_EQ(halves[0]->frame(), Rect::make(0, test.offset, 100, upper));
        EXPECT_EQ(halves[1]->frame(), Rect::make(0, test.offset + upper, 100, height - test.offset - upper));
        // The lower half's image ends where the half ends.
        EXPECT_EQ(halves[1]->subviews()[0]->frame().maxY(), halves[1]->frame().height());
    }
}

TEST_F(KSZoomViewTests, ASplitIsNeverMadeOnATablet) {
    // Replaces the phone that SetUp loaded. The same configuration gives an offset of 20 there, so
    // the device alone makes the difference.
    SimulatedDevice::sharedInstance()->loadEmbeddedProfile("tablet");
    EXPECT_EQ(KSFullscreenZoomView::withConfiguration(phoneConfiguration())->splitOffset(), 0);
}

TEST_F(KSZoomViewTests, PicturesWithNothingBehindThemAreOnBlack) {
    struct Case {
        const char* name;
        std::shared_ptr<VGApplicationSnapshot> snapshot;
        bool forJail;
        bool black;
    };
    // Black is expected where the picture may leave gaps: no image at all, the compatibility
    // frame, or an image with alpha whose snapshot claims to be opaque. When the snapshot admits
    // its transparency, the view is not blackened.
    const std::vector<Case> cases = {
        {"opaque image", snapshotWithImage(false, true), false, false},
        {"image with alpha from a snapshot said opaque", snapshotWithImage(true, true), false, true},
        {"image with alpha from a snapshot said transparent", snapshotWithImage(true, false), false, false},
        {"inside the compatibility frame", snapshotWithImage(false, true), true, true},
        {"no image", std::make_shared<VGApplicationSnapshot>("empty", "group", Date()), false, true},
        {"no snapshot", nullptr, false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        KSFullscreenZoomView::Configuration configuration = phoneConfiguration();
        configuration.snapshot = test.snapshot;
        configuration.forJail = test.forJail;
        const auto view = KSFullscreenZoomView::withConfiguration(configuration);
        // A view without a background colour counts as not black; the null check has to come
        // before the comparison.
        EXPECT_EQ(view->backgroundColor() != nullptr && view->backgroundColor()->isEqual(*TKColor::blackColor()),
                  test.black);
        EXPECT_EQ(view->layer()->shouldRasterize(), test.black);
        EXPECT_FALSE(view->isUserInteractionEnabled());
        EXPECT_EQ(view->layer()->name(), "zoomView");
    }
    const auto plain = KSZoomView::blackZoomViewWithFrame(Rect::make(0, 0, 30, 40));
    EXPECT_TRUE(plain->backgroundColor()->isEqual(*TKColor::blackColor()));
    EXPECT_FALSE(plain->isUserInteractionEnabled());
}

TEST_F(KSZoomViewTests, AZoomViewsDepthAnimatesInAViewAnimation) {
    const auto view = KSZoomView::blackZoomViewWithFrame(Rect::make(0, 0, 100, 200));
    // Both properties change inside the same animation block, so only the view's own choice of
    // keys can explain why one gets an animation and the other does not.
    TKView::animateWithDurationAnimations(0.3, [&] {
        view->layer()->setZPosition(10);
        view->layer()->setBorderWidth(2);
    });
    EXPECT_NE(view->layer()->animationForKey("zPosition"), nullptr);
    EXPECT_EQ(view->layer()->animationForKey("borderWidth"), nullptr) << "only its depth animates";
    // Runs past the duration of 0.3, so the animation is over before the test ends.
    RunLoop::advance(0.5);
}

TEST_F(KSZoomViewTests, ScaledRectsLandOnThePixelGrid) {
    const double scale = KSScreenScale();
    EXPECT_EQ(KSZoomViewScaledRect(Rect::make(10, 20, 30, 40), 1, Point{5, 6}), Rect::make(15, 26, 30, 40));
    EXPECT_EQ(KSZoomViewScaledRect(Rect::make(10, 20, 30, 40), 0.5, Point{0, 100}), Rect::make(5, 110, 15, 20));
    const Rect odd = KSZoomViewScaledRect(Rect::make(1, 1, 1, 1), 1.0 / 3.0, Point{});
    // An origin on the grid is a whole number once multiplied by the screen scale. At a scale of
    // 2, for instance, a third of a point is 2/3 of a pixel and would fail without rounding.
    EXPECT_EQ(odd.origin.x * scale, std::round(odd.origin.x * scale));
}

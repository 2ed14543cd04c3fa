/*
 * Tests the blurred backdrop behind an open folder and the rounded background of the folder box.
 * The backdrop picks its effect from the folder graphics quality, the direction of the zoom, a
 * cancelled transition and the two accessibility settings, and can trade its live blur for a still
 * picture. The background takes its size from the device's mask artwork, or from a fixed square
 * when the artwork cannot be loaded. Quality, device and resources folder are process-wide, so two
 * scoped helpers put the quality and the folder back, while the device is chosen before the views
 * or sizes that depend on it are asked for.
 */
#include "homescreen/KSFolderControllerBackgroundView.h"

#include "homescreen/KSFloatyFolderView.h"
#include "homescreen/KSFolderBackgroundView.h"
#include "icons/KSFolder.h"
#include "icons/tests/DeviceScreenTestSupport.h"

#include "base/KSResourceImage.h"

#include "dispatch/RunLoop.h"
#include "foundation/ResourceDirectory.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "harness/TestEnvironment.h"
#include "homescreen/KSFolderControllerBackgroundViewTestApi.h"
#include "kestrinefoundation/KSFHomeScreenFolderGraphicsQuality.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKCustomBlurEffect.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKVisualEffectView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

// Sets the device's folder graphics quality for one test.
class FolderGraphicsQuality {
public:
    // The old quality is read in the initializer, before the body replaces it, so the destructor
    // can put it back even when an ASSERT leaves the test early.
    explicit FolderGraphicsQuality(long quality) : _saved(KSFHomeScreenFolderGraphicsQuality()) {
        KSFSetHomeScreenFolderGraphicsQuality(quality);
    }
    ~FolderGraphicsQuality() { KSFSetHomeScreenFolderGraphicsQuality(_saved); }

private:
    long _saved;
};

std::shared_ptr<KSFolderControllerBackgroundView> backdrop() {
    useDevice(1, {375, 667}, 2);
    return KSFolderControllerBackgroundView::make(Rect::make(0, 0, 375, 667));
}

// Points the resources folder elsewhere for one test.
class ResourcesFolder {
public:
    explicit ResourcesFolder(const std::string& path) {
        // getenv hands out a pointer into the environment, which setenv may overwrite, so the old
        // value is copied into a string first.
        if (const char* previous = std::getenv(kVariable.c_str()))
            _saved = previous;
        setenv(kVariable.c_str(), path.c_str(), 1);
    }
    ~ResourcesFolder() {
        // A variable that was not set before is removed again, since setting it to an empty string
        // would leave it defined.
        if (_saved) {
            setenv(kVariable.c_str(), _saved->c_str(), 1);
        } else {
            unsetenv(kVariable.c_str());
        }
    }

private:
    const std::string kVariable{ResourceDirectory::kEnvironmentVariable};
    std::optional<std::string> _saved;
};

// The folder boxes of the phone, the tablet and the tablets taller than 1024 points.
struct FolderBox {
    std::int64_t deviceClass;
    Size screen;
    const char* mask;
    double side;
    // The radius of the curve drawn in the artwork, used to pick the pixels to sample; the next
    // field is the radius the code reports for insetting content, which is slightly larger.
    double maskRadius;
    double cornerRadius;
};
constexpr FolderBox kFolderBoxes[] = {
    {1, {320, 568}, "FolderMask", 304, 35, 38},
    {1, {375, 667}, "FolderMask", 304, 35, 38},
    {2, {768, 1024}, "FolderMask", 512, 53, 55},
    {2, {1024, 1366}, "FolderMask-RFB", 700, 77, 79},
};

// Gives null both for a missing effect and for one of another type. The pointer is borrowed, so
// the caller has to keep the shared effect alive while using it.
const TKCustomBlurEffect* customEffect(const std::shared_ptr<TKBlurEffect>& effect) {
    return dynamic_cast<const TKCustomBlurEffect*>(effect.get());
}

} // namespace

TEST(KSFolderControllerBackgroundView, TheBlurFollowsTheFolderGraphicsQualityAndTheDirection) {
    // The cases sit on both sides of the two thresholds. Below 40 there is no blur, from 40 up its
    // radius is 18. Expanding runs at a quarter scale at every quality listed; collapsing runs at
    // half scale, except at 100, where it is full. The empty effect is there from 40 up, except
    // when collapsing at 100.
    const struct {
        long quality;
        bool expanding;
        double blurRadius; // 0: no blur effect at all
        double scale;
        bool emptyEffect; // while not blurring, not cancelled
    } cases[] = {
        {10, false, 0, 0.5, false},  {39, true, 0, 0.25, false},  {40, false, 18, 0.5, true},
        {99, true, 18, 0.25, true},  {100, false, 18, 1.0, false}, {100, true, 18, 0.25, true},
    };
    for (const auto& c : cases) {
        // Set before the backdrop is made, and put back at the end of each pass, so no case
        // inherits the quality of the one before.
        const FolderGraphicsQuality quality(c.quality);
        const auto view = backdrop();
        view->setExpanding(c.expanding);
        const std::string label = std::to_string(c.quality) + (c.expanding ? " expanding" : " collapsing");
        EXPECT_EQ(KSFolderControllerBackgroundView::blurRadiusForBackgroundViewInView(*view), c.blurRadius) << label;
        EXPECT_EQ(KSFolderControllerBackgroundViewTestApi::effectScale(*view), c.scale) << label;
        const auto blurEffect = KSFolderControllerBackgroundViewTestApi::blurEffect(*view);
        const auto blur = customEffect(blurEffect);
        if (c.blurRadius == 0) {
            EXPECT_EQ(blur, nullptr) << label;
        } else {
            ASSERT_NE(blur, nullptr) << label;
            EXPECT_EQ(blur->blurRadius(), c.blurRadius) << label;
            EXPECT_EQ(blur->scale(), c.scale) << label;
            EXPECT_EQ(blur->saturationDeltaFactor(), 1.5) << label;
            EXPECT_EQ(blur->colorTintAlpha(), 0.2) << label;
        }
        const auto emptyEffect = KSFolderControllerBackgroundViewTestApi::effectiveEmptyEffect(*view);
        const auto empty = customEffect(emptyEffect);
        EXPECT_EQ(empty != nullptr, c.emptyEffect) << label;
        if (empty) {
            EXPECT_EQ(empty->blurRadius(), 0) << label;
            EXPECT_EQ(empty->scale(), c.scale) << label;
        }
        // The live blur shows the blur while blurring, the empty effect otherwise.
        view->setBlurs(true);
        EXPECT_EQ(customEffect(view->blurView()->effect()) != nullptr, c.blurRadius > 0) << label;
        view->setBlurs(false);
        EXPECT_EQ(customEffect(view->blurView()->effect()) != nullptr, c.emptyEffect) << label;
    }
}

TEST(KSFolderControllerBackgroundView, AtFullQualityACancelledExpansionUsesNoEffectAtAll) {
    const FolderGraphicsQuality quality(KSFolderControllerBackgroundView::kFullQuality);
    const auto view = backdrop();
    view->setExpanding(true);
    // Shows that an expansion does have an effect before the cancel, so the null below comes from
    // the cancel alone.
    ASSERT_NE(view->blurView()->effect(), nullptr);
    view->setTransitionCancelled(true);
    EXPECT_EQ(view->blurView()->effect(), nullptr);
    EXPECT_EQ(view->blurView()->blurRadius(), 0);
}

TEST(KSFolderControllerBackgroundView, WithReduceMotionTheBlurFadesInAndOutInsteadOfGrowing) {
    useDevice(1, {375, 667}, 2);
    TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(true);
    const auto view = KSFolderControllerBackgroundView::make(Rect::make(0, 0, 375, 667));
    const auto& blur = view->blurView();
    ASSERT_NE(blur, nullptr);

    // Opening: the blur is set at once, transparent, and fades in.
    TKView::animateWithDurationAnimations(0.3, [&] {
        view->setExpanding(true);
        view->setBlurs(true);
    });
    ASSERT_NE(customEffect(blur->effect()), nullptr);
    EXPECT_GT(customEffect(blur->effect())->blurRadius(), 0);
    // The alpha is the model value and takes its end value at once; the presentation layer holds
    // what is on screen at this moment of the fade, still 0.
    EXPECT_EQ(blur->alpha(), 1.0);
    EXPECT_EQ(blur->layer()->presentationLayer()->opacity(), 0.0);
    RunLoop::advance(0.3);
    EXPECT_EQ(blur->layer()->presentationLayer()->opacity(), 1.0);

    // Closing: it fades out and keeps its blur.
    const auto opened = blur->effect();
    TKView::animateWithDurationAnimations(0.3, [&] {
        view->setExpanding(false);
        view->setBlurs(false);
    });
    // The same effect object must stay in place, or the blur would vanish at once with nothing
    // left to fade.
    EXPECT_EQ(blur->effect(), opened);
    EXPECT_EQ(blur->alpha(), 0.0);
    EXPECT_EQ(blur->layer()->presentationLayer()->opacity(), 1.0);
    RunLoop::advance(0.3);
}

TEST(KSFolderControllerBackgroundView, WithReduceTransparencyADarkTintStandsInForTheBlur) {
    useDevice(1, {375, 667}, 2);
    TKAccessibilitySettings::sharedInstance()->setReduceTransparencyEnabled(true);
    const auto view = KSFolderControllerBackgroundView::make(Rect::make(0, 0, 375, 667));
    EXPECT_EQ(view->blurView(), nullptr);
    ASSERT_NE(view->reduceTransparencyTintView(), nullptr);
    EXPECT_EQ(view->reduceTransparencyTintView()->alpha(), 0.0);
    view->setBlurs(true);
    EXPECT_EQ(view->reduceTransparencyTintView()->alpha(), 1.0);

    // The setting takes effect on the live view: the tint goes, a blur view comes, and the
    // blurring asked for while the tint stood is carried over to it.
    TKAccessibilitySettings::sharedInstance()->setReduceTransparencyEnabled(false);
    EXPECT_EQ(view->reduceTransparencyTintView(), nullptr);
    ASSERT_NE(view->blurView(), nullptr);
    EXPECT_EQ(view->blurView()->superview(), view);
    EXPECT_NE(customEffect(view->blurView()->effect()), nullptr) << "still blurring";
}

TEST(KSFolderControllerBackgroundView, FreezingSwapsTheLiveBlurForOneStillPicture) {
    const auto view = backdrop();
    const auto window = std::make_shared<TKWindow>(Rect::make(0, 0, 375, 667));
    window->setHidden(false);
    const auto infront = std::make_shared<TKView>(Rect::make(0, 0, 100, 100));
    window->addSubview(view);
    window->addSubview(infront);
    view->setBlurs(true);
    // Kept in a local so the same view can be followed while it is out of the backdrop and
    // recognised when it comes back.
    const auto blur = view->blurView();

    view->setFrozen(true);
    const auto snapshot = view->blurViewSnapshot();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_NE(snapshot->image(), nullptr);
    EXPECT_EQ(snapshot->superview(), view);
    EXPECT_EQ(blur->superview(), nullptr);
    EXPECT_FALSE(infront->isHidden()) << "what stands in front is shown again";
    view->setFrozen(true);
    EXPECT_EQ(view->blurViewSnapshot(), snapshot) << "one picture for two freezes";

    view->setFrozen(false);
    EXPECT_EQ(view->blurViewSnapshot(), nullptr);
    EXPECT_EQ(snapshot->superview(), nullptr);
    EXPECT_EQ(blur->superview(), view);
}

TEST(KSFolderBackgroundView, AtLowQualityTheRoundedTintIsADrawnImage) {
    for (const long level : {10L, 40L}) {
        const FolderGraphicsQuality quality(level);
        useDevice(1, {375, 667}, 2);
        const auto clip = KSFloatyFolderBackgroundClipView::make(Rect::make(0, 0, 304, 304));
        const auto& tint = clip->backgroundView()->tintView();
        // The expectation follows the class's own threshold. Below it the tint carries a drawn
        // image and no background colour, and the clip view has no corner radius; otherwise all
        // three are the other way round.
        const bool low = level < KSFolderBackgroundView::kRoundedClippingQuality;
        EXPECT_EQ(tint->image() != nullptr, low) << level;
        EXPECT_EQ(tint->backgroundColor() == nullptr, low) << level;
        EXPECT_EQ(clip->layer()->cornerRadius(), low ? 0 : KSFolderBackgroundView::cornerRadiusToInsetContent())
            << level << ": only the background is rounded at low quality";
    }
}

TEST(KSFolderBackgroundView, TheDevicesMaskArtworkIsARoundedSquareThatSizesTheBackground) {
    for (const FolderBox& box : kFolderBoxes) {
        SCOPED_TRACE(box.screen.description());
        useDevice(box.deviceClass, box.screen, 2);
        TestEnvironment::logs().clear();
        EXPECT_EQ(KSFolderBackgroundView::folderBackgroundSize(), (Size{box.side, box.side}));
        EXPECT_EQ(KSFolderBackgroundView::cornerRadiusToInsetContent(), box.cornerRadius);
        EXPECT_TRUE(TestEnvironment::logs().recordsContaining("Failed to load folder mask image").empty());

        const auto mask = KSResourceImageNamed("homescreen", box.mask);
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->size(), (Size{box.side, box.side}));
        const TKPixelBuffer& pixels = *mask->pixelBuffer();
        // The corner's curve crosses the diagonal here; the sides are straight and solid.
        const int curve = int(box.maskRadius * (1 - std::sqrt(0.5)));
        const int last = int(box.side) - 1;
        // For a mask radius of 35 the curve value is 35 times 0.293, cut to 10, so (8, 8) must be
        // clear and (12, 12) solid. With a side of 304 the last index is 303, which puts the lower
        // right sample at (295, 295) and the upper right one at (291, 12). The margin of two
        // pixels keeps the samples off the edge itself.
        EXPECT_EQ(pixels.pixelAt(curve - 2, curve - 2).alpha, 0);
        EXPECT_EQ(pixels.pixelAt(curve + 2, curve + 2).alpha, 255);
        EXPECT_EQ(pixels.pixelAt(last - curve + 2, last - curve + 2).alpha, 0);
        EXPECT_EQ(pixels.pixelAt(last - curve - 2, curve + 2).alpha, 255);
        EXPECT_EQ(pixels.pixelAt(int(box.maskRadius), 0).alpha, 255);
        EXPECT_EQ(pixels.pixelAt(last, last / 2).alpha, 255);
        EXPECT_EQ(pixels.pixelAt(last / 2, last / 2).alpha, 255);
    }
}

TEST(KSFolderBackgroundView, WithoutItsMaskArtworkTheBackgroundTakesAFixedSquareAndTheLogSaysWhichIsMissing) {
    const ResourcesFolder empty(TestEnvironment::home());
    for (const FolderBox& box : kFolderBoxes) {
        SCOPED_TRACE(box.screen.description());
        useDevice(box.deviceClass, box.screen, 2);
        TestEnvironment::logs().clear();
        EXPECT_EQ(KSFolderBackgroundView::folderBackgroundSize(), (Size{box.side, box.side}));
        // Asked a second time on purpose: the missing image may be reported once for each device.
        // Three of the four boxes share one mask name and each expects its own report, so a
        // remembered failure must not outlast the change of device.
        EXPECT_EQ(KSFolderBackgroundView::folderBackgroundSize(), (Size{box.side, box.side}));
        EXPECT_EQ(TestEnvironment::logs()
                      .recordsContaining("Failed to load folder mask image '" + std::string(box.mask) + "'")
                      .size(),
                  1u)
            << "looked for once";
    }
}

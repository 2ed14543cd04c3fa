/*
 * Checks the pieces that cover an application while it is resized: the keys its views are cached
 * under, the blur settings, the icon view and the placeholder that joins them. A placeholder is
 * made from an app view, copies its scene snapshot if there is one, and lays a live blur over it
 * in a container. Generating the blurred snapshot then replaces that container with a single
 * finished view below the icon. The fixture supplies a device and one installed application, and
 * each test builds its own views from them.
 */
#include "icons/KSIconImageView.h"
#include "icons/KSLeafIcon.h"
#include "icons/tests/DeviceScreenTestSupport.h"
#include "multitasking/KSAppBackdropViewSettings.h"
#include "multitasking/KSAppResizeElementControllerCacheKey.h"
#include "multitasking/KSAppResizingBlurContainerView.h"
#include "multitasking/KSAppResizingPlaceholderView.h"
#include "multitasking/KSLowQualityDarkBlurEffect.h"
#include "multitasking/KSSceneViewAppIconView.h"
#include "scenes/KSAppView.h"
#include "scenes/KSLayoutElementViewController.h"
#include "testsupport/KSTestDevice.h"

#include "applications/KSApplicationController.h"
#include "dispatch/RunLoop.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKBlurEffect.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKVisualEffectView.h"
#include "welkin/WKDisplayManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace {

using KSTestDevice::application;
using KSTestDevice::install;

constexpr const char* kNotes = "com.example.notes";

class KSResizingPlaceholderTests : public ::testing::Test {
protected:
    void SetUp() override {
        // The device comes first, so that the application is installed on a screen that is already
        // set up.
        useDevice(2, Size{768, 1024}, 2);
        registry = install({application(kNotes, true)}, true);
    }

    // Returns a new view on each call, so a snapshot given to one does not show up in another. The
    // frame sits against the right edge of the 768 point wide screen: 448 + 320 = 768.
    std::shared_ptr<KSAppView> appView() const {
        auto view = KSAppView::make(registry->applicationWithBundleIdentifier(kNotes), Size{320, 1024},
                                    TKInterfaceOrientation::Portrait, WKDisplayManager::sharedInstance()->mainDisplay());
        view->setFrame(Rect::make(448, 0, 320, 1024));
        return view;
    }

    std::shared_ptr<KSApplicationController> registry;
};

// Each call makes a different controller, which lets a test tell equal sizes apart from equal
// identity.
std::shared_ptr<KSLayoutElementViewController> elementControllerOfSize(const Size& size) {
    auto controller = std::make_shared<KSLayoutElementViewController>(WKDisplayManager::sharedInstance()->mainDisplay());
    controller->view()->setFrame(Rect::make(0, 0, size.width, size.height));
    return controller;
}

} // namespace

TEST_F(KSResizingPlaceholderTests, CacheKeysMatchOnlyTheSameControllerAtExactlyTheSameSize) {
    const auto controller = elementControllerOfSize({320, 768});
    const auto key = KSAppResizeElementControllerCacheKey::withLayoutElementViewController(controller);
    const auto same = KSAppResizeElementControllerCacheKey::withLayoutElementViewController(controller);
    // Half a point is enough to make a different key, so sizes are compared without rounding. The
    // two keys made earlier must not follow this change: they took the size when they were made,
    // and still read 320 by 768.
    controller->view()->setFrame(Rect::make(0, 0, 320.5, 768));
    const auto wider = KSAppResizeElementControllerCacheKey::withLayoutElementViewController(controller);
    // Has the first key's size but belongs to another controller, so it must not match.
    const auto other = KSAppResizeElementControllerCacheKey::withLayoutElementViewController(elementControllerOfSize({320, 768}));

    EXPECT_EQ(key->elementViewSize(), (Size{320, 768}));
    EXPECT_TRUE(key->isEqual(*same));
    EXPECT_EQ(key->hash(), same->hash());
    EXPECT_FALSE(key->isEqual(*wider));
    EXPECT_FALSE(key->isEqual(*other));
    EXPECT_NE(key->description().find("320"), std::string::npos);

    // The resize transaction keeps its views under such keys between gestures.
    std::unordered_map<std::shared_ptr<const KSAppResizeElementControllerCacheKey>, int,
                       KSAppResizeElementControllerCacheKeyHash, KSAppResizeElementControllerCacheKeyEqual>
        cache{{key, 1}};
    // The entry was stored under another key object. It is found because the map hashes and
    // compares what the keys hold, not their addresses.
    EXPECT_EQ(cache.count(same), 1u);
    EXPECT_EQ(cache.count(wider), 0u);
    // A null controller is accepted and gives a key with an empty size.
    EXPECT_EQ(KSAppResizeElementControllerCacheKey::withLayoutElementViewController(nullptr)->elementViewSize(),
              (Size{}));
}

TEST_F(KSResizingPlaceholderTests, TheBlursTintAndBlurTheirBackdrops) {
    const auto settings = TKBackdropViewSettings::make<KSAppBackdropViewSettings>();
    EXPECT_EQ(settings->blurRadius, 85);
    EXPECT_EQ(settings->blurHardEdges, 15);
    EXPECT_EQ(settings->saturationDeltaFactor, 2);
    EXPECT_EQ(settings->grayscaleTintLevel, 1);
    EXPECT_EQ(settings->grayscaleTintAlpha, 0.4);
    EXPECT_EQ(settings->darkeningTintAlpha, 0.04);
    EXPECT_TRUE(settings->lightenGrayscaleWithSourceOver);
    EXPECT_TRUE(settings->darkenWithSourceOver);
    TKBackdropView backdrop;
    // The settings object only holds values; the backdrop's radius and tint are read after they
    // have been applied to it.
    settings->applyToBackdropView(backdrop);
    EXPECT_EQ(backdrop.blurRadius(), 85);
    // The two tints end up as one colour. Laying the 0.04 darkening over the 0.4 veil gives an
    // alpha of 0.04 + 0.4 * 0.96 = 0.424, and the darkening pulls the white below 1.
    ASSERT_NE(backdrop.tintColor(), nullptr);
    // A light grey veil, darkened a little.
    EXPECT_NEAR(backdrop.tintColor()->alpha(), 0.04 + 0.4 * 0.96, 1e-9);
    EXPECT_LT(backdrop.tintColor()->white(), 1);

    const TKVisualEffectView full(TKBlurEffect::effectWithStyle(TKBlurEffectStyle::Dark));
    const TKVisualEffectView low(std::make_shared<KSLowQualityDarkBlurEffect>());
    // The low quality effect is compared with the standard dark one, so it may change its exact
    // radius as long as it blurs less and its tint stays darker than mid grey.
    EXPECT_LT(low.blurRadius(), full.blurRadius());
    ASSERT_NE(low.tintColor(), nullptr);
    EXPECT_LT(low.tintColor()->white(), 0.5);
}

TEST_F(KSResizingPlaceholderTests, TheIconViewStacksTheImageOverTheNameAndBordersItByOnePoint) {
    const auto icon = std::make_shared<KSLeafIcon>(kNotes, kNotes);
    const auto recycler = [] {
        return KSIconImageView::viewMap().recycledViewCountOfClass(typeid(KSIconImageView));
    };
    // The recycler is shared by all icon image views and may already hold some, so the final check
    // is made against this count and not against a fixed number.
    const std::size_t recycledBefore = recycler();
    {
        // The inner block ends the icon view's life before the recycler is counted again. Without
        // it, the image view would still be in use at that point.
        auto iconView = KSSceneViewAppIconView::make(icon);
        // Both parts are measured with far more room than they need, which gives their natural
        // sizes. The icon view must then be as wide as the wider part and as tall as both plus a
        // gap of 4: an image 60 high over a label 20 high would give 84.
        const Size image = iconView->imageView()->sizeThatFits({1000, 1000});
        const Size label = iconView->label()->sizeThatFits({1000, 1000});
        const Size fitting = iconView->sizeThatFits({1000, 1000});
        EXPECT_EQ(fitting.width, std::max(image.width, label.width));
        EXPECT_EQ(fitting.height, image.height + 4 + label.height);
        EXPECT_EQ(iconView->imageView()->icon(), icon);

        iconView->setShowsAppIconBorder(true);
        iconView->setFrame(Rect::make(0, 0, 200, 200));
        iconView->layoutIfNeeded();
        const Rect imageFrame = iconView->imageView()->frame();
        EXPECT_EQ(imageFrame.origin.y, 0);
        // The border reaches one point past the image on each side, so its origin moves by -1 and
        // each dimension grows by 2. The image starts at y = 0, which puts the border at -1,
        // outside the icon view's own bounds.
        EXPECT_EQ(iconView->iconBorderView()->frame(),
                  Rect::make(imageFrame.origin.x - 1, -1, imageFrame.size.width + 2, imageFrame.size.height + 2));
        EXPECT_EQ(iconView->label()->frame().origin.y, imageFrame.size.height + 4);
        EXPECT_EQ(iconView->iconBorderView()->layer()->compositingFilter(), TKCompositingFilterPlusDarker);

        iconView->setShowsAppIconBorder(false);
        // Turning the border off drops the view altogether instead of hiding it.
        EXPECT_EQ(iconView->iconBorderView(), nullptr);
    }
    // The image view went back to the recycler with the icon view.
    EXPECT_EQ(recycler(), recycledBefore + 1);
}

TEST_F(KSResizingPlaceholderTests, APlaceholderCopiesTheSceneSnapshotOrTakesALiveOne) {
    const auto picture = TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
        std::make_shared<const TKPixelBuffer>(4, 4), 1, TKImageOrientation::Up, TKImageAlphaInfo::PremultipliedFirst);
    const auto withSnapshot = appView();
    auto snapshot = std::make_shared<TKView>(withSnapshot->bounds());
    snapshot->layer()->setContents(picture);
    // The snapshot has to be in place before the placeholder is made, since the test expects to
    // find its picture there straight afterwards.
    withSnapshot->setSceneSnapshotView(snapshot);

    const auto placeholder = KSAppResizingPlaceholderView::make(withSnapshot);
    EXPECT_EQ(placeholder->frame(), withSnapshot->frame());
    const auto& container = placeholder->blurContainerView();
    ASSERT_NE(container, nullptr);
    // An opaque application has no wallpaper under its picture.
    EXPECT_EQ(container->wallpaperEffectView(), nullptr);
    ASSERT_NE(container->appSnapshotView(), nullptr);
    // The placeholder needs a view of its own, because a view can have only one superview and
    // taking this one would remove it from the application. The copy shows the same picture
    // object.
    EXPECT_NE(container->appSnapshotView(), snapshot);
    EXPECT_EQ(container->appSnapshotView()->layer()->contents(), picture);
    ASSERT_NE(container->blurView(), nullptr);
    EXPECT_EQ(container->blurView()->blurRadius(), 85);
    const auto subviews = container->subviews();
    // The blur must be the last subview, because a backdrop blurs what lies beneath it.
    EXPECT_EQ(subviews.back(), container->blurView());

    // Without a scene snapshot there is only the live picture, which an app
    // view without live content does not have.
    const auto live = KSAppResizingPlaceholderView::make(appView());
    EXPECT_EQ(live->blurContainerView()->appSnapshotView(), nullptr);
    EXPECT_EQ(live->blurContainerView()->blurView()->superview(), live->blurContainerView());
}

TEST_F(KSResizingPlaceholderTests, TheBlurRendersOnceAndLiesBelowTheIcon) {
    const auto placeholder = KSAppResizingPlaceholderView::make(appView());
    const auto iconView = KSSceneViewAppIconView::make(std::make_shared<KSLeafIcon>(kNotes, kNotes));
    // Added before the blur is generated, so the test also shows that the finished picture is
    // slipped in underneath and does not cover the icon.
    placeholder->setAppIconView(iconView);

    std::vector<std::string> completions;
    placeholder->generateBlurredAppSnapshotWithCompletionHandler([&] { completions.push_back("first"); });
    EXPECT_TRUE(placeholder->isCreatingBlur());
    // A call made while a rendering is under way starts no second one and does not wait for the
    // first: its completion runs at once. That is why "second" is recorded ahead of "first".
    placeholder->generateBlurredAppSnapshotWithCompletionHandler([&] { completions.push_back("second"); });
    EXPECT_EQ(completions, std::vector<std::string>{"second"});

    // Lets the rendering finish. The first completion then runs, and the live blur container gives
    // way to the blurred view.
    RunLoop::runUntilIdle();
    EXPECT_EQ(completions, (std::vector<std::string>{"second", "first"}));
    EXPECT_FALSE(placeholder->isCreatingBlur());
    EXPECT_EQ(placeholder->blurContainerView(), nullptr);
    const auto blurred = placeholder->blurredAppSnapshotView();
    ASSERT_NE(blurred, nullptr);
    const auto subviews = placeholder->subviews();
    ASSERT_EQ(subviews.size(), 2u);
    EXPECT_EQ(subviews[0], blurred);
    EXPECT_EQ(subviews[1], iconView);

    // With the picture already made, the completion runs without a turn of the loop and the same
    // view stays in place.
    placeholder->generateBlurredAppSnapshotWithCompletionHandler([&] { completions.push_back("third"); });
    EXPECT_EQ(completions.back(), "third");
    EXPECT_EQ(placeholder->blurredAppSnapshotView(), blurred);

    placeholder->layoutIfNeeded();
    EXPECT_EQ(blurred->frame(), placeholder->bounds());
    // The centre is in the placeholder's own coordinates, half of 320 by 1024, so the frame's
    // offset of 448 plays no part.
    EXPECT_EQ(iconView->center(), (Point{160, 512}));
    EXPECT_EQ(iconView->alpha(), 1);
}

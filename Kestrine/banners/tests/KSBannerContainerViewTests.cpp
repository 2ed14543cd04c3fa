/*
 * Checks how a banner's container stacks and lays out its background, banner and inlay, and which
 * touches it takes. The fixture uses round sizes, a container 568 high, a banner 100 high and a
 * maximum height of 500, so the expected frames can be worked out by hand. Layout results are read
 * after an explicit layout pass.
 */
#include "banners/KSBannerContainerView.h"
#include "banners/KSBannerContextView.h"

#include "core/KSCommonInitialize.h"

#include <gtest/gtest.h>

namespace {

class KSBannerContainerViewTests : public testing::Test {
protected:
    void SetUp() override {
        KSCommonInitialize();
        container->setBackgroundView(background);
        container->setBannerView(banner);
        // Less than the container's 568, so that space ending at the maximum height can be told
        // from space ending at the bottom edge.
        container->setMaximumHeight(500);
    }
    std::shared_ptr<KSBannerContainerView> container =
        std::make_shared<KSBannerContainerView>(Rect::make(0, 0, 320, 568));
    std::shared_ptr<KSBannerContextView> banner = KSBannerContextView::withFrame(Rect::make(0, 0, 320, 100));
    std::shared_ptr<TKView> background = std::make_shared<TKView>(Rect());
};

} // namespace

TEST_F(KSBannerContainerViewTests, TouchesOutsideTheBannerPassThroughUnlessModal) {
    EXPECT_TRUE(container->pointInsideWithEvent({10, 50}, nullptr));
    // The banner covers 0 to 100, so a touch at 300 lies below it, over the background.
    EXPECT_FALSE(container->pointInsideWithEvent({10, 300}, nullptr));
    container->setModal(true);
    EXPECT_TRUE(container->pointInsideWithEvent({10, 300}, nullptr));
    container->setModal(false);
    container->setBannerView(nullptr);
    // The same point was taken at the start, so it was the banner that claimed it.
    EXPECT_FALSE(container->pointInsideWithEvent({10, 50}, nullptr));
}

TEST_F(KSBannerContainerViewTests, TheBannerSitsAboveTheBackgroundAndSettingThemAgainChangesNothing) {
    const auto inlay = std::make_shared<TKView>(Rect());
    container->setInlayView(inlay);
    // Subviews are listed from back to front. The inlay is missing because it lives inside the
    // background, in a container of its own.
    ASSERT_EQ(container->subviews(), (std::vector<std::shared_ptr<TKView>>{background, banner}));
    EXPECT_EQ(container->inlayContainerView()->superview(), background);
    EXPECT_EQ(inlay->superview(), container->inlayContainerView());

    container->setBannerView(banner);
    container->setBackgroundView(background);
    container->setInlayView(inlay);
    EXPECT_EQ(container->subviews(), (std::vector<std::shared_ptr<TKView>>{background, banner}));
    EXPECT_EQ(inlay->superview(), container->inlayContainerView());

    const auto other = std::make_shared<TKView>(Rect());
    container->setInlayView(other);
    // Replacing the inlay must also take the old one out of the hierarchy.
    EXPECT_FALSE(inlay->superview());
}

TEST_F(KSBannerContainerViewTests, TheBackgroundAndInlayFollowTheBannerUpFlooredToAWholePoint) {
    container->setInlayView(std::make_shared<TKView>(Rect()));
    container->layoutIfNeeded();
    EXPECT_EQ(background->frame(), Rect::make(0, 100, 320, 468));
    const Rect before = container->inlayContainerView()->frame();

    banner->setTransform(AffineTransform::makeTranslation(0, -30.5));
    // The transform is set on the banner, so the test asks the container for a new layout itself.
    container->setNeedsLayout();
    container->layoutIfNeeded();
    // The banner's lower edge is now at 100 - 30.5 = 69.5, floored to 69, which leaves 568 - 69 =
    // 499 points. The inlay moves by half of the 31 points gained.
    EXPECT_EQ(background->frame(), Rect::make(0, 69, 320, 499));
    // The inlay area is centred in the space down to the maximum height.
    EXPECT_DOUBLE_EQ(container->inlayContainerView()->frame().origin.y - before.origin.y, -31 / 2.0);
    EXPECT_EQ(container->inlayView()->frame(), container->inlayContainerView()->bounds());
}

TEST_F(KSBannerContainerViewTests, TheSameMaximumHeightAgainAsksForNoLayout) {
    // Clears the layout that SetUp asked for, which would otherwise hide the result.
    container->layoutIfNeeded();
    container->setMaximumHeight(500);
    EXPECT_FALSE(container->needsLayout());
    container->setMaximumHeight(400);
    EXPECT_TRUE(container->needsLayout());
}

TEST_F(KSBannerContainerViewTests, TheHighlightGoesToTheBanner) {
    container->setHighlighted(true);
    EXPECT_TRUE(banner->isHighlighted());
    container->setHighlighted(false);
    EXPECT_FALSE(banner->isHighlighted());
}

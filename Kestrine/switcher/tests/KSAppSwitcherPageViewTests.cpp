#include "switcher/KSAppSwitcherPageView.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKColor.h"
#include "scenes/KSOrientationTransformWrapperView.h"
#include "switcher/KSAppSwitcherSoftOutlineShadowView.h"
#include "switcher/KSSwitcherWallpaperPageContentView.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"
#include "wallpaper/KSWallpaperEffectView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const Rect kPage = Rect::make(0, 0, 300, 500);

// A content that remembers what it was told.
class RecordingContent final : public KSSwitcherWallpaperPageContentView {
public:
    using KSSwitcherWallpaperPageContentView::KSSwitcherWallpaperPageContentView;
    void invalidate() override { calls.push_back("invalidate"); }
    void transitionDidEnd(bool, bool presentation) override {
        calls.push_back(presentation ? "presented" : "dismissed");
    }
    std::vector<std::string> calls;
};

class FixedDelegate final : public KSAppSwitcherPageViewDelegate {
public:
    std::int64_t resizingPolicyForPageView(const KSAppSwitcherPageView&) override { return policy; }
    AffineTransform contentViewTransformForPageView(const KSAppSwitcherPageView&) override { return transform; }
    Size contentViewSizeForPageView(const KSAppSwitcherPageView&) override { return size; }
    std::int64_t policy = 1;
    AffineTransform transform = AffineTransform::identity();
    Size size;
};

std::shared_ptr<RecordingContent> content() { return std::make_shared<RecordingContent>(Rect::make(0, 0, 10, 10)); }

long indexOf(const TKView& parent, const std::shared_ptr<TKView>& view) {
    const auto subviews = parent.subviews();
    for (std::size_t i = 0; i < subviews.size(); ++i) {
        if (subviews[i] == view) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

TEST(KSAppSwitcherPageViewTests, WithoutADelegateTheContentFillsThePage) {
    auto page = KSAppSwitcherPageView::withFrame(kPage);
    auto view = content();
    page->setView(view);
    EXPECT_EQ(view->superview(), page);
    EXPECT_EQ(view->frame(), kPage);
    EXPECT_TRUE(view->transform().isIdentity());
}

TEST(KSAppSwitcherPageViewTests, TheDelegateSizesAndScalesTheContentAndItsShadow) {
    auto page = KSAppSwitcherPageView::withFrame(kPage);
    auto delegate = std::make_shared<FixedDelegate>();
    delegate->policy = 2;
    delegate->size = {200, 300};
    page->setDelegate(delegate);
    page->setShadowStyle(1);
    page->setShadowAlpha(1);
    auto view = content();
    page->setView(view);
    page->layoutIfNeeded();
    // Sized at the origin, then centred on the page.
    EXPECT_EQ(view->frame(), Rect::make(50, 100, 200, 300));
    EXPECT_EQ(page->shadowView()->frame(), Rect::make(28, 78, 244, 344));

    delegate->transform = AffineTransform::makeScale(0.5, 0.5);
    page->setNeedsLayout();
    page->layoutIfNeeded();
    EXPECT_EQ(view->transform(), delegate->transform);
    EXPECT_EQ(page->shadowView()->transform(), delegate->transform);
    EXPECT_EQ(view->bounds().size, (Size{200, 300}));
    EXPECT_EQ(page->shadowView()->bounds().size, (Size{244, 344}));

    // Any other policy leaves the content's frame alone.
    delegate->policy = 7;
    delegate->transform = AffineTransform::identity();
    view->setTransform(AffineTransform::identity());
    view->setFrame(Rect::make(0, 0, 40, 40));
    page->setNeedsLayout();
    page->layoutIfNeeded();
    EXPECT_EQ(view->bounds().size, (Size{40, 40}));
    EXPECT_EQ(view->center(), (Point{150, 250}));
}

TEST(KSAppSwitcherPageViewTests, SubviewsKeepTheirOrder) {
    auto page = KSAppSwitcherPageView::withFrame(kPage);
    auto overlay = std::make_shared<TKView>(kPage);
    page->setOverlay(overlay);
    page->setDarkeningAlpha(0.2);
    auto view = content();
    page->setView(view);
    page->setShadowStyle(1);
    auto other = std::make_shared<TKView>(kPage);
    page->addSubview(other);
    page->layoutIfNeeded();
    const long shadow = indexOf(*page, page->shadowView());
    EXPECT_LT(indexOf(*page, other), shadow);
    EXPECT_LT(shadow, indexOf(*page, view));
    EXPECT_LT(indexOf(*page, view), indexOf(*page, page->contentDarkeningView()));
    EXPECT_LT(indexOf(*page, page->contentDarkeningView()), indexOf(*page, overlay));
    EXPECT_EQ(indexOf(*page, overlay), static_cast<long>(page->subviews().size()) - 2);
}

TEST(KSAppSwitcherPageViewTests, ReplacingTheContent) {
    auto page = KSAppSwitcherPageView::withFrame(kPage);
    auto first = content();
    page->setView(first);
    page->setView(first);
    EXPECT_EQ(first->superview(), page);

    page->setView(nullptr);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(page->view(), nullptr);

    // Animated: the new content fades in over the old, which goes when the fade ends.
    page->setView(first);
    auto second = content();
    page->setViewAnimated(second, true);
    EXPECT_EQ(page->view(), second);
    EXPECT_EQ(first->superview(), page);
    EXPECT_EQ(second->superview(), page);
    RunLoop::advance(0.2);
    EXPECT_EQ(first->superview(), page);
    RunLoop::advance(0.3);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(second->alpha(), 1);
}

TEST(KSAppSwitcherPageViewTests, InvalidateEndsTheContentAndEmptiesThePage) {
    auto page = KSAppSwitcherPageView::withFrame(kPage);
    auto view = content();
    page->setView(view);
    page->invalidate();
    EXPECT_EQ(view->calls, std::vector<std::string>{"invalidate"});
    EXPECT_EQ(page->view(), nullptr);
    EXPECT_EQ(view->superview(), nullptr);
}

TEST(KSAppSwitcherPageViewTests, DarkeningLivesUntilTheTransitionEnds) {
    auto page = KSAppSwitcherPageView::withFrame(kPage);
    auto view = content();
    page->setView(view);
    page->setDarkeningAlpha(0);
    EXPECT_EQ(page->contentDarkeningView(), nullptr);
    EXPECT_EQ(page->darkeningAlpha(), 0);

    page->setDarkeningAlpha(0.3);
    ASSERT_NE(page->contentDarkeningView(), nullptr);
    EXPECT_EQ(page->darkeningAlpha(), 0.3);
    EXPECT_TRUE(page->contentDarkeningView()->backgroundColor()->isEqual(*TKColor::blackColor()));
    page->layoutIfNeeded();
    EXPECT_EQ(page->contentDarkeningView()->frame(), kPage);

    const auto darkening = page->contentDarkeningView();
    page->transitionDidEnd(true, true);
    EXPECT_EQ(view->calls, std::vector<std::string>{"presented"});
    EXPECT_EQ(page->contentDarkeningView(), nullptr);
    EXPECT_EQ(darkening->superview(), nullptr);
    EXPECT_EQ(page->darkeningAlpha(), 0);
}

TEST(KSAppSwitcherPageViewTests, CornerRadiusAndShadow) {
    auto page = KSAppSwitcherPageView::withFrame(kPage);
    auto view = content();
    page->setView(view);
    auto overlay = std::make_shared<TKView>(kPage);
    page->setOverlay(overlay);
    page->setCornerRadius(12);
    EXPECT_EQ(page->layer()->cornerRadius(), 12);
    EXPECT_EQ(view->cornerRadius(), 12);
    EXPECT_EQ(overlay->layer()->cornerRadius(), 12);

    // The shadow view is made on the first shadow style, with the page's radius.
    EXPECT_EQ(page->shadowView(), nullptr);
    page->setShadowAlpha(0.6);
    EXPECT_EQ(page->shadowView(), nullptr);
    page->setShadowStyle(1);
    ASSERT_NE(page->shadowView(), nullptr);
    EXPECT_EQ(page->shadowView()->clippingCornerRadius(), 12);
    EXPECT_EQ(page->shadowView()->alpha(), 0.6);
    page->setCornerRadius(20);
    EXPECT_EQ(page->shadowView()->clippingCornerRadius(), 20);

    // Back to no shadow: the view stays as it was.
    const auto shadow = page->shadowView();
    page->setShadowStyle(0);
    EXPECT_EQ(page->shadowView(), shadow);
    EXPECT_EQ(page->layer()->shadowOpacity(), 0);
}

TEST(KSAppSwitcherPageViewTests, TheShadowCanBeClippedToAnyPartOfTheCard) {
    auto page = KSAppSwitcherPageView::withFrame(kPage);
    page->setView(content());
    page->setShadowStyle(1);
    page->layoutIfNeeded();
    EXPECT_FALSE(page->shouldClipShadow());
    page->setShouldClipShadow(true);
    EXPECT_TRUE(page->shouldClipShadow());
    page->setShouldClipShadow(false);
    EXPECT_FALSE(page->shouldClipShadow());

    const Rect clip = Rect::make(-22, -22, 100, 544);
    page->setShadowClippingFrame(clip);
    EXPECT_EQ(page->shadowClippingFrame(), clip);
    EXPECT_EQ(page->shadowView()->clippingFrame(), Rect::make(0, 0, 100, 544));
    page->shadowView()->layoutIfNeeded();
    // The image keeps covering the whole shadow view.
    EXPECT_EQ(page->shadowView()->shadowImageView()->frame(), Rect::make(0, 0, 344, 544));
    EXPECT_NE(page->shadowView()->shadowImageView()->image(), nullptr) << "the shadow artwork is installed";
}

TEST(KSAppSwitcherPageViewTests, TouchesAreBlockedUntilSwitchedOff) {
    auto page = KSAppSwitcherPageView::withFrame(kPage);
    page->setView(content());
    page->layoutIfNeeded();
    EXPECT_TRUE(page->blocksTouches());
    EXPECT_EQ(page->hitTestWithEvent({150, 250}, nullptr), page->subviews().back());
    page->setBlocksTouches(false);
    EXPECT_NE(page->hitTestWithEvent({150, 250}, nullptr), page->subviews().back());
}

TEST(KSSwitcherWallpaperPageContentViewTests, TheWallpaperCopyExistsWhileItsStyleIsNotHidden) {
    auto view = content();
    EXPECT_EQ(view->wallpaperStyle(), KSWallpaperStyleHidden);
    view->setCornerRadius(9);
    view->setWallpaperStyle(KSWallpaperStyleBlur);
    ASSERT_NE(view->wallpaperEffectView(), nullptr);
    ASSERT_NE(view->wallpaperWrapperView(), nullptr);
    EXPECT_EQ(view->subviews().front(), view->wallpaperWrapperView());
    EXPECT_TRUE(view->wallpaperEffectView()->forcesOpaque());
    EXPECT_EQ(view->wallpaperEffectView()->layer()->cornerRadius(), 9);
    EXPECT_EQ(view->wallpaperEffectView()->wallpaperStyle(), KSWallpaperStyleBlur);

    const auto effect = view->wallpaperEffectView();
    view->setWallpaperStyle(5);
    EXPECT_EQ(view->wallpaperEffectView(), effect);
    EXPECT_EQ(effect->wallpaperStyle(), 5);

    const auto wrapper = view->wallpaperWrapperView();
    view->setWallpaperStyle(KSWallpaperStyleHidden);
    EXPECT_EQ(view->wallpaperEffectView(), nullptr);
    EXPECT_EQ(view->wallpaperWrapperView(), nullptr);
    EXPECT_EQ(wrapper->superview(), nullptr);
}

TEST(KSSwitcherWallpaperPageContentViewTests, WallpaperOrientation) {
    struct Case {
        TKInterfaceOrientation content;
        TKInterfaceOrientation desired;
        TKInterfaceOrientation container;
    };
    using O = TKInterfaceOrientation;
    // The main screen is a phone that does not rotate its home screen.
    const Case cases[] = {
        {O::Portrait, O::LandscapeRight, O::LandscapeLeft},
        {O::Portrait, O::Unknown, O::Portrait},
        {O::LandscapeRight, O::Unknown, O::LandscapeRight},
        {O::LandscapeRight, O::PortraitUpsideDown, O::Portrait},
        {O::LandscapeLeft, O::LandscapeRight, O::LandscapeRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TKInterfaceOrientationName(c.content) + " / " + TKInterfaceOrientationName(c.desired));
        auto view = content();
        view->setWallpaperStyle(KSWallpaperStyleBlur);
        view->setOrientation(c.content);
        view->setDesiredWallpaperOrientation(c.desired);
        EXPECT_EQ(view->wallpaperWrapperView()->contentOrientation(), c.content);
        EXPECT_EQ(view->wallpaperWrapperView()->containerOrientation(), c.container);
    }
}

} // namespace

#include "switcher/KSDeckSwitcherPageView.h"

namespace {

TEST(KSDeckSwitcherPageViewTests, ShowsItsShadowAndPassesItsOrientationToTheContent) {
    auto page = KSDeckSwitcherPageView::withFrame(kPage);
    EXPECT_EQ(page->shadowStyle(), 1);
    EXPECT_EQ(page->shadowAlpha(), 1);
    ASSERT_NE(page->shadowView(), nullptr);
    EXPECT_TRUE(page->blocksTouches());

    auto view = content();
    page->setView(view);
    page->layoutIfNeeded();
    page->setOrientation(TKInterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(page->orientation(), TKInterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(view->orientation(), TKInterfaceOrientation::LandscapeLeft);
    EXPECT_TRUE(page->needsLayout());
}

} // namespace

TEST(KSAppSwitcherPageViewTests, ACornerRadiusChangedInsideAnAnimationAnimatesThePageAndItsContent) {
    auto page = KSAppSwitcherPageView::withFrame(kPage);
    auto view = content();
    page->setView(view);
    TKView::animateWithDurationAnimations(1, [&] {
        page->setCornerRadius(12);
        view->layer()->setCornerRadius(12);
    });
    EXPECT_EQ(page->layer()->animationKeys(), std::vector<std::string>{"cornerRadius"});
    EXPECT_EQ(view->layer()->animationKeys(), std::vector<std::string>{"cornerRadius"});
    RunLoop::runUntilIdle();
    RunLoop::advance(0.5);
    const double shown = page->layer()->presentationLayer()->cornerRadius();
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 12);
    RunLoop::advance(0.5);
    EXPECT_EQ(page->layer()->presentationLayer()->cornerRadius(), 12);

    // Outside an animation the radius changes at once.
    page->setCornerRadius(4);
    EXPECT_EQ(page->layer()->presentationLayer()->cornerRadius(), 4);
}

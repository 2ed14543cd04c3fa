/*
 * Drives an icon image view through binding, darkening, square corners, progress and recycling,
 * and reads the results back from its layer and subviews. Tests build an icon with glyphIcon and
 * usually hand it to boundImageView, which places it on the home screen, where the view shows
 * format 2; that is why the expected images and sizes are those of format 2. Image checks compare
 * pointers, so they ask for the very same object and not for an equal picture. Icons and views are
 * built afresh inside the tests, while overlay images, the recycling pool and the notification
 * centre are reached through shared entry points.
 */
#include "icons/KSIconImageView.h"

#include "IconTestSupport.h"
#include "core/KSCommonInitialize.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKImage.h"
#include "iconartwork/IAIconImageMaker.h"
#include "iconartwork/IAIconVariant.h"
#include "icons/KSIconImageFormat.h"
#include "icons/KSIconImageViewTestApi.h"
#include "icons/KSIconProgressView.h"
#include "icons/KSSaturatedIconView.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayerFilter.h"
#include "toolkit/TKMemoryWarning.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKTransitionAnimation.h"

#include <gtest/gtest.h>

#include <vector>

using namespace icontest;

namespace {

// An icon drawn from the artwork's glyph for its name.
template <class Icon = KSLeafIcon> std::shared_ptr<Icon> glyphIcon(const std::string& name) {
    auto icon = std::make_shared<Icon>(name, name);
    auto source = std::make_shared<TestDataSource>(name, 1);
    const auto variant = *IAIconVariant::forFormatScale(2, TKScreen::mainScreen()->scale());
    // The artwork is made for format 2 at the main screen's scale, the format a home screen view
    // asks for. Both the variant and the glyph artwork are dereferenced at once, so each must
    // exist for the name used.
    source->image = IAIconImageMaker::iconForImageVariantOptions(
        *IAIconImageMaker::glyphArtworkForIdentifierVariant("com.example." + name, variant), variant, 0);
    icon->addIconDataSource(source);
    return icon;
}

// Binds without animation, so a test starts with the picture already in the layer and no dissolve
// requested by the binding.
std::shared_ptr<KSIconImageView> boundImageView(const std::shared_ptr<KSIcon>& icon) {
    auto view = std::make_shared<KSIconImageView>();
    view->setIconLocationAnimated(icon, KSIconLocation::HomeScreen, false);
    return view;
}

// Gives the child's position in the subview order, or the number of subviews when it is not among
// them. The list is held in a local so that both iterators come from the same container.
std::size_t indexOf(const TKView& parent, const std::shared_ptr<TKView>& child) {
    const auto subviews = parent.subviews();
    return static_cast<std::size_t>(std::find(subviews.begin(), subviews.end(), child) - subviews.begin());
}

class KSIconImageViewTests : public ::testing::Test {
protected:
    // Runs before each test body, so the shell is set up before glyphIcon asks for the screen's
    // scale.
    void SetUp() override { KSCommonInitialize(); }
};

} // namespace

TEST_F(KSIconImageViewTests, BrightnessAndOverlayStayInStep) {
    auto view = boundImageView(glyphIcon("mail"));
    // A new view is at full brightness and has no overlay.
    EXPECT_EQ(view->brightness(), 1);
    EXPECT_EQ(view->overlayView(), nullptr);

    view->setBrightness(0.6);
    ASSERT_NE(view->overlayView(), nullptr);
    // The overlay's alpha is the missing brightness times the overlay alpha: 1 - 0.6 = 0.4 here,
    // and 0.4 * 0.5 = 0.2 once the overlay alpha is halved below.
    EXPECT_NEAR(view->overlayView()->alpha(), 0.4, 1e-9);
    EXPECT_EQ(view->overlayView()->image(), KSIconImageViewTestApi::iconBasicOverlayImageForFormat(2));
    view->setOverlayAlpha(0.5);
    EXPECT_NEAR(view->overlayView()->alpha(), 0.2, 1e-9);
    view->setBrightness(1);
    // The overlay alpha is still 0.5 at this point; full brightness alone is enough to take the
    // overlay away.
    EXPECT_EQ(view->overlayView(), nullptr);

    // Brightness 0 on a fresh view darkens it fully.
    auto fresh = boundImageView(glyphIcon("notes"));
    fresh->setBrightness(0);
    ASSERT_NE(fresh->overlayView(), nullptr);
    // Full darkness gives 1 - 0 = 1, which holds only if a new view starts with an overlay alpha
    // of 1.
    EXPECT_EQ(fresh->overlayView()->alpha(), 1);
}

TEST_F(KSIconImageViewTests, ShowsTheImageOfItsLocationsFormatAndRedrawsOnlyOnAChange) {
    auto icon = glyphIcon("mail");
    auto view = boundImageView(icon);
    // This is a pointer comparison, so the icon has to hand out the same image object to the view
    // and to the test.
    EXPECT_EQ(view->layer()->contents(), icon->getIconImage(2));
    EXPECT_EQ(view->bounds().size, KSIconImageSizeForFormat(2));
    EXPECT_EQ(view->visibleBounds(), KSIconImageVisibleBoundsForFormat(2));
    EXPECT_TRUE(icon->hasObserver(view.get()));

    // The same icon and location again: nothing is drawn.
    auto marker = std::make_shared<Object>();
    // A redraw would replace this plain object with the icon's image, so finding it in the layer
    // afterwards proves that no drawing took place.
    view->layer()->setContents(marker);
    view->setIconLocationAnimated(icon, KSIconLocation::HomeScreen, false);
    EXPECT_EQ(view->layer()->contents(), marker);

    // The switcher has its own format.
    view->setIconLocationAnimated(icon, KSIconLocation::AppSwitcher, false);
    EXPECT_EQ(view->bounds().size, KSIconImageSizeForFormat(icon->iconFormatForLocation(KSIconLocation::AppSwitcher)));

    // An image change cross-dissolves (from what the layer showed before).
    view->layer()->removeAllAnimations();
    // Animations were cleared just before, and setting contents outside an animation block adds
    // none, so a "contents" key found below can only come from the image update.
    view->layer()->setContents(marker);
    view->iconImageDidUpdate(icon);
    const auto keys = view->layer()->animationKeys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), "contents"), keys.end());

    // No icon: nothing is redrawn, and the old icon is not observed any more.
    view->layer()->setContents(marker);
    view->setIconLocationAnimated(nullptr, KSIconLocation::AppSwitcher, false);
    EXPECT_EQ(view->layer()->contents(), marker);
    EXPECT_FALSE(icon->hasObserver(view.get()));
}

// The view lets its layer's contents animate: a new picture set inside any
// view animation block dissolves from the old one over the block's time, as
// its own animated image change does over 0.5 s; outside a block, or on a
// plain view, the picture jumps.
TEST_F(KSIconImageViewTests, ANewPictureInsideAViewAnimationCrossDissolves) {
    auto icon = glyphIcon("mail");
    auto view = boundImageView(icon);
    const auto plain = std::make_shared<TKView>(Rect::make(0, 0, 10, 10));
    // Committed: the picture is on screen.
    RunLoop::runUntilIdle();
    const auto shown = view->layer()->contents();
    const auto other = std::make_shared<Object>();
    // The cast gives null both when no animation is stored under "contents" and when the stored
    // one is of another kind, so a non-null result proves a transition.
    const auto fadeOf = [](const TKView& of) {
        return std::dynamic_pointer_cast<const TKTransitionAnimation>(of.layer()->animationForKey("contents"));
    };

    // Both layers get the same new picture in the same block. The plain view is the control: it
    // shows that the dissolve comes from the icon view and not from the block alone.
    TKView::animateWithDurationAnimations(0.3, [&] {
        view->layer()->setContents(other);
        plain->layer()->setContents(other);
    });
    const auto fade = fadeOf(*view);
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->duration(), 0.3);
    EXPECT_EQ(fade->fromContents(), shown);
    // The layer's own contents change at once; only the animation remembers the old picture to
    // dissolve from.
    EXPECT_EQ(view->layer()->contents(), other);
    EXPECT_EQ(plain->layer()->animationForKey("contents"), nullptr);

    // The block's fade would still be found under "contents" and spoil the next check, so it is
    // removed first.
    view->layer()->removeAllAnimations();
    view->layer()->setContents(std::make_shared<Object>());
    EXPECT_EQ(view->layer()->animationForKey("contents"), nullptr) << "outside a block the picture jumps";

    view->iconImageDidUpdate(icon);
    const auto update = fadeOf(*view);
    ASSERT_NE(update, nullptr);
    EXPECT_DOUBLE_EQ(update->duration(), KSIconImageView::kImageChangeDuration);
    // The update takes the picture from the icon again, which replaces the arbitrary object set
    // above with the image shown at the start.
    EXPECT_EQ(view->layer()->contents(), shown);
}

TEST_F(KSIconImageViewTests, SquareCornersFallBackToTheMaskedImage) {
    // A leaf icon has no unmasked image: the masked one stays.
    auto icon = glyphIcon("mail");
    auto view = boundImageView(icon);
    // An overlay exists only below full brightness, and the checks on its image need one.
    view->setBrightness(0.5);
    view->setShowsSquareCorners(true);
    EXPECT_EQ(view->layer()->contents(), icon->getIconImage(2));
    // The square overlay is stretchable: its black centre fills the visible bounds.
    const auto square = view->overlayView()->image();
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square, KSIconImageViewTestApi::iconSquareOverlayImageForFormat(2));
    const Point origin = KSIconImageVisibleBoundsForFormat(2).origin;
    // The origin of the visible bounds is the transparent margin, and it becomes the cap on each
    // side with one stretchable unit between. A margin of 1 by 1 would give a 3 by 3 image with
    // caps of 1.
    EXPECT_EQ(square->size(), (Size{2 * origin.x + 1, 2 * origin.y + 1}));
    EXPECT_EQ(square->capInsets(), (EdgeInsets{origin.y, origin.x, origin.y, origin.x}));
    view->setShowsSquareCorners(false);
    EXPECT_EQ(view->overlayView()->image(), KSIconImageViewTestApi::iconBasicOverlayImageForFormat(2));
}

namespace {

// Counts how often its unmasked image is drawn.
class UnmaskedIcon final : public KSLeafIcon {
public:
    using KSLeafIcon::KSLeafIcon;
    // Passing the masked image off as the unmasked one is enough here, because the test looks at
    // the number of requests and not at the pixels.
    std::shared_ptr<TKImage> getUnmaskedIconImage(int format) override {
        ++draws;
        return getIconImage(format);
    }
    int draws = 0;
};

} // namespace

TEST_F(KSIconImageViewTests, ALowMemoryWarningDropsTheCachedSquareImage) {
    auto icon = glyphIcon<UnmaskedIcon>("maps");
    auto view = boundImageView(icon);
    view->squareContentsImage();
    view->squareContentsImage();
    // The count of 1 covers two requests, and it also shows that binding the view did not ask for
    // the unmasked image.
    EXPECT_EQ(icon->draws, 1) << "kept after the first request";
    NotificationCenter::defaultCenter()->post(std::string(TKApplicationDidReceiveMemoryWarningNotification));
    view->squareContentsImage();
    // The warning only drops the image. It is drawn again at the next request, which makes the
    // second draw.
    EXPECT_EQ(icon->draws, 2);
}

TEST_F(KSIconImageViewTests, OverlayImagesOfTheCommonFormatAreShared) {
    EXPECT_EQ(KSIconImageViewTestApi::iconBasicOverlayImageForFormat(2),
              KSIconImageViewTestApi::iconBasicOverlayImageForFormat(2));
    const auto other = KSIconImageViewTestApi::iconBasicOverlayImageForFormat(0);
    ASSERT_NE(other, nullptr);
    // Format 0 is drawn anew for each call, unlike format 2. The first image is still held by the
    // local, so the second cannot reuse its address and the pointers must differ.
    EXPECT_NE(other, KSIconImageViewTestApi::iconBasicOverlayImageForFormat(0));
    EXPECT_EQ(other->size(), KSIconImageSizeForFormat(0));
    // Format numbers outside the known range, above or below, give null and do not throw.
    EXPECT_EQ(KSIconImageViewTestApi::iconBasicOverlayImageForFormat(17), nullptr);
    EXPECT_EQ(KSIconImageViewTestApi::iconSquareOverlayImageForFormat(-1), nullptr);
}

TEST_F(KSIconImageViewTests, ProgressViewSitsBelowTheOverlayAndLeavesWhenDone) {
    auto view = boundImageView(glyphIcon("mail"));
    view->setProgressStatePausedPercentAnimated(KSIconProgressState::None, false, 0, false);
    EXPECT_EQ(view->progressView(), nullptr);

    view->setProgressStatePausedPercentAnimated(KSIconProgressState::Loading, false, 0.3, false);
    ASSERT_NE(view->progressView(), nullptr);
    // At full brightness there is no overlay, so the progress view is the topmost subview.
    EXPECT_EQ(view->subviews().back(), view->progressView());
    EXPECT_EQ(view->progressView()->overlayImage(),
              KSIconImageViewTestApi::iconBasicOverlayImageForFormat(2));

    auto shaded = boundImageView(glyphIcon("notes"));
    // The overlay must exist before the progress view arrives, so that the test sees the newcomer
    // inserted beneath it and not merely added last.
    shaded->setBrightness(0.6);
    // The view itself is paused here while the progress call passes false for its own paused
    // argument, so the progress view's inability to animate comes from the view's state.
    shaded->setPaused(true);
    shaded->setProgressStatePausedPercentAnimated(KSIconProgressState::Waiting, false, 0, false);
    ASSERT_NE(shaded->progressView(), nullptr);
    EXPECT_LT(indexOf(*shaded, shaded->progressView()), indexOf(*shaded, shaded->overlayView()));
    EXPECT_FALSE(shaded->progressView()->canAnimate());

    // Only the current progress view may remove itself.
    auto stranger = std::make_shared<KSIconProgressView>(Rect{});
    view->progressViewCanBeRemoved(*stranger);
    EXPECT_NE(view->progressView(), nullptr);
    // This reference keeps the progress view alive after the icon view lets go of it, so its
    // superview and delegate can still be read.
    auto progress = view->progressView();
    view->progressViewCanBeRemoved(*progress);
    EXPECT_EQ(view->progressView(), nullptr);
    EXPECT_EQ(progress->superview(), nullptr);
    EXPECT_EQ(progress->delegate(), nullptr);
}

TEST_F(KSIconImageViewTests, RecyclingResetsViewsAndKeepsABoundedNumber) {
    auto icon = glyphIcon("mail");
    auto view = boundImageView(icon);
    view->setBrightness(0.5);
    view->setProgressStatePausedPercentAnimated(KSIconProgressState::Loading, false, 0.5, false);
    // Recycling must undo everything set above: the icon and its observation, the darkening and
    // the progress view. Anything left over would show up on the next icon the view is given.
    KSIconImageView::recycleIconImageView(view);
    EXPECT_EQ(view->icon(), nullptr);
    EXPECT_FALSE(icon->hasObserver(view.get()));
    EXPECT_EQ(view->overlayView(), nullptr);
    EXPECT_EQ(view->progressView(), nullptr);
    EXPECT_EQ(KSIconImageView::dequeueRecycledIconImageViewOfClass(KSViewClass::of<KSIconImageView>()), view);

    std::vector<std::shared_ptr<KSIconImageView>> views;
    // Five views more than the limit are offered. The surplus is turned away, so the count stops
    // at the limit. The vector holds a reference to each view, so none is destroyed before the
    // count is read.
    for (std::size_t i = 0; i < KSIconImageView::kMaxRecycledViewsPerClass + 5; ++i) {
        views.push_back(std::make_shared<KSIconImageView>());
        KSIconImageView::recycleIconImageView(views.back());
    }
    EXPECT_EQ(KSIconImageView::viewMap().recycledViewCountOfClass(typeid(KSIconImageView)),
              KSIconImageView::kMaxRecycledViewsPerClass);
}

TEST_F(KSIconImageViewTests, SaturatedIconIsAMonochromeOverlayOfTheImage) {
    auto icon = glyphIcon("mail");
    const auto image = icon->getIconImage(2);
    auto view = std::make_shared<KSSaturatedIconView>(image);
    ASSERT_EQ(view->layer()->filters().size(), 1u);
    EXPECT_EQ(view->layer()->filters()[0]->type(), TKLayerFilterType::ColorMonochrome);
    // The comparison is exact and this double is not equal to 0.9, so rounding the constant in the
    // view would fail here.
    EXPECT_EQ(view->alpha(), 0.8999999761581421);
    EXPECT_EQ(view->layer()->compositingFilter(), TKCompositingFilterOverlay);
    EXPECT_FALSE(view->layer()->allowsGroupOpacity());
    // The proposed size is ignored in favour of the image's own size, and without an image the
    // answer is zero, as the last check shows.
    EXPECT_EQ(view->sizeThatFits({1, 1}), image->size());
    // No such application on the home screen: an empty view.
    const auto missing = KSSaturatedIconView::withApplicationIconFormat("com.example.missing", 2);
    // An unknown application still gives a view, so callers get an object they can use and test
    // its image for null.
    EXPECT_EQ(missing->image(), nullptr);
    EXPECT_EQ(missing->sizeThatFits({10, 10}), (Size{}));
}

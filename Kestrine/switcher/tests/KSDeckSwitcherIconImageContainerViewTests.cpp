/*
 * Follows an icon container from the generic icon to the drawn image, once inside a window and
 * once outside. The icon's cached images are purged in each pass, so both passes begin with
 * nothing drawn.
 */
#include "switcher/KSDeckSwitcherIconImageContainerView.h"
#include "testsupport/KSTestShell.h"

#include "animations/KSZoomableCrossfadeView.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSIconModel.h"
#include "scenes/KSDisplayItem.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKImage.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using hometest::appID;

// A fade under way is recognised by the crossfade view among the direct subviews; deeper levels
// are not searched.
bool isCrossfading(const TKView& view) {
    return std::ranges::any_of(view.subviews(), [](const std::shared_ptr<TKView>& subview) {
        return std::dynamic_pointer_cast<KSZoomableCrossfadeView>(subview) != nullptr;
    });
}

} // namespace

// An application icon not drawn yet shows the generic icon at once, then
// the drawn one: by a short fade in a window, at once outside one.
TEST(KSDeckSwitcherIconImageContainerViewTests, AnIconNotDrawnYetShowsTheGenericOneUntilItsImageIsReady) {
    KSTestShell shell;
    const auto controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
    ASSERT_NE(controller, nullptr);
    const auto window = std::make_shared<TKWindow>(Rect{{0, 0}, {375, 667}});
    window->setHidden(false);
    for (const bool inWindow : {true, false}) {
        SCOPED_TRACE(inWindow ? "in a window" : "outside a window");
        const auto icon =
            std::dynamic_pointer_cast<KSApplicationIcon>(controller->model()->leafIconForIdentifier(appID(2)));
        ASSERT_NE(icon, nullptr);
        // Without this the second pass would find the image drawn during the first, and the
        // generic icon would not be needed.
        icon->purgeCachedImages();
        const auto view = KSDeckSwitcherIconImageContainerView::withDisplayItem(
            KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp, appID(2)));
        view->setFrame({{0, 0}, {29, 29}});
        if (inWindow)
            window->addSubview(view);
        view->updateIcon();
        const int format = icon->iconFormatForLocation(KSIconLocation::AppSwitcher);
        // The generic image is asked for in the app switcher's format, the one the container is
        // expected to use, because the comparison is between image objects.
        const auto generic = icon->getGenericIconImage(format);
        EXPECT_EQ(view->imageView()->image(), generic);

        // This delivers the drawn image but does not wait out the fade, so in a window the
        // crossfade view must still be present.
        RunLoop::runUntilIdle();
        EXPECT_EQ(isCrossfading(*view), inWindow);
        RunLoop::advance(KSDeckSwitcherIconImageContainerView::kCrossfadeDuration + 0.1);
        EXPECT_FALSE(isCrossfading(*view));
        ASSERT_NE(view->imageView()->image(), nullptr);
        EXPECT_NE(view->imageView()->image(), generic) << "the drawn icon";
        // Once the fade ends, the image view must again be a direct child of the container, or the
        // layout below could not make it fill the bounds.
        EXPECT_EQ(view->imageView()->superview(), view);
        view->layoutIfNeeded();
        EXPECT_EQ(view->imageView()->frame(), view->bounds());
        view->removeFromSuperview();
    }
}

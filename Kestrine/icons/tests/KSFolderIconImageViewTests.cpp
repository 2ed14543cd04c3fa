/*
 * Checks the view that draws a folder icon as a plate with a small grid of the folder's icons on
 * it. The helpers build a folder of glyph icons, put its icon into a KSIconView, lay that out and
 * take out the KSFolderIconImageView inside. The tests then follow how the folder's pages become
 * page elements, with an empty one at the end, and how a window slides between them using two
 * wrapper views. They also cover how accessibility contrast replaces the plate, what the pressed
 * overlay looks like, and the whole picture against a stored golden image.
 */
#include "icons/KSFolderIconImageView.h"

#include "DeviceScreenTestSupport.h"
#include "IconTestSupport.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "graphics/TKColor.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "harness/TestEnvironment.h"
#include "iconartwork/IAIconImageMaker.h"
#include "iconartwork/IAIconVariant.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSFolderIconBackgroundView.h"
#include "icons/KSIconGridImage.h"
#include "icons/KSIconImageFormat.h"
#include "icons/KSIconView.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

using namespace icontest;

namespace {

// An application icon drawn from the artwork's glyph for its name.
std::shared_ptr<KSLeafIcon> glyphApp(const std::string& name) {
    auto icon = app(name);
    // Format and scale must match what the view will show, so the scale is read from the main
    // screen; the device has to be set up before any icon is made.
    const auto variant = *IAIconVariant::forFormatScale(2, TKScreen::mainScreen()->scale());
    auto source = std::make_shared<TestDataSource>(name, 2);
    source->image = IAIconImageMaker::iconForImageVariantOptions(
        *IAIconImageMaker::glyphArtworkForIdentifierVariant("com.example." + name, variant), variant, 0);
    icon->addIconDataSource(source);
    return icon;
}

// A folder of pages of `perPage` slots holding `count` icons, and its icon.
std::shared_ptr<KSFolderIcon> folderIconHolding(std::size_t count, std::size_t perPage) {
    // The folder takes at most three pages, so `count` may not exceed three times `perPage`: 27
    // icons with nine slots a page.
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(3, perPage);
    folder->setDisplayName("Games");
    // The icon is made while the folder is still empty, so its grid images have to reflect icons
    // added to the folder afterwards.
    auto folderIcon = KSFolderIcon::withFolder(folder);
    for (std::size_t i = 0; i < count; ++i) {
        folder->addIcon(glyphApp("app" + std::to_string(i)));
    }
    return folderIcon;
}

// Layout is forced before returning, so callers can read frames and subviews without turning the
// run loop.
std::shared_ptr<KSIconView> viewOf(const std::shared_ptr<KSIcon>& icon, KSIconLocation location) {
    auto view = std::make_shared<KSIconView>();
    view->setLocation(location);
    view->setIcon(icon);
    view->layoutIfNeeded();
    return view;
}

// Gives null when the view uses another kind of image view, which is why callers assert on the
// result. The shared pointer keeps the image view alive even where the icon view passed in was a
// temporary.
std::shared_ptr<KSFolderIconImageView> imageViewOf(const std::shared_ptr<KSIconView>& view) {
    return std::dynamic_pointer_cast<KSFolderIconImageView>(view->_iconImageView());
}

class KSFolderIconImageViewTests : public ::testing::Test {
protected:
    void SetUp() override { useDevice(1, {375, 667}, 2); }
};

} // namespace

TEST_F(KSFolderIconImageViewTests, AFolderIconShowsItsFirstPagesGridOverThePlate) {
    // Five icons fit on one page of nine slots, which gives one filled element and the empty one
    // after it.
    const auto folderIcon = folderIconHolding(5, 9);
    const auto view = viewOf(folderIcon, KSIconLocation::HomeScreen);
    const auto image = imageViewOf(view);
    ASSERT_TRUE(image) << "a folder icon's view takes the folder icon image view";
    ASSERT_TRUE(image->backgroundView());
    EXPECT_EQ(image->subviews().front(), image->backgroundView()) << "the plate lies lowest";

    // One element per page and the trailing empty one.
    ASSERT_EQ(image->pageElements().size(), 2u);
    EXPECT_EQ(image->pageElements()[0]->gridImage(), folderIcon->gridImages()[0]);
    EXPECT_FALSE(image->pageElements()[1]->gridImage());
    EXPECT_EQ(image->leftWrapperView()->image(), folderIcon->gridImages()[0]->image());
    // The window is three rows of the grid, centred in the image.
    const Size window = KSIconGridImage::sizeForNumberOfRows(3);
    EXPECT_EQ(image->pageGridContainer()->bounds().size, window);
    // A phone's grid holds just the rows in view: the wrapper shows all of it.
    EXPECT_EQ(image->leftWrapperView()->layer()->contentsRect(), Rect::make(0, 0, 1, 1));
    EXPECT_DOUBLE_EQ(image->pageGridContainer()->center().x, image->bounds().size.width / 2);
    // The picture is put together from subviews, so the view has no single contents image.
    EXPECT_EQ(image->contentsImage(), nullptr);
}

TEST_F(KSFolderIconImageViewTests, FolderIconViewsMatchTheGolden) {
    // One page with gaps and one completely full, so the golden covers both arrangements of the
    // grid.
    const std::vector<std::shared_ptr<KSIconView>> views = {viewOf(folderIconHolding(4, 9), KSIconLocation::HomeScreen),
                                                            viewOf(folderIconHolding(9, 9), KSIconLocation::HomeScreen)};
    const Size size = KSIconView::defaultIconSize();
    const double margin = 24;
    // Two icons side by side with a margin before, between and after them: three margins across,
    // two down.
    const Size canvas{2 * size.width + 3 * margin, size.height + 2 * margin};
    TKGraphicsBeginImageContextWithOptions(canvas, false, 2);
    const auto context = TKGraphicsGetCurrentContext();
    ASSERT_NE(context, nullptr);
    // An opaque background gives whatever is translucent in the views a fixed colour to blend
    // with, which keeps the result repeatable.
    context->setFillColor(TKColor(0.2, 0.3, 0.45, 1));
    context->fillRect(Rect{{0, 0}, canvas});
    for (std::size_t i = 0; i < views.size(); ++i) {
        // The first icon starts at x = 24 and the second at 48 plus an icon's width.
        views[i]->setFrame(Rect{{margin + static_cast<double>(i) * (margin + size.width), margin}, size});
        // The views were laid out before they had this frame, and rendering draws the layers as
        // they stand.
        views[i]->layoutIfNeeded();
        TKRenderer::renderLayerInContext(views[i]->layer(), *context);
    }
    // The image must be taken before the context is ended, since ending it removes the current
    // context.
    const auto picture = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    ASSERT_NE(picture, nullptr);
    const auto comparison = TKGoldenImage::compareWithGoldenFile(
        *picture->pixelBuffer(),
        FileManager::join(TestEnvironment::sourceDirectory(), "Kestrine/icons/tests/goldens/folder-icon-views.png"));
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

TEST_F(KSFolderIconImageViewTests, TheWindowSlidesBetweenPagesAndScrollsToTheFirstGap) {
    // Nine slots a page: a full first page and two icons on the second.
    const auto folderIcon = folderIconHolding(11, 9);
    const auto image = imageViewOf(viewOf(folderIcon, KSIconLocation::HomeScreen));
    ASSERT_TRUE(image);
    // Eleven icons make pages of nine and two, plus the trailing empty element.
    ASSERT_EQ(image->pageElements().size(), 3u);

    // At the top of the current page already: nothing happens.
    image->scrollToTopOfPageAnimated(0, true);
    EXPECT_FALSE(image->isAnimating());

    image->scrollToTopOfPageAnimated(1, true);
    EXPECT_TRUE(image->isAnimating());
    // The index changes when the scroll starts, while the wrappers are still moving.
    EXPECT_EQ(image->currentPageIndex(), 1u);
    // The extra tenth of a second carries the clock past the end of the animation, so its
    // completion has run before the checks.
    RunLoop::advance(KSFolderIconImageView::kScrollDuration + 0.1);
    EXPECT_FALSE(image->isAnimating());
    EXPECT_EQ(image->leftWrapperView()->element(), image->pageElements()[1]);
    // Between scrolls the window rests at the origin, whichever page is showing.
    EXPECT_EQ(image->pageGridContainer()->bounds().origin.x, 0) << "the current page sits in the left wrapper";

    // A grid holds just the rows in view, so a gap's row is always 0 and
    // scrolling to the first gap only changes pages.
    image->scrollToTopOfFirstPageAnimated(false);
    EXPECT_EQ(image->currentPageIndex(), 0u);
    EXPECT_EQ(image->pageElements()[1]->firstVisibleRowForGap(), 0u);
    // The first page is full, so the first gap is on the second, at index 1.
    image->scrollToFirstGapAnimated(false);
    EXPECT_EQ(image->currentPageIndex(), 1u);
    EXPECT_EQ(image->firstVisibleMiniIconIndex(), 0u);

    // With the second page full too, the first gap opens a new page: the trailing empty element.
    for (int i = 0; i < 7; ++i) {
        folderIcon->folder()->addIcon(glyphApp("extra" + std::to_string(i)));
    }
    image->updateImageAnimated(false);
    ASSERT_EQ(image->pageElements().size(), 3u);
    image->scrollToFirstGapAnimated(false);
    EXPECT_EQ(image->currentPageIndex(), 2u);
    EXPECT_FALSE(image->leftWrapperView()->element()->gridImage());
}

// The miniature pages slide the way the folder's pages lie: the next page
// comes in from the right, or from the left in a right-to-left layout.
TEST_F(KSFolderIconImageViewTests, TheNextPageSlidesInFromTheTrailingSide) {
    for (const bool rightToLeft : {false, true}) {
        const auto view = viewOf(folderIconHolding(11, 9), KSIconLocation::HomeScreen);
        // The direction is set on the icon view, and the image view inside has to honour it when
        // it next scrolls.
        if (rightToLeft) view->setSemanticContentAttribute(TKSemanticContentAttribute::ForceRightToLeft);
        const auto image = imageViewOf(view);
        ASSERT_TRUE(image);
        // Each page's element, made anew once a scroll ends.
        const auto page = [&](std::size_t index) { return image->pageElements()[index]; };
        // Taken before scrolling, because the elements are replaced when the animation ends. The
        // second half asks page() again for the same reason.
        const auto first = page(0);
        const auto second = page(1);

        image->scrollToTopOfPageAnimated(1, true);
        ASSERT_TRUE(image->isAnimating());
        // The left wrapper holds whichever page lies further left. Going forward that is the page
        // being left in a left-to-right layout, and the incoming one in a right-to-left layout.
        EXPECT_EQ(image->leftWrapperView()->element(), rightToLeft ? second : first) << rightToLeft;
        RunLoop::advance(KSFolderIconImageView::kScrollDuration + 0.1);
        image->scrollToTopOfPageAnimated(0, true);
        ASSERT_TRUE(image->isAnimating());
        // Going back reverses the movement but not the arrangement: page 0 is still left of page
        // 1, or right of it in a right-to-left layout.
        EXPECT_EQ(image->leftWrapperView()->element(), rightToLeft ? page(1) : page(0)) << rightToLeft;
        RunLoop::advance(KSFolderIconImageView::kScrollDuration + 0.1);
    }
}

TEST_F(KSFolderIconImageViewTests, EnhancedContrastPutsAPlainPlateInPlaceOfTheBlur) {
    // Switched on before any view exists, so these views have to pick up the setting when they are
    // made, not from a change.
    TKAccessibilitySettings::sharedInstance()->setEnhanceBackgroundContrastEnabled(true);
    const struct {
        KSIconLocation location;
        double white;
    } cases[] = {{KSIconLocation::HomeScreen, 0.8}, {KSIconLocation::Dock, 0.9}};
    for (const auto& c : cases) {
        const auto image = imageViewOf(viewOf(folderIconHolding(3, 9), c.location));
        ASSERT_TRUE(image);
        // The plain plate is checked only after the run loop has turned; the opposite change below
        // is checked with no turn in between.
        RunLoop::runUntilIdle();
        ASSERT_TRUE(image->showsAccessibilityBackground());
        EXPECT_TRUE(image->backgroundView()->isHidden());
        EXPECT_EQ(*image->accessibilityBackgroundView()->backgroundColor(), TKColor(c.white, c.white, c.white, 1));
    }

    // Switched off, the blurred plate comes back at once.
    const auto image = imageViewOf(viewOf(folderIconHolding(3, 9), KSIconLocation::HomeScreen));
    RunLoop::runUntilIdle();
    ASSERT_TRUE(image->showsAccessibilityBackground());
    TKAccessibilitySettings::sharedInstance()->setEnhanceBackgroundContrastEnabled(false);
    EXPECT_FALSE(image->showsAccessibilityBackground());
    EXPECT_FALSE(image->backgroundView()->isHidden());
}

TEST_F(KSFolderIconImageViewTests, APressedFolderDarkensThePlatesRoundedSquareInAnyLocation) {
    const auto home = imageViewOf(viewOf(folderIconHolding(4, 9), KSIconLocation::HomeScreen));
    const auto dock = imageViewOf(viewOf(folderIconHolding(2, 9), KSIconLocation::Dock));
    ASSERT_TRUE(home && dock);
    const auto overlay = home->darkeningOverlayImage();
    ASSERT_NE(overlay, nullptr);
    // Pointer equality across two folders and two locations shows that the overlay depends on
    // neither.
    EXPECT_EQ(dock->darkeningOverlayImage(), overlay) << "one image for every folder icon";
    EXPECT_EQ(overlay->size(), KSIconImageSizeForFormat(2));
    EXPECT_DOUBLE_EQ(overlay->scale(), TKScreen::mainScreen()->scale());

    const auto& pixels = *overlay->pixelBuffer();
    const Rect plate = KSIconImageVisibleBoundsForFormat(2);
    const double scale = overlay->scale();
    // Takes points and cuts the scaled result to whole pixels: at scale 2, x = 10.5 reads pixel
    // column 21.
    const auto pixelAt = [&](double x, double y) {
        return pixels.pixelAt(static_cast<int>(x * scale), static_cast<int>(y * scale));
    };
    // The overlay itself is solid black, so any softer darkening has to come from how it is shown.
    EXPECT_EQ(pixelAt(plate.midX(), plate.midY()), (TKPixel{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(plate.minX() + 1, plate.midY()), (TKPixel{0, 0, 0, 255})) << "the plate's edge is covered";
    // The same one-point inset that is covered at the middle of the left edge falls outside the
    // arc near the corner.
    EXPECT_EQ(pixelAt(plate.minX() + 1, plate.minY() + 1).alpha, 0) << "its corners are round";
}

/*
 * Checks a row of banner buttons from the controller down to the cached fills. Most tests build a
 * row through one helper, which lays it out at a fixed width without a window, and then read
 * frames or send control events by hand. Presses are observed through a recording delegate. The
 * last test leaves the row out and goes straight to the button's image cache through the test API.
 */
#include "banners/KSBannerButtonView.h"
#include "banners/KSBannerButtonViewController.h"
#include "banners/KSNotificationVibrantButton.h"
#include "banners/KSNotificationVibrantButtonTestApi.h"

#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "toolkit/TKBackdropOverlay.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayoutDirection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps the reported indexes in the order they arrive, so a test can check order and repeats as
// well as which button was pressed.
class Delegate final : public Object, public KSBannerButtonViewControllerDelegate {
public:
    void buttonViewControllerDidSelectButtonAtIndex(KSBannerButtonViewController&, std::size_t index) override {
        selected.push_back(index);
    }
    std::vector<std::size_t> selected;
};

// The steps depend on each other: the direction is set before the buttons exist, and the height
// can be measured only once the titles are in. layoutIfNeeded then forces the layout, so the
// frames are valid when the helper returns.
std::shared_ptr<KSBannerButtonViewController> rowOfWidth(double width, const std::vector<std::string>& titles,
                                                         bool rightToLeft = false) {
    auto controller = std::make_shared<KSBannerButtonViewController>();
    const auto view = controller->buttonView();
    if (rightToLeft) {
        view->setSemanticContentAttribute(TKSemanticContentAttribute::ForceRightToLeft);
    }
    controller->setButtonTitles(titles);
    view->setFrame(Rect::make(0, 0, width, view->sizeThatFits({width, 1000}).height));
    view->layoutIfNeeded();
    return controller;
}

} // namespace

TEST(KSBannerButtonViewControllerTests, ThreeTitlesShareTheRowFromTheRight) {
    const auto controller = rowOfWidth(320, {"First", "Second", "Third"});
    const auto& buttons = controller->buttons();
    ASSERT_EQ(buttons.size(), 3u);
    // Margins of 8 at both ends and two gaps of 8 leave 320 - 32 = 288, or 96 for each button.
    // From the left they start at 8, 8 + 104 = 112 and 112 + 104 = 216; the first title takes the
    // rightmost place and ends at 312.
    const double xs[] = {216, 112, 8};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->frame().origin.x, xs[i]) << i;
        EXPECT_EQ(buttons[i]->frame().size.width, 96) << i;
        EXPECT_EQ(buttons[i]->frame().origin.y, KSBannerButtonView::kVerticalMargin) << i;
    }
    const double height = buttons[0]->frame().size.height;
    EXPECT_GT(height, KSBannerButtonView::kTitlePadding);
    EXPECT_EQ(controller->preferredContentSize().height, height + 21);
}

TEST(KSBannerButtonViewControllerTests, RightToLeftPutsTheFirstTitleLeftAndKeepsItsIndex) {
    const auto controller = rowOfWidth(320, {"First", "Second", "Third"}, true);
    EXPECT_EQ(controller->buttons()[0]->frame().origin.x, 8);
    const auto delegate = std::make_shared<Delegate>();
    controller->setDelegate(delegate);
    // Pressing the first and the last shows that the index follows the title's place in the list,
    // not its place on screen. The events are sent on the outer buttons, so the overlay plays no
    // part here.
    controller->buttons()[0]->sendActionsForControlEvents(TKControlEventTouchUpInside);
    controller->buttons()[2]->sendActionsForControlEvents(TKControlEventTouchUpInside);
    EXPECT_EQ(delegate->selected, (std::vector<std::size_t>{0, 2}));
}

TEST(KSBannerButtonViewControllerTests, APressOnTheOverlayIsThePressOfTheButton) {
    const auto controller = rowOfWidth(320, {"Only"});
    const auto delegate = std::make_shared<Delegate>();
    controller->setDelegate(delegate);
    const auto button = std::dynamic_pointer_cast<KSNotificationVibrantButton>(controller->buttons()[0]);
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->overlayButton());
    // The last subview is the topmost one, so this proves that the overlay is the layer a finger
    // meets.
    EXPECT_EQ(button->subviews().back(), button->overlayButton());
    // The event starts on the inner button, is sent again by the outer one and must reach the
    // delegate exactly once, as index 0.
    button->overlayButton()->sendActionsForControlEvents(TKControlEventTouchUpInside);
    EXPECT_EQ(delegate->selected, (std::vector<std::size_t>{0}));
}

// Behind the overlay, the vibrant fill lightens the banner's blur.
TEST(KSBannerButtonViewControllerTests, TheVibrantFillBlendsLighterWithTheBlurBehindIt) {
    const auto controller = rowOfWidth(320, {"Only"});
    const auto button = std::dynamic_pointer_cast<KSNotificationVibrantButton>(controller->buttons()[0]);
    // The vibrant layer exists only when the colour settings carry a vibrant record, so this stops
    // the test before a null layer is used.
    ASSERT_TRUE(button && button->vibrantButton());
    EXPECT_EQ(button->vibrantButton()->_backdropOverlayBlendMode(), TKBackdropOverlayPlusLighter);
    EXPECT_EQ(button->vibrantButton()->layer()->compositingFilter(), TKCompositingFilterPlusLighter);
    EXPECT_FALSE(button->overlayButton()->_drawsAsBackdropOverlay());
}

TEST(KSBannerButtonViewControllerTests, NoTitlesMakeAnEmptyRowAndNewTitlesReplaceTheButtons) {
    const auto controller = rowOfWidth(320, {});
    // A row without titles must take no height, whatever width it is offered.
    EXPECT_EQ(controller->buttonView()->sizeThatFits({320, 1000}).height, 0);
    EXPECT_TRUE(controller->buttonView()->subviews().empty());

    controller->setButtonTitles({"A", "B"});
    // This copies the list of pointers. A reference could show the new buttons after the next
    // call, and the old ones might already be gone when their superview is checked.
    const auto old = controller->buttons();
    controller->setButtonTitles({"C"});
    for (const auto& button : old) {
        EXPECT_FALSE(button->superview());
    }
    EXPECT_EQ(controller->buttonView()->subviews().size(), 1u);
}

TEST(KSBannerButtonViewControllerTests, RoundedFillsAreDrawnOncePerColourAndFlag) {
    const auto colour = TKColor::withWhiteAlpha(0.31, 0.77);
    // The cache is shared by the whole process, so the test compares with the count so far. The
    // colour must be one that no earlier test has drawn, or the count would rise by less than 2.
    const std::size_t before = KSNotificationVibrantButtonTestApi::buttonImageCacheCount();
    const auto plain = KSNotificationVibrantButtonTestApi::buttonImageForColorSelected(colour, false);
    const auto selected = KSNotificationVibrantButtonTestApi::buttonImageForColorSelected(colour, true);
    EXPECT_EQ(KSNotificationVibrantButtonTestApi::buttonImageCacheCount(), before + 2);
    // Compares pointers, not pixels: the second request must return the very same image.
    EXPECT_EQ(KSNotificationVibrantButtonTestApi::buttonImageForColorSelected(colour, false), plain);
    EXPECT_EQ(KSNotificationVibrantButtonTestApi::buttonImageCacheCount(), before + 2);
    EXPECT_NE(plain, selected);
    // The size is in points, so it holds at any screen scale. Caps of 8 on each side leave the
    // single middle point to stretch.
    EXPECT_EQ(plain->size(), (Size{17, 17}));
    EXPECT_EQ(plain->capInsets(), (EdgeInsets{8, 8, 8, 8}));
}

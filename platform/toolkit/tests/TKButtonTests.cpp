/*
 * Checks how a button picks its title colour, background and image for a state, and where layout
 * puts them. Contents are set per state, then the state is changed through the highlighted or
 * enabled flag and the subviews are read back. The subviews are found by position, background
 * first and image second, so the tests also fix that stacking order.
 */
#include "toolkit/TKButton.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"

#include <gtest/gtest.h>

namespace {

// Makes a square image with nothing drawn in it. The image must be taken before the context ends,
// while it is still the current one. Tests compare the pointers, so each call gives a
// distinguishable image even at equal sides.
std::shared_ptr<TKImage> blank(double side) {
    TKGraphicsBeginImageContextWithOptions({side, side}, false, 1);
    auto image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    return image;
}

} // namespace

TEST(TKButtonTests, TitleColoursAndBackgroundsFollowTheStateAndFallBackToNormal) {
    const auto button = TKButton::buttonWithType(TKButtonType::Custom);
    const auto normal = blank(4);
    const auto pressed = blank(5);
    button->setTitleForState("Go", TKControlStateNormal);
    button->setTitleColorForState(TKColor::whiteColor(), TKControlStateNormal);
    button->setTitleColorForState(TKColor::blackColor(), TKControlStateHighlighted);
    button->setBackgroundImageForState(normal, TKControlStateNormal);
    button->setBackgroundImageForState(pressed, TKControlStateHighlighted);
    // Nothing was set for the selected state, so both lookups give the normal entry. Colours are
    // compared by value, images by identity.
    EXPECT_EQ(*button->titleColorForState(TKControlStateSelected), *TKColor::whiteColor());
    EXPECT_EQ(button->backgroundImageForState(TKControlStateSelected), normal);

    const auto background = std::dynamic_pointer_cast<TKImageView>(button->subviews().front());
    ASSERT_TRUE(background);
    EXPECT_EQ(background->image(), normal);
    EXPECT_EQ(*button->titleLabel()->textColor(), *TKColor::whiteColor());
    // No layout is run before the next checks: the highlight alone must swap the image and the
    // text colour.
    button->setHighlighted(true);
    EXPECT_EQ(background->image(), pressed);
    EXPECT_EQ(*button->titleLabel()->textColor(), *TKColor::blackColor());

    button->setFrame(Rect::make(0, 0, 100, 30));
    button->layoutIfNeeded();
    EXPECT_EQ(background->frame(), button->bounds());
}

TEST(TKButtonTests, TitleInsetsWidenTheFitAndNarrowTheTitle) {
    const auto button = TKButton::buttonWithType(TKButtonType::Custom);
    button->setTitleForState("Go", TKControlStateNormal);
    const Size plain = button->sizeThatFits({1000, 1000});
    button->setTitleEdgeInsets({0, 5, 0, 5});
    // The insets of 5 on the left and right add 10 to the fitted width. In layout they work the
    // other way: 100 - 10 leaves a title 90 wide, starting at x = 5.
    EXPECT_EQ(button->sizeThatFits({1000, 1000}).width, plain.width + 10);
    button->setFrame(Rect::make(0, 0, 100, 30));
    button->layoutIfNeeded();
    EXPECT_EQ(button->titleLabel()->frame(), Rect::make(5, 0, 90, 30));
}

TEST(TKButtonTests, AnImageFollowsTheStateAtItsOwnSizeInTheMiddleOverTheBackground) {
    const auto button = TKButton::buttonWithType(TKButtonType::Custom);
    const auto arrow = blank(10);
    const auto dimmed = blank(6);
    button->setBackgroundImageForState(blank(4), TKControlStateNormal);
    button->setImageForState(arrow, TKControlStateNormal);
    button->setImageForState(dimmed, TKControlStateDisabled);
    EXPECT_EQ(button->imageForState(TKControlStateHighlighted), arrow);

    button->setFrame(Rect::make(0, 0, 60, 40));
    button->layoutIfNeeded();
    // Stops the test before the index below could run past the end.
    ASSERT_GE(button->subviews().size(), 2U);
    const auto image = std::dynamic_pointer_cast<TKImageView>(button->subviews()[1]);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->image(), arrow);
    // Centred at its own size: (60 - 10) / 2 = 25 and (40 - 10) / 2 = 15.
    EXPECT_EQ(image->frame(), Rect::make(25, 15, 10, 10));

    button->setEnabled(false);
    button->layoutIfNeeded();
    EXPECT_EQ(image->image(), dimmed);
    EXPECT_EQ(button->currentImage(), dimmed);
    // The smaller image is centred afresh: (60 - 6) / 2 = 27 and (40 - 6) / 2 = 17.
    EXPECT_EQ(image->frame(), Rect::make(27, 17, 6, 6));
}

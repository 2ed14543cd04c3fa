/*
 * Checks how orientations are classified, turned into masks and angles, and used to convert sizes
 * and rects. Portrait is the reference: its angle is 0, and the conversions take the screen's
 * portrait size whichever orientation is asked about. Values that name no orientation fail the
 * predicates but are treated like portrait in the geometry.
 */
#include "graphics/InterfaceOrientation.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using std::numbers::pi;
constexpr auto Unknown = TKInterfaceOrientation::Unknown;
constexpr auto Portrait = TKInterfaceOrientation::Portrait;
constexpr auto UpsideDown = TKInterfaceOrientation::PortraitUpsideDown;
constexpr auto LandscapeRight = TKInterfaceOrientation::LandscapeRight;
constexpr auto LandscapeLeft = TKInterfaceOrientation::LandscapeLeft;
// The classification table expects this value to be invalid, with mask 0 and angle 0, just like
// Unknown.
const auto Stray = static_cast<TKInterfaceOrientation>(7);

const Size screen{375, 667};

} // namespace

TEST(InterfaceOrientationTests, Classification) {
    struct Case {
        TKInterfaceOrientation orientation;
        bool valid;
        bool portrait;
        bool landscape;
        TKInterfaceOrientationMask mask;
        double angle;
    };
    // Each valid orientation has one bit of its own, 2, 4, 8 or 16, starting at bit 1. Invalid
    // ones get 0, so or-ing them into a mask adds nothing.
    const Case cases[] = {
        {Unknown, false, false, false, 0, 0},
        {Portrait, true, true, false, 2, 0},
        {UpsideDown, true, true, false, 4, pi},
        {LandscapeRight, true, false, true, 8, pi / 2},
        {LandscapeLeft, true, false, true, 16, -pi / 2},
        {Stray, false, false, false, 0, 0},
    };
    for (const auto& c : cases) {
        const int value = static_cast<int>(c.orientation);
        EXPECT_EQ(TKInterfaceOrientationIsValid(c.orientation), c.valid) << value;
        EXPECT_EQ(TKInterfaceOrientationIsPortrait(c.orientation), c.portrait) << value;
        EXPECT_EQ(TKInterfaceOrientationIsLandscape(c.orientation), c.landscape) << value;
        EXPECT_EQ(TKInterfaceOrientationMaskForInterfaceOrientation(c.orientation), c.mask) << value;
        EXPECT_EQ(TKInterfaceOrientationAngle(c.orientation), c.angle) << value;
    }
}

TEST(InterfaceOrientationTests, Masks) {
    // 2 + 4 + 8 + 16 = 30; the landscape pair is 8 + 16 = 24, and 30 - 4 = 26 leaves out upside
    // down.
    EXPECT_EQ(TKInterfaceOrientationMaskAll, 30u);
    EXPECT_EQ(TKInterfaceOrientationMaskLandscape, 24u);
    EXPECT_EQ(TKInterfaceOrientationMaskAllButUpsideDown, 26u);
    EXPECT_TRUE(TKInterfaceOrientationMaskContainsInterfaceOrientation(TKInterfaceOrientationMaskLandscape,
                                                                       LandscapeLeft));
    EXPECT_FALSE(TKInterfaceOrientationMaskContainsInterfaceOrientation(
        TKInterfaceOrientationMaskAllButUpsideDown, UpsideDown));
    // Bit 0 would be "unknown"; no mask, however full, admits it.
    EXPECT_FALSE(TKInterfaceOrientationMaskContainsInterfaceOrientation(~0ul, Unknown));
}

TEST(InterfaceOrientationTests, RotationAngles) {
    struct Case {
        TKInterfaceOrientation from;
        TKInterfaceOrientation to;
        double angle;
    };
    // The rotation is the target's angle minus the start's, not reduced to the shorter way round:
    // upside down to landscape left is -pi/2 - pi = -3pi/2, although a quarter turn would end in
    // the same place. Unknown counts as angle 0.
    const Case cases[] = {
        {Portrait, Portrait, 0},
        {Portrait, LandscapeRight, pi / 2},
        {Portrait, LandscapeLeft, -pi / 2},
        {LandscapeRight, LandscapeLeft, -pi},
        {LandscapeLeft, LandscapeRight, pi},
        {UpsideDown, LandscapeLeft, -3 * pi / 2},
        {Unknown, UpsideDown, pi},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(TKInterfaceOrientationRotationAngle(c.from, c.to), c.angle)
            << static_cast<int>(c.from) << " to " << static_cast<int>(c.to);
    }
    // A quarter turn, with sine 1 and cosine 0. The expected entries are whole numbers, while
    // std::cos(pi / 2) in doubles is about 6e-17.
    EXPECT_EQ(TKInterfaceOrientationTransform(LandscapeRight), (AffineTransform{0, 1, -1, 0, 0, 0}));
    EXPECT_TRUE(TKInterfaceOrientationTransform(Unknown).isIdentity());
}

TEST(InterfaceOrientationTests, SizesSwapInLandscape) {
    EXPECT_EQ(TKSizeForInterfaceOrientation(screen, Portrait), screen);
    EXPECT_EQ(TKSizeForInterfaceOrientation(screen, UpsideDown), screen);
    EXPECT_EQ(TKSizeForInterfaceOrientation(screen, LandscapeRight), (Size{667, 375}));
    EXPECT_EQ(TKSizeForInterfaceOrientation(screen, LandscapeLeft), (Size{667, 375}));
    EXPECT_EQ(TKSizeForInterfaceOrientation(screen, Stray), screen);
}

TEST(InterfaceOrientationTests, RectConversions) {
    struct Case {
        const char* label;
        TKInterfaceOrientation orientation;
        Rect portrait;
        Rect oriented;
    };
    // On the 375 by 667 screen, landscape right takes x from the portrait y, and y from 375 - x -
    // width: the rect at x 365 with width 10 lands at y 0. Landscape left takes y from the
    // portrait x, and x from 667 - y - height, so the top strip of height 20 lands at x 647.
    // Upside down subtracts on both axes. Width and height swap in the two landscapes.
    const Case cases[] = {
        {"portrait is unchanged", Portrait, Rect::make(10, 20, 30, 40), Rect::make(10, 20, 30, 40)},
        {"unknown is taken as portrait", Unknown, Rect::make(10, 20, 30, 40), Rect::make(10, 20, 30, 40)},
        {"upside down: the bottom right is the top left", UpsideDown, Rect::make(365, 647, 10, 20),
         Rect::make(0, 0, 10, 20)},
        {"landscape right: the top right is the top left", LandscapeRight, Rect::make(365, 0, 10, 20),
         Rect::make(0, 0, 20, 10)},
        {"landscape left: the bottom left is the top left", LandscapeLeft, Rect::make(0, 647, 10, 20),
         Rect::make(0, 0, 20, 10)},
        {"landscape right: the portrait top strip is the left strip", LandscapeRight,
         Rect::make(0, 0, 375, 20), Rect::make(0, 0, 20, 375)},
        {"landscape left: the portrait top strip is the right strip", LandscapeLeft,
         Rect::make(0, 0, 375, 20), Rect::make(647, 0, 20, 375)},
        {"the whole screen fills the oriented screen", LandscapeLeft, Rect::make(0, 0, 375, 667),
         Rect::make(0, 0, 667, 375)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TKRectFromPortraitToInterfaceOrientation(c.portrait, screen, c.orientation), c.oriented)
            << c.label << ": "
            << TKRectFromPortraitToInterfaceOrientation(c.portrait, screen, c.orientation).description();
        // The same row is run backwards, so the two conversions must undo each other.
        EXPECT_EQ(TKRectFromInterfaceOrientationToPortrait(c.oriented, screen, c.orientation), c.portrait)
            << c.label << ": "
            << TKRectFromInterfaceOrientationToPortrait(c.oriented, screen, c.orientation).description();
    }
}

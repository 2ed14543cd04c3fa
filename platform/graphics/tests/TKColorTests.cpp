/*
 * Checks a colour's components, grey level, compositing and description. A colour can be given as
 * a white level or as RGB, and equality and hash are expected to depend on the components and not
 * on which form was used. Computed components are compared within a small tolerance, as fractions
 * such as 2/3 have no exact double.
 */
#include "graphics/TKColor.h"

#include <gtest/gtest.h>

namespace {

void expectComponents(const TKColor& color, double red, double green, double blue, double alpha) {
    EXPECT_NEAR(color.red(), red, 1e-9) << color.description();
    EXPECT_NEAR(color.green(), green, 1e-9) << color.description();
    EXPECT_NEAR(color.blue(), blue, 1e-9) << color.description();
    EXPECT_NEAR(color.alpha(), alpha, 1e-9) << color.description();
}

} // namespace

TEST(TKColorTests, AWhiteColorHasItsLevelAsEveryComponent) {
    const auto grey = TKColor::withWhiteAlpha(0.25, 0.5);
    expectComponents(*grey, 0.25, 0.25, 0.25, 0.5);
    EXPECT_DOUBLE_EQ(grey->white(), 0.25);
    EXPECT_EQ(*grey, TKColor(0.25, 0.25, 0.25, 0.5)) << "a grey equals the same colour given as RGB";
    EXPECT_EQ(grey->hash(), TKColor(0.25, 0.25, 0.25, 0.5).hash());
}

TEST(TKColorTests, GrayscaleTest) {
    EXPECT_TRUE(TKColor::whiteColor()->isGrayscale());
    EXPECT_TRUE(TKColor::clearColor()->isGrayscale());
    EXPECT_TRUE(TKColor(0.5, 0.5 + 0.4 / 255, 0.5, 1).isGrayscale()) << "within half an 8-bit step";
    // A full 8-bit step between components is too much, against the 0.4 of a step accepted above.
    EXPECT_FALSE(TKColor(0.5, 0.5 + 1.0 / 255, 0.5, 1).isGrayscale());
    EXPECT_FALSE(TKColor(1, 0, 0, 1).isGrayscale());
    // Red alone counts 0.299 here, where a plain average would give a third.
    EXPECT_NEAR(TKColor(1, 0, 0, 1).white(), 0.299, 1e-12) << "the grey level weighs the components";
}

TEST(TKColorTests, CompositingOverAnotherColour) {
    struct Case {
        const char* label;
        TKColor top;
        TKColor bottom;
        TKColor expected;
    };
    // Half over half: the alpha is 0.5 + 0.5 * 0.5 = 0.75, red keeps 0.5 / 0.75 = 2/3 and blue
    // 0.25 / 0.75 = 1/3. Clear over clear has alpha 0, which leaves nothing to divide by, and its
    // components are expected to be 0.
    const Case cases[] = {
        {"opaque over anything is itself", TKColor(1, 0, 0, 1), TKColor(0, 0, 1, 1), TKColor(1, 0, 0, 1)},
        {"clear over a colour leaves it", TKColor(0, 0), TKColor(0.2, 0.4, 0.6, 0.8),
         TKColor(0.2, 0.4, 0.6, 0.8)},
        {"half red over opaque blue", TKColor(1, 0, 0, 0.5), TKColor(0, 0, 1, 1), TKColor(0.5, 0, 0.5, 1)},
        {"half over half: alpha 0.75, weighted 2:1", TKColor(1, 0, 0, 0.5), TKColor(0, 0, 1, 0.5),
         TKColor(2.0 / 3, 0, 1.0 / 3, 0.75)},
        {"clear over clear is clear", TKColor(1, 0, 0, 0), TKColor(0, 0, 1, 0), TKColor(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = c.top.colorByCompositingOverColor(c.bottom);
        expectComponents(*result, c.expected.red(), c.expected.green(), c.expected.blue(),
                         c.expected.alpha());
    }
}

TEST(TKColorTests, Descriptions) {
    EXPECT_EQ(TKColor(1, 0.5, 0, 1).description(), "TKColor RGBA 1 0.5 0 1");
    EXPECT_EQ(TKColor(0.5, 1).description(), "TKColor WA 0.5 1");
    EXPECT_EQ(TKColor::clearColor()->description(), "TKColor WA 0 0");
}

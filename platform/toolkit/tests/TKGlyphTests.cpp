/*
 * Draws each of four glyphs white on a black backing view, renders the backing to pixels and sorts
 * the pixels that differ from the corner by whether they lie in the glyph's square. The same view
 * is then turned black and rendered again, so the second half depends on the view and backing
 * built in the first. Nothing is compared with a stored picture.
 */
#include "toolkit/TKGlyph.h"

#include "graphics/TKColor.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// At this scale the backing of 24 + 2 * 8 = 40 points becomes 80 pixels a side.
constexpr double kScale = 2;
constexpr double kSide = 24;
constexpr double kMargin = 8;

} // namespace

// Each glyph is drawn in its colour inside its square and leaves the rest of
// the view alone, at whatever size the view gives it.
TEST(TKGlyphTests, EachGlyphDrawsInsideItsSquareInItsColour) {
    for (const TKGlyph glyph : {TKGlyph::Airplane, TKGlyph::WiFi, TKGlyph::RotationLock, TKGlyph::Silent}) {
        const auto backing =
            std::make_shared<TKView>(Rect::make(0, 0, kSide + 2 * kMargin, kSide + 2 * kMargin));
        backing->setBackgroundColor(TKColor::blackColor());
        const auto view = std::make_shared<TKGlyphView>(glyph, TKColor::whiteColor());
        view->setFrame(Rect::make(kMargin, kMargin, kSide, kSide));
        backing->addSubview(view);
        const auto surface = TKRenderer::surfaceWithLayerScale(backing->layer(), kScale);
        const TKPixelBuffer& pixels = surface->pixelBuffer();
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                // The corner lies in the margin and stands for the bare backing. A glyph that
                // reached it would make the bare pixels count as different and fail the outside
                // check.
                if (pixels.pixelAt(x, y) == pixels.pixelAt(0, 0))
                    continue;
                // Pixels go back to points here, with one point of slack for soft edges: columns
                // 14 to 65 count as inside.
                const double px = x / kScale, py = y / kScale;
                const bool inSquare = px >= kMargin - 1 && px < kMargin + kSide + 1 && py >= kMargin - 1 &&
                                      py < kMargin + kSide + 1;
                ++(inSquare ? inside : outside);
            }
        }
        const int glyphNumber = static_cast<int>(glyph);
        // The threshold is 24 * 24 * 2 * 2 / 10 = 230.4, cut to 230, so a tenth of the square must
        // be marked.
        EXPECT_GT(inside, int(kSide * kSide * kScale * kScale / 10)) << "glyph " << glyphNumber << " shows";
        EXPECT_EQ(outside, 0) << "glyph " << glyphNumber << " stays in its square";

        // Its colour can change: the glyph turned black is drawn again, and
        // leaves nothing on the black backing.
        view->setGlyphColor(TKColor::blackColor());
        const auto recoloured = TKRenderer::surfaceWithLayerScale(backing->layer(), kScale);
        const TKPixelBuffer& after = recoloured->pixelBuffer();
        int differing = 0;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                differing += !(after.pixelAt(x, y) == after.pixelAt(0, 0));
            }
        }
        EXPECT_EQ(differing, 0) << "glyph " << glyphNumber << " drawn again in its new colour";
    }
}

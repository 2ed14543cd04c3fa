/*
 * Turns a symbol name into an image. drawingNamed picks a drawing function, and
 * KSHUDSymbolImageNamed runs it in a new bitmap at the main screen's scale, or loads artwork when
 * there is no such function. The drawings share a 64 by 64 space with y growing downwards and its
 * middle at 32, 32. They count on black fill and stroke colours set beforehand, and set the line
 * width and cap they need themselves.
 */
#include "backlight/KSHUDSymbols.h"

#include "base/KSResourceImage.h"

#include "graphics/TKBlendMode.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "toolkit/TKScreen.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double kSide = 64;
constexpr double kPi = std::numbers::pi;

// The bell of the ringer: a dome flaring out to its rim, and its clapper.
void drawBell(TKGraphicsContext& context) {
    context.beginPath();
    context.moveToPoint({14, 46});
    context.addCurveToPoint({19, 40}, {19, 36}, {19, 28});
    // Runs from the left over the top to the right, from 19, 28 to 45, 28, where the second flare
    // begins. The outline is a mirror image about x = 32, so a change on one side needs its match
    // on the other.
    context.addArc({32, 28}, 13, kPi, 0, true);
    context.addCurveToPoint({45, 36}, {45, 40}, {50, 46});
    context.closePath();
    context.fillPath();
    context.fillRect({{30, 12}, {4, 4}});
    context.addEllipseInRect({{27, 47}, {10, 8}});
    context.fillPath();
}

void strokeSlash(TKGraphicsContext& context, double width, const TKColor& color, TKBlendMode mode) {
    context.beginPath();
    context.moveToPoint({12, 10});
    context.addLineToPoint({52, 54});
    context.setBlendMode(mode);
    context.setStrokeColor(color);
    context.setLineWidth(width);
    context.strokePath();
}

// The bell struck through, the stroke set off from it by a clear margin.
void drawRingerSilence(TKGraphicsContext& context) {
    drawBell(context);
    context.setLineCap(TKLineCap::Round);
    // Copy mode writes the clear colour over the bell and so erases it; blended normally, a clear
    // stroke would change nothing. The black stroke must come second or it would be erased too.
    // Widths 10 and 4 on the same line leave (10 - 4) / 2 = 3 clear points on each side.
    strokeSlash(context, 10, TKColor(0, 0), TKBlendMode::Copy);
    strokeSlash(context, 4, TKColor(0, 1), TKBlendMode::Normal);
}

// The turning arrow round the padlock: most of a circle, clockwise from the
// right of the top round to its left, where the head points on across the gap.
void drawTurningArrow(TKGraphicsContext& context) {
    constexpr double kGapAfter = 0.45;
    constexpr double kGapBefore = 0.25;
    context.setLineWidth(4);
    context.setLineCap(TKLineCap::Butt);
    context.beginPath();
    // Angles are in radians with the top at -pi/2. The two gaps leave 0.7 of the circle's 2 pi
    // open, about 40 degrees.
    context.addArc({32, 32}, 26, -kPi / 2 + kGapAfter, 3 * kPi / 2 - kGapBefore, true);
    context.strokePath();
    // The arc's end point, worked out from the top of the circle: about 25.6, 6.8. The head's tip
    // lies 8 points to its right at 33.6, short of the arc's start near x = 43.3.
    const Point end{32 - 26 * std::sin(kGapBefore), 32 - 26 * std::cos(kGapBefore)};
    context.beginPath();
    context.moveToPoint({end.x - 2, end.y - 7});
    context.addLineToPoint({end.x + 8, end.y});
    context.addLineToPoint({end.x - 2, end.y + 7});
    context.closePath();
    context.fillPath();
}

// A padlock in the middle; open, its shackle swings up and off to the right.
void drawPadlock(TKGraphicsContext& context, bool locked) {
    context.setLineWidth(3.5);
    context.setLineCap(TKLineCap::Butt);
    context.beginPath();
    // Shut, the legs stand at x = 25 and 39, centred on 32, and reach 1 point into the body, which
    // starts at y = 31. Open, the shackle moves 8 points right and 5 up.
    const double shackleLeft = locked ? 25 : 33;
    const double lift = locked ? 0 : 5;
    context.moveToPoint({shackleLeft, 32 - lift});
    context.addLineToPoint({shackleLeft, 26 - lift});
    context.addArc({shackleLeft + 7, 26 - lift}, 7, kPi, 0, true);
    // The lift belongs to the open case only: the right leg ends at 32 when shut and at 28 - 5 =
    // 23 when open.
    context.addLineToPoint({shackleLeft + 14, locked ? 32 : 28 - lift});
    context.strokePath();
    context.beginPath();
    context.addRect({{21, 31}, {22, 16}});
    context.fillPath();
}

void drawRotationLock(TKGraphicsContext& context, bool locked) {
    drawTurningArrow(context);
    drawPadlock(context, locked);
}

// A sun: a disc and eight rays.
void drawBrightness(TKGraphicsContext& context) {
    context.addEllipseInRect({{21, 21}, {22, 22}});
    context.fillPath();
    context.setLineWidth(4);
    context.setLineCap(TKLineCap::Round);
    for (int ray = 0; ray < 8; ++ray) {
        const double angle = ray * kPi / 4;
        context.beginPath();
        // The disc has a radius of 11 and the round cap adds 2 points to each end of a ray, so 17
        // - 2 - 11 = 4 points stay clear between them. The rays reach 28, within the 32 available.
        context.moveToPoint({32 + 17 * std::cos(angle), 32 + 17 * std::sin(angle)});
        context.addLineToPoint({32 + 26 * std::cos(angle), 32 + 26 * std::sin(angle)});
        context.strokePath();
    }
}

std::function<void(TKGraphicsContext&)> drawingNamed(std::string_view name) {
    if (name == "ringer-silence") {
        return drawRingerSilence;
    }
    if (name == "locked" || name == "unlocked") {
        // Captures the answer and not the name, so the function does not depend on the caller's
        // text staying alive.
        return [locked = name == "locked"](TKGraphicsContext& context) { drawRotationLock(context, locked); };
    }
    if (name == "brightness") {
        return drawBrightness;
    }
    // An empty function tells the caller to look for artwork instead.
    return nullptr;
}

} // namespace

std::shared_ptr<TKImage> KSHUDSymbolImageNamed(std::string_view name) {
    const std::function<void(TKGraphicsContext&)> draw = drawingNamed(name);
    if (!draw) {
        return KSResourceImageNamed("hud", name);
    }
    TKGraphicsBeginImageContextWithOptions({kSide, kSide}, false, TKScreen::mainScreen()->scale());
    const std::shared_ptr<TKGraphicsContext> context = TKGraphicsGetCurrentContext();
    if (!context) {
        return nullptr;
    }
    context->setFillColor(TKColor(0, 1));
    context->setStrokeColor(TKColor(0, 1));
    draw(*context);
    // The image has to be taken while the context is still current, and the context ended
    // afterwards so that it does not stay on the stack.
    std::shared_ptr<TKImage> image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    return image;
}

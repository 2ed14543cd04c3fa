/*
 * Paints a simulated application's pictures: its plain content, a screen with a button, and a
 * status bar. Each painter gets an oriented canvas, whose context maps interface points onto the
 * portrait pixel surface, places its text by measured line sizes, and returns the surface alone. A
 * surface offered for reuse is moved along to the canvas step, which draws into it again when its
 * pixel size fits. The button and way-back frames are in interface coordinates, so a point of the
 * portrait frame must go through the inverse turn before it is compared with them. Between calls,
 * only a name's measured height is kept here.
 */
#include "welkin/WKSceneClientPicture.h"

#include "toolkit/TKStatusBarServer.h"
#include "toolkit/TKStatusBarView.h"
#include "welkin/WKApplicationProfile.h"

#include "graphics/TKAttributedString.h"
#include "graphics/TKBezierPath.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKPixelSurface.h"
#include "graphics/TKTextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace {

// Sizes are in points of the interface; the context's scale turns them into pixels, so layout is
// the same at each scale.
constexpr double kNameFontSize = 28;
constexpr double kFrameFontSize = 17;
constexpr double kLineGap = 8;
constexpr double kStatusBarAlpha = 0.6;
// The way back hangs below the status bar, whose own window covers the band.
constexpr double kBreadcrumbHeight = 26;
constexpr double kMessageFontSize = 15;
constexpr double kButtonFontSize = 17;
constexpr double kButtonHeight = 50;
constexpr double kButtonInset = 32;
// Measured from the interface's bottom edge up to the button's lower edge.
constexpr double kButtonBottomMargin = 64;
constexpr double kButtonCornerRadius = 12;
constexpr double kTitleTopFraction = 0.28;

// FNV-1a: stable across runs and builds, unlike std::hash.
std::uint32_t stableHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char character : text) {
        // The byte goes in before the multiplication, which makes this the 1a form, and the
        // unsigned product wraps modulo 2^32. Reading the text as unsigned char keeps bytes above
        // 127 from being sign-extended into the upper bits.
        hash = (hash ^ character) * 16777619u;
    }
    return hash;
}

// One component in whole 8-bit steps, from hue, saturation and brightness in 0...1.
double component(double hue, double saturation, double brightness, double offset) {
    // k is the hue on a wheel of six steps, shifted for each component: offsets 5, 3 and 1 give
    // red, green and blue. With hue 0, saturation 0.5 and brightness 0.8, red has k = 5, so
    // nothing is taken off and it stays 0.8 (204 of 255); green (k = 3) and blue (k = 1) lose half
    // and become 0.4 (102).
    const double k = std::fmod(offset + hue * 6, 6);
    const double value = brightness - brightness * saturation * std::max(0.0, std::min({k, 4 - k, 1.0}));
    return std::round(value * 255) / 255;
}

// A context whose user space is the interface in `orientation`, in points,
// over a new surface of the portrait frame, or over `reuse` when it has the
// frame's size: cleared unless the caller covers every pixel.
struct OrientedCanvas {
    std::shared_ptr<TKPixelSurface> surface;
    std::shared_ptr<TKGraphicsContext> context;
    // In points, with the sides as the turned interface has them; layout goes by this and not by
    // the portrait frame.
    Size interfaceSize;
};

// Whether a surface has the pixels of a frame at a scale.
bool fitsFrame(const TKPixelSurface& surface, const Size& frameSize, double scale) {
    // Must round up just as orientedCanvas does, or a fitting surface would be turned down or a
    // wrong one taken. At scale 2 a frame of 375 by 667 needs 750 by 1334.
    return surface.width() == static_cast<int>(std::ceil(frameSize.width * scale)) &&
           surface.height() == static_cast<int>(std::ceil(frameSize.height * scale));
}

// A reuse that does not fit is not drawn into, and a new surface is made. With coversEveryPixel, a
// reused surface keeps its old pixels: filledCanvas then paints over them, while contentSurface
// relies on them staying.
std::optional<OrientedCanvas> orientedCanvas(const Size& frameSize, double scale,
                                             TKInterfaceOrientation orientation,
                                             std::shared_ptr<TKPixelSurface> reuse = nullptr,
                                             bool coversEveryPixel = false) {
    const int width = static_cast<int>(std::ceil(frameSize.width * scale));
    const int height = static_cast<int>(std::ceil(frameSize.height * scale));
    std::shared_ptr<TKPixelSurface> surface;
    if (reuse && fitsFrame(*reuse, frameSize, scale)) {
        // Clearing pixels already in memory costs far less than a new surface's pages.
        if (!coversEveryPixel) {
            reuse->pixelBuffer().fill(TKPixel{0, 0, 0, 0});
        }
        surface = std::move(reuse);
    } else {
        // A fill covers a pixel cut by the frame's edge only in part.
        const bool wholePixels = width == frameSize.width * scale && height == frameSize.height * scale;
        // A width of 100.5 points at scale 3 is 301.5 pixels, rounded up to 302. The last column
        // is then only half covered, so such a frame starts from the other kind of surface even
        // under an opaque fill.
        surface = coversEveryPixel && wholePixels ? TKPixelSurface::unpaintedSurfaceWithPixelSize(width, height)
                                                  : TKPixelSurface::surfaceWithPixelSize(width, height);
    }
    if (!surface) {
        return std::nullopt;
    }
    std::shared_ptr<TKGraphicsContext> context =
        TKGraphicsContext::contextWithPixelSurfaceScale(surface, scale);
    const Size interfaceSize = TKSizeForInterfaceOrientation(frameSize, orientation);
    // Turn the interface about the frame's centre.
    context->translateCTM(frameSize.width / 2, frameSize.height / 2);
    // The transform added last acts on a point first: the interface's centre moves to the origin,
    // is turned there, then moves to the frame's centre. For a 667 by 375 interface in a 375 by
    // 667 frame, (333.5, 187.5) goes to (0, 0) and on to (187.5, 333.5).
    context->concatCTM(TKInterfaceOrientationTransform(orientation));
    context->translateCTM(-interfaceSize.width / 2, -interfaceSize.height / 2);
    return OrientedCanvas{surface, context, interfaceSize};
}

// The same, filled with the application's colour. An opaque fill hides every
// pixel, so the surface, new or reused, needs no clearing first.
std::optional<OrientedCanvas> filledCanvas(const Size& frameSize, double scale,
                                           TKInterfaceOrientation orientation, const TKColor& color,
                                           std::shared_ptr<TKPixelSurface> reuse = nullptr) {
    // A translucent colour would blend with what a reused surface still shows, so only full alpha
    // skips the clearing.
    std::optional<OrientedCanvas> canvas =
        orientedCanvas(frameSize, scale, orientation, std::move(reuse), color.alpha() >= 1);
    if (canvas) {
        canvas->context->setFillColor(color);
        canvas->context->fillRect(Rect{{0, 0}, canvas->interfaceSize});
    }
    return canvas;
}

TKTextLayout lineOfText(const std::string& text, double fontSize, std::shared_ptr<const TKColor> color,
                        double width) {
    TKTextAttributes attributes;
    attributes.font = TKFont::boldSystemFontOfSize(fontSize);
    attributes.foregroundColor = std::move(color);
    // Callers centre the line by the layout's measured size, not by this box, which is twice the
    // font size high to leave room for the line.
    return TKTextLayout(TKAttributedString(text, attributes), Size{width, fontSize * 2}, 1);
}

// The height of a name's line, as lineOfText lays it out. A frame that redraws
// only its number needs no more of the name than this, so the last one asked
// for is kept.
double nameLineHeight(const std::string& name, double width) {
    // One entry per thread, so no lock is needed. The width of -1 matches no real width, which
    // makes the first call measure.
    thread_local std::string keptName;
    thread_local double keptWidth = -1;
    thread_local double keptHeight = 0;
    if (keptWidth != width || keptName != name) {
        // The colour has no part in the height, so any will do; the font size is fixed and need
        // not be part of the key.
        keptHeight = lineOfText(name, kNameFontSize, TKColor::blackColor(), width).size().height;
        keptName = name;
        keptWidth = width;
    }
    return keptHeight;
}

// Centred lines that wrap within `width`.
TKTextLayout paragraphOfText(const std::string& text, double fontSize, std::shared_ptr<const TKColor> color,
                             double width) {
    TKTextAttributes attributes;
    attributes.font = TKFont::systemFontOfSize(fontSize);
    attributes.foregroundColor = std::move(color);
    TKParagraphStyle style;
    style.alignment = TKTextAlignment::Center;
    attributes.paragraphStyle = style;
    return TKTextLayout(TKAttributedString(text, attributes), Size{width, 0});
}

// Black on a light colour, white on a dark one.
std::shared_ptr<const TKColor> inkForColor(const TKColor& color) {
    // A value of exactly 0.6 counts as dark and gets white.
    return color.white() > 0.6 ? TKColor::blackColor() : TKColor::whiteColor();
}

} // namespace

std::shared_ptr<const TKColor>
WKSceneClientPicture::colorForBundleIdentifier(std::string_view bundleIdentifier) {
    // One hash gives all three: hue in whole degrees from 0 to 359, saturation from 0.45 to 0.74,
    // brightness from 0.60 to 0.89. The ranges keep the colours away from grey and black, and the
    // shifts keep the three from moving in step. Changing any of these numbers recolours the
    // applications.
    const std::uint32_t hash = stableHash(bundleIdentifier);
    const double hue = static_cast<double>(hash % 360) / 360;
    const double saturation = 0.45 + static_cast<double>((hash >> 9) % 30) / 100;
    const double brightness = 0.6 + static_cast<double>((hash >> 17) % 30) / 100;
    return TKColor::withRedGreenBlueAlpha(component(hue, saturation, brightness, 5),
                                          component(hue, saturation, brightness, 3),
                                          component(hue, saturation, brightness, 1), 1);
}

std::shared_ptr<TKPixelSurface>
WKSceneClientPicture::contentSurface(const Size& frameSize, double scale, TKInterfaceOrientation orientation,
                                     const TKColor& color, const std::string& name, long frameNumber,
                                     std::shared_ptr<TKPixelSurface> reuse, bool reuseShowsThisPicture) {
    // Worked out before reuse is moved from below, since the pointer is empty afterwards.
    const bool onlyTheFrameLine = reuse && reuseShowsThisPicture && fitsFrame(*reuse, frameSize, scale);
    // Passing true here is what keeps the old background and title: the canvas is not cleared, and
    // only the band around the frame line is painted anew.
    std::optional<OrientedCanvas> canvas =
        onlyTheFrameLine ? orientedCanvas(frameSize, scale, orientation, std::move(reuse), true)
                         : filledCanvas(frameSize, scale, orientation, color, std::move(reuse));
    if (!canvas) {
        return nullptr;
    }
    TKGraphicsContext& context = *canvas->context;
    const Size size = canvas->interfaceSize;

    std::shared_ptr<const TKColor> ink = inkForColor(color);
    std::optional<TKTextLayout> title;
    if (!onlyTheFrameLine) {
        title.emplace(lineOfText(name, kNameFontSize, ink, size.width));
    }
    // Both ways must give the same height, or the new frame line would land elsewhere than the old
    // one. That is why nameLineHeight lays the name out with the same font size and width.
    const double titleHeight = title ? title->size().height : nameLineHeight(name, size.width);
    TKTextLayout frame = lineOfText("Frame " + std::to_string(frameNumber), kFrameFontSize, ink, size.width);
    // The two lines and their gap are centred as one block. With an interface 667 high, a title of
    // 34 and a frame line of 20, top is 302.5 and frameTop 344.5.
    const double top = (size.height - titleHeight - kLineGap - frame.size().height) / 2;
    const double frameTop = top + titleHeight + kLineGap;
    if (onlyTheFrameLine) {
        // Nothing but the background lies below the title's line: the band
        // from the middle of the gap down past the frame line holds all of
        // the old frame number.
        const double bandTop = frameTop - kLineGap / 2;
        context.setFillColor(color);
        // As wide as the interface, because the number is centred and its width varies with its
        // digits. In the example above the band runs from 340.5 to 381.5, around a line that ends
        // at 364.5. The colour must be opaque to hide the old number.
        context.fillRect(Rect::make(0, bandTop, size.width, frame.size().height + kLineGap / 2 + kFrameFontSize));
    } else {
        title->drawInContextAtPoint(context, Point{(size.width - title->size().width) / 2, top});
    }
    frame.drawInContextAtPoint(context, Point{(size.width - frame.size().width) / 2, frameTop});
    return canvas->surface;
}

std::shared_ptr<TKPixelSurface> WKSceneClientPicture::screenSurface(const Size& frameSize, double scale,
                                                                    TKInterfaceOrientation orientation,
                                                                    const TKColor& color,
                                                                    const ApplicationScreen& screen) {
    std::optional<OrientedCanvas> canvas = filledCanvas(frameSize, scale, orientation, color);
    if (!canvas) {
        return nullptr;
    }
    TKGraphicsContext& context = *canvas->context;
    const Size size = canvas->interfaceSize;

    std::shared_ptr<const TKColor> ink = inkForColor(color);
    const double textWidth = size.width - 2 * kButtonInset;
    TKTextLayout title = lineOfText(screen.title, kNameFontSize, ink, textWidth);
    // Rounded to a whole point: 667 * 0.28 = 186.76 puts the title at 187.
    const double titleTop = std::round(size.height * kTitleTopFraction);
    title.drawInContextAtPoint(context, Point{(size.width - title.size().width) / 2, titleTop});
    if (!screen.message.empty()) {
        TKTextLayout message = paragraphOfText(screen.message, kMessageFontSize, ink, textWidth);
        // Starts at the inset without centring by size, because the paragraph style centres each
        // line within textWidth.
        message.drawInContextAtPoint(context, Point{kButtonInset, titleTop + title.size().height + kLineGap});
    }

    const Rect button = buttonFrameForInterfaceSize(size);
    // The button swaps the picture's two colours: ink for its body, the application's colour for
    // its label, so the label contrasts as the title does.
    context.setFillColor(*ink);
    context.beginPath();
    context.addPath(*TKBezierPath::bezierPathWithRoundedRectCornerRadius(button, kButtonCornerRadius));
    context.fillPath();
    TKTextLayout label =
        lineOfText(screen.button, kButtonFontSize, std::make_shared<const TKColor>(color), button.size.width);
    label.drawInContextAtPoint(context,
                               Point{button.origin.x + (button.size.width - label.size().width) / 2,
                                     button.origin.y + (button.size.height - label.size().height) / 2});
    return canvas->surface;
}

Rect WKSceneClientPicture::buttonFrameForInterfaceSize(const Size& interfaceSize) {
    // For 375 by 667 this is x 32, y 553, 311 wide and 50 high. An interface narrower than 64
    // points gets a width of 0 instead of a negative one. screenSurface draws by this same frame,
    // so drawing and hit testing agree.
    return Rect::make(kButtonInset, interfaceSize.height - kButtonBottomMargin - kButtonHeight,
                      std::max(0.0, interfaceSize.width - 2 * kButtonInset), kButtonHeight);
}

Point WKSceneClientPicture::interfacePointForFramePoint(const Point& point, const Size& frameSize,
                                                        TKInterfaceOrientation orientation) {
    // The inverse of the canvas's turn about the frame's centre.
    const Size interfaceSize = TKSizeForInterfaceOrientation(frameSize, orientation);
    const Point turned =
        TKInterfaceOrientationTransform(orientation)
            .invert()
            .applyToPoint(Point{point.x - frameSize.width / 2, point.y - frameSize.height / 2});
    // The frame's centre lands on the interface's centre: (187.5, 333.5) in a 375 by 667 frame
    // becomes (333.5, 187.5) when the interface is 667 by 375.
    return Point{turned.x + interfaceSize.width / 2, turned.y + interfaceSize.height / 2};
}

Rect WKSceneClientPicture::breadcrumbFrameForInterfaceSize(const Size& interfaceSize) {
    // Begins where the status bar's band ends, so the two translucent fills do not overlap and
    // darken. At a width of 375 it is 125 wide, from y 20 to 46.
    return Rect::make(0, kStatusBarHeight, interfaceSize.width / 3, kBreadcrumbHeight);
}

std::shared_ptr<TKPixelSurface>
WKSceneClientPicture::statusBarSurface(const Size& frameSize, double scale,
                                       TKInterfaceOrientation orientation, const std::string& breadcrumbTitle,
                                       std::shared_ptr<TKPixelSurface> reuse) {
    // A reused surface is cleared here, since the translucent band would otherwise grow darker
    // with each drawing and the old text would show through.
    std::optional<OrientedCanvas> canvas = orientedCanvas(frameSize, scale, orientation, std::move(reuse));
    if (!canvas) {
        return nullptr;
    }
    canvas->context->setFillColor(TKColor(0, kStatusBarAlpha));
    canvas->context->fillRect(Rect::make(0, 0, canvas->interfaceSize.width, kStatusBarHeight));
    // The application's own bar shows what the status-bar server last posted.
    TKStatusBarView::drawStatusBarDataInContext(TKStatusBarServer::lastPostedData(), TKColor::whiteColor(),
                                                canvas->interfaceSize.width, *canvas->context);
    if (!breadcrumbTitle.empty()) {
        const Rect frame = breadcrumbFrameForInterfaceSize(canvas->interfaceSize);
        canvas->context->setFillColor(TKColor(0, kStatusBarAlpha));
        canvas->context->fillRect(frame);
        // The text starts 6 points in and may be 8 narrower than the frame, which leaves 2 at the
        // right: in a frame 125 wide it ends by 123.
        const TKTextLayout text = lineOfText("\u25C0 " + breadcrumbTitle, 13, TKColor::whiteColor(), frame.width() - 8);
        text.drawInContextAtPoint(*canvas->context,
                                  Point{6, frame.minY() + (frame.height() - text.size().height) / 2});
    }
    return canvas->surface;
}

/*
 * Draws a status bar's items from a data record. drawRect() takes the current data, switches off
 * what the view itself hides, and picks a layout: one horizontal line, or a stack of lines for a
 * bar standing on its side. Both layouts share small drawing helpers that answer the width they
 * used, so that the caller can advance. Laid-out texts are kept per item between draws. A post on
 * the server marks the view for redisplay, and setting a button handler turns on touches and, on a
 * bar on its side, the home button.
 */
#include "toolkit/TKStatusBarView.h"

#include "toolkit/TKGlyph.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarData.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKStatusBarServer.h"
#include "toolkit/TKLongPressGestureRecognizer.h"
#include "toolkit/TKTapGestureRecognizer.h"

#include "foundation/NotificationCenter.h"
#include "graphics/TKAttributedString.h"
#include "graphics/TKBezierPath.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKTextLayout.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr double kFontSize = 12;
constexpr double kEdgeMargin = 6;
constexpr double kItemSpacing = 5;
constexpr double kSignalDotDiameter = 5.5;
constexpr double kSignalDotSpacing = 1;
constexpr double kWiFiBarWidth = 3;
constexpr double kWiFiBarSpacing = 1;
constexpr double kWiFiBarHeightStep = 3;
constexpr Size kBatterySize{24, 11};
constexpr Size kBatteryNubSize{2, 4};
constexpr double kBatteryLineWidth = 1;
constexpr double kBatteryFillInset = 2;
// How wide the signal's dots and the Wi-Fi bars stand.
constexpr double kSignalDotsWidth =
    TKStatusBarView::kSignalDots * (kSignalDotDiameter + kSignalDotSpacing) - kSignalDotSpacing;
// A gap follows each bar but the last, hence the one taken off: three bars, for example, would be
// 3 * (3 + 1) - 1 = 11 wide.
constexpr double kWiFiBarsWidth = TKStatusBarView::kWiFiBars * (kWiFiBarWidth + kWiFiBarSpacing) - kWiFiBarSpacing;
// The home button at the foot of a bar on its side: a rounded square with
// the launcher's four tiles in it.
constexpr double kHomeButtonSide = 32;
constexpr double kHomeButtonBottomMargin = 10;
constexpr double kHomeButtonCornerRadius = 8;
constexpr double kHomeButtonLineWidth = 2;
constexpr double kHomeButtonTileSide = 7;
constexpr double kHomeButtonTileGap = 3;
// The shadow the items cast to stay legible over the background.
constexpr std::int64_t kDarkBackgroundLegibilityStyle = 1;
constexpr std::int64_t kLightBackgroundLegibilityStyle = 2;
constexpr double kLegibilityShadowOpacity = 0.5;
constexpr double kLegibilityShadowRadius = 1.5;
// The glyphs of the airplane mode, the rotation lock and the silent ringer:
// each stands in a square this high on the bar's middle line.
constexpr double kGlyphSide = 12;
// The faint part of the items: empty dots and bars.
constexpr double kDimAlpha = 0.3;

// The record's data network types.
constexpr std::uint32_t kDataNetworkWiFi = 5;
constexpr std::uint32_t kDataNetworkHotspot = 6;
// Indexed by the record's data network type. Types 5 and 6 are drawn as Wi-Fi bars before this
// table is asked, so their empty entries only keep "1x" at index 7.
constexpr std::array<std::string_view, 8> kDataNetworkNames{"GPRS", "E", "3G", "4G", "LTE", "", "", "1x"};

TKColor faint(const TKColor& color) {
    // The colour's own alpha is scaled, not replaced: a colour at 0.5 becomes 0.15.
    return TKColor(color.red(), color.green(), color.blue(), color.alpha() * kDimAlpha);
}

bool isOn(const TKStatusBarData& data, int item) {
    return data.itemIsEnabled[item] != 0;
}

TKTextLayout lineOfText(const std::string& text, bool bold, const std::shared_ptr<const TKColor>& color) {
    TKTextAttributes attributes;
    attributes.font = bold ? TKFont::boldSystemFontOfSize(kFontSize) : TKFont::systemFontOfSize(kFontSize);
    attributes.foregroundColor = color;
    return TKTextLayout(TKAttributedString(text, attributes), Size{0, 0}, 1);
}

using TextItem = TKStatusBarView::TextLines::Item;

// Draws the text centred on the bar's middle line with its left edge at x;
// answers its width.
double drawText(TKGraphicsContext& context, const TKTextLayout& text, double x, double height) {
    text.drawInContextAtPoint(context, Point{x, (height - text.size().height) / 2});
    return text.size().width;
}

// The cellular signal: filled dots for its bars, faint ones for the rest.
double drawSignalDots(TKGraphicsContext& context, const TKColor& color, int bars, double x, double height) {
    const double top = (height - kSignalDotDiameter) / 2;
    for (int dot = 0; dot < TKStatusBarView::kSignalDots; ++dot) {
        // The strength is only compared, not used as an index: a negative count leaves all dots
        // faint, and one above the number of dots fills them all.
        context.setFillColor(dot < bars ? color : faint(color));
        context.addEllipseInRect(Rect{{x + dot * (kSignalDotDiameter + kSignalDotSpacing), top},
                                      {kSignalDotDiameter, kSignalDotDiameter}});
        context.fillPath();
    }
    return kSignalDotsWidth;
}

// The items right of the time shown by a glyph alone, from the battery inwards.
constexpr std::pair<int, TKGlyph> kRightGlyphs[] = {{TKStatusBarView::kRotationLockItem, TKGlyph::RotationLock},
                                                    {TKStatusBarView::kSilentItem, TKGlyph::Silent}};

// One of the glyphs, standing in its square on the line's middle. Answers its width.
double drawGlyph(TKGraphicsContext& context, TKGlyph glyph, const TKColor& color, double x, double height) {
    TKDrawGlyph(context, glyph, color, {x, (height - kGlyphSide) / 2}, kGlyphSide);
    return kGlyphSide;
}

// The Wi-Fi signal: rising bars, faint past its strength.
double drawWiFiBars(TKGraphicsContext& context, const TKColor& color, int bars, double x, double height) {
    const double tallest = kWiFiBarHeightStep * TKStatusBarView::kWiFiBars;
    // The tallest bar is centred on the line and all the others stand on its foot. With three bars
    // the tallest is 9, so in a height of 20 the foot is at 14.5 and the tops are at 11.5, 8.5 and
    // 5.5.
    const double bottom = (height + tallest) / 2;
    for (int bar = 0; bar < TKStatusBarView::kWiFiBars; ++bar) {
        const double barHeight = kWiFiBarHeightStep * (bar + 1);
        context.setFillColor(bar < bars ? color : faint(color));
        context.fillRect(Rect{{x + bar * (kWiFiBarWidth + kWiFiBarSpacing), bottom - barHeight},
                              {kWiFiBarWidth, barHeight}});
    }
    return kWiFiBarsWidth;
}

// The battery, its right end (the nub) at `right`, filled to its capacity.
double drawBattery(TKGraphicsContext& context, const TKColor& color, int capacity, double right,
                   double height) {
    // Laid out from the right: with `right` at 314 the nub takes 312 to 314 and the body 288 to
    // 312.
    const Rect body{{right - kBatteryNubSize.width - kBatterySize.width, (height - kBatterySize.height) / 2},
                    kBatterySize};
    context.setStrokeColor(color);
    context.setLineWidth(kBatteryLineWidth);
    // A stroke is centred on its path, so pulling the path in by half the line width keeps the
    // outline inside the body.
    context.strokeRect(body.insetBy(kBatteryLineWidth / 2, kBatteryLineWidth / 2));
    context.setFillColor(color);
    context.fillRect(Rect{{body.maxX(), body.midY() - kBatteryNubSize.height / 2}, kBatteryNubSize});
    const Rect inside = body.insetBy(kBatteryFillInset, kBatteryFillInset);
    // The clamp keeps the fill within the body for a capacity below 0 or above 100. The inside is
    // 24 - 2 * 2 = 20 wide, so a capacity of 50 fills 10.
    const double level = std::clamp(capacity, 0, 100) / 100.0;
    context.fillRect(Rect{inside.origin, {inside.size.width * level, inside.size.height}});
    return kBatterySize.width + kBatteryNubSize.width;
}

// A bar standing on its side (the car screen's strip along the driver's
// edge): the time at the top, then the signal, the data network and the
// battery, each on a line of its own, centred across the strip.
void drawStackedStatusBarData(const TKStatusBarData& data, const std::shared_ptr<const TKColor>& color,
                              double width, TKGraphicsContext& context, TKStatusBarView::TextLines& lines) {
    const double line = TKStatusBar::kDefaultHeight;
    double top = kEdgeMargin;
    // Moves the origin to the item's line, so that the helpers can draw at x 0; saving and
    // restoring the state keeps one item's shift from adding to the next. An item wider than the
    // strip starts at its left edge rather than outside it. Only drawn items advance `top`, so one
    // that is off leaves no gap.
    const auto onLine = [&](double itemWidth, const auto& draw) {
        context.saveGState();
        context.translateCTM(std::max(0.0, (width - itemWidth) / 2), top);
        draw();
        context.restoreGState();
        top += line;
    };
    if (isOn(data, TKStatusBarView::kTimeItem)) {
        const TKTextLayout& time = lines.line(TextItem::Time, TKStatusBarDataFieldText(data.timeString), true, color);
        onLine(time.size().width, [&] { drawText(context, time, 0, line); });
    }
    if (isOn(data, TKStatusBarView::kSignalStrengthItem)) {
        onLine(kSignalDotsWidth, [&] { drawSignalDots(context, *color, data.gsmSignalStrengthBars, 0, line); });
    }
    if (isOn(data, TKStatusBarView::kDataNetworkItem)) {
        // The two Wi-Fi types show strength instead of a name. A type of 8 or more matches neither
        // branch and takes up no line.
        if (data.dataNetworkType == kDataNetworkWiFi || data.dataNetworkType == kDataNetworkHotspot) {
            onLine(kWiFiBarsWidth, [&] { drawWiFiBars(context, *color, data.wifiSignalStrengthBars, 0, line); });
        } else if (data.dataNetworkType < kDataNetworkNames.size()) {
            const TKTextLayout& name =
                lines.line(TextItem::DataNetwork, std::string(kDataNetworkNames[data.dataNetworkType]), false, color);
            onLine(name.size().width, [&] { drawText(context, name, 0, line); });
        }
    }
    if (isOn(data, TKStatusBarView::kBatteryItem)) {
        // drawBattery() measures from its right end, so passing the full width, 24 + 2 = 26, puts
        // its left edge at 0.
        const double battery = kBatterySize.width + kBatteryNubSize.width;
        onLine(battery, [&] { drawBattery(context, *color, data.batteryCapacity, battery, line); });
    }
}

void drawHomeButton(TKGraphicsContext& context, const TKColor& color, const Rect& frame) {
    context.saveGState();
    context.setStrokeColor(color);
    context.setLineWidth(kHomeButtonLineWidth);
    // Half the line width on each side keeps the stroke within the frame: a frame of 32 gets a
    // path of 30.
    const double inset = kHomeButtonLineWidth / 2;
    context.addPath(*TKBezierPath::bezierPathWithRoundedRectCornerRadius(
        Rect::make(frame.minX() + inset, frame.minY() + inset, frame.width() - 2 * inset, frame.height() - 2 * inset),
        kHomeButtonCornerRadius));
    context.strokePath();
    context.setFillColor(color);
    // Two tiles and the gap between them make 7 + 3 + 7 = 17. In a frame of 32 the columns start
    // 7.5 and 17.5 from its left edge.
    const double tiles = 2 * kHomeButtonTileSide + kHomeButtonTileGap;
    const double x = frame.midX() - tiles / 2;
    const double y = frame.midY() - tiles / 2;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            context.fillRect(Rect::make(x + column * (kHomeButtonTileSide + kHomeButtonTileGap),
                                        y + row * (kHomeButtonTileSide + kHomeButtonTileGap), kHomeButtonTileSide,
                                        kHomeButtonTileSide));
        }
    }
    context.restoreGState();
}

bool standsOnItsSide(const Size& size) {
    // The comparison is strict: 40 by 80 still counts as lying flat, 40 by 81 stands on its side.
    // An empty size counts as flat.
    return size.height > 2 * size.width;
}

} // namespace

TKStatusBarView::TKStatusBarView(const Rect& frame, bool showForegroundView)
    : TKView(frame), _showsForegroundView(showForegroundView) {
    // Touches stay off until setButtonHandler() gets a handler.
    setUserInteractionEnabled(false);
    _postObserver = NotificationCenter::defaultCenter()->addObserverForName(
        TKStatusBarServer::kDidPostStatusBarDataNotification, nullptr, nullptr,
        [this](const Notification&) { setNeedsDisplay(); });
}

TKStatusBarView::~TKStatusBarView() {
    // The observer's block holds a plain pointer to this view, so it has to be removed before the
    // view is gone; a later post would otherwise call into a destroyed object.
    NotificationCenter::defaultCenter()->removeObserver(_postObserver);
}

void TKStatusBarView::requestStyle(long style) {
    // The style decides the colour when none is set and the height sizeThatFits() answers. Only a
    // redraw is asked for here; the frame is not changed.
    if (style != _requestedStyle) {
        _requestedStyle = style;
        setNeedsDisplay();
    }
}

std::shared_ptr<const TKColor> TKStatusBarView::foregroundColor() const {
    // A colour that was set wins over the style. Without one, the default style draws in black and
    // every other style in white.
    if (_foregroundColor) {
        return _foregroundColor;
    }
    return _requestedStyle == kDefaultStyle ? TKColor::blackColor() : TKColor::whiteColor();
}

// The bars set their colour again at every change of their style, mostly to the one they
// have: only a new colour draws the bar again.
void TKStatusBarView::setForegroundColor(std::shared_ptr<const TKColor> color) {
    if (ObjectsEqual(color.get(), _foregroundColor.get())) {
        return;
    }
    // Storing null gives the choice of colour back to the requested style.
    _foregroundColor = std::move(color);
    setNeedsDisplay();
}

void TKStatusBarView::setLegibilityStyle(std::int64_t style) {
    if (style == _legibilityStyle) {
        return;
    }
    _legibilityStyle = style;
    const auto& drawn = layer();
    // Styles other than 1 and 2 just make the shadow invisible; its colour and radius stay on the
    // layer without effect.
    if (style != kDarkBackgroundLegibilityStyle && style != kLightBackgroundLegibilityStyle) {
        drawn->setShadowOpacity(0);
        return;
    }
    // The shadow takes the tone of the background, black on dark and white on light, and has no
    // offset, so it surrounds the items evenly. It is a property of the layer, so no redraw is
    // asked for.
    drawn->setShadowColor(style == kDarkBackgroundLegibilityStyle ? TKColor::blackColor() : TKColor::whiteColor());
    drawn->setShadowOffset({0, 0});
    drawn->setShadowRadius(kLegibilityShadowRadius);
    drawn->setShadowOpacity(kLegibilityShadowOpacity);
}

const TKStatusBarData& TKStatusBarView::statusBarData() {
    return TKStatusBarServer::lastPostedData();
}

void TKStatusBarView::setLocalDataOverrides(const TKStatusBarOverrideData& overrides) {
    _localDataOverrides = overrides;
    setNeedsDisplay();
}

TKStatusBarData TKStatusBarView::currentData() const {
    // A data source, when set, stands in for the server's last post, and the local overrides go on
    // top of either. The result is a copy, which drawRect() is free to alter.
    return _localDataOverrides.appliedTo(_dataSource ? _dataSource() : statusBarData());
}

void TKStatusBarView::setButtonHandler(ButtonHandler handler) {
    // This has to be worked out before the handler is moved in, while the member still tells
    // whether there was one. Replacing one handler by another adds no recognisers, since the
    // existing ones read the member at the time of the touch.
    const bool first = !_buttonHandler && handler;
    _buttonHandler = std::move(handler);
    setUserInteractionEnabled(_buttonHandler != nullptr);
    setNeedsDisplay();
    if (!first) {
        return;
    }
    // Asked anew at each touch, because the handler or the view's size may have changed since the
    // recognisers were made. Both recognisers take a copy of this check, as the local one ends
    // with this call.
    const auto onHomeButton = [this](TKGestureRecognizer& recognizer) {
        return _buttonHandler && homeButtonFrame().containsPoint(recognizer.locationInView(sharedFromThis<TKView>()));
    };
    auto hold = std::make_shared<TKLongPressGestureRecognizer>(
        nullptr, [this, onHomeButton](TKGestureRecognizer& recognizer) {
            // Acting on Began alone ignores the recogniser's later states, so one hold gives one
            // action.
            if (recognizer.state() == TKGestureRecognizerState::Began && onHomeButton(recognizer)) {
                _buttonHandler(kHomeButtonType, kButtonActionHold);
            }
        });
    auto tap = std::make_shared<TKTapGestureRecognizer>(nullptr, [this, onHomeButton](TKGestureRecognizer& recognizer) {
        if (recognizer.state() == TKGestureRecognizerState::Ended && onHomeButton(recognizer)) {
            _buttonHandler(kHomeButtonType, kButtonActionTap);
        }
    });
    // A hold is not a tap as well.
    tap->requireGestureRecognizerToFail(hold);
    addGestureRecognizer(hold);
    addGestureRecognizer(tap);
}

Rect TKStatusBarView::homeButtonFrame() const {
    const Size size = bounds().size;
    // Without a handler, with the foreground hidden or on a bar lying flat there is no button.
    // Drawing and touch handling both ask this method, so they agree on where it is.
    if (!_buttonHandler || !_showsForegroundView || !standsOnItsSide(size)) {
        return Rect{};
    }
    // The button shrinks to fit a strip narrower than 32. On a strip of 40 by 400 it is 32 wide,
    // with its origin at 4 and 400 - 10 - 32 = 358.
    const double side = std::min(kHomeButtonSide, size.width);
    return Rect::make((size.width - side) / 2, size.height - kHomeButtonBottomMargin - side, side, side);
}

Size TKStatusBarView::sizeThatFits(const Size&) const {
    // The proposed size is ignored: the width stays as it is, and only the height follows the
    // style and orientation.
    return {bounds().size.width, TKStatusBar::heightForStyleOrientation(_requestedStyle, _orientation)};
}

void TKStatusBarView::setShowsOnlyCenterItems(bool only) {
    if (only == _showsOnlyCenterItems) {
        return;
    }
    _showsOnlyCenterItems = only;
    setNeedsDisplay();
}

void TKStatusBarView::crossfadeTime(bool visible, double) {
    if (visible == _timeVisible) {
        return;
    }
    _timeVisible = visible;
    setNeedsDisplay();
}

void TKStatusBarView::drawRect(const Rect&) {
    const auto context = TKGraphicsGetCurrentContext();
    if (!context || !_showsForegroundView) {
        return;
    }
    TKStatusBarData data = currentData();
    for (int item = 0; item < TKStatusBarData::kItemCount; ++item) {
        // The time obeys only its own visibility, and every other item only the centre-items
        // switch, so the time survives when the rest is hidden. Items are only ever switched off
        // here: one that is off in the data stays off.
        if (item == kTimeItem ? !_timeVisible : _showsOnlyCenterItems) {
            data.itemIsEnabled[item] = 0;
        }
    }
    const Size size = bounds().size;
    if (standsOnItsSide(size)) {
        drawStackedStatusBarData(data, foregroundColor(), size.width, *context, _textLines);
        if (const Rect home = homeButtonFrame(); !home.isEmpty()) {
            drawHomeButton(*context, *foregroundColor(), home);
        }
        return;
    }
    drawStatusBarDataInContext(data, foregroundColor(), size.width, *context, &_textLines);
}

// A laid-out text together with what it was made from, so that a later request can be compared
// with it. The colour is held by value, independent of the caller's pointer. The font size is
// constant and needs no place here.
struct TKStatusBarView::TextLines::Line {
    std::string text;
    bool bold = false;
    TKColor color;
    TKTextLayout layout;
};

// These are defined after Line is complete, because destroying or replacing the owned lines has to
// delete them.
TKStatusBarView::TextLines::TextLines() = default;
TKStatusBarView::TextLines::~TextLines() = default;
TKStatusBarView::TextLines::TextLines(TextLines&&) noexcept = default;
TKStatusBarView::TextLines& TKStatusBarView::TextLines::operator=(TextLines&&) noexcept = default;

const TKTextLayout& TKStatusBarView::TextLines::line(Item item, const std::string& text, bool bold,
                                                     const std::shared_ptr<const TKColor>& color) {
    // Each item has one slot, so the returned reference holds until the same item is asked for
    // with another text, weight or colour. A time of 9:41 drawn twice is laid out once; 9:42
    // replaces it. The colour must not be null, since it is dereferenced.
    std::unique_ptr<Line>& kept = _lines.at(static_cast<std::size_t>(item));
    if (!kept || kept->text != text || kept->bold != bold || !(kept->color == *color)) {
        kept = std::make_unique<Line>(Line{text, bold, *color, lineOfText(text, bold, color)});
    }
    return kept->layout;
}

void TKStatusBarView::drawStatusBarDataInContext(const TKStatusBarData& data,
                                                 const std::shared_ptr<const TKColor>& color, double width,
                                                 TKGraphicsContext& drawing, TextLines* kept) {
    TKGraphicsContext* const context = &drawing;
    // Used when the caller keeps no lines: the layouts then last for this call only.
    TextLines once;
    TextLines& lines = kept ? *kept : once;
    const Size size{width, TKStatusBar::kDefaultHeight};
    // The bar's items are one line high whatever its height.
    const double line = TKStatusBar::kDefaultHeight;

    // The next free x from the left. Each item drawn adds its width and a gap: with airplane mode
    // on, 6 becomes 6 + 12 + 5 = 23. An item that is off leaves it unchanged.
    double left = kEdgeMargin;
    if (isOn(data, kAirplaneModeItem)) {
        left += drawGlyph(*context, TKGlyph::Airplane, *color, left, line) + kItemSpacing;
    }
    if (isOn(data, kSignalStrengthItem)) {
        left += drawSignalDots(*context, *color, data.gsmSignalStrengthBars, left, line) + kItemSpacing;
    }
    if (isOn(data, kServiceItem)) {
        const std::string service = TKStatusBarDataFieldText(data.serviceString);
        // An empty name is skipped altogether, so it does not leave a gap behind.
        if (!service.empty()) {
            left += drawText(*context, lines.line(TextItem::Service, service, false, color), left, line) + kItemSpacing;
        }
    }
    if (isOn(data, kDataNetworkItem)) {
        if (data.dataNetworkType == kDataNetworkWiFi || data.dataNetworkType == kDataNetworkHotspot) {
            left += drawWiFiBars(*context, *color, data.wifiSignalStrengthBars, left, line) + kItemSpacing;
        } else if (data.dataNetworkType < kDataNetworkNames.size()) {
            const std::string name(kDataNetworkNames[data.dataNetworkType]);
            left += drawText(*context, lines.line(TextItem::DataNetwork, name, false, color), left, line) + kItemSpacing;
        }
    }

    // The right-hand counterpart, moving inwards. In a width of 320 it starts at 314, and the
    // battery takes it to 314 - 26 - 5 = 283.
    double right = size.width - kEdgeMargin;
    if (isOn(data, kBatteryItem)) {
        right -= drawBattery(*context, *color, data.batteryCapacity, right, line) + kItemSpacing;
    }
    if (isOn(data, kBatteryPercentItem)) {
        const TKTextLayout& percent =
            lines.line(TextItem::BatteryPercent, std::to_string(data.batteryCapacity) + "%", false, color);
        // Text is drawn from its left edge, so the width comes off first and the gap only after
        // drawing.
        right -= percent.size().width;
        drawText(*context, percent, right, line);
        right -= kItemSpacing;
    }
    for (const auto& [item, glyph] : kRightGlyphs) {
        if (isOn(data, item)) {
            // With `right` at 283 the glyph stands at 271, and the next item ends at 266.
            right -= drawGlyph(*context, glyph, *color, right - kGlyphSide, line) + kItemSpacing;
        }
    }

    if (isOn(data, kTimeItem)) {
        // Drawn last, because its place depends on where both sides ended. In a width of 320, a
        // time 40 wide would be centred at 140; if the left items end at 150 it moves there. The
        // inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires: with `right` at 180 the bound would be 140, so 150 is used and the left items
        // take precedence.
        const TKTextLayout& time = lines.line(TextItem::Time, TKStatusBarDataFieldText(data.timeString), true, color);
        // Centred, unless the side items leave no room there.
        const double x =
            std::clamp((size.width - time.size().width) / 2, left, std::max(left, right - time.size().width));
        drawText(*context, time, x, line);
    }
}

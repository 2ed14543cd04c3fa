/*
 * Builds and fills the plate that shows one notification: icon, header and date on the top line,
 * title below, message under that. The factory places the subviews for the frame it is given,
 * setContent puts in the texts and icon, and layoutSubviews then fits the message's height to the
 * room left. Labels and icon view are created only in the factory, and the other two methods use
 * them unchecked, so a plate has to come from there.
 */
#include "usernotifications/NCNotificationPlateView.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kInset = 12;
constexpr double kHeaderTop = 8;
constexpr double kHeaderHeight = 20;
constexpr double kIconSize = 20;
constexpr double kIconSpacing = 6;
constexpr double kDateWidth = 90;
constexpr double kLineHeight = 20;
// 8 + 20 + 2 = 30, which puts the message, one line further down, at 50.
constexpr double kTitleTop = kHeaderTop + kHeaderHeight + 2;

std::shared_ptr<TKLabel> makeLabel(const Rect& frame, std::shared_ptr<const TKFont> font,
                                   std::shared_ptr<const TKColor> color) {
    auto label = std::make_shared<TKLabel>(frame);
    label->setFont(std::move(font));
    label->setTextColor(std::move(color));
    return label;
}

// A list shows its rows' content again at every change: a text that stays
// keeps the label's drawing, so only what changed is drawn anew.
void setTextKeepingDrawing(TKLabel& label, const std::string& text) {
    if (label.text() != text) {
        label.setText(text);
    }
}

} // namespace

// Each unit is cut down, not rounded: 119 seconds reads "1m ago", 90 minutes "1h ago", 47 hours
// "1d ago". A date later than `now` gives negative seconds and so reads "now" too.
std::string NCNotificationPlateView::relativeDateText(Date date, Date now) {
    const double seconds = now.timeIntervalSinceDate(date);
    if (seconds < 60) {
        return "now";
    }
    const auto minutes = static_cast<long>(seconds / 60);
    if (minutes < 60) {
        return fmt::format("{}m ago", minutes);
    }
    const long hours = minutes / 60;
    if (hours < 24) {
        return fmt::format("{}h ago", hours);
    }
    return fmt::format("{}d ago", hours / 24);
}

std::shared_ptr<NCNotificationPlateView> NCNotificationPlateView::withFrame(const Rect& frame,
                                                                           NCNotificationPlateMaterial material) {
    auto plate = std::make_shared<NCNotificationPlateView>(frame);
    plate->setBackgroundColor(
        TKColor::withWhiteAlpha(0.97, material == NCNotificationPlateMaterial::Opaque ? 1 : 0.95));
    const double width = frame.size.width - 2 * kInset;
    const auto secondary = TKColor::withWhiteAlpha(0.35, 1);
    plate->_iconView = std::make_shared<TKImageView>();
    plate->_iconView->setFrame(Rect{{kInset, kHeaderTop}, {kIconSize, kIconSize}});
    const double headerX = kInset + kIconSize + kIconSpacing;
    // The header ends where the date begins: in a plate 300 wide, `width` is 276, the header runs
    // from 38 for 160, and the date starts at 198.
    const double headerWidth = width - kIconSize - kIconSpacing - kDateWidth;
    plate->_headerLabel =
        makeLabel(Rect{{headerX, kHeaderTop}, {headerWidth, kHeaderHeight}}, TKFont::systemFontOfSize(13), secondary);
    plate->_dateLabel = makeLabel(Rect{{kInset + width - kDateWidth, kHeaderTop}, {kDateWidth, kHeaderHeight}},
                                  TKFont::systemFontOfSize(13), secondary);
    plate->_dateLabel->setTextAlignment(TKTextAlignment::Right);
    // Keeps the date at the trailing edge when the plate is resized after it was made.
    plate->_dateLabel->setAutoresizingMask(TKViewAutoresizingFlexibleLeftMargin);
    plate->_titleLabel = makeLabel(Rect{{kInset, kTitleTop}, {width, kLineHeight}},
                                   TKFont::systemFontOfSizeWeight(15, TKFontWeightSemibold), TKColor::blackColor());
    plate->_messageLabel = makeLabel(Rect{{kInset, kTitleTop + kLineHeight}, {width, kLineHeight}},
                                     TKFont::systemFontOfSize(15), TKColor::withWhiteAlpha(0.2, 1));
    plate->addSubview(plate->_iconView);
    plate->addSubview(plate->_headerLabel);
    plate->addSubview(plate->_dateLabel);
    plate->addSubview(plate->_titleLabel);
    plate->addSubview(plate->_messageLabel);
    return plate;
}

void NCNotificationPlateView::layoutSubviews() {
    TKView::layoutSubviews();
    Rect message = _messageLabel->frame();
    const double room = bounds().size.height - message.origin.y - kInset;
    // A plate 76 high leaves 76 - 50 - 12 = 14, less than one line; the minimum of 1 still shows a
    // line, and also keeps the upper bound of the clamp below from falling under its lower one.
    const auto lines = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::floor(room / kLineHeight)));
    _messageLabel->setNumberOfLines(lines);
    // As high as its lines, so that the text starts under the title.
    const double needed = _messageLabel->sizeThatFits({message.size.width, 0}).height;
    message.size.height = std::clamp(needed, kLineHeight, static_cast<double>(lines) * kLineHeight);
    _messageLabel->setFrame(message);
}

// Every field is written, even when empty, so a plate taken up again keeps nothing of its previous
// request. The date's wording is worked out here and stays as it is until the next call.
void NCNotificationPlateView::setContent(const NCNotificationContent& content) {
    if (_iconView->image() != content.icon) {
        _iconView->setImage(content.icon);
    }
    setTextKeepingDrawing(*_headerLabel, content.header);
    setTextKeepingDrawing(*_dateLabel, content.date ? relativeDateText(*content.date, Date::now()) : std::string());
    setTextKeepingDrawing(*_titleLabel, content.title);
    setTextKeepingDrawing(*_messageLabel, content.message);
}

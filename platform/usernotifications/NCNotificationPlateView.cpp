#include "usernotifications/NCNotificationPlateView.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKLabel.h"

namespace {

constexpr double kInset = 14;
constexpr double kLineHeight = 22;

} // namespace

std::shared_ptr<NCNotificationPlateView> NCNotificationPlateView::withFrame(const Rect& frame) {
    auto plate = std::make_shared<NCNotificationPlateView>(frame);
    plate->setBackgroundColor(TKColor::withWhiteAlpha(0.97, 0.95));
    const double labelWidth = frame.size.width - 2 * kInset;
    auto& title = plate->_titleLabel;
    auto& message = plate->_messageLabel;
    title = std::make_shared<TKLabel>(Rect{{kInset, 12}, {labelWidth, kLineHeight}});
    title->setFont(TKFont::systemFontOfSizeWeight(17, TKFontWeightSemibold));
    title->setTextColor(TKColor::blackColor());
    message = std::make_shared<TKLabel>(Rect{{kInset, 12 + kLineHeight + 4}, {labelWidth, kLineHeight}});
    message->setFont(TKFont::systemFontOfSize(15));
    message->setTextColor(TKColor::withWhiteAlpha(0.2, 1));
    plate->addSubview(title);
    plate->addSubview(message);
    return plate;
}

void NCNotificationPlateView::setContent(const NCNotificationContent& content) {
    _titleLabel->setText(content.title);
    _messageLabel->setText(content.message);
}

#include "usernotifications/NCNotificationShortLookViewController.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKScreen.h"

namespace {

constexpr double kMargin = 8;
constexpr double kInset = 14;
constexpr double kLineHeight = 22;

} // namespace

std::shared_ptr<NCNotificationShortLookViewController>
NCNotificationShortLookViewController::withNotificationRequest(NCNotificationRequestRef request) {
    return std::make_shared<NCNotificationShortLookViewController>(std::move(request));
}

void NCNotificationShortLookViewController::loadView() {
    const double width = TKScreen::mainScreen()->bounds().size.width;
    auto plate = std::make_shared<TKView>(Rect{{kMargin, kMargin}, {width - 2 * kMargin, kBannerHeight}});
    plate->setBackgroundColor(TKColor::withWhiteAlpha(0.97, 0.95));
    const double labelWidth = width - 2 * (kMargin + kInset);
    _titleLabel = std::make_shared<TKLabel>(Rect{{kInset, 12}, {labelWidth, kLineHeight}});
    _titleLabel->setFont(TKFont::systemFontOfSizeWeight(17, TKFontWeightSemibold));
    _titleLabel->setTextColor(TKColor::blackColor());
    _messageLabel = std::make_shared<TKLabel>(Rect{{kInset, 12 + kLineHeight + 4}, {labelWidth, kLineHeight}});
    _messageLabel->setFont(TKFont::systemFontOfSize(15));
    _messageLabel->setTextColor(TKColor::withWhiteAlpha(0.2, 1));
    plate->addSubview(_titleLabel);
    plate->addSubview(_messageLabel);
    setView(plate);
    updateContent();
}

void NCNotificationShortLookViewController::updateContent() {
    if (!isViewLoaded() || !_notificationRequest) {
        return;
    }
    _titleLabel->setText(_notificationRequest->content().title);
    _messageLabel->setText(_notificationRequest->content().message);
}

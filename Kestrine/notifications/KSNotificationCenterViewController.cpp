#include "notifications/KSNotificationCenterViewController.h"

#include "graphics/TKColor.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"

namespace {

constexpr double kGrabberWidth = 36;
constexpr double kGrabberHeight = 5;
constexpr double kGrabberBottomInset = 12;

} // namespace

void KSNotificationCenterViewController::loadView() {
    const Rect bounds = TKScreen::mainScreen()->bounds();
    auto sheet = std::make_shared<TKView>(bounds);
    sheet->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    sheet->setBackgroundColor(TKColor::withWhiteAlpha(0.1, 0.85));
    auto grabber = std::make_shared<TKView>(
        Rect{{(bounds.size.width - kGrabberWidth) / 2, bounds.size.height - kGrabberBottomInset - kGrabberHeight},
             {kGrabberWidth, kGrabberHeight}});
    grabber->setAutoresizingMask(TKViewAutoresizingFlexibleLeftMargin | TKViewAutoresizingFlexibleRightMargin |
                                 TKViewAutoresizingFlexibleTopMargin);
    grabber->setBackgroundColor(TKColor::withWhiteAlpha(1, 0.6));
    sheet->addSubview(grabber);
    setView(sheet);
}

/*
 * Turns action titles into buttons and a tap back into the title's index. The list kept here stays
 * in title order while the view may reverse its own copy, so the index reported does not depend on
 * layout direction.
 */
#include "banners/KSBannerButtonViewController.h"

#include "banners/KSBannerButtonView.h"
#include "banners/KSNotificationControlColorSettings.h"
#include "banners/KSNotificationVibrantButton.h"
#include "base/KSGraphicsQuality.h"

#include "toolkit/TKScreen.h"

#include <algorithm>

void KSBannerButtonViewController::loadView() { setView(std::make_shared<KSBannerButtonView>(Rect())); }

std::shared_ptr<KSBannerButtonView> KSBannerButtonViewController::buttonView() {
    // The cast is unchecked and relies on loadView installing this class of view.
    return std::static_pointer_cast<KSBannerButtonView>(view());
}

void KSBannerButtonViewController::setButtonTitles(const std::vector<std::string>& titles) {
    std::vector<std::shared_ptr<TKButton>> buttons;
    buttons.reserve(titles.size());
    for (const auto& title : titles) {
        buttons.push_back(_buttonForActionTitle(title));
    }
    _buttons = buttons;
    buttonView()->setButtons(std::move(buttons));
}

Size KSBannerButtonViewController::preferredContentSize() {
    return buttonView()->sizeThatFits(TKScreen::mainScreen()->bounds().size);
}

std::shared_ptr<TKButton> KSBannerButtonViewController::_buttonForActionTitle(const std::string& title) {
    auto button = KSNotificationVibrantButton::withColorSettings(
        KSNotificationControlColorSettings::actionButtonSettingsWithGraphicsQuality(KSGraphicsQuality()));
    button->setTitleForState(title, TKControlStateNormal);
    // The button keeps the handler and this controller keeps the button, so a strong capture would
    // form a cycle. Taking the reference requires the controller to be owned by a shared_ptr
    // already.
    const std::weak_ptr<KSBannerButtonViewController> weakSelf = sharedFromThis<KSBannerButtonViewController>();
    button->addTargetActionForControlEvents(
        shared_from_this(),
        [weakSelf](TKControl& control, TKEvent*) {
            if (const auto self = weakSelf.lock()) {
                self->_buttonPressed(control);
            }
        },
        TKControlEventTouchUpInside);
    button->sizeToFit();
    return button;
}

void KSBannerButtonViewController::_buttonPressed(const TKControl& button) {
    const auto delegate = _delegate.lock();
    if (!delegate) {
        return;
    }
    // Matches by address. For titles "Reply" and "Close", pressing "Close" yields 1; a button no
    // longer in the list is not reported.
    const auto found = std::find_if(_buttons.begin(), _buttons.end(),
                                    [&](const auto& candidate) { return candidate.get() == &button; });
    if (found != _buttons.end()) {
        delegate->buttonViewControllerDidSelectButtonAtIndex(*this, static_cast<std::size_t>(found - _buttons.begin()));
    }
}

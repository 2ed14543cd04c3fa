#include "legacylock/KSLockScreenLogoutButtonViewController.h"

#include "base/KSShellServices.h"
#include "cover/KSFoyerVibrantWallpaperButton.h"
#include "icons/KSIconStrings.h"
#include "update/KSUserSessionController.h"

#include "toolkit/TKTapGestureRecognizer.h"

bool KSLockScreenLogoutButtonViewController::isLogoutSupported() {
    return KSShellServices::current().update().userSessionController()->canLogout();
}

KSLockScreenLogoutButtonViewController::KSLockScreenLogoutButtonViewController()
    : _userSessionController(KSShellServices::current().update().userSessionController()) {}

std::shared_ptr<KSFoyerVibrantWallpaperButton> KSLockScreenLogoutButtonViewController::button() {
    return std::static_pointer_cast<KSFoyerVibrantWallpaperButton>(view());
}

void KSLockScreenLogoutButtonViewController::loadView() {
    auto button = KSFoyerVibrantWallpaperButton::withFrame(Rect{});
    button->setTitle(KSIconLocalizedString("LOGOUT_BUTTON_TITLE"));
    const std::weak_ptr<KSLockScreenLogoutButtonViewController> weakSelf =
        sharedFromThis<KSLockScreenLogoutButtonViewController>();
    button->addGestureRecognizer(
        std::make_shared<TKTapGestureRecognizer>(nullptr, [weakSelf](TKGestureRecognizer& recognizer) {
            const auto self = weakSelf.lock();
            if (self && recognizer.state() == TKGestureRecognizerState::Recognized)
                self->_buttonPressed();
        }));
    setView(std::move(button));
}

void KSLockScreenLogoutButtonViewController::_buttonPressed() {
    if (const auto userSessionController = _userSessionController.lock()) {
        userSessionController->logout();
    }
}

#include "legacylock/KSLockScreenLogoutButtonViewController.h"

#include "cover/KSFoyerVibrantWallpaperButton.h"
#include "icons/KSIconStrings.h"
#include "update/KSUserSessionController.h"

bool KSLockScreenLogoutButtonViewController::isLogoutSupported() {
    const auto sessions = KSUserSessionController::sharedInstance();
    return sessions->isMultiUserSupported() && !sessions->isLoginSession();
}

std::shared_ptr<KSFoyerVibrantWallpaperButton> KSLockScreenLogoutButtonViewController::button() {
    return std::static_pointer_cast<KSFoyerVibrantWallpaperButton>(view());
}

void KSLockScreenLogoutButtonViewController::loadView() {
    auto button = KSFoyerVibrantWallpaperButton::withFrame(Rect{});
    button->setTitle(KSIconLocalizedString("LOGOUT_BUTTON_TITLE"));
    setView(std::move(button));
}

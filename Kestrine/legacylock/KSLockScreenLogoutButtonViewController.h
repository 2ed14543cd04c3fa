#pragma once

#include "toolkit/TKViewController.h"

#include <memory>

class KSFoyerVibrantWallpaperButton;
class KSUserSessionController;

// The logout button of a shared device's lock screen; its view is the
// button, and pressing it logs the session out at once.
class KSLockScreenLogoutButtonViewController : public TKViewController {
public:
    // Whether the user session can log out now.
    static bool isLogoutSupported();

    KSLockScreenLogoutButtonViewController();

    std::shared_ptr<KSFoyerVibrantWallpaperButton> button();

    void loadView() override;

private:
    void _buttonPressed();

    // Not held: the shell owns it.
    std::weak_ptr<KSUserSessionController> _userSessionController;
};

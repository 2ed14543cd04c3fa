#pragma once

#include "toolkit/TKViewController.h"

#include <memory>

class KSFoyerVibrantWallpaperButton;

// The logout button of a shared device's lock screen; its view is the button.
class KSLockScreenLogoutButtonViewController : public TKViewController {
public:
    // Whether the user session can log out: a shared device, signed in to a user's own session.
    static bool isLogoutSupported();

    std::shared_ptr<KSFoyerVibrantWallpaperButton> button();

    void loadView() override;
};

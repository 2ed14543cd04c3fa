#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Account;
class KSHomeScreenWindow;
class TKStatusBarStyleRequest;
class TKView;

// What the home screen asks of the root of its interface (the home window
// and what the shell decides around it); the shell registers it when it
// starts. Each answer holds only while the root exists: without it (or
// before it is made) there is no window and nothing shows.
class KSHomeScreenRootInterface {
public:
    virtual ~KSHomeScreenRootInterface() = default;

    virtual bool exists() = 0;
    virtual std::shared_ptr<KSHomeScreenWindow> homeScreenWindow() = 0;
    virtual std::shared_ptr<TKView> homeScreenContentView() = 0;
    virtual bool isAppSwitcherShowing() = 0;
    // The icons may turn with the interface only while no reason forbids it.
    virtual void setAllowIconRotationForReason(bool allow, const std::string& reason) = 0;
    // The fake status bar's request for `style`, with the home screen's legibility.
    virtual std::shared_ptr<const TKStatusBarStyleRequest> fakeStatusBarStyleRequestForStyle(std::int64_t style) = 0;
    // The status bar's height for the home screen's own style (alerts not
    // considered), in the status bar's current orientation.
    virtual double homeScreenStatusBarHeight() = 0;
    // The primary account of the shell's account-store controller, or none.
    virtual std::shared_ptr<const Account> primaryOrvaneAccount() = 0;
    // Whether that same style is a double-height one (a call or a recording
    // shows its band over the home screen).
    virtual bool isHomeScreenStatusBarDoubleHeight() = 0;
};

#pragma once

#include "base/KSWindow.h"

#include <memory>
#include <string>

class KSHomeScreenViewController;
class TKScreen;

// The home screen's window: it autorotates, as its root view controller allows.
class KSHomeScreenWindow final : public KSWindowSubclass<KSHomeScreenWindow, KSWindow> {
public:
    // The window of the home screen, with its own KSHomeScreenViewController
    // as root view controller, its view sized to the window.
    static std::shared_ptr<KSHomeScreenWindow> withScreenDebugNameHomeScreenViewController(
        std::shared_ptr<TKScreen> screen, std::string debugName);

    bool ks_autorotates() const override { return true; }
    // The root view controller when it is the home screen's, else nothing.
    std::shared_ptr<KSHomeScreenViewController> homeScreenViewController() const;
};

#pragma once

#include <memory>

class KSCorvidIconController;
class KSWindow;

// The car screen that shows a car launcher.
class KSCorvidIconControllerDelegate {
public:
    virtual ~KSCorvidIconControllerDelegate() = default;

    // Where the launcher's folder animations may move icon views.
    virtual std::shared_ptr<KSWindow>
    animationWindowForIconController(KSCorvidIconController& controller) = 0;
    // The car's back button was released on the launcher.
    virtual void handleBackPress() = 0;
    // Whether the built-in icons' images go to the shared icon image cache.
    virtual bool iconControllerShouldPersistIconsForFakeApps(KSCorvidIconController&) { return false; }
};

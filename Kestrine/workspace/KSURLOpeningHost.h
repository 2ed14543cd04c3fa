#pragma once

#include <memory>
#include <optional>
#include <string>

class KSApplication;

// What the floors below the root ask of the application object to open a URL
// or launch an application as the shell itself: any URL (a call asks
// permission first), one in a given application, a URL through the scene
// host's own opener, and a launch a lock-screen plug-in asks for. The shell
// registers it when it starts; before there is an application object nothing
// opens. Main thread only.
class KSURLOpeningHost {
public:
    virtual ~KSURLOpeningHost() = default;

    // Animated, the permission asked where a call needs it.
    virtual void applicationOpenURL(const std::string& url) = 0;
    // In `application`, public URLs only, animated, the permission asked.
    virtual void applicationOpenURLInApplication(const std::string& url,
                                                 const std::shared_ptr<KSApplication>& application) = 0;
    // A URL the shell's own scene asks to open, as the application delegate
    // takes it; false before there is an application object.
    virtual bool applicationHandleOpenURL(const std::string& url) = 0;
    // The scene host's own opener; answers whether it opened the URL.
    virtual bool openURL(const std::string& url) = 0;
    // Launches the application of `url` or `bundleIdentifier` for a lock-screen
    // plug-in, unlocking first when `allowUnlock`; answers whether it launched.
    virtual bool launchFromLockScreenPluginWithURLBundleIDAllowUnlockAnimate(
        const std::optional<std::string>& url, const std::optional<std::string>& bundleIdentifier, bool allowUnlock,
        bool animate) = 0;
};

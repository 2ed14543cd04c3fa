#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class KSApplication;

// What the floors below the root ask of the application object about what it
// keeps of the applications: which the restrictions forbid, which use
// location now (from least to most recently in the foreground), which process
// plays now, whether a widget extension shows, and the application that takes
// the home button's presses instead of the shell. (Which application records
// they ask of KSModelsHost.) The shell registers it
// when it starts; before there is an application object nothing is kept.
// Main thread only.
class KSApplicationActivityHost {
public:
    virtual ~KSApplicationActivityHost() = default;

    virtual bool isBundleIdentifierRestrictionDisabled(const std::string& bundleIdentifier) = 0;
    // A listed application came to the main display's foreground.
    virtual void nowLocatingAppDidEnterForeground(const std::shared_ptr<KSApplication>& application) = 0;
    // The first listed application not in the foreground now; none when none.
    virtual std::shared_ptr<KSApplication> leastRecentlyForegroundLocatingApp() = 0;
    // 0 while none plays; none before there is an application object.
    virtual std::optional<std::int32_t> nowPlayingProcessPID() = 0;
    virtual void setNowPlayingProcessPID(std::int32_t pid) = 0;
    virtual bool isWidgetExtensionVisible(const std::string& extensionIdentifier) = 0;

    // Once, or for good while it is in front.
    virtual std::shared_ptr<KSApplication> menuButtonInterceptApp() = 0;
    virtual bool menuButtonInterceptAppEnabledForever() = 0;
    virtual void setMenuButtonInterceptAppForever(std::shared_ptr<KSApplication> application, bool forever) = 0;
};

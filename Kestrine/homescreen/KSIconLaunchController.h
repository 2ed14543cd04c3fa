#pragma once

#include <memory>

class KSFolder;
class KSIcon;
class KSIconController;
class KSLauncher;
enum class KSLaunchSource;
class SWTimer;

// What a tap on a home-screen icon launches: the icon stays highlighted while
// its launch is queued behind the workspace's events, then the launcher the
// icon controller was made with (the workspace's) opens what the icon
// launches, or the tapped folder opens or closes. An application still being
// terminated is tried once more a second later. Owned by the icon controller;
// main thread only.
class KSIconLaunchController final {
public:
    // The name of the workspace event that launches a tapped icon.
    static constexpr const char* kLaunchIconEventName = "launchIcon";
    // How long a tapped application still being terminated waits for its one retry.
    static constexpr double kLaunchRetryDelay = 1.0;

    // `icons` owns this and outlives it; `launcher` (the main workspace's,
    // which outlives both) opens what a tap launches.
    KSIconLaunchController(KSIconController& icons, KSLauncher& launcher);
    ~KSIconLaunchController();

    void iconWasTapped(const std::shared_ptr<KSIcon>& icon);
    // The deferred part of the launch, from a tap or a search result; none
    // means the icon waiting for its retry.
    void launchIcon(const std::shared_ptr<KSIcon>& icon, KSLaunchSource source);
    // The icon waiting for its retry.
    const std::shared_ptr<KSIcon>& launchingIcon() const { return _launchingIcon; }
    const std::shared_ptr<KSIcon>& highlightedIcon() const { return _highlightedIcon; }
    void setHighlightedIcon(std::shared_ptr<KSIcon> icon) { _highlightedIcon = std::move(icon); }
    // Unhighlights the highlighted icon's view and forgets it.
    void clearHighlightedIcon();
    // A tap on a folder's icon opens its folder, or closes it when it is open; animated.
    void openOrCloseFolderOfIcon(const std::shared_ptr<KSIcon>& icon, const KSFolder& folder);

private:
    void _cancelPendingLaunchRetry();
    void _scheduleLaunchRetry();

    KSIconController& _icons;
    KSLauncher& _launcher;
    std::shared_ptr<KSIcon> _launchingIcon;
    std::shared_ptr<KSIcon> _highlightedIcon;
    std::shared_ptr<SWTimer> _launchRetryTimer;
};

#pragma once

#include "legacylock/KSLockOverlayContext.h"
#include "legacylock/KSLockOverlayViewController.h"

#include <cstdint>
#include <memory>

class KSLockScreenPlugin;
class KSLockScreenViewControllerBase;

// The backdrop behind a displayed plug-in's own view on the older lock
// screen; none for a plug-in whose background style asks for none.
class KSLockScreenPluginOverlayViewController final : public KSLockOverlayViewController {
public:
    // nullptr when the plug-in needs no backdrop.
    static std::shared_ptr<KSLockScreenPluginOverlayViewController>
    overlayViewControllerForPlugin(const std::shared_ptr<KSLockScreenPlugin>& plugin);

    explicit KSLockScreenPluginOverlayViewController(const std::shared_ptr<KSLockScreenPlugin>& plugin)
        : _plugin(plugin) {}

    void loadView() override;

private:
    std::shared_ptr<TKView> _newOverlayView() const;

    std::weak_ptr<KSLockScreenPlugin> _plugin;

    // Whether the plug-in gets a backdrop: not for background style 0, and
    // for style 3 only while the lock wallpaper's legibility is of style 2
    // and the plug-in's own is not.
    static bool _pluginNeedsOverlay(const std::shared_ptr<KSLockScreenPlugin>& plugin);
};

// A displayed plug-in's place among the overlays (priority 2). While it is
// on top it hides, for the plug-in's name, the lock-screen elements the
// plug-in's restrictions rule out; a plug-in without a backdrop keeps the
// slide-to-unlock blur hidden.
class KSLockScreenPluginOverlayContext final : public KSLockOverlayContext {
public:
    static constexpr std::uint64_t kPriority = 2;

    KSLockScreenPluginOverlayContext(const std::shared_ptr<KSLockScreenPlugin>& plugin,
                                     const std::shared_ptr<KSLockScreenViewControllerBase>& lockScreenViewController);

    std::int64_t overlayStyle() const { return _overlayStyle; }

private:
    std::int64_t _overlayStyle = 0;
};

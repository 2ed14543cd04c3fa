#pragma once

#include "legacylock/KSLockScreenViewSupport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class KSLockScreenPlugin;
class KSLockScreenView;
class TKView;

// Where the older lock screen shows the active plug-in's view: at the depth
// its presentation style asks (1 over everything, 2 in the main page, 3 under
// the wallpaper blur, 4 over the pages and out of touch), and hidden by
// requester. Made and owned by the lock screen view.
class KSLockScreenPluginHost {
public:
    struct Hooks {
        // The underlay and blur must be worked out again (a style 3 came or went).
        std::function<void()> overlaysChanged;
        // The plug-in's view was shown or hidden: the vibrant tints change.
        std::function<void()> visibilityChanged;
    };

    KSLockScreenPluginHost(KSLockScreenView& view, Hooks hooks);

    // Places the plug-in's view by its presentation style; none takes the old one out of place.
    void configureForPlugin(const std::shared_ptr<KSLockScreenPlugin>& plugin);
    const std::shared_ptr<TKView>& pluginView() const { return _pluginView; }
    std::int64_t pluginPresentationStyle() const { return _pluginPresentationStyle; }

    void setPluginViewHiddenForRequester(bool hidden, const std::string& requester);
    bool pluginViewHidden() const { return !_hiddenRequesters.empty(); }
    const KSLockScreenViewSupport::RequesterSet& hiddenRequesters() const { return _hiddenRequesters; }

    void layoutPluginView();

private:
    friend class KSLockScreenPluginHostTestApi;

    void _configureForPluginView(std::shared_ptr<TKView> view, std::int64_t presentationStyle,
                                 std::int64_t notificationBehavior);

    KSLockScreenView& _view;
    Hooks _hooks;
    std::shared_ptr<TKView> _pluginView;
    std::int64_t _pluginPresentationStyle = 0;
    KSLockScreenViewSupport::RequesterSet _hiddenRequesters;
};

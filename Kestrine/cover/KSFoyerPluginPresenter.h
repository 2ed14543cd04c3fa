#pragma once

#include "legacylock/KSLockScreenPluginManager.h"

#include <cstdint>
#include <functional>
#include <memory>

class KSFoyerPluginViewController;
class KSFoyerViewController;

// The lock-screen plug-ins on the cover: it owns the plug-in manager and
// shows the displayed plug-in as cover content, inside the main page or on
// the modal layer by the plug-in's presentation style. Made and owned by the
// cover's root controller, which starts it while the cover is on screen.
// Main thread only.
class KSFoyerPluginPresenter final : public KSLockScreenPluginManagerDelegate {
public:
    explicit KSFoyerPluginPresenter(KSFoyerViewController& foyer);
    KSFoyerPluginPresenter(const KSFoyerPluginPresenter&) = delete;
    KSFoyerPluginPresenter& operator=(const KSFoyerPluginPresenter&) = delete;

    // The manager hears of plug-ins (this as its delegate) while started;
    // stopping drops the content without telling anyone, as the cover's
    // layers go with it.
    void start();
    void stop();

    const std::shared_ptr<KSLockScreenPluginManager>& manager() const { return _manager; }
    // The content shown for the displayed plug-in, or nullptr.
    const std::shared_ptr<KSFoyerPluginViewController>& viewController() const { return _viewController; }
    std::int64_t presentationStyle() const { return _presentationStyle; }

    void pluginManagerDisplayedPluginDidChangeFromPluginToPlugin(KSLockScreenPluginManager& manager,
                                                                 const std::shared_ptr<KSLockScreenPlugin>& from,
                                                                 const std::shared_ptr<KSLockScreenPlugin>& to) override;
    // A change of presentation style moves the content, without animation.
    void pluginManagerDisplayedPluginDidUpdateAppearance(KSLockScreenPluginManager& manager,
                                                         const std::shared_ptr<KSLockScreenPlugin>& plugin) override;
    // An action the lock screen can carry out, while plug-in content shows,
    // goes to the cover as the content's; any other is refused (false, logged).
    bool pluginManagerPluginHandleAction(KSLockScreenPluginManager& manager,
                                         const std::shared_ptr<KSLockScreenPlugin>& plugin,
                                         const std::shared_ptr<const KSLockScreenPluginAction>& action) override;

private:
    // The content replaces the current one: the old is dismissed (animated
    // only when no new content follows), the new presented animated.
    void _setViewController(const std::shared_ptr<KSFoyerPluginViewController>& controller);
    void _presentWithStyleAnimatedCompletion(const std::shared_ptr<KSFoyerPluginViewController>& controller,
                                             std::int64_t style, bool animated, std::function<void()> completion);
    void _dismissWithStyleAnimatedCompletion(const std::shared_ptr<KSFoyerPluginViewController>& controller,
                                             std::int64_t style, bool animated, std::function<void()> completion);

    KSFoyerViewController& _foyer;
    std::shared_ptr<KSLockScreenPluginManager> _manager;
    std::shared_ptr<KSFoyerPluginViewController> _viewController;
    std::int64_t _presentationStyle = 0;
};

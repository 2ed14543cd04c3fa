#pragma once

#include "kestrineui/KSLockScreenPluginController.h"

#include "foundation/Object.h"
#include "welkin/WKProcessObserver.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KSFoyerAppearance;
class KSFoyerBehavior;
class KSFoyerEvent;
class KSLockOverlayContext;
class KSLockScreenPlugin;
class SWPluginBundle;
class WKProcess;

// Told after a plug-in's appearance changed.
class KSLockScreenPluginDelegate {
public:
    virtual ~KSLockScreenPluginDelegate() = default;
    virtual void pluginAppearanceDidChange(const std::shared_ptr<KSLockScreenPlugin>& plugin) = 0;
};

// One loaded lock-screen plug-in bundle ("<name>.lockbundle" in the shell's
// plug-in folder). It gets the bundle's controller from its principal class,
// watches the process that asked for it, keeps its current appearance and
// relays between the controller and the plug-in manager: it is the agent of
// its controller, and the manager is its agent. Main thread only.
class KSLockScreenPlugin : public Object,
                           public KSLockScreenPluginController,
                           public KSLockScreenPluginAgent,
                           public WKProcessObserver {
public:
    static constexpr std::string_view kBundleType = "lockbundle";
    // The bundle that shows the call controls during a call.
    static constexpr std::string_view kCallPluginName = "CallLockScreenPlugin";
    // Events handed to pluginHandleEvent.
    static constexpr std::int64_t kEventUnlocked = 1;
    static constexpr std::int64_t kEventRelocked = 2;
    static constexpr std::int64_t kEventHomeButton = 3;
    static constexpr std::int64_t kEventLockButton = 4;
    static constexpr std::int64_t kEventVolumeUp = 5;
    static constexpr std::int64_t kEventVolumeDown = 6;
    static constexpr std::int64_t kEventHeadsetButton = 7;
    static constexpr std::int64_t kEventHeadsetButtonHeld = 8;
    // Capabilities a plug-in may restrict (isCapabilityRestricted).
    // The lock-screen elements a plug-in hides or restyles.
    static constexpr std::int64_t kElementStatusBar = 1;
    static constexpr std::int64_t kElementTimeAndDate = 2;
    static constexpr std::int64_t kElementTextUnderDate = 3;
    // The background style of a dark backdrop.
    static constexpr std::int64_t kDarkBackgroundStyle = 2;
    static constexpr std::uint64_t kCapabilityCamera = 4;
    static constexpr std::uint64_t kCapabilityUnlock = 8;
    static constexpr std::uint64_t kCapabilityLogout = 16;
    static constexpr std::uint64_t kCapabilitySlideToUnlockTextImmediately = 32;
    static constexpr std::uint64_t kCapabilityMediaControls = 64;
    static constexpr std::uint64_t kCapabilityControlCenter = 256;
    static constexpr std::uint64_t kCapabilityNotificationCenter = 512;

    // A usable plug-in name: one path component of letters, digits, dots,
    // dashes and underscores, and not "." or "..".
    static bool isValidPluginName(std::string_view name);
    // The plug-in, of the call plug-in's class for its bundle; nullptr
    // (logged) when there is no such bundle or it does not load.
    static std::shared_ptr<KSLockScreenPlugin>
    pluginWithName(const std::string& name, const std::shared_ptr<const KSLockScreenPluginContext>& context);

    KSLockScreenPlugin() = default;
    ~KSLockScreenPlugin() override;

    // Loads the bundle's controller; false (logged) when the principal class
    // hands out none or is of no plug-in kind.
    virtual bool initWithBundleActivationContext(const std::shared_ptr<SWPluginBundle>& bundle,
                                                 const std::shared_ptr<const KSLockScreenPluginContext>& context);

    const std::string& name() const { return _bundleName; }
    const std::shared_ptr<KSLockScreenPluginController>& controller() const { return _controller; }
    const std::shared_ptr<KSLockScreenPluginAppearanceContext>& appearance() const { return _appearance; }
    const std::shared_ptr<WKProcess>& process() const { return _process; }
    std::shared_ptr<KSLockScreenPluginDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSLockScreenPluginDelegate>& delegate) { _delegate = delegate; }
    const std::shared_ptr<KSLockOverlayContext>& overlay() const { return _overlay; }
    void setOverlay(std::shared_ptr<KSLockOverlayContext> overlay) { _overlay = std::move(overlay); }
    const KSLockScreenPluginContext::AuxiliaryAnimation& auxiliaryActivationAnimationBlock() const {
        return _auxiliaryActivationAnimationBlock;
    }
    void setAuxiliaryActivationAnimationBlock(KSLockScreenPluginContext::AuxiliaryAnimation block) {
        _auxiliaryActivationAnimationBlock = std::move(block);
    }
    const KSLockScreenPluginContext::AuxiliaryAnimation& auxiliaryDeactivationAnimationBlock() const {
        return _auxiliaryDeactivationAnimationBlock;
    }
    void setAuxiliaryDeactivationAnimationBlock(KSLockScreenPluginContext::AuxiliaryAnimation block) {
        _auxiliaryDeactivationAnimationBlock = std::move(block);
    }

    // The controller's view controller and unlock action.
    std::shared_ptr<TKViewController> viewController() const { return pluginViewController(); }
    std::shared_ptr<const KSLockScreenPluginAction> unlockAction() const { return pluginUnlockAction(); }

    // Appearance queries.
    std::optional<KSLockScreenPluginElementOverride> overrideForElement(std::int64_t element) const;
    bool isElementHidden(std::int64_t element) const;
    // True when every given bit is restricted (so for no bits at all).
    bool isCapabilityRestricted(std::uint64_t capabilities) const;

    // The appearance as the cover's record, named by the plug-in; none while
    // the plug-in is hidden. Its background style decides the legibility, its
    // element overrides the date view and status bar, and a modal plug-in
    // hides the page content and page dots.
    std::shared_ptr<KSFoyerAppearance> foyerAppearance() const;
    // The restricted capabilities in the cover's bits, the notification
    // behaviour, and an idle timer without warning.
    std::shared_ptr<KSFoyerBehavior> foyerBehavior() const;
    // A cover button press offered as the plug-in's own event; whether it
    // was taken and may be consumed.
    bool handleFoyerEvent(const std::shared_ptr<const KSFoyerEvent>& event);

    // Lifecycle observers, told by the hosts when they present or dismiss the view.
    void addLifecycleObserver(const std::shared_ptr<KSLockScreenPluginLifecycleObserver>& observer);
    void removeLifecycleObserver(const std::shared_ptr<KSLockScreenPluginLifecycleObserver>& observer);
    void enumerateLifecycleObserversUsingBlock(
        const std::function<void(const std::shared_ptr<KSLockScreenPluginLifecycleObserver>&)>& block) const;

    // KSLockScreenPluginController, forwarded to the bundle's controller.
    std::shared_ptr<KSLockScreenPluginAgent> pluginAgent() const override { return _agent.lock(); }
    void setPluginAgent(const std::shared_ptr<KSLockScreenPluginAgent>& agent) override { _agent = agent; }
    std::int64_t pluginPriority() const override;
    std::shared_ptr<TKViewController> pluginViewController() const override;
    std::shared_ptr<const KSLockScreenPluginAppearance> pluginAppearance() const override { return _appearance; }
    void pluginWillActivateWithContext(const std::shared_ptr<const KSLockScreenPluginContext>& context) override;
    void pluginDidDeactivateWithContext(const std::shared_ptr<const KSLockScreenPluginContext>& context) override;
    bool pluginHandleEvent(std::int64_t event) override;
    std::shared_ptr<const KSLockScreenPluginAction> pluginUnlockAction() const override;

    // KSLockScreenPluginAgent: what the bundle's controller calls.
    void activatePluginController(const std::shared_ptr<KSLockScreenPluginController>& controller) override;
    void deactivatePluginController(const std::shared_ptr<KSLockScreenPluginController>& controller) override;
    void pluginControllerUpdateAppearance(const std::shared_ptr<KSLockScreenPluginController>& controller,
                                          const std::shared_ptr<const KSLockScreenPluginAppearance>& appearance) override;
    bool pluginControllerSendAction(const std::shared_ptr<KSLockScreenPluginController>& controller,
                                    const std::shared_ptr<const KSLockScreenPluginAction>& action) override;

    // WKProcessObserver: once the asker exits, the plug-in is unloaded on the
    // next turn of the main queue.
    void processDidExit(const std::shared_ptr<WKProcess>& process) override;

    std::string description() const override;

protected:
    std::shared_ptr<KSLockScreenPlugin> _self() { return sharedFromThis<KSLockScreenPlugin>(); }

private:
    void _keepAppearance(const KSLockScreenPluginAppearance* appearance);
    void _stopObservingProcess();

    std::shared_ptr<SWPluginBundle> _bundle;
    std::string _bundleName;
    std::shared_ptr<WKProcess> _process;
    std::shared_ptr<KSLockScreenPluginController> _controller;
    std::weak_ptr<KSLockScreenPluginAgent> _agent;
    std::shared_ptr<KSLockScreenPluginAppearanceContext> _appearance =
        std::make_shared<KSLockScreenPluginAppearanceContext>();
    std::vector<std::shared_ptr<KSLockScreenPluginLifecycleObserver>> _lifecycleObservers;
    std::shared_ptr<KSLockOverlayContext> _overlay;
    KSLockScreenPluginContext::AuxiliaryAnimation _auxiliaryActivationAnimationBlock;
    KSLockScreenPluginContext::AuxiliaryAnimation _auxiliaryDeactivationAnimationBlock;
    std::weak_ptr<KSLockScreenPluginDelegate> _delegate;

    // The bundle of that name in the shell's own plug-in folder, or nullptr
    // (logged) for a name that is not valid or a bundle found elsewhere.
    static std::shared_ptr<SWPluginBundle> _pluginBundleForPluginWithName(const std::string& name);
};

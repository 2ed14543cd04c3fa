#pragma once

#include "kestrineui/KSLockScreenPluginAppearance.h"
#include "kestrineui/KSLockScreenPluginContext.h"

#include "foundation/Object.h"
#include "sillwork/SWPluginBundleController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class KSLockScreenPluginController;
class TKLegibilitySettings;
class TKViewController;

// What a plug-in offers in place of the lock screen's own unlock action.
class KSLockScreenPluginAction final : public Object {
public:
    explicit KSLockScreenPluginAction(std::string label = {}) : _label(std::move(label)) {}
    const std::string& label() const { return _label; }

private:
    std::string _label;
};

// What a plug-in's controller calls back: the plug-in manager, through the
// plug-in wrapper.
class KSLockScreenPluginAgent {
public:
    virtual ~KSLockScreenPluginAgent() = default;
    virtual void activatePluginController(const std::shared_ptr<KSLockScreenPluginController>& controller) = 0;
    virtual void deactivatePluginController(const std::shared_ptr<KSLockScreenPluginController>& controller) = 0;
    virtual void pluginControllerUpdateAppearance(const std::shared_ptr<KSLockScreenPluginController>& controller,
                                                  const std::shared_ptr<const KSLockScreenPluginAppearance>& appearance) = 0;
    virtual bool pluginControllerSendAction(const std::shared_ptr<KSLockScreenPluginController>& controller,
                                            const std::shared_ptr<const KSLockScreenPluginAction>& action) = 0;
};

// The common side of every shell plug-in bundle's controller: the class-level
// awakeFromBundle and the optional legibility settings.
class KSPluginBundleController : public SWPluginBundleController {
public:
    virtual std::shared_ptr<const TKLegibilitySettings> legibilitySettings() const { return nullptr; }
    virtual void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) { (void)settings; }
};

// A plug-in's view controller may animate its own arrival or departure.
class KSLockScreenPluginViewController {
public:
    virtual ~KSLockScreenPluginViewController() = default;
    virtual bool pluginAnimatesAppearanceTransition(bool appearing) const { (void)appearing; return false; }
    // Starts the animation and answers its duration in seconds; `completion`
    // runs when it is over.
    virtual double pluginAnimateAppearanceTransitionWithCompletion(bool appearing, std::function<void()> completion) {
        (void)appearing;
        if (completion)
            completion();
        return 0;
    }
};

// The controller a lock-screen plug-in bundle hands out. The optional
// operations answer as a controller that does not implement them would:
// nothing happens, no event is handled, no unlock action is offered.
class KSLockScreenPluginController : public KSPluginBundleController {
public:
    virtual std::shared_ptr<KSLockScreenPluginAgent> pluginAgent() const = 0;
    virtual void setPluginAgent(const std::shared_ptr<KSLockScreenPluginAgent>& agent) = 0;
    virtual std::int64_t pluginPriority() const = 0;
    // A view controller that may also adopt KSLockScreenPluginViewController.
    virtual std::shared_ptr<TKViewController> pluginViewController() const = 0;
    virtual std::shared_ptr<const KSLockScreenPluginAppearance> pluginAppearance() const = 0;

    virtual void pluginWillActivateWithContext(const std::shared_ptr<const KSLockScreenPluginContext>& context) {
        (void)context;
    }
    virtual void pluginDidDeactivateWithContext(const std::shared_ptr<const KSLockScreenPluginContext>& context) {
        (void)context;
    }
    virtual bool pluginHandleEvent(std::int64_t event) { (void)event; return false; }
    virtual void updateForPresentation(const std::shared_ptr<Object>& presentation) { (void)presentation; }
    virtual std::shared_ptr<const KSLockScreenPluginAction> pluginUnlockAction() const { return nullptr; }
};

// The older way for a bundle's principal class to hand out its controller.
class KSLockScreenBundleController : public KSPluginBundleController {
public:
    virtual std::shared_ptr<KSLockScreenPluginController> rootViewController() const = 0;
};

#pragma once

#include "kestrineui/KSLockScreenPluginAppearance.h"
#include "kestrineui/KSLockScreenPluginContext.h"

#include "foundation/Object.h"
#include "sillwork/SWPluginBundleController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class KSLockScreenPluginController;
class TKLegibilitySettings;
class TKViewController;

// What a plug-in offers in place of the lock screen's own unlock action, or
// asks its host to do: an application action opens an application (by its
// bundle identifier) or an address; the emergency-dialer action brings up the
// dialer, a call action dials its address, the in-call action returns to the
// call under way. The host answers an action that was sent with a response,
// which reaches the plug-in's handler once.
class KSLockScreenPluginAction final : public Object {
public:
    using ResponseHandler = std::function<void(bool success)>;
    // The transition style of an application action that opens without animation.
    static constexpr std::int64_t kTransitionStyleNone = 2;

    explicit KSLockScreenPluginAction(std::string label = {}) : _label(std::move(label)) {}
    static std::shared_ptr<KSLockScreenPluginAction>
    applicationAction(std::optional<std::string> bundleID, std::optional<std::string> url,
                      std::int64_t transitionStyle = 0, ResponseHandler handler = nullptr, std::string label = {}) {
        auto action = std::make_shared<KSLockScreenPluginAction>(std::move(label));
        action->_kind = Kind::Application;
        action->_bundleID = std::move(bundleID);
        action->_url = std::move(url);
        action->_transitionStyle = transitionStyle;
        action->_responseHandler = std::move(handler);
        return action;
    }
    static std::shared_ptr<KSLockScreenPluginAction> emergencyDialerAction(ResponseHandler handler = nullptr) {
        return _withKind(Kind::EmergencyDialer, std::nullopt, std::move(handler));
    }
    static std::shared_ptr<KSLockScreenPluginAction> callAction(std::string url, ResponseHandler handler = nullptr) {
        return _withKind(Kind::Call, std::move(url), std::move(handler));
    }
    static std::shared_ptr<KSLockScreenPluginAction> inCallAction(ResponseHandler handler = nullptr) {
        return _withKind(Kind::InCall, std::nullopt, std::move(handler));
    }

    const std::string& label() const { return _label; }
    bool isApplicationAction() const { return _kind == Kind::Application; }
    bool isEmergencyDialerAction() const { return _kind == Kind::EmergencyDialer; }
    bool isCallAction() const { return _kind == Kind::Call; }
    bool isInCallAction() const { return _kind == Kind::InCall; }
    const std::optional<std::string>& bundleID() const { return _bundleID; }
    const std::optional<std::string>& url() const { return _url; }
    std::int64_t transitionStyle() const { return _transitionStyle; }
    // Tells the plug-in how the host handled the action; only the first response counts.
    void sendResponseWithSuccess(bool success) const {
        if (const auto handler = std::exchange(_responseHandler, nullptr)) {
            handler(success);
        }
    }

private:
    enum class Kind { Other, Application, EmergencyDialer, Call, InCall };

    static std::shared_ptr<KSLockScreenPluginAction> _withKind(Kind kind, std::optional<std::string> url,
                                                               ResponseHandler handler) {
        auto action = std::make_shared<KSLockScreenPluginAction>();
        action->_kind = kind;
        action->_url = std::move(url);
        action->_responseHandler = std::move(handler);
        return action;
    }

    std::string _label;
    Kind _kind = Kind::Other;
    std::optional<std::string> _bundleID;
    std::optional<std::string> _url;
    std::int64_t _transitionStyle = 0;
    mutable ResponseHandler _responseHandler;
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

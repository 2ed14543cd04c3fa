#pragma once

#include "kestrineui/KSUISound.h"

#include "foundation/Object.h"
#include "foundation/Date.h"
#include "foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSUIBannerContext;

// What a banner action runs: given the banner's context and an optional
// object of the caller's.
using KSUIBannerActionBlock = std::function<void(const std::shared_ptr<KSUIBannerContext>& context,
                                                 const std::shared_ptr<Object>& argument)>;

// One of the choices a banner offers beside its default action.
class KSUIBannerAction final : public Object {
public:
    KSUIBannerAction(std::string title, KSUIBannerActionBlock actionBlock)
        : _title(std::move(title)), _actionBlock(std::move(actionBlock)) {}

    const std::string& title() const { return _title; }
    const KSUIBannerActionBlock& actionBlock() const { return _actionBlock; }
    // How the action is told apart from the item's others; empty for none.
    const std::string& identifier() const { return _identifier; }
    void setIdentifier(std::string identifier) { _identifier = std::move(identifier); }
    // kBehaviorTextInput: the action asks for typed text before it runs.
    static constexpr std::int64_t kBehaviorDefault = 0;
    static constexpr std::int64_t kBehaviorTextInput = 1;
    std::int64_t behavior() const { return _behavior; }
    void setBehavior(std::int64_t behavior) { _behavior = behavior; }
    // A dictionary of the action's own settings (the text field's button title).
    const Value& parameters() const { return _parameters; }
    void setParameters(Value parameters) { _parameters = std::move(parameters); }
    // kActivationModeForeground: the action opens an application in front.
    static constexpr std::int64_t kActivationModeForeground = 0;
    static constexpr std::int64_t kActivationModeBackground = 1;
    std::int64_t activationMode() const { return _activationMode; }
    void setActivationMode(std::int64_t mode) { _activationMode = mode; }
    // The remote view the action opens inside the banner, and the service
    // that provides it; empty for none.
    const std::string& remoteViewControllerClassName() const { return _remoteViewControllerClassName; }
    void setRemoteViewControllerClassName(std::string name) { _remoteViewControllerClassName = std::move(name); }
    const std::string& remoteServiceBundleIdentifier() const { return _remoteServiceBundleIdentifier; }
    void setRemoteServiceBundleIdentifier(std::string identifier) {
        _remoteServiceBundleIdentifier = std::move(identifier);
    }

private:
    std::string _title;
    KSUIBannerActionBlock _actionBlock;
    std::string _identifier;
    std::int64_t _behavior = kBehaviorDefault;
    Value _parameters;
    std::int64_t _activationMode = kActivationModeForeground;
    std::string _remoteViewControllerClassName;
    std::string _remoteServiceBundleIdentifier;
};

// The argument an action block gets when the user answered in the banner:
// the response values (the typed text under kTypedTextKey).
class KSUIBannerActionResponse final : public Object {
public:
    static constexpr const char* kTypedTextKey = "TKUserNotificationActionResponseTypedTextKey";

    explicit KSUIBannerActionResponse(Value values) : _values(std::move(values)) {}
    const Value& values() const { return _values; }

private:
    Value _values;
};

// What one banner shows and does. Sources make them; a banner target shows
// them one at a time. The defaults: no action, no sub-actions, no sound, not
// sticky, the default priority, not shown over the voice assistant.
class KSUIBannerItem : public Object {
public:
    static constexpr std::int64_t kDefaultPriority = 0;

    virtual KSUIBannerActionBlock action() const { return nullptr; }
    virtual std::vector<std::shared_ptr<KSUIBannerAction>> subActions() const { return {}; }
    // The action a tap on the banner runs, given the action context of its
    // remote content (or none): by default the item's action.
    virtual std::shared_ptr<KSUIBannerAction> defaultActionWithContext(const std::shared_ptr<Object>& actionContext) const {
        (void)actionContext;
        const auto block = action();
        return block ? std::make_shared<KSUIBannerAction>(std::string(), block) : nullptr;
    }
    // The sub-action of that identifier; none when there is none.
    virtual std::shared_ptr<KSUIBannerAction> actionWithIdentifier(const std::string& identifier) const {
        for (const auto& candidate : subActions()) {
            if (candidate && candidate->identifier() == identifier) {
                return candidate;
            }
        }
        return nullptr;
    }
    virtual std::shared_ptr<KSUISound> sound() const { return nullptr; }
    // A sticky banner stays until something takes it down.
    virtual bool isSticky() const { return false; }
    // Among the waiting items of several sources, the highest goes first.
    virtual std::int64_t priority() const { return kDefaultPriority; }
    // The banner may stay up while the voice assistant shows.
    virtual bool canShowInAssistant() const { return false; }
    // The banner may show while the device is locked.
    virtual bool canShowWhileLocked() const { return false; }
    // What to run once the device unlocks when the user chose a foreground
    // action of the banner while locked, given the action's context (the
    // shell's lock-screen action context); none by default.
    virtual std::shared_ptr<Object>
    lockScreenActionContextWithContext(const std::shared_ptr<Object>& actionContext) const {
        (void)actionContext;
        return nullptr;
    }
    // The notification the banner stands for, when pulled into a list.
    virtual std::shared_ptr<Object> pullDownNotification() const { return nullptr; }
    // The titles of the sub-actions, for views that list them.
    virtual std::vector<std::string> subActionLabels() const { return {}; }
    // When the item's content arrived; none by default.
    virtual std::optional<Date> sortDate() const { return std::nullopt; }
    // The banner does nothing while the device is locked.
    virtual bool inertWhenLocked() const { return false; }
    // A critical banner, and whether it goes past quiet mode and pocket mode.
    virtual bool isCritical() const { return false; }
    virtual bool overridesQuietMode() const { return false; }
    virtual bool overridesPocketMode() const { return false; }
};

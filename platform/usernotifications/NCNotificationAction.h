#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class NCNotificationAction;
using NCNotificationActionRef = std::shared_ptr<const NCNotificationAction>;

// Carries out an action the user chose on a notification. Main thread.
class NCNotificationActionRunner {
public:
    virtual ~NCNotificationActionRunner() = default;
    // `origin`: where the action was chosen (the dispatcher delegate's launch
    // origin of the destination). `completion` hears whether the action ran.
    virtual void executeAction(const NCNotificationActionRef& action, std::int64_t origin,
                               const Value& parameters, const std::function<void(bool ran)>& completion) = 0;
};

// The mutable form of a notification action.
struct NCMutableNotificationAction {
    enum ActivationMode : std::int64_t { Foreground = 0, Background = 1 };
    enum Behavior : std::int64_t { Default = 0, TextInput = 1 };

    std::string identifier;
    std::string title;
    std::int64_t activationMode = Foreground;
    std::int64_t behavior = Default;
    bool requiresAuthentication = false;
    bool shouldDismissNotification = true;
    std::shared_ptr<NCNotificationActionRunner> actionRunner;
};

// Something the user can do with a notification: an immutable record.
class NCNotificationAction final : public Object {
public:
    static NCNotificationActionRef withMutableAction(NCMutableNotificationAction action) {
        return std::make_shared<const NCNotificationAction>(std::move(action));
    }
    explicit NCNotificationAction(NCMutableNotificationAction fields) : _fields(std::move(fields)) {}

    const std::string& identifier() const { return _fields.identifier; }
    const std::string& title() const { return _fields.title; }
    std::int64_t activationMode() const { return _fields.activationMode; }
    std::int64_t behavior() const { return _fields.behavior; }
    bool requiresAuthentication() const { return _fields.requiresAuthentication; }
    bool shouldDismissNotification() const { return _fields.shouldDismissNotification; }
    const std::shared_ptr<NCNotificationActionRunner>& actionRunner() const { return _fields.actionRunner; }

private:
    NCMutableNotificationAction _fields;
};

#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class DispatchQueue;

// One user of a shared device. The login user (type 0) runs the login
// window; ordinary users are type 1.
class UMUser final : public Object {
public:
    static constexpr std::int64_t kUserTypeLogin = 0;
    static constexpr std::int64_t kUserTypeOrdinary = 1;

    UMUser(std::int32_t uid, std::int64_t userType, std::string givenName, std::string familyName)
        : _uid(uid), _userType(userType), _givenName(std::move(givenName)), _familyName(std::move(familyName)) {}

    std::int32_t uid() const { return _uid; }
    std::int64_t userType() const { return _userType; }
    bool isLoginUser() const { return _userType == kUserTypeLogin; }
    const std::string& givenName() const { return _givenName; }
    const std::string& familyName() const { return _familyName; }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // "<UMUser: 0x...; uid = 501; type = 1>"; the names are not shown.
    std::string description() const override;

private:
    const std::int32_t _uid;
    const std::int64_t _userType;
    const std::string _givenName;
    const std::string _familyName;
};

// Work a stakeholder does before the switch may go on: while one has begun
// and not ended, the switch waits.
class UMUserManager;

class UMUserSwitchBlockingTask final : public Object {
public:
    UMUserSwitchBlockingTask(std::string name, std::string reason, std::weak_ptr<UMUserManager> manager)
        : _name(std::move(name)), _reason(std::move(reason)), _manager(std::move(manager)) {}

    const std::string& name() const { return _name; }
    const std::string& reason() const { return _reason; }
    void begin();
    void end();
    bool isActive() const;

private:
    const std::string _name;
    const std::string _reason;
    const std::weak_ptr<UMUserManager> _manager;
    mutable std::mutex _mutex;
    bool _active = false;
};

// A process that must take part in every switch of user. Its calls arrive on
// the manager's queue, never on the main thread.
class UMUserSwitchStakeholder {
public:
    virtual ~UMUserSwitchStakeholder() = default;
    virtual void willSwitchToUser(const std::shared_ptr<UMUser>& user) = 0;
    virtual void readyToSwitchToUser(const std::shared_ptr<UMUser>& user) = 0;
    // Bundle identifier to the names of the tasks that hold the switch.
    virtual void userSwitchBlockingTasksDidUpdate(const Value& bundleIDsToTasks) { (void)bundleIDsToTasks; }
};

// The device's users and the switch between them, as the shell's process
// sees them: simulated inside the process. A switch tells the one critical
// stakeholder it will happen, waits until every blocking task it began has
// ended, then tells it the switch is ready. A registry singleton; safe from
// any thread.
class UMUserManager final : public Object {
public:
    static constexpr std::string_view kQueueLabel = "com.orvane.usermanagement.switch";
    // Errors are texts.
    using Completion = std::function<void(const std::optional<std::string>& error)>;

    static std::shared_ptr<UMUserManager> sharedManager();

    UMUserManager();

    bool isMultiUser() const;
    std::shared_ptr<UMUser> currentUser() const;
    const std::shared_ptr<UMUser>& loginUser() const { return _loginUser; }

    // A weak registration; a second stakeholder replaces the first.
    void registerCriticalUserSwitchStakeholder(const std::shared_ptr<UMUserSwitchStakeholder>& stakeholder);
    void unregisterCriticalUserSwitchStakeholderWithStatusReason(std::int64_t status,
                                                                 const std::optional<std::string>& reason);

    // Starts a switch to the login user; `completion` (on the manager's
    // queue) says whether the switch could start.
    void switchToLoginUserWithCompletion(Completion completion);
    // Disables the current user; `completion` on the manager's queue.
    void disableCurrentUserWithCompletion(Completion completion);
    // A task of this manager; it holds a switch from `begin` to `end`.
    std::shared_ptr<UMUserSwitchBlockingTask> newBlockingTaskWithNameReason(std::string name, std::string reason);

    // --- Simulation.
    void setMultiUser(bool multiUser);
    void setCurrentUser(std::shared_ptr<UMUser> user);
    // The next switch is refused with `error`.
    void failNextSwitchWithError(std::string error);
    bool isCurrentUserDisabled() const;
    // The user a started switch goes to, until the stakeholder is ready.
    std::shared_ptr<UMUser> pendingUser() const;
    bool hasSwitchBeenReady() const;

    // A task ended: a switch no task holds any longer goes on.
    void _continueSwitchIfUnblocked();

private:
    void _beginSwitchToUser(const std::shared_ptr<UMUser>& user);

    const std::shared_ptr<UMUser> _loginUser;
    const std::shared_ptr<DispatchQueue> _queue;
    mutable std::mutex _mutex;
    bool _multiUser = false;
    std::shared_ptr<UMUser> _currentUser;
    std::weak_ptr<UMUserSwitchStakeholder> _stakeholder;
    std::optional<std::string> _nextSwitchError;
    bool _currentUserDisabled = false;
    std::shared_ptr<UMUser> _pendingUser;
    bool _switchReady = false;
    std::vector<std::weak_ptr<UMUserSwitchBlockingTask>> _tasks;
};

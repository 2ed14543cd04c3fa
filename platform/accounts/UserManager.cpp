/*
 * Simulates the switch of a shared device to its login user, in stages that run on one serial
 * queue. A request is checked under the mutex and answered on the queue; without an error the
 * pending user is set and the stakeholder is told that the switch will come. The stakeholder hears
 * that it is ready once no blocking task is active, which is checked at the start of the switch
 * and again whenever a task ends. The switch leaves the current user as it is; setCurrentUser
 * changes it.
 */
#include "accounts/UserManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace {

// The login user of a shared device.
constexpr std::int32_t kLoginUserUID = 248;

} // namespace

// Users are equal by uid alone, whatever their type, and hash() follows the same field.
bool UMUser::isEqual(const Object& other) const {
    const auto* user = dynamic_cast<const UMUser*>(&other);
    return user && user->_uid == _uid;
}

std::size_t UMUser::hash() const { return std::hash<std::int32_t>()(_uid); }

std::string UMUser::description() const {
    return fmt::format("<{}: {}; uid = {}; type = {}>", className(), static_cast<const void*>(this), _uid, _userType);
}

void UMUserSwitchBlockingTask::begin() {
    std::lock_guard lock(_mutex);
    _active = true;
}

void UMUserSwitchBlockingTask::end() {
    {
        std::lock_guard lock(_mutex);
        // Ending a task that is not active stops here, so a repeated end() doesn't queue another
        // check.
        if (!_active) return;
        _active = false;
    }
    // The task's mutex is already released: the manager's check takes its own mutex and then each
    // task's, through isActive(). A task that outlives the manager just ends.
    if (const auto manager = _manager.lock()) {
        manager->_continueSwitchIfUnblocked();
    }
}

bool UMUserSwitchBlockingTask::isActive() const {
    std::lock_guard lock(_mutex);
    return _active;
}

std::shared_ptr<UMUserManager> UMUserManager::sharedManager() {
    return SharedInstance<UMUserManager>::get([] { return std::make_shared<UMUserManager>(); });
}

UMUserManager::UMUserManager()
    : _loginUser(std::make_shared<UMUser>(kLoginUserUID, UMUser::kUserTypeLogin, "", "")),
      _queue(DispatchQueue::serial(std::string(kQueueLabel))),
      _currentUser(std::make_shared<UMUser>(501, UMUser::kUserTypeOrdinary, "", "")) {}

bool UMUserManager::isMultiUser() const {
    std::lock_guard lock(_mutex);
    return _multiUser;
}

std::shared_ptr<UMUser> UMUserManager::currentUser() const {
    std::lock_guard lock(_mutex);
    return _currentUser;
}

void UMUserManager::registerCriticalUserSwitchStakeholder(const std::shared_ptr<UMUserSwitchStakeholder>& stakeholder) {
    std::lock_guard lock(_mutex);
    _stakeholder = stakeholder;
}

void UMUserManager::unregisterCriticalUserSwitchStakeholderWithStatusReason(std::int64_t,
                                                                            const std::optional<std::string>&) {
    std::lock_guard lock(_mutex);
    _stakeholder.reset();
}

void UMUserManager::switchToLoginUserWithCompletion(Completion completion) {
    std::optional<std::string> error;
    {
        std::lock_guard lock(_mutex);
        if (!_multiUser) {
            error = "The device has one user";
        } else if (_pendingUser) {
            error = "A switch of user is already under way";
        } else if (_nextSwitchError) {
            // The exchange clears the prepared error, so it fails one request. A request refused
            // for either reason above leaves it in place for a later one.
            error = std::exchange(_nextSwitchError, std::nullopt);
        }
    }
    // The queued block doesn't keep the manager alive. If the manager is gone by then, the
    // completion still runs but no switch begins.
    const std::weak_ptr<UMUserManager> weakSelf = sharedFromThis<UMUserManager>();
    _queue->async([weakSelf, error, completion = std::move(completion)] {
        // The requester is answered before the switch begins, so it hears the result ahead of the
        // stakeholder's willSwitchToUser.
        if (completion) completion(error);
        const auto self = weakSelf.lock();
        if (!error && self) {
            self->_beginSwitchToUser(self->_loginUser);
        }
    });
}

void UMUserManager::disableCurrentUserWithCompletion(Completion completion) {
    {
        std::lock_guard lock(_mutex);
        _currentUserDisabled = true;
    }
    _queue->async([completion = std::move(completion)] {
        if (completion) completion(std::nullopt);
    });
}

std::shared_ptr<UMUserSwitchBlockingTask> UMUserManager::newBlockingTaskWithNameReason(std::string name,
                                                                                       std::string reason) {
    auto task = std::make_shared<UMUserSwitchBlockingTask>(std::move(name), std::move(reason),
                                                           sharedFromThis<UMUserManager>());
    // The list holds weak references: the caller owns the task, and one that has been destroyed no
    // longer blocks the switch.
    std::lock_guard lock(_mutex);
    _tasks.push_back(task);
    return task;
}

void UMUserManager::_beginSwitchToUser(const std::shared_ptr<UMUser>& user) {
    std::shared_ptr<UMUserSwitchStakeholder> stakeholder;
    {
        std::lock_guard lock(_mutex);
        _pendingUser = user;
        stakeholder = _stakeholder.lock();
    }
    // Called without the mutex, because the stakeholder may ask for blocking tasks here and
    // newBlockingTaskWithNameReason locks it.
    if (stakeholder) {
        stakeholder->willSwitchToUser(user);
    }
    // Queued after willSwitchToUser returns, so tasks begun there are seen by the first check.
    // With A and B begun, that check stops, the one after A ends still finds B active, and the one
    // after B ends reports ready.
    _continueSwitchIfUnblocked();
}

void UMUserManager::_continueSwitchIfUnblocked() {
    const std::weak_ptr<UMUserManager> weakSelf = sharedFromThis<UMUserManager>();
    _queue->async([weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
        std::shared_ptr<UMUserSwitchStakeholder> stakeholder;
        std::shared_ptr<UMUser> user;
        {
            std::lock_guard lock(self->_mutex);
            std::erase_if(self->_tasks, [](const auto& task) { return task.expired(); });
            const bool blocked = std::ranges::any_of(self->_tasks, [](const auto& weak) {
                const auto task = weak.lock();
                return task && task->isActive();
            });
            // A task may end with no switch pending, which stops here. When two tasks end close
            // together, both queue a check; the first sets _switchReady and the second stops, so
            // the stakeholder is told once.
            if (blocked || !self->_pendingUser || self->_switchReady) return;
            self->_switchReady = true;
            user = self->_pendingUser;
            stakeholder = self->_stakeholder.lock();
        }
        if (stakeholder) {
            stakeholder->readyToSwitchToUser(user);
        }
    });
}

void UMUserManager::setMultiUser(bool multiUser) {
    std::lock_guard lock(_mutex);
    _multiUser = multiUser;
}

void UMUserManager::setCurrentUser(std::shared_ptr<UMUser> user) {
    std::lock_guard lock(_mutex);
    _currentUser = std::move(user);
}

// The error waits until a request passes the other checks; calling this again before then replaces
// it.
void UMUserManager::failNextSwitchWithError(std::string error) {
    std::lock_guard lock(_mutex);
    _nextSwitchError = std::move(error);
}

bool UMUserManager::isCurrentUserDisabled() const {
    std::lock_guard lock(_mutex);
    return _currentUserDisabled;
}

// Set on the queue after the request's completion has run, so it can still be null just after
// switchToLoginUserWithCompletion returns.
std::shared_ptr<UMUser> UMUserManager::pendingUser() const {
    std::lock_guard lock(_mutex);
    return _pendingUser;
}

// Turns true just before the stakeholder is told, and also when no stakeholder is registered.
bool UMUserManager::hasSwitchBeenReady() const {
    std::lock_guard lock(_mutex);
    return _switchReady;
}

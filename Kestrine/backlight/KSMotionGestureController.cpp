#include "backlight/KSMotionGestureController.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "motion/CMGestureManager.h"

#include <algorithm>

namespace {

using Observers = KSMotionGestureController::Observers;

std::vector<std::shared_ptr<KSMotionGestureObserver>> liveObservers(const Observers& observers) {
    std::vector<std::shared_ptr<KSMotionGestureObserver>> live;
    for (const auto& weak : observers) {
        if (auto observer = weak.lock()) {
            live.push_back(std::move(observer));
        }
    }
    return live;
}

bool holds(const Observers& observers, const KSMotionGestureObserver* observer) {
    return std::any_of(observers.begin(), observers.end(),
                       [observer](const auto& weak) { return weak.lock().get() == observer; });
}

std::string describe(const std::shared_ptr<KSMotionGestureObserver>& observer) {
    auto object = std::dynamic_pointer_cast<Object>(observer);
    return object ? object->description() : std::string("<observer>");
}

} // namespace

std::shared_ptr<KSMotionGestureController> KSMotionGestureController::create() {
    KS_ASSERT_MAIN_THREAD();
    return std::make_shared<KSMotionGestureController>();
}

std::shared_ptr<KSMotionGestureController> KSBacklightServices::motionGestureController() {
    return _made(_motionGestureController, &KSMotionGestureController::create);
}

KSMotionGestureController::~KSMotionGestureController() {
    if (_motionGestureManager) {
        _removeGestureManager();
    }
}

void KSMotionGestureController::addGestureObserver(const std::shared_ptr<KSMotionGestureObserver>& observer) {
    addGestureObserverWithPriority(observer, 0);
}

void KSMotionGestureController::addGestureObserverWithPriority(
    const std::shared_ptr<KSMotionGestureObserver>& observer, Priority priority) {
    KS_ASSERT_MAIN_THREAD();
    _addGestureObserverWithPriority(observer, priority);
    _updateGestureManager();
}

void KSMotionGestureController::removeGestureObserver(
    const std::shared_ptr<KSMotionGestureObserver>& observer) {
    KS_ASSERT_MAIN_THREAD();
    _removeGestureObserver(observer);
    _updateGestureManager();
}

void KSMotionGestureController::_addGestureObserverWithPriority(
    const std::shared_ptr<KSMotionGestureObserver>& observer, Priority priority) {
    if (!observer) {
        return;
    }
    _removeGestureObserver(observer);
    Observers& observers = _observersForPriority(priority);
    if (!holds(observers, observer.get())) {
        KSLogMotionGesture().debug("Adding motion gesture observer %@", describe(observer));
        observers.push_back(observer);
    }
}

void KSMotionGestureController::_removeGestureObserver(
    const std::shared_ptr<KSMotionGestureObserver>& observer) {
    if (!observer) {
        return;
    }
    for (auto& [priority, observers] : _observersByPriority) {
        if (holds(observers, observer.get())) {
            KSLogMotionGesture().debug("Removing motion gesture observer %@", describe(observer));
            std::erase_if(observers, [&observer](const auto& weak) { return weak.lock() == observer; });
        }
    }
}

Observers& KSMotionGestureController::_observersForPriority(Priority priority) {
    return _observersByPriority[priority];
}

bool KSMotionGestureController::_hasObservers() const {
    return std::any_of(_observersByPriority.begin(), _observersByPriority.end(),
                       [](const auto& entry) { return !liveObservers(entry.second).empty(); });
}

std::vector<std::shared_ptr<KSMotionGestureObserver>>
KSMotionGestureController::_highestPriorityObservers() const {
    for (auto entry = _observersByPriority.rbegin(); entry != _observersByPriority.rend(); ++entry) {
        auto live = liveObservers(entry->second);
        if (!live.empty()) {
            return live;
        }
    }
    return {};
}

void KSMotionGestureController::_notifyObserversOfGesture(std::int64_t type) {
    if (type != static_cast<std::int64_t>(CMGestureType::Raise)) {
        return;
    }
    for (const auto& observer : _highestPriorityObservers()) {
        KSLogMotionGesture().debug("Notifying observer: %@ of raise gesture", describe(observer));
        observer->didReceiveRaiseGesture();
    }
}

void KSMotionGestureController::_updateGestureManager() {
    const bool hasObservers = _hasObservers();
    if (hasObservers && !_motionGestureManager) {
        _addGestureManager();
    } else if (!hasObservers && _motionGestureManager) {
        _removeGestureManager();
    }
}

void KSMotionGestureController::_addGestureManager() {
    KSLogMotionGesture().debug("Adding motion gesture manager with priority %ld", kGestureManagerPriority);
    _motionGestureManager = std::make_shared<CMGestureManager>(kGestureManagerPriority);
    std::weak_ptr<KSMotionGestureController> weakSelf = sharedFromThis<KSMotionGestureController>();
    _motionGestureManager->setGestureHandler([weakSelf](CMGestureType gesture) {
        const auto type = static_cast<std::int64_t>(gesture);
        DispatchQueue::main()->async([weakSelf, type] {
            if (auto self = weakSelf.lock()) {
                KSLogMotionGesture().debug("Received gesture type %ld", type);
                self->_notifyObserversOfGesture(type);
            }
        });
    });
}

void KSMotionGestureController::_removeGestureManager() {
    KSLogMotionGesture().debug("Removing motion gesture manager");
    _motionGestureManager->setGestureHandler(nullptr);
    _motionGestureManager.reset();
}

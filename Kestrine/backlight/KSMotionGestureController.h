#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CMGestureManager;

class KSMotionGestureObserver {
public:
    virtual ~KSMotionGestureObserver() = default;
    virtual void didReceiveRaiseGesture() = 0;
};

// Delivers the raise gesture (the device lifted) to the observers of the
// highest priority that has any: a sticky or modal banner (priority 1) takes
// it instead of the notification lists (0). An observer is registered under
// one priority at a time, held weakly. The motion library's gesture manager
// exists only while there are observers. A registry singleton; main thread.
class KSMotionGestureController final : public Object {
public:
    using Priority = std::uint64_t;
    using Observers = std::vector<std::weak_ptr<KSMotionGestureObserver>>;

    // The motion library's priority for the shell's gestures.
    static constexpr std::int64_t kGestureManagerPriority = 3;

    static std::shared_ptr<KSMotionGestureController> create();

    KSMotionGestureController() = default;
    ~KSMotionGestureController() override;

    void addGestureObserver(const std::shared_ptr<KSMotionGestureObserver>& observer);
    void addGestureObserverWithPriority(const std::shared_ptr<KSMotionGestureObserver>& observer,
                                        Priority priority);
    void removeGestureObserver(const std::shared_ptr<KSMotionGestureObserver>& observer);

    bool hasGestureManager() const { return _motionGestureManager != nullptr; }

private:
    void _addGestureObserverWithPriority(const std::shared_ptr<KSMotionGestureObserver>& observer,
                                         Priority priority);
    void _removeGestureObserver(const std::shared_ptr<KSMotionGestureObserver>& observer);
    Observers& _observersForPriority(Priority priority);
    bool _hasObservers() const;
    // The live observers of the highest priority that has any; empty when none.
    std::vector<std::shared_ptr<KSMotionGestureObserver>> _highestPriorityObservers() const;
    void _notifyObserversOfGesture(std::int64_t type);
    void _updateGestureManager();
    void _addGestureManager();
    void _removeGestureManager();

    std::map<Priority, Observers> _observersByPriority;
    std::shared_ptr<CMGestureManager> _motionGestureManager;
};

#pragma once

#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "motion/CMPocketStateManager.h"

#include <cstdint>
#include <memory>

class DispatchQueue;
class KSPocketStateMonitor;

class KSPocketStateMonitorObserver {
public:
    virtual ~KSPocketStateMonitorObserver() = default;
    virtual void pocketStateMonitorPocketStateDidChangeFromTo(KSPocketStateMonitor& monitor,
                                                              std::int64_t oldState,
                                                              std::int64_t newState) = 0;
};

// The device's pocket state (in a pocket, face down on a table, ...) as the
// motion library reports it, with a call to every observer (held weakly) on
// each change. 0 until the first report; stays 0 on a device without pocket
// state. Changes are applied and observers called on the callout queue (the
// main queue for the shared monitor).
class KSPocketStateMonitor final : public Object, public CMPocketStateDelegate {
public:
    // Face down on a table.
    static constexpr std::int64_t kPocketStateFaceDown = 3;

    static std::shared_ptr<KSPocketStateMonitor> create();
    static std::shared_ptr<KSPocketStateMonitor>
    withCMPocketStateManagerCalloutQueue(std::shared_ptr<CMPocketStateManager> manager,
                                         std::shared_ptr<DispatchQueue> calloutQueue);

    // Not supported: raises. Use withCMPocketStateManagerCalloutQueue.
    KSPocketStateMonitor();
    KSPocketStateMonitor(std::shared_ptr<CMPocketStateManager> manager,
                         std::shared_ptr<DispatchQueue> calloutQueue);
    ~KSPocketStateMonitor() override;

    void addObserver(const std::shared_ptr<KSPocketStateMonitorObserver>& observer);
    void removeObserver(const std::shared_ptr<KSPocketStateMonitorObserver>& observer);
    std::int64_t pocketState() const { return _pocketState; }

    void pocketStateManagerDidUpdateState(CMPocketStateManager& manager, CMPocketState state) override;

private:
    void _applyState(std::int64_t state);

    std::shared_ptr<CMPocketStateManager> _pocketStateManager;
    std::int64_t _pocketState = 0;
    ObserverList<KSPocketStateMonitorObserver> _observers;
    std::shared_ptr<DispatchQueue> _calloutQueue;
};

#pragma once

#include "sillwork/SWWatchdogDelegate.h"
#include "workspace/KSTransaction.h"

#include "foundation/Date.h"

#include <memory>

class KSApplication;
class SWWatchdog;
enum class KSApplicationActivationState : int;

// Completes when an application reaches the activated state and fails with
// "Activation failed - app exited" when it is or becomes not running. A
// manual listener does not observe the application itself: its owner
// forwards every activation change with noteActivationStateChanged. A wait
// that is still pending after its time-out fails with "Timeout hit", so an
// application stuck activating cannot hold its owner for ever.
class KSWaitForAppActivationTransaction : public KSTransaction, public SWWatchdogDelegate {
public:
    static constexpr const char* kMilestone = "KSWaitForAppActivationMilestone";
    // How long a wait lasts unless told otherwise.
    static constexpr TimeInterval kDefaultTimeout = 10.0;

    // A time-out of 0 or below waits for ever.
    explicit KSWaitForAppActivationTransaction(std::shared_ptr<KSApplication> application, bool manualListener = false,
                                               TimeInterval timeout = kDefaultTimeout);
    ~KSWaitForAppActivationTransaction() override;

    const std::shared_ptr<KSApplication>& application() const { return _application; }
    bool manualListener() const { return _manualListener; }
    TimeInterval timeout() const { return _timeout; }
    // Only for a manual listener that has not completed.
    void noteActivationStateChanged(KSApplicationActivationState state);

    void watchdogFired(const std::shared_ptr<SWWatchdog>& watchdog) override;

protected:
    void _begin() override;
    void _willComplete() override;

private:
    bool _handleActivationState(KSApplicationActivationState state);
    void _stopWatching();

    std::shared_ptr<KSApplication> _application;
    bool _manualListener;
    TimeInterval _timeout;
    bool _observing = false;
    std::shared_ptr<SWWatchdog> _watchdog;
};

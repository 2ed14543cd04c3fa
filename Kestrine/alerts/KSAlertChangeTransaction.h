#pragma once

#include "alerts/KSAlertManagerObserver.h"
#include "workspace/KSTransaction.h"

#include <functional>
#include <memory>

class KSAlert;
class KSAlertManager;

// Told when an alert change transaction's alert has come up or gone; the
// transaction stays open until the delegate calls the completion. Both are
// optional: a delegate answers false from the matching wants-method for one it
// does not take part in. Main thread only.
class KSAlertChangeTransactionDelegate {
public:
    using Completion = std::function<void()>;

    virtual ~KSAlertChangeTransactionDelegate() = default;

    virtual bool wantsAlertDidActivateWithCompletion() const { return false; }
    virtual void alertDidActivateWithCompletion(const std::shared_ptr<KSAlert>& /*alert*/,
                                                Completion completion) {
        completion();
    }
    virtual bool wantsAlertDidDeactivateWithCompletion() const { return false; }
    virtual void alertDidDeactivateWithCompletion(const std::shared_ptr<KSAlert>& /*alert*/,
                                                  Completion completion) {
        completion();
    }
};

// The one place where a workspace transaction changes an alert manager's
// stack: it activates an alert, switches from one alert to another, or
// deactivates one alert or all of them, inside one synchronised scene
// change, and completes once the manager has reported the change of the
// expected alerts (and the delegate has called back). It also tells the
// foreground application scenes whether they are under the lock screen.
//
// A change the manager refuses without a report (the top alert activated
// again, an alert it does not hold deactivated) completes at once, since
// nothing will be reported. Interruptible at any time; that undoes nothing.
// Main thread only.
class KSAlertChangeTransaction : public KSTransaction, public KSAlertManagerObserver {
public:
    static constexpr const char* kAlertWillActivateMilestone = "alertWillActivate";
    static constexpr const char* kAlertDidActivateMilestone = "alertDidActivate";
    static constexpr const char* kAlertWillDeactivateMilestone = "alertWillDeactivate";
    static constexpr const char* kAlertDidDeactivateMilestone = "alertDidDeactivate";
    static constexpr const char* kWaitingForDelegateMilestone = "waitingForDelegate";

    // Activates `toAlert`; with `fromAlert`, that one is expected to go as part
    // of it. A missing manager or to-alert is a programming error.
    static std::shared_ptr<KSAlertChangeTransaction>
    withAlertManagerToAlert(std::shared_ptr<KSAlertManager> manager, std::shared_ptr<KSAlert> toAlert,
                            std::shared_ptr<KSAlert> fromAlert = nullptr);
    // Deactivates `fromAlert`, or every alert. A missing manager or from-alert
    // is a programming error.
    static std::shared_ptr<KSAlertChangeTransaction>
    withAlertManagerFromAlertDeactivateAll(std::shared_ptr<KSAlertManager> manager,
                                           std::shared_ptr<KSAlert> fromAlert, bool deactivateAll);

    // Use the factories.
    KSAlertChangeTransaction(std::shared_ptr<KSAlertManager> manager, std::shared_ptr<KSAlert> toAlert,
                             std::shared_ptr<KSAlert> fromAlert, bool deactivateAll);
    ~KSAlertChangeTransaction() override;

    const std::shared_ptr<KSAlert>& toAlert() const { return _toAlert; }
    const std::shared_ptr<KSAlert>& fromAlert() const { return _fromAlert; }
    const std::shared_ptr<KSAlertManager>& alertManager() const { return _alertManager; }
    std::shared_ptr<KSAlertChangeTransactionDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSAlertChangeTransactionDelegate>& delegate) {
        _delegate = delegate;
    }

    // KSAlertManagerObserver
    void alertManagerWillActivateAlertOverAlerts(const Manager& manager, const Alert& alert,
                                                 const Alerts& overAlerts) override;
    void alertManagerDidActivateAlertOverAlerts(const Manager& manager, const Alert& alert,
                                                const Alerts& overAlerts) override;
    void alertManagerWillDeactivateAlertTop(const Manager& manager, const Alert& alert, bool top) override;
    void alertManagerDidDeactivateAlertTop(const Manager& manager, const Alert& alert, bool top) override;

protected:
    void _begin() override;
    void _didComplete() override;
    bool _canBeInterrupted() const override { return true; }

private:
    using Wants = std::function<bool(KSAlertChangeTransactionDelegate& delegate)>;
    using DelegateCall = void (KSAlertChangeTransactionDelegate::*)(
        const std::shared_ptr<KSAlert>& alert, KSAlertChangeTransactionDelegate::Completion completion);

    void _evaluate(const char* milestone, const Alert& reported, const std::shared_ptr<KSAlert>& expected);
    // The did-milestone of the expected alert is satisfied; a delegate that
    // wants to hear of it holds the transaction until it calls back.
    void _satisfyDidMilestone(const char* milestone, const Alert& reported,
                              const std::shared_ptr<KSAlert>& expected, const Wants& wants,
                              DelegateCall call);
    void _updateForegroundScenesUnderLock(bool underLock);

    const std::shared_ptr<KSAlertManager> _alertManager;
    const std::shared_ptr<KSAlert> _toAlert;
    const std::shared_ptr<KSAlert> _fromAlert;
    std::weak_ptr<KSAlertChangeTransactionDelegate> _delegate;
    const bool _deactivateAll;
    bool _suppressingActivationOcclusion = false;
};

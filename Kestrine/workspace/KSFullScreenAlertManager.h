#pragma once

#include "graphics/InterfaceOrientation.h"
#include "sillwork/SWDescriptionProviding.h"

#include <memory>
#include <optional>
#include <vector>

class KSFullScreenAlert;

// The stack of full-screen alerts of one screen as the workspace sees it:
// what the transactions, the transition requests and the workspace's own
// alert functions ask of it. The alerts' `KSAlertManager` is the one kind of
// it; the workspace holds alert managers only by this base, and hands a
// feature that sees the alerts' class the manager as one (the template
// accessors named alertManager). Main thread only.
class KSFullScreenAlertManager : public SWDescriptionProviding {
public:
    ~KSFullScreenAlertManager() override = default;

    // The top alert, or nullptr.
    virtual std::shared_ptr<KSFullScreenAlert> activeFullScreenAlert() const = 0;
    // Every alert of the stack, top first.
    virtual std::vector<std::shared_ptr<KSFullScreenAlert>> allFullScreenAlerts() const = 0;
    virtual bool containsAlert(const std::shared_ptr<KSFullScreenAlert>& alert) const = 0;
    // The alert window holds child alerts besides its active one.
    virtual bool hasStackedAlerts() const = 0;
    // Takes the alert out of the stack; false (logged) for one that is not in it.
    virtual bool deactivate(const std::shared_ptr<KSFullScreenAlert>& alert) = 0;
    // An application animates in beneath the alerts.
    virtual void applicationWillAnimateActivation() = 0;
    // The orientation of the alert window; none while there is no window.
    virtual std::optional<TKInterfaceOrientation> alertWindowInterfaceOrientation() const = 0;
    // From the start of a lock alert's activation to its end; only the main
    // screen's manager brings the lock alert up.
    virtual bool isActivatingLockAlert() const = 0;
};

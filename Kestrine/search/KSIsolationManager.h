#pragma once

#include "foundation/Object.h"
#include "sillwork/SWDescriptionProviding.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

class KSIsolationTankController;
class TKViewController;

// The process-wide registry of isolated view controllers: each isolation
// identifier has one tank, which owns the controller, and the set of
// requesters (hosts) that borrow it. A registration lasts while at least one
// requester is registered for it. It also keeps, per host context, the
// reasons for which that context's hardware events go to a tank. Main thread only.
class KSIsolationManager final : public Object, public SWDescriptionProviding {
public:
    using Action = std::function<void()>;

    static std::shared_ptr<KSIsolationManager> create();

    KSIsolationManager() = default;
    // Each tank's window holds the tank as its root: a manager going away
    // takes that link down, or its remaining tanks would keep each other alive.
    ~KSIsolationManager() override;

    bool hasRegisteredViewControllerForIdentifier(const std::string& isolationIdentifier) const;
    // Wraps the controller in a new tank. The identifier must be new and the
    // controller isolated under no other identifier.
    void registerViewControllerForIsolationIdentifier(const std::shared_ptr<TKViewController>& viewController,
                                                      const std::string& isolationIdentifier);
    // Invalidates and forgets the identifier's tank, if any.
    void unregisterViewControllerForIsolationIdentifier(const std::string& isolationIdentifier);

    // Adds the requester (again changes nothing) and answers the identifier's tank.
    std::shared_ptr<KSIsolationTankController> registerRequesterForIsolationIdentifier(
        const std::string& requester, const std::string& isolationIdentifier);
    // The last requester to leave ends the identifier's registration.
    void unregisterRequesterForIsolationIdentifier(const std::string& requester,
                                                   const std::string& isolationIdentifier);

    // The tank of the identifier; nullptr when none is registered.
    std::shared_ptr<KSIsolationTankController> tankForIsolationIdentifier(const std::string& isolationIdentifier) const;

    // Records the reason for the source, then runs `addition` (on every call).
    void addHIDEventDeferralWithSourceIdentifierForReasonAddition(const std::string& sourceIdentifier,
                                                                   const std::string& reason,
                                                                   const Action& addition);
    // Forgets the reason; runs `removal` only when it was the source's last one.
    void removeHIDEventDeferralWithSourceIdentifierForReasonRemoval(const std::string& sourceIdentifier,
                                                                     const std::string& reason,
                                                                     const Action& removal);

    // The tanks by identifier and the requesters of each ("a; b"), each
    // section left out while empty.
    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    std::map<std::string, std::shared_ptr<KSIsolationTankController>> _identifiersToViewControllers;
    std::map<std::string, std::set<std::string>> _identifiersToRequesters;
    std::map<std::string, std::set<std::string>> _deferralContextIdsToReasons;
};

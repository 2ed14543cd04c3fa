#pragma once

#include "sillwork/SWSimpleAssertion.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Object.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Keeps count of the small modal alerts shown by the shell and by the
// foreground applications. The application object makes the one instance at
// start-up. Main thread only.
class KSModalAlertPresentationCoordinator final : public Object {
public:
    KSModalAlertPresentationCoordinator() = default;

    // YES while a modal (mini) alert is shown; its presenter says so.
    bool isShowingModalAlert() const { return _showingModalAlert; }
    void setShowingModalAlert(bool showing) { _showingModalAlert = showing; }

    // Applications' modal alerts stay hidden until the assertion is invalidated.
    std::shared_ptr<SWSimpleAssertion> hideApplicationModalAlertsForReason(const std::string& reason) {
        const std::weak_ptr<KSModalAlertPresentationCoordinator> weakSelf =
            sharedFromThis<KSModalAlertPresentationCoordinator>();
        auto assertion = std::make_shared<SWSimpleAssertion>(
            "HideApplicationModalAlerts", reason, DispatchQueue::main(), [weakSelf](SWSimpleAssertion& ended) {
                const auto self = weakSelf.lock();
                if (!self) {
                    return;
                }
                std::erase_if(self->_hidingAssertions, [&ended](const std::weak_ptr<SWSimpleAssertion>& held) {
                    const auto live = held.lock();
                    return !live || live.get() == &ended;
                });
            });
        _hidingAssertions.push_back(assertion);
        return assertion;
    }
    bool isHidingApplicationModalAlerts() const {
        return std::any_of(_hidingAssertions.begin(), _hidingAssertions.end(),
                           [](const std::weak_ptr<SWSimpleAssertion>& held) {
                               const auto live = held.lock();
                               return live && live->isValid();
                           });
    }

private:
    bool _showingModalAlert = false;
    std::vector<std::weak_ptr<SWSimpleAssertion>> _hidingAssertions;
};

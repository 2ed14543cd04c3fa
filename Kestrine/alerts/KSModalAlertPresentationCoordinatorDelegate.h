#pragma once

#include <memory>

class KSModalAlertPresentationCoordinator;

// Told when a system modal alert starts or stops showing. Main thread.
class KSModalAlertPresentationCoordinatorDelegate {
public:
    virtual ~KSModalAlertPresentationCoordinatorDelegate() = default;

    virtual void modalAlertPresentationCoordinatorDidChangeShowingSystemModalAlert(
        const std::shared_ptr<KSModalAlertPresentationCoordinator>& coordinator, bool showing) = 0;
};

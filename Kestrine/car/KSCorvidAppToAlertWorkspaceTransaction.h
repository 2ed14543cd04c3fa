#pragma once

#include "animations/KSUIAnimationControllerObserver.h"
#include "car/KSCorvidWorkspaceTransaction.h"

#include <memory>
#include <string>

class KSUIAnimationController;
class KSWorkspaceAlert;
class KSWorkspaceApplication;

// A car alert comes up over whatever the car shows; it becomes the car's
// top display. When the alert animates the others' suspension and an
// application is on the car, that application shrinks away under it first.
// Run by the main workspace as its current transaction. Main thread only.
class KSCorvidAppToAlertWorkspaceTransaction final : public KSCorvidWorkspaceTransaction,
                                                     public KSUIAnimationControllerObserver {
public:
    // The request's alert to activate must exist and not be the car's active alert.
    explicit KSCorvidAppToAlertWorkspaceTransaction(
        std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request);

    const std::shared_ptr<KSWorkspaceAlert>& alert() const { return _activatingAlert; }
    // The car showed its launcher (or an application that cannot show on it).
    bool isFromCorvidLauncher() const { return _fromCorvidLauncher; }
    std::string debugDescription() const;
    // The application shrinking away, or nullptr.
    const std::shared_ptr<KSUIAnimationController>& animation() const { return _animation; }

    // KSUIAnimationControllerObserver.
    void animationControllerWillBeginAnimation(const std::shared_ptr<KSUIAnimationController>& controller,
                                               bool willAnimate) override;
    void animationControllerDidFinishAnimation(
        const std::shared_ptr<KSUIAnimationController>& controller) override;

protected:
    void _begin() override;
    void _didComplete() override;

private:
    std::shared_ptr<KSUIAnimationController> _animation;
    bool _animatedAppDeactivation = false;
    std::shared_ptr<KSWorkspaceAlert> _activatingAlert;
    std::shared_ptr<KSWorkspaceApplication> _topApplication;
    bool _fromCorvidLauncher = false;
};

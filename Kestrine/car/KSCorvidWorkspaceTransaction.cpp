/*
 * Takes the screen controller and its alert manager from the request once, at construction, and
 * keeps them for the whole transaction. _willBegin runs the base's step first and then opens the
 * layout transition; _didComplete tidies the screen, closes the transition and runs the base's
 * step last.
 */
#include "car/KSCorvidWorkspaceTransaction.h"

#include "car/KSCorvidIconController.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidWorkspaceTransitionRequest.h"

#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKSDisplay.h"

// A null request leaves both members null. The alert manager is read from the controller member,
// so the controller must stay declared first.
KSCorvidWorkspaceTransaction::KSCorvidWorkspaceTransaction(
    std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request)
    : KSWorkspaceTransaction(request),
      _corvidScreenController(request ? request->screenController() : nullptr),
      _corvidScreenAlertManager(_corvidScreenController ? _corvidScreenController->alertManager() : nullptr) {
}

void KSCorvidWorkspaceTransaction::_willBegin() {
    KSWorkspaceTransaction::_willBegin();
    // Made here, where the class's own name is known.
    const auto type = display() ? display()->type() : WKSDisplayType::Car;
    _rootLayoutTransition =
        std::make_shared<WKDisplayLayoutTransition>(type, "KSCorvidTransaction:" + className());
    _rootLayoutTransition->beginTransition();
}

void KSCorvidWorkspaceTransaction::_didComplete() {
    if (_corvidScreenController) {
        // Runs while the layout transition is still open, so layout changes made by the cleanup
        // belong to it.
        _corvidScreenController->cleanupForTopDisplayIfNecessaryWithAnimationFactory(nullptr);
        // Whatever layout override an animation left on the launcher ends here.
        if (const auto& launcher = _corvidScreenController->iconController()) {
            launcher->setIconLayoutOverrideStrategy(nullptr);
        }
    }
    if (_rootLayoutTransition) {
        _rootLayoutTransition->endTransition();
    }
    KSWorkspaceTransaction::_didComplete();
}

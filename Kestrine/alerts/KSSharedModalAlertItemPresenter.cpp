/*
 * Puts alert items' controllers on one modal stack rooted in a clear window that starts hidden.
 * Presenting and dismissing only ask the stack to add or remove a controller; the stack's delegate
 * callbacks then show or hide the window, attach or detach the alert controller's delegate and
 * update the item's occluded flag. Button taps come back through the action performer set at
 * presentation. Installation wraps a single instance in both the lock-screen and the unlocked
 * presenter, so alerts from either share the stack and the window.
 */
#include "alerts/KSSharedModalAlertItemPresenter.h"

#include "alerts/KSAlertItem.h"
#include "alerts/KSAlertItemWindow.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSLockedModalAlertItemPresenter.h"
#include "alerts/KSModalViewControllerStack.h"
#include "alerts/KSUnlockedAlertItemPresenter.h"
#include "backlight/KSBacklightController.h"
#include "base/KSShellServices.h"

#include "kestrinefoundation/KSFLockOutStatusProvider.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "toolkit/TKWindow.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

// Null for a null pointer and for a view controller of another kind, since the stack deals in
// plain view controllers. Callers have to test the result.
std::shared_ptr<KSAlertController> asAlertController(const std::shared_ptr<TKViewController>& viewController) {
    return std::dynamic_pointer_cast<KSAlertController>(viewController);
}

} // namespace

std::shared_ptr<KSSharedModalAlertItemPresenter>
KSSharedModalAlertItemPresenter::withLockOutProvider(std::shared_ptr<const KSFLockOutStatusProvider> lockOutProvider) {
    auto presenter = std::make_shared<KSSharedModalAlertItemPresenter>(std::move(lockOutProvider));
    // Done here because the constructor has no shared pointer to the presenter to hand out yet.
    // Without the delegate the callbacks below would not run and the window would stay hidden.
    presenter->_modalViewControllerStack->setDelegate(presenter);
    return presenter;
}

KSSharedModalAlertItemPresenter::KSSharedModalAlertItemPresenter(
    std::shared_ptr<const KSFLockOutStatusProvider> lockOutProvider)
    : _lockOutProvider(std::move(lockOutProvider)) {
    _window = KSAlertItemWindow::withScreenDebugNameRootViewController(nullptr, kWindowDebugName,
                                                                       std::make_shared<TKViewController>());
    _window->setBackgroundColor(TKColor::clearColor());
    _window->setWindowLevel(TKWindowLevelAlert);
    _window->setHidden(true);
    // The stack is built on the window's root view controller, so the window has to be made first.
    _modalViewControllerStack = std::make_shared<KSModalViewControllerStack>(
        std::dynamic_pointer_cast<TKViewController>(_window->rootViewController()));
}

void KSSharedModalAlertItemPresenter::presentAlertItemIsLockedAnimated(const std::shared_ptr<KSAlertItem>& alertItem,
                                                                       bool locked, bool animated) {
    KS_PARAMETER_ASSERT(alertItem);
    // Read afresh for each presentation. With no provider the device counts as not locked out.
    const bool lockedOut = _lockOutProvider && _lockOutProvider->isLockedOut();
    // Being locked and being locked out are separate inputs: lock-out alone decides whether
    // actions require a passcode.
    const std::shared_ptr<KSAlertController> alertController =
        alertItem->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(locked, lockedOut);
    KS_ASSERT(alertController, fmt::format("Attempt to present an alert item without an alertController - alertItem: {}",
                                           alertItem->publicDescription()));
    // Set before the controller goes on the stack, so that a button cannot be tapped while the
    // performer is still missing.
    alertController->_setActionPerformer(sharedFromThis<KSSharedModalAlertItemPresenter>());
    _modalViewControllerStack->addViewControllerAnimatedCompletion(alertController, animated, nullptr);
}

void KSSharedModalAlertItemPresenter::dismissAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem,
                                                               bool animated) {
    KS_PARAMETER_ASSERT(alertItem);
    // Uses the controller the item already has, where presenting prepares a new one. An item that
    // was never presented therefore fails the assertion instead of being ignored.
    const std::shared_ptr<KSAlertController> alertController = alertItem->_alertController();
    KS_ASSERT(alertController,
              fmt::format("Attempting to dismiss an alert item without an alertController - alertItem: {}",
                          alertItem->publicDescription()));
    _modalViewControllerStack->removeViewControllerAnimatedCompletion(alertController, animated, nullptr);
}

std::shared_ptr<KSAlertItem> KSSharedModalAlertItemPresenter::currentlyPresentedAlertItem() const {
    // Null when the stack is empty and also when its top is not an alert controller.
    const std::shared_ptr<KSAlertController> top = asAlertController(_modalViewControllerStack->topViewController());
    return top ? top->alertItem() : nullptr;
}

void KSSharedModalAlertItemPresenter::modalViewControllerStackWillPresentViewController(
    KSModalViewControllerStack&, const std::shared_ptr<TKViewController>&) {
    // The window comes up before the presentation starts; a controller presented in a hidden
    // window would not be seen appearing.
    _window->makeKeyAndVisible();
}

void KSSharedModalAlertItemPresenter::modalViewControllerStackDidPresentViewController(
    KSModalViewControllerStack&, const std::shared_ptr<TKViewController>& viewController) {
    const std::shared_ptr<KSAlertController> alertController = asAlertController(viewController);
    if (!alertController) {
        return;
    }
    // Attached only once the presentation is over and detached before a dismissal begins, so the
    // disappearance that an ordinary dismissal causes is not reported to
    // alertControllerDidDisappear.
    alertController->setAlertControllerDelegate(sharedFromThis<KSSharedModalAlertItemPresenter>());
    if (const std::shared_ptr<KSAlertItem> item = alertController->alertItem()) {
        item->_setOccluded(false);
        // An item that prevents locking over it restarts the idle timer, which gives the user the
        // full idle time from the moment the alert is up.
        if (item->_preventLockOver()) {
            KSShellServices::current().backlight().backlightController()->resetIdleTimer();
        }
    }
}

void KSSharedModalAlertItemPresenter::modalViewControllerStackWillDismissViewController(
    KSModalViewControllerStack&, const std::shared_ptr<TKViewController>& viewController) {
    if (const std::shared_ptr<KSAlertController> alertController = asAlertController(viewController)) {
        alertController->setAlertControllerDelegate(nullptr);
    }
}

void KSSharedModalAlertItemPresenter::modalViewControllerStackDidDismissViewController(
    KSModalViewControllerStack& stack, const std::shared_ptr<TKViewController>& viewController) {
    if (const std::shared_ptr<KSAlertController> alertController = asAlertController(viewController)) {
        if (const std::shared_ptr<KSAlertItem> item = alertController->alertItem()) {
            // Undoes the flag cleared after presentation, and waits until the dismissal is over.
            item->_setOccluded(true);
        }
    }
    // With A under B on the stack, dismissing B leaves A on top and the window stays; dismissing A
    // then leaves no top and the window hides.
    if (!stack.topViewController()) {
        _window->setHidden(true);
    }
}

void KSSharedModalAlertItemPresenter::_performActionForAlertControllerInvokeActionBlockDismissControllerBlock(
    TKAlertController&, const std::function<void()>& invokeActionBlock, const std::function<void()>&) {
    // The dismiss block is left uncalled: a controller that dismissed itself would vanish while
    // the stack still listed it, which alertControllerDidDisappear treats as an error.
    invokeActionBlock();
}

void KSSharedModalAlertItemPresenter::alertControllerDidDisappear(
    const std::shared_ptr<KSAlertController>& alertController) {
    // Looks for the same controller object, not an equal one. A controller already off the stack
    // has gone in the expected way and needs nothing more.
    const auto stacked = _modalViewControllerStack->viewControllers();
    if (std::find(stacked.begin(), stacked.end(), alertController) == stacked.end()) {
        return;
    }
    const std::shared_ptr<KSAlertItem> item = alertController->alertItem();
    RaiseInternalInconsistencyIn(
        fmt::format("An alert controller disappeared while still on the modal stack: {} (alertItem: {})",
                    alertController->description(), item ? item->publicDescription() : "(null)"),
        "alertControllerDidDisappear:");
}

void KSInstallModalAlertItemPresenters(KSAlertItemsController& controller,
                                       std::shared_ptr<const KSFLockOutStatusProvider> lockOutProvider) {
    const auto shared = KSSharedModalAlertItemPresenter::withLockOutProvider(std::move(lockOutProvider));
    controller.setLockScreenModalAlertItemPresenter(std::make_shared<KSLockedModalAlertItemPresenter>(shared));
    controller.setUnlockedAlertItemPresenter(std::make_shared<KSUnlockedAlertItemPresenter>(shared));
}

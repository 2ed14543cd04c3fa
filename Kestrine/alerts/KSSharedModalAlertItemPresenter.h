#pragma once

#include "alerts/KSAlertController.h"
#include "alerts/KSModalViewControllerStackDelegate.h"
#include "foundation/Object.h"
#include "toolkit/TKAlertController.h"

#include <functional>
#include <memory>

class KSAlertItem;
class KSAlertItemWindow;
class KSAlertItemsController;
class KSFLockOutStatusProvider;
class KSModalViewControllerStack;

// Shows alert items' alert controllers, one at a time, on a modal stack in a
// window of its own above the other windows; the window is shown from the
// first presentation until the last alert controller has gone. A tapped
// button only runs its action: the item takes itself down through the
// alert-item controller. The unlocked and locked modal presenters wrap it.
// Main thread only.
class KSSharedModalAlertItemPresenter final : public Object,
                                              public KSAlertControllerDelegate,
                                              public KSModalViewControllerStackDelegate,
                                              public TKAlertControllerActionPerforming {
public:
    static constexpr const char* kWindowDebugName = "KSAlertItemWindow";

    static std::shared_ptr<KSSharedModalAlertItemPresenter>
    withLockOutProvider(std::shared_ptr<const KSFLockOutStatusProvider> lockOutProvider);
    // Use withLockOutProvider.
    explicit KSSharedModalAlertItemPresenter(std::shared_ptr<const KSFLockOutStatusProvider> lockOutProvider);

    // `alertItem` is required and must make an alert controller.
    void presentAlertItemIsLockedAnimated(const std::shared_ptr<KSAlertItem>& alertItem, bool locked, bool animated);
    // `alertItem` is required and must have an alert controller.
    void dismissAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem, bool animated);
    // The item of the top alert controller of the stack.
    std::shared_ptr<KSAlertItem> currentlyPresentedAlertItem() const;

    const std::shared_ptr<KSModalViewControllerStack>& modalViewControllerStack() const { return _modalViewControllerStack; }
    const std::shared_ptr<KSAlertItemWindow>& window() const { return _window; }

    // --- Stack delegate
    void modalViewControllerStackWillPresentViewController(KSModalViewControllerStack&,
                                                           const std::shared_ptr<TKViewController>&) override;
    void modalViewControllerStackDidPresentViewController(KSModalViewControllerStack&,
                                                          const std::shared_ptr<TKViewController>&) override;
    void modalViewControllerStackWillDismissViewController(KSModalViewControllerStack&,
                                                           const std::shared_ptr<TKViewController>&) override;
    void modalViewControllerStackDidDismissViewController(KSModalViewControllerStack&,
                                                          const std::shared_ptr<TKViewController>&) override;

    // --- Alert controllers
    void _performActionForAlertControllerInvokeActionBlockDismissControllerBlock(
        TKAlertController& alertController, const std::function<void()>& invokeActionBlock,
        const std::function<void()>& dismissControllerBlock) override;
    // One that disappears while still stacked is a programming error.
    void alertControllerDidDisappear(const std::shared_ptr<KSAlertController>& alertController) override;

private:
    std::shared_ptr<const KSFLockOutStatusProvider> _lockOutProvider;
    std::shared_ptr<KSModalViewControllerStack> _modalViewControllerStack;
    std::shared_ptr<KSAlertItemWindow> _window;
};

// Makes the shared modal presenter with `lockOutProvider` and the unlocked and
// lock-screen modal presenters over it, and installs them in `controller`:
// the lock-screen one first.
void KSInstallModalAlertItemPresenters(KSAlertItemsController& controller,
                                       std::shared_ptr<const KSFLockOutStatusProvider> lockOutProvider);

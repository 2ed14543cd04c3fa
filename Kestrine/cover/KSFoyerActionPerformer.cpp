/*
 * Turns each action into calls on the cover's root controller, which is held by reference and must
 * outlive this object. Unlocks and dismissals have handlers of their own, and the other types go
 * straight to the controller or its idle timer. An unlock ends in a completion given to the
 * delegate, which may run after this object has returned.
 */
#include "cover/KSFoyerActionPerformer.h"

#include "cover/KSFoyerIdleTimer.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerPageViewController.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerView.h"
#include "cover/KSFoyerViewController.h"
#include "workspace/KSFoyerAction.h"
#include "workspace/KSLockScreenActionContext.h"
#include "workspace/KSLockScreenUnlockRequest.h"

KSFoyerActionPerformer::KSFoyerActionPerformer(KSFoyerViewController& foyer) : _foyer(foyer) {}

void KSFoyerActionPerformer::performActionFromSender(const std::shared_ptr<const KSFoyerAction>& action,
                                                     const std::shared_ptr<KSFoyerParticipating>& sender) {
    switch (action->type()) {
    // None does not mean that there is nothing to do: such an action carries its work in its
    // context.
    case KSFoyerActionType::None:
        _handleUnlockAction(action);
        break;
    case KSFoyerActionType::Dismiss:
        _handleDismissActionFromSender(sender);
        break;
    case KSFoyerActionType::EmergencyDialer:
        _foyer.launchEmergencyDialer();
        break;
    case KSFoyerActionType::ResetIdleTimer:
        _foyer.idleTimer().resetIfTopMost();
        break;
    case KSFoyerActionType::SignificantUserInteraction:
        _foyer.idleTimer().resetIfTopMost();
        _foyer.handleEventType(KSFoyerEventType::SignificantUserInteraction);
        break;
    }
}

void KSFoyerActionPerformer::_handleUnlockAction(const std::shared_ptr<const KSFoyerAction>& action) {
    const auto context = action->context();
    if (!context) {
        return;
    }
    // Without an intent no unlock is requested and the delegate is not asked. The block may be
    // empty, so it is tested before it is called.
    if (context->intent() == 0) {
        if (context->action()) {
            context->action()();
        }
        return;
    }
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setSource(context->source());
    request->setIntent(context->intent());
    request->setName(context->identifier());
    // Stored before the delegate is asked, because the completion compares against it and could
    // run before that call returns.
    _foyer.setCustomLockScreenActionContext(context);
    const auto delegate = _foyer.delegate();
    if (!delegate) {
        return;
    }
    // Weak, so that a pending unlock does not keep the cover alive.
    const std::weak_ptr<KSFoyerViewController> weakFoyer = _foyer.sharedFromThis<KSFoyerViewController>();
    delegate->foyerViewControllerUnlockWithRequestCompletion(
        _foyer, request, [weakFoyer, context](bool unlocked) {
            const auto foyer = weakFoyer.lock();
            // Only a failed unlock clears the context, and only its own. If A is waiting and B has
            // replaced it, A's failure leaves B in place.
            if (foyer && !unlocked && foyer->_customLockScreenActionContext() == context) {
                foyer->setCustomLockScreenActionContext(nullptr);
            }
        });
}

void KSFoyerActionPerformer::_handleDismissActionFromSender(
    const std::shared_ptr<KSFoyerParticipating>& sender) {
    // A null sender, or one that is not a view controller, gives null here and is ignored.
    const auto content = std::dynamic_pointer_cast<KSFoyerViewControllerBase>(sender);
    if (!content) {
        return;
    }
    // The layers and pages are compared first because they are view controllers too and would
    // otherwise fall into the last branch, meant for content inside them.
    auto& layers = _foyer.layers();
    // A layer sends Dismiss once it has taken its own content away.
    if (layers.bottomPresentationController() && content == layers.bottomPresentationController()) {
        layers.setBottomPresentationControllerVisibility(false);
    } else if (content == layers.modalPresentationController()) {
        layers.setModalPresentationControllerVisibility(false);
    } else if (std::dynamic_pointer_cast<KSFoyerPageViewController>(content)) {
        if (const auto view = _foyer.foyerView()) {
            view->scrollToPageAtIndexAnimatedWithCompletion(_foyer.pages().indexOfMainPage(), true, nullptr);
        }
    } else {
        // Which container shows the content is not looked up, so the main page, the modal layer
        // and the bottom layer, if there is one, are asked in turn.
        _foyer.pages().mainPageViewController()->dismissContentViewControllerAnimated(content, true);
        layers.modalPresentationController()->dismissContentViewControllerAnimated(content, true);
        if (layers.bottomPresentationController()) {
            layers.bottomPresentationController()->dismissContentViewControllerAnimated(content, true);
        }
    }
}

// The banner container view controller: what the user does with a shown
// banner, turned into actions towards the banner controller.

#include "banners/KSBannerContainerViewController.h"
#include "base/KSShellServices.h"

#include "banners/KSBannerContextView.h"
#include "banners/KSBulletinUtilities.h"

#include "base/KSLog.h"

#include "kestrineui/KSUIBannerContext.h"
#include "kestrineui/KSUIBannerItem.h"
#include "quipjot/QJTDActionIdentifiers.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKView.h"
#include "usernotifications/NCNotificationTextInputViewController.h"

namespace {

// The background dims fully over 0.25 s as the text field opens.
constexpr double kTextInputBackgroundDuration = 0.25;
// A banner's actions run with the banner's launch origin.
constexpr std::int64_t kBannerActionOrigin = 3;
// Raise-gesture listeners: a banner that asks for a modal presentation hears it first.
constexpr KSMotionGestureController::Priority kRaisePriorityModal = 1;
constexpr KSMotionGestureController::Priority kRaisePriorityDefault = 0;

// The result is null when the context, its item or its pull-down notification is missing, or when
// that notification is not a TDBulletin. A non-null result therefore also proves that the context
// and its item exist, and callers rely on that.
TDBulletinRef bulletinOfContext(const std::shared_ptr<KSUIBannerContext>& context) {
    const auto item = context ? context->item() : nullptr;
    return item ? std::dynamic_pointer_cast<const TDBulletin>(item->pullDownNotification()) : nullptr;
}

} // namespace

// The delegate is locked once and held to the end, so will-select and did-select reach the same
// object even if the block replaces the delegate or drops its last other owner. A null action, or
// one without a block, skips only the block: both delegate calls and `beforeBlock` still happen.
// `response` is what the block receives, while `actionContext` goes to the delegate alone.
void KSBannerContainerViewController::_selectActionWithContextResponse(
    const std::shared_ptr<KSUIBannerAction>& action, const std::shared_ptr<Object>& actionContext,
    const std::shared_ptr<Object>& response, const std::function<void()>& beforeBlock) {
    const auto delegate = _delegate.lock();
    if (delegate) {
        delegate->bannerViewControllerWillSelectActionWithContext(*this, action, actionContext);
    }
    if (beforeBlock) {
        beforeBlock();
    }
    if (action && action->actionBlock()) {
        action->actionBlock()(_bannerContext, response);
    }
    if (delegate) {
        delegate->bannerViewControllerDidSelectAction(*this);
    }
}

void KSBannerContainerViewController::willPresentFromActionIdentifier(const std::string& identifier) {
    const auto bulletin = bulletinOfContext(_bannerContext);
    const auto motion = KSShellServices::current().backlight().motionGestureController();
    const auto self = sharedFromThis<KSBannerContainerViewController>();
    // A bulletin implies a banner context, so the dereference of `_bannerContext` in the branch
    // below needs no check of its own.
    _listensForRaiseGesture = bulletin && ks_supportsRaiseAction(*bulletin);
    if (_listensForRaiseGesture) {
        motion->addGestureObserverWithPriority(self, _bannerContext->requestsModalPresentation() ? kRaisePriorityModal
                                                                                                  : kRaisePriorityDefault);
    } else {
        // The container can be given another context, so a registration made for an earlier banner
        // has to be withdrawn when this one does not answer the raise gesture.
        motion->removeGestureObserver(self);
    }
    if (auto* host = _interactiveHost()) {
        // The host hears that it will be presented before it is handed the identifier to handle.
        host->willPresentFromActionIdentifier(identifier);
        host->handleActionIdentifier(identifier);
    }
}

// The raise action does not pass through _selectActionWithContextResponse, so the delegate gets no
// will-select or did-select for it, only the gesture and the sticky request. Those two calls and
// the full opening at the end happen even when the bulletin has no raise action.
void KSBannerContainerViewController::didReceiveRaiseGesture() {
    if (const auto delegate = _delegate.lock()) {
        delegate->bannerViewControllerDidReceiveRaiseGesture(*this);
        delegate->bannerViewControllerDidRequestSticky(*this);
    }
    const auto bulletin = bulletinOfContext(_bannerContext);
    if (bulletin && bulletin->raiseAction) {
        if (auto* host = _interactiveHost()) {
            host->handleActionIdentifier(bulletin->raiseAction->identifier);
        }
        // The block can be empty, in which case the interactive host, if there is one, is the only
        // receiver of the raise action.
        if (const auto response = TDBulletin::actionBlockForActionWithOrigin(*bulletin->raiseAction, kBannerActionOrigin)) {
            response();
        }
    }
    setBannerPullPercentage(1.0);
}

void KSBannerContainerViewController::transitionToActionWithIdentifier(const std::string& identifier) {
    const auto item = _bannerContext ? _bannerContext->item() : nullptr;
    // An identifier without a match, or a banner without an item, ends up as a null action, which
    // _transitionToAction logs and ignores.
    _transitionToAction(item ? item->actionWithIdentifier(identifier) : nullptr);
}

// Replaces the pull-down view with an inline text field for the action. The action itself does not
// run here: it runs from textInputViewControllerDidSendTypedText once the user sends the text.
void KSBannerContainerViewController::_transitionToAction(const std::shared_ptr<KSUIBannerAction>& action) {
    // Only a text-input action opens the banner on itself; the messages
    // application answers its replies in its own view, never in this field.
    if (!action || action->identifier() == QJTDActionIdentifierReply ||
        action->behavior() != KSUIBannerAction::kBehaviorTextInput) {
        KSLogCommon().info("Tried to transition to an unknown action behavior: %@", action);
        return;
    }
    auto textInput = std::make_shared<NCNotificationTextInputViewController>();
    // The field carries only the identifier, not the action. It is the key by which the action is
    // found again when text is sent, so it must be set before the field is shown.
    textInput->setActionIdentifier(action->identifier());
    if (const auto title = action->parameters()[NCNotificationTextInputViewController::kActionButtonTitleKey].asString()) {
        textInput->setButtonTitle(*title);
    }
    _setInteractiveViewControllerAnimated(textInput, true);
    // The new field is laid out before the animation below starts, so its first frames do not
    // depend on that animation.
    textInput->view()->layoutIfNeeded();
    const std::weak_ptr<KSBannerContainerViewController> weakSelf = sharedFromThis<KSBannerContainerViewController>();
    // The view is captured on its own, so the animation block needs no reference to the container,
    // and the completion holds the container weakly. An animation still running then does not
    // prolong the container's life.
    const auto background = _backgroundView;
    TKView::animateWithDurationAnimationsCompletion(
        kTextInputBackgroundDuration,
        [background] {
            if (background) {
                background->setAlpha(1);
            }
        },
        [weakSelf](bool) {
            // The banner opens fully only when the 0.25 s dimming has ended. The completion's flag
            // is ignored, so an interrupted animation leads to the same open state.
            if (const auto self = weakSelf.lock()) {
                self->setBannerPullPercentage(1.0);
            }
        });
    _notifyInteractiveViewControllerAppearedIfNecessary();
}

// The default action may depend on an action context that the interactive host delivers through a
// completion. The selection is therefore packed in a closure that holds the container and the
// recognizer weakly and does nothing if the container has gone. Without a host it runs at once
// with a null context.
void KSBannerContainerViewController::_handleBannerTapGesture(TKGestureRecognizer& recognizer) {
    const std::weak_ptr<KSBannerContainerViewController> weakSelf = sharedFromThis<KSBannerContainerViewController>();
    const std::weak_ptr<TKGestureRecognizer> weakRecognizer = recognizer.sharedFromThis<TKGestureRecognizer>();
    const auto selectDefault = [weakSelf, weakRecognizer](const std::shared_ptr<Object>& actionContext) {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        const auto item = self->_bannerContext ? self->_bannerContext->item() : nullptr;
        self->_selectActionWithContextResponse(item ? item->defaultActionWithContext(actionContext) : nullptr,
                                               actionContext, nullptr, [self, weakRecognizer] {
                                                   // This runs after the delegate's will-select and
                                                   // before the action's block, so the interactive
                                                   // content is already gone, without animation, when
                                                   // the block starts.
                                                   if (self->_interactiveViewController) {
                                                       self->_setInteractiveViewControllerAnimated(nullptr, false);
                                                   }
                                                   // A banner answers one tap.
                                                   if (const auto tap = weakRecognizer.lock()) {
                                                       tap->setEnabled(false);
                                                   }
                                               });
    };
    if (auto* host = _interactiveHost()) {
        host->getActionContextWithCompletion(selectDefault);
    } else {
        selectDefault(nullptr);
    }
}

void KSBannerContainerViewController::textInputViewControllerDidSendTypedText(
    NCNotificationTextInputViewController& controller, const std::string& text) {
    // If the current context no longer knows the identifier, the action is null: the text then
    // reaches no block, though the delegate still hears will-select and did-select.
    const auto action = _bannerContext ? _bannerContext->actionForIdentifier(controller.actionIdentifier()) : nullptr;
    _selectActionWithContextResponse(
        action, nullptr, std::make_shared<KSUIBannerActionResponse>(Value{{KSUIBannerActionResponse::kTypedTextKey, text}}));
}

void KSBannerContainerViewController::_handleBannerContainerTapGesture(TKGestureRecognizer&) {
    // Both conditions must hold for a tap to dismiss: the banner has been fully pulled down at
    // some time, and the content has not forbidden it. A tap around a banner that was never fully
    // opened is ignored.
    if (!_pulledDown || !_manualDismissalEnabled) {
        return;
    }
    if (const auto delegate = _delegate.lock()) {
        delegate->bannerViewControllerDidRequestDismissal(*this);
    }
}

// The index refers to the item's sub-actions, because the button titles were built from that list
// in the same order. With four sub-actions there are three buttons, so indexes 0 to 2 arrive and
// the fourth action has no button. The list is read afresh here, hence the range check; without an
// item it is empty and every index is refused.
void KSBannerContainerViewController::buttonViewControllerDidSelectButtonAtIndex(
    KSBannerButtonViewController&, std::size_t index) {
    const auto item = _bannerContext ? _bannerContext->item() : nullptr;
    const auto actions = item ? item->subActions() : std::vector<std::shared_ptr<KSUIBannerAction>>{};
    if (index >= actions.size()) {
        return;
    }
    const auto& action = actions[index];
    // A text-input action has no text yet, so its button opens the field instead of running the
    // action.
    if (action && action->behavior() == KSUIBannerAction::kBehaviorTextInput) {
        _transitionToAction(action);
        return;
    }
    _selectActionWithContextResponse(action, nullptr, nullptr);
}

void KSBannerContainerViewController::hostViewControllerDidChangePreferredContentSize(TKViewController&) {
    // The size itself is not passed on; the height limits are worked out again from the current
    // state.
    _updateMaximumHeights();
}

void KSBannerContainerViewController::hostViewControllerDidRequestDismissalWithContext(TKViewController&,
                                                                                      const Value&) {
    if (const auto delegate = _delegate.lock()) {
        delegate->bannerViewControllerDidRequestDismissal(*this);
    }
}

void KSBannerContainerViewController::hostViewControllerServiceRequestedDismissalEnabled(TKViewController&,
                                                                                        bool enabled) {
    // The flag is consulted only for taps around the banner. Dismissal requests from the hosts go
    // to the delegate whatever its value.
    _manualDismissalEnabled = enabled;
}

void KSBannerContainerViewController::hostViewControllerDidRequestDismissal(NCBannerAccessoryHostViewController&) {
    if (const auto delegate = _delegate.lock()) {
        delegate->bannerViewControllerDidRequestDismissal(*this);
    }
}

void KSBannerContainerViewController::hostViewControllerDidRequestSticky(NCBannerAccessoryHostViewController&) {
    if (const auto delegate = _delegate.lock()) {
        delegate->bannerViewControllerDidRequestSticky(*this);
    }
}

void KSBannerContainerViewController::hostViewControllerDidRequestSticky(NCBannerAccessoryHostViewController&,
                                                                         bool sticky) {
    if (const auto delegate = _delegate.lock()) {
        delegate->bannerViewControllerDidRequestSticky(*this, sticky);
    }
}

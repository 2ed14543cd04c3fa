/*
 * Manages the two layers the cover can show as child controllers: a modal container for cards and
 * a bottom container for an application below the cover. The modal container is made once and
 * attached or detached as needed, while the bottom one is created on showing and dropped on
 * hiding. Showing the modal layer first removes the bottom one. Presenting a card attaches the
 * container before the content goes in; dismissing works in reverse, removing the content and then
 * detaching the container if it is empty. Application controllers are also entered in the foyer's
 * _applicationHosters, which has to be kept in step with what the bottom layer shows.
 */
#include "cover/KSFoyerLayers.h"

#include "cover/KSFoyerHostedAppViewController.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerSlidingPresentationViewController.h"
#include "cover/KSFoyerView.h"
#include "cover/KSFoyerViewController.h"
#include "workspace/KSFoyerAction.h"

#include "applications/KSApplicationHosting.h"
#include "workspace/KSWorkspaceApplication.h"

#include "rearward/RWSTouchInjector.h"
#include "sillwork/SWChildViewControllers.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"

#include <algorithm>

// The modal container exists from the start, though unattached, so its contents can be queried
// before a card has ever been shown. The bottom container is left unset until it is needed.
KSFoyerLayers::KSFoyerLayers(KSFoyerViewController& foyer)
    : _foyer(foyer), _modal(std::make_shared<KSFoyerPresentationViewController>()) {}

bool KSFoyerLayers::isPresentingModalViewControllerWithIdentifier(const std::string& identifier) const {
    const auto contents = _modal->contentViewControllers();
    return std::any_of(contents.begin(), contents.end(),
                       [&](const auto& content) { return content->foyerIdentifier() == identifier; });
}

void KSFoyerLayers::updateModalPresentationControllerVisibility() {
    // With two cards up and one dismissed, content remains, so this takes the visible path again:
    // the container is already a child and touches are left alone. When the last card goes, it
    // takes the hiding path.
    setModalPresentationControllerVisibility(_modal->hasContent());
}

void KSFoyerLayers::setModalPresentationControllerVisibility(bool visible) {
    const auto modal = _modal;
    // The transition blocks hold the view weakly and look it up when they run. If it has gone by
    // then, they skip the view change but still call their completion, so the transition can
    // finish.
    const auto weakView = std::weak_ptr<KSFoyerView>(_foyer.foyerView());
    if (visible) {
        // A card covers whatever application lies below the cover.
        setBottomPresentationControllerVisibility(false);
        modal->setPresenter(_foyer.sharedFromThis<KSFoyerViewController>());
        // Has to be read before the container is added, since afterwards the parent is the foyer
        // in either case and a first card could not be told from a later one.
        const bool wasChild = modal->parentViewController() == _foyer.shared_from_this();
        sw_addChildViewControllerAnimatedTransitionBlock(
            _foyer.sharedFromThis<KSFoyerViewController>(), modal, false,
            [weakView, modal](const std::function<void()>& completion) {
                if (const auto view = weakView.lock()) {
                    view->setModalPresentationView(modal->view());
                }
                completion();
            });
        if (!wasChild) {
            // Gestures under way end under the new card.
            RWSHIDServicesCancelTouchesOnDisplay(
                WKDisplayManager::sharedInstance()->mainDisplay()->identifier());
        }
        return;
    }
    sw_removeChildViewControllerAnimatedTransitionBlock(_foyer.sharedFromThis<KSFoyerViewController>(), modal,
                                                        false,
                                                        [weakView](const std::function<void()>& completion) {
                                                            if (const auto view = weakView.lock()) {
                                                                view->setModalPresentationView(nullptr);
                                                            }
                                                            completion();
                                                        });
    modal->setPresenter(nullptr);
    // The detached layer no longer contributes, so behaviours and appearance are both worked out
    // again. They are held by separate objects, and each has to be told.
    _foyer.behaviors().updateActiveBehaviorsForReason("DismissedModalPresentationController");
    _foyer._compositor.updateActiveAppearanceForReason("DismissedModalPresentationController");
}

void KSFoyerLayers::setBottomPresentationControllerVisibility(bool visible) {
    const auto weakView = std::weak_ptr<KSFoyerView>(_foyer.foyerView());
    if (visible) {
        // An existing container is kept together with the applications it presents;
        // activateAppBelowFoyerWithActions relies on this to find one it can reuse.
        if (_bottom) {
            return;
        }
        _bottom = std::make_shared<KSFoyerSlidingPresentationViewController>();
        const auto bottom = _bottom;
        bottom->setPresenter(_foyer.sharedFromThis<KSFoyerViewController>());
        sw_addChildViewControllerAnimatedTransitionBlock(
            _foyer.sharedFromThis<KSFoyerViewController>(), bottom, false,
            [weakView, bottom](const std::function<void()>& completion) {
                bottom->view()->setAutoresizingMask(TKViewAutoresizingFlexibleWidth |
                                                    TKViewAutoresizingFlexibleHeight);
                if (const auto view = weakView.lock()) {
                    view->setBottomPage(bottom->view());
                }
                completion();
            });
        return;
    }
    // The member is cleared before any other call, so code that runs during the removal already
    // sees no bottom layer, and a repeated hide returns early without recomputing behaviours or
    // appearance. The local pointer keeps the container alive until the removal has been set up.
    const auto bottom = std::exchange(_bottom, nullptr);
    if (!bottom) {
        return;
    }
    bottom->setPresenter(nullptr);
    sw_removeChildViewControllerAnimatedTransitionBlock(_foyer.sharedFromThis<KSFoyerViewController>(),
                                                        bottom, false,
                                                        [weakView](const std::function<void()>& completion) {
                                                            if (const auto view = weakView.lock()) {
                                                                view->setBottomPage(nullptr);
                                                            }
                                                            completion();
                                                        });
    _foyer.behaviors().updateActiveBehaviorsForReason("DismissedBottomPresentationController");
    _foyer._compositor.updateActiveAppearanceForReason("DismissedBottomPresentationController");
}

void KSFoyerLayers::activateAppBelowFoyerWithActions(
    const std::shared_ptr<KSWorkspaceApplication>& application, KSAppViewController::Actions actions) {
    // Guarantees that _bottom is set for the rest of this method, whether it was just created or
    // was there before.
    setBottomPresentationControllerVisibility(true);
    // Taken before the new controller is presented, so the loop that dismisses earlier controllers
    // cannot include the new one.
    const auto shown = _bottom->presentedViewControllers();
    const auto identifier = application->bundleIdentifier().value_or("");
    const auto reused = std::find_if(shown.begin(), shown.end(), [&](const auto& controller) {
        const auto sliding = std::dynamic_pointer_cast<KSFoyerSlidingAppViewController>(controller);
        return sliding && sliding->bundleIdentifier() == identifier;
    });
    // If application A is showing and A is activated again, its controller only gets the new
    // actions. If B is activated instead, a controller for B is registered and presented, then A's
    // is forgotten and dismissed.
    if (reused != shown.end()) {
        // The search has already established the type with a dynamic cast, so a static one is
        // enough here.
        std::static_pointer_cast<KSFoyerSlidingAppViewController>(*reused)->setActionsToDeliver(
            std::move(actions));
    } else {
        const auto sliding = KSFoyerSlidingAppViewController::withApplication(application);
        sliding->setActionsToDeliver(std::move(actions));
        _foyer._applicationHosters.addHoster(std::shared_ptr<KSApplicationHosting>(sliding));
        const std::weak_ptr<KSFoyerSlidingAppViewController> weakSliding = sliding;
        // Once the presentation completes, the actions are emptied so that they do not stay behind
        // on the controller. The weak pointer keeps this completion from extending the
        // controller's life.
        _bottom->presentContentViewControllerAnimatedCompletion(sliding, true, [weakSliding] {
            if (const auto presented = weakSliding.lock()) {
                presented->setActionsToDeliver({});
            }
        });
        for (const auto& earlier : shown) {
            _foyer._applicationHosters.forgetHoster(earlier.get());
            _bottom->dismissContentViewControllerAnimated(earlier, true);
        }
    }
    _foyer.handleActionFromSender(
        KSFoyerAction::actionWithType(KSFoyerActionType::SignificantUserInteraction),
        _foyer.sharedFromThis<KSFoyerViewController>());
}

// The result tells whether there was anything to dismiss. On false the completion has already run,
// before the return; on true it is left to the container's dismissal. The bottom container itself
// stays in place for the next application.
bool KSFoyerLayers::dismissAppBelowFoyerCompletion(bool animated, std::function<void()> completion) {
    if (!_bottom || !_bottom->isPresentingContent()) {
        if (completion) {
            completion();
        }
        return false;
    }
    _foyer.handleActionFromSender(KSFoyerAction::actionWithType(KSFoyerActionType::ResetIdleTimer),
                                  _foyer.sharedFromThis<KSFoyerViewController>());
    // Recorded before the dismissal, because the completion needs to know which controllers were
    // showing in order to unregister them. They stay registered as hosters until then.
    const auto content = _bottom->contentViewControllers();
    const std::weak_ptr<KSFoyerViewController> weakSelf = _foyer.sharedFromThis<KSFoyerViewController>();
    _bottom->dismissPresentationAnimatedCompletion(
        animated, [weakSelf, content, completion = std::move(completion)] {
            // Only the unregistering depends on the foyer still being alive; the caller's
            // completion runs either way.
            if (const auto self = weakSelf.lock()) {
                for (const auto& controller : content) {
                    self->_applicationHosters.forgetHoster(controller.get());
                }
            }
            if (completion) {
                completion();
            }
        });
    return true;
}

namespace {

// A modal layer's change with no controller only completes; any other first
// resets the idle timer, as a touch would.
bool beginModalChange(KSFoyerViewController& foyer,
                      const std::shared_ptr<KSFoyerViewControllerBase>& controller,
                      const std::function<void()>& completion) {
    // False tells the caller to stop at once. The completion has been dealt with here, so the
    // caller must not run it again.
    if (!controller) {
        if (completion) {
            completion();
        }
        return false;
    }
    foyer.handleActionFromSender(KSFoyerAction::actionWithType(KSFoyerActionType::ResetIdleTimer),
                                 foyer.sharedFromThis<KSFoyerViewController>());
    return true;
}

} // namespace

void KSFoyerLayers::presentModalViewControllerAnimatedCompletion(
    const std::shared_ptr<KSFoyerViewControllerBase>& controller, bool animated,
    std::function<void()> completion) {
    if (!beginModalChange(_foyer, controller, completion)) {
        return;
    }
    // Attaching comes first, so the container has its presenter and its place in the foyer before
    // it receives content. This also removes the bottom layer.
    setModalPresentationControllerVisibility(true);
    _modal->presentContentViewControllerAnimatedCompletion(controller, animated, std::move(completion));
}

void KSFoyerLayers::dismissModalViewControllerAnimatedCompletion(
    const std::shared_ptr<KSFoyerViewControllerBase>& controller, bool animated,
    std::function<void()> completion) {
    if (!beginModalChange(_foyer, controller, completion)) {
        return;
    }
    const std::weak_ptr<KSFoyerViewController> weakSelf = _foyer.sharedFromThis<KSFoyerViewController>();
    _modal->dismissContentViewControllersAnimatedCompletion(
        {controller}, animated, [weakSelf, completion = std::move(completion)] {
            // The container goes once it is empty.
            if (const auto self = weakSelf.lock()) {
                // Runs before the caller's completion, so the caller finds the layer's visibility
                // already brought up to date.
                self->layers().updateModalPresentationControllerVisibility();
            }
            if (completion) {
                completion();
            }
        });
}

void KSFoyerLayers::dismissModalViewControllersWithIdentifierAnimatedCompletion(
    const std::string& identifier, bool animated, std::function<void()> completion) {
    // This is a copy: filtering it leaves the container's own list alone, and the loop below can
    // walk it while the dismissals change that list. With cards A, B and A, asking for A leaves
    // two entries to dismiss, and B stays up.
    auto contents = _modal->contentViewControllers();
    std::erase_if(contents, [&](const auto& content) { return content->foyerIdentifier() != identifier; });
    // Without a match the completion runs at once and the idle timer is not reset, since no
    // dismissal begins.
    if (contents.empty()) {
        if (completion) {
            completion();
        }
        return;
    }
    for (const auto& content : contents) {
        dismissModalViewControllerAnimatedCompletion(content, animated, completion);
    }
}

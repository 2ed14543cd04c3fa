// The car screen controller's side of the voice assistant: its view shows in
// the car's assistant window, which holds the car's focus and borrows the
// car's screen while it is up.

#include "car/KSCorvidScreenController.h"

#include "assistant/KSAssistantController.h"
#include "assistant/KSAssistantRootViewController.h"
#include "assistant/KSAssistantWindow.h"
#include "base/KSGeometryHelpers.h"
#include "car/KSCarWindowLayoutStrategy.h"
#include "car/KSCorvidBannerTarget.h"
#include "car/KSCorvidPresenterSuspension.h"
#include "car/KSCorvidScreenFocusController.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineuiservices/KSUIPluginAppearanceContext.h"
#include "kestrineuiservices/KSUIPluginViewController.h"
#include "roadlink/RLAppPolicy.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"
#include "welkin/WKWorkspaceLog.h"

#include <cmath>

#include <unistd.h>

namespace {

constexpr const char* kVeskaFocusReason = "corvidVeskaFocus";
constexpr double kVeskaFocusPriority = 5;
constexpr double kVeskaAnimationDuration = 0.25;
// Counted from the end of a dismissal: the dismissal's requester keeps the car's back button
// disabled for this much longer. The presenting path has no such tail and gives its own entry back
// in its completion.
constexpr double kDismissedBackHoldDelay = 0.5;
constexpr const char* kSlideOverRequester = "veskaSlideOverAnimation";
// A factory of no longer than this animates nothing.
constexpr double kNoDurationTolerance = 1.0 / (1 << 23);
void post(std::string_view name) {
    NotificationCenter::defaultCenter()->post(std::string(name), nullptr);
}

std::shared_ptr<KSUIPluginAppearanceContext> appearanceContext() {
    return std::make_shared<KSUIPluginAppearanceContext>(0);
}

} // namespace

// Refuses, and changes nothing, unless the screen is Active, the state is 0 and the window exists.
// _veskaState goes from 0 to 1 here and from 1 to 2 in the completion, so true means that the
// presentation has started, not that it has ended. A dismissal still running is state 3 and is
// refused as well; a new presentation has to wait until that dismissal's completion has set 0.
bool KSCorvidScreenController::presentVeskaViewController(
    bool animated, const std::shared_ptr<KSUIPluginViewController>& viewController) {
    if (state() != KSCorvidScreenControllerState::Active || _veskaState != 0 || !_veskaWindow) {
        KSLogCommon().error("ignoring veska activation request : screen=%{public}@ state=%i",
                            _screen ? _screen->description() : std::string("(null)"),
                            static_cast<int>(_veskaState));
        return false;
    }
    _veskaWindow->setUserInteractionEnabled(false);
    _veskaWindow->setHidden(false);
    // Set before the status bar is updated below, because updateStatusBarStateForDisplay reads the
    // state to choose the default style. This call also borrows the car's screen and takes the
    // focus for the window.
    _setVeskaState(1);
    const auto root = _veskaWindow->assistantRootViewController();
    if (root && viewController) {
        viewController->view()->setFrame(_veskaWindow->bounds());
        root->setAssistantController(viewController);
        // Opens an appearance transition that the completion closes with endAppearanceTransition.
        // The child and its view are added between the two calls.
        viewController->beginAppearanceTransitionAnimated(true, animated);
        root->addChildViewController(viewController);
        root->view()->addSubview(viewController->view());
    }
    // A null view controller is not refused: the window still comes up, the state moves on and
    // both notifications are posted, only without content.
    if (viewController) {
        viewController->willAnimateAppearanceFromContext(appearanceContext());
    }
    post(KSCorvidVeskaWillAppearNotification);
    // Lifted under the same reason when _dismissVeskaWithFactory completes, so banners stay
    // suspended from here to the end of the dismissal.
    if (_notificationController) {
        _notificationController->setSuspendedForReason(true, KSCorvidNotificationSuspensionReasonAssistant);
    }
    const auto factory = animated ? SWUIAnimationFactory::factoryWithDuration(kVeskaAnimationDuration) : nullptr;
    // The name carries the current media time, so the completion has to use this captured string;
    // a name built again there would not match the entry added here, and the entry would stay.
    const std::string requester = _acBackRequesterWithBase("Veska-Presenting");
    _setACBackEnabledForRequester(false, requester);
    updateStatusBarStateForDisplay(_effectiveTopDisplay, factory);
    const std::weak_ptr<KSCorvidScreenController> weakSelf = sharedFromThis<KSCorvidScreenController>();
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [viewController] {
            if (viewController) {
                viewController->view()->setAlpha(1);
                viewController->animateAppearanceFromContext(appearanceContext());
            }
        },
        [weakSelf, root, viewController, requester](bool) {
            // The weak pointer keeps a running animation from holding the controller alive. Once
            // the controller is gone, none of the steps below run.
            const auto controller = weakSelf.lock();
            if (!controller) {
                return;
            }
            // A dismissal begun during the presentation has already moved the state on to 3 or 0;
            // without this check the late completion would mark the assistant as shown again.
            if (controller->_veskaState == 1) {
                controller->_setVeskaState(2);
            }
            controller->_setACBackEnabledForRequester(true, requester);
            if (root && viewController) {
                viewController->didMoveToParentViewController(root);
                viewController->endAppearanceTransition();
            }
            if (controller->_veskaWindow) {
                controller->_veskaWindow->setUserInteractionEnabled(true);
                controller->_veskaWindow->makeKeyWindow();
            }
            post(KSCorvidVeskaDidAppearNotification);
        });
    return true;
}

// Chooses how the assistant leaves: 0 goes at once and ignores the factory, 1 fades the
// assistant's view, 2 slides the front application over it. Other values use the given factory
// with no animation added here, so a null factory then means at once. Cases 1 and 2 replace a null
// factory with one of 0.25 seconds.
void KSCorvidScreenController::dismissVeskaWithAnimationFactoryCompletion(
    std::int64_t animation, const std::shared_ptr<SWUIAnimationFactory>& factory, std::function<void()> completion) {
    const auto root = _veskaWindow ? _veskaWindow->assistantRootViewController() : nullptr;
    const auto fadedView = root && root->assistantController() ? root->assistantController()->view() : nullptr;
    const auto fade = [fadedView] {
        if (fadedView) {
            fadedView->setAlpha(0);
        }
    };
    switch (animation) {
    case 0:
        _dismissVeskaWithFactory(nullptr, nullptr, std::move(completion));
        break;
    case 1:
        _dismissVeskaWithFactory(factory ? factory : SWUIAnimationFactory::factoryWithDuration(kVeskaAnimationDuration),
                                 fade, std::move(completion));
        break;
    case 2:
        _dismissVeskaSlidingFrontApplicationOverWithFactory(
            factory ? factory : SWUIAnimationFactory::factoryWithDuration(kVeskaAnimationDuration),
            std::move(completion));
        break;
    default:
        _dismissVeskaWithFactory(factory, nullptr, std::move(completion));
        break;
    }
}

// Hosts the front application's car scene inside the assistant's root view, starts it lower down
// and animates it into place. If a link in the chain is null (no front application, a policy that
// refuses it, no scene, no host manager), hostView stays null and the root view fades out instead.
// This set-up runs before _dismissVeskaWithFactory checks the state; when that call refuses, it
// runs the completion at once, which takes the set-up down again.
void KSCorvidScreenController::_dismissVeskaSlidingFrontApplicationOverWithFactory(
    const std::shared_ptr<SWUIAnimationFactory>& factory, std::function<void()> completion) {
    const auto root = _veskaWindow ? _veskaWindow->assistantRootViewController() : nullptr;
    const auto rootView = root ? root->view() : nullptr;
    // The top application slides up over the assistant where the car may show it.
    const auto front = KSWorkspaceTopApplication();
    const auto policy = front ? _configuration->policyForApp(*front) : nullptr;
    const auto scene = policy && policy->canDisplayOnCarScreen() ? carSceneForApplication(front) : nullptr;
    const auto hostManager = scene ? scene->hostManager() : nullptr;
    const auto hostView =
        hostManager && rootView ? hostManager->hostViewForRequesterEnableAndOrderFront(kSlideOverRequester, true)
                                : nullptr;
    std::shared_ptr<TKView> container;
    if (hostView) {
        // Over the whole car screen, the status bar's strip included.
        const EdgeInsets insets = KSCarWindowLayoutStrategy::statusBarEdgeInsetsForConfiguration(_configuration.get());
        // Negated insets make the rectangle grow. With a strip of 20 at the top and root bounds of
        // 800 by 480 at the origin, the container starts at y -20 and is 500 high.
        container = std::make_shared<TKView>(KSEdgeInsetsNegate(insets).insetRect(rootView->bounds()));
        hostView->setFrame(container->bounds());
        hostView->setTransform(AffineTransform::makeTranslation(0, rootView->bounds().height()));
        container->addSubview(hostView);
        rootView->addSubview(container);
    }
    _dismissVeskaWithFactory(
        factory,
        [hostView, rootView] {
            if (hostView) {
                hostView->setTransform(AffineTransform::identity());
            } else if (rootView) {
                rootView->setAlpha(0);
            }
        },
        [hostManager, rootView, container, completion = std::move(completion)] {
            // Runs last in the dismissal, after the window was hidden, so the hosted scene does
            // not vanish in sight of the user.
            if (hostManager) {
                hostManager->disableHostingForRequester(kSlideOverRequester);
            }
            if (rootView) {
                // The fallback left the root view transparent. Presenting resets only the
                // assistant view's own alpha, so without this the next presentation would be
                // invisible.
                rootView->setAlpha(1);
            }
            if (container) {
                container->removeFromSuperview();
            }
            if (completion) {
                completion();
            }
        });
}

// The common path of all the dismissals above. Only states 1 and 2 can be dismissed; from 0 or 3
// the completion is called straight away, in the case of 3 while the earlier dismissal is still
// running.
void KSCorvidScreenController::_dismissVeskaWithFactory(const std::shared_ptr<SWUIAnimationFactory>& factory,
                                                        const std::function<void()>& animations,
                                                        std::function<void()> completion) {
    if (_veskaState != 1 && _veskaState != 2) {
        if (completion) {
            completion();
        }
        return;
    }
    // State 3 makes new presentations fail and lets the status bar update below return to the top
    // display's own style. The borrowed screen and the focus are kept until state 0.
    _setVeskaState(3);
    _veskaWindow->setUserInteractionEnabled(false);
    const auto root = _veskaWindow->assistantRootViewController();
    const auto viewController = root ? root->assistantController() : nullptr;
    if (viewController) {
        // A null factory, or one without settings, counts as not animated too.
        const bool animated = factory && factory->settings() &&
                              std::fabs(factory->settings()->duration()) > kNoDurationTolerance;
        viewController->beginAppearanceTransitionAnimated(false, animated);
        viewController->willMoveToParentViewController(nullptr);
        viewController->willAnimateDisappearanceFromContext(appearanceContext());
    }
    post(KSCorvidVeskaWillDisappearNotification);
    updateStatusBarStateForDisplay(_effectiveTopDisplay, factory);
    const std::string requester = _acBackRequesterWithBase("Veska-Dismissing");
    _setACBackEnabledForRequester(false, requester);
    const std::weak_ptr<KSCorvidScreenController> weakSelf = sharedFromThis<KSCorvidScreenController>();
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [animations, viewController] {
            if (animations) {
                animations();
            }
            if (viewController) {
                viewController->animateDisappearanceFromContext(appearanceContext());
            }
        },
        [weakSelf, root, viewController, requester, completion = std::move(completion)](bool) {
            // Only the clean-up depends on the controller. The caller's completion stands outside
            // this block and runs even when the controller is gone.
            if (const auto controller = weakSelf.lock()) {
                controller->updateStatusBarStateForDisplay(controller->_effectiveTopDisplay, nullptr);
                if (viewController) {
                    viewController->view()->removeFromSuperview();
                    // A fade ended at 0; the view goes back to 1 so that its view controller can
                    // be shown again.
                    viewController->view()->setAlpha(1);
                    viewController->removeFromParentViewController();
                    viewController->endAppearanceTransition();
                }
                if (root) {
                    root->setAssistantController(nullptr);
                }
                if (controller->_veskaWindow) {
                    controller->_veskaWindow->setUserInteractionEnabled(true);
                    controller->_veskaWindow->setHidden(true);
                }
                // Comes after the window is hidden, since it drops the window's focus, gives the
                // screen back and opens the way for the next presentation.
                controller->_setVeskaState(0);
                DispatchQueue::main()->after(kDismissedBackHoldDelay, [weakSelf, requester] {
                    if (const auto controller = weakSelf.lock()) {
                        controller->_setACBackEnabledForRequester(true, requester);
                    }
                });
                post(KSCorvidVeskaDidDisappearNotification);
                if (controller->_notificationController) {
                    controller->_notificationController->setSuspendedForReason(
                        false, KSCorvidNotificationSuspensionReasonAssistant);
                }
            }
            if (completion) {
                completion();
            }
        });
}

// Ties the borrowed screen and the window's focus to the state: 1 and 2 hold both, 0 releases
// both, and 3 leaves them as they are.
void KSCorvidScreenController::_setVeskaState(std::int64_t state) {
    _veskaState = state;
    if (state == 1 || state == 2) {
        // The token from state 1 is still held at state 2, so the screen is borrowed once per
        // presentation. Without a device nothing is borrowed, but the focus is taken all the same.
        if (!_veskaBorrowScreenToken && _externalDevice) {
            _veskaBorrowScreenToken = _externalDevice->borrowScreenForClientReason(kClientIdentifier, "presenting veska");
            WKLogWorkspace().info("[KSCorvidScreenController] setVeskaState: corvidScreen: borrow: %p - %{public}@",
                                  _veskaBorrowScreenToken.get(), _veskaBorrowScreenToken->reason());
        }
        _dropFocus(kStatusBarFocusReason);
        _takeFocus(kVeskaFocusPriority, kVeskaFocusReason, _veskaWindow, kClientIdentifier, ::getpid());
    } else if (state == 0) {
        _dropFocus(kVeskaFocusReason);
        _dropFocus(kStatusBarFocusReason);
        // The exchange empties the member at once, so a presentation that starts before the queued
        // block runs makes a borrow of its own. The block is mutable so that it can drop its
        // reference right after the log line.
        if (auto token = std::exchange(_veskaBorrowScreenToken, nullptr)) {
            DispatchQueue::main()->async([token]() mutable {
                WKLogWorkspace().info(
                    "[KSCorvidScreenController] setVeskaState: corvidScreen: borrow release: %p - %{public}@",
                    token.get(), token->reason());
                token = nullptr;
            });
        }
    }
}

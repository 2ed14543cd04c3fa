/*
 * Carries one transition from being filled in to its reported outcome. The factory builds the
 * request first and links an application context afterwards, because the link needs a shared
 * pointer to the request. Callers fill the contexts through the modify methods; finalize() then
 * links the contexts again, finalizes the application context and queues the completion, while
 * declineWithReason() passes the reason on and calls the completion directly. Both end in
 * _sendResult(), which empties the stored completion before using it. Layout questions are
 * forwarded to the controller looked up at construction.
 */
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "base/KSShellServices.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSFullScreenAlertManager.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWEventQueueEvent.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKWorkspaceEventQueue.h"
#include "welkin/WKWorkspaceLog.h"

namespace {

constexpr std::string_view kPostTransitionEventName = "execute post-transition tasks";

// Null when the coordinator has no scene manager for the display. The layout methods below then
// answer with null or an empty Rect.
std::shared_ptr<KSSceneLayoutViewController> layoutControllerForDisplay(const std::shared_ptr<WKSDisplay>& display) {
    const auto sceneManager =
        KSShellServices::current().scenes().sceneManagerCoordinator()->sceneManagerForDisplay(display);
    return sceneManager ? sceneManager->layoutController() : nullptr;
}

// Moves the request link from the context being replaced to the new one.
template <class Context>
void replaceContext(std::shared_ptr<Context>& current, std::shared_ptr<Context> replacement,
                    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    // Setting the context already held changes nothing, so its link is not dropped and made again.
    // Null replacing null ends here too.
    if (current == replacement) {
        return;
    }
    // The old context is unlinked before the pointer is overwritten, since this may be the last
    // reference to it. Anyone else still holding it is left with a context that no longer leads to
    // this request.
    if (current) {
        current->setRequest(nullptr);
    }
    current = std::move(replacement);
    if (current) {
        current->setRequest(request);
    }
}

} // namespace

std::shared_ptr<KSWorkspaceTransitionRequest>
KSWorkspaceTransitionRequest::withWorkspaceDisplay(std::shared_ptr<KSMainWorkspace> workspace,
                                                   std::shared_ptr<WKSDisplay> display) {
    return _make<KSWorkspaceTransitionRequest>(std::move(workspace), std::move(display));
}

KSWorkspaceTransitionRequest::KSWorkspaceTransitionRequest(ConstructionToken,
                                                           std::shared_ptr<KSMainWorkspace> workspace,
                                                           std::shared_ptr<WKSDisplay> display)
    : _display(std::move(display)), _workspace(std::move(workspace)) {
    // Checks the member, because the parameter was already moved from in the initializer list. A
    // null workspace gives an expired weak pointer, so this one test covers it.
    KS_PARAMETER_ASSERT(!_workspace.expired());
    KS_PARAMETER_ASSERT(_display);
    // Looked up only here, so a layout controller the display gets later is not picked up by this
    // request.
    _appLayoutController = layoutControllerForDisplay(_display);
}

// sharedFromThis() works only once a shared_ptr owns the object, so _make() calls this after
// make_shared and the constructor cannot do it.
void KSWorkspaceTransitionRequest::_linkApplicationContext() {
    setApplicationContext(KSWorkspaceApplicationTransitionContext::context<KSWorkspaceApplicationTransitionContext>());
}

void KSWorkspaceTransitionRequest::setApplicationContext(
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> context) {
    replaceContext(_applicationContext, std::move(context), sharedFromThis<KSWorkspaceTransitionRequest>());
}

void KSWorkspaceTransitionRequest::setAlertContext(std::shared_ptr<KSWorkspaceAlertTransitionContext> context) {
    replaceContext(_alertContext, std::move(context), sharedFromThis<KSWorkspaceTransitionRequest>());
}

void KSWorkspaceTransitionRequest::modifyApplicationContext(const ApplicationContextBlock& block) {
    if (!block) {
        return;
    }
    // The factory has linked a context already, so this is needed only after
    // setApplicationContext(nullptr) took it away.
    if (!_applicationContext) {
        _linkApplicationContext();
    }
    // Runs before the method returns, on the context itself and not a copy, so a block may capture
    // the caller's locals by reference.
    block(*_applicationContext);
}

void KSWorkspaceTransitionRequest::modifyAlertContext(const AlertContextBlock& block) {
    if (!block) {
        return;
    }
    // The factory makes no alert context. It stays null, and is left out of finalize() and the
    // descriptions, until a caller sets one or comes through here.
    if (!_alertContext) {
        setAlertContext(KSWorkspaceAlertTransitionContext::context<KSWorkspaceAlertTransitionContext>());
    }
    block(*_alertContext);
}

std::vector<std::shared_ptr<KSWorkspaceApplication>> KSWorkspaceTransitionRequest::activatingApps() const {
    return _applicationContext ? _applicationContext->applications()
                               : std::vector<std::shared_ptr<KSWorkspaceApplication>>();
}

std::vector<std::shared_ptr<KSWorkspaceApplication>> KSWorkspaceTransitionRequest::deactivatingApps() const {
    return _applicationContext ? _applicationContext->previousApplications()
                               : std::vector<std::shared_ptr<KSWorkspaceApplication>>();
}

void KSWorkspaceTransitionRequest::finalize() {
    if (_finalized) {
        return;
    }
    // Set before any other work, so that a finalize() or declineWithReason() made from inside the
    // calls below returns at once.
    _finalized = true;
    KS_ASSERT(_display, "must have a display");
    KS_ASSERT(workspace(), "must have a workspace");
    const auto self = sharedFromThis<KSWorkspaceTransitionRequest>();
    if (_applicationContext) {
        // Linked again first, so the context's finalize() runs with a link to this request
        // whatever happened to it since the setter.
        _applicationContext->setRequest(self);
        _applicationContext->finalize();
    }
    if (_alertContext) {
        _alertContext->setRequest(self);
    }
    _sendResult(true);
}

void KSWorkspaceTransitionRequest::declineWithReason(const std::string& reason) {
    if (_finalized) {
        return;
    }
    WKLogWorkspace().info("Transition request %@ was declined: %@", succinctDescription(), reason);
    // The context gets the error before the completion runs. With no application context, the log
    // line and the completion are the only report.
    if (_applicationContext) {
        _applicationContext->sendActivationResultErrorCodeReason(1, reason);
    }
    _sendResult(false);
}

void KSWorkspaceTransitionRequest::_sendResult(bool finished) {
    if (!_transitionCompletion) {
        return;
    }
    // Emptied before the call, so a completion that comes back into this request finds nothing to
    // run a second time. The explicit null is needed because a moved-from std::function has an
    // unspecified value.
    auto completion = std::move(_transitionCompletion);
    _transitionCompletion = nullptr;
    if (!finished) {
        completion(false);
        return;
    }
    const auto workspace = this->workspace();
    // The workspace is held weakly. Without it there is no queue to wait for, so success is
    // reported directly.
    if (!workspace) {
        completion(true);
        return;
    }
    // The event keeps the request until the completion has run.
    workspace->eventQueue()->executeOrAppendEvent(SWEventQueueEvent::eventWithNameHandler(
        std::string(kPostTransitionEventName),
        [request = sharedFromThis<KSWorkspaceTransitionRequest>(), completion = std::move(completion)] {
            completion(true);
        }));
}

std::shared_ptr<KSLayoutState>
KSWorkspaceTransitionRequest::layoutStateForTransitionContext(KSWorkspaceTransitionContext& context) {
    return _appLayoutController ? _appLayoutController->layoutStateForTransitionContext(context) : nullptr;
}

std::shared_ptr<KSLayoutState>
KSWorkspaceTransitionRequest::originalLayoutStateForTransitionContext(const KSWorkspaceTransitionContext& context) {
    return _appLayoutController ? _appLayoutController->originalLayoutStateForTransitionContext(context) : nullptr;
}

Rect KSWorkspaceTransitionRequest::transitionContextReferenceFrameForEntity(const KSWorkspaceTransitionContext& context,
                                                                            const KSWorkspaceEntity& entity) {
    return _appLayoutController ? _appLayoutController->transitionContextReferenceFrameForEntity(context, entity)
                                : Rect();
}

SWDescriptionBuilder KSWorkspaceTransitionRequest::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    if (_eventLabel) {
        builder.appendStringWithName(*_eventLabel, "eventLabel");
    }
    builder.appendStringWithName(WKSDisplay::nameForDisplayType(_display->type()), "display");
    return builder;
}

SWDescriptionBuilder
KSWorkspaceTransitionRequest::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    auto builder = succinctDescriptionBuilder();
    // Each context names this request as its layout delegate: inside their
    // descriptions the request shows only its succinct form.
    if (_isDescribing) {
        return builder;
    }
    _isDescribing = true;
    // A shared_ptr runs its deleter even when it holds null, which makes this a scope guard: the
    // flag is cleared on return and also if a description throws. Otherwise later descriptions
    // would stay in the short form.
    const std::shared_ptr<void> endDescribing(nullptr, [this](void*) { _isDescribing = false; });
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        // The cast gives the builder an Object to describe. A missing manager, or one that is no
        // Object, becomes null and is skipped.
        builder.appendObjectWithNameSkipIfNil(dynamic_cast<const Object*>(_alertManager.get()), "alertManager", true);
        builder.appendObjectWithNameSkipIfNil(_applicationContext, "applicationContext", true);
        builder.appendObjectWithNameSkipIfNil(_alertContext, "alertContext", true);
    });
    return builder;
}

SWDescriptionBuilder KSWorkspaceTransitionRequest::compactDescriptionBuilder() const {
    auto builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, {}, [&] {
        // Passes on the prefix active inside the body section, so a context's own lines are
        // indented below this request's.
        const auto appendCompact = [&](const KSWorkspaceTransitionContext* context, std::string_view name) {
            if (context) {
                builder.appendStringWithName(
                    context->compactDescriptionBuilderWithMultilinePrefix(builder.activeMultilinePrefix()).build(),
                    name);
            }
        };
        appendCompact(_applicationContext.get(), "applicationContext");
        appendCompact(_alertContext.get(), "alertContext");
    });
    return builder;
}

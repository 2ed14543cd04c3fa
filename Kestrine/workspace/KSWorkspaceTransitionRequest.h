#pragma once

#include "workspace/KSWorkspaceTransitionLayoutDelegate.h"

#include "foundation/Object.h"
#include "foundation/UUID.h"
#include "sillwork/SWDescriptionProviding.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KSAlertManager;
class KSFullScreenAlertManager;
class KSMainWorkspace;
class KSSceneLayoutViewController;
class KSWorkspaceAlertTransitionContext;
class KSWorkspaceApplication;
class KSWorkspaceApplicationTransitionContext;
class KSWorkspaceInteractionContext;
class SWAuditToken;
class WKSDisplay;

// One change of what a display shows: the entities per layout role and the
// activation result (the application context), the alert that comes or goes
// (the alert context), and the block that hears the outcome. A caller fills
// it, labels it and hands it to the workspace; the transaction made for it
// finalizes it, after which it is fixed. A request is used once: its
// completion runs at most once, and never with true for a declined request.
// Main thread only.
class KSWorkspaceTransitionRequest : public Object,
                                     public KSWorkspaceTransitionLayoutDelegate,
                                     public SWDescriptionProviding {
protected:
    // Requests are made by their factories, which link the new application
    // context once the request is held.
    struct ConstructionToken {
        explicit ConstructionToken() = default;
    };

public:
    using TransitionCompletion = std::function<void(bool finished)>;
    using ApplicationContextBlock = std::function<void(KSWorkspaceApplicationTransitionContext& context)>;
    using AlertContextBlock = std::function<void(KSWorkspaceAlertTransitionContext& context)>;

    // Both are required. Keeps the display's layout controller and starts
    // with an empty application context linked to the new request.
    static std::shared_ptr<KSWorkspaceTransitionRequest>
    withWorkspaceDisplay(std::shared_ptr<KSMainWorkspace> workspace, std::shared_ptr<WKSDisplay> display);
    KSWorkspaceTransitionRequest(ConstructionToken, std::shared_ptr<KSMainWorkspace> workspace,
                                 std::shared_ptr<WKSDisplay> display);

    const std::shared_ptr<WKSDisplay>& display() const { return _display; }
    // Nothing once the workspace is gone.
    std::shared_ptr<KSMainWorkspace> workspace() const { return _workspace.lock(); }
    const std::shared_ptr<KSFullScreenAlertManager>& fullScreenAlertManager() const { return _alertManager; }
    // The same manager as the alerts' own kind of it, for a caller that sees
    // that kind's definition: the workspace's own code asks the one above.
    template <class Manager = KSAlertManager> std::shared_ptr<Manager> alertManager() const {
        return std::dynamic_pointer_cast<Manager>(_alertManager);
    }
    void setAlertManager(std::shared_ptr<KSFullScreenAlertManager> alertManager) {
        _alertManager = std::move(alertManager);
    }
    const UUID& uniqueID() const { return _uniqueID; }

    // Names the workspace event that executes the request; readers elsewhere
    // recognise requests by it, so it is part of what the creator promises.
    const std::optional<std::string>& eventLabel() const { return _eventLabel; }
    void setEventLabel(std::optional<std::string> eventLabel) { _eventLabel = std::move(eventLabel); }
    template <class... Arguments>
    void setEventLabelWithFormat(fmt::format_string<Arguments...> format, Arguments&&... arguments) {
        setEventLabel(fmt::format(format, std::forward<Arguments>(arguments)...));
    }

    const TransitionCompletion& transitionCompletion() const { return _transitionCompletion; }
    void setTransitionCompletion(TransitionCompletion completion) { _transitionCompletion = std::move(completion); }
    bool isFinalized() const { return _finalized; }

    // A different context takes the request link from the one it replaces.
    const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& applicationContext() const {
        return _applicationContext;
    }
    void setApplicationContext(std::shared_ptr<KSWorkspaceApplicationTransitionContext> context);
    const std::shared_ptr<KSWorkspaceAlertTransitionContext>& alertContext() const { return _alertContext; }
    void setAlertContext(std::shared_ptr<KSWorkspaceAlertTransitionContext> context);
    // The usual way to fill a request: a missing context is made and linked
    // first. An empty block does nothing.
    void modifyApplicationContext(const ApplicationContextBlock& block);
    void modifyAlertContext(const AlertContextBlock& block);

    const std::shared_ptr<SWAuditToken>& auditToken() const { return _auditToken; }
    void setAuditToken(std::shared_ptr<SWAuditToken> auditToken) { _auditToken = std::move(auditToken); }
    // Set for a transition a gesture drives.
    const std::shared_ptr<KSWorkspaceInteractionContext>& interactionContext() const { return _interactionContext; }
    void setInteractionContext(std::shared_ptr<KSWorkspaceInteractionContext> context) {
        _interactionContext = std::move(context);
    }

    // The application context's applications and previous applications.
    std::vector<std::shared_ptr<KSWorkspaceApplication>> activatingApps() const;
    std::vector<std::shared_ptr<KSWorkspaceApplication>> deactivatingApps() const;
    virtual bool isMainWorkspaceTransitionRequest() const { return false; }

    // Once, by the transaction made for the request: fixes the request,
    // finalizes the application context and reports success.
    void finalize();
    // Ignored once finalized. Logged; the activation result is error 1 with
    // the reason, and the completion hears false.
    virtual void declineWithReason(const std::string& reason);

    // KSWorkspaceTransitionLayoutDelegate: the display's layout controller answers.
    std::shared_ptr<KSLayoutState> layoutStateForTransitionContext(KSWorkspaceTransitionContext& context) override;
    std::shared_ptr<KSLayoutState>
    originalLayoutStateForTransitionContext(const KSWorkspaceTransitionContext& context) override;
    Rect transitionContextReferenceFrameForEntity(const KSWorkspaceTransitionContext& context,
                                                  const KSWorkspaceEntity& entity) override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    // "eventLabel" (when set) and "display".
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    // Adds "alertManager", "applicationContext" and "alertContext" (each when set).
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;
    // The succinct values and each context's compact description.
    SWDescriptionBuilder compactDescriptionBuilder() const;

protected:
    template <class Request, class... Arguments> static std::shared_ptr<Request> _make(Arguments&&... arguments) {
        auto request = std::make_shared<Request>(ConstructionToken(), std::forward<Arguments>(arguments)...);
        request->_linkApplicationContext();
        return request;
    }

private:
    void _linkApplicationContext();
    // true: the completion hears it through the event "execute post-transition
    // tasks", once the workspace queue is free; false: at once.
    void _sendResult(bool finished);

    const std::shared_ptr<WKSDisplay> _display;
    // Weak: the workspace keeps its current transaction, which keeps its request.
    const std::weak_ptr<KSMainWorkspace> _workspace;
    std::shared_ptr<KSFullScreenAlertManager> _alertManager;
    const UUID _uniqueID;
    std::optional<std::string> _eventLabel;
    std::shared_ptr<KSSceneLayoutViewController> _appLayoutController;
    TransitionCompletion _transitionCompletion;
    bool _finalized = false;
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> _applicationContext;
    std::shared_ptr<KSWorkspaceAlertTransitionContext> _alertContext;
    std::shared_ptr<SWAuditToken> _auditToken;
    std::shared_ptr<KSWorkspaceInteractionContext> _interactionContext;
    mutable bool _isDescribing = false;
};

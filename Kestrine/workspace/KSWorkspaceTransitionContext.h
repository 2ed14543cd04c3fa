#pragma once

#include "scenes/KSDisplayLayoutContext.h"
#include "scenes/KSLayoutState.h"

#include "foundation/Object.h"
#include "sillwork/SWDescriptionProviding.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class KSWorkspaceEntity;
class KSWorkspaceTransitionLayoutDelegate;
class KSWorkspaceTransitionRequest;
class SWAnimationSettings;
class WKSDisplay;

// The body of a transition request: the entities to be on screen, keyed by
// layout role or by name, copies of those that were on screen, the layout
// states before and after, and the animation settings. Filled by the
// request's maker, then finalized once when the transaction for the request
// is made; from then on its layout states stay as they were. Main thread only.
class KSWorkspaceTransitionContext : public Object,
                                     public KSDisplayLayoutContext,
                                     public SWDescriptionProviding {
public:
    using EntityMap = std::map<std::string, std::shared_ptr<KSWorkspaceEntity>, std::less<>>;

    template <class Context = KSWorkspaceTransitionContext> static std::shared_ptr<Context> context() {
        return std::make_shared<Context>();
    }

    KSWorkspaceTransitionContext() = default;

    // An empty key is a programming error; nullptr removes the key.
    void setEntityForKey(std::shared_ptr<KSWorkspaceEntity> entity, std::string_view key);
    std::shared_ptr<KSWorkspaceEntity> entityForKey(std::string_view key) const;
    // The first entity, in key order, with that identifier; nullptr when none.
    std::shared_ptr<KSWorkspaceEntity> entityForIdentifier(std::string_view identifier) const;
    // Keeps a copy of `entity` without activation settings. An empty key is a
    // programming error; nullptr removes the key.
    void setPreviousEntityForKey(const std::shared_ptr<KSWorkspaceEntity>& entity, std::string_view key);
    std::shared_ptr<KSWorkspaceEntity> previousEntityForKey(std::string_view key) const;
    std::shared_ptr<KSWorkspaceEntity> previousEntityForIdentifier(std::string_view identifier) const;

    const EntityMap& entityMap() const { return _entities; }
    std::vector<std::shared_ptr<KSWorkspaceEntity>> entities() const;
    std::vector<std::shared_ptr<KSWorkspaceEntity>> previousEntities() const;

    // The target layout, asked of the layout delegate once and kept.
    std::shared_ptr<KSLayoutState> layoutState() override;
    // The layout before the transition, asked once and kept.
    std::shared_ptr<KSLayoutState> previousLayoutState();
    // The request's display; nullptr without a request.
    std::shared_ptr<WKSDisplay> display() const override;

    bool animationDisabled() const { return _animationDisabled; }
    void setAnimationDisabled(bool disabled) { _animationDisabled = disabled; }
    const std::shared_ptr<SWAnimationSettings>& animationSettings() const { return _animationSettings; }
    void setAnimationSettings(std::shared_ptr<SWAnimationSettings> settings) {
        _animationSettings = std::move(settings);
    }
    std::shared_ptr<KSWorkspaceTransitionRequest> request() const { return _request.lock(); }
    void setRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) { _request = request; }
    // The one set while it lives, else the request.
    std::shared_ptr<KSWorkspaceTransitionLayoutDelegate> layoutDelegate() const;
    void setLayoutDelegate(const std::shared_ptr<KSWorkspaceTransitionLayoutDelegate>& delegate) {
        _layoutDelegate = delegate;
    }

    // Once: computes both layout states again from the entities as they now
    // are. Finalizing without a layout delegate is a programming error.
    virtual void finalize();

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;
    // The entities, each by its succinct description.
    SWDescriptionBuilder compactDescriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const;

protected:
    bool _isFinalized() const { return _finalized; }
    const EntityMap& previousEntityMap() const { return _previousEntities; }

private:
    EntityMap _entities;
    EntityMap _previousEntities;
    bool _finalized = false;
    std::shared_ptr<KSLayoutState> _layoutState;
    std::shared_ptr<KSLayoutState> _previousLayoutState;
    bool _animationDisabled = false;
    std::shared_ptr<SWAnimationSettings> _animationSettings;
    std::weak_ptr<KSWorkspaceTransitionRequest> _request;
    std::weak_ptr<KSWorkspaceTransitionLayoutDelegate> _layoutDelegate;
};

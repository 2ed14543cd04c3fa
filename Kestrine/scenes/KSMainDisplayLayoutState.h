#pragma once

#include "scenes/KSLayoutElementDescriptor.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplayLayoutContext.h"

#include <functional>
#include <memory>

class KSBreadcrumbState;
class KSSideAppState;
class KSWorkspaceApplicationTransitionContext;

// The main display's layout: the plain layout plus the breadcrumb stack
// behind the back link, the side application's state and the state of the
// side application kept aside while the side switcher shows. Its derivation
// is the rule book of the main display: which element lands in which role,
// how the breadcrumbs grow and shrink, when a pinned side application comes
// back and which orientation the layout takes. It rewrites the context's
// entities to those of the new layout and updates the side-app state the
// scene manager remembers. Immutable.
class KSMainDisplayLayoutState : public KSLayoutState, public KSMainDisplayLayoutContext {
public:
    // What the derivation asks of the shell around it. An empty member
    // answers as nobody would: no remembered state, nothing generated, false.
    struct Environment {
        // The side-app state the main display's scene manager remembers, and storing a new one.
        std::function<std::shared_ptr<KSSideAppState>()> sideAppState;
        std::function<void(const std::shared_ptr<KSSideAppState>& state)> setSideAppState;
        // Entities for remembered and breadcrumb application identifiers.
        KSWorkspaceEntityGenerator appEntityGenerator;
        // The workspace's side-by-side switch.
        std::function<bool()> isTrellisEnabled;
        // The lock-out controller's answer: authentication is locked out.
        std::function<bool()> isLockedOut;

        // The shell's own: the main display scene manager's remembered state,
        // the application entity generator, the main workspace's
        // side-by-side switch and the shell's lock-out controller.
        static Environment mainDisplay();
    };

    // No elements, fresh breadcrumb and side-app states, the shell's active orientation.
    static std::shared_ptr<KSMainDisplayLayoutState>
    initialLayoutState(Environment environment = Environment::mainDisplay());

    KSMainDisplayLayoutState(std::vector<std::shared_ptr<KSLayoutElement>> elements,
                             std::shared_ptr<KSBreadcrumbState> breadcrumbState,
                             std::shared_ptr<KSSideAppState> sideAppState,
                             std::shared_ptr<KSSideAppState> externallyManagedSideAppState,
                             TKInterfaceOrientation orientation,
                             Environment environment = Environment::mainDisplay());

    const std::shared_ptr<KSBreadcrumbState>& breadcrumbState() const { return _breadcrumbState; }
    const std::shared_ptr<KSSideAppState>& sideAppState() const { return _sideAppState; }
    const std::shared_ptr<KSSideAppState>& externallyManagedSideAppState() const {
        return _externallyManagedSideAppState;
    }

    // Whether the workspace should let the context run: a side application
    // asked for while neither the context nor this layout has a primary one
    // is declined, as there is nothing for it to sit beside.
    bool acceptsTransitionContext(const KSWorkspaceApplicationTransitionContext& context) const;

    // The plain layout's equality plus an equal side-app state; the
    // breadcrumbs and the externally managed state take no part.
    bool isEqualToLayoutState(const KSLayoutState& state) const override;

    TKInterfaceOrientation interfaceOrientation() const override {
        return KSLayoutState::interfaceOrientation();
    }
    bool layoutContainsRole(KSLayoutRole role) const override {
        return KSLayoutState::layoutContainsRole(role);
    }
    // 2 with a breadcrumb, or with a pinned side application that has an identifier; else 1.
    std::int64_t wallpaperMode() const override;
    // 0 for an empty role; else the mode, 1 becoming 2 outside the primary role.
    std::int64_t wallpaperModeForLayoutRole(KSLayoutRole role) const override;
    bool includesStatusBarForLayoutRole(KSLayoutRole role) const override {
        return role == KSLayoutRole::Primary;
    }
    KSSideAppPresentationStyle sideAppPresentationStyle() const override;
    KSSideAppPresentationWidth sideAppWidth() const override;
    KSSideAppPresentationStyle externallyManagedSideAppPresentationStyle() const override;
    KSSideAppPresentationWidth externallyManagedSideAppWidth() const override;

    // Contexts for the endings of the side-app resize gesture; each runs its watchdog.
    // Role 3 deactivated, the primary application kept.
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> transitionContextForSuspendingSideApp() const;
    // Not animated: role 3 deactivated, the side application becomes the primary one.
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> transitionContextForSuspendingPrimaryApp() const;
    // Both applications kept, the side one asked to be pinned or not.
    std::shared_ptr<KSWorkspaceApplicationTransitionContext>
    transitionContextForSettingSideAppPinned(bool pinned) const;
    // Pinned, at that width; a width that is neither narrow nor half screen asks for no width.
    std::shared_ptr<KSWorkspaceApplicationTransitionContext>
    transitionContextForResizingSideAppToWidth(KSSideAppPresentationWidth width) const;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }

protected:
    // The shell's active interface orientation.
    TKInterfaceOrientation _defaultOrientation() const override;
    // "breadcrumbState" and "sideAppState".
    void _appendDescriptionOfStateTo(SWDescriptionBuilder& builder) const override;
    std::shared_ptr<KSLayoutState>
    _layoutStateForTransitionContext(KSWorkspaceApplicationTransitionContext& context) const override;
    std::shared_ptr<KSLayoutState>
    _stateWithElementsInterfaceOrientation(std::vector<std::shared_ptr<KSLayoutElement>> elements,
                                           TKInterfaceOrientation orientation) const override;

private:
    class Derivation;

    const std::shared_ptr<KSBreadcrumbState> _breadcrumbState;
    const std::shared_ptr<KSSideAppState> _sideAppState;
    const std::shared_ptr<KSSideAppState> _externallyManagedSideAppState;
    const Environment _environment;
};

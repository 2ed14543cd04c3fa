/*
 * Derives the main display's next layout from the current one and a transition context, and builds
 * contexts that ask for changes to the side application. A transition leaves the current state as
 * it is: a short-lived Derivation reads it, runs its steps in a fixed order over shared working
 * values and returns a new state. The steps also write to the context, so afterwards it names the
 * entities that were chosen. The remembered side app state lives outside the layout, is reached
 * through the Environment and is written only at the end of a run.
 */
#include "scenes/KSMainDisplayLayoutState.h"

#include "applications/KSActivationSettings.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "scenes/KSBreadcrumbState.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutElementIdentifiers.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSSideAppState.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "settings/KSTrellisSettings.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceDeactivatingEntity.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"

#include "base/KSLog.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "sillwork/SWSettingFlag.h"
#include "welkin/WKDisplayManager.h"

namespace {

using Element = std::shared_ptr<KSLayoutElement>;
using Entity = std::shared_ptr<KSWorkspaceEntity>;

// Null matches nothing, not even another null, so two empty roles never count as the same element.
bool matches(const KSLayoutElementIdentity* a, const KSLayoutElementIdentity* b) {
    return a && b && a->hasSameIdentityAsElement(*b);
}

// Entities and elements share the identity base, so an entity can be compared directly with an
// element.
template <class A, class B> bool matches(const std::shared_ptr<A>& a, const std::shared_ptr<B>& b) {
    return matches(static_cast<const KSLayoutElementIdentity*>(a.get()),
                   static_cast<const KSLayoutElementIdentity*>(b.get()));
}

// nullopt stands for a missing element as well as for one without an identifier, and two such
// results compare equal.
std::optional<std::string> identifierOf(const Element& element) {
    return element ? element->identifier() : std::nullopt;
}

bool isIdentifier(const Element& element, std::string_view identifier) {
    const std::optional<std::string> found = identifierOf(element);
    return found && *found == identifier;
}

Element elementOf(const Entity& entity, KSLayoutRole role) {
    return entity ? entity->layoutElementForRole(role) : nullptr;
}

bool isDeactivating(const Entity& entity) {
    return entity && entity->isDeactivatingEntity();
}

bool isPlaceholder(const Entity& entity) {
    return entity && entity->isPlaceholderEntity();
}

// False for a missing element, so a negated test also holds when the role is empty.
bool hasAttributes(const Element& element, KSLayoutAttributes attributes) {
    return element && element->hasLayoutAttributes(attributes);
}

// Copies the values into the existing object instead of sharing the pointer, so later changes to
// `state` do not reach `from`.
void take(KSSideAppState& state, const KSSideAppState& from) {
    state.setSideAppIdentifier(from.sideAppIdentifier());
    state.setPresentationStyle(from.presentationStyle());
    state.setPresentationWidth(from.presentationWidth());
}

bool isPinned(const KSSideAppState& state) {
    return state.presentationStyle() == KSSideAppPresentationStyle::Pinned;
}

bool isOverlay(const KSSideAppState& state) {
    return state.presentationStyle() == KSSideAppPresentationStyle::Overlay;
}

} // namespace

// One run of the derivation: the current layout S, the context C and the
// working values the steps hand on to each other.
class KSMainDisplayLayoutState::Derivation {
public:
    Derivation(const KSMainDisplayLayoutState& state, KSWorkspaceApplicationTransitionContext& context)
        : S(state), C(context), env(state._environment) {
        // P, OS and OB keep the current layout's elements for the whole run, while PL, SL and B
        // hold the choice for the next one. Comparing the two sets is how the steps see what
        // changes.
        P = S.elementWithRole(KSLayoutRole::Primary);
        OS = S.elementWithRole(KSLayoutRole::Side);
        OB = S.elementWithRole(KSLayoutRole::Breadcrumb);
        H = S._breadcrumbState;
        OSS = S._sideAppState;
        // M is what is remembered across layouts, OSS what the current layout stores. M is never
        // null after this, so the steps dereference it without a check.
        M = env.sideAppState ? env.sideAppState() : nullptr;
        if (!M) {
            M = KSSideAppState::initialState();
        }
        // With Trellis off all three features are off, whatever their own settings say.
        const bool trellisOn = env.isTrellisEnabled && env.isTrellisEnabled();
        const std::shared_ptr<KSPrototypeController> prototype =
            KSShellServices::current().settings().prototypeController();
        const std::shared_ptr<KSTrellisSettings>& trellis = prototype->rootSettings()->trellisSettings();
        sideAppsOn = trellisOn && trellis->enableSideApps();
        pinningOn = trellisOn && trellis->enablePinningSideApps();
        crumbsOn = trellisOn && trellis->enableBreadcrumbs();
    }

    // The order matters. The requested roles are settled first, then the side state and
    // breadcrumbs that depend on them, then the entities behind the elements, and last the rules
    // between roles. Orientation needs the final primary entity.
    std::shared_ptr<KSLayoutState> run() {
        requestedEntities();
        activatingEntity();
        externalRoles();
        // When this is skipped, R stays at its initial state and rememberR stays false, so the
        // remembered state is not overwritten.
        if (sideAppsOn) {
            sideAppState();
        }
        sideWithoutPrimary();
        breadcrumbs();
        // Without side apps, an entity asked for at the side becomes the primary. Its side entry
        // in the context may stay for now, because place() removes it when primaryEntity() puts
        // the entity into the primary role.
        if (!sideAppsOn && SL) {
            PE = SE;
            if (PE) {
                PE->setLayoutRole(KSLayoutRole::Primary);
            }
            PL = elementOf(PE, KSLayoutRole::Primary);
            dropSide(false);
            R = KSSideAppState::initialState();
        }
        primaryEntity();
        consistency();
        const TKInterfaceOrientation orientation = newOrientation();
        // A layout without a primary stores Unknown. The side state still needs a real orientation
        // to work with, so it gets the default one in that case.
        const TKInterfaceOrientation stored = PL ? orientation : TKInterfaceOrientation::Unknown;
        // Must run before the result is built, because it can reset H, which is passed to the new
        // state below.
        std::shared_ptr<KSSideAppState> R2 = storedSideAppState(PL ? orientation : S._defaultOrientation());
        // The current side state is handed on as the externally managed one only while an inactive
        // side element is kept.
        std::shared_ptr<KSSideAppState> X = E5 ? OSS : KSSideAppState::initialState();
        auto result = std::make_shared<KSMainDisplayLayoutState>(checkedElements(), H, std::move(R2),
                                                                 std::move(X), stored, env);
        // R is remembered, not the variant stored in the layout. A half screen width narrowed for
        // portrait is therefore still remembered as half screen and can return in landscape.
        if (rememberR && env.setSideAppState) {
            env.setSideAppState(R);
        }
        return result;
    }

private:
    // Starts from the current elements and lets the context replace them. A named entity without
    // an element for its role empties that role; a placeholder counts as not named, so the current
    // element stays and only its activation settings are used later.
    void requestedEntities() {
        PL = P;
        if (Entity named = C.entityForLayoutRole(KSLayoutRole::Primary);
            named && !named->isPlaceholderEntity()) {
            PL = named->layoutElementForRole(KSLayoutRole::Primary);
            PE = PL ? named : nullptr;
        }
        SL = OS;
        // A side entity set here or in activatingEntity() marks an explicit request and later
        // selects explicitSide() over implicitSide().
        if (Entity named = C.entityForLayoutRole(KSLayoutRole::Side);
            named && !named->isPlaceholderEntity()) {
            SL = named->layoutElementForRole(KSLayoutRole::Side);
            SE = SL ? named : nullptr;
        }
    }

    // Finds a role for an entity that was activated without one. An entity that matches the side
    // element but not the primary goes to the side; otherwise it becomes the primary, unless it is
    // the application waiting behind the side switcher.
    void activatingEntity() {
        const Entity A = C.activatingEntity();
        if (!A) {
            return;
        }
        const Element inactiveSide = S.elementWithRole(KSLayoutRole::ExternalInactiveSide);
        // The side switcher is showing and its waiting application was picked, so it goes back to
        // the side instead of replacing the primary.
        if (isIdentifier(OS, KSSideSwitcherLayoutIdentifier) && matches(A, inactiveSide)) {
            SE = A;
            SL = A->layoutElementForRole(KSLayoutRole::Side);
            place(A, KSLayoutRole::Side);
        } else if (matches(A, PL) || !matches(A, SL)) {
            if (Element element = A->layoutElementForRole(KSLayoutRole::Primary)) {
                PE = A;
                PL = std::move(element);
                place(A, KSLayoutRole::Primary);
                // A new primary also closes the side switcher, and the application waiting behind
                // it returns to the side. This is skipped when the side is being deactivated or
                // when the new primary is itself a switcher.
                if (!isDeactivating(C.entityForLayoutRole(KSLayoutRole::Side)) &&
                    isIdentifier(OS, KSSideSwitcherLayoutIdentifier) &&
                    !isIdentifier(PL, KSPrimarySwitcherLayoutIdentifier)) {
                    SL = inactiveSide;
                }
            }
        } else if (Element element = A->layoutElementForRole(KSLayoutRole::Side)) {
            SE = A;
            SL = std::move(element);
            place(A, KSLayoutRole::Side);
        }
        // Cleared even if the entity had no element for the role; the roles then stay as they were
        // requested.
        C.setActivatingEntity(nullptr);
    }

    // Keeps the applications that wait behind a switcher. An entity named by the context wins;
    // otherwise the old element is carried on only while a switcher shows. The primary switcher
    // keeps both inactive roles, the side switcher only the inactive side. In all other cases they
    // drop out of the layout.
    void externalRoles() {
        if (Entity named = C.entityForLayoutRole(KSLayoutRole::ExternalInactivePrimary)) {
            E4 = named->layoutElementForRole(KSLayoutRole::ExternalInactivePrimary);
        } else if (isIdentifier(PL, KSPrimarySwitcherLayoutIdentifier)) {
            if (const Element old = S.elementWithRole(KSLayoutRole::ExternalInactivePrimary)) {
                const Entity entity = old->workspaceEntity();
                C.setEntityForLayoutRole(entity, KSLayoutRole::ExternalInactivePrimary);
                E4 = entity ? entity->layoutElementForRole(KSLayoutRole::ExternalInactivePrimary) : old;
            }
        }
        if (Entity named = C.entityForLayoutRole(KSLayoutRole::ExternalInactiveSide)) {
            E5 = named->layoutElementForRole(KSLayoutRole::ExternalInactiveSide);
        } else if (isIdentifier(PL, KSPrimarySwitcherLayoutIdentifier) ||
                   isIdentifier(SL, KSSideSwitcherLayoutIdentifier)) {
            if (const Element old = S.elementWithRole(KSLayoutRole::ExternalInactiveSide)) {
                C.setEntityForLayoutRole(old->workspaceEntity(), KSLayoutRole::ExternalInactiveSide);
                E5 = old;
            }
        }
    }

    void sideAppState() {
        if (SE) {
            explicitSide();
        } else {
            implicitSide();
        }
    }

    // Builds R for a side entity that was asked for. Its activation settings decide style and
    // width, and whatever they leave open comes from `base`.
    void explicitSide() {
        R->setSideAppIdentifier(identifierOf(SL));
        // If the old primary could be presented at any size, the current layout's side state is
        // the starting point; otherwise the remembered one is.
        const KSSideAppState& base = hasAttributes(P, KSLayoutAttributePresentationAtAnySize) ? *OSS : *M;
        bool styled = false;
        KSSideAppPresentationStyle style = KSSideAppPresentationStyle::Overlay;
        // A primary without dynamic resizing gets an overlay, whatever the pin setting says. With
        // it, a pin request gives Pinned if pinning is on. An explicit no gives Overlay, but only
        // for the side application already there; for a different one the base style stays.
        if (hasAttributes(PL, KSLayoutAttributeDynamicResizing)) {
            style = base.presentationStyle();
            if (pinningOn && SE->boolForActivationSetting(kKSAppActivationSettingPinSideApp)) {
                style = KSSideAppPresentationStyle::Pinned;
                styled = true;
            } else if (SWSettingFlagIsExplicitNo(
                           SE->flagForActivationSetting(kKSAppActivationSettingPinSideApp)) &&
                       matches(OS, SL)) {
                style = KSSideAppPresentationStyle::Overlay;
                styled = true;
            }
        }
        R->setPresentationStyle(style);
        // Narrow wins if both resize settings are on. Without either, the width comes from `base`
        // and is remembered only when the style was asked for explicitly.
        if (SE->boolForActivationSetting(kKSAppActivationSettingResizeSideAppNarrow)) {
            R->setPresentationWidth(KSSideAppPresentationWidth::Narrow);
            rememberR = true;
        } else if (SE->boolForActivationSetting(kKSAppActivationSettingResizeSideAppLarge)) {
            R->setPresentationWidth(KSSideAppPresentationWidth::HalfScreen);
            rememberR = true;
        } else {
            R->setPresentationWidth(base.presentationWidth());
            rememberR = styled;
        }
        // A new side application is remembered even without a style or width request. Other
        // entities, such as a switcher, do not cause this by their identifier alone.
        if (SE->isApplicationEntity() && M->sideAppIdentifier() != R->sideAppIdentifier()) {
            rememberR = true;
        }
    }

    // Decides the side when nobody asked for it. There are three outcomes: carry on from the
    // current side, bring back the remembered pinned application, or have no side state beyond the
    // remembered identifier.
    void implicitSide() {
        const bool deactivating = isDeactivating(C.entityForLayoutRole(KSLayoutRole::Side));
        // Includes the identifier check that the dereference in the restoring branch relies on.
        const bool rememberedPinned = isPinned(*M) && M->sideAppIdentifier() && pinningOn;
        // Lets the pin return even if the old primary could already be presented at any size.
        // Going from one such primary to another otherwise restores nothing; it does when the
        // remembered application is one of the two.
        const bool rememberedHere =
            M->sideAppIdentifier() == identifierOf(P) || M->sideAppIdentifier() == identifierOf(PL);
        if (!deactivating && P && PL && OS) {
            if (identifierOf(PL) == identifierOf(OS)) {
                // The side application was asked for as primary: both stay where they are.
                SE = PE;
                SL = PE ? PE->layoutElementForRole(KSLayoutRole::Side) : OS;
                PL = P;
                // With PE cleared, primaryEntity() looks up the entity that belongs to the old
                // primary.
                PE = nullptr;
            } else if (PE && PE->isApplicationEntity() && isOverlay(*OSS)) {
                // Opening another application as primary closes an overlay, while a pinned side
                // application stays.
                SL = nullptr;
                SE = nullptr;
            } else if (matches(P, PL) || !isPinned(*OSS)) {
                // SL keeps its element; consistency() finds the entity for it later.
                SE = nullptr;
            } else if (isIdentifier(OS, KSSideSwitcherLayoutIdentifier)) {
                // The pinned side shows the switcher while the primary changes, so the application
                // waiting behind the switcher takes its place again.
                SL = S.elementWithRole(KSLayoutRole::ExternalInactiveSide);
                SE = C.previousEntityForLayoutRole(KSLayoutRole::ExternalInactiveSide);
            } else {
                SE = nullptr;
            }
            take(*R, *OSS);
        } else if (PL && rememberedPinned && hasAttributes(PL, KSLayoutAttributePresentationAtAnySize) &&
                   !deactivating &&
                   (!hasAttributes(P, KSLayoutAttributePresentationAtAnySize) || rememberedHere)) {
            // The remembered pinned side application comes back.
            if (identifierOf(PL) == M->sideAppIdentifier()) {
                // The remembered side application is now the primary and cannot also sit beside
                // itself. Remembering it as a narrow overlay stops the pin from being restored on
                // the next transition.
                R->setPresentationStyle(KSSideAppPresentationStyle::Overlay);
                R->setPresentationWidth(KSSideAppPresentationWidth::Narrow);
                rememberR = true;
            } else {
                // Only the element is kept here. consistency() gets the entity from it and enters
                // it in the context.
                const Entity entity =
                    env.appEntityGenerator ? env.appEntityGenerator(*M->sideAppIdentifier()) : nullptr;
                SL = elementOf(entity, KSLayoutRole::Side);
                R->setPresentationStyle(KSSideAppPresentationStyle::Pinned);
                R->setPresentationWidth(M->presentationWidth());
            }
            R->setSideAppIdentifier(M->sideAppIdentifier());
            SE = nullptr;
        } else {
            if (PL) {
                R->setSideAppIdentifier(M->sideAppIdentifier());
                // Writing R replaces the remembered style and width with the initial ones but
                // keeps the identifier. That happens when the remembered application is now the
                // primary, or when the side is deactivated without going to the primary switcher.
                rememberR = R->sideAppIdentifier() == identifierOf(PL) ||
                            (deactivating && !isIdentifier(PL, KSPrimarySwitcherLayoutIdentifier));
            }
            SE = nullptr;
        }
    }

    // Enforces that a side element needs a primary beside it, and falls back on the current
    // primary if the context left none.
    void sideWithoutPrimary() {
        if (!SL || PL) {
            return;
        }
        if (!P) {
            // Nothing for the side application to sit beside; the workspace
            // should have declined the request (acceptsTransitionContext).
            KSLogCommon().error("Activating %{public}s as side app without anything as primary; dropping it",
                                identifierOf(SL).value_or(""));
            dropSide(true);
            R = KSSideAppState::initialState();
            rememberR = false;
            return;
        }
        if (matches(P, SL)) {
            // The primary application was asked for as side application: it stays primary.
            PE = SE;
            if (PE) {
                // The entity was given as the side one, so its role is changed before
                // primaryEntity() asks it for a primary element.
                PE->setLayoutRole(KSLayoutRole::Primary);
            }
            PL = P;
            dropSide(false);
            R = KSSideAppState::initialState();
        } else {
            PL = P;
        }
    }

    // Keeps the trail of earlier primaries. Going from a to b pushes a and shows it as the
    // breadcrumb. Going back to a then pops it, and the last identifier still on the trail, if
    // there is one, becomes the breadcrumb. An unchanged primary keeps its breadcrumb.
    void breadcrumbs() {
        if (!crumbsOn) {
            B = nullptr;
            H = KSBreadcrumbState::initialState();
            return;
        }
        // H stays as it is here, but no breadcrumb element goes into the new layout.
        if (!P || !PL) {
            return;
        }
        if (OB && matches(P, PL)) {
            B = KSLayoutElement::elementWithDescriptorRole(*OB, KSLayoutRole::Breadcrumb);
        } else if (OB && matches(OB, PL)) {
            H = H->breadcrumbStateAfterPoppingIdentifier(*OB->identifier());
            if (!H->breadcrumbIdentifiers().empty() && env.appEntityGenerator) {
                B = elementOf(env.appEntityGenerator(H->breadcrumbIdentifiers().back()),
                              KSLayoutRole::Breadcrumb);
            }
        } else if (!matches(P, PL)) {
            H = H->breadcrumbStateAfterPushingIdentifier(*P->identifier());
            B = KSLayoutElement::elementWithDescriptorRole(*P, KSLayoutRole::Breadcrumb);
        }
        // If the breadcrumb turns out to be the primary itself and that primary lacks the any-size
        // attribute, the whole trail is cleared. With the attribute, consistency() removes just
        // the element and the trail stays.
        if (B && matches(PL, B) && !hasAttributes(PL, KSLayoutAttributePresentationAtAnySize)) {
            B = nullptr;
            H = KSBreadcrumbState::initialState();
        }
    }

    // Makes sure an entity stands behind the primary element. The context's entity is used if it
    // has the same identity, else the element's own. With no element at all it is the home screen.
    void primaryEntity() {
        const Entity named = C.entityForLayoutRole(KSLayoutRole::Primary);
        if (!PE) {
            if (PL) {
                PE = matches(named, PL) ? named : PL->workspaceEntity();
            } else {
                PE = named && named->isHomeScreenEntity()
                         ? named
                         : KSWorkspaceEntity::entity<KSWorkspaceHomeScreenEntity>();
            }
        }
        // A placeholder names no application but can carry activation settings. They are moved to
        // the real entity before place() overwrites the placeholder.
        if (isPlaceholder(named) && PE) {
            PE->applyActivationSettings(named->activationSettings());
        }
        // An entity that did not come from the context must supply its own element, so that
        // element and entity belong together. PL can become null here, which consistency()
        // handles.
        if (!PE || PE != named) {
            PL = elementOf(PE, KSLayoutRole::Primary);
        }
        place(PE, KSLayoutRole::Primary);
    }

    // Applies the rules between roles once the primary is final: no side or breadcrumb without a
    // primary, and no application in two of these roles.
    void consistency() {
        if (!PL) {
            dropSide(true);
            dropBreadcrumb();
            return;
        }
        // The primary wins over the side, and both win over the breadcrumb.
        if (matches(PL, SL)) {
            dropSide(true);
        }
        if (matches(PL, B) || matches(SL, B)) {
            dropBreadcrumb();
        }
        // The side element was carried over or restored without an entity, so it gets one by the
        // same lookup as the primary.
        if (!SE && SL) {
            const Entity named = C.entityForLayoutRole(KSLayoutRole::Side);
            SE = matches(named, SL) ? named : SL->workspaceEntity();
            if (isPlaceholder(named) && SE) {
                SE->applyActivationSettings(named->activationSettings());
            }
            if (!SE || SE != named) {
                SL = elementOf(SE, KSLayoutRole::Side);
            }
            place(SE, KSLayoutRole::Side);
        }
        // The breadcrumb is rebuilt from its entity. If there is no entity or it has no breadcrumb
        // element, the role is emptied in the context too.
        if (B) {
            const Entity entity = B->workspaceEntity();
            B = elementOf(entity, KSLayoutRole::Breadcrumb);
            C.setEntityForLayoutRole(B ? entity : nullptr, KSLayoutRole::Breadcrumb);
        }
        if (SL) {
            sideConsistency();
        }
    }

    // Checks R against what the chosen applications allow. The steps after a drop still run, so
    // they must cope with an empty SL and SE.
    void sideConsistency() {
        // A pinned side needs pinning to be on and a primary that can be presented at any size.
        if (isPinned(*R) && !(pinningOn && hasAttributes(PL, KSLayoutAttributePresentationAtAnySize))) {
            dropSide(true);
        }
        // Half screen is a width for pinned side applications only; an overlay falls back to
        // narrow.
        if (isOverlay(*R) && R->presentationWidth() == KSSideAppPresentationWidth::HalfScreen) {
            R->setPresentationWidth(KSSideAppPresentationWidth::Narrow);
        }
        // Changing the width of the same pinned application resizes both sides, so both must
        // support dynamic resizing. If the primary does not, a request to go from narrow to half
        // screen leaves it narrow.
        if (isPinned(*R) && R->sideAppIdentifier() == OSS->sideAppIdentifier() &&
            R->presentationWidth() != OSS->presentationWidth() &&
            !(hasAttributes(PL, KSLayoutAttributeDynamicResizing) &&
              hasAttributes(SL, KSLayoutAttributeDynamicResizing))) {
            R->setPresentationWidth(OSS->presentationWidth());
        }
        if (SL && !SL->supportsLayoutRole(KSLayoutRole::Side)) {
            R = KSSideAppState::initialState();
            dropSide(true);
        }
        // While locked out, a side application may stay only if primary and side are both
        // unchanged. PL can be dereferenced because consistency() returns early without a primary.
        if (SE && env.isLockedOut && env.isLockedOut()) {
            const bool unchanged = P && P->isEqual(*PL) && OS && SL && OS->isEqual(*SL);
            if (!unchanged) {
                dropSide(true);
            }
        }
    }

    // The context's orientation comes first, then the primary entity's preference on the main
    // display, then the current layout's orientation.
    TKInterfaceOrientation newOrientation() const {
        TKInterfaceOrientation orientation = C.interfaceOrientation();
        if (orientation == TKInterfaceOrientation::Unknown && PE) {
            orientation =
                PE->preferredInterfaceOrientationOnDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
        }
        if (orientation == TKInterfaceOrientation::Unknown) {
            orientation = S.interfaceOrientation();
        }
        return orientation;
    }

    // Adapts the side state to the orientation for the layout alone. Changes are made to a copy,
    // because R may still be written to the remembered state.
    std::shared_ptr<KSSideAppState> storedSideAppState(TKInterfaceOrientation orientation) {
        std::shared_ptr<KSSideAppState> stored = R;
        if (SL && isPinned(*R)) {
            if (TKInterfaceOrientationIsPortrait(orientation) &&
                R->presentationWidth() == KSSideAppPresentationWidth::HalfScreen) {
                // Half screen does not fit beside a portrait primary; the remembered width stays.
                stored = R->copy();
                stored->setPresentationWidth(KSSideAppPresentationWidth::Narrow);
            }
            // For the side switcher the comparison uses the application the old layout had at the
            // side, since the switcher's own identifier says nothing about whose width is
            // remembered.
            const std::optional<std::string>& reference =
                stored->sideAppIdentifier() == KSSideSwitcherLayoutIdentifier ? OSS->sideAppIdentifier()
                                                                              : M->sideAppIdentifier();
            // Undoes the portrait narrowing. If the layout turns from portrait to landscape with a
            // narrow side while M still says half screen, the stored width becomes half screen
            // again.
            if (TKInterfaceOrientationIsPortrait(S.interfaceOrientation()) &&
                TKInterfaceOrientationIsLandscape(orientation) && stored->sideAppIdentifier() == reference &&
                stored->presentationWidth() == KSSideAppPresentationWidth::Narrow &&
                M->presentationWidth() == KSSideAppPresentationWidth::HalfScreen) {
                stored = stored->copy();
                stored->setPresentationWidth(KSSideAppPresentationWidth::HalfScreen);
            }
        }
        // An empty layout also loses its breadcrumb trail.
        if (!SL && !PL) {
            H = KSBreadcrumbState::initialState();
            stored = KSSideAppState::initialState();
        }
        return stored;
    }

    // Collects the filled roles, primary first, and raises if an element has no view controller
    // class, so no such element gets into a layout.
    std::vector<Element> checkedElements() const {
        std::vector<Element> elements;
        for (const Element& element : {PL, SL, B, E5, E4}) {
            if (!element) {
                continue;
            }
            if (element->viewControllerClass().empty()) {
                RaiseInternalInconsistency(LogFormat::format(
                    "somehow we ended up with a bogus layout element: %@", {element->description()}));
            }
            elements.push_back(element);
        }
        return elements;
    }

    // Puts `entity` into `role` of the context, taking it out of the other
    // local role it may still stand in: one entity is in one role only.
    void place(const Entity& entity, KSLayoutRole role) {
        // A null entity only empties `role`; there is nothing to take out of the other roles.
        if (entity) {
            KSEnumerateLocalLayoutRoles([&](KSLayoutRole other) {
                if (other != role && C.entityForLayoutRole(other) == entity) {
                    C.setEntityForLayoutRole(nullptr, other);
                }
            });
        }
        C.setEntityForLayoutRole(entity, role);
    }

    // Empties the side role here and, when asked, in the context.
    void dropSide(bool inContext) {
        // R is left alone; callers that also want the side state reset do that themselves.
        SL = nullptr;
        SE = nullptr;
        if (inContext) {
            C.setEntityForLayoutRole(nullptr, KSLayoutRole::Side);
        }
    }

    // Only the element and the context's entry go; the trail in H is kept.
    void dropBreadcrumb() {
        B = nullptr;
        C.setEntityForLayoutRole(nullptr, KSLayoutRole::Breadcrumb);
    }

    // These are borrowed references, and env belongs to S. A derivation must not outlive the state
    // and context it was made with.
    const KSMainDisplayLayoutState& S;
    KSWorkspaceApplicationTransitionContext& C;
    const Environment& env;
    bool sideAppsOn = false;
    bool pinningOn = false;
    bool crumbsOn = false;

    Element P, OS, OB;
    std::shared_ptr<KSBreadcrumbState> H;
    std::shared_ptr<KSSideAppState> OSS, M;

    // A null entity beside a set element means that the element was carried over or restored and
    // its entity is still to be looked up.
    Entity PE, SE;
    Element PL, SL, B, E4, E5;
    std::shared_ptr<KSSideAppState> R = KSSideAppState::initialState();
    // Set when R should replace the remembered side app state at the end of the run.
    bool rememberR = false;
};

// Connects the derivation to the running shell. The lambdas look up their services at each call,
// so a workspace or scene manager created later is still found.
KSMainDisplayLayoutState::Environment KSMainDisplayLayoutState::Environment::mainDisplay() {
    Environment environment;
    environment.appEntityGenerator = KSWorkspaceApplication::applicationEntityGenerator();
    environment.isTrellisEnabled = [] {
        const std::shared_ptr<KSMainWorkspace> workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
        return workspace && workspace->isTrellisEnabled();
    };
    // Without a host or controller the device counts as not locked out.
    environment.isLockedOut = [] {
        const auto& host = KSShellServices::current().workspace().deviceAccessHost();
        const std::shared_ptr<KSFLockOutController> controller =
            host ? host->lockOutController() : nullptr;
        return controller && controller->isLockedOut();
    };
    environment.sideAppState = []() -> std::shared_ptr<KSSideAppState> {
        const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
        return manager ? manager->sideAppState() : nullptr;
    };
    // Without a scene manager the state is not remembered.
    environment.setSideAppState = [](const std::shared_ptr<KSSideAppState>& state) {
        if (const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager()) {
            manager->setSideAppState(state);
        }
    };
    return environment;
}

std::shared_ptr<KSMainDisplayLayoutState>
KSMainDisplayLayoutState::initialLayoutState(Environment environment) {
    return std::make_shared<KSMainDisplayLayoutState>(
        std::vector<std::shared_ptr<KSLayoutElement>>{}, KSBreadcrumbState::initialState(),
        KSSideAppState::initialState(), KSSideAppState::initialState(), TKInterfaceOrientation::Unknown,
        std::move(environment));
}

// Null states are replaced by initial ones, which is why the accessors dereference the members
// without checks.
KSMainDisplayLayoutState::KSMainDisplayLayoutState(
    std::vector<std::shared_ptr<KSLayoutElement>> elements,
    std::shared_ptr<KSBreadcrumbState> breadcrumbState, std::shared_ptr<KSSideAppState> sideAppState,
    std::shared_ptr<KSSideAppState> externallyManagedSideAppState, TKInterfaceOrientation orientation,
    Environment environment)
    : KSLayoutState(std::move(elements), orientation),
      _breadcrumbState(breadcrumbState ? std::move(breadcrumbState) : KSBreadcrumbState::initialState()),
      _sideAppState(sideAppState ? std::move(sideAppState) : KSSideAppState::initialState()),
      _externallyManagedSideAppState(externallyManagedSideAppState ? std::move(externallyManagedSideAppState)
                                                                   : KSSideAppState::initialState()),
      _environment(std::move(environment)) {}

// Declines only a real side request that has no primary to sit beside, neither in the context nor
// in the current layout. On an empty layout, a side entity alone is declined; together with a
// primary that has an element it is accepted.
bool KSMainDisplayLayoutState::acceptsTransitionContext(
    const KSWorkspaceApplicationTransitionContext& context) const {
    const Entity side = context.entityForLayoutRole(KSLayoutRole::Side);
    if (!side || side->isPlaceholderEntity() || !side->layoutElementForRole(KSLayoutRole::Side)) {
        return true;
    }
    const Entity primary = context.entityForLayoutRole(KSLayoutRole::Primary);
    return elementOf(primary, KSLayoutRole::Primary) || elementWithRole(KSLayoutRole::Primary);
}

// Adds the side app state to the base comparison. The breadcrumb trail and the externally managed
// state are not compared here. The cast requires `state` to be a main display layout state as
// well.
bool KSMainDisplayLayoutState::isEqualToLayoutState(const KSLayoutState& state) const {
    if (!KSLayoutState::isEqualToLayoutState(state)) {
        return false;
    }
    const auto& main = static_cast<const KSMainDisplayLayoutState&>(state);
    return _sideAppState->isEqual(*main._sideAppState);
}

// A breadcrumb, or a pinned side application with an identifier, gives 2. A lone primary or one
// with an overlay gives 1.
std::int64_t KSMainDisplayLayoutState::wallpaperMode() const {
    if (layoutContainsRole(KSLayoutRole::Breadcrumb)) {
        return 2;
    }
    if (!layoutContainsRole(KSLayoutRole::Side)) {
        return 1;
    }
    return _sideAppState->sideAppIdentifier() && isPinned(*_sideAppState) ? 2 : 1;
}

// Roles other than the primary never get 1. With an overlay side application the primary gives 1,
// the side 2 and an empty role 0.
std::int64_t KSMainDisplayLayoutState::wallpaperModeForLayoutRole(KSLayoutRole role) const {
    if (!layoutContainsRole(role)) {
        return 0;
    }
    const std::int64_t mode = wallpaperMode();
    return mode == 1 && role != KSLayoutRole::Primary ? 2 : mode;
}

KSSideAppPresentationStyle KSMainDisplayLayoutState::sideAppPresentationStyle() const {
    return _sideAppState->presentationStyle();
}

KSSideAppPresentationWidth KSMainDisplayLayoutState::sideAppWidth() const {
    return _sideAppState->presentationWidth();
}

KSSideAppPresentationStyle KSMainDisplayLayoutState::externallyManagedSideAppPresentationStyle() const {
    return _externallyManagedSideAppState->presentationStyle();
}

KSSideAppPresentationWidth KSMainDisplayLayoutState::externallyManagedSideAppWidth() const {
    return _externallyManagedSideAppState->presentationWidth();
}

// Used when a layout has no primary to take an orientation from; Portrait if there is no window
// host.
TKInterfaceOrientation KSMainDisplayLayoutState::_defaultOrientation() const {
    const auto& host = KSShellServices::current().base().windowHost();
    return host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
}

// A background transition returns this same state and leaves the context untouched. The const cast
// is needed because the return type is not const.
std::shared_ptr<KSLayoutState> KSMainDisplayLayoutState::_layoutStateForTransitionContext(
    KSWorkspaceApplicationTransitionContext& context) const {
    if (context.isBackground()) {
        return std::const_pointer_cast<KSMainDisplayLayoutState>(sharedFromThis<KSMainDisplayLayoutState>());
    }
    return Derivation(*this, context).run();
}

// Carries over only the environment; breadcrumb and side states start from their initial values.
std::shared_ptr<KSLayoutState> KSMainDisplayLayoutState::_stateWithElementsInterfaceOrientation(
    std::vector<std::shared_ptr<KSLayoutElement>> elements, TKInterfaceOrientation orientation) const {
    return std::make_shared<KSMainDisplayLayoutState>(
        std::move(elements), KSBreadcrumbState::initialState(), KSSideAppState::initialState(),
        KSSideAppState::initialState(), orientation, _environment);
}

namespace {

std::shared_ptr<KSWorkspaceApplicationTransitionContext> watchedContext() {
    auto context = KSWorkspaceTransitionContext::context<KSWorkspaceApplicationTransitionContext>();
    context->setAlwaysRunsWatchdog(true);
    return context;
}

Entity entityInRole(const KSLayoutState& state, KSLayoutRole role) {
    const Element element = state.elementWithRole(role);
    return element ? element->workspaceEntity() : nullptr;
}

} // namespace

// The deactivating entity is needed because an unnamed side role would make the derivation keep
// the current side element.
std::shared_ptr<KSWorkspaceApplicationTransitionContext>
KSMainDisplayLayoutState::transitionContextForSuspendingSideApp() const {
    auto context = watchedContext();
    context->setApplicationForLayoutRole(entityInRole(*this, KSLayoutRole::Primary), KSLayoutRole::Primary);
    context->setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceDeactivatingEntity>(),
                                    KSLayoutRole::Side);
    return context;
}

// Moves the side application up to primary. With a as primary and b at the side, the context asks
// for b as primary and a deactivated side.
std::shared_ptr<KSWorkspaceApplicationTransitionContext>
KSMainDisplayLayoutState::transitionContextForSuspendingPrimaryApp() const {
    auto context = watchedContext();
    context->setAnimationDisabled(true);
    context->setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceDeactivatingEntity>(),
                                    KSLayoutRole::Side);
    context->setApplicationForLayoutRole(entityInRole(*this, KSLayoutRole::Side), KSLayoutRole::Primary);
    return context;
}

// Asks for the same two applications again, with the pin choice as an activation setting on the
// side entity. Unpinning has to be an explicit no, since explicitSide() treats an unset flag as no
// request.
std::shared_ptr<KSWorkspaceApplicationTransitionContext>
KSMainDisplayLayoutState::transitionContextForSettingSideAppPinned(bool pinned) const {
    auto context = watchedContext();
    context->setApplicationForLayoutRole(entityInRole(*this, KSLayoutRole::Primary), KSLayoutRole::Primary);
    const Entity side = entityInRole(*this, KSLayoutRole::Side);
    context->setApplicationForLayoutRole(side, KSLayoutRole::Side);
    if (side) {
        side->setFlagForActivationSetting(SWSettingFlagForBool(pinned), kKSAppActivationSettingPinSideApp);
    }
    return context;
}

// Builds on the pinning context because sideConsistency() would narrow an overlay that asks for
// half screen. Without a side entity the context is returned with no resize request.
std::shared_ptr<KSWorkspaceApplicationTransitionContext>
KSMainDisplayLayoutState::transitionContextForResizingSideAppToWidth(KSSideAppPresentationWidth width) const {
    auto context = transitionContextForSettingSideAppPinned(true);
    const Entity side = context->entityForLayoutRole(KSLayoutRole::Side);
    if (!side) {
        return context;
    }
    // Any other width sets no resize flag, so the derivation takes the width from its base state.
    if (width == KSSideAppPresentationWidth::HalfScreen) {
        side->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingResizeSideAppLarge);
    } else if (width == KSSideAppPresentationWidth::Narrow) {
        side->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingResizeSideAppNarrow);
    }
    return context;
}

void KSMainDisplayLayoutState::_appendDescriptionOfStateTo(SWDescriptionBuilder& builder) const {
    builder.appendObjectWithName(_breadcrumbState, "breadcrumbState");
    builder.appendObjectWithName(_sideAppState, "sideAppState");
}

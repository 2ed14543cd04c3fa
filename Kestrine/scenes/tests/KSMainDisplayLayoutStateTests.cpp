/*
 * Derives main display layouts from a current layout and a transition context, and checks both
 * results of that step: the new layout and the entities rewritten in the context. The fixture
 * supplies installed applications and an environment of callbacks that read its own fields, so a
 * test can switch side apps off, lock them out or preset the remembered side state. A typical test
 * builds a layout with state(), fills a context, calls derive() and then inspects the two. Because
 * a derivation changes its context and may store a side state in the fixture, the order of
 * derivations within a test matters.
 */
#include "base/KSShellServices.h"
#include "scenes/KSAppActivationOrientationLayoutContext.h"
#include "scenes/KSBreadcrumbState.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSSideAppState.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "settings/KSTrellisSettings.h"
#include "testsupport/KSTestDevice.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceDeactivatingEntity.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"

#include "foundation/InternalInconsistencyException.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Entity = std::shared_ptr<KSWorkspaceEntity>;
using Context = std::shared_ptr<KSWorkspaceApplicationTransitionContext>;
using KSTestDevice::application;
using KSTestDevice::install;

const std::string kA = "com.example.a";
const std::string kB = "com.example.b";
const std::string kC = "com.example.c";
// Installed without the flag the other three get, which makes it the application that cannot share
// the display: a request for it in the side role ends up in the primary role.
const std::string kFull = "com.example.fullscreen";

// An entity that can only be primary and names no view controller.
class BareEntity final : public KSWorkspaceEntity {
protected:
    std::shared_ptr<KSWorkspaceEntity> _newEntityOfSameClass() const override {
        return std::make_shared<BareEntity>();
    }
    // Accepting the primary role matters: the entity has to get as far as becoming a layout
    // element, so that the missing view controller is what trips the assertion.
    bool _supportsLayoutRole(KSLayoutRole role) const override { return role == KSLayoutRole::Primary; }
};

class KSMainDisplayLayoutStateTests : public testing::Test {
protected:
    void SetUp() override {
        install({application(kA, true), application(kB, true), application(kC, true), application(kFull)},
                true);
        // The callbacks capture the fixture and read its fields when they are called. A test may
        // therefore change remembered, trellisOn or lockedOut after a layout was built and still
        // affect its next derivation.
        environment.sideAppState = [this] { return remembered; };
        // Writes the field the getter above reads, so a side state stored by one derivation is
        // what the next one finds. The rotation test depends on this loop.
        environment.setSideAppState = [this](const std::shared_ptr<KSSideAppState>& state) {
            remembered = state;
        };
        environment.appEntityGenerator = KSWorkspaceApplication::applicationEntityGenerator();
        environment.isTrellisEnabled = [this] { return trellisOn; };
        environment.isLockedOut = [this] { return lockedOut; };
        // The cases are those of a tablet that keeps breadcrumbs (off unless turned on).
        KSShellServices::current()
            .settings().prototypeController()
            ->rootSettings()
            ->trellisSettings()
            ->enableBreadcrumbs = true;
    }

    static Entity app(const std::string& identifier) {
        return KSWorkspaceApplication::applicationEntityGenerator()(identifier);
    }
    // The element is obtained from the application's entity, so its attributes and supported roles
    // are the application's own and not values written by hand.
    static std::shared_ptr<KSLayoutElement> in(const std::string& identifier, KSLayoutRole role) {
        return app(identifier)->layoutElementForRole(role);
    }
    // The setters change the object that initialState() returned, so this helper counts on getting
    // one of its own from each call.
    static std::shared_ptr<KSSideAppState> sideState(const std::string& identifier,
                                                     KSSideAppPresentationStyle style,
                                                     KSSideAppPresentationWidth width) {
        auto state = KSSideAppState::initialState();
        state->setSideAppIdentifier(identifier);
        state->setPresentationStyle(style);
        state->setPresentationWidth(width);
        return state;
    }
    // The trail and the breadcrumb element are separate inputs and nothing here ties them
    // together: a case with kC in the breadcrumb role must also list kC in crumbs. Orientation
    // defaults to portrait, which matters for widths, since a pinned half-width side is narrow
    // there.
    std::shared_ptr<KSMainDisplayLayoutState>
    state(std::vector<std::shared_ptr<KSLayoutElement>> elements, std::vector<std::string> crumbs = {},
          std::shared_ptr<KSSideAppState> side = nullptr,
          TKInterfaceOrientation orientation = TKInterfaceOrientation::Portrait) const {
        return std::make_shared<KSMainDisplayLayoutState>(
            std::move(elements), std::make_shared<KSBreadcrumbState>(std::move(crumbs)), std::move(side),
            nullptr, orientation, environment);
    }
    // The context is taken by non-const reference because the derivation writes to it. The result
    // is null if the derived layout is not of the main display kind, so the table test checks it
    // before use.
    static std::shared_ptr<KSMainDisplayLayoutState> derive(const KSMainDisplayLayoutState& from,
                                                            KSWorkspaceTransitionContext& context) {
        return std::dynamic_pointer_cast<KSMainDisplayLayoutState>(
            from.layoutStateForTransitionContext(context));
    }
    // An empty result covers two situations, no element in the role and an element without an
    // identifier.
    static std::optional<std::string> identifierIn(const KSLayoutState& layout, KSLayoutRole role) {
        const auto element = layout.elementWithRole(role);
        return element ? element->identifier() : std::nullopt;
    }
    // Reads the context's side of a derivation, as identifierIn does for the layout. No entity and
    // an entity without an identifier both give an empty result, so tests that must tell them
    // apart query the context directly.
    static std::optional<std::string> entityIn(const KSWorkspaceApplicationTransitionContext& context,
                                               KSLayoutRole role) {
        const Entity entity = context.entityForLayoutRole(role);
        return entity ? entity->identifier() : std::nullopt;
    }

    KSMainDisplayLayoutState::Environment environment;
    // The side state that outlives a single layout. It is null until a derivation stores one or a
    // test presets it; googletest makes a new fixture for each test, so nothing carries over
    // between tests.
    std::shared_ptr<KSSideAppState> remembered;
    bool trellisOn = true;
    bool lockedOut = false;
};

using Opt = std::optional<std::string>;
const Opt kNone = std::nullopt;
// Home shows up differently in the two results: the context holds an entity with this identifier
// as primary, while the layout has no primary element at all.
const Opt kHome = std::string(KSWorkspaceHomeScreenEntity::kIdentifier);

TEST_F(KSMainDisplayLayoutStateTests, DerivationCasesGiveTheNewLayoutAndRewriteTheContext) {
    using P = KSLayoutRole;
    using Style = KSSideAppPresentationStyle;
    using Width = KSSideAppPresentationWidth;
    // The rows below are filled by position, so a field inserted in the middle shifts all the
    // values after it. Layout and context have separate expectations because they can differ for
    // the same role.
    struct Case {
        std::string what;
        // A function and not a finished layout, so that the layout is built inside the loop, after
        // that case's switches are set and the remembered state is cleared.
        std::function<std::shared_ptr<KSMainDisplayLayoutState>()> current;
        std::function<void(KSWorkspaceApplicationTransitionContext&)> fill;
        bool trellis = true;
        bool locked = false;
        // Expected layout, by role: breadcrumb, primary, side.
        Opt breadcrumb, primary, side;
        std::vector<std::string> crumbs;
        std::optional<std::string> sideIdentifier;
        Style style = Style::Overlay;
        // Expected context entities, by role: breadcrumb, primary, side.
        Opt contextBreadcrumb, contextPrimary, contextSide;
    };
    // Launching B over A pushes A onto the trail, and A then appears as breadcrumb in both layout
    // and context. With side apps off, a side request for B makes B primary but leaves the trail
    // empty, because the breadcrumb role is not used then.
    const std::vector<Case> cases = {
        {"going home clears the side and the breadcrumb",
         [&] {
             // All three roles and the trail start filled, so an expectation of none cannot be met
             // by something that was missing from the start.
             return state({in(kA, P::Primary), in(kB, P::Side), in(kC, P::Breadcrumb)}, {kC},
                          sideState(kB, Style::Overlay, Width::Narrow));
         },
         [](auto& c) {
             c.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceHomeScreenEntity>(), P::Primary);
             // The side has to be given up explicitly. A role with no entity in the context means
             // "as before", as the lock-out case with an empty request shows.
             c.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceDeactivatingEntity>(), P::Side);
         },
         true,
         false,
         kNone,
         kNone,
         kNone,
         {},
         std::nullopt,
         Style::Overlay,
         kNone,
         kHome,
         kNone},
        {"launching B over A puts A in the breadcrumb",
         [&] { return state({in(kA, P::Primary)}); },
         [](auto& c) { c.setEntityForLayoutRole(app(kB), P::Primary); },
         true,
         false,
         kA,
         kB,
         kNone,
         {kA},
         std::nullopt,
         Style::Overlay,
         kA,
         kB,
         kNone},
        {"going back to A takes it out of the breadcrumb",
         [&] {
             // A is both the request and the sole entry in the trail, so it is popped. B, the old
             // primary, is not pushed in its place, unlike an ordinary launch, and the trail ends
             // empty.
             return state({in(kB, P::Primary), in(kA, P::Breadcrumb)}, {kA});
         },
         [](auto& c) { c.setEntityForLayoutRole(app(kA), P::Primary); },
         true,
         false,
         kNone,
         kA,
         kNone,
         {},
         std::nullopt,
         Style::Overlay,
         kNone,
         kA,
         kNone},
        {"asking for the side application as primary keeps both",
         [&] {
             // B already sits in the side role, so the request does not move it: the layout keeps
             // A as primary and B as side. The context's primary is rewritten from B to A, and its
             // side stays empty although the layout has a side element.
             return state({in(kA, P::Primary), in(kB, P::Side)}, {},
                          sideState(kB, Style::Overlay, Width::Narrow));
         },
         [](auto& c) { c.setEntityForLayoutRole(app(kB), P::Primary); },
         true,
         false,
         kNone,
         kA,
         kB,
         {},
         kB,
         Style::Overlay,
         kNone,
         kA,
         kNone},
        {"lock-out drops a changed side application",
         [&] {
             // The request for C leaves no side element and no side entity in the context, but the
             // side state still names C. Having an identifier in the side state is therefore no
             // proof that a side app is on the display.
             return state({in(kA, P::Primary), in(kB, P::Side)}, {},
                          sideState(kB, Style::Overlay, Width::Narrow));
         },
         [](auto& c) { c.setEntityForLayoutRole(app(kC), P::Side); },
         true,
         true,
         kNone,
         kA,
         kNone,
         {},
         kC,
         Style::Overlay,
         kNone,
         kA,
         kNone},
        {"lock-out keeps an unchanged side application",
         [&] {
             // Under the same lock-out an empty request keeps B, since the side application does
             // not change, and the context is filled in with B as its side.
             return state({in(kA, P::Primary), in(kB, P::Side)}, {},
                          sideState(kB, Style::Overlay, Width::Narrow));
         },
         [](auto&) {},
         true,
         true,
         kNone,
         kA,
         kB,
         {},
         kB,
         Style::Overlay,
         kNone,
         kA,
         kB},
        {"an application that cannot share the display, asked for as side, opens as primary",
         [&] { return state({in(kA, P::Primary)}); },
         [](auto& c) { c.setEntityForLayoutRole(app(kFull), P::Side); },
         true,
         false,
         kA,
         kFull,
         kNone,
         {kA},
         std::nullopt,
         Style::Overlay,
         kA,
         kFull,
         kNone},
        {"with side apps off a side request becomes the primary and leaves the side role",
         [&] { return state({in(kA, P::Primary)}); },
         [](auto& c) { c.setEntityForLayoutRole(app(kB), P::Side); },
         false,
         false,
         kNone,
         kB,
         kNone,
         {},
         std::nullopt,
         Style::Overlay,
         kNone,
         kB,
         kNone},
    };
    for (const Case& c : cases) {
        // The switches come before current() and derive(), which reach them through the
        // environment callbacks.
        trellisOn = c.trellis;
        lockedOut = c.locked;
        // Derivations store their side state here. Without the reset, a side application from one
        // case could be brought back in a later one, and the outcome would depend on the order of
        // the table.
        remembered = nullptr;
        const auto current = c.current();
        const Context context =
            KSWorkspaceTransitionContext::context<KSWorkspaceApplicationTransitionContext>();
        c.fill(*context);
        const auto next = derive(*current, *context);
        // An ASSERT leaves the whole test, so the remaining cases do not run after it. The EXPECT
        // lines below let the loop continue, and c.what tells which case failed.
        ASSERT_NE(next, nullptr) << c.what;
        EXPECT_EQ(identifierIn(*next, P::Breadcrumb), c.breadcrumb) << c.what;
        EXPECT_EQ(identifierIn(*next, P::Primary), c.primary) << c.what;
        EXPECT_EQ(identifierIn(*next, P::Side), c.side) << c.what;
        EXPECT_EQ(next->breadcrumbState()->breadcrumbIdentifiers(), c.crumbs) << c.what;
        // This reads the state and not the element, which is why it can name an application that
        // the side role does not hold.
        EXPECT_EQ(next->sideAppState()->sideAppIdentifier(), c.sideIdentifier) << c.what;
        EXPECT_EQ(next->sideAppPresentationStyle(), c.style) << c.what;
        EXPECT_EQ(entityIn(*context, P::Breadcrumb), c.contextBreadcrumb) << c.what;
        EXPECT_EQ(entityIn(*context, P::Primary), c.contextPrimary) << c.what;
        EXPECT_EQ(entityIn(*context, P::Side), c.contextSide) << c.what;
        // The old primary is recorded as the context's previous one.
        const Entity previous = context->previousEntityForLayoutRole(P::Primary);
        ASSERT_NE(previous, nullptr) << c.what;
        // Compared with the layout before the transition. All the cases start with a primary
        // application; one starting from the home screen would need its own expectation here.
        EXPECT_EQ(previous->identifier(), identifierIn(*current, P::Primary)) << c.what;
    }
}

TEST_F(KSMainDisplayLayoutStateTests,
       APinnedHalfWidthSideIsStoredNarrowInPortraitWhileTheRememberedStateStaysHalf) {
    const auto current =
        state({in(kA, KSLayoutRole::Primary), in(kB, KSLayoutRole::Side)}, {},
              sideState(kB, KSSideAppPresentationStyle::Pinned, KSSideAppPresentationWidth::Narrow));
    // Starts from a pinned narrow side and asks for half width. The context comes from the layout
    // itself, so it refers to the side application in place.
    const Context context =
        current->transitionContextForResizingSideAppToWidth(KSSideAppPresentationWidth::HalfScreen);
    EXPECT_TRUE(context->alwaysRunsWatchdog());
    const auto portrait = derive(*current, *context);
    EXPECT_EQ(portrait->sideAppPresentationStyle(), KSSideAppPresentationStyle::Pinned);
    // Two widths now exist side by side: the portrait layout reports narrow, while the remembered
    // state keeps the requested half screen. Storing the narrow value in both would lose the
    // request before the display is turned.
    EXPECT_EQ(portrait->sideAppWidth(), KSSideAppPresentationWidth::Narrow);
    ASSERT_NE(remembered, nullptr);
    EXPECT_EQ(remembered->presentationWidth(), KSSideAppPresentationWidth::HalfScreen);
    EXPECT_EQ(remembered->sideAppIdentifier(), kB);

    // Turning to landscape brings the remembered half width back.
    const Context rotate = KSWorkspaceTransitionContext::context<KSWorkspaceApplicationTransitionContext>();
    // The orientation is all this context asks for. The side application comes from the portrait
    // layout, but the width cannot, since that layout says narrow; it has to come from the
    // remembered state.
    rotate->setInterfaceOrientation(TKInterfaceOrientation::LandscapeRight);
    const auto landscape = derive(*portrait, *rotate);
    EXPECT_EQ(identifierIn(*landscape, KSLayoutRole::Side), kB);
    EXPECT_EQ(landscape->sideAppWidth(), KSSideAppPresentationWidth::HalfScreen);
    EXPECT_EQ(landscape->interfaceOrientation(), TKInterfaceOrientation::LandscapeRight);
}

TEST_F(KSMainDisplayLayoutStateTests, APinnedSideAppTheSceneManagerRemembersComesBackBesideANewPrimary) {
    // The layout below has no elements and no side state, so this preset is the one place B can
    // come from.
    remembered = sideState(kB, KSSideAppPresentationStyle::Pinned, KSSideAppPresentationWidth::HalfScreen);
    // Landscape is needed for the width check, because a pinned half-width side would be reported
    // as narrow in portrait.
    const auto home = state({}, {}, nullptr, TKInterfaceOrientation::LandscapeRight);
    const Context context = KSWorkspaceTransitionContext::context<KSWorkspaceApplicationTransitionContext>();
    context->setEntityForLayoutRole(app(kC), KSLayoutRole::Primary);
    const auto next = derive(*home, *context);
    EXPECT_EQ(identifierIn(*next, KSLayoutRole::Primary), kC);
    EXPECT_EQ(identifierIn(*next, KSLayoutRole::Side), kB);
    EXPECT_EQ(next->sideAppPresentationStyle(), KSSideAppPresentationStyle::Pinned);
    EXPECT_EQ(next->sideAppWidth(), KSSideAppPresentationWidth::HalfScreen);
    // The returning application is written to the context too, though the caller asked just for a
    // primary.
    EXPECT_EQ(entityIn(*context, KSLayoutRole::Side), kB);

    // Without pinning the remembered application stays away.
    KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->trellisSettings()
        ->enablePinningSideApps = false;
    // A new context is needed: the first derivation put B into the old one as its side, and using
    // that again would be an explicit request for B instead of a test of the remembered state.
    const Context again = KSWorkspaceTransitionContext::context<KSWorkspaceApplicationTransitionContext>();
    again->setEntityForLayoutRole(app(kC), KSLayoutRole::Primary);
    EXPECT_FALSE(derive(*home, *again)->layoutContainsRole(KSLayoutRole::Side));
}

TEST_F(KSMainDisplayLayoutStateTests, TheSideAppContextsDeriveToThePinResizeAndDismissLayouts) {
    const auto current =
        state({in(kA, KSLayoutRole::Primary), in(kB, KSLayoutRole::Side)}, {},
              sideState(kB, KSSideAppPresentationStyle::Overlay, KSSideAppPresentationWidth::Narrow),
              TKInterfaceOrientation::LandscapeLeft);

    // The context is a temporary that lives until the end of the full expression, long enough for
    // derive(), which is why it can be passed by reference without a name.
    const auto pinned = derive(*current, *current->transitionContextForSettingSideAppPinned(true));
    EXPECT_EQ(identifierIn(*pinned, KSLayoutRole::Side), kB);
    EXPECT_EQ(pinned->sideAppPresentationStyle(), KSSideAppPresentationStyle::Pinned);
    EXPECT_EQ(pinned->wallpaperMode(), 2);

    // Derived from the pinned layout and not from the first one, so the check below shows that a
    // resize keeps the pin.
    const auto resized = derive(
        *pinned, *pinned->transitionContextForResizingSideAppToWidth(KSSideAppPresentationWidth::HalfScreen));
    EXPECT_EQ(resized->sideAppWidth(), KSSideAppPresentationWidth::HalfScreen);
    EXPECT_EQ(resized->sideAppPresentationStyle(), KSSideAppPresentationStyle::Pinned);

    // Kept in a variable, unlike the contexts above, because its side role is read after the
    // derivation.
    const Context dismissContext = resized->transitionContextForSuspendingSideApp();
    const auto dismissed = derive(*resized, *dismissContext);
    EXPECT_EQ(identifierIn(*dismissed, KSLayoutRole::Primary), kA);
    EXPECT_FALSE(dismissed->layoutContainsRole(KSLayoutRole::Side));
    EXPECT_EQ(entityIn(*dismissContext, KSLayoutRole::Side), kNone);

    // Goes back to the resized layout, since the dismissed one has no side application left to
    // move. With A suspended, B leaves the side role and becomes primary.
    const Context primaryGoes = resized->transitionContextForSuspendingPrimaryApp();
    EXPECT_TRUE(primaryGoes->animationDisabled());
    const auto sideBecomesPrimary = derive(*resized, *primaryGoes);
    EXPECT_EQ(identifierIn(*sideBecomesPrimary, KSLayoutRole::Primary), kB);
    EXPECT_FALSE(sideBecomesPrimary->layoutContainsRole(KSLayoutRole::Side));

    // Width 2 is no width: exactly the pinning context.
    const Context odd =
        current->transitionContextForResizingSideAppToWidth(static_cast<KSSideAppPresentationWidth>(2));
    // The context is inspected without a derivation, as the flags set on the side entity are the
    // point. The pin setting must be there while both resize settings stay unset, so an unknown
    // width is not taken for narrow or half screen.
    const Entity side = odd->entityForLayoutRole(KSLayoutRole::Side);
    ASSERT_NE(side, nullptr);
    EXPECT_TRUE(side->boolForActivationSetting(kKSAppActivationSettingPinSideApp));
    EXPECT_EQ(side->flagForActivationSetting(kKSAppActivationSettingResizeSideAppNarrow),
              SWSettingFlagNotSet);
    EXPECT_EQ(side->flagForActivationSetting(kKSAppActivationSettingResizeSideAppLarge), SWSettingFlagNotSet);

    // With no application in the primary role the side is still dismissed.
    const auto homeWithSide = state({in(kB, KSLayoutRole::Side)});
    // The suspending context usually has a primary to refer to. Here its primary role must simply
    // stay null, while the side still gets its deactivating entity.
    const Context noPrimary = homeWithSide->transitionContextForSuspendingSideApp();
    EXPECT_EQ(noPrimary->entityForLayoutRole(KSLayoutRole::Primary), nullptr);
    EXPECT_TRUE(noPrimary->entityForLayoutRole(KSLayoutRole::Side)->isDeactivatingEntity());
}

TEST_F(KSMainDisplayLayoutStateTests, ABackgroundContextAnswersTheSameStateAndLeavesTheContextAlone) {
    const auto current = state({in(kA, KSLayoutRole::Primary)});
    const Context context = KSWorkspaceTransitionContext::context<KSWorkspaceApplicationTransitionContext>();
    context->setBackground(true);
    context->setEntityForLayoutRole(app(kB), KSLayoutRole::Primary);
    // Pointers are compared, so the current layout itself has to come back and not an equal copy.
    EXPECT_EQ(derive(*current, *context).get(), current.get());
    // B is still the requested primary even though the layout returned has A, so for a background
    // transition the context does not describe the layout that was answered. In the foreground
    // this request would have moved A to the breadcrumb.
    EXPECT_EQ(entityIn(*context, KSLayoutRole::Primary), kB);
}

TEST_F(KSMainDisplayLayoutStateTests, AnElementWithoutAViewControllerTripsTheBogusElementAssertion) {
    const auto current = state({in(kA, KSLayoutRole::Primary)});
    const Context context = KSWorkspaceTransitionContext::context<KSWorkspaceApplicationTransitionContext>();
    auto bare = std::make_shared<BareEntity>();
    bare->setIdentifier("com.example.bare");
    context->setEntityForLayoutRole(bare, KSLayoutRole::Primary);
    try {
        derive(*current, *context);
        FAIL() << "a layout with a bogus element was made";
    } catch (const InternalInconsistencyException& exception) {
        // rfind with position 0 can match just at the start, so this tests for a prefix and leaves
        // the rest of the message open.
        EXPECT_EQ(exception.reason().rfind("somehow we ended up with a bogus layout element: ", 0), 0U);
    }
}

TEST_F(KSMainDisplayLayoutStateTests, ASideRequestWithoutAnyPrimaryIsDeclinedAndDroppedWithoutAnAssertion) {
    const auto home = state({});
    const Context context = KSWorkspaceTransitionContext::context<KSWorkspaceApplicationTransitionContext>();
    context->setEntityForLayoutRole(app(kB), KSLayoutRole::Side);
    // Asked before deriving, because the derivation removes the side entity from the context and
    // the question would then be a different one.
    EXPECT_FALSE(home->acceptsTransitionContext(*context));
    const auto next = derive(*home, *context);
    // Declining is not an error for the derivation: called anyway, it gives an empty layout and
    // drops the request, with no exception for the caller to handle.
    EXPECT_TRUE(next->elements().empty());
    EXPECT_EQ(context->entityForLayoutRole(KSLayoutRole::Side), nullptr);

    const Context withPrimary =
        KSWorkspaceTransitionContext::context<KSWorkspaceApplicationTransitionContext>();
    // The same request for B is acceptable once the context brings a primary along; the layout
    // itself still has none.
    withPrimary->setEntityForLayoutRole(app(kA), KSLayoutRole::Primary);
    withPrimary->setEntityForLayoutRole(app(kB), KSLayoutRole::Side);
    EXPECT_TRUE(home->acceptsTransitionContext(*withPrimary));
}

TEST_F(KSMainDisplayLayoutStateTests, TheOrientationWrapperAnswersAsTheWrappedLayout) {
    // Pinned, half width and landscape differ from the overlay, narrow and portrait values used in
    // most tests here, so a wrapper that answered with those instead of asking the layout would be
    // caught.
    const auto layout =
        state({in(kA, KSLayoutRole::Primary), in(kB, KSLayoutRole::Side)}, {},
              sideState(kB, KSSideAppPresentationStyle::Pinned, KSSideAppPresentationWidth::HalfScreen),
              TKInterfaceOrientation::LandscapeLeft);
    const KSAppActivationOrientationLayoutContext wrapper(nullptr, layout);
    EXPECT_EQ(wrapper.interfaceOrientation(), layout->interfaceOrientation());
    EXPECT_EQ(wrapper.wallpaperMode(), layout->wallpaperMode());
    EXPECT_EQ(wrapper.sideAppPresentationStyle(), layout->sideAppPresentationStyle());
    EXPECT_EQ(wrapper.sideAppWidth(), layout->sideAppWidth());
    EXPECT_EQ(wrapper.externallyManagedSideAppPresentationStyle(),
              layout->externallyManagedSideAppPresentationStyle());
    EXPECT_EQ(wrapper.externallyManagedSideAppWidth(), layout->externallyManagedSideAppWidth());
    // Covers roles 1 to 5, so the wrapper must also agree on the three roles this layout leaves
    // empty.
    KSEnumerateLayoutRoles([&](KSLayoutRole role) {
        EXPECT_EQ(wrapper.layoutContainsRole(role), layout->layoutContainsRole(role));
        EXPECT_EQ(wrapper.wallpaperModeForLayoutRole(role), layout->wallpaperModeForLayoutRole(role));
        EXPECT_EQ(wrapper.includesStatusBarForLayoutRole(role), layout->includesStatusBarForLayoutRole(role));
    });
}

} // namespace

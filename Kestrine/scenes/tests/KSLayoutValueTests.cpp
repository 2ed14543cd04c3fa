/*
 * Exercises the value types a scene layout is made of: roles and their masks, layout elements,
 * display items, side app state, breadcrumb state and the layout state that holds elements by
 * role. Most tests build two values that differ in one respect and ask isEqual and hash whether
 * that respect counts. The state types are also taken through their derivations, where a push, a
 * pop or a transition yields another state to inspect. In the last test data flows both ways: the
 * layout state reads the requested entities from a transition context and writes the ones it
 * settled on back into it.
 */
#include "scenes/KSBreadcrumbState.h"
#include "scenes/KSDisplayItem.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutRole.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSSideAppState.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceDeactivatingEntity.h"
#include "workspace/KSWorkspaceEntity.h"
#include "workspace/KSWorkspacePlaceholderEntity.h"

#include "foundation/InternalInconsistencyException.h"
#include "welkin/WKSystemApp.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace {

// The mask 14 is 2 + 4 + 8, the bits of roles 1, 2 and 3, so the element supports breadcrumb,
// primary and side whichever role it is given. If no generator is passed, workspaceEntity()
// answers null, and a layout derivation cannot carry the element over.
std::shared_ptr<KSLayoutElement> element(const std::string& identifier, KSLayoutRole role,
                                         KSWorkspaceEntityGenerator generator = nullptr) {
    return std::make_shared<KSLayoutElement>(identifier, role, 14, KSLayoutAttributeDynamicResizing,
                                             "KSAppContainerViewController", std::move(generator));
}

// An entity that takes every local role, hosted by a named view controller.
class RoleEntity final : public KSWorkspaceEntity {
public:
    // Serves both as the factory the tests call and as the generator returned by _generator(), so
    // its signature has to keep fitting KSWorkspaceEntityGenerator. The identifier is the one
    // thing passed on; a role has to be set by whoever asked for the entity.
    static std::shared_ptr<KSWorkspaceEntity> make(const std::string& identifier) {
        auto entity = std::make_shared<RoleEntity>();
        entity->setIdentifier(identifier);
        return entity;
    }
    std::string viewControllerClass() const override { return "KSAppContainerViewController"; }

protected:
    std::shared_ptr<KSWorkspaceEntity> _newEntityOfSameClass() const override {
        return std::make_shared<RoleEntity>();
    }
    // Role n is looked up as bit n, so 14 (binary 1110) admits 1, 2 and 3. Role 4 would need bit
    // 16 and is refused.
    bool _supportsLayoutRole(KSLayoutRole role) const override {
        return KSLayoutRoleMaskContainsRole(14, role);
    }
    // Layout elements made from this entity need the generator to become entities again. Without
    // it the derivation test below would lose "a" and "b" in the same way as it loses "c".
    KSWorkspaceEntityGenerator _generator() const override { return &RoleEntity::make; }
};

} // namespace

TEST(KSLayoutRoleTests, RoleNamesMasksAndAttributesFollowTheirTables) {
    struct RoleCase {
        // Held as a plain integer so that the table can also list numbers that are no role, such
        // as 7 and -1; the loop casts them.
        std::int64_t role;
        std::string key;
        std::string shortName;
        bool valid;
        std::int64_t published;
    };
    // Zero and the numbers outside the range share the key "undefined" but not the short name: 0
    // is called "undefined", while 7 and -1 give an empty text. The published number is non-zero
    // just for primary (1) and side (2); the other valid roles publish 0, the same as an invalid
    // one.
    const std::vector<RoleCase> roles = {
        {0, "undefined", "undefined", false, 0},
        {1, "KSLayoutBreadcrumbRole", "breadcrumb", true, 0},
        {2, "KSLayoutPrimaryRole", "primary", true, 1},
        {3, "KSLayoutSideRole", "side", true, 2},
        {4, "KSLayoutExternalInactivePrimaryRole", "externally-managed-primary", true, 0},
        {5, "KSLayoutExternalInactiveSideRole", "externally-managed-side", true, 0},
        {7, "undefined", "", false, 0},
        {-1, "undefined", "", false, 0},
    };
    for (const RoleCase& c : roles) {
        const auto role = static_cast<KSLayoutRole>(c.role);
        EXPECT_EQ(KSStringFromLayoutRole(role), c.key) << c.role;
        EXPECT_EQ(KSLayoutRoleDescription(role), c.shortName) << c.role;
        EXPECT_EQ(KSLayoutRoleIsValid(role), c.valid) << c.role;
        EXPECT_EQ(KSDisplayLayoutRoleForLayoutRole(role), c.published) << c.role;
        // The valid flag guards the shift as well as the expectation, since shifting by -1 would
        // be undefined behaviour. For the side role, 3, the expected mask is 1 << 3 = 8.
        EXPECT_EQ(KSLayoutRoleMaskForRole(role), c.valid ? KSLayoutRoleMask{1} << c.role : 0) << c.role;
        // Reading a key back is checked for valid roles alone, because "undefined" is the key of
        // 0, 7 and -1 alike and cannot lead back to each of them.
        if (c.valid) {
            EXPECT_EQ(KSLayoutRoleFromString(c.key), role) << c.role;
        }
    }
    EXPECT_EQ(KSLayoutRoleFromString("undefined"), KSLayoutRole::Undefined);
    // The trailing space is deliberate: the lookup matches the whole key and does not trim it.
    EXPECT_EQ(KSLayoutRoleFromString("KSLayoutSideRole "), KSLayoutRole::Undefined);

    // With all bits set, bits 6 and 0 are present in the mask, so a false answer has to come from
    // the role being rejected before or besides the bit test.
    EXPECT_FALSE(KSLayoutRoleMaskContainsRole(~KSLayoutRoleMask{0}, static_cast<KSLayoutRole>(6)));
    EXPECT_FALSE(KSLayoutRoleMaskContainsRole(~KSLayoutRoleMask{0}, KSLayoutRole::Undefined));

    // 48 is 16 + 32, the bits of roles 4 and 5. Mask 1 is bit 0, which belongs to no valid role:
    // the mask is not zero, so the text is not "none", but there is no name to print and the
    // result is empty.
    const std::vector<std::pair<KSLayoutRoleMask, std::string>> masks = {
        {0, "none"},
        {14, "breadcrumb, primary, side"},
        {1, ""},
        {48, "externally-managed-primary, externally-managed-side"}};
    for (const auto& [mask, text] : masks) {
        EXPECT_EQ(KSLayoutRoleMaskDescription(mask), text) << mask;
    }
    // 3 combines attributes 1 and 2. As with the role masks, "none" is reserved for zero, and a
    // bit without a name, here 4, gives an empty text.
    const std::vector<std::pair<KSLayoutAttributes, std::string>> attributes = {
        {0, "none"}, {1, "trellisCapable"}, {3, "trellisCapable, dynamicResizing"}, {4, ""}};
    for (const auto& [mask, text] : attributes) {
        EXPECT_EQ(KSStringForLayoutAttributes(mask), text) << mask;
    }

    std::vector<std::int64_t> order;
    // Roles arrive in ascending order and role 0 is left out, which the comparison below checks by
    // position.
    KSEnumerateLayoutRoles([&](KSLayoutRole role) { order.push_back(static_cast<std::int64_t>(role)); });
    // A null callback has to be tolerated: the call must return normally and leaves the recorded
    // order as it was.
    KSEnumerateExternalLayoutRoles(nullptr);
    EXPECT_EQ(order, (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
}

TEST(KSLayoutElementTests, EqualityIsByValueWithoutTheGeneratorAndIdentityIgnoresTheRole) {
    const auto primary = element("a", KSLayoutRole::Primary);
    // The generator is a function and has no useful value comparison, so equality leaves it out.
    // The hash has to leave it out too, or two equal elements could land in different buckets of
    // an unordered container.
    const auto withGenerator =
        element("a", KSLayoutRole::Primary, [](const std::string&) { return nullptr; });
    const auto side = element("a", KSLayoutRole::Side);
    EXPECT_TRUE(primary->isEqual(*withGenerator));
    EXPECT_EQ(primary->hash(), withGenerator->hash());
    EXPECT_FALSE(primary->isEqual(*side));
    // Identity is the weaker relation: the same "a" in the primary and the side role is unequal by
    // value yet still recognised as the same thing in another place.
    EXPECT_TRUE(primary->hasSameIdentityAsElement(*side));
    // Asking for no attributes succeeds on any element, since there is nothing that could be
    // missing.
    EXPECT_TRUE(primary->hasLayoutAttributes(0));
    EXPECT_FALSE(primary->hasLayoutAttributes(KSLayoutAttributePresentationAtAnySize));
    EXPECT_EQ(primary->workspaceEntity(), nullptr);

    // This generator sets the identifier but no role, so the side role found on the entity must
    // have been put there by workspaceEntity() from the element.
    const auto generated = element("a", KSLayoutRole::Side, [](const std::string& identifier) {
        auto entity = KSWorkspaceEntity::entity();
        entity->setIdentifier(identifier);
        return entity;
    });
    const auto entity = generated->workspaceEntity();
    // Has to be an ASSERT: the next lines dereference the entity, and an EXPECT would carry on
    // into a null pointer.
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->layoutRole(), KSLayoutRole::Side);
    EXPECT_EQ(entity->identifier(), "a");

    const std::string text = primary->description();
    for (const char* field : {"identifier", "role", "supportedRoles", "attributes", "viewControllerClass"}) {
        EXPECT_NE(text.find(field), std::string::npos) << field;
    }
}

TEST(KSDisplayItemTests, ItemsCompareByTypeAndIdentifierAndOnlyWithTheirOwnKind) {
    const auto app =
        KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp, "com.example.a");
    const auto again =
        KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp, "com.example.a");
    const auto web =
        KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeWebApp, "com.example.a");
    EXPECT_TRUE(app->isEqual(*again));
    EXPECT_EQ(app->hash(), again->hash());
    EXPECT_FALSE(app->isEqual(*web));
    EXPECT_EQ(app->uniqueStringRepresentation(), "App-com.example.a");
    // copy() hands back the same object here, as the pointer comparison shows, so a caller must
    // not expect an independent item. KSSideAppState differs: its copy can be changed separately.
    EXPECT_EQ(app->copy().get(), app.get());

    EXPECT_TRUE(KSDisplayItem::homeScreenDisplayItem()->isHomeScreenDisplayItem());
    EXPECT_EQ(KSDisplayItem::homeScreenDisplayItem()->displayIdentifier(), WKSystemAppBundleID());
    // The home screen type alone is not enough; the identifier must be that of the system app as
    // well.
    EXPECT_FALSE(KSDisplayItem(KSDisplayItemTypeHomeScreen, "com.example.a").isHomeScreenDisplayItem());
    EXPECT_TRUE(KSDisplayItem::sideSwitcherDisplayItem()->isSideSwitcherDisplayItem());

    // A kind that carries more data is unequal to a plain item in both directions.
    class RicherItem final : public KSDisplayItem {
    public:
        using KSDisplayItem::KSDisplayItem;
    };
    // Type and identifier match those of app and the subclass adds no data, so the class is the
    // sole difference. Both directions are asked because a check made from one side, such as "is
    // the other a KSDisplayItem", would accept one and refuse the other.
    const RicherItem richer(KSDisplayItemTypeApp, "com.example.a");
    EXPECT_FALSE(app->isEqual(richer));
    EXPECT_FALSE(richer.isEqual(*app));

    try {
        // The constructor is expected to throw, so FAIL() is reached just when an item was made.
        // FAIL() records a failure and returns from the test, so the handler below cannot take it
        // for the expected exception.
        KSDisplayItem(KSDisplayItemTypeApp, "");
        FAIL() << "an item without identifier was made";
    } catch (const InternalInconsistencyException& exception) {
        EXPECT_EQ(exception.reason(), "Must have type & identifier App, ");
    }
}

TEST(KSSideAppStateTests, TheDictionaryFormRoundTripsAndBadValuesGiveTheDefaults) {
    const auto initial = KSSideAppState::initialState();
    const Value stored = initial->serializedState();
    // The two entries are the style and the width. A missing identifier is left out of the
    // dictionary instead of being stored as an empty entry, and reading must treat the absent key
    // as no side app.
    EXPECT_EQ(stored.count(), 2U);
    EXPECT_FALSE(stored.contains(KSSideAppState::kAppIdentifierKey));
    EXPECT_TRUE(KSSideAppState(stored).isEqual(*initial));

    KSSideAppState pinned;
    pinned.setSideAppIdentifier("com.example.a");
    pinned.setPresentationStyle(KSSideAppPresentationStyle::Pinned);
    pinned.setPresentationWidth(KSSideAppPresentationWidth::HalfScreen);
    const KSSideAppState restored(pinned.serializedState());
    EXPECT_TRUE(restored.isEqual(pinned));
    EXPECT_EQ(restored.hash(), pinned.hash());

    // Setters change a state in place, so a copy must not share storage with its source: narrowing
    // the copy leaves the original at half screen.
    const auto copy = pinned.copy();
    copy->setPresentationWidth(KSSideAppPresentationWidth::Narrow);
    EXPECT_EQ(pinned.presentationWidth(), KSSideAppPresentationWidth::HalfScreen);

    struct Case {
        std::string what;
        Value serialized;
        std::optional<std::string> identifier;
        std::int64_t style;
        std::int64_t width;
    };
    // Each entry falls back on its own. With an identifier of 42 and a style of 1, the identifier
    // is dropped but the style is kept; a value that is no dictionary at all reads like an empty
    // one.
    const std::vector<Case> cases = {
        {"an empty dictionary", Value(Value::Dictionary{}), std::nullopt, 0, 0},
        {"nothing", Value(), std::nullopt, 0, 0},
        {"an array", Value::array({1, 2}), std::nullopt, 0, 0},
        {"only the width", Value({{std::string(KSSideAppState::kPresentationWidthKey), Value(1)}}),
         std::nullopt, 0, 1},
        {"an identifier that is not a string",
         Value({{std::string(KSSideAppState::kAppIdentifierKey), Value(42)},
                {std::string(KSSideAppState::kPresentationStyleKey), Value(1)}}),
         std::nullopt, 1, 0},
        {"a style that is not a number",
         Value({{std::string(KSSideAppState::kPresentationStyleKey), Value("x")}}), std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        const KSSideAppState state(c.serialized);
        EXPECT_EQ(state.sideAppIdentifier(), c.identifier) << c.what;
        EXPECT_EQ(static_cast<std::int64_t>(state.presentationStyle()), c.style) << c.what;
        EXPECT_EQ(static_cast<std::int64_t>(state.presentationWidth()), c.width) << c.what;
    }

    KSSideAppState odd;
    // The cast stores a style outside the named ones. The two texts then differ: the succinct
    // description prints "Pinned" for it, whereas the description function reports that it has no
    // name.
    odd.setPresentationStyle(static_cast<KSSideAppPresentationStyle>(2));
    EXPECT_NE(odd.succinctDescription().find("Pinned"), std::string::npos);
    EXPECT_EQ(KSSideAppPresentationStyleDescription(odd.presentationStyle()), std::nullopt);
    EXPECT_EQ(KSSideAppPresentationWidthDescription(KSSideAppPresentationWidth::HalfScreen), "half screen");
}

TEST(KSBreadcrumbStateTests, PoppingRemovesEveryOccurrence) {
    // Each push answers a state to chain the next call on, and duplicates are kept, so the trail
    // is a, b, a.
    const auto state = KSBreadcrumbState::initialState()
                           ->breadcrumbStateAfterPushingIdentifier("a")
                           ->breadcrumbStateAfterPushingIdentifier("b")
                           ->breadcrumbStateAfterPushingIdentifier("a");
    EXPECT_EQ(state->breadcrumbStateAfterPoppingIdentifier("a")->breadcrumbIdentifiers(),
              (std::vector<std::string>{"b"}));
    // Popping the last entry works by identifier and not by position: the last one is "a", and
    // both its occurrences go, leaving b. Removing just the final position would leave a, b.
    EXPECT_EQ(state->breadcrumbStateAfterPoppingLastIdentifier()->breadcrumbIdentifiers(),
              (std::vector<std::string>{"b"}));
    EXPECT_TRUE(state->containsIdentifer("b"));
    // Popping from an empty trail is allowed and gives an empty trail.
    EXPECT_TRUE(KSBreadcrumbState::initialState()
                    ->breadcrumbStateAfterPoppingLastIdentifier()
                    ->breadcrumbIdentifiers()
                    .empty());
}

TEST(KSLayoutStateTests, EqualityAppliesTheDefaultOrientationAndIsSymmetricBetweenKinds) {
    const auto initial = KSLayoutState::initialLayoutState();
    EXPECT_EQ(initial->interfaceOrientation(), TKInterfaceOrientation::Portrait);
    EXPECT_TRUE(initial->isEqual(*KSLayoutState::initialLayoutState()));
    const KSLayoutState portrait({}, TKInterfaceOrientation::Portrait);
    EXPECT_TRUE(initial->isEqual(portrait));

    const KSLayoutState plain({element("a", KSLayoutRole::Primary)}, TKInterfaceOrientation::Portrait);
    // Elements and orientation are the same as in plain, so the class alone makes the two unequal,
    // whichever of them is asked.
    const KSMainDisplayLayoutState main({element("a", KSLayoutRole::Primary)}, nullptr, nullptr, nullptr,
                                        TKInterfaceOrientation::Portrait, {});
    EXPECT_FALSE(plain.isEqual(main));
    EXPECT_FALSE(main.isEqual(plain));

    const KSMainDisplayLayoutState crumbs(
        {element("a", KSLayoutRole::Primary)},
        KSBreadcrumbState::initialState()->breadcrumbStateAfterPushingIdentifier("b"), nullptr, nullptr,
        TKInterfaceOrientation::Portrait, {});
    // One state has no breadcrumb state and the other has "b" in its trail, yet they are equal:
    // the trail takes no part in the comparison. Code that needs to notice a changed trail has to
    // compare it separately.
    EXPECT_TRUE(main.isEqual(crumbs));
}

TEST(KSLayoutStateTests, ThePlainDerivationKeepsRegeneratedElementsAndEmptiesRolesItCannotFill) {
    // "a" and "b" come from entities that supply a generator, while "c" is built without one. That
    // difference decides which of the three survive.
    const auto current = std::make_shared<KSLayoutState>(
        std::vector<std::shared_ptr<KSLayoutElement>>{
            RoleEntity::make("a")->layoutElementForRole(KSLayoutRole::Primary),
            RoleEntity::make("b")->layoutElementForRole(KSLayoutRole::Side),
            element("c", KSLayoutRole::Breadcrumb)},
        TKInterfaceOrientation::LandscapeLeft);

    // Nothing is requested in this context, so the derivation falls back on the current elements
    // and orientation for each role.
    const auto keep = KSWorkspaceTransitionContext::context<KSWorkspaceApplicationTransitionContext>();
    const auto kept = current->layoutStateForTransitionContext(*keep);
    EXPECT_EQ(kept->elementWithRole(KSLayoutRole::Primary)->identifier(), "a");
    EXPECT_EQ(kept->elementWithRole(KSLayoutRole::Side)->identifier(), "b");
    EXPECT_EQ(kept->elementWithRole(KSLayoutRole::Breadcrumb), nullptr);
    EXPECT_EQ(kept->interfaceOrientation(), TKInterfaceOrientation::LandscapeLeft);
    // The derivation filled the empty context in: the entities now in place, and those of the old
    // layout as the previous ones.
    EXPECT_EQ(keep->entityForLayoutRole(KSLayoutRole::Primary)->identifier(), "a");
    EXPECT_EQ(keep->previousEntityForLayoutRole(KSLayoutRole::Side)->identifier(), "b");

    const auto change = KSWorkspaceTransitionContext::context<KSWorkspaceApplicationTransitionContext>();
    // A deactivating entity asks for its role to be emptied. The layout then has no primary
    // element, but the context is not left with the request: it is given a home screen entity
    // instead.
    change->setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceDeactivatingEntity>(),
                                   KSLayoutRole::Primary);
    // The placeholder stands for whatever already occupies the role. It is resolved to the current
    // side "b", and its activation settings must move to the replacement, or the request to pin
    // would be lost.
    auto placeholder = KSWorkspaceEntity::entity<KSWorkspacePlaceholderEntity>();
    placeholder->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingPinSideApp);
    change->setEntityForLayoutRole(placeholder, KSLayoutRole::Side);
    const auto changed = current->layoutStateForTransitionContext(*change);
    EXPECT_FALSE(changed->layoutContainsRole(KSLayoutRole::Primary));
    EXPECT_TRUE(change->entityForLayoutRole(KSLayoutRole::Primary)->isHomeScreenEntity());
    const auto side = change->entityForLayoutRole(KSLayoutRole::Side);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->identifier(), "b");
    EXPECT_TRUE(side->boolForActivationSetting(kKSAppActivationSettingPinSideApp));
    EXPECT_EQ(changed->elementWithRole(KSLayoutRole::Side)->identifier(), "b");

    // A context of the base class is refused by an exception instead of being treated as an empty
    // request.
    KSWorkspaceTransitionContext plain;
    try {
        current->layoutStateForTransitionContext(plain);
        FAIL() << "a plain context was accepted";
    } catch (const InternalInconsistencyException& exception) {
        EXPECT_EQ(exception.reason(), "Invalid parameter not satisfying: [context "
                                      "isKindOfClass:[KSWorkspaceApplicationTransitionContext class]]");
    }
}

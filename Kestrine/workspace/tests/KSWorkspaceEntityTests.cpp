#include "base/KSShellServices.h"
#include "testsupport/KSTestAfresh.h"
#include "testsupport/KSTestDevice.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceEntity.h"
#include "workspace/KSMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceDeactivatingEntity.h"
#include "workspace/KSWorkspaceEntity.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"

#include "car/KSCorvidWorkspaceNowPlayingEntity.h"
#include "scenes/KSLayoutElement.h"
#include "switcher/KSMainWorkspaceSideSwitcherEntity.h"
#include "workspace/KSWorkspaceAlert.h"

#include "applications/KSApplicationController.h"
#include "foundation/InternalInconsistencyException.h"
#include "welkin/WKSAction.h"
#include "welkin/WKSDisplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using KSTestDevice::application;
using KSTestDevice::install;

const std::string kNotes = "com.example.notes";
const std::string kMaps = "com.example.maps";

std::shared_ptr<WKSDisplay> mainDisplay() {
    return std::make_shared<WKSDisplay>(WKSDisplayType::Main, "main", Rect{{0, 0}, {768, 1024}});
}

std::shared_ptr<WKSDisplay> carDisplay() {
    return std::make_shared<WKSDisplay>(WKSDisplayType::Car, "car", Rect{{0, 0}, {800, 480}});
}

std::shared_ptr<KSWorkspaceApplication> entityFor(const std::string& bundleIdentifier) {
    return KSWorkspaceApplication::entityForApplication(
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            bundleIdentifier));
}

TEST(KSWorkspaceEntity, AnalogyIsSameObjectOrSameClassWithEqualIdentifiersAndEqualityIsIdentity) {
    install({application(kNotes), application(kMaps)}, false);
    const auto notes = entityFor(kNotes);
    auto homeNamedLikeNotes = std::make_shared<KSWorkspaceHomeScreenEntity>();
    homeNamedLikeNotes->setIdentifier(kNotes);
    using Entity = std::shared_ptr<const KSWorkspaceEntity>;
    struct Case {
        std::string what;
        Entity a;
        Entity b;
        bool analogous;
    };
    const std::vector<Case> cases = {
        {"the same object", notes, notes, true},
        {"two entities of one application", notes, entityFor(kNotes), true},
        {"an entity and its copy", notes, notes->copy(), true},
        {"two applications", notes, entityFor(kMaps), false},
        {"home screen and application with one identifier", homeNamedLikeNotes, notes, false},
        {"two home screens", std::make_shared<KSWorkspaceHomeScreenEntity>(),
         std::make_shared<KSWorkspaceHomeScreenEntity>(), true},
        {"two markers without identifier", std::make_shared<KSWorkspaceDeactivatingEntity>(),
         std::make_shared<KSWorkspaceDeactivatingEntity>(), false},
        {"two nothings", nullptr, nullptr, true},
        {"nothing first", nullptr, notes, false},
        {"nothing second", notes, nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KSWorkspaceEntitiesAreAnalogous(c.a, c.b), c.analogous) << c.what;
        if (c.a && c.b && c.a != c.b) {
            EXPECT_FALSE(c.a->isEqual(*c.b)) << c.what;
        }
    }
}

TEST(KSWorkspaceEntity, RoleMasksAttributesAndElementsFollowTheKindAndSideBySideCapability) {
    struct Case {
        std::string what;
        bool sideBySideTablet;
        std::function<std::shared_ptr<KSWorkspaceEntity>()> make;
        KSLayoutRoleMask mask;
        std::string maskDescription;
        std::string attributes;
        bool externalPrimaryElement;
    };
    const std::vector<Case> cases = {
        {"application on a phone", false, [] { return entityFor(kNotes); }, 0b0110, "breadcrumb, primary", "none",
         true},
        {"side-by-side application on a tablet", true, [] { return entityFor(kNotes); }, 0b1110,
         "breadcrumb, primary, side", "trellisCapable, dynamicResizing", true},
        {"home screen", false, [] { return std::make_shared<KSWorkspaceHomeScreenEntity>(); }, 0, "none", "none",
         false},
        {"deactivating marker", false, [] { return std::make_shared<KSWorkspaceDeactivatingEntity>(); }, 0, "none",
         "none", false},
        {"primary switcher", false, [] { return std::make_shared<KSMainWorkspacePrimarySwitcherEntity>(); }, 0b0100,
         "primary", "none", false},
    };
    for (const Case& c : cases) {
        KSTestStartAfresh();
        install({application(kNotes, true)}, c.sideBySideTablet);
        const std::shared_ptr<KSWorkspaceEntity> entity = c.make();
        EXPECT_EQ(entity->supportedLayoutRoles(), c.mask) << c.what;
        EXPECT_EQ(KSLayoutRoleMaskDescription(entity->supportedLayoutRoles()), c.maskDescription) << c.what;
        EXPECT_EQ(KSStringForLayoutAttributes(entity->layoutAttributes()), c.attributes) << c.what;
        EXPECT_FALSE(entity->supportsLayoutRole(KSLayoutRole::ExternalInactivePrimary)) << c.what;
        EXPECT_EQ(entity->layoutElementForRole(KSLayoutRole::ExternalInactivePrimary) != nullptr,
                  c.externalPrimaryElement)
            << c.what;
    }
}

TEST(KSWorkspaceEntity, AnElementMakesTheEntityAgainInItsRole) {
    install({application(kNotes, true)}, true);
    const auto notes = entityFor(kNotes);
    notes->setLayoutRole(KSLayoutRole::Side);

    const std::shared_ptr<KSLayoutElement> element = notes->layoutElement();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->identifier(), kNotes);
    EXPECT_EQ(element->viewControllerClass(), "KSAppContainerViewController");
    const std::shared_ptr<KSWorkspaceEntity> again = element->workspaceEntity();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, notes);
    EXPECT_TRUE(KSWorkspaceEntitiesAreAnalogous(again, notes));
    EXPECT_EQ(again->layoutRole(), KSLayoutRole::Side);

    EXPECT_EQ(KSWorkspaceApplication::applicationEntityGenerator()("com.example.gone"), nullptr);
    auto nowPlaying = std::make_shared<KSCorvidWorkspaceNowPlayingEntity>();
    EXPECT_TRUE(nowPlaying->entityGenerator()(kNotes)->isCorvidNowPlayingEntity());
    EXPECT_EQ(nowPlaying->entityGenerator()("com.example.gone"), nullptr);

    EXPECT_EQ(KSWorkspaceApplication::entityForApplication(nullptr), nullptr);
    const KSWorkspaceApplication withoutApplication;
    EXPECT_FALSE(withoutApplication.identifier());
    EXPECT_EQ(withoutApplication.layoutElementForRole(KSLayoutRole::Primary), nullptr);
}

TEST(KSWorkspaceEntity, ACopyKeepsSettingsAndActionsButForgetsThePreferredOrientation) {
    install({application(kNotes)}, false);
    const auto main = mainDisplay();
    const auto notes = entityFor(kNotes);
    notes->setLayoutRole(KSLayoutRole::Primary);
    notes->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromBanner);
    notes->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAppViaSystemGesture);
    notes->setObjectForProcessSetting(Value::array({"-v"}), kKSProcessSettingArguments);
    const auto action = std::make_shared<WKSAction>();
    notes->setActions({action});
    notes->setPreferredInterfaceOrientationOnDisplay(TKInterfaceOrientation::LandscapeLeft, main);

    const auto copy = std::dynamic_pointer_cast<KSWorkspaceApplication>(notes->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->identifier(), kNotes);
    EXPECT_EQ(copy->layoutRole(), KSLayoutRole::Primary);
    EXPECT_EQ(copy->application(), notes->application());
    EXPECT_EQ(copy->actions(), KSWorkspaceApplication::Actions{action});
    EXPECT_TRUE(copy->boolForActivationSetting(kKSAppActivationSettingFromBanner));
    EXPECT_TRUE(copy->boolForDeactivationSetting(kKSDeactivationSettingAppViaSystemGesture));
    EXPECT_EQ(copy->objectForProcessSetting(kKSProcessSettingArguments), Value::array({"-v"}));
    EXPECT_NE(copy->activationSettings(), notes->activationSettings());
    EXPECT_NE(copy->processSettings(), notes->processSettings());
    EXPECT_EQ(copy->preferredInterfaceOrientationOnDisplay(main), TKInterfaceOrientation::Unknown);
    EXPECT_EQ(notes->preferredInterfaceOrientationOnDisplay(main), TKInterfaceOrientation::LandscapeLeft);

    const auto home = std::make_shared<KSWorkspaceHomeScreenEntity>()->copy();
    EXPECT_TRUE(home->isHomeScreenEntity());
    EXPECT_EQ(home->identifier(), std::string(KSWorkspaceHomeScreenEntity::kIdentifier));
    EXPECT_TRUE(std::make_shared<KSWorkspaceAlert>()->copy()->isAlertEntity());
    EXPECT_TRUE(std::make_shared<KSMainWorkspaceSideSwitcherEntity>()->copy()->isSideSwitcherEntity());
}

TEST(KSWorkspaceEntity, OtherDisplaysArePortraitOnly) {
    install({application(kNotes)}, false);
    const auto main = mainDisplay();
    const auto car = carDisplay();
    const auto notes = entityFor(kNotes);
    notes->setPreferredInterfaceOrientationOnDisplay(TKInterfaceOrientation::LandscapeRight, main);
    notes->setPreferredInterfaceOrientationOnDisplay(TKInterfaceOrientation::Unknown, main);
    EXPECT_EQ(notes->preferredInterfaceOrientationOnDisplay(main), TKInterfaceOrientation::LandscapeRight);
    EXPECT_EQ(notes->preferredInterfaceOrientationOnDisplay(car), TKInterfaceOrientation::Portrait);

    notes->setPreferredInterfaceOrientationOnDisplay(TKInterfaceOrientation::Portrait, car);
    EXPECT_THROW(notes->setPreferredInterfaceOrientationOnDisplay(TKInterfaceOrientation::LandscapeLeft, car),
                 InternalInconsistencyException);

    auto home = std::make_shared<KSWorkspaceHomeScreenEntity>();
    home->setPreferredInterfaceOrientationOnDisplay(TKInterfaceOrientation::LandscapeLeft, main);
    EXPECT_EQ(home->preferredInterfaceOrientationOnDisplay(main), TKInterfaceOrientation::Portrait);

    const auto switcher = std::make_shared<KSMainWorkspacePrimarySwitcherEntity>();
    EXPECT_EQ(switcher->preferredInterfaceOrientationOnDisplay(main), TKInterfaceOrientation::Unknown);
    EXPECT_THROW(switcher->preferredInterfaceOrientationOnDisplay(car), InternalInconsistencyException);
}

} // namespace

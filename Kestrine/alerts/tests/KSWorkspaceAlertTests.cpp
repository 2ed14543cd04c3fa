/*
 * Checks the workspace's entity for an alert: what it copies from the alert, what it merely refers
 * to, and how it reports the alert's kind and identity. Deactivation settings are copied in when
 * the entity is made, while the alert itself stays shared between an entity and its copies. The
 * last test covers the transition context, whose description mentions just the entities that were
 * set on it.
 */
#include "workspace/KSWorkspaceAlert.h"

#include "alerts/KSAlertAdapter.h"
#include "alerts/tests/KSAlertTesting.h"
#include "applications/KSDeactivationSettings.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "toolkit/TKViewController.h"

#include <gtest/gtest.h>

#include <memory>

TEST(KSWorkspaceAlertTests, AnEntityCarriesACopyOfItsAlertsSettingsAndItsIdentity) {
    // The factory turns a null alert into a null entity, whereas the constructor raises on one.
    EXPECT_EQ(KSWorkspaceAlert::entityForAlert(nullptr), nullptr);
    EXPECT_THROW(KSWorkspaceAlert(nullptr), InternalInconsistencyException);

    const auto alert = std::make_shared<KSTestAlert>("A");
    alert->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertAfterNextLaunch);
    const auto entity = KSWorkspaceAlert::entityForAlert(alert);
    EXPECT_TRUE(entity->isAlertEntity());
    EXPECT_EQ(entity->alertClass(), "KSTestAlert");
    EXPECT_TRUE(entity->boolForDeactivationSetting(kKSDeactivationSettingAlertAfterNextLaunch));

    // Each side is now changed after the entity was made: a flag set on the entity must not reach
    // the alert, and one cleared on the alert must stay set on the entity.
    entity->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertEventOnly);
    alert->setFlagForDeactivationSetting(SWSettingFlagNo, kKSDeactivationSettingAlertAfterNextLaunch);
    EXPECT_FALSE(alert->boolForDeactivationSetting(kKSDeactivationSettingAlertEventOnly));
    EXPECT_TRUE(entity->boolForDeactivationSetting(kKSDeactivationSettingAlertAfterNextLaunch));

    const auto copy = std::dynamic_pointer_cast<KSWorkspaceAlert>(entity->copy());
    ASSERT_NE(copy, nullptr);
    // Copying an entity does not copy its alert: both point at the same object. Settings made on
    // the entity since its creation travel with the copy.
    EXPECT_EQ(copy->alert(), alert);
    EXPECT_EQ(copy->identifier(), entity->identifier());
    EXPECT_TRUE(copy->boolForDeactivationSetting(kKSDeactivationSettingAlertEventOnly));
    // Two entities made separately for one alert are analogous even though their settings differ
    // by now, so the settings take no part in the comparison.
    EXPECT_TRUE(entity->isAnalagousToEntity(*KSWorkspaceAlert::entityForAlert(alert)));
    EXPECT_FALSE(entity->entityGenerator());
}

TEST(KSWorkspaceAlertTests, AnEntityTellsTheKindOfItsAlert) {
    const auto adapter = KSWorkspaceAlert::entityForAlert(
        std::make_shared<KSAlertAdapter>(std::make_shared<TKViewController>()));
    // The class test accepts base classes too: an adapter matches both its own class and KSAlert,
    // while the plain test alert below does not match the adapter.
    EXPECT_TRUE(adapter->representsAlertOfClass<KSAlertAdapter>());
    EXPECT_TRUE(adapter->representsAlertOfClass<KSAlert>());
    EXPECT_FALSE(KSWorkspaceAlert::entityForAlert(std::make_shared<KSTestAlert>("A"))
                     ->representsAlertOfClass<KSAlertAdapter>());
}

// The workspace holds an alert by its base: the entity names it as the
// alert's own description does, and the alerts get back the alert they gave.
TEST(KSWorkspaceAlertTests, TheWorkspaceHoldsTheAlertByItsBase) {
    const auto alert = std::make_shared<KSTestAlert>("A");
    const auto entity = KSWorkspaceAlert::entityForAlert(alert);
    EXPECT_EQ(entity->identifier(), SWDescriptionBuilder::succinctDescriptionForObject(alert));
    EXPECT_EQ(KSAlert::fromWorkspace(entity->alert()), alert);
    EXPECT_EQ(KSAlert::fromWorkspace(nullptr), nullptr);

    // Read through the base pointer, these must give the derived alert's own answers, since the
    // base is what the workspace has in hand.
    const std::shared_ptr<KSFullScreenAlert> base = alert;
    EXPECT_EQ(base->className(), "KSTestAlert");
    EXPECT_EQ(base->impersonatedApplicationBundleID(), alert->_impersonatesApplicationWithBundleID());
    EXPECT_EQ(base->dismissesSwitcherOnActivation(), alert->_shouldDismissSwitcherOnActivation());
}

TEST(KSWorkspaceAlertTests, TheContextDescribesOnlyTheAlertsItNames) {
    const auto context = KSWorkspaceAlertTransitionContext::context<KSWorkspaceAlertTransitionContext>();
    context->setAlertToActivate(KSWorkspaceAlert::entityForAlert(std::make_shared<KSTestAlert>("A")));
    const std::string description = context->description();
    EXPECT_NE(description.find("alertToActivate"), std::string::npos) << description;
    // The deactivating side was never set, so even its label must be missing, not printed with an
    // empty value.
    EXPECT_EQ(description.find("alertToDeactivate"), std::string::npos) << description;
}

#include "base/KSShellServices.h"
#include "testsupport/KSTestDevice.h"
#include "workspace/KSActivityContinuationAction.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceDeactivatingEntity.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"

#include "backlight/KSOrientationLockManager.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSSceneLayoutViewController.h"

#include "applications/KSApplicationController.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKMutableProcessExecutionContext.h"
#include "welkin/WKSOpenApplication.h"
#include "welkin/WKSOpenURLAction.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using KSTestDevice::application;
using KSTestDevice::install;

const std::string kNotes = "com.example.notes";
const std::string kMaps = "com.example.maps";
const std::string kWidgets = "com.example.widgets";

using Context = KSWorkspaceApplicationTransitionContext;
using ErrorPointer = std::shared_ptr<const WKSOpenApplicationError>;

// A context whose layouts come from the main display's layout controller.
class KSWorkspaceApplicationTransitionContextTests : public ::testing::Test {
protected:
    void SetUp() override {
        ApplicationProfile widgets = application(kWidgets);
        widgets.entitlements = Value({{"com.orvane.Viewkit.vends-view-services", true}});
        install({application(kNotes), application(kMaps), widgets}, false);
        layoutController = std::make_shared<KSSceneLayoutViewController>(WKDisplayManager::sharedInstance()->mainDisplay());
        context = Context::context<Context>();
        context->setLayoutDelegate(layoutController);
    }

    static std::shared_ptr<KSWorkspaceApplication> entityFor(const std::string& bundleIdentifier) {
        return KSWorkspaceApplication::entityForApplication(
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
                bundleIdentifier));
    }

    void setCurrentOrientation(TKInterfaceOrientation orientation) {
        layoutController->setLayoutState(
            std::make_shared<KSLayoutState>(std::vector<std::shared_ptr<KSLayoutElement>>{}, orientation));
    }

    std::shared_ptr<KSSceneLayoutViewController> layoutController;
    std::shared_ptr<Context> context;
};

TEST_F(KSWorkspaceApplicationTransitionContextTests, TheActivatingEntityFallsBackToThePrimaryThenTheSide) {
    EXPECT_TRUE(context->waitsForSceneUpdates());
    EXPECT_FALSE(context->fencesAnimations());
    EXPECT_FALSE(context->alwaysRunsWatchdog());
    EXPECT_FALSE(context->isBackground());
    EXPECT_EQ(context->activatingEntity(), nullptr);

    const auto notes = entityFor(kNotes);
    const auto maps = entityFor(kMaps);
    context->setEntityForLayoutRole(maps, KSLayoutRole::Side);
    EXPECT_EQ(context->activatingEntity(), maps);
    context->setEntityForLayoutRole(notes, KSLayoutRole::Primary);
    EXPECT_EQ(context->activatingApplication(), notes);

    const auto home = std::make_shared<KSWorkspaceHomeScreenEntity>();
    context->setActivatingApplication(home);
    EXPECT_EQ(context->activatingEntity(), notes);
    const auto other = entityFor(kWidgets);
    context->setActivatingEntity(other);
    EXPECT_EQ(context->activatingEntity(), other);

    // Placed in a role, the activating entity stays in the context under the role alone.
    context->setEntityForLayoutRole(other, KSLayoutRole::Primary);
    EXPECT_EQ(context->entityForKey(Context::kActivatingKey), nullptr);
    EXPECT_EQ(context->entityForKey("KSLayoutPrimaryRole"), other);
    EXPECT_EQ(other->layoutRole(), KSLayoutRole::Primary);
    EXPECT_EQ(context->applications().size(), 2u);
    EXPECT_EQ(context->applicationForBundleID(kMaps), maps);
    EXPECT_EQ(context->entityForIdentifier(kWidgets), other);

    context->setApplicationForLayoutRole(home, KSLayoutRole::Primary);
    EXPECT_EQ(context->entityForLayoutRole(KSLayoutRole::Primary), other);
    EXPECT_THROW(context->setEntityForKey(notes, ""), InternalInconsistencyException);
}

TEST_F(KSWorkspaceApplicationTransitionContextTests, PreviousEntitiesAreCopiesWithoutActivationOrProcessSettings) {
    const auto notes = entityFor(kNotes);
    notes->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromBanner);
    notes->setFlagForProcessSetting(SWSettingFlagYes, kKSProcessSettingWaitForDebugger);
    notes->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAppViaSystemGesture);

    context->setPreviousEntityForLayoutRole(notes, KSLayoutRole::Side);

    const auto previous = context->previousApplicationForLayoutRole(KSLayoutRole::Side);
    ASSERT_NE(previous, nullptr);
    EXPECT_NE(previous, notes);
    EXPECT_EQ(previous->layoutRole(), KSLayoutRole::Side);
    EXPECT_EQ(previous->flagForActivationSetting(kKSAppActivationSettingFromBanner), SWSettingFlagNotSet);
    EXPECT_EQ(previous->flagForProcessSetting(kKSProcessSettingWaitForDebugger), SWSettingFlagNotSet);
    EXPECT_TRUE(previous->boolForDeactivationSetting(kKSDeactivationSettingAppViaSystemGesture));
    EXPECT_TRUE(notes->boolForActivationSetting(kKSAppActivationSettingFromBanner));
    EXPECT_TRUE(notes->boolForProcessSetting(kKSProcessSettingWaitForDebugger));
    EXPECT_EQ(context->previousApplicationForBundleID(kNotes), previous);
    EXPECT_EQ(context->previousEntityForIdentifier(kNotes), previous);

    context->setPreviousEntityForLayoutRole(nullptr, KSLayoutRole::Side);
    EXPECT_TRUE(context->previousEntities().empty());
}

TEST_F(KSWorkspaceApplicationTransitionContextTests, TheResultIsSentOnceAndAnUnsentOneFailsWhenTheContextGoes) {
    std::vector<std::optional<std::pair<WKSOpenApplicationErrorCode, std::string>>> results;
    const auto record = [&](const ErrorPointer& error) {
        results.push_back(error ? std::optional(std::pair(error->code(), error->localizedFailureReason()))
                                : std::nullopt);
    };

    context->setResultBlock(record);
    context->sendActivationResultErrorCodeReason(0, "");
    context->setResultBlock(record);
    context->sendActivationResultErrorCodeReason(1, "too late");
    EXPECT_TRUE(context->hasSentActivationResult());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::nullopt);

    results.clear();
    auto abandoned = Context::context<Context>();
    abandoned->setResultBlock(record);
    abandoned.reset();
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0]);
    EXPECT_EQ(results[0]->first, WKSOpenApplicationErrorCode::URLNotHandled);
    EXPECT_EQ(results[0]->second, "request deallocated without executing result block");
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "request deallocated without executing result block; sending activation result error 1"));
}

TEST_F(KSWorkspaceApplicationTransitionContextTests, FinalizeSettlesOneOrientationForEveryEntity) {
    using O = TKInterfaceOrientation;
    struct Case {
        std::string what;
        O forced;
        O preferred;
        O userLock;
        O current;
        O settled;
    };
    const std::vector<Case> cases = {
        {"forced", O::LandscapeRight, O::LandscapeLeft, O::PortraitUpsideDown, O::Portrait, O::LandscapeRight},
        {"preferred", O::Unknown, O::LandscapeLeft, O::PortraitUpsideDown, O::Portrait, O::LandscapeLeft},
        {"user lock", O::Unknown, O::Unknown, O::PortraitUpsideDown, O::Portrait, O::PortraitUpsideDown},
        {"current layout", O::Unknown, O::Unknown, O::Unknown, O::LandscapeLeft, O::LandscapeLeft},
    };
    for (const Case& c : cases) {
        SetUp();
        KSShellServices::current().backlight().orientationLockManager()->setUserLockOrientation(c.userLock);
        setCurrentOrientation(c.current);
        context->setInterfaceOrientation(c.forced);
        context->setPreferredInterfaceOrientation(c.preferred);
        const auto notes = entityFor(kNotes);
        context->setEntityForLayoutRole(notes, KSLayoutRole::Primary);

        context->finalize();

        EXPECT_EQ(notes->preferredInterfaceOrientationOnDisplay(WKDisplayManager::sharedInstance()->mainDisplay()),
                  c.settled)
            << c.what;
    }
}

TEST_F(KSWorkspaceApplicationTransitionContextTests, FinalizeDeliversTheURLOnceAndHandsOverContinuations) {
    const std::string url = "https://mail.example.com/inbox?token=secret";
    const auto notes = entityFor(kNotes);
    notes->setObjectForActivationSetting(url, kKSAppActivationSettingURL);
    const auto ours = std::make_shared<KSActivityContinuationAction>(Value({{"activity", "reading"}}));
    notes->setActions({ours});
    const auto maps = entityFor(kMaps);
    maps->setObjectForActivationSetting("maps://here", kKSAppActivationSettingURL);
    const auto present = std::make_shared<WKSOpenURLAction>("maps://here");
    const auto foreign = std::make_shared<WKSActivityContinuationAction>(Value("elsewhere"));
    maps->setActions({present, foreign});
    context->setEntityForLayoutRole(notes, KSLayoutRole::Primary);
    context->setActivatingEntity(maps);

    context->finalize();
    context->finalize();

    ASSERT_EQ(notes->actions().size(), 2u);
    int openURLs = 0;
    for (const std::shared_ptr<WKSAction>& action : notes->actions()) {
        EXPECT_NE(action, ours);
        if (const auto openURL = std::dynamic_pointer_cast<WKSOpenURLAction>(action)) {
            ++openURLs;
            EXPECT_EQ(openURL->url(), url);
            EXPECT_EQ(openURL->succinctDescription().find("secret"), std::string::npos);
            EXPECT_NE(openURL->succinctDescription().find("https://mail.example.com"), std::string::npos);
        } else {
            const auto handedOver = std::dynamic_pointer_cast<WKSActivityContinuationAction>(action);
            ASSERT_NE(handedOver, nullptr);
            EXPECT_FALSE(handedOver->isKindOf<KSActivityContinuationAction>());
            EXPECT_EQ(handedOver->settings(), ours->settings());
        }
    }
    EXPECT_EQ(openURLs, 1);
    EXPECT_TRUE(notes->boolForActivationSetting(kKSAppActivationSettingFromPellis));
    EXPECT_EQ(maps->actions(), (KSWorkspaceApplication::Actions{present, foreign}));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "-[KSWorkspaceApplicationTransitionContext finalize] SWAction for continuation wasn't our expected type."));

    const std::shared_ptr<KSLayoutState> target = context->layoutState();
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->elementWithRole(KSLayoutRole::Primary), nullptr);
    EXPECT_EQ(target->elementWithRole(KSLayoutRole::Primary)->identifier(), kNotes);
}

TEST_F(KSWorkspaceApplicationTransitionContextTests, FinalizeWithoutALayoutDelegateIsAProgrammingError) {
    auto orphan = Context::context<Context>();
    EXPECT_THROW(orphan->finalize(), InternalInconsistencyException);
}

TEST_F(KSWorkspaceApplicationTransitionContextTests, TheExecutionContextCarriesIntentEnvironmentAndWatchdogScale) {
    struct Case {
        std::string what;
        std::string bundleIdentifier;
        std::optional<std::int64_t> intent;
        bool suspended;
        WKProcessLaunchIntent launchIntent;
    };
    const std::vector<Case> cases = {
        {"given intent", kNotes, 1, true, WKProcessLaunchIntent::BackgroundAutoLaunch},
        {"not suspended", kNotes, std::nullopt, false, WKProcessLaunchIntent::Foreground},
        {"suspended view service", kWidgets, std::nullopt, true, WKProcessLaunchIntent::BackgroundViewService},
        {"suspended", kNotes, std::nullopt, true, WKProcessLaunchIntent::Background},
    };
    for (const Case& c : cases) {
        const auto entity = entityFor(c.bundleIdentifier);
        if (c.intent) {
            entity->setObjectForActivationSetting(*c.intent, kKSAppActivationSettingProcessLaunchIntent);
        }
        entity->setFlagForActivationSetting(c.suspended ? SWSettingFlagYes : SWSettingFlagNo,
                                            kKSAppActivationSettingSuspended);
        EXPECT_EQ(context->executionContextForApplication(*entity)->launchIntent(), c.launchIntent) << c.what;
    }

    const auto notes = entityFor(kNotes);
    notes->setObjectForProcessSetting(Value({{"LANG", "en"}}), kKSProcessSettingEnvironment);
    notes->setObjectForProcessSetting(Value::array({"-v"}), kKSProcessSettingArguments);
    notes->setFlagForProcessSetting(SWSettingFlagYes, kKSProcessSettingWaitForDebugger);
    notes->application()->classic().setDefaultClassicModeOverride(2);
    KSLaunchChecksForLeaks = true;
    context->setEntityForLayoutRole(notes, KSLayoutRole::Primary);

    const auto launch = context->executionContextForApplication(*notes);
    KSLaunchChecksForLeaks = false;
    EXPECT_EQ(launch->environment(), Value({{"LANG", "en"}, {"CLASSIC", 2}}));
    EXPECT_EQ(launch->arguments(), std::vector<std::string>{"-v"});
    EXPECT_TRUE(launch->waitForDebugger());
    EXPECT_TRUE(launch->checkForLeaks());
    EXPECT_EQ(launch->watchdogScaleFactor(), 1.0);

    context->setEntityForLayoutRole(entityFor(kMaps), KSLayoutRole::Side);
    EXPECT_EQ(context->executionContextForApplication(*notes)->watchdogScaleFactor(), 2.0);
}

} // namespace

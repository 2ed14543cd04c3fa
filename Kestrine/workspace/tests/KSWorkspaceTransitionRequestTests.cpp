#include "base/KSShellServices.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSExternalDisplayWorkspaceTransitionRequest.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "alerts/KSAlertManager.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWEventQueueLock.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSOpenApplication.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What a request told its two listeners.
struct Outcome {
    std::vector<bool> completions;
    std::vector<std::int64_t> resultCodes;
};

std::shared_ptr<KSMainWorkspaceTransitionRequest> observedRequest(const std::shared_ptr<Outcome>& outcome) {
    auto request = KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
    request->setEventLabel("TestTransition");
    request->setTransitionCompletion([outcome](bool finished) { outcome->completions.push_back(finished); });
    request->modifyApplicationContext([outcome](KSWorkspaceApplicationTransitionContext& context) {
        context.setResultBlock([outcome](const std::shared_ptr<const WKSOpenApplicationError>& error) {
            outcome->resultCodes.push_back(error ? static_cast<std::int64_t>(error->code()) : 0);
        });
    });
    return request;
}

// The workspace alone, just started, as each of these tests finds it.
class KSWorkspaceTransitionRequestTests : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace())); }

    KSTestShell shell;
};

} // namespace

TEST_F(KSWorkspaceTransitionRequestTests, ADeclinedRequestReportsOnceAndNeverSucceeds) {
    const auto outcome = std::make_shared<Outcome>();
    const auto request = observedRequest(outcome);
    request->setTransactionProvider([](const auto&) { return nullptr; });

    request->declineWithReason("Nothing to do");
    request->declineWithReason("Nothing to do");
    EXPECT_EQ(outcome->completions, std::vector<bool>{false});
    EXPECT_EQ(outcome->resultCodes, std::vector<std::int64_t>{1});
    EXPECT_FALSE(request->transactionProvider());
    const std::string line = "Transition request " + request->succinctDescription() + " was declined: Nothing to do";
    EXPECT_EQ(TestEnvironment::logs().recordsContaining(line).size(), 2u);

    request->finalize();
    EXPECT_EQ(outcome->completions, std::vector<bool>{false});
}

TEST_F(KSWorkspaceTransitionRequestTests,
       AFinalizedRequestCompletesThroughTheQueueAfterTheCurrentTransaction) {
    const auto outcome = std::make_shared<Outcome>();
    const auto request = observedRequest(outcome);
    const auto queue = WKWorkspaceEventQueue::sharedInstance();
    const auto currentTransaction = queue->acquireLockForReason("CurrentTransaction");

    request->finalize();
    request->finalize();
    EXPECT_TRUE(request->isFinalized());
    EXPECT_TRUE(outcome->completions.empty());
    EXPECT_TRUE(queue->hasEventWithPrefix("execute post-transition tasks"));

    request->declineWithReason("Too late");
    currentTransaction->relinquish();
    EXPECT_EQ(outcome->completions, std::vector<bool>{true});
    EXPECT_FALSE(TestEnvironment::logs().containsMessage(
        "Transition request " + request->succinctDescription() + " was declined: Too late"));
}

TEST_F(KSWorkspaceTransitionRequestTests, ContextsKeepOneRequestLink) {
    const auto request = KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
    const auto first = request->applicationContext();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->request(), request);

    request->setApplicationContext(first);
    EXPECT_EQ(first->request(), request);

    const auto second = KSWorkspaceApplicationTransitionContext::context<KSWorkspaceApplicationTransitionContext>();
    request->setApplicationContext(second);
    EXPECT_EQ(first->request(), nullptr);
    EXPECT_EQ(second->request(), request);

    request->setApplicationContext(nullptr);
    request->modifyApplicationContext(nullptr);
    EXPECT_EQ(request->applicationContext(), nullptr);
    KSWorkspaceApplicationTransitionContext* seen = nullptr;
    request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) { seen = &context; });
    ASSERT_NE(request->applicationContext(), nullptr);
    EXPECT_EQ(seen, request->applicationContext().get());
    EXPECT_EQ(request->applicationContext()->request(), request);

    EXPECT_EQ(request->alertContext(), nullptr);
    request->modifyAlertContext([](KSWorkspaceAlertTransitionContext& context) {
        context.setTransitionIsAlertActivation(true);
    });
    ASSERT_NE(request->alertContext(), nullptr);
    EXPECT_TRUE(request->alertContext()->transitionIsAlertActivation());
    EXPECT_EQ(request->alertContext()->request(), request);
}

TEST_F(KSWorkspaceTransitionRequestTests, AMainDisplayRequestDescribesItselfAndTakesTheMainAlerts) {
    const auto request = KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
    EXPECT_TRUE(request->isMainWorkspaceTransitionRequest());
    EXPECT_EQ(request->alertManager(), KSShellServices::current().workspace().mainWorkspace()->alertManager());
    request->setSource(KSActivationSource::AppSwitcher);

    const std::string unlabelled = request->succinctDescription();
    EXPECT_EQ(unlabelled.find("eventLabel"), std::string::npos);
    EXPECT_NE(unlabelled.find("display = Main"), std::string::npos);
    EXPECT_NE(unlabelled.find("source = AppSwitcher"), std::string::npos);

    request->setEventLabelWithFormat("ActivateApplication = {}", "com.orvane.camera");
    EXPECT_EQ(request->eventLabel(), "ActivateApplication = com.orvane.camera");
    EXPECT_NE(request->succinctDescription().find("eventLabel = ActivateApplication = com.orvane.camera"),
              std::string::npos);
    EXPECT_NE(request->description().find("applicationContext"), std::string::npos);
    // The context names the request as its layout delegate: describing either ends.
    EXPECT_NE(request->applicationContext()->description().find("layoutDelegate"), std::string::npos);
    EXPECT_NE(request->compactDescriptionBuilder().build().find("applicationContext"), std::string::npos);
}

TEST_F(KSWorkspaceTransitionRequestTests, AnExternalDisplayRequestBelongsToTheMainWorkspaceWithoutItsAlerts) {
    const auto display = WKDisplayManager::sharedInstance()->connectCarDisplay(Size{800, 480});
    const auto request = KSExternalDisplayWorkspaceTransitionRequest::withDisplay(display);
    EXPECT_EQ(request->workspace(), KSShellServices::current().workspace().mainWorkspace());
    EXPECT_EQ(request->display(), display);
    EXPECT_FALSE(request->isMainWorkspaceTransitionRequest());
    EXPECT_EQ(request->alertManager(), nullptr);
    EXPECT_EQ(request->applicationContext()->request().get(), request.get());
}

TEST_F(KSWorkspaceTransitionRequestTests, ARequestNeedsAWorkspaceAndADisplay) {
    const auto display = WKDisplayManager::sharedInstance()->mainDisplay();
    EXPECT_THROW(KSWorkspaceTransitionRequest::withWorkspaceDisplay(nullptr, display), InternalInconsistencyException);
    EXPECT_THROW(KSWorkspaceTransitionRequest::withWorkspaceDisplay(
                     KSShellServices::current().workspace().mainWorkspace(), nullptr),
                 InternalInconsistencyException);
    EXPECT_THROW(KSMainWorkspaceTransitionRequest::withDisplay(nullptr), InternalInconsistencyException);
}

TEST_F(KSWorkspaceTransitionRequestTests, ActivationSourcesHaveNamesAndTransitionReasons) {
    struct Case {
        std::int64_t source;
        std::optional<std::string_view> name;
        std::optional<std::string_view> reason;
    };
    const std::vector<Case> cases = {
        {0, "Unspecified", std::nullopt},
        {1, "HomeScreen", KSDisplayLayoutTransitionReasonHomeScreen},
        {6, "Banner", KSDisplayLayoutTransitionReasonNotification},
        {9, "Corvid", KSDisplayLayoutTransitionReasonRoadlink},
        {10, "Pellis", std::nullopt},
        {11, "LockScreenCorner", KSDisplayLayoutTransitionReasonLockScreen},
        {13, "NonInteractiveSystemGesture", KSDisplayLayoutTransitionReasonSystemGesture},
        {14, "WKSystemService", KSDisplayLayoutTransitionReasonExternalRequest},
        {15, "Rotation", std::nullopt},
        {18, "ExternalDisplay", std::nullopt},
        {21, "Widget", KSDisplayLayoutTransitionReasonWidget},
        {22, std::nullopt, std::nullopt},
        {-1, std::nullopt, std::nullopt},
    };
    for (const auto& [source, name, reason] : cases) {
        EXPECT_EQ(KSActivationSourceName(source), name) << source;
        EXPECT_EQ(KSDisplayLayoutTransitionReasonForActivationSource(source), reason) << source;
    }
}

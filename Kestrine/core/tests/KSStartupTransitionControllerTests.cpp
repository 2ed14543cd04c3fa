#include "base/KSShellServices.h"
#include "core/KSBaseStartupTransition.h"
#include "core/KSInitialRestartState.h"
#include "core/KSStartupTransitionContext.h"
#include "core/KSStartupTransitionContextPersistence.h"
#include "core/KSStartupTransitionController.h"

#include "base/KSDefaults.h"
#include "kestrinefoundation/KSBootDefaults.h"
#include "sillwork/SWTransactionBlockObserver.h"
#include "workspace/KSMainWorkspace.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<KSInitialRestartState> unlockedState() {
    auto state = std::make_shared<KSInitialRestartState>();
    state->setAuthenticated(true);
    state->setBootDefaults(KSShellServices::current().base().localDefaults()->bootDefaults());
    return state;
}

TEST(KSStartupTransitionContext, ReadsBackWhatWasStoredAndToleratesDamage) {
    const auto bootDefaults = KSShellServices::current().base().localDefaults()->bootDefaults();
    const KSStartupTransitionContextPersistence persistence(bootDefaults, false);
    auto saved = std::make_shared<KSStartupTransitionContext>();
    saved->setReason("update");
    saved->setApplicationLaunchURL("notes://open");
    saved->setFromApplicationBundleID("com.example.notes");
    saved->setFromLocked(true);
    persistence.saveContext(saved);
    EXPECT_EQ(bootDefaults->bootTransitionContext(), (Value{{"__reason", "update"},
                                                            {"__appLaunchURL", "notes://open"},
                                                            {"__fromAppBundleID", "com.example.notes"},
                                                            {"__fromLocked", true}}));
    EXPECT_TRUE(persistence.readTransitionContext()->isEqual(*saved));

    bootDefaults->setBootTransitionContext(
        Value{{"__reason", 7}, {"__fromLocked", "yes"}, {"__appLaunchURL", ""}});
    const auto damaged = persistence.readTransitionContext();
    EXPECT_FALSE(damaged->reason());
    EXPECT_FALSE(damaged->fromLocked());
    EXPECT_FALSE(damaged->applicationLaunchURL());

    persistence.saveContext(nullptr);
    EXPECT_TRUE(persistence.readTransitionContext()->isEqual(KSStartupTransitionContext()));
}

TEST(KSStartupTransitionController, ClearsTheStoredContextWhenTheTransitionBeginsAndRunsOnce) {
    // No application opens the URL, so the destination falls back to the
    // home screen, which the workspace must be running to bring up.
    KSMainWorkspace::start();
    const auto state = unlockedState();
    state->bootDefaults()->setBootTransitionContext(
        Value{{"__reason", "restart"}, {"__appLaunchURL", "notes://a"}});
    const auto controller = std::make_shared<KSStartupTransitionController>(state);

    std::vector<std::string> steps;
    controller->initializeAndRunStartupTransition([&](SWTransactionBlockObserver& observer,
                                                      const std::shared_ptr<SWTransaction>& transition) {
        EXPECT_EQ(transition, std::static_pointer_cast<SWTransaction>(controller->startupTransition()));
        observer.addTransactionDidBeginBlock([&](const auto&) {
            // The controller's own did-begin block ran first.
            steps.push_back(state->bootDefaults()->bootTransitionContext().isNull() ? "began, cleared"
                                                                                    : "began, kept");
        });
        observer.addTransactionDidCompleteBlock([&](const std::shared_ptr<SWTransaction>& completed) {
            const auto& startup = dynamic_cast<const KSBaseStartupTransition&>(*completed);
            steps.push_back("completed " + KSStartupTransitionDestinationDescription(startup.destination()));
        });
    });
    RunLoop::runUntilIdle();

    EXPECT_EQ(steps, (std::vector<std::string>{"began, cleared", "completed Application"}));
    EXPECT_EQ(controller->startupTransition(), nullptr);
    EXPECT_THROW(controller->initializeAndRunStartupTransition({}), InternalInconsistencyException);
}

} // namespace

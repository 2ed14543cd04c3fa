#pragma once

#include "base/KSShellServices.h"
#include "scenes/KSKeyboardSuppressionManager.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneLayoutWorkspaceTransaction.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/tests/KSSceneManagerTesting.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSApplicationSceneUpdateTransaction.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"

#include "applications/KSApplicationInfo.h"
#include "dispatch/RunLoop.h"
#include "sillwork/SWTransactionAuditHistory.h"
#include "simulator/SimulatedDevice.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKDisplayLayout.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKSDisplayLayoutElement.h"
#include "welkin/WKSOpenApplication.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSynchronizedTransaction.h"
#include "welkin/tests/WKSceneTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Applications brought on screen and taken away by scene-layout
// transactions on the simulated scene host, on a small screen.
namespace KSSceneLayoutTesting {

using KSSceneManagerTesting::published;

inline constexpr const char* kNotes = "com.example.notes";
inline constexpr const char* kMaps = "com.example.maps";
// Its interface always comes up in landscape, whatever it is asked for.
inline constexpr const char* kLandscape = "com.example.landscape";
// Its interface always comes up in the other landscape orientation.
inline constexpr const char* kLandscapeLeft = "com.example.landscapeleft";

inline std::vector<std::string> auditOf(const SWTransaction& transaction) {
    std::vector<std::string> lines;
    if (const auto* history = transaction.auditHistory()) {
        for (const auto& item : history->items()) {
            lines.push_back(item.text);
        }
    }
    return lines;
}

inline long countOf(const std::vector<std::string>& lines, const std::string& line) {
    return std::ranges::count(lines, line);
}

inline long countStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::ranges::count_if(lines, [&](const std::string& line) { return line.starts_with(prefix); });
}

// Takes part in every pass as the transactions that change what is on
// screen do, and writes down what it hears.
class RecordingDelegate final : public Object, public KSSceneLayoutWorkspaceTransactionDelegate {
public:
    void transactionWillBeginLayoutTransition(const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction) override {
        events.push_back("will begin");
        const auto& updates = transaction->sceneUpdateTransactions();
        updatesCommittedAtBegin = std::ranges::none_of(updates, [](const auto& update) {
            return update->isWaitingForMilestone(WKTMilestoneSynchronizedCommit);
        });
        if (onWillBegin) {
            onWillBegin();
        }
    }
    void transactionPerformTransitionWithCompletion(const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>&,
                                                    Completion completion) override {
        events.push_back("perform");
        keyboardSuppressedDuringPass =
            KSShellServices::current().scenes().keyboardSuppressionManager()->isSuppressingKeyboardWithReason(
                KSSceneLayoutWorkspaceTransaction::kKeyboardSuppressionReason);
        if (holdsCompletion) {
            pendingCompletion = std::move(completion);
        } else {
            completion();
        }
    }
    void transactionDidEndLayoutTransitionWithContinuation(const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>&,
                                                           Continuation continuation) override {
        events.push_back(continuation ? "did end" : "did end without continuation");
        if (!continuation) {
            return;
        }
        if (keepsContinuation) {
            keptContinuation = continuation;
        }
        continuation(nullptr, 0);
    }

    bool transactionShouldConsiderLockStateForForegroundScenesDuringTransition(
        const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>&) override {
        return considersLockState;
    }

    std::vector<std::string> events;
    bool considersLockState = true;
    bool holdsCompletion = false;
    bool keepsContinuation = false;
    bool updatesCommittedAtBegin = false;
    bool keyboardSuppressedDuringPass = false;
    std::function<void()> onWillBegin;
    Completion pendingCompletion;
    Continuation keptContinuation;
};

// Notes, maps and an application whose interface always comes up in
// landscape, on a phone or a side-by-side tablet with the test screen.
class Fixture : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    // `notesClientSettings`, when given, are the client settings notes' scene
    // comes up with.
    void install(bool sideBySideTablet, const Value& notesClientSettings = Value()) {
        auto landscape = KSTestDevice::application(kLandscape, sideBySideTablet);
        landscape.behavior.clientSettings = Value{{"InterfaceOrientation", 3}};
        auto landscapeLeft = KSTestDevice::application(kLandscapeLeft, sideBySideTablet);
        landscapeLeft.behavior.clientSettings = Value{{"InterfaceOrientation", 4}};
        DeviceProfile device;
        if (sideBySideTablet) {
            device.deviceClass = 2;
            device.capabilities = Value({{"trellis-side-app", true}, {"trellis-pinned-side-app", true}});
        }
        device.screenSize = WKSceneTesting::kScreenSize;
        device.screenScale = 1;
        auto notes = KSTestDevice::application(kNotes, sideBySideTablet);
        if (!notesClientSettings.isNull()) {
            notes.behavior.clientSettings = notesClientSettings;
        }
        device.applications = {std::move(notes),
                               KSTestDevice::application(kMaps, sideBySideTablet), landscape, landscapeLeft};
        ASSERT_TRUE(shell.boot(
            KSTestShell::Options().onDevice(std::move(device)).workspaceOnly().withoutUnlocking().firstTurnOnly()));
        registry = KSShellServices::current().applications().applicationController();
        workspace = KSShellServices::current().workspace().mainWorkspace();
        delegate = std::make_shared<RecordingDelegate>();
    }

    void SetUp() override { install(false); }

    // A request that puts the application in the primary role (the home
    // screen for nullptr), its result written down.
    std::shared_ptr<KSWorkspaceTransitionRequest> requestFor(const char* bundleIdentifier,
                                                             const char* sideBundleIdentifier = nullptr) {
        auto request = workspace->createRequestWithOptions(0);
        request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
            // A result may come while the test is torn down: the record outlives it.
            context.setResultBlock([results = results](const std::shared_ptr<const WKSOpenApplicationError>& error) {
                results->push_back(error ? static_cast<std::int64_t>(error->code()) : 0);
            });
            if (bundleIdentifier) {
                context.setEntityForLayoutRole(
                    KSWorkspaceApplication::entityForApplication(registry->applicationWithBundleIdentifier(bundleIdentifier)),
                    KSLayoutRole::Primary);
            } else {
                context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceHomeScreenEntity>(),
                                               KSLayoutRole::Primary);
            }
            if (sideBundleIdentifier) {
                context.setEntityForLayoutRole(KSWorkspaceApplication::entityForApplication(
                                                   registry->applicationWithBundleIdentifier(sideBundleIdentifier)),
                                               KSLayoutRole::Side);
            }
        });
        return request;
    }

    std::shared_ptr<KSSceneLayoutWorkspaceTransaction> transactionFor(const char* bundleIdentifier,
                                                                     std::uint64_t options = 0) {
        auto transaction = std::make_shared<KSSceneLayoutWorkspaceTransaction>(requestFor(bundleIdentifier));
        transaction->setDelegate(delegate);
        transaction->setOptions(transaction->options() | options);
        return transaction;
    }

    // Runs a transaction to its end on the virtual clock.
    void run(const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction) {
        transaction->begin();
        RunLoop::advance(5);
    }

    static std::shared_ptr<WKScene> sceneOf(const std::string& bundleIdentifier) {
        return WKSceneManager::sharedInstance()->sceneWithIdentifier(bundleIdentifier);
    }

    static std::shared_ptr<KSSceneLayoutViewController> layoutController() {
        return KSShellServices::current()
            .scenes().sceneManagerCoordinator()
            ->mainDisplaySceneManager()
            ->layoutController();
    }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSMainWorkspace> workspace;
    std::shared_ptr<RecordingDelegate> delegate;
    std::shared_ptr<std::vector<std::int64_t>> results = std::make_shared<std::vector<std::int64_t>>();
};


} // namespace KSSceneLayoutTesting

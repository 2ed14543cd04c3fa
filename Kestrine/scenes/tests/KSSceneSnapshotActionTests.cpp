#include "scenes/KSSceneManager.h"

#include "scenes/tests/KSSceneManagerTesting.h"

#include "harness/TestEnvironment.h"
#include "welkin/WKSActionResponse.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSnapshotAction.h"
#include "welkin/WKSSceneSnapshotRequestAction.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKSceneSnapshotContext.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace KSSceneManagerTesting;

std::vector<std::shared_ptr<WKSSceneSnapshotAction>>
snapshotActions(const WKSSceneTransitionContext& context) {
    std::vector<std::shared_ptr<WKSSceneSnapshotAction>> actions;
    for (const auto& action : context.actions()) {
        if (auto snapshot = std::dynamic_pointer_cast<WKSSceneSnapshotAction>(action)) {
            actions.push_back(std::move(snapshot));
        }
    }
    return actions;
}

// Changes the scene's backgrounded flag with a transition context of its own, which it answers.
std::shared_ptr<WKSSceneTransitionContext> setBackgrounded(const std::shared_ptr<WKScene>& scene,
                                                           bool backgrounded) {
    const auto context = std::make_shared<WKSSceneTransitionContext>();
    scene->updateSettingsWithTransitionBlock([&](WKSMutableSceneSettings& settings) {
        settings.setBackgrounded(backgrounded);
        return context;
    });
    return context;
}

// A client's request on `scene` about the snapshots of the scene `contextSceneID`.
struct Request {
    std::shared_ptr<WKSSceneSnapshotRequestAction> action;
    std::shared_ptr<std::optional<std::int64_t>> code = std::make_shared<std::optional<std::int64_t>>();
};

Request sendRequest(const std::shared_ptr<WKScene>& scene, WKSSceneSnapshotRequestActionType type,
                    const std::string& contextSceneID) {
    auto context = std::make_shared<WKSceneSnapshotContext>();
    context->setSceneID(contextSceneID);
    context->setFrame(scene->settings()->frame());
    context->setScale(1);
    Request request;
    request.action = std::make_shared<WKSSceneSnapshotRequestAction>(
        type, context, [code = request.code](const std::shared_ptr<const WKSActionResponse>& response) {
            *code = response->errorCode();
        });
    KSSceneManagerCoordinator::mainDisplaySceneManager()->sceneManagerSceneDidReceiveActions(
        WKSceneManager::sharedInstance(), scene, {request.action});
    return request;
}

} // namespace

TEST(KSSceneSnapshotActionTests, BackgroundingAddsOneExpiringSnapshotActionThatReturningCancels) {
    bootTablet();
    const auto scene = WKSceneTesting::createScene(WKSceneTesting::launchApplication(kNotes), "notes");
    ASSERT_NE(scene, nullptr);

    const auto background = setBackgrounded(scene, true);
    const auto actions = snapshotActions(*background);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]->sceneID(), "notes");
    EXPECT_EQ(actions[0]->expirationInterval(), KSSceneManager::kSnapshotActionExpirationInterval);
    EXPECT_EQ(KSSceneManager::kSnapshotActionExpirationInterval, 5.0);

    const auto foreground = setBackgrounded(scene, false);
    EXPECT_TRUE(snapshotActions(*foreground).empty()) << "coming back asks for nothing new";
    EXPECT_FALSE(actions[0]->isValid()) << "the earlier request is cancelled";

    // Without a transition context nothing can carry the action.
    TestEnvironment::logs().clear();
    auto backgrounded = scene->settings()->mutableCopy();
    backgrounded->setBackgrounded(true);
    KSSceneManagerCoordinator::mainDisplaySceneManager()
        ->sceneManagerWillUpdateSceneWithSettingsTransitionContext(WKSceneManager::sharedInstance(), scene,
                                                                   backgrounded, nullptr);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("unable to include snapshot actions").size(), 1u);
}

TEST(KSSceneSnapshotActionTests, ClientRequestsAreAnsweredWithTheirCodes) {
    bootTablet();
    const auto scene = WKSceneTesting::createScene(WKSceneTesting::launchApplication(kNotes), "notes");
    ASSERT_NE(scene, nullptr);
    using Type = WKSSceneSnapshotRequestActionType;
    struct Case {
        std::string what;
        Type type;
        std::int64_t code;
    } cases[] = {
        {"invalidate", Type::Invalidate, 0},
        {"a type no one serves", static_cast<Type>(7), 1},
        {"perform while in the foreground", Type::Perform, 2},
    };
    for (const Case& c : cases) {
        const Request request = sendRequest(scene, c.type, "notes");
        RunLoop::runUntilIdle();
        EXPECT_EQ(*request.code, c.code) << c.what;
    }

    // A scene whose client has no application record.
    const auto shellProcess = WKProcessManager::sharedInstance()->systemApplicationProcess();
    const auto orphanScene = std::make_shared<WKScene>(
        "orphan", "", WKDisplayManager::sharedInstance()->mainDisplay(), std::make_shared<WKSSceneSettings>(),
        std::make_shared<WKSSceneClientSettings>(), shellProcess, std::weak_ptr<WKSceneManager>());
    const Request orphan = sendRequest(orphanScene, Type::Invalidate, "orphan");
    EXPECT_EQ(*orphan.code, 4);
}

TEST(KSSceneSnapshotActionTests, APendingPerformIsCancelledByReturningToTheForegroundWhateverSceneItNames) {
    bootTablet();
    const auto notes = WKSceneTesting::createScene(WKSceneTesting::launchApplication(kNotes), "notes");
    const auto mail = WKSceneTesting::createScene(WKSceneTesting::launchApplication(kMail), "mail");
    ASSERT_NE(notes, nullptr);
    ASSERT_NE(mail, nullptr);
    setBackgrounded(notes, true);
    RunLoop::advance(1);

    // The request names the mail scene, but it came on the notes scene: it is about notes.
    const Request request = sendRequest(notes, WKSSceneSnapshotRequestActionType::Perform, "mail");
    EXPECT_FALSE(request.code->has_value()) << "the save is still running";
    setBackgrounded(mail, true);
    EXPECT_FALSE(request.code->has_value()) << "another scene's update leaves it alone";
    setBackgrounded(notes, false);
    EXPECT_EQ(*request.code, 3);

    TestEnvironment::logs().clear();
    RunLoop::runUntilIdle();
    EXPECT_EQ(TestEnvironment::logs()
                  .recordsContaining("Deleting any snapshot taken for now-invalidated action")
                  .size(),
              1u);
}

/*
 * Checks how a process asks through its workspace for scenes to be made and destroyed, and who
 * gets an answer. A request passes the workspace's own checks first, then goes to the delegate,
 * which does the work and calls the completion. A refused request, or one with no delegate, is
 * still answered, with a null scene and a line in the log. The tests run the loop until idle after
 * each request before they look at the outcome.
 */
#include "WKSceneTestFixture.h"

#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKWorkspace.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace WKSceneTesting;

using WKSceneWorkspaceTests = SceneTest;

// Serves requests by making the scene on the main display, as the shell does.
class WorkspaceDelegate : public Object, public WKWorkspaceDelegate {
public:
    std::vector<std::string> requests;

    void workspaceDidReceiveCreateSceneRequestForIdentifierInitialClientSettingsWithCompletion(
        const std::shared_ptr<WKWorkspace>& workspace, const std::string& identifier,
        const std::shared_ptr<const WKSSceneClientSettings>& initialClientSettings,
        const CreateSceneCompletion& completion) override {
        requests.push_back("create " + identifier);
        // The scene is made for the workspace's own process, so a requester cannot obtain one
        // drawn by somebody else. The completion is called straight from here with the result.
        completion(
            createScene(workspace->process(), identifier, fullScreenSettings(), initialClientSettings));
    }
    void workspaceDidReceiveDestroySceneRequestForIdentifierWithCompletion(
        const std::shared_ptr<WKWorkspace>&, const std::string& identifier,
        const DestroySceneCompletion& completion) override {
        requests.push_back("destroy " + identifier);
        // The scene is destroyed before the completion runs, so a requester that has been answered
        // can count on it being gone.
        WKSceneManager::sharedInstance()->destroySceneWithTransitionContext(identifier, nullptr);
        completion();
    }
};

// Keeps "answered with no scene" apart from "not answered at all"; a null scene alone would not
// tell which happened.
struct Answer {
    bool answered = false;
    std::shared_ptr<WKScene> scene;
};

// The completion holds the answer by shared pointer, so it stays valid even if called after this
// function has returned. What is returned is a copy taken once the loop is idle; a later answer
// would not show in it.
Answer requestScene(const std::shared_ptr<WKProcess>& process, const std::string& identifier) {
    auto answer = std::make_shared<Answer>();
    WKWorkspace::workspaceForProcess(process)
        ->requestSceneCreationWithIdentifierInitialClientSettingsCompletion(
            identifier, nullptr, [answer](const std::shared_ptr<WKScene>& scene) {
                answer->answered = true;
                answer->scene = scene;
            });
    RunLoop::runUntilIdle();
    return *answer;
}

TEST_F(WKSceneWorkspaceTests, OnlyAnEntitledProcessGetsItsSceneRequestsServed) {
    auto delegate = std::make_shared<WorkspaceDelegate>();
    std::shared_ptr<WKApplicationProcess> daemon = launchApplication(kDaemon);
    std::shared_ptr<WKApplicationProcess> mail = launchApplication(kMail);
    WKWorkspace::workspaceForProcess(daemon)->setDelegate(delegate);
    // Both workspaces get the same delegate, so the different outcomes below come from the
    // processes and not from a missing delegate.
    WKWorkspace::workspaceForProcess(mail)->setDelegate(delegate);

    Answer refused = requestScene(mail, "mail-overlay");
    EXPECT_TRUE(refused.answered);
    EXPECT_EQ(refused.scene, nullptr);
    // The refusal comes from the workspace: the delegate never hears of Mail's request, while Mail
    // still gets its completion called.
    EXPECT_TRUE(delegate->requests.empty());
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("may not request scenes").size(), 1u);

    Answer served = requestScene(daemon, "daemon-overlay");
    ASSERT_NE(served.scene, nullptr);
    EXPECT_EQ(served.scene->clientProcess(), daemon);
    EXPECT_EQ(delegate->requests, std::vector<std::string>{"create daemon-overlay"});

    bool destroyed = false;
    // The lambda writes to a local by reference, which works because the loop is run until idle
    // before that local goes out of scope.
    WKWorkspace::workspaceForProcess(daemon)->requestSceneDestructionWithIdentifierCompletion(
        "daemon-overlay", [&] { destroyed = true; });
    RunLoop::runUntilIdle();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(served.scene->isValid());
}

TEST_F(WKSceneWorkspaceTests, EachProcessHasOneWorkspaceAndRequestsWithoutADelegateAreAnsweredEmpty) {
    std::shared_ptr<WKApplicationProcess> daemon = launchApplication(kDaemon);
    std::shared_ptr<WKWorkspace> workspace = WKWorkspace::workspaceForProcess(daemon);
    // Asking twice gives the same object. A delegate set through one lookup is therefore found by
    // the next, which the other test relies on.
    EXPECT_EQ(WKWorkspace::workspaceForProcess(daemon), workspace);
    EXPECT_EQ(workspace->clientProcess(), daemon);
    EXPECT_EQ(WKWorkspace::workspaceForProcess(nullptr), nullptr);

    // No delegate was set. The daemon passes the entitlement check, as the other test shows, so
    // the empty answer and the log line come from the missing delegate.
    Answer answer = requestScene(daemon, "daemon-overlay");
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(answer.scene, nullptr);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("no one serves its workspace").size(), 1u);
}

} // namespace

/*
 * Checks that a window context manager announces the start of tracking once, when the scene's
 * client first brings contexts, and that it lists their ids in the order of the scene's layers.
 * One recorder observes both the context manager and the scene manager, so the order between the
 * two sources lands in a single list. The client's frames arrive while the test advances the run
 * loop.
 */
#include "WKSceneTestFixture.h"

#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSceneLayer.h"
#include "welkin/WKSceneLayerManager.h"
#include "welkin/WKSceneManagerObserver.h"
#include "welkin/WKWindowContextManager.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace WKSceneTesting;

using WKSceneHostWindowContextTests = SceneTest;

// Writes down when the contexts start to be tracked, and the scene's
// did-commits, in one list; and whether the manager had contexts then.
class ContextRecorder : public Object, public WKWindowContextManagerObserver, public WKSceneManagerObserver {
public:
    std::vector<std::string> events;

    void windowContextManagerWillStartTrackingContexts(
        const std::shared_ptr<WKWindowContextManager>& manager) override {
        // hasContexts is read during the callback, so the text tells whether the announcement came
        // before the contexts could be seen.
        events.push_back(manager->hasContexts() ? "start tracking (had contexts)" : "start tracking");
    }
    void sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(const std::shared_ptr<WKSceneManager>&,
                                                                 const std::shared_ptr<WKScene>&,
                                                                 std::uint64_t, bool) override {
        events.push_back("did commit");
    }
};

TEST_F(WKSceneHostWindowContextTests, TrackingStartsWithTheFirstContextTheClientOrdersIn) {
    std::shared_ptr<WKApplicationProcess> process = launchApplication(kMail);
    std::shared_ptr<WKScene> scene = createScene(process, "mail");
    std::shared_ptr<WKWindowContextManager> contexts =
        WKWindowContextManager::contextManagerForLayerManager(scene->layerManager());
    auto recorder = std::make_shared<ContextRecorder>();
    // Both registrations have to come before the run loop advances, because the first frame and
    // its did-commit arrive during that advance.
    contexts->addObserver(recorder);
    WKSceneManager::sharedInstance()->addObserver(recorder);
    EXPECT_FALSE(contexts->hasContexts());

    RunLoop::advance(kMailLatency);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"start tracking", "did commit"}));
    std::vector<std::uint32_t> expected;
    for (const std::shared_ptr<WKSceneLayer>& layer : scene->layerManager()->layers()) {
        expected.push_back(layer->contextID());
    }
    // The vectors are compared in order, so the same ids in another order would fail.
    EXPECT_EQ(contexts->contextIDs(), expected);
    EXPECT_EQ(expected.size(), 2u);

    // Later frames bring no new start.
    scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) { settings.setLevel(1); });
    RunLoop::advance(kMailLatency);
    // The third event is the did-commit of the level change; a second start would make it four.
    EXPECT_EQ(recorder->events.size(), 3u);

    // The scene's end takes its contexts; a manager made for a drawn scene has them at once.
    WKSceneManager::sharedInstance()->destroySceneWithTransitionContext("mail", nullptr);
    // Nothing advances the run loop in between, so the contexts must be gone when the destroy call
    // returns.
    EXPECT_FALSE(contexts->hasContexts());
    std::shared_ptr<WKScene> again = createScene(process, "mail");
    RunLoop::advance(kMailLatency);
    EXPECT_TRUE(WKWindowContextManager::contextManagerForLayerManager(again->layerManager())->hasContexts());
}

} // namespace

#include "WKSceneTestFixture.h"

#include "welkin/WKSAction.h"
#include "welkin/WKSceneClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace WKSceneTesting;

using WKSceneHostActionTests = SceneTest;

TEST_F(WKSceneHostActionTests, TheHostsActionsReachTheClientWhileTheSceneLives) {
    std::shared_ptr<WKScene> scene = createScene(launchApplication(kMail), "mail");
    ASSERT_NE(scene, nullptr);
    const std::shared_ptr<WKSceneClient> client = scene->client();
    ASSERT_NE(client, nullptr);
    auto first = std::make_shared<WKSAction>();
    auto second = std::make_shared<WKSAction>();
    scene->sendActions({first, second});
    EXPECT_EQ(client->receivedActions(), (std::vector<std::shared_ptr<WKSAction>>{first, second}));

    WKSceneManager::sharedInstance()->destroySceneWithTransitionContext("mail", nullptr);
    auto late = std::make_shared<WKSAction>();
    scene->sendActions({late});
    EXPECT_FALSE(late->isValid()) << "a destroyed scene's actions are invalidated";
    EXPECT_EQ(client->receivedActions().size(), 2u);
}

} // namespace

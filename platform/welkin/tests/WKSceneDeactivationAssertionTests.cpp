#include "WKSceneTestFixture.h"

#include "welkin/WKSceneClient.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace WKSceneTesting;

class WKSceneDeactivationAssertionTests : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        mail = createScene(launchApplication(kMail), "mail");
        notes = createScene(launchApplication(kNotes), "notes");
        maps = createScene(launchApplication(kMaps), "maps", fullScreenSettings(true));
    }

    // The identifiers of the active scenes, in order of making.
    static std::vector<std::string> activeScenes() {
        std::vector<std::string> active;
        WKSceneManager::sharedInstance()->enumerateScenesWithBlock(
            [&](const std::shared_ptr<WKScene>& scene) {
                if (scene->client() && scene->client()->isActive()) {
                    active.push_back(scene->identifier());
                }
            });
        return active;
    }

    static TKApplicationSceneDeactivationAssertion::ScenePredicate
    notOf(const std::string& bundleIdentifier) {
        return [bundleIdentifier](const std::shared_ptr<WKScene>& scene) {
            return scene->clientProcess()->bundleIdentifier() != bundleIdentifier;
        };
    }

    std::shared_ptr<WKScene> mail;
    std::shared_ptr<WKScene> notes;
    std::shared_ptr<WKScene> maps;
};

TEST_F(WKSceneDeactivationAssertionTests,
       APredicateResignsOnlyTheMatchingForegroundScenesAndRelinquishingRestoresThem) {
    EXPECT_EQ(activeScenes(), (std::vector<std::string>{"mail", "notes"}));

    TKApplicationSceneDeactivationAssertion overlay(7);
    overlay.acquireWithPredicate(notOf(kNotes));
    EXPECT_TRUE(overlay.isAcquired());
    EXPECT_EQ(activeScenes(), std::vector<std::string>{"notes"});

    // A matching scene that comes to the foreground while it is held stays resigned.
    maps->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) { settings.setBackgrounded(false); });
    EXPECT_EQ(activeScenes(), std::vector<std::string>{"notes"});

    overlay.relinquish();
    EXPECT_FALSE(overlay.isAcquired());
    EXPECT_EQ(activeScenes(), (std::vector<std::string>{"mail", "notes", "maps"}));
}

TEST_F(WKSceneDeactivationAssertionTests, AScenesActiveStateIsTheConjunctionOfTheHeldAssertions) {
    TKApplicationSceneDeactivationAssertion everything(5);
    auto gesture = std::make_unique<TKApplicationSceneDeactivationAssertion>(0);
    everything.acquire();
    gesture->acquireWithPredicate(notOf(kMail));
    EXPECT_TRUE(activeScenes().empty());

    everything.relinquish();
    EXPECT_EQ(activeScenes(), std::vector<std::string>{"mail"});
    // Acquiring again replaces the predicate; an assertion that goes away lets go.
    gesture->acquireWithPredicate(notOf(kNotes));
    EXPECT_EQ(activeScenes(), std::vector<std::string>{"notes"});
    gesture.reset();
    EXPECT_EQ(activeScenes(), (std::vector<std::string>{"mail", "notes"}));
    everything.relinquish();
    EXPECT_EQ(everything.reason(), 5);
}

TEST_F(WKSceneDeactivationAssertionTests, ScenesMadeWhileAnAssertionIsHeldStartResigned) {
    TKApplicationSceneDeactivationAssertion assertion(5);
    assertion.acquire();
    mail->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) { settings.setBackgrounded(true); });
    std::shared_ptr<WKScene> second = createScene(mail->clientProcess(), "mail-2");
    EXPECT_FALSE(second->client()->isActive());
    assertion.relinquish();
    EXPECT_EQ(activeScenes(), (std::vector<std::string>{"notes", "mail-2"}));
}

} // namespace

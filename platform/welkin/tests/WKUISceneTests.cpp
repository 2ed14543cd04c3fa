/*
 * Follows UI scenes from creation in a workspace through activation, settings changes and their
 * end, and then checks the settings diff by itself. A scene gets its host scene when it is
 * activated; client settings come back to the scene's delegate as diffs, while completions report
 * success and an optional reason. Activation finishes on the run loop, so the tests advance it
 * between asking and checking; refusals are expected at once.
 */
#include "WKSceneTestFixture.h"

#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKSSceneClientSettingsDiff.h"
#include "welkin/WKSSceneKind.h"
#include "welkin/WKSceneClient.h"
#include "welkin/WKUISceneWorkspace.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace WKSceneTesting;

using WKUISceneTests = SceneTest;

// Writes down what a UI scene tells its delegate.
class RecordingDelegate final : public Object, public WKUISceneDelegate {
public:
    // Settings diffs are kept in their own list, so the exact order checked here is not disturbed
    // by updates.
    std::vector<std::string> events;
    std::vector<std::shared_ptr<const WKSSceneClientSettingsDiff>> diffs;

    void sceneConfigureInitialClientSettings(const std::shared_ptr<WKUIScene>&,
                                             WKSMutableSceneClientSettings& clientSettings) override {
        events.push_back("configure");
        // Gives each activated scene a known first value, against which the later diff test finds
        // "mode" unchanged.
        clientSettings.setOtherSettingForKey("mode", Value(1));
    }
    void sceneDidUpdateClientSettingsWithDiff(const std::shared_ptr<WKUIScene>&,
                                              const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff) override {
        diffs.push_back(diff);
    }
    void sceneWillActivate(const std::shared_ptr<WKUIScene>&) override { events.push_back("will activate"); }
    void sceneDidDeactivateWithError(const std::shared_ptr<WKUIScene>&,
                                     const std::optional<std::string>& error) override {
        // A missing error gets a fixed text, so an ending that was asked for can be told from a
        // failure by the string alone.
        events.push_back("deactivated " + error.value_or("(no error)"));
    }
};

struct Result {
    // Empty until the completion has run, which keeps "not answered yet" apart from "failed".
    std::optional<bool> success;
    std::optional<std::string> error;
};

// The completion keeps a reference, so the Result must stay in scope until the loop has delivered
// the answer.
WKUIScene::Completion recordInto(Result& result) {
    return [&result](bool success, const std::optional<std::string>& error) {
        result.success = success;
        result.error = error;
    };
}

std::shared_ptr<WKUIScene> makeScene(WKUISceneWorkspace& workspace, const std::string& bundleIdentifier,
                                     const std::shared_ptr<RecordingDelegate>& delegate) {
    // The second part of the identity, "client-1", becomes the host scene's identifier, by which
    // the tests find it again.
    auto scene = workspace.createSceneWithKindNameClientIdentity(
        std::make_shared<const WKSSceneKind>("TestScene"), "Scene", {bundleIdentifier, "client-1"});
    // Set before any activation, so that "will activate" and "configure" are heard as well.
    scene->setDelegate(delegate);
    return scene;
}

} // namespace

TEST_F(WKUISceneTests, AnUpdateBeforeTheActivationReportsWithItAndTheSceneBelongsToTheWorkspace) {
    WKUISceneWorkspace workspace("TestWorkspace");
    auto delegate = std::make_shared<RecordingDelegate>();
    const auto scene = makeScene(workspace, kMail, delegate);
    Result update;
    // There is no host scene yet. The update is neither refused nor reported; it waits for the
    // activation.
    scene->updateSettingsWithBlockCompletion(
        [](WKSMutableSceneSettings& settings) { settings.setFrame({{0, 0}, {100, 150}}); }, recordInto(update));
    Result activation;
    scene->activateWithCompletion(recordInto(activation));
    // The loop has not run since the activation was asked for, so neither completion may have
    // reported.
    EXPECT_FALSE(update.success.has_value());
    EXPECT_FALSE(scene->isActive());

    RunLoop::advance(1);
    ASSERT_EQ(update.success, std::optional<bool>(true));
    EXPECT_EQ(activation.success, std::optional<bool>(true));
    ASSERT_TRUE(scene->isActive());
    const auto hostScene = scene->hostScene();
    ASSERT_NE(hostScene, nullptr);
    EXPECT_EQ(hostScene->identifier(), "client-1");
    EXPECT_EQ(hostScene->workspaceIdentifier(), "TestWorkspace");
    EXPECT_EQ(hostScene->clientProcess()->bundleIdentifier(), kMail);
    // The frame set before the activation has arrived in the host scene, so the waiting update was
    // applied and not just reported as done.
    EXPECT_EQ(hostScene->settings()->frame().size, (Size{100, 150}));
    EXPECT_EQ(scene->clientSettings()->otherSettingForKey("mode"), Value(1));
    // The delegate hears of the activation before it is asked to configure the client settings.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"will activate", "configure"}));
    EXPECT_NE(scene->contentView(), nullptr);

    Result again;
    // A scene that is active already refuses at once, without a turn of the loop, and gives no
    // reason.
    scene->activateWithCompletion(recordInto(again));
    EXPECT_EQ(again.success, std::optional<bool>(false));
    EXPECT_FALSE(again.error.has_value());
}

TEST_F(WKUISceneTests, AnApplicationThatIsNotInstalledFailsTheActivationWithAReason) {
    WKUISceneWorkspace workspace("TestWorkspace");
    auto delegate = std::make_shared<RecordingDelegate>();
    const auto scene = makeScene(workspace, "com.orvane.test.absent", delegate);
    Result activation;
    scene->activateWithCompletion(recordInto(activation));
    RunLoop::advance(1);
    EXPECT_EQ(activation.success, std::optional<bool>(false));
    ASSERT_TRUE(activation.error.has_value());
    // The wording is left open; the reason has only to name the application that is absent.
    EXPECT_NE(activation.error->find("com.orvane.test.absent"), std::string::npos);
    EXPECT_FALSE(scene->isActive());
    // A scene that never came live has not deactivated for its delegate.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"will activate"}));
}

TEST_F(WKUISceneTests, TheSceneEndsWithItsProcessOrWhenAskedAndTheDelegateHearsWhy) {
    for (const bool crash : {true, false}) {
        SCOPED_TRACE(crash);
        WKUISceneWorkspace workspace("TestWorkspace");
        auto delegate = std::make_shared<RecordingDelegate>();
        const auto scene = makeScene(workspace, kMail, delegate);
        scene->activateWithCompletion(nullptr);
        RunLoop::advance(1);
        ASSERT_TRUE(scene->isActive());
        // Fetched while the scene is live, because the process is reached through the host scene.
        const auto process = scene->hostScene()->clientProcess();
        // Drops the events of the activation, so the single event expected below is the ending.
        delegate->events.clear();

        if (crash) {
            std::dynamic_pointer_cast<WKApplicationProcess>(process)->crash();
        } else {
            workspace.destroyScene(scene);
        }
        RunLoop::advance(1);
        EXPECT_FALSE(scene->isActive());
        // The host scene must be gone from the manager too; otherwise "client-1" would still be
        // taken in the second round.
        EXPECT_EQ(WKSceneManager::sharedInstance()->sceneWithIdentifier("client-1"), nullptr);
        ASSERT_EQ(delegate->events.size(), 1U);
        // Both sides are truth values: destroying the scene must give "deactivated (no error)",
        // and a crash must give some other text.
        EXPECT_EQ(delegate->events.front().find("deactivated (no error)") == 0, !crash);

        Result update;
        // Unlike an update before the activation, one after the end does not wait: it fails at
        // once.
        scene->updateSettingsWithBlockCompletion([](WKSMutableSceneSettings&) {}, recordInto(update));
        EXPECT_EQ(update.success, std::optional<bool>(false));
    }
}

TEST_F(WKUISceneTests, TheDelegateHearsWhichOtherSettingsTheClientChanged) {
    WKUISceneWorkspace workspace("TestWorkspace");
    auto delegate = std::make_shared<RecordingDelegate>();
    const auto scene = makeScene(workspace, kMail, delegate);
    scene->activateWithCompletion(nullptr);
    RunLoop::advance(1);
    ASSERT_TRUE(scene->isActive());
    // Forgets whatever the activation reported, so the count below covers this one write.
    delegate->diffs.clear();

    // Written from the client's side. "mode" is sent again with the value it had from the
    // configuration, next to a new "name" and a background style.
    scene->hostScene()->client()->writeClientSettings(
        Value{{"OtherSettings", Value{{"mode", 1}, {"name", "Ada"}}}, {"BackgroundStyle", 3}});
    // No turn of the loop lies between the write and this check: the delegate is told within the
    // call.
    ASSERT_EQ(delegate->diffs.size(), 1U);
    const auto& diff = delegate->diffs.front();
    EXPECT_TRUE(diff->containsField(WKSSceneClientSettingsField::OtherSettings));
    EXPECT_TRUE(diff->containsField(WKSSceneClientSettingsField::BackgroundStyle));
    // The mode kept its value; only the name is new.
    EXPECT_EQ(diff->changedOtherSettingKeys(), (std::set<std::string, std::less<>>{"name"}));
    EXPECT_EQ(scene->clientSettings()->otherSettingForKey("name"), Value("Ada"));
}

TEST(WKSceneClientSettingsOtherSettingsTests, ADiffListsTheKeysSetChangedAndUnset) {
    auto from = std::make_shared<WKSMutableSceneClientSettings>();
    from->setOtherSettingForKey("kept", Value(1));
    from->setOtherSettingForKey("changed", Value(1));
    from->setOtherSettingForKey("unset", Value(1));
    // Starts equal to the first settings, so the three changes below are the whole difference and
    // "kept" must not be listed.
    auto to = std::make_shared<WKSMutableSceneClientSettings>(*from);
    to->setOtherSettingForKey("changed", Value(2));
    // Setting an empty value removes the key, and a removed key counts as changed.
    to->setOtherSettingForKey("unset", Value());
    to->setOtherSettingForKey("added", Value("x"));

    const auto diff = WKSSceneClientSettingsDiff::diffFromSettingsToSettings(from->copy(), to->copy());
    EXPECT_EQ(diff->changedFields(), (std::vector<WKSSceneClientSettingsField>{WKSSceneClientSettingsField::OtherSettings}));
    EXPECT_EQ(diff->changedOtherSettingKeys(), (std::set<std::string, std::less<>>{"added", "changed", "unset"}));
    EXPECT_FALSE(from->isEqual(*to));
    // Two separate copies of the same settings give an empty diff: values are compared, not
    // objects.
    EXPECT_TRUE(WKSSceneClientSettingsDiff::diffFromSettingsToSettings(from->copy(), from->copy())->isEmpty());

    // Other settings that are not a dictionary are refused, the rest applies.
    auto written = std::make_shared<WKSMutableSceneClientSettings>();
    // One bad entry does not spoil the dictionary: 3 is not usable as other settings and leaves
    // them empty, while the status bar style becomes 1.
    written->applyDictionary(Value{{"OtherSettings", 3}, {"StatusBarStyle", 1}});
    EXPECT_TRUE(written->otherSettings().empty());
    EXPECT_EQ(written->statusBarStyle(), 1);
}

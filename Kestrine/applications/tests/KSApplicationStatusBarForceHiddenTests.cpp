/*
 * Checks how an application's status bar is forced hidden through named reasons, and how that
 * reaches its scene. The fixture draws a scene and makes the record whose main scene it is; the
 * tests then set or take out reasons and read the answer from the record, from the scene's
 * settings and from the layers the application draws. The first two follow at once, the layers
 * after the application's latency. A recording scene manager observer shows which transition
 * context goes with a change.
 */
#include "KSApplicationRecordTesting.h"

#include "applications/KSApplication.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKDrawingFence.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSceneManagerObserver.h"
#include "welkin/WKSceneLayer.h"
#include "welkin/WKSceneLayerManager.h"
#include "welkin/tests/WKScenePictureTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace WKSceneTesting;

class KSApplicationStatusBarForceHiddenTests : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Scene and record share one identifier: the record finds its main scene under its bundle
        // identifier, which the last assertion confirms before a test relies on it.
        scene = drawnScene(kMail, kMail);
        application = KSApplicationRecordTesting::record(KSApplicationRecordTesting::profile(kMail));
        ASSERT_NE(application, nullptr);
        ASSERT_EQ(application->scenes().mainScene(), scene);
    }

    bool forced() const { return scene->settings()->forcedStatusBarForegroundTransparent(); }
    // The application draws its status bar as a layer above its content.
    bool drawsStatusBar() const {
        const auto& layers = scene->layerManager()->layers();
        return std::any_of(layers.begin(), layers.end(),
                           [](const auto& layer) { return layer->level() > 0; });
    }

    std::shared_ptr<WKScene> scene;
    std::shared_ptr<KSApplication> application;
};

} // namespace

TEST_F(KSApplicationStatusBarForceHiddenTests, TheStatusBarStaysHiddenWhileAnyReasonIsHeld) {
    struct Step {
        bool hidden;
        const char* reason;
        bool forcedAfter;
    };
    // The scene changes with the first reason and with the last one taken out.
    const std::vector<Step> steps{{true, "banner", true},   {true, "alert", true},   {false, "banner", true},
                                  {false, "unknown", true}, {false, "alert", false}, {false, "alert", false}};
    // Held reasons after the six steps: banner; banner and alert; alert; still alert, as "unknown"
    // was not held; none; none. Reasons are taken out by name, so showing for one that is not held
    // changes nothing.
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.hidden ? "hide " : "show ") + step.reason);
        application->statusBar().setStatusBarForceHiddenForReasonAnimationSettings(step.hidden, step.reason, nullptr);
        EXPECT_EQ(application->statusBar().isStatusBarForceHidden(), step.forcedAfter);
        EXPECT_EQ(forced(), step.forcedAfter);
        // Record and scene have changed by now; the application needs its latency to redraw.
        RunLoop::advance(kMailLatency);
        EXPECT_EQ(drawsStatusBar(), !step.forcedAfter);
    }
}

TEST_F(KSApplicationStatusBarForceHiddenTests, AnEmptyReasonIsRefusedAndChangesNothing) {
    // The refusal must come before anything is stored, which the two expectations after it check
    // in the record and in the scene.
    EXPECT_THROW(application->statusBar().setStatusBarForceHiddenForReasonAnimationSettings(true, "", nullptr),
                 InternalInconsistencyException);
    EXPECT_FALSE(application->statusBar().isStatusBarForceHidden());
    EXPECT_FALSE(forced());
    // An animated change lands in the scene as well.
    application->statusBar().setStatusBarForceHiddenForReasonAnimationSettings(
        true, "banner", SWAnimationSettings::settingsWithDuration(0.3));
    EXPECT_TRUE(forced());
}

namespace {

// Writes down the transition context of each change of the scene.
class ContextRecorder final : public WKSceneManagerObserver {
public:
    void sceneManagerWillUpdateSceneWithSettingsTransitionContext(
        const std::shared_ptr<WKSceneManager>&, const std::shared_ptr<WKScene>&,
        const std::shared_ptr<const WKSSceneSettings>&,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) override {
        // A null context is stored too, so a position in the list is the number of the change.
        contexts.push_back(transitionContext);
    }
    std::vector<std::shared_ptr<WKSSceneTransitionContext>> contexts;
};

} // namespace

TEST_F(KSApplicationStatusBarForceHiddenTests, AnAnimatedChangeGoesOutWithTheWindowsDrawingFence) {
    const auto recorder = std::make_shared<ContextRecorder>();
    WKSceneManager::sharedInstance()->addObserver(recorder);
    application->statusBar().setStatusBarForceHiddenForReasonAnimationSettings(
        true, "banner", SWAnimationSettings::settingsWithDuration(0.3));
    application->statusBar().setStatusBarForceHiddenForReasonAnimationSettings(false, "banner", nullptr);
    // The manager is shared, so the recorder is taken out again once the two changes are in.
    WKSceneManager::sharedInstance()->removeObserver(recorder.get());

    ASSERT_EQ(recorder->contexts.size(), 2u);
    const auto& animated = recorder->contexts[0];
    ASSERT_NE(animated, nullptr);
    ASSERT_NE(animated->animationSettings(), nullptr);
    EXPECT_DOUBLE_EQ(animated->animationSettings()->duration(), 0.3);
    ASSERT_NE(animated->animationFence(), nullptr);
    // The argument false asks for the fence that exists without making one. The run loop has not
    // been turned since the change, so this is still the same frame's fence.
    EXPECT_EQ(animated->animationFence(), TKDrawingFence::systemAnimationFenceCreatingIfNecessary(false))
        << "the fence of the frame the windows' drawing goes out in";
    EXPECT_EQ(recorder->contexts[1], nullptr) << "no animation, no transition context";
}

/*
 * Watches scenes through monitors and checks what reaches the delegate: creation, destruction,
 * changed settings and pairing. A monitor is tied to an identifier and not to a scene object, so
 * it can be made before the scene and carries on with the next scene of that name. The recorder
 * turns callbacks into text lines, which the tests take after each step.
 */
#include "WKSceneTestFixture.h"

#include "welkin/WKSSceneClientSettingsDiff.h"
#include "welkin/WKSSceneSettingsDiff.h"
#include "welkin/WKSceneMonitor.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace WKSceneTesting;

using WKSceneMonitorTests = SceneTest;

// Writes down what the monitor reports as lines: "created", "destroyed",
// "settings frame, level", "effective backgrounded", "client statusBarStyle",
// "pairing keyboard".
class MonitorRecorder : public Object, public WKSceneMonitorDelegate {
public:
    std::vector<std::string> events;
    // Held here so the monitor lives as long as its recorder, and so that callbacks can check who
    // reported.
    std::shared_ptr<WKSceneMonitor> monitor;

    // A factory rather than a constructor, because setDelegate needs a shared pointer to the
    // finished recorder. The monitor is stored before the delegate is set, so a callback can
    // already compare against it.
    static std::shared_ptr<MonitorRecorder> monitoring(const std::string& sceneID) {
        auto recorder = std::make_shared<MonitorRecorder>();
        recorder->monitor = std::make_shared<WKSceneMonitor>(sceneID);
        recorder->monitor->setDelegate(recorder);
        return recorder;
    }

    void sceneMonitorSceneWasCreated(const std::shared_ptr<WKSceneMonitor>& reporter,
                                     const std::shared_ptr<WKScene>& scene) override {
        // Besides the sender, this checks that the monitor's scene() already returns the new scene
        // while the callback runs.
        events.push_back(reporter == monitor && reporter->scene() == scene ? "created" : "created elsewhere");
    }
    void sceneMonitorSceneWasDestroyed(const std::shared_ptr<WKSceneMonitor>&,
                                       const std::shared_ptr<WKScene>& scene) override {
        // The scene must already be invalid when its destruction is reported; the other text makes
        // a wrong order visible.
        events.push_back(scene->isValid() ? "destroyed but valid" : "destroyed");
    }
    void sceneMonitorSceneSettingsDidChangeWithDiffPreviousSettings(
        const std::shared_ptr<WKSceneMonitor>&, const std::shared_ptr<const WKSSceneSettingsDiff>& diff,
        const std::shared_ptr<const WKSSceneSettings>&) override {
        events.push_back("settings " + names(diff->changedFields(), &WKSSceneSettingsDiff::nameForField));
    }
    void sceneMonitorEffectiveSceneSettingsDidChangeWithDiffPreviousSettings(
        const std::shared_ptr<WKSceneMonitor>&, const std::shared_ptr<const WKSSceneSettingsDiff>& diff,
        const std::shared_ptr<const WKSSceneSettings>&) override {
        events.push_back("effective " + names(diff->changedFields(), &WKSSceneSettingsDiff::nameForField));
    }
    void sceneMonitorSceneClientSettingsDidChangeWithDiffTransitionContext(
        const std::shared_ptr<WKSceneMonitor>&, const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff,
        const std::shared_ptr<WKSSceneTransitionContext>&) override {
        events.push_back("client " + names(diff->changedFields(), &WKSSceneClientSettingsDiff::nameForField));
    }
    void
    sceneMonitorPairingStatusDidChangeForExternalSceneIDs(const std::shared_ptr<WKSceneMonitor>&,
                                                          const std::set<std::string>& sceneIDs) override {
        std::string line = "pairing";
        // A std::set iterates in sorted order, so the line is alphabetical however the test listed
        // the identifiers.
        for (const std::string& sceneID : sceneIDs) {
            line += " " + sceneID;
        }
        events.push_back(line);
    }

    std::vector<std::string> take() { return std::exchange(events, {}); }

private:
    // Joins the names in the order of changedFields, so two fields give "level, backgrounded" and
    // an empty list gives an empty string.
    template <class Field, class Name> static std::string names(const std::vector<Field>& fields, Name name) {
        std::string text;
        for (Field field : fields) {
            text += (text.empty() ? "" : ", ") + std::string(name(field));
        }
        return text;
    }
};

TEST_F(WKSceneMonitorTests, AMonitorFollowsItsSceneThroughACrashAndTheNextScene) {
    auto recorder = MonitorRecorder::monitoring("mail");
    auto other = MonitorRecorder::monitoring("notes");
    std::shared_ptr<WKApplicationProcess> mail = launchApplication(kMail);
    std::shared_ptr<WKScene> scene = createScene(mail, "mail");
    EXPECT_EQ(recorder->take(), std::vector<std::string>{"created"});
    RunLoop::advance(kMailLatency);
    // The client's first answer shows up as changed client settings; the creation itself gives no
    // settings or effective line.
    EXPECT_EQ(recorder->take(), std::vector<std::string>{"client statusBarContextID, interfaceOrientation"});

    scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) {
        settings.setBackgrounded(true);
        settings.setLevel(3);
    });
    // Two setters in one block make one report. The diff decides the order: backgrounded was set
    // first but is listed second.
    EXPECT_EQ(recorder->take(), std::vector<std::string>{"settings level, backgrounded"});
    RunLoop::advance(kMailLatency);
    // The same diff comes again as effective settings once the client has caught up.
    EXPECT_EQ(recorder->take(), std::vector<std::string>{"effective level, backgrounded"});

    mail->crash();
    RunLoop::advance(1);
    EXPECT_EQ(recorder->take(), std::vector<std::string>{"destroyed"});
    EXPECT_EQ(recorder->monitor->scene(), nullptr);

    createScene(launchApplication(kMail), "mail");
    EXPECT_EQ(recorder->take(), std::vector<std::string>{"created"});
    // This monitor heard nothing of the whole sequence, since its identifier was never used.
    EXPECT_TRUE(other->take().empty());
}

TEST_F(WKSceneMonitorTests, PairingChangesAreReportedByTheIdentifiersThatChanged) {
    auto recorder = MonitorRecorder::monitoring("mail");
    std::shared_ptr<WKScene> scene = createScene(launchApplication(kMail), "mail");
    recorder->take();
    scene->setPairedExternalSceneIDs({"keyboard", "dictation"});
    EXPECT_TRUE(recorder->monitor->isPairedWithExternalSceneID("keyboard"));
    scene->setPairedExternalSceneIDs({"keyboard", "voice"});
    scene->setPairedExternalSceneIDs({"keyboard", "voice"});
    // A report holds the identifiers that came or went. From none to keyboard and dictation, both
    // are new; then dictation leaves and voice joins while the unchanged keyboard is left out.
    // Setting the same pair again reports nothing, hence two lines for three calls.
    EXPECT_EQ(recorder->take(),
              (std::vector<std::string>{"pairing dictation keyboard", "pairing dictation voice"}));
    EXPECT_FALSE(recorder->monitor->isPairedWithExternalSceneID("dictation"));
}

TEST_F(WKSceneMonitorTests, AnInvalidatedMonitorReportsNothingMore) {
    auto recorder = MonitorRecorder::monitoring("mail");
    recorder->monitor->invalidate();
    EXPECT_FALSE(recorder->monitor->isValid());
    // Setting a delegate again must not bring an invalidated monitor back to reporting.
    recorder->monitor->setDelegate(recorder);
    createScene(launchApplication(kMail), "mail");
    RunLoop::advance(1);
    EXPECT_TRUE(recorder->take().empty());
    // Invalidation stops the reports but not the lookup: scene() still finds a scene made
    // afterwards.
    EXPECT_NE(recorder->monitor->scene(), nullptr);
}

} // namespace

/*
 * Sets up a simulated device with four applications and gives scene tests short ways to launch
 * them, create their scenes and write down what the scene manager reports. The fixture installs
 * the device before a test's body runs, and the helpers depend on that: launching looks an
 * application up by its bundle identifier, and the default settings take their frame from the main
 * display. A test usually launches a process, creates a scene for it, advances the run loop by the
 * application's latency and then compares the recorder's lines.
 */
#pragma once

#include "welkin/WKApplicationProcess.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKWorkspace.h"

#include "simulator/SimulatedDevice.h"

#include "dispatch/RunLoop.h"
#include "foundation/Value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace WKSceneTesting {

inline const std::string kMail = "com.orvane.test.mail";
inline const std::string kNotes = "com.orvane.test.notes";
inline const std::string kMaps = "com.orvane.test.maps";
inline const std::string kDaemon = "com.orvane.test.daemon";

// How long an application takes to commit. Tests advance the run loop by these amounts, and since
// notes takes five times as long as mail, waiting for notes covers mail as well, with mail's
// commit arriving first.
inline constexpr TimeInterval kMailLatency = 0.02;
inline constexpr TimeInterval kNotesLatency = 0.1;

// The display of the test device, small so that pictures stay small.
inline const Size kScreenSize{120, 200};

// Builds a profile with the identifier both in its own field and in the info dictionary, so the
// two agree. Entitlements start out empty and there are no scripted client settings; the caller
// adds them to the returned value.
inline ApplicationProfile makeApplication(const std::string& bundleIdentifier, const std::string& name,
                                          TimeInterval commitLatency) {
    ApplicationProfile application;
    application.bundleIdentifier = bundleIdentifier;
    application.infoDictionary =
        Value{{std::string(ApplicationProfile::kBundleIdentifierKey), bundleIdentifier},
              {std::string(ApplicationProfile::kBundleDisplayNameKey), name}};
    application.entitlements = Value::Dictionary();
    application.behavior.commitLatency = commitLatency;
    return application;
}

// The device every scene test runs on: mail commits quickly, notes slowly and
// writes scripted client settings, maps hides its status bar, the daemon may
// ask for scenes.
inline void installSceneTestDevice() {
    DeviceProfile device;
    device.screenSize = kScreenSize;
    // One point is one pixel, so a whole-screen picture is 120 x 200 pixels and tests can use the
    // same coordinates for both.
    device.screenScale = 1;
    device.applications.push_back(makeApplication(kMail, "Mail", kMailLatency));
    ApplicationProfile notes = makeApplication(kNotes, "Notes", kNotesLatency);
    notes.behavior.clientSettings =
        Value{{"StatusBarStyle", 1}, {"IdleTimerDisabled", true}, {"BackgroundStyle", 2}};
    // The list takes a copy, so the client settings have to be filled in before this line; a later
    // change to `notes` would not reach the device.
    device.applications.push_back(notes);
    ApplicationProfile maps = makeApplication(kMaps, "Maps", kMailLatency);
    maps.behavior.clientSettings = Value{{"StatusBarHidden", true}};
    device.applications.push_back(maps);
    ApplicationProfile daemon = makeApplication(kDaemon, "Daemon", kMailLatency);
    daemon.entitlements = Value{{std::string(WKWorkspace::kRequestSceneEntitlement), true}};
    device.applications.push_back(daemon);
    // Replaces the profile as a whole, so nothing a previous test put into it is left.
    SimulatedDevice::sharedInstance()->setProfile(std::move(device));
}

// A launched process of the application, running.
inline std::shared_ptr<WKApplicationProcess> launchApplication(const std::string& bundleIdentifier) {
    std::shared_ptr<WKApplicationProcess> process =
        WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(
            bundleIdentifier, nullptr);
    process->launch();
    // Runs what is due now without letting the launch time pass. A test that needs the launch
    // finished or a scene committed still has to advance the run loop itself.
    RunLoop::runUntilIdle();
    return process;
}

// Full-screen settings on the main display.
inline std::shared_ptr<WKSMutableSceneSettings> fullScreenSettings(bool backgrounded = false) {
    // A new object on each call, so a test may change what it gets without touching another
    // scene's settings.
    auto settings = std::make_shared<WKSMutableSceneSettings>();
    settings->setFrame(WKDisplayManager::sharedInstance()->mainDisplay()->referenceBounds());
    settings->setBackgrounded(backgrounded);
    return settings;
}

// The default settings are evaluated anew at each call, so scenes do not share them, and the
// display is read at that moment. The client comes from the workspace of `process`, and no
// transition context is passed.
inline std::shared_ptr<WKScene>
createScene(const std::shared_ptr<WKProcess>& process, const std::string& identifier,
            const std::shared_ptr<const WKSSceneSettings>& settings = fullScreenSettings(),
            const std::shared_ptr<const WKSSceneClientSettings>& clientSettings = nullptr) {
    return WKSceneManager::sharedInstance()
        ->createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
            identifier, WKDisplayManager::sharedInstance()->mainDisplay(), settings, clientSettings,
            WKWorkspace::workspaceForProcess(process), nullptr);
}

// Writes down every call of the scene manager as a line: "create mail",
// "will update mail", "will commit mail", "did commit mail YES",
// "will destroy mail", "did destroy mail"; and the transaction ids of each
// scene's will-commits and did-commits.
class SceneManagerRecorder : public Object, public WKSceneManagerObserver {
public:
    std::vector<std::string> events;
    // Keyed by scene identifier, with the ids in the order of the calls, so the two maps can be
    // compared entry by entry to pair a did-commit with its will-commit.
    std::map<std::string, std::vector<std::uint64_t>> willCommitIDs;
    std::map<std::string, std::vector<std::uint64_t>> didCommitIDs;
    // What the scene's settings were when its will-update came, by scene.
    std::map<std::string, std::vector<bool>> backgroundedAtWillUpdate;

    // Hears only what happens after this call. Add it after creating the scenes whose lines should
    // not appear, and before the action under test.
    static std::shared_ptr<SceneManagerRecorder> observingSceneManager() {
        auto recorder = std::make_shared<SceneManagerRecorder>();
        WKSceneManager::sharedInstance()->addObserver(recorder);
        return recorder;
    }

    void sceneManagerDidCreateSceneWithClient(const std::shared_ptr<WKSceneManager>&,
                                              const std::shared_ptr<WKScene>& scene,
                                              const std::shared_ptr<WKSceneClient>&) override {
        note("create", scene);
    }
    void sceneManagerWillUpdateSceneWithSettingsTransitionContext(
        const std::shared_ptr<WKSceneManager>&, const std::shared_ptr<WKScene>& scene,
        const std::shared_ptr<const WKSSceneSettings>&,
        const std::shared_ptr<WKSSceneTransitionContext>&) override {
        // Read from the scene inside the callback, not from the settings passed along, because the
        // value wanted is the one the scene has at that very moment.
        backgroundedAtWillUpdate[scene->identifier()].push_back(scene->settings()->isBackgrounded());
        note("will update", scene);
    }
    void sceneManagerWillCommitUpdateForSceneTransactionID(const std::shared_ptr<WKSceneManager>&,
                                                           const std::shared_ptr<WKScene>& scene,
                                                           std::uint64_t transactionID) override {
        willCommitIDs[scene->identifier()].push_back(transactionID);
        note("will commit", scene);
    }
    void sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(const std::shared_ptr<WKSceneManager>&,
                                                                 const std::shared_ptr<WKScene>& scene,
                                                                 std::uint64_t transactionID,
                                                                 bool success) override {
        didCommitIDs[scene->identifier()].push_back(transactionID);
        note(std::string("did commit"), scene, success ? " YES" : " NO");
    }
    void sceneManagerWillDestroyScene(const std::shared_ptr<WKSceneManager>&,
                                      const std::shared_ptr<WKScene>& scene) override {
        note("will destroy", scene);
    }
    void sceneManagerDidDestroyScene(const std::shared_ptr<WKSceneManager>&,
                                     const std::shared_ptr<WKScene>& scene) override {
        note("did destroy", scene);
    }

    // Returns the lines so far and leaves the list empty, so the next call gives only newer ones.
    // The maps of ids and background states are not cleared and keep growing.
    std::vector<std::string> take() { return std::exchange(events, {}); }

private:
    // The suffix brings its own leading space: "did commit", the scene "mail" and " YES" give "did
    // commit mail YES".
    void note(const std::string& what, const std::shared_ptr<WKScene>& scene,
              const std::string& suffix = {}) {
        events.push_back(what + " " + scene->identifier() + suffix);
    }
};

// Test suites use this class under their own names. A subclass with a SetUp of its own has to call
// this one, or its applications will not be installed.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { installSceneTestDevice(); }
};

} // namespace WKSceneTesting

#include "assistant/KSVoiceControlAlert.h"
#include "assistant/KSVoiceControlController.h"
#include "assistant/tests/KSAssistantTesting.h"
#include "base/KSShellServices.h"

#include "base/KSDefaults.h"
#include "telephony/KSTelephonyManager.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "audio/AudioInputRoutes.h"
#include "audio/SpeechRecognition.h"
#include "bluetooth/BluetoothRadio.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "rearward/RWSProximitySensor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A plug-in that says whether it wants the wired headset's hold.
class HeadsetPlugin final : public KSUIPluginController {
public:
    bool wantsActivationEventEventSourceInterval(KSUIPluginActivationEvent event, KSUIPluginEventSource source,
                                                 double* interval) override {
        return wantsEvents && KSUIPluginController::wantsActivationEventEventSourceInterval(event, source, interval);
    }
    bool handleActivationEventEventSourceContext(KSUIPluginActivationEvent event, KSUIPluginEventSource,
                                                 const Context&) override {
        activations.push_back(event);
        return true;
    }
    bool wantsEvents = true;
    std::vector<KSUIPluginActivationEvent> activations;
};

// The set-up shell past start-up and unlocked; the assistant has a plug-in
// that is switched off unless a test switches it on, so that voice control
// may come up.
class KSVoiceControlControllerTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot());
        plugin = std::make_shared<HeadsetPlugin>();
        plugin->setSupportedAndEnabled(false);
        KSShellServices::current().assistant().assistantController()->_pluginDidLoad(plugin);
        controller = KSShellServices::current().assistant().voiceControlController();
        AudioInputRoutes::sharedInstance()->setHeadphoneJack(true, true);
        TestEnvironment::logs().clear();
    }

    static bool logged(const std::string& message) { return TestEnvironment::logs().containsMessage(message); }

    KSTestShell shell;
    std::shared_ptr<HeadsetPlugin> plugin;
    std::shared_ptr<KSVoiceControlController> controller;
};

TEST_F(KSVoiceControlControllerTests, StartUpMadeTheAssistantAndTheCommandCacheFollowsIt) {
    ASSERT_TRUE(controller->isConfigured());
    const auto speech = SpeechRecognitionLibrary::sharedInstance();
    plugin->setSupportedAndEnabled(true);
    EXPECT_TRUE(logged("Unregistering voice control alert"));
    EXPECT_FALSE(speech->isCacheUpdateListenerRunning());
    plugin->setSupportedAndEnabled(false);
    EXPECT_TRUE(logged("Registering voice control alert"));
    EXPECT_TRUE(speech->isCacheUpdateListenerRunning());

    // Configuring again observes once, not twice.
    controller->configureVoiceControl();
    TestEnvironment::logs().clear();
    plugin->setSupportedAndEnabled(true);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Unregistering voice control alert").size(), 1U);
}

TEST_F(KSVoiceControlControllerTests, HoldingTheHeadsetButtonEntersVoiceControlAndTheReleaseEndsTheHold) {
    controller->handleHeadsetButtonDownWithClickCount(0);
    RunLoop::advance(KSVoiceControlController::kHeadsetHoldInterval - 0.1);
    EXPECT_EQ(KSVoiceControlAlert::pendingOrActiveAlert(), nullptr) << "not before the hold interval";
    RunLoop::advance(0.2);
    const auto alert = KSVoiceControlAlert::pendingOrActiveAlert();
    ASSERT_NE(alert, nullptr);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(KSVoiceControlController::isVoiceControlVisible());
    EXPECT_EQ(alert->objectForKey(KSVoiceControlAlert::kAudioRouteTypeKey).stringValue(""), "Headphone");
    EXPECT_TRUE(alert->objectForKey(KSVoiceControlAlert::kWaitingForButtonUpKey).boolValue());
    EXPECT_TRUE(controller->handleHeadsetButtonUp());
    EXPECT_TRUE(alert->objectForKey(KSVoiceControlAlert::kWaitingForButtonUpKey).isNull());
    EXPECT_FALSE(controller->headsetDownDelayedActionPerformed());
}

TEST_F(KSVoiceControlControllerTests, ShortPressesAndDoubleClicksNeverReachTheHold) {
    struct Case {
        const char* name;
        std::vector<unsigned> clicks;
        bool voiceControlAllowed;
    };
    for (const Case& testCase : {Case{"double click", {0, 1}, true}, Case{"voice control not allowed", {0}, false}}) {
        SCOPED_TRACE(testCase.name);
        SpeechRecognitionLibrary::sharedInstance()->setSpokenLanguageIdentifier(
            testCase.voiceControlAllowed ? "en-US" : "xx-XX");
        for (const unsigned clicks : testCase.clicks) {
            controller->handleHeadsetButtonDownWithClickCount(clicks);
        }
        RunLoop::advance(2 * KSVoiceControlController::kHeadsetHoldInterval);
        EXPECT_EQ(KSVoiceControlAlert::pendingOrActiveAlert(), nullptr);
        EXPECT_FALSE(controller->handleHeadsetButtonUp()) << "the press goes on to the application";
    }
    EXPECT_TRUE(logged("Language xx-XX is not valid for VoiceControl"));
}

TEST_F(KSVoiceControlControllerTests, AHeadsetWithoutAMicrophoneLeavesAPendingAlertUntilTheRelease) {
    AudioInputRoutes::sharedInstance()->setHeadphoneJack(true, false);
    controller->handleHeadsetButtonDownWithClickCount(0);
    RunLoop::advance(2 * KSVoiceControlController::kHeadsetHoldInterval);
    EXPECT_NE(KSVoiceControlAlert::pendingOrActiveAlert(), nullptr) << "the half-made alert";
    EXPECT_FALSE(KSVoiceControlController::isVoiceControlVisible());
    EXPECT_TRUE(controller->handleHeadsetButtonUp());
    EXPECT_EQ(KSVoiceControlAlert::pendingOrActiveAlert(), nullptr) << "the release cancels it";
}

TEST_F(KSVoiceControlControllerTests, TheAssistantTakesTheHoldUnlessACallIsUpWhenTheDelayEnds) {
    plugin->setSupportedAndEnabled(true);
    for (const bool inCall : {true, false}) {
        SCOPED_TRACE(inCall);
        plugin->activations.clear();
        controller->handleHeadsetButtonDownWithClickCount(0);
        EXPECT_TRUE(controller->delayedAssistantActivationPending());
        KSShellServices::current().telephony().telephonyManager()->setIncomingCallExists(inCall);
        RunLoop::advance(2 * KSVoiceControlController::kHeadsetHoldInterval);
        KSShellServices::current().telephony().telephonyManager()->setIncomingCallExists(false);
        EXPECT_EQ(plugin->activations.size(), inCall ? 0U : 1U);
        EXPECT_EQ(controller->headsetDownDelayedActionPerformed(), !inCall);
        EXPECT_FALSE(controller->handleHeadsetButtonUp()) << "the assistant answers the release itself";
        EXPECT_EQ(KSVoiceControlAlert::pendingOrActiveAlert(), nullptr) << "no voice control while it is on";
    }
}

TEST_F(KSVoiceControlControllerTests, AReleaseBeforeTheHoldCancelsTheAssistantsPreparation) {
    plugin->setSupportedAndEnabled(true);
    controller->handleHeadsetButtonDownWithClickCount(0);
    EXPECT_EQ(plugin->pendingActivationEvent(), KSUIPluginActivationEventWiredHeadset);
    EXPECT_FALSE(controller->handleHeadsetButtonUp());
    EXPECT_FALSE(plugin->pendingActivationEvent().has_value());
    RunLoop::advance(2 * KSVoiceControlController::kHeadsetHoldInterval);
    EXPECT_TRUE(plugin->activations.empty());
}

TEST_F(KSVoiceControlControllerTests, AHomeButtonHoldUsesTheReceiverAtTheEarAndFollowsTheSensorAwayFromIt) {
    AudioInputRoutes::sharedInstance()->setHeadphoneJack(false, false);
    const auto sensor = RWSProximitySensor::sharedInstance();
    sensor->requestDetectionMode(1);
    sensor->setObjectWithinProximity(true);
    RunLoop::runUntilIdle();
    auto alert = KSVoiceControlAlert::makeFromMenuButton();
    EXPECT_EQ(alert->objectForKey(KSVoiceControlAlert::kAudioRouteTypeKey).stringValue(""), "Receiver");
    EXPECT_TRUE(alert->expectsFaceContact());
    EXPECT_TRUE(alert->objectForKey(KSVoiceControlAlert::kTriggeredByMenuKey).boolValue());
    sensor->setObjectWithinProximity(false);
    RunLoop::runUntilIdle();
    EXPECT_EQ(alert->objectForKey(KSVoiceControlAlert::kAudioRouteTypeKey).stringValue(""), "Receiver")
        << "started at the ear: the sensor is not followed";

    alert = KSVoiceControlAlert::makeFromMenuButton();
    EXPECT_EQ(alert->objectForKey(KSVoiceControlAlert::kAudioRouteTypeKey).stringValue(""), "Speaker");
    sensor->setObjectWithinProximity(true);
    RunLoop::runUntilIdle();
    EXPECT_EQ(alert->objectForKey(KSVoiceControlAlert::kAudioRouteTypeKey).stringValue(""), "Receiver");
    sensor->setObjectWithinProximity(false);
    RunLoop::runUntilIdle();
}

TEST_F(KSVoiceControlControllerTests, OnlyAnAlertNotYetAskedForIsCancelledByAHomePress) {
    auto alert = KSVoiceControlAlert::makeFromMenuButton();
    const auto session = alert->_session();
    alert->activateWhenReady();
    alert->cancelIfNotActivated();
    EXPECT_EQ(KSVoiceControlAlert::pendingOrActiveAlert(), alert) << "asked for: kept";

    alert = KSVoiceControlAlert::makeFromMenuButton();
    EXPECT_TRUE(session->isCancelled()) << "replacing the first cancelled it";
    const auto freshSession = alert->_session();
    alert->cancelIfNotActivated();
    EXPECT_TRUE(freshSession->isCancelled());
    EXPECT_EQ(KSVoiceControlAlert::pendingOrActiveAlert(), nullptr) << "not asked for: dropped";
}

TEST_F(KSVoiceControlControllerTests, TheSessionReadyAndTheRequestTogetherBringTheAlertUp) {
    const auto alert = KSVoiceControlAlert::makeFromMenuButton();
    EXPECT_FALSE(alert->recognitionSessionWillBeginAction(true));
    EXPECT_FALSE(KSVoiceControlController::isVoiceControlVisible()) << "not asked for yet";
    alert->activateWhenReady();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(KSVoiceControlController::isVoiceControlVisible());
    EXPECT_TRUE(alert->hasBeenActivated());

    // A tap takes it down, and with it the session.
    EXPECT_TRUE(alert->handleMenuButtonTap());
    RunLoop::advance(2);
    EXPECT_FALSE(KSVoiceControlController::isVoiceControlVisible());
    EXPECT_EQ(KSVoiceControlAlert::pendingOrActiveAlert(), nullptr);
    EXPECT_FALSE(alert->hasBeenActivated());
}

TEST_F(KSVoiceControlControllerTests, ABluetoothRequestTheUserSwitchedOffEndsTheDevicesVoiceCommand) {
    const BluetoothDevice device{.address = "00:11:22:33:44:55"};
    for (const bool switchedOff : {true, false}) {
        SCOPED_TRACE(switchedOff);
        UserDefaults::forDomain(KSDefaultsDomain)
            ->setObjectForKey(switchedOff, "disableVoiceControlForBluetoothRequests");
        controller->bluetoothDeviceInitiatedVoiceControl(device);
        RunLoop::runUntilIdle();
        EXPECT_TRUE(logged("Telling VC to activate for BTHeadset"));
        const auto& ended = AudioInputRoutes::sharedInstance()->endedVoiceCommandAddresses();
        EXPECT_EQ(ended.size(), 1U) << "only the switched-off request ends it";
        EXPECT_EQ(KSVoiceControlController::isVoiceControlVisible(), !switchedOff);
    }
    const auto alert = KSVoiceControlAlert::pendingOrActiveAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->objectForKey(KSVoiceControlAlert::kAudioRouteUIDKey).stringValue(""), device.address);
    EXPECT_TRUE(alert->_session()->bluetoothInputAllowed);
    controller->bluetoothDeviceEndedVoiceControl(device);
    RunLoop::advance(2);
    EXPECT_FALSE(KSVoiceControlController::isVoiceControlVisible());
}

TEST_F(KSVoiceControlControllerTests, TestingRecordingsAreTakenFromTheBack) {
    NotificationCenter::defaultCenter()->post(
        std::string(KSTestingConfigureNextVoiceRecognitionAudioInputPathsNotification), nullptr,
        Value::array({Value("first.wav"), Value("second.wav")}));
    for (const char* expected : {"second.wav", "first.wav"}) {
        SpeechRecognitionSession session;
        KSVoiceControlAlert::setNextRecognitionAudioInputPathForSessionResetting(session, true);
        EXPECT_EQ(session.nextRecognitionAudioInputPath(), std::string(expected));
        EXPECT_TRUE(session.nextRecognitionRequiresReset());
    }
    SpeechRecognitionSession after;
    KSVoiceControlAlert::setNextRecognitionAudioInputPathForSessionResetting(after, true);
    EXPECT_FALSE(after.nextRecognitionAudioInputPath().has_value()) << "none left";
}

} // namespace

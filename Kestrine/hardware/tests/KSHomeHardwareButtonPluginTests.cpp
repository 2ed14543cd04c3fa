#include "base/KSShellServices.h"
#include "hardware/KSHomeHardwareButton.h"

#include "assistant/KSAssistantController.h"
#include "core/Kestrine.h"
#include "hardware/KSHomeHardwareButtonActions.h"
#include "hardware/KSHomeHardwareButtonTestApi.h"
#include "homescreen/KSUIController.h"
#include "testsupport/KSTestShell.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "harness/TestEnvironment.h"
#include "kestrineuiservices/KSUIAssistantPreferences.h"
#include "kestrineuiservices/KSUIPluginController.h"
#include "rearward/RWSButtonDefinition.h"
#include "rearward/RWSHIDEventServer.h"
#include "sillwork/SWPluginClassRegistry.h"
#include "sillwork/SWPluginManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kPressDuration = 0.1;
constexpr double kSequenceEnd = 0.5;
constexpr const char* kPluginClassName = "KSHomeButtonRecordingPlugin";

// An assistant plug-in that records the home button's presses and takes the
// ones it is told to.
class RecordingPlugin final : public KSUIPluginController {
public:
    bool handledButtonDownEventFromSource(KSUIPluginEventSource source) override {
        presses.push_back("down " + std::to_string(source));
        return takesDown;
    }
    bool handledButtonUpEventFromSource(KSUIPluginEventSource source) override {
        presses.push_back("up " + std::to_string(source));
        return false;
    }
    bool handledButtonTapFromSource(KSUIPluginEventSource source) override {
        presses.push_back("tap " + std::to_string(source));
        return takesTap;
    }
    bool wantsActivationEventEventSourceInterval(KSUIPluginActivationEvent event, KSUIPluginEventSource source,
                                                 double* interval) override {
        if (interval && wantedInterval) {
            *interval = *wantedInterval;
        }
        return KSUIPluginController::wantsActivationEventEventSourceInterval(event, source, interval);
    }
    void prepareForActivationEventEventSourceAfterInterval(KSUIPluginActivationEvent event,
                                                           KSUIPluginEventSource source,
                                                           double interval) override {
        preparedIntervals.push_back(interval);
        KSUIPluginController::prepareForActivationEventEventSourceAfterInterval(event, source, interval);
    }

    bool takesDown = false;
    bool takesTap = false;
    std::optional<double> wantedInterval;
    std::vector<std::string> presses;
    std::vector<double> preparedIntervals;
};

// The set-up shell past start-up, unlocked on the home screen, whose
// assistant bundle has the recording plug-in as its principal class.
class KSHomeHardwareButtonPluginTests : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool registered =
            SWPluginClassRegistry::programRegistry().registerClassNamed<RecordingPlugin>(kPluginClassName);
        ASSERT_TRUE(registered);
        const auto folder = FileManager::join(TestEnvironment::home(), "PlugIns");
        const Value info{{"BundleIdentifier", "com.example.assistant"}, {"PrincipalClass", kPluginClassName}};
        ASSERT_EQ(PropertyList::writeFile(
                      info, FileManager::join(FileManager::join(folder, KSAssistantController::kPluginName),
                                              "Info.plist"),
                      PropertyList::Format::XML),
                  std::nullopt);
        SWPluginManager::mainManager()->setShellPluginFolder(folder);
        SWPluginManager::mainManager()->setPluginFolders({folder});

        ASSERT_TRUE(shell.boot());
        application = shell.application();
        button = application->homeHardwareButton();
        ASSERT_NE(button, nullptr);
        assistant = KSShellServices::current().assistant().assistantControllerIfExists();
        ASSERT_NE(assistant, nullptr) << "start-up makes the assistant controller";
        plugin = std::dynamic_pointer_cast<RecordingPlugin>(assistant->pluginController());
        ASSERT_NE(plugin, nullptr) << "start-up loads the assistant's bundle";
        TestEnvironment::logs().clear();
    }

    static bool logged(const std::string& message) { return TestEnvironment::logs().containsMessage(message); }

    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<KSHomeHardwareButton> button;
    std::shared_ptr<KSAssistantController> assistant;
    std::shared_ptr<RecordingPlugin> plugin;
};

TEST_F(KSHomeHardwareButtonPluginTests, WhileTheButtonIsDownTheAssistantIsReadiedForTheHold) {
    ASSERT_TRUE(RWSHIDEventServer::sharedInstance()->pressButton(RWSHIDButton::Home, kPressDuration));
    RunLoop::advance(kPressDuration / 2);
    EXPECT_EQ(plugin->presses, (std::vector<std::string>{"down 1"}));
    EXPECT_TRUE(logged("performInitialButtonDownActions result: ignored; starting Veska preheat"));
    EXPECT_EQ(plugin->pendingActivationEvent(), KSUIPluginActivationEventHomeButton);
    EXPECT_EQ(plugin->preparedIntervals,
              (std::vector<double>{button->buttonActions()->currentLongPressDuration()}));

    // The release delivers the up; the single press that follows takes the
    // preparation back and offers the tap.
    RunLoop::advance(kPressDuration + kSequenceEnd);
    EXPECT_EQ(plugin->presses, (std::vector<std::string>{"down 1", "up 1", "tap 1"}));
    EXPECT_FALSE(plugin->pendingActivationEvent().has_value());
}

TEST_F(KSHomeHardwareButtonPluginTests, APluginThatTakesThePressDownIsNotReadiedForAHold) {
    plugin->takesDown = true;
    ASSERT_TRUE(RWSHIDEventServer::sharedInstance()->pressButton(RWSHIDButton::Home, kPressDuration));
    RunLoop::advance(kPressDuration / 2);
    EXPECT_TRUE(logged("performInitialButtonDownActions result: assistant handled it"));
    EXPECT_FALSE(plugin->pendingActivationEvent().has_value());
    EXPECT_TRUE(plugin->preparedIntervals.empty());
    RunLoop::advance(kPressDuration + kSequenceEnd);
}

TEST_F(KSHomeHardwareButtonPluginTests, ATapThePluginTakesGoesNoFurther) {
    // Over the app switcher, the press would otherwise take the switcher away.
    for (const bool takesTap : {true, false}) {
        SCOPED_TRACE(takesTap);
        plugin->takesTap = takesTap;
        plugin->presses.clear();
        TestEnvironment::logs().clear();
        ASSERT_TRUE(KSShellServices::current().homeScreen().uiController()->handleHomeButtonDoublePressDown());
        RunLoop::advance(2);
        ASSERT_TRUE(KSShellServices::current().homeScreen().uiController()->isAppSwitcherShowing());
        ASSERT_TRUE(RWSHIDEventServer::sharedInstance()->pressButton(RWSHIDButton::Home, kPressDuration));
        RunLoop::advance(kPressDuration + kSequenceEnd + 2);
        EXPECT_EQ(plugin->presses, (std::vector<std::string>{"down 1", "up 1", "tap 1"}));
        EXPECT_EQ(logged("performSinglePressUpActions result: assistant handled it"), takesTap);
        EXPECT_EQ(KSShellServices::current().homeScreen().uiController()->isAppSwitcherShowing(), takesTap);
        if (takesTap) {
            KSShellServices::current().homeScreen().uiController()->dismissAppSwitcherForHomeButtonPress();
            RunLoop::advance(2);
        }
    }
}

TEST_F(KSHomeHardwareButtonPluginTests, ALongPressTheAssistantPrefersSetsTheLongPressTime) {
    plugin->wantedInterval = 0.8;
    // The assistant's preferences changing is what makes the button ask again.
    KSUIAssistantPreferences::sharedInstance()->setValueForKey("HomeButtonLongPress", Value(true));
    EXPECT_TRUE(logged("reconfiguring due to Veska prefs change"));
    EXPECT_TRUE(logged("maximumLongPressDuration from plugins is:0.8"));
    EXPECT_DOUBLE_EQ(RWSButtonHardwareController::sharedInstance()->homeButtonDefinition()
                         ->maximumLongPressTimeInterval(),
                     0.8);
    EXPECT_DOUBLE_EQ(button->buttonActions()->currentLongPressDuration(), 0.8);

    // A switched-off assistant wants nothing: the default holds.
    plugin->setSupportedAndEnabled(false);
    KSHomeHardwareButtonTestApi::reconfigureHomeButton(*button);
    EXPECT_DOUBLE_EQ(button->buttonActions()->currentLongPressDuration(), 0.5);
}

TEST_F(KSHomeHardwareButtonPluginTests, NoAcceleratedSinglePressWhileTheAssistantIsUp) {
    plugin->setVisible(true);
    EXPECT_FALSE(KSHomeHardwareButtonTestApi::acceleratedSinglePressRecognizerShouldBegin(*button));
    EXPECT_TRUE(logged("Accelerated single press recognizer should not begin -- Veska is visible"));
    plugin->setVisible(false);
}

} // namespace
